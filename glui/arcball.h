// Arcball math for the rotation control: pointer positions become points on a unit ball, and
// two such points define the rotation that carries one onto the other. Matrices are 4x4,
// column-major, as OpenGL stores them. No GL here, so this is testable without a display.
#pragma once

namespace glui_detail {

struct BallPoint {
  float x, y, z;
};

// The point of the unit ball under window pixel (px, py) for a ball drawn with centre
// (cx, cy) and radius `radius` pixels. Window y grows downwards, ball y upwards, z points at
// the viewer. Pixels outside the ball map to its rim (z = 0). radius must be positive.
BallPoint ball_point(float px, float py, float cx, float cy, float radius);

// The rotation about the axis from x cross y that turns unit vector `from` onto unit vector
// `to`. Equal (or opposite, where the axis is undefined) vectors give the identity.
void rotation_between(const BallPoint& from, const BallPoint& to, float out[16]);

// out = a * b. out may alias neither a nor b.
void multiply(const float a[16], const float b[16], float out[16]);

// (x, y, z, 0) transformed by m: where a direction goes.
BallPoint transform(const float m[16], const BallPoint& p);

}  // namespace glui_detail
