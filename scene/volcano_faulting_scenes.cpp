// Scenes that begin with a volcano cut by a fault right after it erupted.
//
// Faulting cuts the block, the dike with it, at the fault plane x + y = 1.2. The footwall
// is the front part of the base block, with the fault face inside it in base-rock colour
// and a grey band where the face crosses the dike. The hanging wall is rebuilt lower, the
// back part of a box from level 4 to level 8 (top 0.4), in shifted_list; the dike's back
// part is rebuilt on it at x stations 18..19, and the cones stand there. Erosion after the
// faulting roughens both walls and the dike and removes the cones; sediment after it
// covers both walls up to level 18, all of it in shifted_list so that its stripes carry
// the same offset on both sides of the fault.
#include <utility>

#include "scene/blocks.h"
#include "scene/scene_builder.h"

namespace {

// The footwall and the fault face inside it with the dike's band, into block_list in the
// order face, band, footwall.
void add_faulted_base_with_dike(TriangleList&& base) {
  TriangleList footwall = footwall_part(std::move(base));
  block_list.append_taken(fault_face(BASE_ROCK_FACE_ROWS, BASE_ROCK));
  block_list.append_taken(dike_fault_face());
  block_list.append_taken(std::move(footwall));
}

// The footwall's dike, eroded with the rock and not cut by the fault: its rough top at
// 0.97 - 6*0.05 less the noise; and the dike's dropped part on the eroded hanging wall,
// an eroded box from level 4 to 8 at x stations 18..19, built with y_max 1.02 so its top
// stands 0.02 above the hanging wall's.
void add_dike_cut_then_eroded(const DikeDepth& dropped_depth) {
  add_whole_dike(ROUGH_BOX, 11, lattice.n - 6, DIKE_DEPTH, 0.97);
  add_dike_dropped_part(ROUGH_BOX, 18, 8, dropped_depth, 1.02);
}

}  // namespace

void volcano_faulting(SceneBuild& b) {
  add_faulted_base_with_dike(std::move(b.base()));
  add_hanging_wall(BOX, 8);
  add_faulted_volcano(lattice.n - 6);
}

void volcano_faulting_sedimentation(SceneBuild& b) {
  add_faulted_base_with_dike(std::move(b.base()));
  add_sediment_on_faulted_block(BOX, 8, Listed::sediment_first);
  add_water_layer(1.0002, lattice.n - 2, lattice.n - 1);  // levels 18 to 19
  add_faulted_volcano(lattice.n - 5);
}

void volcano_faulting_sedimentation_erosion(SceneBuild& b) {
  add_faulted_base_with_dike(std::move(b.base()));
  add_sediment_on_faulted_block(ROUGH_BOX, 8, Listed::sediment_first);
  // The dike's footwall part is computed with the sediment's raised top.
  add_faulted_volcano(lattice.n - 5, 1.0001);
}

void volcano_faulting_erosion(SceneBuild&) {
  add_eroded_faulted_base();
  add_hanging_wall(ROUGH_BOX, 8);
  add_dike_cut_then_eroded(DIKE_DEPTH);
}

void volcano_faulting_erosion_sedimentation(SceneBuild&) {
  const int n = lattice.n;
  add_eroded_faulted_base();
  add_sediment_on_eroded_faulted_block(8);
  add_water_layer(1.0001, n - 2, n - 1);  // levels 18 to 19
  add_dike_cut_then_eroded(DIKE_DEPTH_WIDE);
}
