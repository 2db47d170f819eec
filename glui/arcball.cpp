/*
 * Maps pointer positions onto a unit sphere and builds, combines and applies column-major matrices
 * for the rotation between two such points, keeping no state between calls.
 */
#include "glui/arcball.h"

#include <cmath>

namespace glui_detail {

BallPoint ball_point(float px, float py, float cx, float cy, float radius) {
  float x = (px - cx) / radius;
  float y = (cy - py) / radius;
  float d2 = x * x + y * y;
  // Outside the circle the point moves to the rim, which keeps the root below real: x = 3, y = 4
  // gives (0.6, 0.8, 0).
  if (d2 >= 1.0f) {
    float d = std::sqrt(d2);
    return {x / d, y / d, 0.0f};
  }
  return {x, y, std::sqrt(1.0f - d2)};
}

void rotation_between(const BallPoint& from, const BallPoint& to, float out[16]) {
  double ax = from.y * to.z - from.z * to.y;
  double ay = from.z * to.x - from.x * to.z;
  double az = from.x * to.y - from.y * to.x;
  double s = std::sqrt(ax * ax + ay * ay + az * az);
  double c = from.x * to.x + from.y * to.y + from.z * to.z;
  // Identity first, so the early return means no rotation and the last row and column are already
  // set.
  for (int i = 0; i < 16; ++i) out[i] = (i % 5 == 0) ? 1.0f : 0.0f;
  // Below this the axis is noise: the pointer has not really moved.
  if (s < 1e-7) return;
  ax /= s;
  ay /= s;
  az /= s;
  double angle = std::atan2(s, c);
  double sn = std::sin(angle), cs = std::cos(angle), t = 1.0 - cs;
  // Rodrigues' formula; out[column * 4 + row].
  out[0] = float(t * ax * ax + cs);
  out[1] = float(t * ax * ay + sn * az);
  out[2] = float(t * ax * az - sn * ay);
  out[4] = float(t * ax * ay - sn * az);
  out[5] = float(t * ay * ay + cs);
  out[6] = float(t * ay * az + sn * ax);
  out[8] = float(t * ax * az + sn * ay);
  out[9] = float(t * ay * az - sn * ax);
  out[10] = float(t * az * az + cs);
}

// Computes a * b, so b acts first; out must not overlap either input, as both are still read while
// it is written.
void multiply(const float a[16], const float b[16], float out[16]) {
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) sum += double(a[k * 4 + row]) * b[col * 4 + k];
      out[col * 4 + row] = float(sum);
    }
  }
}

// Uses the upper 3x3 part only, ignoring any translation.
BallPoint transform(const float m[16], const BallPoint& p) {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z, m[1] * p.x + m[5] * p.y + m[9] * p.z,
          m[2] * p.x + m[6] * p.y + m[10] * p.z};
}

}  // namespace glui_detail
