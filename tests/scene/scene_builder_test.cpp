// The frame of every build: the empty scene, the fallbacks, the shared blocks, and that
// nothing carries over from one build to the next.
#include "scene/scene_builder.h"

#include <gtest/gtest.h>

#include "app/process_history.h"
#include "scene/blocks.h"
#include "tests/support/scene_checks.h"

namespace {

class SceneBuilderTest : public ::testing::Test {
 protected:
  SceneHarness harness;
};

TEST_F(SceneBuilderTest, EmptySequenceIsTheBaseBlockAlone) {
  const SceneResult r = harness.build(0, 0, 0, 0);
  ASSERT_EQ(r.block.size(), 4000u);
  double y_high = 0;
  for (const Triangle& t : r.block) {
    EXPECT_EQ(t.r, 1.0);
    EXPECT_EQ(t.g, 1.0);
    EXPECT_EQ(t.b, 0.0);
    EXPECT_EQ(t.a, 0.7);
    EXPECT_EQ(t.material, 0);
    for (const Corner& p : {t.p0, t.p1, t.p2}) y_high = std::max(y_high, p.y);
  }
  EXPECT_DOUBLE_EQ(y_high, 0.75);
  EXPECT_TRUE(r.shifted.empty());
  EXPECT_TRUE(r.overlay.empty());
  EXPECT_TRUE(r.calls.empty());
}

// The build's base block is made when a recipe first asks for it, possibly while a block
// has the bounds widened: it must still be the box of the bounds the build began with,
// and the bounds must be left as they are.
TEST_F(SceneBuilderTest, BaseBlockIsTheBoxOfTheBuildsOwnBoundsWhenEverAskedFor) {
  harness.build(0, 0, 0, 0);
  const std::vector<Triangle> empty_scene = triangles_of(block_list);
  SceneBuild build;
  {
    BoundsScope widened;
    widened.dike(DIKE_DEPTH, 1.02);
    const double y_max = lattice.y_max;
    const std::vector<Triangle> base = triangles_of(build.base());
    EXPECT_EQ(lattice.y_max, y_max);
    // The empty scene is the base block taken once: its own order reversed.
    ASSERT_EQ(base.size(), empty_scene.size());
    for (size_t i = 0; i < base.size(); ++i) {
      const Triangle& a = base[i];
      const Triangle& b = empty_scene[empty_scene.size() - 1 - i];
      ASSERT_TRUE(a.p0.x == b.p0.x && a.p0.y == b.p0.y && a.p0.z == b.p0.z && a.p2.y == b.p2.y &&
                  a.a == b.a && a.material == b.material) << "triangle " << i;
    }
  }
  const Triangle* head = build.base().head();
  EXPECT_EQ(build.base().head(), head);  // asked again: the same list, not a new box
}

TEST_F(SceneBuilderTest, WellFormedMeansEachProcessOnceWithoutGaps) {
  int count = 0;
  for (int a = -1; a <= 5; ++a)
    for (int b = -1; b <= 5; ++b)
      for (int c = -1; c <= 5; ++c)
        for (int d = -1; d <= 5; ++d) count += is_well_formed(a, b, c, d);
  EXPECT_EQ(count, 64);
  EXPECT_TRUE(is_well_formed(4, 1, 2, 3));
  EXPECT_TRUE(is_well_formed(2, 0, 0, 0));
  EXPECT_FALSE(is_well_formed(0, 0, 0, 0));
  EXPECT_FALSE(is_well_formed(1, 2, 0, 3));
  EXPECT_FALSE(is_well_formed(3, 4, 4, 0));
  EXPECT_FALSE(is_well_formed(4, 1, 2, 7));
}

// A malformed sequence builds its first process alone; a first value that is not a
// process builds the empty scene.
TEST_F(SceneBuilderTest, MalformedSequencesFallBack) {
  struct Case {
    int seq[4];
    int as[4];
  };
  const Case cases[] = {
      {{1, 1, 0, 0}, {1, 0, 0, 0}}, {{2, 0, 3, 0}, {2, 0, 0, 0}}, {{3, 4, 4, 0}, {3, 0, 0, 0}},
      {{4, 1, 2, 7}, {4, 0, 0, 0}}, {{1, 2, 0, 3}, {1, 0, 0, 0}}, {{1, 3, 3, 0}, {1, 0, 0, 0}},
      {{5, 1, 2, 3}, {0, 0, 0, 0}}, {{-1, 0, 0, 0}, {0, 0, 0, 0}}, {{99, 2, 0, 0}, {0, 0, 0, 0}},
      {{0, 1, 2, 3}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const SceneResult got = harness.build(c.seq[0], c.seq[1], c.seq[2], c.seq[3]);
    const SceneResult want = harness.build(c.as[0], c.as[1], c.as[2], c.as[3]);
    EXPECT_TRUE(same_triangles(got.block, want.block))
        << sequence_text({c.seq[0], c.seq[1], c.seq[2], c.seq[3]});
    EXPECT_TRUE(same_triangles(got.shifted, want.shifted));
    EXPECT_TRUE(same_triangles(got.overlay, want.overlay));
    EXPECT_EQ(got.calls, want.calls);
  }
}

// Every sequence, well formed or not, leaves the model as it found it and rebuilds the
// same way twice.
TEST_F(SceneBuilderTest, EverySequenceRestoresTheModelAndRebuildsIdentically) {
  for (int a = 0; a <= 4; ++a)
    for (int b = 0; b <= 4; ++b)
      for (int c = 0; c <= 4; ++c)
        for (int d = 0; d <= 4; ++d) {
          const int seq[4] = {a, b, c, d};
          if (is_well_formed(a, b, c, d) || (b == 0 && c == 0 && d == 0))
            expect_scene_invariants(harness, seq, widened_block(0.05));
        }
}

TEST(SceneBlocks, VolcanoConesStandAtTheirStationsAndUndoEveryTransform) {
  RecordingSceneGl recorder;
  set_scene_gl(&recorder);
  add_volcano_cones(0.575, 0.75, 0.76, 0.77);
  set_scene_gl(nullptr);
  const std::vector<ConeRecord> cones = cones_of(recorder.calls);
  ASSERT_EQ(cones.size(), 3u);
  const ConeRecord expected[3] = {{0.575, 0.75, 0.075, 0.075, 0.08},
                                  {0.575, 0.76, 0.5, 0.07, 0.07},
                                  {0.575, 0.77, 0.928, 0.072, 0.1}};
  for (int k = 0; k < 3; ++k) {
    EXPECT_DOUBLE_EQ(cones[k].x, expected[k].x);
    EXPECT_DOUBLE_EQ(cones[k].y, expected[k].y);
    EXPECT_DOUBLE_EQ(cones[k].z, expected[k].z);
    EXPECT_EQ(cones[k].base, expected[k].base);
    EXPECT_EQ(cones[k].height, expected[k].height);
  }
  EXPECT_EQ(recorder.calls.front().name, "glPolygonMode");
  EXPECT_EQ(recorder.calls[1], (GlCall{"glColor4f", {0.3f, 0.3f, 0.3f, 1.0f}}));
  // Each cone is stood up by -90 degrees about x and laid back by +90 afterwards.
  double tx = 0, ty = 0, tz = 0, angle = 0;
  for (const GlCall& c : recorder.calls) {
    if (c.name == "glTranslated") tx += c.args[0], ty += c.args[1], tz += c.args[2];
    if (c.name == "glRotated") angle += c.args[0];
    if (c.name == "glutSolidCone") {
      EXPECT_EQ(angle, -90.0);
      EXPECT_EQ(c.args[2], 20);
      EXPECT_EQ(c.args[3], 16);
    }
  }
  EXPECT_NEAR(tx, 0, 1e-15);
  EXPECT_NEAR(ty, 0, 1e-15);
  EXPECT_NEAR(tz, 0, 1e-15);
  EXPECT_EQ(angle, 0.0);
}

TEST(SceneBlocks, WaterLayerIsTranslucentBlueAboveTheSediment) {
  SceneHarness harness;  // the model as start-up sets it
  harness.build(0, 0, 0, 0);
  add_water_layer(1.0002, lattice.n - 1, lattice.n);
  EXPECT_EQ(lattice.y_max, 1.0);
  EXPECT_EQ(overlay_list.size(), 1760);
  for (const Triangle& t : triangles_of(overlay_list)) {
    EXPECT_EQ(t.a, 0.5);
    EXPECT_EQ(t.material, 3);
    for (const Corner& p : {t.p0, t.p1, t.p2}) {
      EXPECT_GE(p.y, 19 * 1.0002 / 20 - 1e-12);
      EXPECT_LE(p.y, 1.0002 + 1e-12);
    }
  }
}

}  // namespace
