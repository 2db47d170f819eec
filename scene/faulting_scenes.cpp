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
#include <utility>

#include "scene/blocks.h"
#include "scene/scene_builder.h"

// Also the scene of every faulting-first sequence that has no recipe of its own.
void faulting(SceneBuild& b) {
  add_faulted_base(std::move(b.base()));
  add_hanging_wall(BOX, 9);
}

void faulting_sedimentation(SceneBuild& b) {
  add_faulted_base(std::move(b.base()));
  add_sediment_on_faulted_block(BOX, 9, Listed::rock_first);
  add_water_layer(1.0002, lattice.n - 2, lattice.n - 1);
}

void faulting_sedimentation_erosion(SceneBuild& b) {
  add_faulted_base(std::move(b.base()));
  add_sediment_on_faulted_block(ROUGH_BOX, 9, Listed::rock_first);
}

void faulting_sedimentation_erosion_volcano(SceneBuild& b) {
  faulting_sedimentation_erosion(b);
  add_whole_dike(BOX, 18, lattice.n - 3, DIKE_DEPTH, 1.005);
  add_volcano_cones(0.925, 0.85);
}

void faulting_sedimentation_volcano(SceneBuild& b) {
  add_faulted_base(std::move(b.base()));
  add_sediment_on_faulted_block(BOX, 9, Listed::rock_first);
  add_whole_dike(BOX, 17, lattice.n - 2, DIKE_DEPTH, 1.005);
  add_volcano_cones(0.875, 0.9);
}

// Erosion after the volcano: no cones, the dike ends in a rough top 0.02 above the eroded
// sediment beside it.
void faulting_sedimentation_volcano_erosion(SceneBuild& b) {
  faulting_sedimentation_erosion(b);
  add_whole_dike(ROUGH_BOX, 17, lattice.n - 3, DIKE_DEPTH, 1.07);
}
