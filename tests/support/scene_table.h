// The 64 scenes as a student should find them, one row per well-formed sequence: the
// bodies each list holds in drawing order, what the recipes record as GL calls (the
// cones), what stands in overlay_list (the water), and how far the dike reaches past the
// block.
// Each group's own tests keep the tables of what is theirs alone (bodies, faces, strips);
// what every group shares is stated here once and checked for all scenes together.
#pragma once

#include <array>
#include <string>

#include "scene/blocks.h"

constexpr int S = 1, E = 2, F = 3, V = 4;

// Which list holds the part of the dike that carries the cones.
enum class ConesOn { kNone, kBlock, kShifted };

// Three cones at x on the heights y1, y2, y3 (first to last), with their cone heights.
struct TableCones {
  ConesOn on;
  double x, y1, y2, y3;
  ConeHeights heights;
};
constexpr TableCones NO_CONES{ConesOn::kNone, 0, 0, 0, 0, CONE_HEIGHTS};
constexpr TableCones block_cones(double x, double y1, double y2, double y3,
                                 ConeHeights h = CONE_HEIGHTS) {
  return {ConesOn::kBlock, x, y1, y2, y3, h};
}
constexpr TableCones block_cones(double x, double y) { return block_cones(x, y, y, y); }
constexpr TableCones shifted_cones(double x, double y1, double y2, double y3) {
  return {ConesOn::kShifted, x, y1, y2, y3, CONE_HEIGHTS};
}
constexpr TableCones shifted_cones(double x, double y) { return shifted_cones(x, y, y, y); }

// Standing water: one box over the whole block from level `level` to level + 1, built
// with y_max t; t 0 for none.
struct TableWater {
  double t;
  int level;
};
constexpr TableWater NO_WATER{0, 0};

// The bodies of the four lists in list order, as color_runs writes them.
struct TableLists {
  const char *block, *shifted, *overlay, *work;
};

struct SceneRow {
  const char* name;
  std::array<int, 4> seq;
  TableLists lists;
  TableCones cones;
  TableWater water;
  // How far the dike's faces reach past the block's front and back (its widest part);
  // 0 for a scene without a dike.
  double dike_depth;
};

