// Scenes that begin with faulting and then erosion.
//
// Both sides of the fault get rough tops: the footwall's at level 15 (0.75 less the noise)
// and the hanging wall's at level 9 (0.45 less the noise), each built as a rough box and
// cut by the fault plane. The footwall's fault face is closed in three pieces that meet at
// heights 0.65 and 0.35: a strip stitched from the trace of the eroded top on the plane
// down to 0.65, a noisy mesh for the worn scarp between the two eroded tops, and a plane
// section below. Sediment laid later rests on the eroded tops (its rough bottoms are not
// drawn) and ends flat at level 18, all in shifted_list.
#include "scene/blocks.h"
#include "scene/scene_builder.h"

void faulting_erosion(SceneBuild&) {
  add_eroded_faulted_base();
  add_hanging_wall(ROUGH_BOX, 9);
}

void faulting_erosion_sedimentation(SceneBuild&) {
  const int n = lattice.n;
  add_eroded_faulted_base();
  add_sediment_on_eroded_faulted_block(9);
  add_water_layer(1.0001, n - 2, n - 1);
}

void faulting_erosion_sedimentation_volcano(SceneBuild&) {
  add_eroded_faulted_base();
  add_sediment_on_eroded_faulted_block(9);
  add_whole_dike(BOX, 17, lattice.n - 2, DIKE_DEPTH_WIDE, 1.005);
  add_volcano_cones(0.875, 0.9);
}

void faulting_erosion_volcano(SceneBuild& b) {
  faulting_erosion(b);
  add_eroded_hanging_wall_volcano(DIKE_DEPTH);
}

// The dike and cones of faulting, erosion, volcano, buried under the sediment and water.
void faulting_erosion_volcano_sedimentation(SceneBuild& b) {
  faulting_erosion_sedimentation(b);
  add_eroded_hanging_wall_volcano(DIKE_DEPTH_WIDE);
}
