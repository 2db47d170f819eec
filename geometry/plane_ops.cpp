#include "geometry/plane_ops.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

// One corner of a working polygon: position, then the colour and material it carries.
struct WorkCorner {
  double x, y, z, r, g, b, a, material;
};

// At most four corners of a triangle lie on one side of a plane.
struct WorkPolygon {
  WorkCorner corners[4];
  int count = 0;
  void add(const WorkCorner& c) { corners[count++] = c; }
};

WorkCorner work_corner(const Corner& p, const Triangle& t) {
  return {p.x, p.y, p.z, t.r, t.g, t.b, t.a, static_cast<double>(t.material)};
}

// Fills t with piece k of the polygon's fan (corners 0, k, k + 1), colour and material
// from its first corner.
void fill_piece(const WorkPolygon& polygon, int k, Triangle* t) {
  const WorkCorner* fan[3] = {&polygon.corners[0], &polygon.corners[k], &polygon.corners[k + 1]};
  Corner* dest[3] = {&t->p0, &t->p1, &t->p2};
  for (int i = 0; i < 3; ++i) *dest[i] = Corner{fan[i]->x, fan[i]->y, fan[i]->z};
  t->r = fan[0]->r;
  t->g = fan[0]->g;
  t->b = fan[0]->b;
  t->a = fan[0]->a;
  t->material = static_cast<std::int32_t>(fan[0]->material);
}

// The fan pushed in front of out: out then reads its pieces last first.
void fan_into(const WorkPolygon& polygon, TriangleList& out) {
  for (int k = 1; k + 1 < polygon.count; ++k) fill_piece(polygon, k, out.push_new());
}

// The fan added after out's cursor, last piece first: the order fan_into leaves in front.
void fan_after_cursor(const WorkPolygon& polygon, TriangleList& out) {
  for (int k = polygon.count - 2; k >= 1; --k) fill_piece(polygon, k, out.push_after_cursor());
}

bool strictly_opposite(double s, double t) { return (s > 0.0 && t < 0.0) || (s < 0.0 && t > 0.0); }

// Where the edge from -> to crosses the plane, given the plane's values at its ends (of
// strictly opposite signs): the one formula for a cut corner and a section point alike.
Corner crossing(const Corner& from, const Corner& to, double s_from, double s_to) {
  const double k = s_from / (s_from - s_to);
  return Corner{from.x + k * (to.x - from.x), from.y + k * (to.y - from.y), from.z + k * (to.z - from.z)};
}

// Edge e of t (0: p0 -> p1, 1: p1 -> p2, 2: p2 -> p0) with the plane's values at its ends.
struct Edge {
  const Corner& from;
  const Corner& to;
  double s_from, s_to;
};
Edge edge_of(const Triangle& t, int e, Plane plane) {
  const Corner* p[3] = {&t.p0, &t.p1, &t.p2};
  const Corner& from = *p[e];
  const Corner& to = *p[(e + 1) % 3];
  return Edge{from, to, plane.value(from.x, from.y, from.z), plane.value(to.x, to.y, to.z)};
}

// The parts of t on the two sides of plane, corners in t's winding.
void cut_triangle(const Triangle& t, Plane plane, WorkPolygon& front, WorkPolygon& back) {
  for (int e = 0; e < 3; ++e) {
    const auto [from, to, s_from, s_to] = edge_of(t, e, plane);
    const WorkCorner corner = work_corner(from, t);
    if (s_from >= 0.0) front.add(corner);
    if (s_from <= 0.0) back.add(corner);
    if (strictly_opposite(s_from, s_to)) {
      const WorkCorner cut = work_corner(crossing(from, to, s_from, s_to), t);
      front.add(cut);
      back.add(cut);
    }
  }
}

}  // namespace

void split_by_plane(TriangleList list, Plane plane, TriangleList& front, TriangleList& back) {
  front.clear();
  back.clear();
  if (list.first()) {
    do {
      WorkPolygon front_polygon, back_polygon;
      cut_triangle(*list.cursor(), plane, front_polygon, back_polygon);
      fan_into(front_polygon, front);
      fan_into(back_polygon, back);
    } while (list.next());
  }
  list.clear();
}

