// stratoscope-snapshot --history run as a user runs it: the PNG shows, where a side or the
// slice was drawn, the rock the history model answers there; the glTF model passes the
// Khronos validator and holds the sides, the top surface, the cones and the water; and
// histories that cannot be, or options that do not go with one, are refused by name.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <tiny_gltf.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "history/history.h"
#include "tests/support/run_command.h"

namespace {

CommandResult snapshot(const std::string& arguments) { return run_command(std::string(SNAPSHOT_PATH) + " " + arguments); }

std::string temp(const std::string& name) { return ::testing::TempDir() + "history_" + name; }

struct Rgb {
  int width = 0, height = 0;
  std::vector<unsigned char> data;
};
Rgb read_png(const std::string& path) {
  Rgb image;
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 3);
  if (data != nullptr) image.data.assign(data, data + image.width * image.height * 3);
  stbi_image_free(data);
  return image;
}

// Where the start-up view puts a model point in a 1024 x 680 picture: the program's
// orthographic bounds scaled by the aspect ratio, and its camera (gluLookAt).
std::pair<int, int> start_up_pixel(double x, double y, double z) {
  const double eye[3] = {0.9, 0.4, 1.0}, centre[3] = {0.7, 0.2, 0.1};
  double f[3] = {centre[0] - eye[0], centre[1] - eye[1], centre[2] - eye[2]};
  const double fl = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
  for (double& v : f) v /= fl;
  double s[3] = {-f[2], 0.0, f[0]};  // f x (0, 1, 0)
  const double sl = std::sqrt(s[0] * s[0] + s[2] * s[2]);
  s[0] /= sl, s[2] /= sl;
  const double u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2], s[0] * f[1] - s[1] * f[0]};
  const double p[3] = {x - eye[0], y - eye[1], z - eye[2]};
  const double ex = s[0] * p[0] + s[1] * p[1] + s[2] * p[2], ey = u[0] * p[0] + u[1] * p[1] + u[2] * p[2];
  const double a = 1024.0 / 680.0;
  const double l = -0.9 * a, r = 0.5 * a, b = -0.5 * a, t = 0.9 * a;
  const double nx = (2 * ex - (r + l)) / (r - l), ny = (2 * ey - (t + b)) / (t - b);
  return {static_cast<int>(std::lround((nx + 1) / 2 * 1024 - 0.5)), static_cast<int>(std::lround((1 - ny) / 2 * 680 - 0.5))};
}

// What a lit Solid pixel shows, as the rock kinds and units name it.
std::string pixel_class(const unsigned char* c) {
  const int r = c[0], g = c[1], b = c[2];
  if (r > 40 && std::abs(r - g) < 14 && b < 14) return "base";
  if (r > 1.8 * g + 10 && r > 1.8 * b + 10) return "sediment 0";
  if (g > 1.4 * r + 3 && g > 1.3 * b + 3) return "sediment 1";
  if (std::abs(r - g) < 8 && std::abs(g - b) < 8 && r < 100) return "volcanic";
  return "other";
}
std::string rock_class(const geo::Rock& rock) {
  switch (rock.kind) {
    case geo::RockKind::base: return "base";
    case geo::RockKind::sediment: return "sediment " + std::to_string(rock.unit);
    case geo::RockKind::volcanic: return "volcanic";
    default: return "air";
  }
}

// Points of a plane (the front side, the right side or the slice) whose rock is the same
// 0.02 around them, and the picture's pixel there against the model.
void expect_model_rocks(const std::string& link, const std::string& png, const std::vector<std::array<double, 3>>& points,
                        int least) {
  geo::History h;
  ASSERT_TRUE(geo::history_from_link(link, h));
  const geo::Prepared model(h);
  const Rgb picture = read_png(png);
  ASSERT_EQ(picture.width, 1024);
  int checked = 0;
  for (const auto& p : points) {
    const std::string want = rock_class(model.rock_at(p[0], p[1], p[2]));
    bool near_boundary = want == "air";
    for (int axis = 0; axis < 3 && !near_boundary; ++axis) {
      for (double d : {-0.02, 0.02}) {
        auto q = p;
        q[axis] = std::min(1.0, q[axis] + d);
        if (rock_class(model.rock_at(q[0], q[1], q[2])) != want) near_boundary = true;
      }
    }
    if (near_boundary || model.top_at(p[0], p[2]) < p[1] + 0.03) continue;
    const auto [x, y] = start_up_pixel(p[0], p[1], p[2]);
    EXPECT_EQ(pixel_class(&picture.data[(static_cast<size_t>(y) * picture.width + x) * 3]), want)
        << link << " at " << p[0] << "," << p[1] << "," << p[2];
    ++checked;
  }
  EXPECT_GE(checked, least) << link;
}

