// Scenes that begin with erosion followed by a volcano.
//
// The volcano stands on the eroded surface: a grey dike at x stations 11 to 12 reaching
// level 14, with its three cones at height 0.71. Sediment laid later buries dike and cones
// under a flat top at level 19. When faulting follows, the dike is cut like the rock: its
// front part stays in the footwall, a grey band closes the fault surface where it crossed
// (heights 0.6 to 0.65), and its dropped part is rebuilt six stations further along and
// lower, at x stations 17 to 18 from level 4 to level 8, with the cones on it at 0.41.
#include "scene/blocks.h"
#include "scene/scene_builder.h"

namespace {

// The eroded footwall, its fault strip and the dike's grey band on the fault surface, in
// block_list.
void eroded_footwall_with_dike_face() {
  eroded_footwall(0.1999);
  block_list.append_taken(dike_fault_face());
}

// The volcano on the eroded surface: the dike up to level 14 and its cones.
void eroded_surface_volcano() {
  whole_dike(BOX, 11, lattice.n - 6, DIKE_DEPTH, 1.01);
  volcano_cones(0.575, 0.71);
}

// The dike as the fault left it: its footwall part (computed with y_max 0.935 where the
// sediment did not raise it, so that it reaches about 0.84), its dropped part six
// stations along and lower, and the cones on that part.
void dike_cut_by_fault(const DikeDepth& depth, double y_top) {
  const int n = lattice.n;
  dike_footwall_part(11, n - 2, depth, y_top);
  dropped_dike(BOX, 17, 8, depth, 1.0005);
  volcano_cones(0.875, 0.41);
}

}  // namespace

void erosion_volcano(SceneBuild&) {
  block_list.append_taken(eroded_base());
  eroded_surface_volcano();
}

void erosion_volcano_sedimentation(SceneBuild&) {
  const int n = lattice.n;
  covered_eroded_block();
  water_layer(1.0001, n - 1, n);
  eroded_surface_volcano();
}

void erosion_volcano_faulting(SceneBuild&) {
  eroded_footwall_with_dike_face();
  hanging_wall(ROUGH_BOX, 9);
  dike_cut_by_fault(DIKE_DEPTH, 0.935);
}

void erosion_volcano_faulting_sedimentation(SceneBuild&) {
  const int n = lattice.n;
  eroded_footwall_with_dike_face();
  sediment_on_eroded_faulted_block(9);
  dike_cut_by_fault(DIKE_DEPTH_WIDE, 0.935);
  water_layer(1.0001, n - 2, n - 1);
}

void erosion_volcano_sedimentation_faulting(SceneBuild&) {
  dike_crossed_covered_footwall(lattice.n - 1);
  covered_hanging_wall(layer(ROUGH_BOX, 12, 9, SEDIMENT), ROUGH_BOX, 9, Listed::sediment_first);
  // y_max stays 1.0: the dike's footwall part reaches about 0.9.
  dike_cut_by_fault(DIKE_DEPTH, 1.0);
}
