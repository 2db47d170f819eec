// The snapshot tool's 3-D model as viewers read it: the model of each of the 65 scenes,
// written by the tool as a user runs it, passes the Khronos glTF validator, and what
// tinygltf reads back is the scene the model builds: every triangle of the three lists in
// the mesh of its material, corners and colours as drawn, the cones as drawn, the stripes
// where the mode shows them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <tiny_gltf.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "render/renderer.h"
#include "scene/scene_builder.h"
#include "tests/support/run_command.h"
#include "tests/support/scene_checks.h"

namespace {

using Sequence = std::array<int, 4>;

// glTF keeps linear colour values; the frame's are display (sRGB) values.
double display_from_linear(double v) { return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055; }

// The empty scene and the 64 sequences of distinct processes.
std::vector<Sequence> every_scene() {
  std::vector<Sequence> all;
  for (int a = 0; a <= 4; ++a)
    for (int b = 0; b <= 4; ++b)
      for (int c = 0; c <= 4; ++c)
        for (int d = 0; d <= 4; ++d)
          if (is_well_formed(a, b, c, d) || (a == 0 && b == 0 && c == 0 && d == 0)) all.push_back({a, b, c, d});
  return all;
}

std::string codes(const Sequence& s) {
  return std::to_string(s[0]) + "," + std::to_string(s[1]) + "," + std::to_string(s[2]) + "," + std::to_string(s[3]);
}

// Every display mode in turn, so each is written for about a third of the scenes.
int mode_of(size_t index) { return static_cast<int>(index % 3); }
const char* const MODE_NAMES[] = {"solid", "stripes", "transparent"};

class SnapshotGlbTest : public ::testing::Test {
 protected:
  // Writes the 65 models once, four tools at a time on the test's display.
  static void SetUpTestSuite() {
    directory_ = ::testing::TempDir() + "snapshot_glb_test_" + std::to_string(getpid());
    mkdir(directory_.c_str(), 0755);
    scenes_ = every_scene();
    std::string commands;
    for (size_t i = 0; i < scenes_.size(); ++i)
      commands += std::string(SNAPSHOT_PATH) + " --sequence " + codes(scenes_[i]) + " --mode " + MODE_NAMES[mode_of(i)] +
                  " --glb " + path_of(i) + "\n";
    const std::string list = directory_ + "/commands";
    std::FILE* f = std::fopen(list.c_str(), "w");
    std::fputs(commands.c_str(), f);
    std::fclose(f);
    written_status_ = std::system(("xargs -P 4 -L 1 -a " + list + " sh -c '\"$0\" \"$@\"'").c_str());
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(directory_); }

  // The checks, each over all 65 models, which are written once for all of them.
  void expect_every_model_passes_the_validator();
  void expect_every_model_holds_the_scenes_triangles_by_material();
  void expect_cones_as_the_scene_draws_them();

  static std::string path_of(size_t index) { return directory_ + "/scene" + std::to_string(index) + ".glb"; }

  static tinygltf::Model load(size_t index) {
    tinygltf::Model model;
    tinygltf::TinyGLTF loader;
    std::string errors, warnings;
    EXPECT_TRUE(loader.LoadBinaryFromFile(&model, &errors, &warnings, path_of(index)))
        << codes(scenes_[index]) << ": " << errors;
    return model;
  }

