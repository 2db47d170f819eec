// Scenes that begin with sedimentation: sedimentation alone, and sedimentation followed by
// erosion.
//
// How these scenes show the processes:
// - Sedimentation is one red-brown layer from level 15 (the top of the base rock) to level
//   19, built with y_max raised to 1.0001 so that its bottom sits just above the base rock
//   and the two surfaces never coincide. Water stands on it only while it is the sole
//   process.
// - Erosion replaces the sediment box by a rough box whose top follows the noise field,
//   between about 0.85 and 0.95.
// - Faulting keeps the footwall (x + y <= 1.2) in block_list and rebuilds the hanging wall
//   eight levels lower in shifted_list, keeping only its part behind the fault plane. The
//   footwall's fault face is closed with plane sections, with a strip up to the rough top
//   where the sediment is eroded, and with a noisy mesh where the scarp itself is worn.
// - A volcano is a grey dike one x station wide through the whole depth with three cones on
//   it; a rough dike without cones when erosion follows it. When faulting follows it, the
//   hanging wall's part of the dike moves eight stations to +x with the hanging wall.
#include <utility>

#include "scene/blocks.h"
#include "scene/scene_builder.h"

namespace {

// Sedimentation, Erosion, Faulting up to its hanging wall; the recipes with a volcano
// after it go on from here.
void add_eroded_faulted_block() {
  FaultedFootwall cut = eroded_sedimented_footwall();
  block_list.append_taken(fault_face(BASE_ROCK_FACE_ROWS, BASE_ROCK));
  block_list.append_taken(std::move(cut.strip));
  block_list.append_taken(std::move(cut.footwall));
  add_sedimented_hanging_wall(ROUGH_BOX);
}

}  // namespace

// Also the scene of every sedimentation-first sequence that has no recipe of its own.
void sedimentation(SceneBuild& b) {
  const int n = lattice.n;
  add_sedimented_block(std::move(b.base()));
  add_water_layer(1.0002, n - 1, n);
}

void sedimentation_erosion(SceneBuild& b) { add_eroded_sedimented_block(std::move(b.base())); }

void sedimentation_erosion_faulting(SceneBuild&) { add_eroded_faulted_block(); }

void sedimentation_erosion_faulting_volcano(SceneBuild&) {
  add_eroded_faulted_block();
  add_whole_dike(BOX, 18, lattice.n - 10, DIKE_DEPTH, 1.02);
  add_volcano_cones(0.925, 0.51);
}

void sedimentation_erosion_volcano(SceneBuild& b) {
  add_eroded_sedimented_block(std::move(b.base()));
  add_whole_dike(BOX, 9, lattice.n - 2, DIKE_DEPTH, 1.0);
  add_volcano_cones(0.475, 0.9, 0.91, 0.91);
}

void sedimentation_erosion_volcano_faulting(SceneBuild&) {
  add_eroded_footwall_with_dike();
  add_dike_dropped_part(BOX, 17, 10, DIKE_DEPTH, 1.02);
  add_volcano_cones(0.875, 0.51, 0.505, 0.51);
}
