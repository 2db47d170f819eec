// Scenes that begin with erosion followed by a volcano.
//
// The volcano stands on the eroded surface: a grey dike at x stations 11 to 12 reaching
// level 14, with its three cones at height 0.71. Sediment laid later buries dike and cones
// under a flat top at level 19. When faulting follows, the dike is cut like the rock: its
// front part stays in the footwall, a grey band closes the fault surface where it crossed
// (heights 0.6 to 0.65), and its dropped part is rebuilt six stations further along and
// lower, at x stations 17 to 18 from level 4 to level 8, with the cones on it at 0.41.
#include "scene/erosion_blocks.h"
#include "scene/recipes.h"
#include "scene/scene_builder.h"

using namespace erosion_first;

namespace {

// The eroded footwall, its fault strip and the dike's grey band on the fault surface, in
// block_list. Leaves the strip in L2 and the band in L3; the eroded rock behind the fault
// (L6) is never drawn.
void eroded_footwall_with_dike_face(SceneBuild& b) {
  eroded_base(b.L1);
  split_by_plane(b.L1, fault_plane, b.L5, b.L6);
  const int m = fault_trace_rows(b, 0.1999);
  stitch_rows(b.P2, b.P3, m, b.L2);
  set_color(b.L2, BASE_ROCK);
  block_list.append_copy(b.L5);
  dike_fault_face(b);
  block_list.append_copy(b.L2);
  block_list.append_copy(b.L3);
}

// The dike as the fault left it, its dropped part six stations along and lower, and the
// cones on that part. The caller has widened the bounds; y_max is left at 1.0005.
void dike_cut_by_fault(SceneBuild& b) {
  faulted_dike(b, 17, 4, 8);
  volcano_cones(0.875, 0.41);
}

}  // namespace

void erosion_volcano(SceneBuild& b) {
  const int n = lattice.n;
  eroded_base(b.L1);
  block_list.append_copy(b.L1);
  volcanic_dike(b, &BlockLattice::make_box, 11, n - 6, -0.0001, 1.0001, 1.01);
  volcano_cones(0.575, 0.71);
  restore_bounds();
}

void erosion_volcano_sedimentation(SceneBuild& b) {
  const int n = lattice.n;
  covered_eroded_base(b);
  block_list.append_copy(b.L1);
  block_list.append_copy(b.L2);
  water_layer(1.0001, n - 1, n);
  volcanic_dike(b, &BlockLattice::make_box, 11, n - 6, -0.0001, 1.0001, 1.01);
  volcano_cones(0.575, 0.71);
  restore_bounds();
}

void erosion_volcano_faulting(SceneBuild& b) {
  eroded_footwall_with_dike_face(b);
  b.L1.clear();
  b.L2.clear();
  b.L3.clear();
  bare_hanging_wall(b);
  lattice.z_min = -0.0001;
  lattice.z_max = 1.0001;
  lattice.y_min = -0.0001;
  lattice.y_max = 0.935;  // the dike's footwall part reaches about 0.84
  dike_cut_by_fault(b);
  restore_bounds();
}

void erosion_volcano_faulting_sedimentation(SceneBuild& b) {
  const int n = lattice.n;
  eroded_footwall_with_dike_face(b);
  b.L1.clear();
  b.L2.clear();
  sediment_after_faulting(b);
  lattice.z_min = -0.0002;
  lattice.z_max = 1.0002;
  lattice.y_min = -0.0001;
  lattice.y_max = 0.935;
  dike_cut_by_fault(b);
  lattice.z_min = 0.0;
  lattice.z_max = 1.0;
  lattice.y_min = 0.0;
  water_layer(1.0001, n - 2, n - 1);  // leaves y_max at 1.0
}

void erosion_volcano_sedimentation_faulting(SceneBuild& b) {
  dike_crossed_covered_footwall(b);
  covered_hanging_wall(b, 12, 9);
  lattice.z_min = -0.0001;
  lattice.z_max = 1.0001;
  lattice.y_min = -0.0001;  // y_max stays 1.0: the dike's footwall part reaches about 0.9
  dike_cut_by_fault(b);
  restore_bounds();
}
