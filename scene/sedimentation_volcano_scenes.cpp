// Scenes that begin with sedimentation followed by a volcano.
//
// The volcano rises through the middle of the sedimented block as a grey dike at x
// stations 9 to 10 (x 0.45 to 0.5) through the whole depth. Alone it reaches the sediment
// top and carries the three cones; when erosion follows, sediment top and dike are rough
// boxes and there are no cones. When faulting follows, the fault plane crosses the dike at
// heights 0.7 to 0.75: the footwall keeps the dike's front part (the whole rough dike when
// erosion follows the faulting), the fault face shows the grey dike band unless the scarp is
// worn, and the hanging wall, dropped eight levels, carries its own part eight stations
// further to +x, with the cones on it only when nothing was eroded.
#include <utility>

#include "scene/blocks.h"
#include "scene/scene_builder.h"

void sedimentation_volcano(SceneBuild& b) {
  const int n = lattice.n;
  add_sedimented_block(std::move(b.base()));
  // Level 19 of the widened bounds lies just above the sediment top.
  add_whole_dike(BOX, 9, n - 1, DIKE_DEPTH, 1.0005);
  add_volcano_cones(0.475, 0.95);
}

void sedimentation_volcano_faulting(SceneBuild& b) {
  const int n = lattice.n;
  TriangleList footwall = sedimented_footwall(std::move(b.base()), BOX, n - 1);
  // The base-rock face covers the dike band as well, with identical triangles; the band
  // is drawn first, so the grey shows.
  block_list.append_taken(fault_face(BASE_ROCK_FACE_ROWS, BASE_ROCK));
  block_list.append_taken(fault_face(SEDIMENTED_DIKE_BAND_ROWS, VOLCANIC_ROCK));
  block_list.append_taken(fault_face(SEDIMENT_FACE_ROWS, SEDIMENT));
  block_list.append_taken(std::move(footwall));
  add_sedimented_hanging_wall(BOX);
  add_dike_footwall_part(9, n - 2, DIKE_DEPTH, 1.0001);
  add_dike_dropped_part(BOX, 17, 11, DIKE_DEPTH, 1.005);
  add_volcano_cones(0.875, 0.55);
}

void sedimentation_volcano_faulting_erosion(SceneBuild& b) {
  const int n = lattice.n;
  TriangleList footwall = sedimented_footwall(std::move(b.base()), ROUGH_BOX, n - 1);
  // section_list: the rough sediment top just made.
  TriangleList strip = trace_strip(0.45, 0.75, SEDIMENT);
  add_worn_scarp(SEDIMENT_FAULT_SCARP);
  block_list.append_taken(fault_face(BELOW_SEDIMENT_SCARP_ROWS, BASE_ROCK));  // unworn
  block_list.append_taken(std::move(strip));
  block_list.append_taken(std::move(footwall));
  add_sedimented_hanging_wall(ROUGH_BOX);
  // Worn after the faulting, the footwall's dike is whole, its rough top at 0.79 less the
  // noise.
  add_whole_dike(ROUGH_BOX, 9, n - 4, DIKE_DEPTH, 0.99);
  add_dike_dropped_part(ROUGH_BOX, 17, 11, DIKE_DEPTH, 1.03);
}

void sedimentation_volcano_erosion(SceneBuild& b) {
  const int n = lattice.n;
  add_eroded_sedimented_block(std::move(b.base()));
  add_whole_dike(ROUGH_BOX, 9, n - 1, DIKE_DEPTH, 1.03);
}

void sedimentation_volcano_erosion_faulting(SceneBuild&) {
  add_eroded_footwall_with_dike();
  add_dike_dropped_part(ROUGH_BOX, 17, 11, DIKE_DEPTH, 1.03);
}