std::vector<std::array<double, 3>> side_points() {
  std::vector<std::array<double, 3>> out;
  for (int i = 1; i < 10; ++i)
    for (int j = 1; j < 11; ++j) {
      out.push_back({i / 10.0, j / 10.0, 1.0});
      out.push_back({1.0, j / 10.0, i / 10.0});
    }
  return out;
}

TEST(SnapshotHistory, PngShowsTheModelsRocks) {
  const std::string links[] = {
      "sediment:0.95~fault:0,45,0.2,0.2,0~dike:0,90,0.4,0.05",
      "sediment:0.85~tilt:135,25~erosion:0.7,0.05~sediment:1~fault:30,60,-0.1,0.15,1",
      "fold:0,1,0.12,0~sediment:0.95~dike:90,60,0,0.1",
  };
  for (const std::string& link : links) {
    const std::string png = temp("sides.png");
    const CommandResult r = snapshot("--history '" + link + "' --png " + png);
    ASSERT_EQ(r.status, 0) << r.err;
    expect_model_rocks(link, png, side_points(), 40);
  }
}

// The slice across z shows the inside; the sides' parts in front of it are cut away.
TEST(SnapshotHistory, SliceShowsTheInside) {
  const std::string link = "sediment:0.9~tilt:0,20~erosion:0.75,0.1~sediment:1.05~dike:90,70,0.05,0.12~fault:0,60,0.1,0.15,0";
  const std::string png = temp("slice.png");
  const CommandResult r = snapshot("--history '" + link + "' --slice 0.4 --no-cube --png " + png);
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::array<double, 3>> points;
  for (int i = 1; i < 20; ++i)
    for (int j = 1; j < 20; ++j) points.push_back({i / 20.0, j / 20.0, 0.4});
  expect_model_rocks(link, png, points, 120);
}

// The browser edition's address, whole or from "#", gives the history and its slice: the
// picture is the bare form's with the same slice, pixel for pixel.
TEST(SnapshotHistory, TakesThePagesAddress) {
  const std::string link = "sediment:0.9~tilt:0,20~sediment:1.05~fault:0,60,0.1,0.15,0";
  struct Case {
    std::string history, slice;  // slice: the bare form's --slice ("" none)
  };
  const Case cases[] = {
      {"http://127.0.0.1:8000/stratoscope/#seq=&mode=stripes&history=" + link + "&slice=0.4", "0.4"},
      {"#seq=&mode=solid&history=" + link + "&slice=off:0.4", ""},
      {"history=" + link, ""},
      {"seq=&history=sediment%3A0.9~tilt%3A0,20~sediment%3A1.05~fault%3A0,60,0.1,0.15,0&slice=0.4", "0.4"},
  };
  std::map<std::string, std::vector<unsigned char>> bare;
  for (const std::string slice : {"", "0.4"}) {
    const std::string png = temp("bare.png");
    ASSERT_EQ(snapshot("--history '" + link + "'" + (slice.empty() ? "" : " --slice " + slice) + " --png " + png).status, 0);
    bare[slice] = read_png(png).data;
  }
  ASSERT_FALSE(bare[""] == bare["0.4"]) << "the slice shows in the picture";
  for (const Case& c : cases) {
    const std::string png = temp("address.png");
    const CommandResult r = snapshot("--history '" + c.history + "' --png " + png);
    ASSERT_EQ(r.status, 0) << c.history << "\n" << r.err;
    EXPECT_TRUE(read_png(png).data == bare[c.slice]) << c.history;
  }
  // --slice given wins over the link's.
  const std::string png = temp("both.png");
  ASSERT_EQ(snapshot("--history 'history=" + link + "&slice=0.7' --slice 0.4 --png " + png).status, 0);
  EXPECT_TRUE(read_png(png).data == bare["0.4"]);
}

