// Scenes that begin with sedimentation followed by faulting.
//
// The sedimented block (base rock to level 15, sediment from 15 to 19) is cut by the fault
// plane x + y = 1.2: the footwall in front of it keeps both layers in block_list, the
// hanging wall is rebuilt eight levels lower in shifted_list, whose strata are drawn
// displaced. The fault face the dropped hanging wall leaves bare is closed as the
// footwall's: with flat layers by a base-rock and a sediment plane section; when erosion
// follows the faulting, by a flat section up to 0.4, the worn scarp mesh from 0.4 to 0.75
// and the sediment strip up to the rough top. A later volcano stands in the hanging wall
// at x stations 18 to 19, cutting both walls, with cones unless erosion follows it.
#include <utility>

#include "scene/blocks.h"
#include "scene/scene_builder.h"

void sedimentation_faulting(SceneBuild& b) {
  TriangleList footwall = sedimented_footwall(std::move(b.base()), BOX, lattice.n - 1);
  block_list.append_taken(fault_face(BASE_ROCK_FACE_ROWS, BASE_ROCK));
  block_list.append_taken(fault_face(SEDIMENT_FACE_ROWS, SEDIMENT));
  block_list.append_taken(std::move(footwall));
  add_sedimented_hanging_wall(BOX);
}

void sedimentation_faulting_erosion(SceneBuild&) { add_worn_faulted_block(); }

void sedimentation_faulting_erosion_volcano(SceneBuild&) {
  add_worn_faulted_block();
  add_whole_dike(BOX, 18, lattice.n - 10, DIKE_DEPTH, 1.02);
  add_volcano_cones(0.925, 0.51, 0.505, 0.51);
}

void sedimentation_faulting_volcano(SceneBuild& b) {
  sedimentation_faulting(b);
  // The dike reaches level 11, just above the dropped sediment's top.
  add_whole_dike(BOX, 18, lattice.n - 9, DIKE_DEPTH, 1.0005);
  add_volcano_cones(0.925, 0.55);
}

void sedimentation_faulting_volcano_erosion(SceneBuild&) {
  add_worn_faulted_block();
  // Worn with the sediment around it: a rough top just above the eroded hanging wall.
  add_whole_dike(ROUGH_BOX, 18, lattice.n - 9, DIKE_DEPTH, 1.02);
}
