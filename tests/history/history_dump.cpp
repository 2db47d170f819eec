// The native model's answers for the WebAssembly comparison (tests/web/history_identity_test.mjs):
// reads {"histories": [link...], "points": [x, y, z, ...], "exercises": [[seed, number,
// difficulty]...]} on stdin and writes {"histories": per history its check, the rock at
// every point and a digest of its drawing; "exercises": each one's link and look-alike
// pairs}, as JSON.
#include <cstdint>
#include <iostream>
#include <nlohmann/json.hpp>

#include "history/generator.h"
#include "history/history.h"
#include "history/history_images.h"

namespace {

// FNV-1a over bytes, carried across calls.
std::uint32_t digest(std::uint32_t h, const std::vector<std::uint8_t>& bytes) {
  for (std::uint8_t b : bytes) h = (h ^ b) * 16777619u;
  return h;
}

}  // namespace

int main() {
  const nlohmann::json in = nlohmann::json::parse(std::cin);
  const std::vector<double> points = in["points"].get<std::vector<double>>();
  nlohmann::json out = nlohmann::json::array();
  for (const std::string link : in["histories"]) {
    geo::History h;
    nlohmann::json one;
    if (!geo::history_from_link(link, h)) {
      one["check"] = "Not a history link";
      out.push_back(one);
      continue;
    }
    one["check"] = geo::check_history(h);
    const geo::Prepared prepared(h);
    std::vector<int> codes;
    std::vector<double> heights;
    for (std::size_t k = 0; k + 2 < points.size(); k += 3) {
      const geo::Rock r = prepared.rock_at(points[k], points[k + 1], points[k + 2]);
      codes.insert(codes.end(), {static_cast<int>(r.kind), r.event, r.unit});
      heights.push_back(r.height);
    }
    one["codes"] = codes;
    one["heights"] = heights;
    // The page's drawing at a small size: sides, slice and surface in both looks.
    std::uint32_t d = 2166136261u;
    std::vector<double> surface;
    for (geo::Look look : {geo::Look::solid, geo::Look::stripes}) {
      for (int f = 0; f < 4; ++f) d = digest(d, geo::face_image(prepared, f, 32, 32, look).rgba);
      d = digest(d, geo::slice_image(prepared, 0, 0.37, 32, 32, look).rgba);
      const geo::Surface s = geo::top_surface(prepared, 9, look);
      d = digest(d, s.texture.rgba);
      surface = s.heights;
    }
    one["digest"] = d;
    one["surface"] = surface;
    out.push_back(one);
  }
  nlohmann::json exercises = nlohmann::json::array();
  for (const auto& item : in["exercises"]) {
    const geo::Exercise e = geo::generate_exercise(item[0].get<std::uint64_t>(), item[1].get<int>(),
                                                   static_cast<geo::Difficulty>(item[2].get<int>()));
    std::vector<int> either;
    for (const auto& [i, j] : e.either_order) either.insert(either.end(), {i, j});
    exercises.push_back({{"link", geo::history_to_link(e.history)}, {"eitherOrder", either}, {"principles", e.principles}});
  }
  std::cout << nlohmann::json{{"histories", out}, {"exercises", exercises}}.dump() << "\n";
}
