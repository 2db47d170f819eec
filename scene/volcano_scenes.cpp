// Scenes that begin with a volcano: the volcano alone, and the volcano under sediment,
// with or without later erosion and faulting.
//
// A volcano is a grey dike one x station wide (stations 11..12, x 0.55 to 0.6) through the
// whole depth, from the bottom to the base rock's top at level 15, built with the bounds
// widened a little so that its faces clear the rock around it, plus three cones recorded
// on its top. Sediment laid afterwards covers levels 15 to 18 or 19 and buries the cones,
// which stay where they were. Faulting cuts the dike like every other body: its front part
// stays, and its back part is rebuilt at stations 18..19 on a hanging wall dropped to
// levels 4..8 (top 0.4), with the cones moved onto it.
#include <utility>

#include "scene/blocks.h"
#include "scene/scene_builder.h"

namespace {

// The volcano on the base rock's top: the dike up to level 15 and its cones.
void add_base_rock_volcano(const ConeHeights& heights) {
  add_whole_dike(BOX, 11, lattice.n - 5, DIKE_DEPTH, 1.0005);
  add_volcano_cones(0.575, 0.75, heights);
}

// The footwall's fault face in the base rock, heights 0 to 0.75.
TriangleList base_rock_face() { return fault_face(BASE_ROCK_FACE_ROWS, BASE_ROCK); }

}  // namespace

// Also the scene of every volcano-first sequence that has no recipe of its own.
void volcano(SceneBuild& b) {
  block_list.append_taken(std::move(b.base()));
  add_base_rock_volcano(CONE_HEIGHTS);
}

void volcano_sedimentation(SceneBuild& b) {
  const int n = lattice.n;
  TriangleList sediment = laid_sediment(BOX, n - 5, n - 1, SEDIMENT_DENSE);  // 15 to 19
  block_list.append_taken(std::move(b.base()));
  block_list.append_taken(std::move(sediment));
  add_water_layer(1.0002, n - 1, n);
  add_base_rock_volcano(CONE_HEIGHTS_TALL_FIRST);
}

void volcano_sedimentation_erosion(SceneBuild& b) {
  const int n = lattice.n;
  TriangleList sediment = laid_sediment(ROUGH_BOX, n - 5, n - 2);  // eroded top at 18
  block_list.append_taken(std::move(b.base()));
  block_list.append_taken(std::move(sediment));
  add_base_rock_volcano(CONE_HEIGHTS_TALL_FIRST);
}

void volcano_sedimentation_faulting(SceneBuild& b) {
  const int n = lattice.n;
  // The sediment, levels 15 to 19, laid before the faulting, so cut with the base rock.
  TriangleList footwall = sedimented_footwall(std::move(b.base()), BOX, n - 1);
  block_list.append_taken(base_rock_face());
  block_list.append_taken(dike_fault_face());
  block_list.append_taken(fault_face(SEDIMENT_FACE_ROWS, SEDIMENT));
  block_list.append_taken(std::move(footwall));
  add_hanging_wall(BOX, 8);
  shifted_list.append_taken(hanging_wall_part(laid_sediment(BOX, 8, 12)));  // its sediment
  add_faulted_volcano(n - 6);
}

void volcano_sedimentation_erosion_faulting(SceneBuild& b) {
  const int n = lattice.n;
  // The sediment with its eroded top at level 18, which becomes section_list.
  TriangleList footwall = sedimented_footwall(std::move(b.base()), ROUGH_BOX, n - 2);
  // The fault surface in the sediment, from the eroded top down to the line where the
  // plane meets the base rock's top. 41 points on the start-up noise field (40 kept and
  // the last discarded candidate).
  block_list.append_taken(trace_strip(0.45, 0.75, SEDIMENT));
  block_list.append_taken(base_rock_face());
  block_list.append_taken(dike_fault_face());
  block_list.append_taken(std::move(footwall));
  add_hanging_wall(BOX, 8);
  shifted_list.append_taken(hanging_wall_part(laid_sediment(ROUGH_BOX, 8, 11)));  // eroded at 11
  add_faulted_volcano(n - 5);
}

void volcano_sedimentation_faulting_erosion(SceneBuild&) {
  const int n = lattice.n;
  // The sediment with its eroded top at level 19 on a fresh base block; the fault surface
  // in the sediment, from the eroded top down to height 0.75 (38 points on the start-up
  // noise field); the worn scarp and the unworn face below it, 0 to 0.4.
  FaultedFootwall cut = eroded_sedimented_footwall();
  block_list.append_taken(std::move(cut.footwall));
  block_list.append_taken(std::move(cut.strip));
  add_worn_scarp(SEDIMENT_FAULT_SCARP);
  block_list.append_taken(fault_face(BELOW_SEDIMENT_SCARP_ROWS, BASE_ROCK));
  add_hanging_wall(BOX, 8);
  shifted_list.append_taken(hanging_wall_part(laid_sediment(ROUGH_BOX, 8, 12)));  // eroded at 12
  // The footwall's dike, eroded with the rock, and not cut by the fault.
  add_whole_dike(ROUGH_BOX, 11, n - 6, DIKE_DEPTH, 0.97);
  add_dike_dropped_part(BOX, 18, 8, DIKE_DEPTH, 1.005);
  add_volcano_cones(0.925, 0.4);
}
