// Scenes that begin with faulting and then a volcano.
//
// The volcano comes after the faulting, so it stands on the dropped hanging wall: a grey
// dike from x 0.9 to 0.95 through the whole depth rises from the bottom of the block to the
// hanging wall's top at level 9, in block_list, with three cones on it at height 0.45
// recorded as GL calls. The faulted block itself is that of faulting alone or, when
// erosion follows, the eroded one; sediment laid later buries dike and cones, which are
// drawn all the same. When erosion comes right after the volcano there are no cones and
// the dike gets a rough top 0.01 above the eroded hanging wall.
#include "scene/faulting_blocks.h"
#include "scene/recipes.h"
#include "scene/scene_builder.h"

void faulting_volcano(SceneBuild& b) {
  const int n = lattice.n;
  faulted_base(b);
  dropped_hanging_wall(b);
  volcanic_dike(b, &BlockLattice::make_box, 18, n - 11, -0.0001, 1.0001, 1.0005);
  volcano_cones(0.925, 0.45);
  restore_bounds();
}

void faulting_volcano_sedimentation(SceneBuild& b) {
  const int n = lattice.n;
  faulted_base(b);
  covered_hanging_wall(b, &BlockLattice::make_box);
  water_layer(1.0002, lattice.nx - 3, lattice.nx - 2);
  volcanic_dike(b, &BlockLattice::make_box, 18, n - 11, -0.0001, 1.0001, 1.0005);
  volcano_cones(0.925, 0.45);
  restore_bounds();
}

void faulting_volcano_sedimentation_erosion(SceneBuild& b) {
  const int n = lattice.n;
  faulted_base(b);
  covered_hanging_wall(b, &BlockLattice::make_rough_box);
  volcanic_dike(b, &BlockLattice::make_box, 18, n - 11, -0.0001, 1.0001, 1.0005);
  volcano_cones(0.925, 0.45);
  restore_bounds();
}

void faulting_volcano_erosion(SceneBuild& b) {
  const int n = lattice.n;
  eroded_faulted_base(b);
  eroded_hanging_wall(b);
  volcanic_dike(b, &BlockLattice::make_rough_box, 18, n - 10, -0.0001, 1.0001, 0.96);
  restore_bounds();
}

void faulting_volcano_erosion_sedimentation(SceneBuild& b) {
  const int n = lattice.n;
  eroded_faulted_base(b);
  eroded_covered_hanging_wall(b);
  water_layer(1.0001, n - 2, n - 1);
  volcanic_dike(b, &BlockLattice::make_rough_box, 18, n - 10, -0.0001, 1.0001, 0.96);
  restore_bounds();
}
