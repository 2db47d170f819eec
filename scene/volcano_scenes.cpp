// Scenes that begin with a volcano: the volcano alone, and the volcano under sediment,
// with or without later erosion and faulting.
//
// A volcano is a grey dike one x station wide (stations 11..12, x 0.55 to 0.6) through the
// whole depth, from the bottom to the base rock's top at level 15, built with the bounds
// widened a little so that its faces clear the rock around it, plus three cones recorded
// on its top. Sediment laid afterwards covers levels 15 to 18 or 19 and buries the cones,
// which stay where they were. Faulting cuts the dike like every other body: its front part
// stays, and its back part is rebuilt at stations 18..19 on a hanging wall dropped to
// levels 4..8 (top 0.4), with the cones moved onto it.
#include "geometry/plane_ops.h"
#include "scene/faulting_blocks.h"
#include "scene/recipes.h"
#include "scene/scene_builder.h"
#include "scene/scene_gl.h"
#include "scene/volcano_blocks.h"

namespace {

// The cones of a volcano that sediment was laid on: the row of volcano_cones at height y,
// with the first cone (z 0.075) 0.1 high instead of 0.08.
void volcano_cones_tall_first(double x, double y) {
  SceneGl* gl = scene_gl();
  if (gl == nullptr) return;
  struct Cone {
    double z, base, height;
  };
  const Cone cones[3] = {{0.075, 0.075, 0.1}, {0.5, 0.07, 0.07}, {0.928, 0.072, 0.1}};
  gl->polygon_mode_fill();
  gl->color4f(0.3f, 0.3f, 0.3f, 1.0f);
  for (const Cone& c : cones) {
    gl->translated(x, y, c.z);
    gl->rotated(-90.0, 1.0, 0.0, 0.0);
    gl->solid_cone(c.base, c.height, 20, 16);
    gl->rotated(90.0, 1.0, 0.0, 0.0);
    gl->translated(-x, -y, -c.z);
  }
}

// The scarp of the faulted, eroded sediment: the worn fault face from the line where the
// plane meets the base rock's top (0.75) down to the hanging wall's top (0.45), nine rows.
// Its inner points never lie below 0.45, so row 7 (ends at 0.4) folds back towards row 8
// on the plane.
constexpr ScarpMeshShape SEDIMENT_FAULT_SCARP{9, 0.45, 0.75, 0.75, 0.45, 0.45};

}  // namespace

void faulted_volcano(SceneBuild& b, int top) {
  const int n = lattice.n;
  lattice.z_min = -0.0001;
  lattice.z_max = 1.0001;
  lattice.y_min = -0.0001;
  b.L1.clear();
  b.L2.clear();
  b.L3.clear();
  lattice.make_box(11, 12, 0, top, 0, n, b.L4);  // the dike up to level `top`
  set_color(b.L4, VOLCANIC_ROCK);
  split_by_plane(b.L4, fault_plane, b.L2, b.L3);
  block_list.append_copy(b.L2);  // only the part in front of the fault is drawn
  b.L1.clear();
  b.L2.clear();
  b.L3.clear();
  lattice.y_max = 1.005;
  lattice.make_box(18, 19, 4, 8, 0, n, b.L1);  // the displaced dike, on the hanging wall
  set_color(b.L1, VOLCANIC_ROCK);
  split_by_plane(b.L1, fault_plane, b.L2, b.L3);
  shifted_list.append_copy(b.L3);  // only the part behind the fault is drawn
  volcano_cones(0.925, 0.4);
  restore_bounds();
}

void dropped_volcano_hanging_wall(SceneBuild& b) {
  const int n = lattice.n;
  lattice.make_box(0, n, 4, 8, 0, n, b.L1);
  set_color(b.L1, BASE_ROCK);
  split_by_plane(b.L1, fault_plane, b.L2, b.L3);
  shifted_list.append_copy(b.L3);
}