// Columns: name; sequence; bodies of block, shifted, overlay and work list; then cones,
// water and dike depth.
// clang-format off
const SceneRow SCENE_TABLE[] = {
    {"Sedimentation", {S, 0, 0, 0}, {"BD", "", "W", ""},
     NO_CONES, {1.0002, 19}, 0},
    {"Sedimentation, Erosion", {S, E, 0, 0}, {"BS", "", "", "S"},
     NO_CONES, NO_WATER, 0},
    {"Sedimentation, Erosion, Faulting", {S, E, F, 0}, {"BSB", "SB", "", "S"},
     NO_CONES, NO_WATER, 0},
    {"Sedimentation, Erosion, Faulting, Volcano", {S, E, F, V}, {"VBSB", "SB", "", "S"},
     block_cones(0.925, 0.51), NO_WATER, 0.0001},
    {"Sedimentation, Erosion, Volcano", {S, E, V, 0}, {"VBS", "", "", "S"},
     block_cones(0.475, 0.9, 0.91, 0.91), NO_WATER, 0.0001},
    {"Sedimentation, Erosion, Volcano, Faulting", {S, E, V, F}, {"VBSBV", "VSB", "", "S"},
     shifted_cones(0.875, 0.51, 0.505, 0.51), NO_WATER, 0.0001},
    {"Sedimentation, Faulting", {S, F, 0, 0}, {"BSB", "SB", "", ""},
     NO_CONES, NO_WATER, 0},
    {"Sedimentation, Faulting, Erosion", {S, F, E, 0}, {"BSB", "SB", "", "S"},
     NO_CONES, NO_WATER, 0},
    {"Sedimentation, Faulting, Erosion, Volcano", {S, F, E, V}, {"VBSB", "SB", "", "S"},
     block_cones(0.925, 0.51, 0.505, 0.51), NO_WATER, 0.0001},
    {"Sedimentation, Faulting, Volcano", {S, F, V, 0}, {"VBSB", "SB", "", ""},
     block_cones(0.925, 0.55), NO_WATER, 0.0001},
    {"Sedimentation, Faulting, Volcano, Erosion", {S, F, V, E}, {"VBSB", "SB", "", "S"},
     NO_CONES, NO_WATER, 0.0001},
    {"Sedimentation, Volcano", {S, V, 0, 0}, {"VBD", "", "", ""},
     block_cones(0.475, 0.95), NO_WATER, 0.0001},
    {"Sedimentation, Volcano, Faulting", {S, V, F, 0}, {"VBSVB", "VSB", "", ""},
     shifted_cones(0.875, 0.55), NO_WATER, 0.0001},
    {"Sedimentation, Volcano, Faulting, Erosion", {S, V, F, E}, {"VBSB", "VSB", "", ""},
     NO_CONES, NO_WATER, 0.0001},
    {"Sedimentation, Volcano, Erosion", {S, V, E, 0}, {"VBS", "", "", "S"},
     NO_CONES, NO_WATER, 0.0001},
    {"Sedimentation, Volcano, Erosion, Faulting", {S, V, E, F}, {"VBSBV", "VSB", "", "S"},
     NO_CONES, NO_WATER, 0.0001},

    {"Erosion", {E, 0, 0, 0}, {"B", "", "", ""},
     NO_CONES, NO_WATER, 0},
    {"Erosion, Sedimentation", {E, S, 0, 0}, {"BS", "", "W", ""},
     NO_CONES, {1.0001, 19}, 0},
    {"Erosion, Sedimentation, Faulting", {E, S, F, 0}, {"BSBS", "BS", "", ""},
     NO_CONES, NO_WATER, 0},
    {"Erosion, Sedimentation, Faulting, Volcano", {E, S, F, V}, {"VBSBS", "BS", "", ""},
     block_cones(0.925, 0.6), NO_WATER, 0.0001},
    {"Erosion, Sedimentation, Volcano", {E, S, V, 0}, {"VBS", "", "", ""},
     block_cones(0.575, 0.95), NO_WATER, 0.0001},
    {"Erosion, Sedimentation, Volcano, Faulting", {E, S, V, F}, {"VBSVBS", "VBS", "", ""},
     shifted_cones(0.925, 0.6), NO_WATER, 0.0001},
    {"Erosion, Faulting", {E, F, 0, 0}, {"B", "B", "", ""},
     NO_CONES, NO_WATER, 0},
    {"Erosion, Faulting, Sedimentation", {E, F, S, 0}, {"B", "SBS", "W", ""},
     NO_CONES, {1.0001, 18}, 0},
    {"Erosion, Faulting, Sedimentation, Volcano", {E, F, S, V}, {"VB", "SBS", "", ""},
     block_cones(0.875, 0.9), NO_WATER, 0.0002},
    {"Erosion, Faulting, Volcano", {E, F, V, 0}, {"VB", "B", "", ""},
     block_cones(0.925, 0.4), NO_WATER, 0.0001},
    {"Erosion, Faulting, Volcano, Sedimentation", {E, F, V, S}, {"VB", "SBS", "W", ""},
     block_cones(0.925, 0.4), {1.0001, 18}, 0.0001},
    {"Erosion, Volcano", {E, V, 0, 0}, {"VB", "", "", ""},
     block_cones(0.575, 0.71), NO_WATER, 0.0001},
    {"Erosion, Volcano, Sedimentation", {E, V, S, 0}, {"VBS", "", "W", ""},
     block_cones(0.575, 0.71), {1.0001, 19}, 0.0001},
    {"Erosion, Volcano, Sedimentation, Faulting", {E, V, S, F}, {"VBSVBS", "VBS", "", ""},
     shifted_cones(0.875, 0.41), NO_WATER, 0.0001},
    {"Erosion, Volcano, Faulting", {E, V, F, 0}, {"VB", "VB", "", ""},
     shifted_cones(0.875, 0.41), NO_WATER, 0.0001},
    {"Erosion, Volcano, Faulting, Sedimentation", {E, V, F, S}, {"VB", "VSBS", "W", ""},
     shifted_cones(0.875, 0.41), {1.0001, 18}, 0.0002},

    {"Faulting", {F, 0, 0, 0}, {"B", "B", "", ""},
     NO_CONES, NO_WATER, 0},
    {"Faulting, Sedimentation", {F, S, 0, 0}, {"B", "SB", "W", ""},
     NO_CONES, {1.0002, 18}, 0},
    {"Faulting, Sedimentation, Erosion", {F, S, E, 0}, {"B", "SB", "", ""},
     NO_CONES, NO_WATER, 0},
    {"Faulting, Sedimentation, Erosion, Volcano", {F, S, E, V}, {"VB", "SB", "", ""},
     block_cones(0.925, 0.85), NO_WATER, 0.0001},
    {"Faulting, Sedimentation, Volcano", {F, S, V, 0}, {"VB", "SB", "", ""},
     block_cones(0.875, 0.9), NO_WATER, 0.0001},
    {"Faulting, Sedimentation, Volcano, Erosion", {F, S, V, E}, {"VB", "SB", "", ""},
     NO_CONES, NO_WATER, 0.0001},
    {"Faulting, Erosion", {F, E, 0, 0}, {"B", "B", "", ""},
     NO_CONES, NO_WATER, 0},
    {"Faulting, Erosion, Sedimentation", {F, E, S, 0}, {"B", "SBS", "W", ""},
     NO_CONES, {1.0001, 18}, 0},
    {"Faulting, Erosion, Sedimentation, Volcano", {F, E, S, V}, {"VB", "SBS", "", ""},
     block_cones(0.875, 0.9), NO_WATER, 0.0002},
    {"Faulting, Erosion, Volcano", {F, E, V, 0}, {"VB", "B", "", ""},
     block_cones(0.925, 0.4), NO_WATER, 0.0001},
    {"Faulting, Erosion, Volcano, Sedimentation", {F, E, V, S}, {"VB", "SBS", "W", ""},
     block_cones(0.925, 0.4), {1.0001, 18}, 0.0002},
    {"Faulting, Volcano", {F, V, 0, 0}, {"VB", "B", "", ""},
     block_cones(0.925, 0.45), NO_WATER, 0.0001},
    {"Faulting, Volcano, Sedimentation", {F, V, S, 0}, {"VB", "SB", "W", ""},
     block_cones(0.925, 0.45), {1.0002, 18}, 0.0001},
    {"Faulting, Volcano, Sedimentation, Erosion", {F, V, S, E}, {"VB", "SB", "", ""},
     block_cones(0.925, 0.45), NO_WATER, 0.0001},
    {"Faulting, Volcano, Erosion", {F, V, E, 0}, {"VB", "B", "", ""},
     NO_CONES, NO_WATER, 0.0001},
    {"Faulting, Volcano, Erosion, Sedimentation", {F, V, E, S}, {"VB", "SBS", "W", ""},
     NO_CONES, {1.0001, 18}, 0.0001},

    {"Volcano", {V, 0, 0, 0}, {"VB", "", "", ""},
     block_cones(0.575, 0.75), NO_WATER, 0.0001},
    {"Volcano, Sedimentation", {V, S, 0, 0}, {"VDB", "", "W", ""},
     block_cones(0.575, 0.75, 0.75, 0.75, CONE_HEIGHTS_TALL_FIRST), {1.0002, 19}, 0.0001},
    {"Volcano, Sedimentation, Erosion", {V, S, E, 0}, {"VSB", "", "", ""},
     block_cones(0.575, 0.75, 0.75, 0.75, CONE_HEIGHTS_TALL_FIRST), NO_WATER, 0.0001},
    {"Volcano, Sedimentation, Erosion, Faulting", {V, S, E, F}, {"VBSVBS", "VSB", "", ""},
     shifted_cones(0.925, 0.4), NO_WATER, 0.0001},
    {"Volcano, Sedimentation, Faulting", {V, S, F, 0}, {"VBSVB", "VSB", "", ""},
     shifted_cones(0.925, 0.4), NO_WATER, 0.0001},
    {"Volcano, Sedimentation, Faulting, Erosion", {V, S, F, E}, {"VBSBS", "VSB", "", "S"},
     shifted_cones(0.925, 0.4), NO_WATER, 0.0001},
    {"Volcano, Erosion", {V, E, 0, 0}, {"VB", "", "", ""},
     NO_CONES, NO_WATER, 0.0001},
    {"Volcano, Erosion, Sedimentation", {V, E, S, 0}, {"VBS", "", "W", ""},
     NO_CONES, {1.0002, 19}, 0.0001},
    {"Volcano, Erosion, Sedimentation, Faulting", {V, E, S, F}, {"VBSVBS", "VBS", "", ""},
     NO_CONES, NO_WATER, 0.0001},
    {"Volcano, Erosion, Faulting", {V, E, F, 0}, {"VBVB", "VB", "", ""},
     NO_CONES, NO_WATER, 0.0001},
    {"Volcano, Erosion, Faulting, Sedimentation", {V, E, F, S}, {"VB", "VSBS", "W", ""},
     NO_CONES, {1.0001, 18}, 0.0002},
    {"Volcano, Faulting", {V, F, 0, 0}, {"VBVB", "VB", "", ""},
     shifted_cones(0.925, 0.4), NO_WATER, 0.0001},
    {"Volcano, Faulting, Sedimentation", {V, F, S, 0}, {"VBVB", "VSBS", "W", ""},
     shifted_cones(0.925, 0.4), {1.0002, 18}, 0.0001},
    {"Volcano, Faulting, Sedimentation, Erosion", {V, F, S, E}, {"VBVB", "VSBS", "", ""},
     shifted_cones(0.925, 0.4), NO_WATER, 0.0001},
    {"Volcano, Faulting, Erosion", {V, F, E, 0}, {"VB", "VB", "", ""},
     NO_CONES, NO_WATER, 0.0001},
    {"Volcano, Faulting, Erosion, Sedimentation", {V, F, E, S}, {"VB", "VSBS", "W", ""},
     NO_CONES, {1.0001, 18}, 0.0002},
};
// clang-format on

// Failure messages name the scene rather than dump its bytes.
inline void PrintTo(const SceneRow& row, std::ostream* os) { *os << row.name; }
