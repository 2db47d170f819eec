// The 64 scenes as a student should find them, one row per well-formed sequence: the
// bodies each list holds in drawing order, what the recipes record as GL calls (the
// cones), what stands in overlay_list (the water), and the dike's grey bodies.
// Each group's own tests keep the tables of what is theirs alone (bodies, faces, strips);
// what every group shares is stated here once and checked for all scenes together.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "scene/blocks.h"

// Spells out the expected outcome of each scene as plain data, so that a test can compare a built
// scene with its row instead of working the answer out again. Small constexpr values and helper
// functions fill the cones, water and dike columns, and each row joins them to a sequence of four
// event codes. The table needs no set-up call: a row is read as it stands, and dike_depth derives
// one figure from it. The rows are aggregates filled by position, so the order of the fields is
// the order of the columns.
constexpr int S = 1, E = 2, F = 3, V = 4;

// Which list holds the part of the dike that carries the cones.
enum class ConesOn { kNone, kBlock, kShifted };

// Three cones at x on the heights y1, y2, y3 (first to last), with their cone heights.
struct TableCones {
  // In the table this follows the order of the events: kShifted where Faulting comes after
  // Volcano, because the cones then ride on the dropped part, and kBlock in the other rows with
  // cones. It is kNone where there is no Volcano, and where Erosion follows Volcano with no
  // Sedimentation between them to bury the cones first.
  ConesOn on;
  // Four neighbouring doubles filled by position: swapping two of them still compiles. In each row
  // with cones, x is the middle of the dike part that carries them, (x0 + 0.5) / 20: a part at x0
  // 18 gives 18.5 / 20 = 0.925, one at x0 9 gives 0.475.
  double x, y1, y2, y3;
  // Held by value in a type that constexpr objects are made of, so ConeHeights has to stay a
  // literal type.
  ConeHeights heights;
};
// With kNone the zeros and CONE_HEIGHTS only fill the fields; they place no cone at the origin.
constexpr TableCones NO_CONES{ConesOn::kNone, 0, 0, 0, 0, CONE_HEIGHTS};
// The long form, for cones that stand on uneven heights or have other cone heights than usual. A
// row that passes h must write all three y values, even equal ones, as the two Volcano,
// Sedimentation rows with CONE_HEIGHTS_TALL_FIRST do.
constexpr TableCones block_cones(double x, double y1, double y2, double y3,
                                 ConeHeights h = CONE_HEIGHTS) {
  // The braces follow the field order of TableCones, so a field added or moved there has to be
  // matched here, in shifted_cones and in NO_CONES.
  return {ConesOn::kBlock, x, y1, y2, y3, h};
}
// Overloads are told apart by argument count: two arguments mean one common height, four or five
// mean separate ones, and three match neither. So block_cones(0.925, 0.51) becomes x 0.925 with
// y1, y2 and y3 all 0.51.
constexpr TableCones block_cones(double x, double y) { return block_cones(x, y, y, y); }
// Takes no cone heights, unlike block_cones: the rows with cones on the dropped part all use
// CONE_HEIGHTS. A row that needs others would need the parameter here first.
constexpr TableCones shifted_cones(double x, double y1, double y2, double y3) {
  // The list is fixed by the choice of function, so a row cannot name cones on one list and store
  // the other.
  return {ConesOn::kShifted, x, y1, y2, y3, CONE_HEIGHTS};
}
// Forwards one height to all three cones: shifted_cones(0.875, 0.41) stands them at 0.41, just
// above 8 / 20 = 0.4 for a dropped part with top 8.
constexpr TableCones shifted_cones(double x, double y) { return shifted_cones(x, y, y, y); }

// Standing water: one box over the whole block from level `level` to level + 1, built
// with y_max t; t 0 for none.
struct TableWater {
  // A y_max slightly above 1, either 1.0001 or 1.0002 in the table. It doubles as the marker for
  // water, so a real row must not use 0.
  double t;
  // 18 in the water rows whose sequence has Faulting, 19 in those without it. The box is one level
  // thick: 19 spans levels 19 to 20.
  int level;
};
// Used by the rows whose last event is not Sedimentation. Water and the W in the overlay column go
// together, so change both or neither.
constexpr TableWater NO_WATER{0, 0};

