// Scenes that begin with a volcano cut by a fault right after it erupted.
//
// Faulting cuts the block, the dike with it, at the fault plane x + y = 1.2. The footwall
// is the front part of the base block, with the fault face inside it in base-rock colour
// and a grey band where the face crosses the dike. The hanging wall is rebuilt lower, the
// back part of a box from level 4 to level 8 (top 0.4), in shifted_list; the dike's back
// part is rebuilt on it at x stations 18..19, and the cones stand there. Erosion after the
// faulting roughens both walls and the dike and removes the cones; sediment after it
// covers both walls up to level 18, all of it in shifted_list so that its stripes carry
// the same offset on both sides of the fault.
#include "geometry/plane_ops.h"
#include "scene/faulting_blocks.h"
#include "scene/recipes.h"
#include "scene/scene_builder.h"
#include "scene/volcano_blocks.h"

namespace {

// The footwall and the fault face inside it with the dike's band: the front part of
// `base` in L5 (the back part, L6, is never drawn), the face from height 0 to 0.75 in L2,
// the band in L1; into block_list in the order face, band, footwall.
void faulted_base_with_dike(SceneBuild& b) {
  const int nx = lattice.nx, nz = lattice.nz;
  split_by_plane(b.base, fault_plane, b.L5, b.L6);
  lattice.make_plane_section(0, nx - 5, 0, nz, fault_plane, b.L2);
  set_color(b.L2, BASE_ROCK);
  dike_band(b);
  block_list.append_copy(b.L2);
  block_list.append_copy(b.L1);
  block_list.append_copy(b.L5);
}

// The hanging wall under sediment laid after the faulting, and the footwall's sediment:
// the hanging-wall rock (levels 4..8) with sediment from level 8 to 18 on it, and the
// footwall's sediment from level 15 to 18 built with y_max 1.0001; each cut by the
// plane and only its own side kept, all into shifted_list. box makes the two sediment
// bodies: make_box for flat tops, make_rough_box for eroded ones.
// - Leaves y_max at 1.0001.
void covered_volcano_hanging_wall(SceneBuild& b, BoxMaker box) {
  const int n = lattice.n, nx = lattice.nx;
  b.L2.clear();
  b.L3.clear();
  (lattice.*box)(0, n, 8, nx - 3, 0, n, b.L2);  // the sediment on the hanging wall
  set_color(b.L2, SEDIMENT);
  lattice.make_box(0, n, 4, 8, 0, n, b.L3);  // the hanging-wall rock
  set_color(b.L3, BASE_ROCK);
  b.L3.append_copy(b.L2);
  split_by_plane(b.L3, fault_plane, b.L5, b.L6);
  shifted_list.append_copy(b.L6);
  b.L1.clear();
  b.L2.clear();
  b.L3.clear();
  lattice.y_max = 1.0001;
  (lattice.*box)(0, n, n - 5, n - 2, 0, n, b.L1);  // the sediment on the footwall
  set_color(b.L1, SEDIMENT);
  split_by_plane(b.L1, fault_plane, b.L2, b.L3);
  shifted_list.append_copy(b.L2);
}

// The footwall's dike, eroded with the rock and not cut by the fault: its rough top at
// 0.97 - 6*0.05 less the noise; into L4 and block_list. The widened bounds stay set.
void eroded_footwall_dike(SceneBuild& b) {
  const int n = lattice.n;
  volcanic_dike(b, &BlockLattice::make_rough_box, 11, n - 6, -0.0001, 1.0001, 0.97);
}

// The dike's displaced part on the eroded hanging wall: an eroded box from level 4 to 8
// at x stations 18..19, built with y_max 1.02 so its top stands 0.02 above the hanging
// wall's; behind the plane into shifted_list. z bounds as the caller set them.
void displaced_eroded_dike(SceneBuild& b) {
  const int n = lattice.n;
  lattice.make_rough_box(18, 19, 4, 8, 0, n, b.L1);
  set_color(b.L1, VOLCANIC_ROCK);
  split_by_plane(b.L1, fault_plane, b.L2, b.L3);
  shifted_list.append_copy(b.L3);
}

}  // namespace

void volcano_faulting(SceneBuild& b) {
  const int n = lattice.n;
  faulted_base_with_dike(b);
  b.L1.clear();
  b.L2.clear();
  dropped_volcano_hanging_wall(b);
  faulted_volcano(b, n - 6);
}

void volcano_faulting_sedimentation(SceneBuild& b) {
  const int n = lattice.n, nx = lattice.nx;
  faulted_base_with_dike(b);
  covered_volcano_hanging_wall(b, &BlockLattice::make_box);
  water_layer(1.0002, nx - 3, nx - 2);  // levels 18 to 19
  faulted_volcano(b, n - 5);
}

void volcano_faulting_sedimentation_erosion(SceneBuild& b) {
  const int n = lattice.n;
  faulted_base_with_dike(b);
  covered_volcano_hanging_wall(b, &BlockLattice::make_rough_box);
  faulted_volcano(b, n - 5);  // its first dike box with y_max still 1.0001
}

void volcano_faulting_erosion(SceneBuild& b) {
  const int n = lattice.n;
  eroded_faulted_base(b);
  lattice.make_rough_box(0, n, 4, 8, 0, n, b.L1);  // the hanging wall, eroded at level 8
  set_color(b.L1, BASE_ROCK);
  split_by_plane(b.L1, fault_plane, b.L2, b.L3);
  shifted_list.append_copy(b.L3);
  eroded_footwall_dike(b);
  b.L1.clear();
  b.L2.clear();
  b.L3.clear();
  lattice.y_max = 1.02;
  displaced_eroded_dike(b);
  restore_bounds();
}

void volcano_faulting_erosion_sedimentation(SceneBuild& b) {
  const int n = lattice.n;
  eroded_faulted_base(b);
  // Sediment on the hanging wall from its eroded top at level 8 (the body's rough bottom,
  // not drawn) up to a flat top at level 18, on the hanging-wall rock with that top.
  lattice.make_rough_box(0, n, n - 2, 8, 0, n, b.L1);
  set_color(b.L1, SEDIMENT);
  lattice.make_rough_box(0, n, 4, 8, 0, n, b.L2);
  set_color(b.L2, BASE_ROCK);
  b.L2.append_copy(b.L1);
  split_by_plane(b.L2, fault_plane, b.L1, b.L3);
  shifted_list.append_copy(b.L3);
  b.L1.clear();
  b.L2.clear();
  b.L3.clear();
  // Sediment on the footwall, from its eroded top at level 15 up to level 18.
  lattice.make_rough_box(0, n, n - 2, n - 5, 0, n, b.L1);
  set_color(b.L1, SEDIMENT);
  split_by_plane(b.L1, fault_plane, b.L2, b.L3);
  shifted_list.append_copy(b.L2);
  water_layer(1.0001, n - 2, n - 1);  // levels 18 to 19
  eroded_footwall_dike(b);
  b.L1.clear();
  b.L2.clear();
  b.L3.clear();
  lattice.z_min = -0.0002;
  lattice.z_max = 1.0002;
  lattice.y_max = 1.02;
  displaced_eroded_dike(b);
  restore_bounds();
}
