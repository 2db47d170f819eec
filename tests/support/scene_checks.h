// Building scenes in tests without a display, and the checks every scene must pass.
//
// SceneHarness sets the model up as start-up does (fresh generator, so the noise field is
// the start-up one), records the GL calls a build makes instead of issuing them, and
// captures what the build left behind.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/process_history.h"
#include "render/noise_field.h"
#include "scene/recipes.h"
#include "scene/scene_builder.h"
#include "scene/scene_gl.h"
#include "tests/support/geometry_checks.h"

// ---- Predicates the scene tests share -------------------------------------------------

// The fault plane x + y = 1.2 is built from single-precision points, so points computed on
// it satisfy the equation only to about 1e-8; the sides of the fault are told apart with
// this slack.
constexpr double FAULT_SLACK = 1e-6;

inline double across(const Corner& p) { return p.x + p.y - 1.2; }
inline bool on_plane(const Corner& p, double slack = FAULT_SLACK) {
  return std::fabs(across(p)) <= slack;
}
inline bool on_plane(const Triangle& t, double slack = FAULT_SLACK) {
  return on_plane(t.p0, slack) && on_plane(t.p1, slack) && on_plane(t.p2, slack);
}
// On the footwall side (x + y <= 1.2) or on the hanging-wall side, the plane included.
inline bool in_front(const Triangle& t, double slack = FAULT_SLACK) {
  return across(t.p0) <= slack && across(t.p1) <= slack && across(t.p2) <= slack;
}
inline bool behind(const Triangle& t, double slack = FAULT_SLACK) {
  return across(t.p0) >= -slack && across(t.p1) >= -slack && across(t.p2) >= -slack;
}

inline double lowest(const Triangle& t) { return std::min({t.p0.y, t.p1.y, t.p2.y}); }
inline double highest(const Triangle& t) { return std::max({t.p0.y, t.p1.y, t.p2.y}); }

// Exactly the colour and material the recipes set.
inline bool has_color(const Triangle& t, const SceneColor& c) {
  return t.r == c.r && t.g == c.g && t.b == c.b && t.a == c.a && t.material == c.material;
}
inline std::vector<Triangle> with_color(const std::vector<Triangle>& list, const SceneColor& c) {
  std::vector<Triangle> out;
  for (const Triangle& t : list)
    if (has_color(t, c)) out.push_back(t);
  return out;
}

// The one alphabet the scene tests name bodies in, by colour and material: B base rock,
// S sediment, D the denser sediment nothing cut or wore, V volcanic rock (the dike and its
// parts), W water, ? any other (say, a triangle never coloured).
inline char body_letter(const Triangle& t) {
  const std::pair<char, SceneColor> palette[] = {{'B', BASE_ROCK},     {'S', SEDIMENT},
                                                 {'D', SEDIMENT_DENSE}, {'V', VOLCANIC_ROCK},
                                                 {'W', WATER}};
  for (const auto& [letter, color] : palette)
    if (has_color(t, color)) return letter;
  return '?';
}

// The triangles of a list whose body letter is `letter`, in list order.
inline std::vector<Triangle> of_body(const std::vector<Triangle>& list, char letter) {
  std::vector<Triangle> out;
  for (const Triangle& t : list)
    if (body_letter(t) == letter) out.push_back(t);
  return out;
}

// The bodies of a list in list order, one letter per run of one body; in lower case where
// `marked` holds (a test's own distinction, say the strips of the fault surface). Every
// copy puts the copied list in front, so a list reads the bodies last appended first; the
// order is what shows through in the Transparent mode.
template <class Marked>
std::string color_runs(const std::vector<Triangle>& list, Marked marked) {
  std::string runs;
  for (const Triangle& t : list) {
    char letter = body_letter(t);
    if (marked(t)) letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    if (runs.empty() || runs.back() != letter) runs += letter;
  }
  return runs;
}
inline std::string color_runs(const std::vector<Triangle>& list) {
  return color_runs(list, [](const Triangle&) { return false; });
}

// One GL call of a scene, with its arguments.
struct GlCall {
  std::string name;
  std::vector<double> args;
  bool operator==(const GlCall& o) const { return name == o.name && args == o.args; }
};

class RecordingSceneGl : public SceneGl {
 public:
  std::vector<GlCall> calls;
  void polygon_mode_fill() override { calls.push_back({"glPolygonMode", {}}); }
  void color4f(float r, float g, float b, float a) override {
    calls.push_back({"glColor4f", {r, g, b, a}});
  }
  void translated(double x, double y, double z) override {
    calls.push_back({"glTranslated", {x, y, z}});
  }
  void rotated(double angle, double x, double y, double z) override {
    calls.push_back({"glRotated", {angle, x, y, z}});
  }
  void solid_cone(double base, double height, int slices, int stacks) override {
    calls.push_back({"glutSolidCone", {base, height, double(slices), double(stacks)}});
  }
};

// A cone the scene stands up: base centre, base radius and height.
struct ConeRecord {
  double x, y, z, base, height;
};

// The cones a sequence of recorded calls draws: the translation in effect at each cone.
// Assumes the recorded pattern of translate, rotate, cone, rotate, translate back.
inline std::vector<ConeRecord> cones_of(const std::vector<GlCall>& calls) {
  std::vector<ConeRecord> cones;
  double x = 0, y = 0, z = 0;
  for (const GlCall& c : calls) {
    if (c.name == "glTranslated") {
      x += c.args[0], y += c.args[1], z += c.args[2];
    } else if (c.name == "glutSolidCone") {
      cones.push_back({x, y, z, c.args[0], c.args[1]});
    }
  }
  return cones;
}

