// The snapshot tool as a user runs it: its options, the pictures it writes and the scene
// it reports, against the model's own build of the same sequence.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "scene/scene_builder.h"
#include "tests/support/scene_checks.h"

namespace {

struct RunResult {
  int status;
  std::string output;  // standard output only
};

RunResult run_snapshot(const std::string& arguments) {
  const std::string command = std::string(SNAPSHOT_PATH) + " " + arguments + " 2>/dev/null";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {-1, ""};
  std::string output;
  char chunk[1 << 16];
  for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) output.append(chunk, got);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

std::string temp_path(const std::string& name) {
  return ::testing::TempDir() + "snapshot_test_" + std::to_string(getpid()) + "_" + name;
}

struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;  // top row first
  const unsigned char* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

Image load_png(const std::string& path) {
  Image image;
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 3);
  if (data == nullptr) return {};
  image.rgb.assign(data, data + static_cast<size_t>(image.width) * image.height * 3);
  stbi_image_free(data);
  return image;
}

Image snapshot(const std::string& name, const std::string& arguments) {
  const std::string path = temp_path(name + ".png");
  const RunResult r = run_snapshot(arguments + " --png " + path);
  EXPECT_EQ(r.status, 0) << arguments;
  Image image = load_png(path);
  std::remove(path.c_str());
  return image;
}

// Share of pixels that differ between two pictures of the same size.
double differing_share(const Image& a, const Image& b) {
  size_t differ = 0;
  for (size_t i = 0; i < a.rgb.size(); i += 3)
    differ += a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2];
  return static_cast<double>(differ) / (a.rgb.size() / 3);
}

TEST(SnapshotTool, HelpNamesEveryOptionAndBadUsageIsRefused) {
  const RunResult help = run_snapshot("--help");
  EXPECT_EQ(help.status, 0);
  for (const char* option : {"--sequence", "--mode", "--turn", "--zoom", "--no-cube", "--size", "--trim", "--png",
                             "--json", "--help"})
    EXPECT_NE(help.output.find(option), std::string::npos) << option;

  for (const char* bad : {"", "--bogus -j -", "--mode plaid -j -", "--sequence s,e,f,v,s -j -",
                          "--sequence rain -j -", "--size 640 -j -", "--turn left -j -", "--png"})
    EXPECT_EQ(run_snapshot(bad).status, 2) << "'" << bad << "'";
}

// The base block in each mode, counted over the whole picture: Solid shows the yellow
// faces opaque, Stripes adds black bands, Transparent lets the white through.
TEST(SnapshotTool, PictureShowsTheBlockInTheModeAsked) {
  struct Counts {
    double opaque_yellow = 0, black_band = 0, blended_yellow = 0;
  };
  auto count = [](const Image& image) {
    Counts c;
    for (size_t i = 0; i < image.rgb.size(); i += 3) {
      const int r = image.rgb[i], g = image.rgb[i + 1], b = image.rgb[i + 2];
      c.opaque_yellow += r == g && b == 0 && r > 40;
      c.black_band += r == g && b == 0 && r < 40;
      c.blended_yellow += r == g && b > 10 && b < 80 && r > b + 100;
    }
    const double pixels = image.rgb.size() / 3.0;
    c.opaque_yellow /= pixels, c.black_band /= pixels, c.blended_yellow /= pixels;
    return c;
  };
  const Image solid = snapshot("solid", "--mode solid");
  ASSERT_EQ(solid.width, 1024);
  ASSERT_EQ(solid.height, 680);
  for (int x : {0, 1023})
    for (int y : {0, 679}) {
      const unsigned char* c = solid.at(x, y);
      EXPECT_TRUE(c[0] == 255 && c[1] == 255 && c[2] == 255) << x << "," << y;
    }
  const Counts s = count(solid), st = count(snapshot("stripes", "-m stripes")), t = count(snapshot("transparent", "-m 2"));
  EXPECT_GT(s.opaque_yellow, 0.2);
  EXPECT_EQ(s.black_band, 0);
  EXPECT_EQ(s.blended_yellow, 0);
  EXPECT_GT(st.black_band, 0.02);
  EXPECT_GT(st.opaque_yellow, 0.1);
  EXPECT_GT(t.blended_yellow, 0.2);
  EXPECT_EQ(t.opaque_yellow, 0);
}

// The square block turned a quarter about its own vertical axis looks as before; an
// eighth turn does not; a quarter either way looks the same. Without the frame: its lines
// are lit with the last normal sent, which turns with the view.
TEST(SnapshotTool, ViewStepsTurnTheBlockAboutItsOwnAxis) {
  const Image straight = snapshot("turn0", "--no-cube");
  const Image eighth = snapshot("turn10", "--no-cube --turn 10");
  const Image quarter = snapshot("turn20", "--no-cube --turn 20");
  const Image back_quarter = snapshot("turn-20", "--no-cube -t -20");
  EXPECT_GT(differing_share(straight, eighth), 0.05);
  EXPECT_LT(differing_share(straight, quarter), 0.001);
  EXPECT_LT(differing_share(quarter, back_quarter), 0.001);
}

