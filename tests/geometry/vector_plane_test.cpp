#include "geometry/vector_plane.h"

#include <gtest/gtest.h>

namespace {

TEST(VectorPlane, NormalOfIsTheRightHandedUnnormalisedNormal) {
  const Vec3 n = normal_of(Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(1, 0, 1));
  EXPECT_EQ(n.x, 0.0f);
  EXPECT_EQ(n.y, 1.0f);
  EXPECT_EQ(n.z, 0.0f);
  EXPECT_EQ(length(Vec3(3, 4, 12)), 13.0f);
}

// The three constant points of the fault give x + y = 1.2, which contains the z
// direction exactly: the two products that make up c are identical.
TEST(VectorPlane, FaultPointsGiveThePlaneXPlusYEqualsOnePointTwo) {
  Plane fault;
  ASSERT_TRUE(plane_from_points(Vec3(1.0f, 0.2f, 1.0f), Vec3(-0.1f, 1.3f, 1.0f),
                                Vec3(-0.1f, 1.3f, 0.0f), fault));
  EXPECT_NEAR(fault.a, -1.1, 1e-6);
  EXPECT_NEAR(fault.b, -1.1, 1e-6);
  EXPECT_EQ(fault.c, 0.0);
  EXPECT_NEAR(fault.d, 1.32, 1e-6);
  EXPECT_GT(fault.value(0.5, 0.5, 0.3), 0.0);  // footwall side x + y < 1.2
  EXPECT_LT(fault.value(0.9, 0.5, 0.7), 0.0);
  EXPECT_NEAR(fault.value(0.45, 0.75, 0.2), 0.0, 1e-6);
}

TEST(VectorPlane, DegeneratePointsLeaveThePlaneUntouched) {
  Plane out{1, 2, 3, 4};
  EXPECT_FALSE(plane_from_points(Vec3(1, 2, 3), Vec3(1, 2, 3), Vec3(0, 1, 0), out));
  EXPECT_FALSE(plane_from_points(Vec3(0, 0, 0), Vec3(1, 1, 1), Vec3(2, 2, 2), out));
  EXPECT_EQ(out.a, 1);
  EXPECT_EQ(out.d, 4);
}

}  // namespace