namespace {

// Where t lies against one side of the plane: wholly on it (corners on the plane
// included), wholly off it (at most corners on the plane), or cut.
enum class Lies { on, off, cut };

Lies lies(const Triangle& t, Plane plane, PlaneSide side) {
  const double s0 = plane.value(t.p0.x, t.p0.y, t.p0.z);
  const double s1 = plane.value(t.p1.x, t.p1.y, t.p1.z);
  const double s2 = plane.value(t.p2.x, t.p2.y, t.p2.z);
  const double sign = side == PlaneSide::front ? 1.0 : -1.0;
  const double lo = std::min({sign * s0, sign * s1, sign * s2});
  const double hi = std::max({sign * s0, sign * s1, sign * s2});
  if (lo >= 0.0) return Lies::on;
  if (hi <= 0.0) return Lies::off;
  return Lies::cut;
}

// A whole triangle on the wanted side: its fan is the one piece that is the triangle, so
// the copy is that piece (the material goes through a double in fill_piece and back,
// which changes no int32).
void copy_after_cursor(const Triangle& from, TriangleList& out) {
  Triangle* to = out.push_after_cursor();
  to->p0 = from.p0, to->p1 = from.p1, to->p2 = from.p2;
  to->r = from.r, to->g = from.g, to->b = from.b, to->a = from.a;
  to->material = from.material;
}

}  // namespace

void split_side(const TriangleList& list, Plane plane, PlaneSide side, TriangleList& out) {
  out.clear();
  // split_by_plane walks a reversed copy and pushes in front; walking the list itself
  // and adding after the cursor gives the same order.
  for (const Triangle* t = list.head(); t != nullptr; t = t->next) {
    const Lies where = lies(*t, plane, side);
    if (where == Lies::off) continue;
    if (where == Lies::on) {
      copy_after_cursor(*t, out);
      continue;
    }
    WorkPolygon front_polygon, back_polygon;
    cut_triangle(*t, plane, front_polygon, back_polygon);
    fan_after_cursor(side == PlaneSide::front ? front_polygon : back_polygon, out);
  }
  out.first();
}

void split_side(TriangleList&& list, Plane plane, PlaneSide side, TriangleList& out) {
  out.clear();
  while (!list.empty()) {
    const Triangle& t = *list.head();
    const Lies where = lies(t, plane, side);
    if (where == Lies::on) {
      out.take_head_of(list);
      continue;
    }
    if (where == Lies::cut) {
      WorkPolygon front_polygon, back_polygon;
      cut_triangle(t, plane, front_polygon, back_polygon);
      fan_after_cursor(side == PlaneSide::front ? front_polygon : back_polygon, out);
    }
    list.drop_head();
  }
  out.first();
}

SectionCount section_points(const TriangleList& list, Plane plane, SectionPoints& points) {
  std::vector<const Triangle*> in_order;
  for (const Triangle* t = list.head(); t != nullptr; t = t->next) in_order.push_back(t);
  SectionCount count;
  for (auto last_first = in_order.rbegin(); last_first != in_order.rend(); ++last_first) {
    const Triangle& t = **last_first;
    for (int e = 0; e < 3; ++e) {
      const auto [from, to, s_from, s_to] = edge_of(t, e, plane);
      if (!strictly_opposite(s_from, s_to)) continue;
      if (count.kept == SECTION_CAPACITY) continue;  // no room left: drop the point
      const Corner cut = crossing(from, to, s_from, s_to);
      SectionPoint& slot = points[count.kept];
      slot = {cut.x, cut.y, cut.z};
      bool distinct = true;
      for (int i = 0; i < count.kept && distinct; ++i)
        distinct = std::fabs(points[i].z - slot.z) >= 0.01;
      if (distinct) ++count.kept;
      count.written = std::max(count.written, distinct ? count.kept : count.kept + 1);
    }
  }
  return count;
}

void sort_points(SectionPoints& points, int count) {
  count = std::min(count, SECTION_CAPACITY);
  for (int pass = count - 1; pass >= 1; --pass)
    for (int i = 0; i < pass; ++i)
      if (points[i].z > points[i + 1].z) std::swap(points[i], points[i + 1]);
}

void stitch_rows(const SectionPoints& a, const SectionPoints& b, int m, TriangleList& out) {
  m = std::min(m, SECTION_CAPACITY + 1);
  for (int k = 0; k <= m - 3; ++k) {
    const SectionPoint& b_next = std::fabs(b[k + 1].x) > 0.00001 ? b[k + 1] : b[k];
    const SectionPoint* first[3] = {&a[k], &b_next, &b[k]};
    const SectionPoint* second[3] = {&a[k], &a[k + 1], &b_next};
    for (const SectionPoint* const* tri : {first, second}) {
      Triangle* t = out.push_new();
      t->p0 = Corner{tri[0]->x, tri[0]->y, tri[0]->z};
      t->p1 = Corner{tri[1]->x, tri[1]->y, tri[1]->z};
      t->p2 = Corner{tri[2]->x, tri[2]->y, tri[2]->z};
    }
  }
}
