// Small value types that carry directions and planes between the parts of the system.
//
// Vec3 is single precision (constant points, face normals); Plane is double precision and
// unnormalised: a*x + b*y + c*z + d is a signed value proportional to the distance from
// the plane, and only its sign is used by the splitting and section operations.
#pragma once

struct Vec3 {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  Vec3() = default;
  Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
};

struct Plane {
  double a = 0.0, b = 0.0, c = 0.0, d = 0.0;
  // The signed plane value of a point.
  double value(double x, double y, double z) const { return a * x + b * y + c * z + d; }
};

// u x v, in single precision.
Vec3 cross(const Vec3& u, const Vec3& v);
// (p1 - p0) x (p2 - p0), not normalised: the right-handed normal of p0, p1, p2, twice as
// long as the triangle's area.
Vec3 normal_of(const Vec3& p0, const Vec3& p1, const Vec3& p2);
// Euclidean length, in single precision.
float length(const Vec3& v);
// The plane through p0, p1, p2 with normal (p1 - p0) x (p2 - p0).
// - Returns false and leaves out untouched when the normal has length exactly 0
//   (coincident or collinear points).
// - Arithmetic is single precision; the coefficients are widened to double.
bool plane_from_points(const Vec3& p0, const Vec3& p1, const Vec3& p2, Plane& out);