struct Bounds {
  double x_min, x_max, y_min, y_max, z_min, z_max;
  bool operator==(const Bounds& o) const {
    return x_min == o.x_min && x_max == o.x_max && y_min == o.y_min && y_max == o.y_max &&
           z_min == o.z_min && z_max == o.z_max;
  }
};

// Everything a build leaves behind that a user can see or a later build could inherit.
struct SceneResult {
  std::vector<Triangle> block, shifted, overlay;
  std::vector<GlCall> calls;
  Bounds bounds;
  float stripe_offset;
  float noise_scale;
};

inline bool same_triangles(const std::vector<Triangle>& a, const std::vector<Triangle>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const Triangle& s = a[i];
    const Triangle& t = b[i];
    if (!same_corners(s, t) || s.r != t.r || s.g != t.g || s.b != t.b || s.a != t.a ||
        s.material != t.material)
      return false;
  }
  return true;
}

// 64-bit FNV-1a over exact bits: two values print alike only if every bit fed in agrees.
class Fingerprint {
 public:
  void add_bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) hash_ = (hash_ ^ p[i]) * 1099511628211ull;
  }
  void add(double v) { add_bytes(&v, sizeof v); }
  void add(std::int64_t v) { add_bytes(&v, sizeof v); }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 14695981039346656037ull;
};

// Every triangle of a list in list order: corners, colour and material.
inline void add_triangles(Fingerprint& f, const std::vector<Triangle>& list) {
  f.add(static_cast<std::int64_t>(list.size()));
  for (const Triangle& t : list) {
    for (const Corner& p : {t.p0, t.p1, t.p2}) f.add(p.x), f.add(p.y), f.add(p.z);
    f.add(t.r), f.add(t.g), f.add(t.b), f.add(t.a), f.add(static_cast<std::int64_t>(t.material));
  }
}

// The recorded GL calls in order: names and arguments.
inline void add_calls(Fingerprint& f, const std::vector<GlCall>& calls) {
  f.add(static_cast<std::int64_t>(calls.size()));
  for (const GlCall& c : calls) {
    f.add_bytes(c.name.data(), c.name.size());
    for (double a : c.args) f.add(a);
  }
}

class SceneHarness {
 public:
  SceneHarness() {
    seed_random(1);  // the generator as it stands when start-up draws the noise
    set_up_scene_model();
    set_scene_gl(&recorder_);
  }
  ~SceneHarness() { set_scene_gl(nullptr); }

  SceneResult build(int p1, int p2, int p3, int p4) {
    recorder_.calls.clear();
    build_scene(p1, p2, p3, p4);
    SceneResult r;
    r.block = triangles_of(block_list);
    r.shifted = triangles_of(shifted_list);
    r.overlay = triangles_of(overlay_list);
    r.calls = recorder_.calls;
    r.bounds = {lattice.x_min, lattice.x_max, lattice.y_min, lattice.y_max, lattice.z_min,
                lattice.z_max};
    r.stripe_offset = stripe_offset;
    r.noise_scale = lattice.noise_scale;
    return r;
  }

 private:
  RecordingSceneGl recorder_;
};

// The box a scene's geometry must stay inside: the unit block widened by `margin`.
struct SceneLimits {
  double lo[3], hi[3];
};
inline SceneLimits widened_block(double margin) {
  return {{-margin, -margin, -margin}, {1 + margin, 1 + margin, 1 + margin}};
}

// What holds for every scene: corners finite and inside `limits`, bounds back at their
// defaults, stripe offset 0.15, noise scale 1, and a second build identical to the first.
inline void expect_scene_invariants(SceneHarness& harness, const int (&seq)[4], const SceneLimits& limits) {
  const SceneResult first = harness.build(seq[0], seq[1], seq[2], seq[3]);
  const SceneResult second = harness.build(seq[0], seq[1], seq[2], seq[3]);
  const std::string what = "sequence " + sequence_text({seq[0], seq[1], seq[2], seq[3]});
  EXPECT_EQ(first.bounds, (Bounds{0, 1, 0, 1, 0, 1})) << what;
  EXPECT_EQ(first.stripe_offset, 0.15f) << what;
  EXPECT_EQ(first.noise_scale, 1.0f) << what;
  EXPECT_TRUE(same_triangles(first.block, second.block)) << what;
  EXPECT_TRUE(same_triangles(first.shifted, second.shifted)) << what;
  EXPECT_TRUE(same_triangles(first.overlay, second.overlay)) << what;
  EXPECT_EQ(first.calls, second.calls) << what;
  int outside = 0;
  for (const auto* list : {&first.block, &first.shifted, &first.overlay}) {
    for (const Triangle& t : *list) {
      for (const Corner& p : {t.p0, t.p1, t.p2}) {
        const double v[3] = {p.x, p.y, p.z};
        for (int k = 0; k < 3; ++k)
          if (!std::isfinite(v[k]) || v[k] < limits.lo[k] || v[k] > limits.hi[k]) ++outside;
      }
    }
  }
  EXPECT_EQ(outside, 0) << what << ": corners outside the block";
}
