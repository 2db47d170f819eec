// Scenes that begin with faulting and then a volcano.
//
// The volcano comes after the faulting, so it stands on the dropped hanging wall: a grey
// dike from x 0.9 to 0.95 through the whole depth rises from the bottom of the block to the
// hanging wall's top at level 9, in block_list, with three cones on it at height 0.45
// recorded as GL calls. The faulted block itself is that of faulting alone or, when
// erosion follows, the eroded one; sediment laid later buries dike and cones, which are
// drawn all the same. When erosion comes right after the volcano there are no cones and
// the dike gets a rough top 0.01 above the eroded hanging wall.
#include "scene/blocks.h"
#include "scene/scene_builder.h"

namespace {

// The volcano on the dropped hanging wall: the dike up to its top at level 9, and the
// cones on it.
void add_hanging_wall_volcano() {
  add_whole_dike(BOX, 18, lattice.n - 11, DIKE_DEPTH, 1.0005);
  add_volcano_cones(0.925, 0.45);
}

}  // namespace

void faulting_volcano(SceneBuild& b) {
  faulting(b);
  add_hanging_wall_volcano();
}

void faulting_volcano_sedimentation(SceneBuild& b) {
  faulting_sedimentation(b);
  add_hanging_wall_volcano();
}

void faulting_volcano_sedimentation_erosion(SceneBuild& b) {
  faulting_sedimentation_erosion(b);
  add_hanging_wall_volcano();
}

void faulting_volcano_erosion(SceneBuild& b) {
  faulting_erosion(b);
  add_whole_dike(ROUGH_BOX, 18, lattice.n - 10, DIKE_DEPTH, 0.96);
}

void faulting_volcano_erosion_sedimentation(SceneBuild& b) {
  faulting_erosion_sedimentation(b);
  add_whole_dike(ROUGH_BOX, 18, lattice.n - 10, DIKE_DEPTH, 0.96);
}
