// What the surface pass sends to GL, seen through feedback mode: which triangles, in
// which order, with which stripe coordinates, normals and colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/startup.h"
#include "render/feedback_probe.h"
#include "render/renderer.h"
#include "scene/scene_builder.h"
#include "scene/recipes.h"
#include "tests/support/geometry_checks.h"
#include "tests/support/scene_checks.h"
#include "tests/support/program_window.h"

namespace {

class SurfacePassTest : public ::testing::Test {
 protected:
  void SetUp() override { restore_startup_state(); }
  void TearDown() override { restore_startup_state(); }
};

// Feedback vertices are single precision.
constexpr double FLOAT_TOLERANCE = 1e-6;

void expect_corner(const FeedbackVertex& v, const Corner& c, const std::string& what) {
  EXPECT_NEAR(v.x, c.x, FLOAT_TOLERANCE) << what;
  EXPECT_NEAR(v.y, c.y, FLOAT_TOLERANCE) << what;
  EXPECT_NEAR(v.z, c.z, FLOAT_TOLERANCE) << what;
}

void push_triangle(TriangleList& list, Corner a, Corner b, Corner c, double r, double g, double bl,
                   double alpha, int material) {
  Triangle* t = list.push_new();
  t->p0 = a, t->p1 = b, t->p2 = c;
  t->r = r, t->g = g, t->b = bl, t->a = alpha;
  t->material = material;
}

// The empty scene draws the base block and nothing else: the display list is empty and
// the surface pass sends exactly block_list's triangles, in order, corner by corner, each
// with its height as stripe coordinate.
TEST_F(SurfacePassTest, EmptySceneDrawsExactlyTheBaseBlock) {
  EXPECT_TRUE(capture_polygons([] { glCallList(scene_display_list); }).empty());
  // The base block: the box up to level 15 in yellow, copied (so reversed) into block_list.
  TriangleList base;
  lattice.make_box(0, lattice.n, 0, lattice.n - 5, 0, lattice.n, base);
  set_color(base, BASE_ROCK);
  std::vector<Triangle> want = triangles_of(base);
  std::reverse(want.begin(), want.end());
  const std::vector<Triangle> block = triangles_of(block_list);
  ASSERT_EQ(block.size(), 4000u);
  EXPECT_TRUE(same_triangles(block, want));
  EXPECT_TRUE(shifted_list.empty());
  EXPECT_TRUE(overlay_list.empty());
  for (int mode : {DISPLAY_SOLID, DISPLAY_STRIPES, DISPLAY_TRANSPARENT}) {
    display_mode = mode;
    const std::vector<FeedbackPolygon> drawn = capture_polygons(draw_surfaces, true);
    ASSERT_EQ(drawn.size(), block.size()) << "mode " << mode;
    int mismatches = 0;
    for (size_t i = 0; i < block.size(); ++i) {
      const Corner corners[3] = {block[i].p0, block[i].p1, block[i].p2};
      ASSERT_EQ(drawn[i].vertices.size(), 3u);
      for (int k = 0; k < 3; ++k) {
        const FeedbackVertex& v = drawn[i].vertices[k];
        mismatches += std::fabs(v.x - corners[k].x) > FLOAT_TOLERANCE ||
                      std::fabs(v.y - corners[k].y) > FLOAT_TOLERANCE ||
                      std::fabs(v.z - corners[k].z) > FLOAT_TOLERANCE ||
                      std::fabs(v.texture[0] - corners[k].y) > FLOAT_TOLERANCE;
      }
    }
    EXPECT_EQ(mismatches, 0) << "mode " << mode;
  }
}

// block_list, then shifted_list, then overlay_list, each in list order; the shifted
// triangles carry height + stripe_offset, the overlay its own RGBA, unlit.
TEST_F(SurfacePassTest, ListsAreDrawnInOrderWithTheirStripeCoordinates) {
  block_list.clear();
  shifted_list.clear();
  overlay_list.clear();
  // push_new prepends, so each list reads its triangles in the reverse order of pushing.
  push_triangle(block_list, {0.1, 0.2, 0.5}, {0.3, 0.2, 0.5}, {0.1, 0.4, 0.5}, 1, 1, 0, 0.7, 0);
  push_triangle(block_list, {0.5, 0.3, 0.6}, {0.7, 0.3, 0.6}, {0.5, 0.6, 0.6}, 0.65, 0.16, 0.16, 0.7, 1);
  push_triangle(shifted_list, {0.2, 0.1, 0.3}, {0.4, 0.1, 0.3}, {0.2, 0.5, 0.3}, 1, 1, 0, 0.7, 0);
  push_triangle(shifted_list, {0.6, 0.7, 0.2}, {0.9, 0.7, 0.2}, {0.6, 0.9, 0.2}, 0.3, 0.3, 0.3, 1, 3);
  push_triangle(overlay_list, {0.0, 0.95, 0.0}, {1.0, 0.95, 0.0}, {0.0, 0.95, 1.0}, 0.4, 0.7, 0.8, 0.5, 3);
  ASSERT_FLOAT_EQ(stripe_offset, 0.15f);

  struct Expected {
    const Triangle* t;
    double stripe_shift;
  };
  std::vector<Expected> order;
  for (const TriangleList* list : {&block_list, &shifted_list})
    for (const Triangle* t = list->head(); t != nullptr; t = t->next)
      order.push_back({t, list == &shifted_list ? 0.15 : 0.0});

  for (int mode : {DISPLAY_SOLID, DISPLAY_STRIPES, DISPLAY_TRANSPARENT}) {
    display_mode = mode;
    const std::vector<FeedbackPolygon> drawn = capture_polygons(draw_surfaces, true);
    ASSERT_EQ(drawn.size(), 5u) << "mode " << mode;
    for (size_t i = 0; i < order.size(); ++i) {
      const Corner corners[3] = {order[i].t->p0, order[i].t->p1, order[i].t->p2};
      for (int k = 0; k < 3; ++k) {
        const std::string what = "mode " + std::to_string(mode) + ", triangle " + std::to_string(i);
        expect_corner(drawn[i].vertices[k], corners[k], what);
        EXPECT_NEAR(drawn[i].vertices[k].texture[0], corners[k].y + order[i].stripe_shift, FLOAT_TOLERANCE) << what;
      }
    }
    const Triangle* water = overlay_list.head();
    for (const FeedbackVertex& v : drawn[4].vertices) {
      EXPECT_NEAR(v.y, 0.95, FLOAT_TOLERANCE);
      EXPECT_NEAR(v.color[0], water->r, FLOAT_TOLERANCE) << "mode " << mode;
      EXPECT_NEAR(v.color[1], water->g, FLOAT_TOLERANCE) << "mode " << mode;
      EXPECT_NEAR(v.color[2], water->b, FLOAT_TOLERANCE) << "mode " << mode;
      EXPECT_NEAR(v.color[3], water->a, FLOAT_TOLERANCE) << "mode " << mode;
    }
  }
}

// Each triangle is lit by the normal of its own winding, whatever its size: the same
// face large or tiny shows the same colour, and reversed it faces away from the light and
// keeps only the ambient part.
TEST_F(SurfacePassTest, NormalsFollowTheWindingWhateverTheTriangleSize) {
  block_list.clear();
  shifted_list.clear();
  overlay_list.clear();
  const double grey = 0.5;
  push_triangle(block_list, {0.1, 0.1, 0.5}, {0.9, 0.1, 0.5}, {0.1, 0.9, 0.5}, grey, grey, grey, 1, 3);
  push_triangle(block_list, {0.1, 0.1, 0.5}, {0.1001, 0.1, 0.5}, {0.1, 0.1001, 0.5}, grey, grey, grey, 1, 3);
  push_triangle(block_list, {0.1, 0.1, 0.5}, {0.1, 0.9, 0.5}, {0.9, 0.1, 0.5}, grey, grey, grey, 1, 3);
  push_triangle(block_list, {0.1, 0.1, 0.5}, {0.1, 0.1001, 0.5}, {0.1001, 0.1, 0.5}, grey, grey, grey, 1, 3);

  // The light as the frame places it, in eye space; the probe draws with an identity
  // model-view, so the triangles' +z faces the eye and the light.
  render_frame();
  const double l[3] = {light_position[0], light_position[1], light_position[2]};
  const double facing = l[2] / std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]);
  const double toward = std::min(1.0, grey * (0.2 + facing)), away = grey * 0.2;

  const std::vector<FeedbackPolygon> drawn = capture_polygons(draw_surfaces);
  ASSERT_EQ(drawn.size(), 4u);
  // List order is the reverse of pushing: reversed tiny, reversed large, tiny, large.
  const double want[4] = {away, away, toward, toward};
  for (int i = 0; i < 4; ++i)
    for (const FeedbackVertex& v : drawn[i].vertices) EXPECT_NEAR(v.color[0], want[i], 2e-3) << "triangle " << i;
}

}  // namespace