// --size sets the picture's size; --trim keeps what was drawn with a 4-pixel white margin.
TEST(SnapshotTool, SizeAndTrim) {
  const Image small = snapshot("small", "--size 400x300");
  EXPECT_EQ(small.width, 400);
  EXPECT_EQ(small.height, 300);
  const Image t = snapshot("trimmed", "--size 400x300 --trim");
  ASSERT_GT(t.width, 0);
  EXPECT_LT(t.width, 400);
  EXPECT_LT(t.height, 300);
  auto white = [&](int x, int y) { return t.at(x, y)[0] == 255 && t.at(x, y)[1] == 255 && t.at(x, y)[2] == 255; };
  bool edge_white = true, inner_drawn[4] = {false, false, false, false};
  for (int x = 0; x < t.width; ++x) {
    edge_white = edge_white && white(x, 0) && white(x, t.height - 1);
    inner_drawn[0] = inner_drawn[0] || !white(x, 4);
    inner_drawn[1] = inner_drawn[1] || !white(x, t.height - 5);
  }
  for (int y = 0; y < t.height; ++y) {
    edge_white = edge_white && white(0, y) && white(t.width - 1, y);
    inner_drawn[2] = inner_drawn[2] || !white(4, y);
    inner_drawn[3] = inner_drawn[3] || !white(t.width - 5, y);
  }
  EXPECT_TRUE(edge_white);
  for (bool drawn : inner_drawn) EXPECT_TRUE(drawn);
}

// The JSON holds exactly what the model's own build of the sequence holds, to the last
// bit, and the cones the display list draws are the cones the build asked for.
TEST(SnapshotTool, JsonIsTheSceneTheModelBuilds) {
  const int sequences[][4] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}, {3, 0, 0, 0}, {4, 0, 0, 0},
                              {1, 3, 4, 0}, {3, 2, 1, 4}, {4, 1, 2, 3}, {4, 1, 2, 7}};
  SceneHarness harness;
  for (const auto& s : sequences) {
    const std::string list = std::to_string(s[0]) + "," + std::to_string(s[1]) + "," + std::to_string(s[2]) +
                             "," + std::to_string(s[3]);
    const RunResult r = run_snapshot("--sequence " + list + " --json -");
    ASSERT_EQ(r.status, 0) << list;
    const nlohmann::json j = nlohmann::json::parse(r.output, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << list << ": not JSON";
    const SceneResult want = harness.build(s[0], s[1], s[2], s[3]);

    EXPECT_EQ(j["sequence"], nlohmann::json::array({s[0], s[1], s[2], s[3]})) << list;
    EXPECT_EQ(j["stripe_offset"].get<double>(), double(0.15f)) << list;
    const nlohmann::json& b = j["lattice_bounds"];
    EXPECT_EQ((Bounds{b["x_min"], b["x_max"], b["y_min"], b["y_max"], b["z_min"], b["z_max"]}), want.bounds) << list;

    const std::pair<const char*, const std::vector<Triangle>*> lists[] = {
        {"block_list", &want.block}, {"shifted_list", &want.shifted}, {"overlay_list", &want.overlay}};
    for (const auto& [name, triangles] : lists) {
      const nlohmann::json& got = j[name];
      ASSERT_EQ(got.size(), triangles->size()) << list << " " << name;
      int mismatches = 0;
      for (size_t i = 0; i < got.size(); ++i) {
        const Triangle& t = (*triangles)[i];
        const double corners[9] = {t.p0.x, t.p0.y, t.p0.z, t.p1.x, t.p1.y, t.p1.z, t.p2.x, t.p2.y, t.p2.z};
        for (int k = 0; k < 9; ++k) mismatches += got[i]["corners"][k].get<double>() != corners[k];
        mismatches += got[i]["r"].get<double>() != t.r || got[i]["g"].get<double>() != t.g ||
                      got[i]["b"].get<double>() != t.b || got[i]["a"].get<double>() != t.a ||
                      got[i]["material"].get<int>() != t.material;
      }
      EXPECT_EQ(mismatches, 0) << list << " " << name;
    }

    const std::vector<ConeRecord> cones = cones_of(want.calls);
    ASSERT_EQ(j["cones"].size(), cones.size()) << list;
    for (size_t i = 0; i < cones.size(); ++i) {
      const nlohmann::json& c = j["cones"][i];
      EXPECT_NEAR(c["base_centre"][0].get<double>(), cones[i].x, 1e-5) << list << " cone " << i;
      EXPECT_NEAR(c["base_centre"][1].get<double>(), cones[i].y, 1e-5) << list << " cone " << i;
      EXPECT_NEAR(c["base_centre"][2].get<double>(), cones[i].z, 1e-5) << list << " cone " << i;
      EXPECT_NEAR(c["base_radius"].get<double>(), cones[i].base, 1e-5) << list << " cone " << i;
      EXPECT_NEAR(c["height"].get<double>(), cones[i].height, 1e-5) << list << " cone " << i;
    }
  }
}

// Names and initials mean the process codes; both files can be written in one run.
TEST(SnapshotTool, ProcessNamesAndBothOutputsAtOnce) {
  const std::string json = temp_path("both.json"), png = temp_path("both.png");
  ASSERT_EQ(run_snapshot("-s faulting,e,volcano --json " + json + " --png " + png).status, 0);
  EXPECT_GT(load_png(png).width, 0);
  std::FILE* f = std::fopen(json.c_str(), "r");
  ASSERT_NE(f, nullptr);
  std::string text;
  char chunk[1 << 16];
  for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, f)) > 0;) text.append(chunk, got);
  std::fclose(f);
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  ASSERT_FALSE(j.is_discarded());
  EXPECT_EQ(j["sequence"], nlohmann::json::array({3, 2, 4, 0}));
  std::remove(json.c_str());
  std::remove(png.c_str());
}

}  // namespace
