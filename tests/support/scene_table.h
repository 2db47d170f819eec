// The 64 scenes as a student should find them, one row per well-formed sequence: what the
// recipes record as GL calls (the cones) and what stands in overlay_list (the water).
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

struct SceneRow {
  const char* name;
  std::array<int, 4> seq;
  TableCones cones;
  TableWater water;
};

// clang-format off
const SceneRow SCENE_TABLE[] = {
    {"Sedimentation", {S, 0, 0, 0}, NO_CONES, {1.0002, 19}},
    {"Sedimentation, Erosion", {S, E, 0, 0}, NO_CONES, NO_WATER},
    {"Sedimentation, Erosion, Faulting", {S, E, F, 0}, NO_CONES, NO_WATER},
    {"Sedimentation, Erosion, Faulting, Volcano", {S, E, F, V}, block_cones(0.925, 0.51), NO_WATER},
    {"Sedimentation, Erosion, Volcano", {S, E, V, 0}, block_cones(0.475, 0.9, 0.91, 0.91), NO_WATER},
    {"Sedimentation, Erosion, Volcano, Faulting", {S, E, V, F}, shifted_cones(0.875, 0.51, 0.505, 0.51), NO_WATER},
    {"Sedimentation, Faulting", {S, F, 0, 0}, NO_CONES, NO_WATER},
    {"Sedimentation, Faulting, Erosion", {S, F, E, 0}, NO_CONES, NO_WATER},
    {"Sedimentation, Faulting, Erosion, Volcano", {S, F, E, V}, block_cones(0.925, 0.51, 0.505, 0.51), NO_WATER},
    {"Sedimentation, Faulting, Volcano", {S, F, V, 0}, block_cones(0.925, 0.55), NO_WATER},
    {"Sedimentation, Faulting, Volcano, Erosion", {S, F, V, E}, NO_CONES, NO_WATER},
    {"Sedimentation, Volcano", {S, V, 0, 0}, block_cones(0.475, 0.95), NO_WATER},
    {"Sedimentation, Volcano, Faulting", {S, V, F, 0}, shifted_cones(0.875, 0.55), NO_WATER},
    {"Sedimentation, Volcano, Faulting, Erosion", {S, V, F, E}, NO_CONES, NO_WATER},
    {"Sedimentation, Volcano, Erosion", {S, V, E, 0}, NO_CONES, NO_WATER},
    {"Sedimentation, Volcano, Erosion, Faulting", {S, V, E, F}, NO_CONES, NO_WATER},

    {"Erosion", {E, 0, 0, 0}, NO_CONES, NO_WATER},
    {"Erosion, Sedimentation", {E, S, 0, 0}, NO_CONES, {1.0001, 19}},
    {"Erosion, Sedimentation, Faulting", {E, S, F, 0}, NO_CONES, NO_WATER},
    {"Erosion, Sedimentation, Faulting, Volcano", {E, S, F, V}, block_cones(0.925, 0.6), NO_WATER},
    {"Erosion, Sedimentation, Volcano", {E, S, V, 0}, block_cones(0.575, 0.95), NO_WATER},
    {"Erosion, Sedimentation, Volcano, Faulting", {E, S, V, F}, shifted_cones(0.925, 0.6), NO_WATER},
    {"Erosion, Faulting", {E, F, 0, 0}, NO_CONES, NO_WATER},
    {"Erosion, Faulting, Sedimentation", {E, F, S, 0}, NO_CONES, {1.0001, 18}},
    {"Erosion, Faulting, Sedimentation, Volcano", {E, F, S, V}, block_cones(0.875, 0.9), NO_WATER},
    {"Erosion, Faulting, Volcano", {E, F, V, 0}, block_cones(0.925, 0.4), NO_WATER},
    {"Erosion, Faulting, Volcano, Sedimentation", {E, F, V, S}, block_cones(0.925, 0.4), {1.0001, 18}},
    {"Erosion, Volcano", {E, V, 0, 0}, block_cones(0.575, 0.71), NO_WATER},
    {"Erosion, Volcano, Sedimentation", {E, V, S, 0}, block_cones(0.575, 0.71), {1.0001, 19}},
    {"Erosion, Volcano, Sedimentation, Faulting", {E, V, S, F}, shifted_cones(0.875, 0.41), NO_WATER},
    {"Erosion, Volcano, Faulting", {E, V, F, 0}, shifted_cones(0.875, 0.41), NO_WATER},
    {"Erosion, Volcano, Faulting, Sedimentation", {E, V, F, S}, shifted_cones(0.875, 0.41), {1.0001, 18}},

    {"Faulting", {F, 0, 0, 0}, NO_CONES, NO_WATER},
    {"Faulting, Sedimentation", {F, S, 0, 0}, NO_CONES, {1.0002, 18}},
    {"Faulting, Sedimentation, Erosion", {F, S, E, 0}, NO_CONES, NO_WATER},
    {"Faulting, Sedimentation, Erosion, Volcano", {F, S, E, V}, block_cones(0.925, 0.85), NO_WATER},
    {"Faulting, Sedimentation, Volcano", {F, S, V, 0}, block_cones(0.875, 0.9), NO_WATER},
    {"Faulting, Sedimentation, Volcano, Erosion", {F, S, V, E}, NO_CONES, NO_WATER},
    {"Faulting, Erosion", {F, E, 0, 0}, NO_CONES, NO_WATER},
    {"Faulting, Erosion, Sedimentation", {F, E, S, 0}, NO_CONES, {1.0001, 18}},
    {"Faulting, Erosion, Sedimentation, Volcano", {F, E, S, V}, block_cones(0.875, 0.9), NO_WATER},
    {"Faulting, Erosion, Volcano", {F, E, V, 0}, block_cones(0.925, 0.4), NO_WATER},
    {"Faulting, Erosion, Volcano, Sedimentation", {F, E, V, S}, block_cones(0.925, 0.4), {1.0001, 18}},
    {"Faulting, Volcano", {F, V, 0, 0}, block_cones(0.925, 0.45), NO_WATER},
    {"Faulting, Volcano, Sedimentation", {F, V, S, 0}, block_cones(0.925, 0.45), {1.0002, 18}},
    {"Faulting, Volcano, Sedimentation, Erosion", {F, V, S, E}, block_cones(0.925, 0.45), NO_WATER},
    {"Faulting, Volcano, Erosion", {F, V, E, 0}, NO_CONES, NO_WATER},
    {"Faulting, Volcano, Erosion, Sedimentation", {F, V, E, S}, NO_CONES, {1.0001, 18}},

    {"Volcano", {V, 0, 0, 0}, block_cones(0.575, 0.75), NO_WATER},
    {"Volcano, Sedimentation", {V, S, 0, 0}, block_cones(0.575, 0.75, 0.75, 0.75, CONE_HEIGHTS_TALL_FIRST), {1.0002, 19}},
    {"Volcano, Sedimentation, Erosion", {V, S, E, 0}, block_cones(0.575, 0.75, 0.75, 0.75, CONE_HEIGHTS_TALL_FIRST), NO_WATER},
    {"Volcano, Sedimentation, Erosion, Faulting", {V, S, E, F}, shifted_cones(0.925, 0.4), NO_WATER},
    {"Volcano, Sedimentation, Faulting", {V, S, F, 0}, shifted_cones(0.925, 0.4), NO_WATER},
    {"Volcano, Sedimentation, Faulting, Erosion", {V, S, F, E}, shifted_cones(0.925, 0.4), NO_WATER},
    {"Volcano, Erosion", {V, E, 0, 0}, NO_CONES, NO_WATER},
    {"Volcano, Erosion, Sedimentation", {V, E, S, 0}, NO_CONES, {1.0002, 19}},
    {"Volcano, Erosion, Sedimentation, Faulting", {V, E, S, F}, NO_CONES, NO_WATER},
    {"Volcano, Erosion, Faulting", {V, E, F, 0}, NO_CONES, NO_WATER},
    {"Volcano, Erosion, Faulting, Sedimentation", {V, E, F, S}, NO_CONES, {1.0001, 18}},
    {"Volcano, Faulting", {V, F, 0, 0}, shifted_cones(0.925, 0.4), NO_WATER},
    {"Volcano, Faulting, Sedimentation", {V, F, S, 0}, shifted_cones(0.925, 0.4), {1.0002, 18}},
    {"Volcano, Faulting, Sedimentation, Erosion", {V, F, S, E}, shifted_cones(0.925, 0.4), NO_WATER},
    {"Volcano, Faulting, Erosion", {V, F, E, 0}, NO_CONES, NO_WATER},
    {"Volcano, Faulting, Erosion, Sedimentation", {V, F, E, S}, NO_CONES, {1.0001, 18}},
};
// clang-format on

// Failure messages name the scene rather than dump its bytes.
inline void PrintTo(const SceneRow& row, std::ostream* os) { *os << row.name; }
