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
void add_eroded_footwall_with_dike_face() {
  add_eroded_footwall(0.1999);
  block_list.append_taken(dike_fault_face());
}

// The volcano on the eroded surface: the dike up to level 14 and its cones.
void add_eroded_surface_volcano() {
  add_whole_dike(BOX, 11, lattice.n - 6, DIKE_DEPTH, 1.01);
  add_volcano_cones(0.575, 0.71);
}

// The dike as the fault left it: its footwall part (computed with y_max 0.935 where the
// sediment did not raise it, so that it reaches about 0.84), its dropped part six
// stations along and lower, and the cones on that part.
void add_dike_cut_by_fault(const DikeDepth& depth, double y_top) {
  const int n = lattice.n;
  add_dike_footwall_part(11, n - 2, depth, y_top);
  add_dike_dropped_part(BOX, 17, 8, depth, 1.0005);
  add_volcano_cones(0.875, 0.41);
}

}  // namespace

void erosion_volcano(SceneBuild&) {
  block_list.append_taken(eroded_base());
  add_eroded_surface_volcano();
}

void erosion_volcano_sedimentation(SceneBuild&) {
  const int n = lattice.n;
  add_covered_eroded_block();
  add_water_layer(1.0001, n - 1, n);
  add_eroded_surface_volcano();
}

void erosion_volcano_faulting(SceneBuild&) {
  add_eroded_footwall_with_dike_face();
  add_hanging_wall(ROUGH_BOX, 9);
  add_dike_cut_by_fault(DIKE_DEPTH, 0.935);
}

void erosion_volcano_faulting_sedimentation(SceneBuild&) {
  const int n = lattice.n;
  add_eroded_footwall_with_dike_face();
  add_sediment_on_eroded_faulted_block(9);
  add_dike_cut_by_fault(DIKE_DEPTH_WIDE, 0.935);
  add_water_layer(1.0001, n - 2, n - 1);
}

void erosion_volcano_sedimentation_faulting(SceneBuild&) {
  add_dike_crossed_covered_footwall(lattice.n - 1);
  add_covered_hanging_wall(layer(ROUGH_BOX, 12, 9, SEDIMENT), ROUGH_BOX, 9, Listed::sediment_first);
  // y_max stays 1.0: the dike's footwall part reaches about 0.9.
  add_dike_cut_by_fault(DIKE_DEPTH, 1.0);
}
