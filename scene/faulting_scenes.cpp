// Scenes that begin with faulting: faulting alone, and faulting then sedimentation.
//
// The fault x + y = 1.2 cuts the flat base rock: the footwall in front of it stays in
// block_list with its fault face closed by a plane section, and the hanging wall is
// rebuilt from level 4 to 9 behind the plane, in shifted_list, so its strata no longer
// line up. Sediment laid afterwards covers each side separately, the hanging wall from
// level 9 and the footwall from level 15, both up to level 18, all in shifted_list;
// erosion after it gives the sediment rough tops, water is a translucent box in
// overlay_list, and a volcano is a grey dike in block_list with three cones recorded as GL
// calls.
#include "scene/faulting_blocks.h"
#include "scene/recipes.h"
#include "scene/scene_builder.h"

void faulted_base(SceneBuild& b) {
  split_by_plane(b.base, fault_plane, b.L5, b.L6);
  lattice.make_plane_section(0, lattice.nx - 5, 0, lattice.nz, fault_plane, b.L1);
  set_color(b.L1, BASE_ROCK);
  block_list.append_copy(b.L1);
  block_list.append_copy(b.L5);
}

void dropped_hanging_wall(SceneBuild& b) {
  const int n = lattice.n;
  lattice.make_box(0, n, 4, 9, 0, n, b.L2);
  set_color(b.L2, BASE_ROCK);
  split_by_plane(b.L2, fault_plane, b.L2, b.L3);
  shifted_list.clear();
  shifted_list.assign(b.L3);
}

void covered_hanging_wall(SceneBuild& b, BoxMaker box) {
  const int n = lattice.n;
  b.L5.clear();
  b.L6.clear();
  (lattice.*box)(0, n, 9, lattice.nx - 3, 0, n, b.L2);
  set_color(b.L2, SEDIMENT);
  lattice.make_box(0, n, 4, 9, 0, n, b.L3);
  set_color(b.L3, BASE_ROCK);
  b.L2.append_copy(b.L3);
  split_by_plane(b.L2, fault_plane, b.L5, b.L6);
  shifted_list.append_copy(b.L6);
  b.L1.clear();
  b.L2.clear();
  b.L3.clear();
  lattice.y_max = 1.0001;  // the footwall's sediment starts just above its top at 0.75
  (lattice.*box)(0, n, n - 5, n - 2, 0, n, b.L1);
  set_color(b.L1, SEDIMENT);
  split_by_plane(b.L1, fault_plane, b.L2, b.L3);
  shifted_list.append_copy(b.L2);
}

// Also the scene of every faulting-first sequence that has no recipe of its own.
void faulting(SceneBuild& b) {
  faulted_base(b);
  dropped_hanging_wall(b);
}

void faulting_sedimentation(SceneBuild& b) {
  faulted_base(b);
  covered_hanging_wall(b, &BlockLattice::make_box);
  water_layer(1.0002, lattice.nx - 3, lattice.nx - 2);
}

void faulting_sedimentation_erosion(SceneBuild& b) {
  faulted_base(b);
  covered_hanging_wall(b, &BlockLattice::make_rough_box);
  lattice.y_max = 1.0;
}

void faulting_sedimentation_erosion_volcano(SceneBuild& b) {
  const int n = lattice.n;
  faulted_base(b);
  covered_hanging_wall(b, &BlockLattice::make_rough_box);
  volcanic_dike(b, &BlockLattice::make_box, 18, n - 3, -0.0001, 1.0001, 1.005);
  volcano_cones(0.925, 0.85);
  restore_bounds();
}

void faulting_sedimentation_volcano(SceneBuild& b) {
  const int n = lattice.n;
  faulted_base(b);
  covered_hanging_wall(b, &BlockLattice::make_box);
  volcanic_dike(b, &BlockLattice::make_box, 17, n - 2, -0.0001, 1.0001, 1.005);
  volcano_cones(0.875, 0.9);
  restore_bounds();
}

// Erosion after the volcano: no cones, the dike ends in a rough top 0.02 above the eroded
// sediment beside it.
void faulting_sedimentation_volcano_erosion(SceneBuild& b) {
  const int n = lattice.n;
  faulted_base(b);
  covered_hanging_wall(b, &BlockLattice::make_rough_box);
  volcanic_dike(b, &BlockLattice::make_rough_box, 17, n - 3, -0.0001, 1.0001, 1.07);
  restore_bounds();
}