// The bodies of the three lists in list order, as color_runs writes them.
struct TableLists {
  // One letter stands for a run of triangles, not for one triangle: base, base, sediment, base
  // reads BSB. A body that returns after another is therefore written again, and the order of the
  // letters matters as much as which ones occur. For a list without triangles color_runs returns
  // an empty string.
  const char *block, *shifted, *overlay;
};

// One grey body of a dike: the box x0..x0+1 from level 0 (4 for the dropped part) up to
// level `top`, made with `box` and the dike's bounds (z from depth, y -0.0001..y_top). A
// part the fault cut keeps only its own side: the footwall part (always a flat box) in
// block_list, the dropped part in shifted_list; a whole dike stands in block_list.
enum class DikeCut { kWhole, kFootwall, kDropped };
// The three helper functions below set the cut, so a row states it by the function it calls.
struct TableDikePart {
  // kWhole also occurs as the first of two parts. In the four such rows Erosion comes after both
  // Volcano and Faulting, and the first body is a ROUGH_BOX followed by a dropped part.
  DikeCut cut;
  // ROUGH_BOX stands only in rows where Erosion comes after Volcano, though not in all of them:
  // where Sedimentation came between the two, the part can still be a plain BOX.
  BoxMaker box;
  // Both are counted in lattice steps, not in model units, and are easy to swap unnoticed as both
  // are int. With x0 17 and top 10, a dropped part fills 17 to 18 across and levels 4 to 10, while
  // a whole dike would start at level 0.
  int x0, top;
  DikeDepth depth;
  // The upper y bound the box is made with, not the height of its top: a dike with top 8 still has
  // a y_top near 1, such as 1.02.
  double y_top;
};
// Not constexpr like the cone helpers, since its results go into a std::vector in a table built at
// run time; inline lets several test sources include the header.
inline TableDikePart whole_dike_part(BoxMaker box, int x0, int top, DikeDepth depth,
                                     double y_top) {
  return {DikeCut::kWhole, box, x0, top, depth, y_top};
}
// Has no box parameter because this part is always a BOX. A footwall body worn rough goes through
// whole_dike_part instead.
inline TableDikePart footwall_dike_part(int x0, int top, DikeDepth depth, double y_top) {
  return {DikeCut::kFootwall, BOX, x0, top, depth, y_top};
}
// Stands second in its row, after the footwall or whole part, in the rows where Volcano comes
// before Faulting. A dike that rises after the fault is not cut and has no such part.
inline TableDikePart dropped_dike_part(BoxMaker box, int x0, int top, DikeDepth depth,
                                       double y_top) {
  return {DikeCut::kDropped, box, x0, top, depth, y_top};
}

struct SceneRow {
  // PrintTo streams this pointer, so it must not be null and must outlive the row; string literals
  // meet both.
  const char* name;
  // Events in the order they happen, each at most once, with zeros only at the end. That gives 4 +
  // 12 + 24 + 24 = 64 sequences for one to four events, the number of rows.
  std::array<int, 4> seq;
  TableLists lists;
  TableCones cones;
  TableWater water;
  // The vector makes the row unfit for a constexpr table, so SCENE_TABLE is const and is filled
  // during start-up, one copy for each source file that includes it.
  std::vector<TableDikePart> dike;  // none, the whole dike, or its two parts
};

// How far the dike's faces reach past the block's front and back (its widest part); 0
// for a scene without a dike.
inline double dike_depth(const SceneRow& row) {
  // Starting from 0 covers a row without parts and keeps the result from going negative.
  double depth = 0;
  // z_lo lies below 0 where the dike stands out of the front, hence the sign change: parts with
  // z_lo -0.01 and -0.02 would give 0.02. Only z_lo is read, so the figure holds for the back too
  // only while the depth is symmetric. The maximum matters because one row, Volcano, Faulting,
  // Erosion, Sedimentation, gives its two parts different depths.
  for (const TableDikePart& part : row.dike) depth = std::max(depth, -part.depth.z_lo);
  return depth;
}

