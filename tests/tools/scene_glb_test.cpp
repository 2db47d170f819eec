// The model writer on its own, on hand-made lists with what no scene has: a material
// without a name, a cone polygon of four corners (as clipping would make), a join of
// zero area, and nothing at all.
#include "tools/scene_glb.h"

#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <string>

#include "render/renderer.h"
#include "scene/scene_builder.h"

namespace {

tinygltf::Model read(const std::string& bytes) {
  tinygltf::Model model;
  tinygltf::TinyGLTF loader;
  std::string errors, warnings;
  EXPECT_FALSE(bytes.empty());
  EXPECT_TRUE(loader.LoadBinaryFromMemory(&model, &errors, &warnings,
                                          reinterpret_cast<const unsigned char*>(bytes.data()),
                                          static_cast<unsigned>(bytes.size())))
      << errors;
  return model;
}

// Vertices the mesh of that name holds, or -1 if there is none.
int vertices_of(const tinygltf::Model& m, const std::string& name) {
  for (const tinygltf::Mesh& mesh : m.meshes)
    if (mesh.name == name) return static_cast<int>(m.accessors[mesh.primitives[0].attributes.at("POSITION")].count);
  return -1;
}

FeedbackVertex corner(double x, double y, double z) { return {x, y, z, {0.3f, 0.3f, 0.3f, 1.0f}, {}}; }

class SceneGlbTest : public ::testing::Test {
 protected:
  void SetUp() override { clear_lists(); }
  void TearDown() override { clear_lists(); }
  static void clear_lists() {
    block_list.clear();
    shifted_list.clear();
    overlay_list.clear();
  }
};

TEST_F(SceneGlbTest, AnUnnamedMaterialGetsAMeshOfItsOwnAndConePolygonsAreSplitOrDropped) {
  Triangle* t = block_list.push_new();
  t->p0 = {0, 0, 0}, t->p1 = {1, 0, 0}, t->p2 = {0, 1, 0};
  t->r = t->g = t->b = t->a = 1.0, t->material = 7;
  Triangle* base = shifted_list.push_new();
  *base = *t;
  base->material = MATERIAL_BASE;
  base->next = nullptr;
  const std::vector<FeedbackPolygon> cones = {
      {{corner(0, 0, 0), corner(0.1, 0, 0), corner(0.1, 0.1, 0), corner(0, 0.1, 0)}},  // a quad: two triangles
      {{corner(0, 0, 0), corner(0.1, 0, 0), corner(0.2, 0, 0)}},                        // a join: no area
  };
  const tinygltf::Model m = read(scene_glb(DISPLAY_STRIPES, cones, "hand-made"));
  EXPECT_EQ(vertices_of(m, "material 7"), 3);
  EXPECT_EQ(vertices_of(m, "base rock"), 3);
  EXPECT_EQ(vertices_of(m, "volcanic cones"), 6);
  EXPECT_EQ(vertices_of(m, "water"), -1);
  EXPECT_EQ(m.scenes.at(0).name, "hand-made");
  // Stripes only where the frame has a stripe texture: on the base rock, not material 7.
  for (const tinygltf::Mesh& mesh : m.meshes) {
    const bool textured = m.materials[mesh.primitives[0].material].pbrMetallicRoughness.baseColorTexture.index >= 0;
    EXPECT_EQ(textured, mesh.name == "base rock") << mesh.name;
  }
}

TEST_F(SceneGlbTest, AnEmptySceneIsAModelWithoutMeshes) {
  const tinygltf::Model m = read(scene_glb(DISPLAY_SOLID, {}, "empty"));
  EXPECT_TRUE(m.meshes.empty());
  ASSERT_EQ(m.scenes.size(), 1u);
  EXPECT_EQ(m.nodes.at(m.scenes[0].nodes.at(0)).name, "block");
}

}  // namespace
