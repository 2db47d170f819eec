#include "geometry/vector_plane.h"

#include <cmath>

Vec3 cross(const Vec3& u, const Vec3& v) {
  return Vec3(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x);
}

Vec3 normal_of(const Vec3& p0, const Vec3& p1, const Vec3& p2) {
  const Vec3 u(p1.x - p0.x, p1.y - p0.y, p1.z - p0.z);
  const Vec3 v(p2.x - p0.x, p2.y - p0.y, p2.z - p0.z);
  return cross(u, v);
}

float length(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

bool plane_from_points(const Vec3& p0, const Vec3& p1, const Vec3& p2, Plane& out) {
  const Vec3 n = normal_of(p0, p1, p2);
  if (length(n) == 0.0f) return false;
  out.a = n.x;
  out.b = n.y;
  out.c = n.z;
  // The sum runs x, z, y: with single-precision rounding the order is part of the result.
  const float d = -(n.x * p0.x + n.z * p0.z + n.y * p0.y);
  out.d = d;
  return true;
}