void dike_band(SceneBuild& b) {
  const int nz = lattice.nz;
  b.L1.clear();
  lattice.make_plane_section(12, 14, 0, nz, fault_plane, b.L1);
  set_color(b.L1, VOLCANIC_ROCK);
}

// Also the scene of every volcano-first sequence that has no recipe of its own.
void volcano(SceneBuild& b) {
  const int n = lattice.n;
  block_list.append_copy(b.base);
  volcanic_dike(b, &BlockLattice::make_box, 11, n - 5, -0.0001, 1.0001, 1.0005);
  volcano_cones(0.575, 0.75);
  restore_bounds();
}

void volcano_sedimentation(SceneBuild& b) {
  const int n = lattice.n;
  lattice.y_max = 1.0001;
  lattice.make_box(0, n, n - 5, n - 1, 0, n, b.L1);  // the sediment, levels 15 to 19
  set_color(b.L1, SEDIMENT_DENSE);
  block_list.append_copy(b.base);
  block_list.append_copy(b.L1);
  water_layer(1.0002, n - 1, n);
  volcanic_dike(b, &BlockLattice::make_box, 11, n - 5, -0.0001, 1.0001, 1.0005);
  volcano_cones_tall_first(0.575, 0.75);
  restore_bounds();
}

void volcano_sedimentation_erosion(SceneBuild& b) {
  const int n = lattice.n;
  lattice.y_max = 1.0001;
  lattice.make_rough_box(0, n, n - 5, n - 2, 0, n, b.L1);  // eroded top at level 18
  set_color(b.L1, SEDIMENT);
  block_list.append_copy(b.base);
  block_list.append_copy(b.L1);
  volcanic_dike(b, &BlockLattice::make_box, 11, n - 5, -0.0001, 1.0001, 1.0005);
  volcano_cones_tall_first(0.575, 0.75);
  restore_bounds();
}

void volcano_sedimentation_faulting(SceneBuild& b) {
  const int n = lattice.n, nx = lattice.nx, nz = lattice.nz;
  lattice.y_max = 1.0001;
  lattice.make_box(0, n, n - 5, n - 1, 0, n, b.L1);  // the sediment, levels 15 to 19
  set_color(b.L1, SEDIMENT);
  lattice.y_max = 1.0;
  b.base.append_copy(b.L1);  // laid before the faulting, so cut with the base rock
  split_by_plane(b.base, fault_plane, b.L5, b.L6);
  lattice.make_plane_section(0, nx - 5, 0, nz, fault_plane, b.L3);  // heights 0 to 0.75
  set_color(b.L3, BASE_ROCK);
  lattice.make_plane_section(n - 5, nx - 1, 0, nz, fault_plane, b.L2);  // 0.75 to 0.95
  set_color(b.L2, SEDIMENT);
  dike_band(b);
  block_list.append_copy(b.L3);
  block_list.append_copy(b.L1);
  block_list.append_copy(b.L2);
  block_list.append_copy(b.L5);
  b.L1.clear();
  b.L2.clear();
  b.L3.clear();
  dropped_volcano_hanging_wall(b);
  b.L1.clear();
  b.L2.clear();
  b.L3.clear();
  lattice.y_max = 1.0001;
  lattice.make_box(0, n, 8, 12, 0, n, b.L1);  // the sediment on the hanging wall
  set_color(b.L1, SEDIMENT);
  lattice.y_max = 1.0;
  split_by_plane(b.L1, fault_plane, b.L2, b.L3);
  shifted_list.append_copy(b.L3);
  faulted_volcano(b, n - 6);
}

