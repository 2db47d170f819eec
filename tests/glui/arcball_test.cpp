// The arcball math behind the rotation control: no display needed.
#include "glui/arcball.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using glui_detail::BallPoint;

float length(const BallPoint& p) { return std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z); }

void expect_near(const BallPoint& a, const BallPoint& b, float tolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// Reads m as column-major, so m[a * 4 + k] is row k of column a. The upper 3x3 is a rotation when
// its columns are of unit length and mutually perpendicular and its determinant is +1.
void expect_rotation(const float m[16]) {
  for (int a = 0; a < 3; ++a) {
    for (int b = 0; b < 3; ++b) {
      float dot = 0;
      for (int k = 0; k < 3; ++k) dot += m[a * 4 + k] * m[b * 4 + k];
      EXPECT_NEAR(dot, a == b ? 1.0f : 0.0f, 1e-5f) << "columns " << a << ", " << b;
    }
  }
  // The dot products alone would also accept a mirror image, whose determinant is -1.
  float det = m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) +
              m[8] * (m[1] * m[6] - m[5] * m[2]);
  EXPECT_NEAR(det, 1.0f, 1e-5f);
  // Nothing but a rotation: no translation, no projection.
  for (int i : {3, 7, 11, 12, 13, 14}) EXPECT_EQ(m[i], 0.0f) << i;
  EXPECT_EQ(m[15], 1.0f);
}

// Pointer pixels on a ball of radius 50 centred at (100, 100).
struct Drag {
  const char* why;
  float x0, y0, x1, y1;
};
// Window pixels, y downwards. On this ball 130 is (130 - 100) / 50 = 0.6 of the radius to the
// right, while 180 is 1.6 radii out and is pulled back to the rim, which makes that drag a quarter
// turn from +z to +x.
const Drag kDrags[] = {
    {"centre to the right", 100, 100, 130, 100},
    {"centre upwards (window y shrinks)", 100, 100, 100, 60},
    {"diagonal, off centre", 80, 120, 125, 85},
    {"from inside to outside the ball, onto the rim", 100, 100, 180, 100},
    {"along the rim, a turn about the viewing axis", 150, 100, 100, 50},
    {"a tiny step", 100, 100, 100.5f, 100},
};

TEST(Arcball, TheRotationCarriesThePressPointOntoThePointer) {
  for (const Drag& d : kDrags) {
    SCOPED_TRACE(d.why);
    BallPoint from = glui_detail::ball_point(d.x0, d.y0, 100, 100, 50);
    BallPoint to = glui_detail::ball_point(d.x1, d.y1, 100, 100, 50);
    float r[16];
    glui_detail::rotation_between(from, to, r);
    expect_rotation(r);
    expect_near(glui_detail::transform(r, from), to, 1e-5f);
  }
}

TEST(Arcball, NoMovementIsNoTurn) {
  BallPoint p = glui_detail::ball_point(90, 117, 100, 100, 50);
  float r[16];
  glui_detail::rotation_between(p, p, r);
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // Compared exactly: equal points must give the identity with no rounding residue.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(r[i], identity[i]) << i;
}

TEST(Arcball, PixelsMapOntoTheUnitBallWithYUp) {
  struct Case {
    const char* why;
    float x, y;
    // Inside the ball z completes the unit length: x = 0.6 gives z = sqrt(1 - 0.36) = 0.8.
    // Outside, the offset is scaled to length 1 with z = 0, so (2, 2) becomes (0.7071, 0.7071).
    BallPoint expected;
  } cases[] = {
      {"centre faces the viewer", 100, 100, {0, 0, 1}},
      {"above the centre is +y", 100, 50, {0, 1, 0}},
      {"right of the centre is +x", 130, 100, {0.6f, 0, 0.8f}},
      {"outside lands on the rim", 100, 400, {0, -1, 0}},
      {"outside, diagonally", 200, 0, {0.70710678f, 0.70710678f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    BallPoint p = glui_detail::ball_point(c.x, c.y, 100, 100, 50);
    EXPECT_NEAR(length(p), 1.0f, 1e-6f);
    // The pointer only ever touches the half of the ball that faces the viewer.
    EXPECT_GE(p.z, 0.0f);
    expect_near(p, c.expected, 1e-6f);
  }
}

TEST(Arcball, MultiplyAppliesTheRightFactorFirst) {
  // Two quarter turns, about z and about x; (a * b) v must be a (b v).
  BallPoint start = {0, 0, 1};
  float a[16], b[16], ab[16];
  glui_detail::rotation_between({1, 0, 0}, {0, 1, 0}, a);
  glui_detail::rotation_between({0, 1, 0}, {0, 0, 1}, b);
  glui_detail::multiply(a, b, ab);
  expect_rotation(ab);
  // Unequal components expose a swapped order: b then a gives (0.8, 0.3, -0.5), a then b would
  // give (0.5, -0.8, 0.3).
  BallPoint v = {0.3f, -0.5f, 0.8f};
  expect_near(glui_detail::transform(ab, v),
              glui_detail::transform(a, glui_detail::transform(b, v)), 1e-6f);
  // b takes +z to -y, a takes -y to +x.
  expect_near(glui_detail::transform(ab, start), {1, 0, 0}, 1e-6f);
}

}  // namespace