  static std::string directory_;
  static std::vector<Sequence> scenes_;
  static int written_status_;
};

std::string SnapshotGlbTest::directory_;
std::vector<Sequence> SnapshotGlbTest::scenes_;
int SnapshotGlbTest::written_status_ = -1;

// The floats of an accessor, `width` to a vertex.
std::vector<float> floats_of(const tinygltf::Model& m, int accessor_index, int width) {
  if (accessor_index < 0) return {};
  const tinygltf::Accessor& a = m.accessors[accessor_index];
  const tinygltf::BufferView& v = m.bufferViews[a.bufferView];
  EXPECT_EQ(a.componentType, TINYGLTF_COMPONENT_TYPE_FLOAT);
  EXPECT_EQ(tinygltf::GetNumComponentsInType(a.type), width);
  const size_t stride = v.byteStride != 0 ? v.byteStride : width * sizeof(float);
  std::vector<float> out(a.count * width);
  const unsigned char* base = m.buffers[v.buffer].data.data() + v.byteOffset + a.byteOffset;
  for (size_t i = 0; i < a.count; ++i) std::memcpy(&out[i * width], base + i * stride, width * sizeof(float));
  return out;
}

struct ReadPrimitive {
  const tinygltf::Material* material = nullptr;
  std::vector<float> positions, normals, texture_coordinates;
  bool vertex_colours = false;
};

// The display colour of a primitive's material: sRGB from glTF's linear values.
std::array<double, 4> display_colour(const ReadPrimitive& p) {
  const std::vector<double>& f = p.material->pbrMetallicRoughness.baseColorFactor;
  return {display_from_linear(f[0]), display_from_linear(f[1]), display_from_linear(f[2]), f[3]};
}

struct ReadMesh {
  std::vector<ReadPrimitive> primitives;
};

// The meshes by name, as the nodes under the one root place them.
std::map<std::string, ReadMesh> meshes_of(const tinygltf::Model& m) {
  std::map<std::string, ReadMesh> meshes;
  const tinygltf::Node& root = m.nodes[m.scenes[m.defaultScene].nodes.at(0)];
  for (int child : root.children) {
    const tinygltf::Mesh& mesh = m.meshes[m.nodes[child].mesh];
    ReadMesh& r = meshes[mesh.name];
    for (const tinygltf::Primitive& p : mesh.primitives) {
      EXPECT_EQ(p.mode, TINYGLTF_MODE_TRIANGLES) << mesh.name;
      EXPECT_EQ(p.indices, -1) << mesh.name;
      auto attribute = [&](const char* name) { return p.attributes.count(name) ? p.attributes.at(name) : -1; };
      ReadPrimitive read;
      read.material = &m.materials.at(p.material);
      read.positions = floats_of(m, attribute("POSITION"), 3);
      read.normals = floats_of(m, attribute("NORMAL"), 3);
      read.texture_coordinates = floats_of(m, attribute("TEXCOORD_0"), 2);
      read.vertex_colours = attribute("COLOR_0") >= 0;
      r.primitives.push_back(read);
    }
  }
  return meshes;
}

// A triangle of a list as the model must hold it.
struct Expected {
  const Triangle* triangle;
  double stripe_shift;
};

const char* mesh_name_of(int material) {
  return material == MATERIAL_BASE ? "base rock" : material == MATERIAL_SEDIMENT ? "sediment" : "volcanic rock";
}

// Whether the triangle's corners, in single precision as GL and the model get them, lie
// on one line: it draws nothing and the model leaves it out.
bool spans_no_area(const Triangle& t) {
  const double ux = double(float(t.p1.x)) - float(t.p0.x), uy = double(float(t.p1.y)) - float(t.p0.y),
               uz = double(float(t.p1.z)) - float(t.p0.z);
  const double wx = double(float(t.p2.x)) - float(t.p0.x), wy = double(float(t.p2.y)) - float(t.p0.y),
               wz = double(float(t.p2.z)) - float(t.p0.z);
  return uy * wz - uz * wy == 0 && uz * wx - ux * wz == 0 && ux * wy - uy * wx == 0;
}

// The triangles of some area, mesh by mesh; dropped counts the others.
std::map<std::string, std::vector<Expected>> expected_meshes(const SceneResult& scene, size_t& dropped) {
  std::map<std::string, std::vector<Expected>> want;
  auto add = [&](const std::string& mesh, const Triangle& t, double shift) {
    if (spans_no_area(t)) {
      ++dropped;
      return;
    }
    want[mesh].push_back({&t, shift});
  };
  for (const Triangle& t : scene.block) add(mesh_name_of(t.material), t, 0.0);
  for (const Triangle& t : scene.shifted) add(mesh_name_of(t.material), t, scene.stripe_offset);
  for (const Triangle& t : scene.overlay) add("water", t, 0.0);
  return want;
}

// Corners exactly as sent to GL, one unit normal along the winding's normal, and the
// stripe coordinates where the primitive is striped.
void expect_primitive_holds(const ReadPrimitive& got, const std::vector<Expected>& want, bool striped,
                            const std::string& what) {
  ASSERT_EQ(got.positions.size(), want.size() * 9) << what;
  ASSERT_EQ(got.normals.size(), want.size() * 9) << what;
  EXPECT_FALSE(got.vertex_colours) << what;
  EXPECT_EQ(got.texture_coordinates.size(), striped ? want.size() * 6 : 0) << what;
  int corner_mismatches = 0, normal_mismatches = 0, stripe_mismatches = 0;
  for (size_t i = 0; i < want.size(); ++i) {
    const Triangle& t = *want[i].triangle;
    const Corner corners[3] = {t.p0, t.p1, t.p2};
    for (int k = 0; k < 3; ++k) {
      const size_t v = i * 3 + k;
      corner_mismatches += got.positions[v * 3] != float(corners[k].x) || got.positions[v * 3 + 1] != float(corners[k].y) ||
                           got.positions[v * 3 + 2] != float(corners[k].z);
      if (striped)
        stripe_mismatches += got.texture_coordinates[v * 2] != 0.5f ||
                             got.texture_coordinates[v * 2 + 1] != float(corners[k].y + want[i].stripe_shift);
    }
    const Dvec u{double(float(t.p1.x)) - float(t.p0.x), double(float(t.p1.y)) - float(t.p0.y),
                  double(float(t.p1.z)) - float(t.p0.z)};
    const Dvec w{double(float(t.p2.x)) - float(t.p0.x), double(float(t.p2.y)) - float(t.p0.y),
                  double(float(t.p2.z)) - float(t.p0.z)};
    const Dvec n = cross3(u, w);
    const double area2 = norm3(n);
    for (int k = 0; k < 3; ++k) {
      const float* m = &got.normals[(i * 3 + k) * 3];
      const Dvec read{m[0], m[1], m[2]};
      normal_mismatches += std::abs(norm3(read) - 1.0) > 1e-6 || (area2 > 1e-12 && dot3(read, n) / area2 < 0.999999);
    }
  }
  EXPECT_EQ(corner_mismatches, 0) << what;
  EXPECT_EQ(normal_mismatches, 0) << what;
  EXPECT_EQ(stripe_mismatches, 0) << what;
}

// A mesh holds one primitive per colour, in the order the colours first appear in the
// lists, each with its triangles in list order and the colour as its material's; a
// striped mesh is one white primitive, the stripes being all it shows.
void expect_mesh_holds(const ReadMesh& got, const std::vector<Expected>& want, bool striped, const std::string& what) {
  std::vector<std::pair<std::array<double, 4>, std::vector<Expected>>> by_colour;
  for (const Expected& e : want) {
    const Triangle& t = *e.triangle;
    const std::array<double, 4> colour = striped ? std::array<double, 4>{1, 1, 1, 1} : std::array<double, 4>{t.r, t.g, t.b, t.a};
    auto same = [&](const auto& group) { return group.first == colour; };
    auto it = std::find_if(by_colour.begin(), by_colour.end(), same);
    if (it == by_colour.end()) it = by_colour.insert(by_colour.end(), {colour, {}});
    it->second.push_back(e);
  }
  ASSERT_EQ(got.primitives.size(), by_colour.size()) << what;
  for (size_t g = 0; g < by_colour.size(); ++g) {
    const std::array<double, 4> colour = display_colour(got.primitives[g]);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(colour[k], by_colour[g].first[k], 1e-9) << what << ", colour " << g;
    expect_primitive_holds(got.primitives[g], by_colour[g].second, striped, what + ", colour " + std::to_string(g));
  }
}

// The stripe texture shows the frame's stripes as its linear filter shows them: every
// row on the way between the material's two colours, each of the frame's 32 texels at
// the centre of its 16 rows, and between them the colour running evenly from one to the
// next, so a viewer's filter between neighbours finds little to change.
void expect_stripe_texture(const tinygltf::Model& m, const tinygltf::Material& material, int which,
                           const std::string& what) {
  const int index = material.pbrMetallicRoughness.baseColorTexture.index;
  ASSERT_GE(index, 0) << what;
  const tinygltf::Texture& texture = m.textures[index];
  const tinygltf::Sampler& sampler = m.samplers.at(texture.sampler);
  EXPECT_EQ(sampler.wrapT, TINYGLTF_TEXTURE_WRAP_REPEAT) << what;
  EXPECT_EQ(sampler.magFilter, TINYGLTF_TEXTURE_FILTER_LINEAR) << what;
  const tinygltf::Image& image = m.images.at(texture.source);
  ASSERT_EQ(image.width, 1) << what;
  ASSERT_EQ(image.height, 32 * 16) << what;
  const std::array<int, 3> dark = which == 0 ? std::array<int, 3>{0, 0, 0} : std::array<int, 3>{255, 0, 0};
  const std::array<int, 3> light = which == 0 ? std::array<int, 3>{255, 255, 0} : std::array<int, 3>{255, 255, 255};
  // How far a row is from dark to light, 0 to 1, read from the channel the two differ in.
  const int channel = which == 0 ? 0 : 1;
  int off_the_way = 0, steps_too_large = 0, centres_wrong = 0;
  double previous = -1;
  for (int row = 0; row < image.height; ++row) {
    const unsigned char* texel = &image.image[static_cast<size_t>(row) * image.component];
    const double f = (texel[channel] - dark[channel]) / double(light[channel] - dark[channel]);
    for (int c = 0; c < 3; ++c) off_the_way += std::abs(texel[c] - (dark[c] + f * (light[c] - dark[c]))) > 1.0;
    if (previous >= 0) steps_too_large += std::abs(f - previous) > 1.0 / 16 + 0.01;
    previous = f;
    // The frame's texel k (dark for even k) lies between rows 16k + 7 and 16k + 8.
    if (row % 16 == 8) centres_wrong += std::abs(f - ((row / 16) % 2 == 0 ? 0.0 : 1.0)) > 1.0 / 16 + 0.01;
  }
  EXPECT_EQ(off_the_way, 0) << what;
  EXPECT_EQ(steps_too_large, 0) << what;
  EXPECT_EQ(centres_wrong, 0) << what;
  EXPECT_EQ(material.extensions.count("KHR_materials_unlit"), 1u) << what;
}

// The validator reads all 65 files in one process and finds neither error nor warning.
void SnapshotGlbTest::expect_every_model_passes_the_validator() {
  std::string command = "node " + std::string(SOURCE_DIR) + "/tests/tools/validate_gltf.mjs";
  for (size_t i = 0; i < scenes_.size(); ++i) command += " " + path_of(i);
  const CommandResult r = run_command(command);
  const std::string report = r.out + r.err;
  EXPECT_EQ(r.status, 0) << report;
  size_t clean = 0;
  for (size_t at = 0; (at = report.find(": 0 errors, 0 warnings", at)) != std::string::npos; ++at) ++clean;
  EXPECT_EQ(clean, scenes_.size()) << report;
}

// Every list triangle of some area in the mesh of its material, in list order
// (block_list, then shifted_list), with the material's alpha mode, the block one metre
// across; the triangles of no area, which draw nothing, left out (there are some).
void SnapshotGlbTest::expect_every_model_holds_the_scenes_triangles_by_material() {
  SceneHarness harness;
  size_t dropped = 0;
  for (size_t i = 0; i < scenes_.size(); ++i) {
    const Sequence& s = scenes_[i];
    const int mode = mode_of(i);
    const std::string what = codes(s) + " " + MODE_NAMES[mode];
    const tinygltf::Model model = load(i);
    const SceneResult scene = harness.build(s[0], s[1], s[2], s[3]);
    const std::map<std::string, std::vector<Expected>> want = expected_meshes(scene, dropped);
    std::map<std::string, ReadMesh> got = meshes_of(model);
    const bool has_cones = !cones_of(scene.calls).empty();
    EXPECT_EQ(got.size(), want.size() + (has_cones ? 1 : 0)) << what;

    for (const auto& [name, triangles] : want) {
      ASSERT_EQ(got.count(name), 1u) << what << ": no mesh " << name;
      const ReadMesh& mesh = got[name];
      const bool striped = mode == DISPLAY_STRIPES && (name == "base rock" || name == "sediment");
      expect_mesh_holds(mesh, triangles, striped, what + " " + name);
      const bool blended = name == "water" || (mode == DISPLAY_TRANSPARENT && name != "volcanic rock");
      for (const ReadPrimitive& p : mesh.primitives) {
        if (striped) expect_stripe_texture(model, *p.material, name == "base rock" ? 0 : 1, what + " " + name);
        EXPECT_TRUE(p.material->doubleSided) << what << " " << name;
        EXPECT_EQ(p.material->alphaMode, blended ? "BLEND" : "OPAQUE") << what << " " << name;
      }
    }

    // One metre wide and deep (to the tenths of a millimetre some bodies are raised by),
    // standing on the ground, centred across by the root node.
    const tinygltf::Node& root = model.nodes[model.scenes[0].nodes[0]];
    EXPECT_EQ(root.translation, (std::vector<double>{-0.5, 0.0, -0.5})) << what;
    float lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
    for (const auto& [name, mesh] : got)
      for (const ReadPrimitive& p : mesh.primitives)
        for (size_t v = 0; v < p.positions.size(); ++v)
          lo[v % 3] = std::min(lo[v % 3], p.positions[v]), hi[v % 3] = std::max(hi[v % 3], p.positions[v]);
    EXPECT_NEAR(lo[0], 0.0, 1e-3) << what;
    EXPECT_NEAR(hi[0], 1.0, 1e-3) << what;
    EXPECT_NEAR(lo[2], 0.0, 1e-3) << what;
    EXPECT_NEAR(hi[2], 1.0, 1e-3) << what;
    EXPECT_NEAR(lo[1], 0.0, 1e-3) << what;
  }
  EXPECT_GT(dropped, 0u) << "no scene has a triangle of no area: the check above tests nothing of them";
}

// The cones are the triangles glutSolidCone draws for the cones the scene asks for (20
// slices, 16 stacks: a base of 20, 15 stacks of 40 and 20 at the apex), each triangle on
// its cone's surface and facing out, their area the cone's, grey and opaque in every mode.
void SnapshotGlbTest::expect_cones_as_the_scene_draws_them() {
  SceneHarness harness;
  int scenes_with_cones = 0;
  for (size_t i = 0; i < scenes_.size(); ++i) {
    const Sequence& s = scenes_[i];
    const std::vector<ConeRecord> cones = cones_of(harness.build(s[0], s[1], s[2], s[3]).calls);
    if (cones.empty()) continue;
    ++scenes_with_cones;
    const std::string what = codes(s) + " " + MODE_NAMES[mode_of(i)];
    const tinygltf::Model model = load(i);
    std::map<std::string, ReadMesh> got = meshes_of(model);
    ASSERT_EQ(got.count("volcanic cones"), 1u) << what;
    ASSERT_EQ(got["volcanic cones"].primitives.size(), 1u) << what;
    const ReadPrimitive& mesh = got["volcanic cones"].primitives[0];
    EXPECT_EQ(mesh.material->alphaMode, "OPAQUE") << what;
    const std::array<double, 4> grey = display_colour(mesh);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(grey[k], 0.3, 1e-6) << what;
    EXPECT_EQ(grey[3], 1.0) << what;
    EXPECT_TRUE(mesh.texture_coordinates.empty()) << what;
    ASSERT_EQ(mesh.positions.size(), cones.size() * 640 * 9) << what;

    std::vector<double> area(cones.size(), 0.0);
    int off_surface = 0, facing_in = 0;
    for (size_t t = 0; t < mesh.positions.size() / 9; ++t) {
      const float* p = &mesh.positions[t * 9];
      const Dvec c{(p[0] + p[3] + p[6]) / 3.0, (p[1] + p[4] + p[7]) / 3.0, (p[2] + p[5] + p[8]) / 3.0};
      size_t k = 0;  // the cone whose axis is nearest
      for (size_t j = 1; j < cones.size(); ++j)
        if (std::hypot(c.x - cones[j].x, c.z - cones[j].z) < std::hypot(c.x - cones[k].x, c.z - cones[k].z)) k = j;
      const ConeRecord& cone = cones[k];
      for (int v = 0; v < 3; ++v) {
        const double radial = std::hypot(p[v * 3] - cone.x, p[v * 3 + 2] - cone.z), up = p[v * 3 + 1] - cone.y;
        const bool on_base = std::abs(up) < 1e-5 && radial < cone.base + 1e-5;
        const bool on_side = up > -1e-5 && up < cone.height + 1e-5 &&
                             std::abs(radial - cone.base * (1.0 - up / cone.height)) < 1e-5;
        off_surface += !on_base && !on_side;
      }
      const Dvec n = cross3(Dvec{p[3] - p[0], p[4] - p[1], p[5] - p[2]}, Dvec{p[6] - p[0], p[7] - p[1], p[8] - p[2]});
      area[k] += 0.5 * norm3(n);
      const bool base_triangle = std::abs(c.y - cone.y) < 1e-5;
      const double outward = base_triangle ? -n.y : n.x * (c.x - cone.x) + n.z * (c.z - cone.z);
      facing_in += !(outward > 0.0);
    }
    EXPECT_EQ(off_surface, 0) << what;
    EXPECT_EQ(facing_in, 0) << what;
    for (size_t k = 0; k < cones.size(); ++k) {
      const ConeRecord& cone = cones[k];
      const double surface = M_PI * cone.base * (cone.base + std::hypot(cone.base, cone.height));
      // A 20-sided pyramid has 1.6 % less surface than its round cone.
      EXPECT_NEAR(area[k] / surface, 0.984, 0.005) << what << ", cone " << k;
    }
  }
  EXPECT_GT(scenes_with_cones, 10);
}

TEST_F(SnapshotGlbTest, EverySceneAsAModelPassesTheValidatorAndReadsBackAsTheScene) {
  ASSERT_EQ(written_status_, 0) << "a snapshot run failed";
  expect_every_model_passes_the_validator();
  expect_every_model_holds_the_scenes_triangles_by_material();
  expect_cones_as_the_scene_draws_them();
}

}  // namespace