void volcano_sedimentation_erosion_faulting(SceneBuild& b) {
  const int n = lattice.n, nx = lattice.nx, nz = lattice.nz;
  lattice.y_max = 1.0001;
  // The sediment with its eroded top at level 18, which becomes section_list.
  lattice.make_rough_box(0, n, n - 5, n - 2, 0, n, b.L1);
  set_color(b.L1, SEDIMENT);
  lattice.y_max = 1.0;
  b.base.append_copy(b.L1);
  split_by_plane(b.base, fault_plane, b.L5, b.L6);
  // The fault surface in the sediment, from the eroded top down to the line where the
  // plane meets the base rock's top. 41 points on the start-up noise field (40 kept and
  // the last discarded candidate).
  trace_strip(b, 0.45, 0.75, b.L2);
  set_color(b.L2, SEDIMENT);
  lattice.make_plane_section(0, nx - 5, 0, nz, fault_plane, b.L3);
  set_color(b.L3, BASE_ROCK);
  dike_band(b);
  block_list.append_copy(b.L2);
  block_list.append_copy(b.L3);
  block_list.append_copy(b.L1);
  block_list.append_copy(b.L5);
  b.L1.clear();
  b.L2.clear();
  b.L3.clear();
  dropped_volcano_hanging_wall(b);
  b.L1.clear();
  b.L2.clear();
  b.L3.clear();
  lattice.y_max = 1.0001;
  lattice.make_rough_box(0, n, 8, 11, 0, n, b.L1);  // hanging-wall sediment, eroded at 11
  set_color(b.L1, SEDIMENT);
  lattice.y_max = 1.0;
  split_by_plane(b.L1, fault_plane, b.L2, b.L3);
  shifted_list.append_copy(b.L3);
  faulted_volcano(b, n - 5);
}

void volcano_sedimentation_faulting_erosion(SceneBuild& b) {
  const int n = lattice.n, nz = lattice.nz;
  lattice.make_box(0, n, 0, n - 5, 0, n, b.L1);  // a fresh base block
  set_color(b.L1, BASE_ROCK);
  lattice.y_max = 1.0001;
  // The sediment with its eroded top at level 19, which becomes section_list.
  lattice.make_rough_box(0, n, n - 5, n - 1, 0, n, work_list);
  set_color(work_list, SEDIMENT);
  lattice.y_max = 1.0;
  b.L1.append_copy(work_list);
  split_by_plane(b.L1, fault_plane, b.L5, b.L6);
  block_list.append_copy(b.L5);
  // The fault surface in the sediment, from the eroded top down to height 0.75. 38 points
  // on the start-up noise field.
  b.L1.clear();
  trace_strip(b, 0.45, 0.75, b.L1);
  set_color(b.L1, SEDIMENT);
  block_list.append_copy(b.L1);
  scarp_mesh(b, SEDIMENT_FAULT_SCARP);
  set_color(b.L7, BASE_ROCK);
  block_list.append_copy(b.L7);
  lattice.make_plane_section(0, 9, 0, nz, fault_plane, b.L2);  // heights 0 to 0.4
  set_color(b.L2, BASE_ROCK);
  block_list.append_copy(b.L2);
  b.L1.clear();
  b.L2.clear();
  b.L3.clear();
  dropped_volcano_hanging_wall(b);
  b.L1.clear();
  b.L2.clear();
  b.L3.clear();
  lattice.y_max = 1.0001;
  lattice.make_rough_box(0, n, 8, 12, 0, n, b.L1);  // hanging-wall sediment, eroded at 12
  set_color(b.L1, SEDIMENT);
  lattice.y_max = 1.0;
  split_by_plane(b.L1, fault_plane, b.L2, b.L3);
  shifted_list.append_copy(b.L3);
  // The footwall's dike, eroded with the rock, and not cut by the fault.
  volcanic_dike(b, &BlockLattice::make_rough_box, 11, n - 6, -0.0001, 1.0001, 0.97);
  b.L1.clear();
  b.L2.clear();
  b.L3.clear();
  lattice.y_max = 1.005;
  lattice.make_box(18, 19, 4, 8, 0, n, b.L1);  // the displaced dike
  set_color(b.L1, VOLCANIC_ROCK);
  split_by_plane(b.L1, fault_plane, b.L2, b.L3);
  shifted_list.append_copy(b.L3);
  volcano_cones(0.925, 0.4);
  restore_bounds();
}