TEST(SnapshotHistory, GlbIsValidAndHoldsTheDrawing) {
  const std::string glb = temp("model.glb");
  const std::string stripes = temp("stripes.glb");
  const std::string link = "sediment:0.9~dike:0,90,0.4,0.05~sediment:1.0";
  ASSERT_EQ(snapshot("--history '" + link + "' --glb " + glb).status, 0);
  ASSERT_EQ(snapshot("--history 'sediment:0.95~dike:0,90,0.4,0.05' --mode stripes --glb " + stripes).status, 0);
  const CommandResult v = run_command("node " + std::string(SOURCE_DIR) + "/tests/tools/validate_gltf.mjs " + glb + " " + stripes);
  EXPECT_EQ(v.status, 0) << v.out << v.err;

  struct Expect {
    std::string file;
    std::set<std::string> meshes;
    bool unlit;
  };
  for (const Expect& e : {Expect{glb, {"sides", "top surface", "water"}, false},
                          Expect{stripes, {"sides", "top surface", "volcanic cones"}, true}}) {
    tinygltf::Model model;
    tinygltf::TinyGLTF reader;
    std::string error, warning;
    ASSERT_TRUE(reader.LoadBinaryFromFile(&model, &error, &warning, e.file)) << error;
    std::set<std::string> meshes;
    for (const auto& m : model.meshes) meshes.insert(m.name);
    EXPECT_EQ(meshes, e.meshes) << e.file;
    EXPECT_EQ(model.textures.size(), 5u);  // four sides and the top
    for (const auto& m : model.materials) {
      if (m.pbrMetallicRoughness.baseColorTexture.index < 0) continue;
      EXPECT_EQ(m.alphaMode, "MASK") << m.name;
      EXPECT_EQ(m.extensions.count("KHR_materials_unlit") == 1, e.unlit) << m.name;
    }
  }
}

TEST(SnapshotHistory, RefusedByName) {
  struct Case {
    std::string arguments, message;
  };
  const Case cases[] = {
      {"--history 'sediment:0.95~fault:0,85,0.2,0.2,0' --png -", "--history: Event 2 (Faulting): Dip 85 is outside 20 to 80"},
      {"--history 'sediment:0.9~sediment:0.6' --png -", "--history: Event 2 (Sedimentation): its top is below all the rock"},
      {"--history 'magma:1' --png -", "--history: 'magma:1' is not a history"},
      {"--history 'sediment:0.95' --sequence s --png -", "--history: a history or a --sequence, not both"},
      {"--history 'sediment:0.95' --json -", "--json: describes a recipe's scene, not a history"},
      {"--slice 0.5 --png -", "--slice: slices a --history only"},
      {"--history 'sediment:0.95' --slice 2 --png -", "--slice: '2' is not a number from 0 to 1"},
      {"--history '#seq=&mode=stripes' --png -", "--history: '#seq=&mode=stripes' holds no history= part"},
      {"--history 'history=sediment:0.95&slice=2' --png -", "--history: its slice: '2' is not a number from 0 to 1"},
      {"--history '#history=sediment:0.95~fault:0,85,0.2,0.2,0' --png -", "--history: Event 2 (Faulting): Dip 85"},
  };
  for (const Case& c : cases) {
    const CommandResult r = snapshot(c.arguments);
    EXPECT_EQ(r.status, 2) << c.arguments;
    EXPECT_NE(r.err.find("stratoscope-snapshot: " + c.message), std::string::npos) << c.arguments << "\n" << r.err;
    EXPECT_TRUE(r.out.empty()) << c.arguments;
  }
}

}  // namespace
