#include <gtest/gtest.h>

#include <cmath>

#include "geometry/block_lattice.h"
#include "tests/support/geometry_checks.h"
#include "tests/support/startup_model.h"

namespace {

const Plane kFault = [] {
  Plane p;
  plane_from_points(Vec3(1.0f, 0.2f, 1.0f), Vec3(-0.1f, 1.3f, 1.0f), Vec3(-0.1f, 1.3f, 0.0f), p);
  return p;
}();

class PlaneSectionTest : public ::testing::Test {
 protected:
  void SetUp() override { set_up_startup_lattice(lattice); }
  BlockLattice lattice;
};

struct SheetCase {
  int r0, r1;
  double y_low, y_high;  // the heights the rows stand for
};

class PlaneSectionRows : public PlaneSectionTest,
                         public ::testing::WithParamInterface<SheetCase> {};

// The sheet lies on the plane, between the heights of its rows, through the whole depth,
// and covers its piece of the plane once: its area is the trace's length times the depth.
TEST_P(PlaneSectionRows, SheetLiesOnTheFaultAndCoversItOnce) {
  const SheetCase c = GetParam();
  TriangleList out;
  lattice.make_plane_section(c.r0, c.r1, 0, lattice.nz, kFault, out);
  ASSERT_FALSE(out.empty());
  double z_low = 2, z_high = -1;
  for_each_corner(out, [&](const Corner& p) {
    EXPECT_NEAR(p.x + p.y, 1.2, 1e-6);
    EXPECT_GE(p.y, c.y_low - 1e-9);
    EXPECT_LE(p.y, c.y_high + 1e-9);
    EXPECT_GE(p.x, 1.2 - c.y_high - 1e-6);
    EXPECT_LE(p.x, std::min(1.0, 1.2 - c.y_low) + 1e-6);
    z_low = std::min(z_low, p.z);
    z_high = std::max(z_high, p.z);
  });
  EXPECT_EQ(z_low, 0.0);
  EXPECT_EQ(z_high, 1.0);
  const double y_from = std::max(c.y_low, 0.2);  // the plane leaves the block at x = 1
  EXPECT_NEAR(total_area(out), (c.y_high - y_from) * std::sqrt(2.0), 1e-6);
}

INSTANTIATE_TEST_SUITE_P(FaultSheets, PlaneSectionRows,
                         ::testing::Values(SheetCase{0, 16, 0.0, 0.75},
                                           SheetCase{15, 20, 0.75, 0.95},
                                           SheetCase{12, 15, 0.6, 0.7}));

TEST_F(PlaneSectionTest, EmptyRangesAndMissedTracesGiveAClearedList) {
  const Plane missing{-1.0, -1.0, 0.0, 5.0};  // x + y = 5 lies outside the block
  struct Case {
    int r0, r1, s0, s1;
    Plane plane;
  };
  const Case cases[] = {{0, 21, 0, 21, missing}, {3, 4, 0, 21, kFault}, {0, 21, 7, 8, kFault}};
  for (const Case& c : cases) {
    TriangleList out;
    out.push_new();
    lattice.make_plane_section(c.r0, c.r1, c.s0, c.s1, c.plane, out);
    EXPECT_TRUE(out.empty());
  }
}

// x + y = 1 runs through grid stations exactly and along cell diagonals; each piece of the
// sheet must still come once, as vertical quads at the stations it passes.
TEST_F(PlaneSectionTest, TraceThroughStationsAndDiagonalsIsNotDoubled) {
  const Plane through{-1.0, -1.0, 0.0, 1.0};
  TriangleList out;
  lattice.make_plane_section(0, 21, 0, 21, through, out);
  EXPECT_NEAR(total_area(out), std::sqrt(2.0), 1e-9);
  const std::vector<Triangle> tris = triangles_of(out);
  for (size_t i = 0; i < tris.size(); ++i)
    for (size_t j = i + 1; j < tris.size(); ++j) EXPECT_FALSE(same_corners(tris[i], tris[j]));
}

}  // namespace
