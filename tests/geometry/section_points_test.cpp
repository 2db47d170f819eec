/*
 * Checks how a triangulated face is cut by a plane and how such cuts become a strip of triangles.
 * section_points collects the points where triangle edges cross the plane and returns two counts:
 * the points kept, and the slots written, which can include a repeat left behind the kept ones.
 * sort_points then puts a row in order of z, and stitch_rows joins two rows into triangles. Small
 * handmade lists pin down the rules, while lattices with the start-up noise pin down the counts on
 * rough tops.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/block_lattice.h"
#include "geometry/plane_ops.h"
#include "tests/support/geometry_checks.h"
#include "tests/support/startup_model.h"

namespace {

// The three points satisfy x + y = 1.2 only to float precision, so the checks on x + y below allow
// 1e-6.
const Plane kFault = [] {
  Plane p;
  plane_from_points(Vec3(1.0f, 0.2f, 1.0f), Vec3(-0.1f, 1.3f, 1.0f), Vec3(-0.1f, 1.3f, 0.0f), p);
  return p;
}();
const Plane kXPlane{1.0, 0.0, 0.0, 0.0};

// push_new prepends, so the triangle added last is the head of the list.
void add_triangle(TriangleList& list, Corner p0, Corner p1, Corner p2) {
  Triangle* t = list.push_new();
  t->p0 = p0, t->p1 = p1, t->p2 = p2;
}

TEST(SectionPoints, OnlyStrictCrossingsCountAndSharedEdgesOnce) {
  SectionPoints points;
  TriangleList one_side;
  add_triangle(one_side, {1, 0, 0}, {2, 0, 0}, {1, 0, 1});
  EXPECT_EQ(section_points(one_side, kXPlane, points).kept, 0);

  TriangleList corner_on_plane;
  add_triangle(corner_on_plane, {0, 0, 0}, {1, 0, 0}, {1, 0, 1});
  EXPECT_EQ(section_points(corner_on_plane, kXPlane, points).written, 0);

  // Two triangles share the edge (-1,0,0)-(1,0,1), which crosses at z = 0.5; the second
  // triangle (visited last: the list is walked in reverse) meets it last.
  TriangleList pair;
  add_triangle(pair, {1, 0, 1}, {-1, 0, 1}, {-1, 0, 0});
  add_triangle(pair, {-1, 0, 0}, {1, 0, 0}, {1, 0, 1});
  // Walked from the tail, the crossings come as z = 1, 0.5, 0 and again 0.5. The repeat lands in
  // slot 3 but is not kept, hence 3 kept and 4 written.
  const SectionCount count = section_points(pair, kXPlane, points);
  EXPECT_EQ(count.kept, 3);     // z = 0, 0.5 and 1
  EXPECT_EQ(count.written, 4);  // the repeated z = 0.5 is left right after them
  EXPECT_DOUBLE_EQ(points[1].z, 0.5);
  EXPECT_DOUBLE_EQ(points[3].z, 0.5);
}

TEST(SectionPoints, NeverWritesPastTheRoom) {
  TriangleList many;
  // The triangles lie 0.02 apart in z, wider than the 0.01 merge distance, so merging cannot
  // explain a count that stops at the capacity.
  for (int k = 0; k < 60; ++k) add_triangle(many, {-1, 0, 0.02 * k}, {1, 0, 0.02 * k}, {1, 1, 0.02 * k});
  SectionPoints points;
  const SectionCount count = section_points(many, kXPlane, points);
  EXPECT_EQ(count.kept, SECTION_CAPACITY);
  EXPECT_EQ(count.written, SECTION_CAPACITY);
}

struct RoughTopCase {
  const char* name;
  int y0, y1;
  double y_max;
  int kept, written;
};

class RoughTopSections : public ::testing::TestWithParam<RoughTopCase> {};

// The start-up noise field fixes how many points the fault cuts from each rough top the
// scenes section, and whether a discarded candidate is left after them.
TEST_P(RoughTopSections, CountsOnTheStartUpNoise) {
  const RoughTopCase c = GetParam();
  BlockLattice lattice;
  set_up_startup_lattice(lattice);
  // The bound must be set before make_rough_box, which computes the heights from it and leaves the
  // rough top in section_list.
  lattice.y_max = c.y_max;
  TriangleList box;
  lattice.make_rough_box(0, 20, c.y0, c.y1, 0, 20, box);
  SectionPoints points;
  const SectionCount count = section_points(lattice.section_list, kFault, points);
  EXPECT_EQ(count.kept, c.kept);
  EXPECT_EQ(count.written, c.written);
  // Sorting the written count takes in a leftover repeat too; it also lies on the plane, so the
  // checks below hold for it.
  sort_points(points, count.written);
  double z_low = 2, z_high = -1;
  for (int k = 0; k < count.written; ++k) {
    EXPECT_NEAR(points[k].x + points[k].y, 1.2, 1e-6);
    if (k > 0) {
      EXPECT_LE(points[k - 1].z, points[k].z);
    }
    z_low = std::min(z_low, points[k].z);
    z_high = std::max(z_high, points[k].z);
  }
  // The line runs through the whole depth; points closer than 0.01 in z are merged.
  EXPECT_NEAR(z_low, 0.0, 0.01);
  EXPECT_NEAR(z_high, 1.0, 0.01);
}

INSTANTIATE_TEST_SUITE_P(
    StartUpNoise, RoughTopSections,
    ::testing::Values(RoughTopCase{"ErodedSediment", 15, 19, 1.0001, 38, 38},
                      RoughTopCase{"ErodedBase", 0, 15, 1.0, 38, 39},
                      RoughTopCase{"ErodedLowSediment", 15, 18, 1.0001, 40, 41}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SectionPoints, ErodedSedimentTraceLiesNearTheTopOfTheFault) {
  BlockLattice lattice;
  set_up_startup_lattice(lattice);
  lattice.y_max = 1.0001;
  TriangleList box;
  lattice.make_rough_box(0, 20, 15, 19, 0, 20, box);
  SectionPoints points;
  const SectionCount count = section_points(lattice.section_list, kFault, points);
  for (int k = 0; k < count.kept; ++k) {
    // Level 19 is at about y = 0.95, which puts an unlowered trace at x = 0.25. The noise lowers
    // the top, and on x + y = 1.2 a lower y means a larger x.
    EXPECT_GE(points[k].x, 0.26);
    EXPECT_LE(points[k].x, 0.33);
  }
}

TEST(SortPoints, SortsByZAndKeepsEqualPointsInOrder) {
  SectionPoints points;
  points[0] = {1, 0, 0.3};
  points[1] = {2, 0, 0.1};
  points[2] = {3, 0, 0.2};
  points[3] = {4, 0, 0.1};
  // Its z is the smallest, so it would move to the front if the sort ignored the count.
  points[4] = {5, 0, 0.0};  // beyond the count: stays put
  sort_points(points, 4);
  EXPECT_EQ(points[0].x, 2);
  EXPECT_EQ(points[1].x, 4);
  EXPECT_EQ(points[2].x, 3);
  EXPECT_EQ(points[3].x, 1);
  EXPECT_EQ(points[4].x, 5);
}

TEST(StitchRows, MakesTwoTrianglesPerQuadAndBridgesMissingPoints) {
  SectionPoints a, b;
  for (int k = 0; k < 38; ++k) {
    a[k] = {0.3, 0.9, k / 37.0};
    b[k] = {0.45, 0.75, k / 37.0};
  }
  TriangleList strip;
  // A count of n gives n - 2 quads: 39 makes 37 quads, or 74 triangles, from the 38 points filled
  // in each row.
  stitch_rows(a, b, 39, strip);
  EXPECT_EQ(strip.size(), 74);
  EXPECT_NEAR(total_area(strip), std::sqrt(0.15 * 0.15 * 2), 1e-9);

  // An x of 0.0 marks the point as missing, and b[0] stands in for it. The quad still gives two
  // triangles, the first of them with no area because b[0] appears twice.
  b[1].x = 0.0;  // a missing point of row b
  TriangleList gap;
  stitch_rows(a, b, 3, gap);
  ASSERT_EQ(gap.size(), 2);
  const std::vector<Triangle> tris = triangles_of(gap);  // pushed first is last
  EXPECT_TRUE(same_corners(tris[1], Triangle{{0.3, 0.9, 0}, {0.45, 0.75, 0}, {0.45, 0.75, 0}}));
  EXPECT_TRUE(same_corners(tris[0], Triangle{{0.3, 0.9, 0}, {0.3, 0.9, 1 / 37.0}, {0.45, 0.75, 0}}));

  TriangleList none;
  // By the same rule a count of 2 leaves no quad to make.
  stitch_rows(a, b, 2, none);
  EXPECT_TRUE(none.empty());
}

}  // namespace
