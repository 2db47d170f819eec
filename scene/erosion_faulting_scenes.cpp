// Scenes that begin with erosion followed by faulting.
//
// The eroded base rock is cut by the fault: its front part, the footwall, stays in
// block_list with its fault face closed by one strip from the eroded top's trace down to
// where the plane leaves the right face; the hanging wall is a new rough-topped box from
// level 4 to level 9, six levels below the footwall's eroded top, kept behind the plane in
// shifted_list. Sediment laid after the faulting covers both walls up to one flat top at
// level 18 and goes entirely to shifted_list; water stands on it only when sedimentation
// is the last process. A volcano after the faulting is a dike through both walls.
#include "scene/blocks.h"
#include "scene/scene_builder.h"

namespace {

// Both walls under the sediment laid after the faulting, without the water.
void add_covered_faulted_block() {
  add_eroded_footwall(0.2);
  add_sediment_on_eroded_faulted_block(9);
}

}  // namespace

void erosion_faulting(SceneBuild&) {
  add_eroded_footwall(0.2);
  add_hanging_wall(ROUGH_BOX, 9);
}

void erosion_faulting_sedimentation(SceneBuild&) {
  const int n = lattice.n;
  add_covered_faulted_block();
  add_water_layer(1.0001, n - 2, n - 1);
}

void erosion_faulting_sedimentation_volcano(SceneBuild&) {
  add_covered_faulted_block();
  add_whole_dike(BOX, 17, lattice.n - 2, DIKE_DEPTH_WIDE, 1.0005);
  add_volcano_cones(0.875, 0.9);
}

void erosion_faulting_volcano(SceneBuild& b) {
  erosion_faulting(b);
  add_eroded_hanging_wall_volcano(DIKE_DEPTH);
}

void erosion_faulting_volcano_sedimentation(SceneBuild& b) {
  erosion_faulting_sedimentation(b);
  add_eroded_hanging_wall_volcano(DIKE_DEPTH);
}
