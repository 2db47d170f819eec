// Cutting triangle lists by a plane: splitting them into the two sides, and finding and
// stitching the polylines where a surface crosses the plane.
#pragma once

#include <array>

#include "geometry/triangle_list.h"
#include "geometry/vector_plane.h"

// Splits every triangle of list by plane into its part where s >= 0 (front) and its part
// where s <= 0 (back), s(p) = a*x + b*y + c*z + d.
// - list is the caller's copy (the copy constructor reverses it); it is cleared on return.
// - front and back are cleared first. Corners on the plane go to both sides; a side with
//   fewer than three corners gets nothing. Each side's polygon is fanned from its first
//   corner, keeping the source's winding, colour and material.
// - A caller passing its own list finds the pieces in the order of its triangles, the fan
//   of each triangle in reverse.
// - Allocates nothing but the output nodes.
void split_by_plane(TriangleList list, Plane plane, TriangleList& front, TriangleList& back);

enum class PlaneSide { front, back };

// The pieces split_by_plane(list, plane, front, back) puts on one side, in the same order
// and with the same corners, colour and material, made without copying list and without
// making the other side's pieces.
// - out is cleared first and ends with its cursor on its head; out must be another list
//   than list, which is left as it is (its cursor too).
// - Allocates nothing but the output nodes.
void split_side(const TriangleList& list, Plane plane, PlaneSide side, TriangleList& out);

// The same pieces from a list that is dropped afterwards: a triangle wholly on the side is
// moved into out as it is (its node, not a copy), and list is left empty.
void split_side(TriangleList&& list, Plane plane, PlaneSide side, TriangleList& out);

struct SectionPoint {
  double x = 0.0, y = 0.0, z = 0.0;
};

// Room of every point array: the longest section the scenes make keeps 40 points and
// leaves one discarded candidate after them.
constexpr int SECTION_CAPACITY = 42;
using SectionPoints = std::array<SectionPoint, SECTION_CAPACITY>;

struct SectionCount {
  int kept = 0;     // points that stayed
  int written = 0;  // entries written: kept, plus the last discarded candidate if any
};

// Writes, from index 0, the points where the edges of list cross plane strictly (corners
// on the plane give none), one per distinct z: a point within 0.01 in z of one already
// kept is discarded, and the next point found overwrites it, so the last discarded
// candidate stays in entry `kept`. Triangles are visited last first (the order a
// reversing copy of list would read); list is left as it is, its cursor too.
// - Never writes past SECTION_CAPACITY entries; points beyond that room are dropped.
SectionCount section_points(const TriangleList& list, Plane plane, SectionPoints& points);

// Stable ascending sort of the first count entries by z (an exchange sort: count - 1
// passes, each one shorter). A count below 2 does nothing; count is limited to the room.
void sort_points(SectionPoints& points, int count);

// Adds 2*(m - 2) triangles between rows a and b over their entries 0..m-2: for each k,
// (a[k], b*, b[k]) and (a[k], a[k+1], b*), where b* is b[k+1], or b[k] when b[k+1] has
// |x| <= 0.00001 (a missing point of row b). m below 3 adds nothing; m - 1 is limited to
// the room. Colour and material are left unset.
void stitch_rows(const SectionPoints& a, const SectionPoints& b, int m, TriangleList& out);