// Columns: name; sequence; bodies of block, shifted and overlay list; then cones,
// water and the dike's parts.
// clang-format off
const SceneRow SCENE_TABLE[] = {
    {"Sedimentation", {S, 0, 0, 0}, {"BD", "", "W"},
     NO_CONES, {1.0002, 19}, {}},
    {"Sedimentation, Erosion", {S, E, 0, 0}, {"BS", "", ""},
     NO_CONES, NO_WATER, {}},
    {"Sedimentation, Erosion, Faulting", {S, E, F, 0}, {"BSB", "SB", ""},
     NO_CONES, NO_WATER, {}},
    {"Sedimentation, Erosion, Faulting, Volcano", {S, E, F, V}, {"VBSB", "SB", ""},
     block_cones(0.925, 0.51), NO_WATER,
     {whole_dike_part(BOX, 18, 10, DIKE_DEPTH, 1.02)}},
    {"Sedimentation, Erosion, Volcano", {S, E, V, 0}, {"VBS", "", ""},
     block_cones(0.475, 0.9, 0.91, 0.91), NO_WATER,
     {whole_dike_part(BOX, 9, 18, DIKE_DEPTH, 1.0)}},
    {"Sedimentation, Erosion, Volcano, Faulting", {S, E, V, F}, {"VBSBV", "VSB", ""},
     shifted_cones(0.875, 0.51, 0.505, 0.51), NO_WATER,
     {footwall_dike_part(9, 18, DIKE_DEPTH, 1.0),
      dropped_dike_part(BOX, 17, 10, DIKE_DEPTH, 1.02)}},
    {"Sedimentation, Faulting", {S, F, 0, 0}, {"BSB", "SB", ""},
     NO_CONES, NO_WATER, {}},
    {"Sedimentation, Faulting, Erosion", {S, F, E, 0}, {"BSB", "SB", ""},
     NO_CONES, NO_WATER, {}},
    {"Sedimentation, Faulting, Erosion, Volcano", {S, F, E, V}, {"VBSB", "SB", ""},
     block_cones(0.925, 0.51, 0.505, 0.51), NO_WATER,
     {whole_dike_part(BOX, 18, 10, DIKE_DEPTH, 1.02)}},
    {"Sedimentation, Faulting, Volcano", {S, F, V, 0}, {"VBSB", "SB", ""},
     block_cones(0.925, 0.55), NO_WATER,
     {whole_dike_part(BOX, 18, 11, DIKE_DEPTH, 1.0005)}},
    {"Sedimentation, Faulting, Volcano, Erosion", {S, F, V, E}, {"VBSB", "SB", ""},
     NO_CONES, NO_WATER,
     {whole_dike_part(ROUGH_BOX, 18, 11, DIKE_DEPTH, 1.02)}},
    {"Sedimentation, Volcano", {S, V, 0, 0}, {"VBD", "", ""},
     block_cones(0.475, 0.95), NO_WATER,
     {whole_dike_part(BOX, 9, 19, DIKE_DEPTH, 1.0005)}},
    {"Sedimentation, Volcano, Faulting", {S, V, F, 0}, {"VBSVB", "VSB", ""},
     shifted_cones(0.875, 0.55), NO_WATER,
     {footwall_dike_part(9, 18, DIKE_DEPTH, 1.0001),
      dropped_dike_part(BOX, 17, 11, DIKE_DEPTH, 1.005)}},
    {"Sedimentation, Volcano, Faulting, Erosion", {S, V, F, E}, {"VBSB", "VSB", ""},
     NO_CONES, NO_WATER,
     {whole_dike_part(ROUGH_BOX, 9, 16, DIKE_DEPTH, 0.99),
      dropped_dike_part(ROUGH_BOX, 17, 11, DIKE_DEPTH, 1.03)}},
    {"Sedimentation, Volcano, Erosion", {S, V, E, 0}, {"VBS", "", ""},
     NO_CONES, NO_WATER,
     {whole_dike_part(ROUGH_BOX, 9, 19, DIKE_DEPTH, 1.03)}},
    {"Sedimentation, Volcano, Erosion, Faulting", {S, V, E, F}, {"VBSBV", "VSB", ""},
     NO_CONES, NO_WATER,
     {footwall_dike_part(9, 18, DIKE_DEPTH, 1.0),
      dropped_dike_part(ROUGH_BOX, 17, 11, DIKE_DEPTH, 1.03)}},

    {"Erosion", {E, 0, 0, 0}, {"B", "", ""},
     NO_CONES, NO_WATER, {}},
    {"Erosion, Sedimentation", {E, S, 0, 0}, {"BS", "", "W"},
     NO_CONES, {1.0001, 19}, {}},
    {"Erosion, Sedimentation, Faulting", {E, S, F, 0}, {"BSBS", "BS", ""},
     NO_CONES, NO_WATER, {}},
    {"Erosion, Sedimentation, Faulting, Volcano", {E, S, F, V}, {"VBSBS", "BS", ""},
     block_cones(0.925, 0.6), NO_WATER,
     {whole_dike_part(BOX, 18, 12, DIKE_DEPTH, 1.005)}},
    {"Erosion, Sedimentation, Volcano", {E, S, V, 0}, {"VBS", "", ""},
     block_cones(0.575, 0.95), NO_WATER,
     {whole_dike_part(BOX, 11, 19, DIKE_DEPTH, 1.0005)}},
    {"Erosion, Sedimentation, Volcano, Faulting", {E, S, V, F}, {"VBSVBS", "VBS", ""},
     shifted_cones(0.925, 0.6), NO_WATER,
     {footwall_dike_part(11, 18, DIKE_DEPTH, 1.0),
      dropped_dike_part(BOX, 18, 12, DIKE_DEPTH, 1.0005)}},
    {"Erosion, Faulting", {E, F, 0, 0}, {"B", "B", ""},
     NO_CONES, NO_WATER, {}},
    {"Erosion, Faulting, Sedimentation", {E, F, S, 0}, {"B", "SBS", "W"},
     NO_CONES, {1.0001, 18}, {}},
    {"Erosion, Faulting, Sedimentation, Volcano", {E, F, S, V}, {"VB", "SBS", ""},
     block_cones(0.875, 0.9), NO_WATER,
     {whole_dike_part(BOX, 17, 18, DIKE_DEPTH_WIDE, 1.0005)}},
    {"Erosion, Faulting, Volcano", {E, F, V, 0}, {"VB", "B", ""},
     block_cones(0.925, 0.4), NO_WATER,
     {whole_dike_part(BOX, 18, 8, DIKE_DEPTH, 1.02)}},
    {"Erosion, Faulting, Volcano, Sedimentation", {E, F, V, S}, {"VB", "SBS", "W"},
     block_cones(0.925, 0.4), {1.0001, 18},
     {whole_dike_part(BOX, 18, 8, DIKE_DEPTH, 1.02)}},
    {"Erosion, Volcano", {E, V, 0, 0}, {"VB", "", ""},
     block_cones(0.575, 0.71), NO_WATER,
     {whole_dike_part(BOX, 11, 14, DIKE_DEPTH, 1.01)}},
    {"Erosion, Volcano, Sedimentation", {E, V, S, 0}, {"VBS", "", "W"},
     block_cones(0.575, 0.71), {1.0001, 19},
     {whole_dike_part(BOX, 11, 14, DIKE_DEPTH, 1.01)}},
    {"Erosion, Volcano, Sedimentation, Faulting", {E, V, S, F}, {"VBSVBS", "VBS", ""},
     shifted_cones(0.875, 0.41), NO_WATER,
     {footwall_dike_part(11, 18, DIKE_DEPTH, 1.0),
      dropped_dike_part(BOX, 17, 8, DIKE_DEPTH, 1.0005)}},
    {"Erosion, Volcano, Faulting", {E, V, F, 0}, {"VB", "VB", ""},
     shifted_cones(0.875, 0.41), NO_WATER,
     {footwall_dike_part(11, 18, DIKE_DEPTH, 0.935),
      dropped_dike_part(BOX, 17, 8, DIKE_DEPTH, 1.0005)}},
    {"Erosion, Volcano, Faulting, Sedimentation", {E, V, F, S}, {"VB", "VSBS", "W"},
     shifted_cones(0.875, 0.41), {1.0001, 18},
     {footwall_dike_part(11, 18, DIKE_DEPTH_WIDE, 0.935),
      dropped_dike_part(BOX, 17, 8, DIKE_DEPTH_WIDE, 1.0005)}},

    {"Faulting", {F, 0, 0, 0}, {"B", "B", ""},
     NO_CONES, NO_WATER, {}},
    {"Faulting, Sedimentation", {F, S, 0, 0}, {"B", "SB", "W"},
     NO_CONES, {1.0002, 18}, {}},
    {"Faulting, Sedimentation, Erosion", {F, S, E, 0}, {"B", "SB", ""},
     NO_CONES, NO_WATER, {}},
    {"Faulting, Sedimentation, Erosion, Volcano", {F, S, E, V}, {"VB", "SB", ""},
     block_cones(0.925, 0.85), NO_WATER,
     {whole_dike_part(BOX, 18, 17, DIKE_DEPTH, 1.005)}},
    {"Faulting, Sedimentation, Volcano", {F, S, V, 0}, {"VB", "SB", ""},
     block_cones(0.875, 0.9), NO_WATER,
     {whole_dike_part(BOX, 17, 18, DIKE_DEPTH, 1.005)}},
    {"Faulting, Sedimentation, Volcano, Erosion", {F, S, V, E}, {"VB", "SB", ""},
     NO_CONES, NO_WATER,
     {whole_dike_part(ROUGH_BOX, 17, 17, DIKE_DEPTH, 1.07)}},
    {"Faulting, Erosion", {F, E, 0, 0}, {"B", "B", ""},
     NO_CONES, NO_WATER, {}},
    {"Faulting, Erosion, Sedimentation", {F, E, S, 0}, {"B", "SBS", "W"},
     NO_CONES, {1.0001, 18}, {}},
    {"Faulting, Erosion, Sedimentation, Volcano", {F, E, S, V}, {"VB", "SBS", ""},
     block_cones(0.875, 0.9), NO_WATER,
     {whole_dike_part(BOX, 17, 18, DIKE_DEPTH_WIDE, 1.005)}},
    {"Faulting, Erosion, Volcano", {F, E, V, 0}, {"VB", "B", ""},
     block_cones(0.925, 0.4), NO_WATER,
     {whole_dike_part(BOX, 18, 8, DIKE_DEPTH, 1.02)}},
    {"Faulting, Erosion, Volcano, Sedimentation", {F, E, V, S}, {"VB", "SBS", "W"},
     block_cones(0.925, 0.4), {1.0001, 18},
     {whole_dike_part(BOX, 18, 8, DIKE_DEPTH_WIDE, 1.02)}},
    {"Faulting, Volcano", {F, V, 0, 0}, {"VB", "B", ""},
     block_cones(0.925, 0.45), NO_WATER,
     {whole_dike_part(BOX, 18, 9, DIKE_DEPTH, 1.0005)}},
    {"Faulting, Volcano, Sedimentation", {F, V, S, 0}, {"VB", "SB", "W"},
     block_cones(0.925, 0.45), {1.0002, 18},
     {whole_dike_part(BOX, 18, 9, DIKE_DEPTH, 1.0005)}},
    {"Faulting, Volcano, Sedimentation, Erosion", {F, V, S, E}, {"VB", "SB", ""},
     block_cones(0.925, 0.45), NO_WATER,
     {whole_dike_part(BOX, 18, 9, DIKE_DEPTH, 1.0005)}},
    {"Faulting, Volcano, Erosion", {F, V, E, 0}, {"VB", "B", ""},
     NO_CONES, NO_WATER,
     {whole_dike_part(ROUGH_BOX, 18, 10, DIKE_DEPTH, 0.96)}},
    {"Faulting, Volcano, Erosion, Sedimentation", {F, V, E, S}, {"VB", "SBS", "W"},
     NO_CONES, {1.0001, 18},
     {whole_dike_part(ROUGH_BOX, 18, 10, DIKE_DEPTH, 0.96)}},

    {"Volcano", {V, 0, 0, 0}, {"VB", "", ""},
     block_cones(0.575, 0.75), NO_WATER,
     {whole_dike_part(BOX, 11, 15, DIKE_DEPTH, 1.0005)}},
    {"Volcano, Sedimentation", {V, S, 0, 0}, {"VDB", "", "W"},
     block_cones(0.575, 0.75, 0.75, 0.75, CONE_HEIGHTS_TALL_FIRST), {1.0002, 19},
     {whole_dike_part(BOX, 11, 15, DIKE_DEPTH, 1.0005)}},
    {"Volcano, Sedimentation, Erosion", {V, S, E, 0}, {"VSB", "", ""},
     block_cones(0.575, 0.75, 0.75, 0.75, CONE_HEIGHTS_TALL_FIRST), NO_WATER,
     {whole_dike_part(BOX, 11, 15, DIKE_DEPTH, 1.0005)}},
    {"Volcano, Sedimentation, Erosion, Faulting", {V, S, E, F}, {"VBSVBS", "VSB", ""},
     shifted_cones(0.925, 0.4), NO_WATER,
     {footwall_dike_part(11, 15, DIKE_DEPTH, 1.0),
      dropped_dike_part(BOX, 18, 8, DIKE_DEPTH, 1.005)}},
    {"Volcano, Sedimentation, Faulting", {V, S, F, 0}, {"VBSVB", "VSB", ""},
     shifted_cones(0.925, 0.4), NO_WATER,
     {footwall_dike_part(11, 14, DIKE_DEPTH, 1.0),
      dropped_dike_part(BOX, 18, 8, DIKE_DEPTH, 1.005)}},
    {"Volcano, Sedimentation, Faulting, Erosion", {V, S, F, E}, {"VBSBS", "VSB", ""},
     shifted_cones(0.925, 0.4), NO_WATER,
     {whole_dike_part(ROUGH_BOX, 11, 14, DIKE_DEPTH, 0.97),
      dropped_dike_part(BOX, 18, 8, DIKE_DEPTH, 1.005)}},
    {"Volcano, Erosion", {V, E, 0, 0}, {"VB", "", ""},
     NO_CONES, NO_WATER,
     {whole_dike_part(ROUGH_BOX, 11, 15, DIKE_DEPTH, 1.03)}},
    {"Volcano, Erosion, Sedimentation", {V, E, S, 0}, {"VBS", "", "W"},
     NO_CONES, {1.0002, 19},
     {whole_dike_part(ROUGH_BOX, 11, 15, DIKE_DEPTH, 1.03)}},
    {"Volcano, Erosion, Sedimentation, Faulting", {V, E, S, F}, {"VBSVBS", "VBS", ""},
     NO_CONES, NO_WATER,
     {footwall_dike_part(11, 18, DIKE_DEPTH, 1.0),
      dropped_dike_part(ROUGH_BOX, 17, 9, DIKE_DEPTH, 1.03)}},
    {"Volcano, Erosion, Faulting", {V, E, F, 0}, {"VBVB", "VB", ""},
     NO_CONES, NO_WATER,
     {footwall_dike_part(11, 18, DIKE_DEPTH, 1.0),
      dropped_dike_part(ROUGH_BOX, 18, 9, DIKE_DEPTH, 1.03)}},
    {"Volcano, Erosion, Faulting, Sedimentation", {V, E, F, S}, {"VB", "VSBS", "W"},
     NO_CONES, {1.0001, 18},
     {footwall_dike_part(11, 18, DIKE_DEPTH_WIDE, 0.935),
      dropped_dike_part(ROUGH_BOX, 18, 9, DIKE_DEPTH_WIDE, 1.03)}},
    {"Volcano, Faulting", {V, F, 0, 0}, {"VBVB", "VB", ""},
     shifted_cones(0.925, 0.4), NO_WATER,
     {footwall_dike_part(11, 14, DIKE_DEPTH, 1.0),
      dropped_dike_part(BOX, 18, 8, DIKE_DEPTH, 1.005)}},
    {"Volcano, Faulting, Sedimentation", {V, F, S, 0}, {"VBVB", "VSBS", "W"},
     shifted_cones(0.925, 0.4), {1.0002, 18},
     {footwall_dike_part(11, 15, DIKE_DEPTH, 1.0),
      dropped_dike_part(BOX, 18, 8, DIKE_DEPTH, 1.005)}},
    {"Volcano, Faulting, Sedimentation, Erosion", {V, F, S, E}, {"VBVB", "VSBS", ""},
     shifted_cones(0.925, 0.4), NO_WATER,
     {footwall_dike_part(11, 15, DIKE_DEPTH, 1.0001),
      dropped_dike_part(BOX, 18, 8, DIKE_DEPTH, 1.005)}},
    {"Volcano, Faulting, Erosion", {V, F, E, 0}, {"VB", "VB", ""},
     NO_CONES, NO_WATER,
     {whole_dike_part(ROUGH_BOX, 11, 14, DIKE_DEPTH, 0.97),
      dropped_dike_part(ROUGH_BOX, 18, 8, DIKE_DEPTH, 1.02)}},
    {"Volcano, Faulting, Erosion, Sedimentation", {V, F, E, S}, {"VB", "VSBS", "W"},
     NO_CONES, {1.0001, 18},
     {whole_dike_part(ROUGH_BOX, 11, 14, DIKE_DEPTH, 0.97),
      dropped_dike_part(ROUGH_BOX, 18, 8, DIKE_DEPTH_WIDE, 1.02)}},
};
// clang-format on

// Failure messages name the scene rather than dump its bytes.
inline void PrintTo(const SceneRow& row, std::ostream* os) { *os << row.name; }
