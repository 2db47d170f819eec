// Small geometric measures the tests assert with: normals, areas, list contents.
#pragma once

#include <cmath>
#include <functional>
#include <vector>

#include "geometry/triangle_list.h"

// Double-precision vector arithmetic on triangle corners, from which the normals, areas and corner
// comparisons are built. The helpers that take a list walk from head() along next until null, so
// an empty list gives no triangles, no calls or a sum of 0.
struct Dvec {
  double x, y, z;
};

inline Dvec sub(const Corner& a, const Corner& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Dvec cross3(const Dvec& u, const Dvec& v) {
  return {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
}
inline double dot3(const Dvec& u, const Dvec& v) { return u.x * v.x + u.y * v.y + u.z * v.z; }
inline double norm3(const Dvec& u) { return std::sqrt(dot3(u, u)); }

// Unnormalised right-handed normal (p1 - p0) x (p2 - p0), in double.
inline Dvec normal3(const Triangle& t) { return cross3(sub(t.p1, t.p0), sub(t.p2, t.p0)); }
// Half the cross product's length: corners (0,0,0), (1,0,0), (0,1,0) give normal (0,0,1) and area
// 0.5. Collinear corners give 0.
inline double area(const Triangle& t) { return 0.5 * norm3(normal3(t)); }
inline Corner centroid(const Triangle& t) {
  return {(t.p0.x + t.p1.x + t.p2.x) / 3, (t.p0.y + t.p1.y + t.p2.y) / 3,
          (t.p0.z + t.p1.z + t.p2.z) / 3};
}

// The triangles of a list in list order, as values.
inline std::vector<Triangle> triangles_of(const TriangleList& list) {
  std::vector<Triangle> out;
  for (const Triangle* t = list.head(); t != nullptr; t = t->next) out.push_back(*t);
  return out;
}

// Areas are unsigned, so triangles wound opposite ways add up instead of cancelling, and
// overlapping ones count twice.
inline double total_area(const TriangleList& list) {
  double sum = 0.0;
  for (const Triangle* t = list.head(); t != nullptr; t = t->next) sum += area(*t);
  return sum;
}

// Exact and order-sensitive: the same triangle started from another corner does not match.
inline bool same_corners(const Triangle& a, const Triangle& b) {
  auto eq = [](const Corner& p, const Corner& q) { return p.x == q.x && p.y == q.y && p.z == q.z; };
  return eq(a.p0, b.p0) && eq(a.p1, b.p1) && eq(a.p2, b.p2);
}

// The tolerance bounds each coordinate separately, inclusive, and corners are still paired in
// order.
inline bool near_corners(const Triangle& a, const Triangle& b, double tolerance = 1e-12) {
  auto near = [&](const Corner& p, const Corner& q) {
    return std::fabs(p.x - q.x) <= tolerance && std::fabs(p.y - q.y) <= tolerance &&
           std::fabs(p.z - q.z) <= tolerance;
  };
  return near(a.p0, b.p0) && near(a.p1, b.p1) && near(a.p2, b.p2);
}

// Corners shared by neighbours are visited once per triangle, so a two-triangle quad makes six
// calls.
inline void for_each_corner(const TriangleList& list, const std::function<void(const Corner&)>& f) {
  for (const Triangle* t = list.head(); t != nullptr; t = t->next) {
    f(t->p0);
    f(t->p1);
    f(t->p2);
  }
}
