// Scenes that begin with sedimentation followed by a volcano.
//
// The volcano rises through the middle of the sedimented block as a grey dike at x
// stations 9 to 10 (x 0.45 to 0.5) through the whole depth. Alone it reaches the sediment
// top and carries the three cones; when erosion follows, sediment top and dike are rough
// boxes and there are no cones. When faulting follows, the fault plane crosses the dike at
// heights 0.7 to 0.75: the footwall keeps the dike's front part (the whole rough dike when
// erosion follows the faulting), the fault face shows its grey trace unless the scarp is
// worn, and the hanging wall, sunk eight levels, carries its own part eight stations
// further to +x, with the cones on it only when nothing was eroded.
#include <utility>

#include "scene/blocks.h"
#include "scene/scene_builder.h"

void sedimentation_volcano(SceneBuild& b) {
  const int n = lattice.n;
  sedimented_block(std::move(b.base()));
  // Level 19 of the widened bounds lies just above the sediment top.
  whole_dike(BOX, 9, n - 1, DIKE_DEPTH, 1.0005);
  volcano_cones(0.475, 0.95);
}

void sedimentation_volcano_faulting(SceneBuild& b) {
  const int n = lattice.n, nx = lattice.nx;
  TriangleList footwall = sedimented_footwall(std::move(b.base()), BOX, n - 1);
  // The base-rock face covers the trace's band as well, with identical triangles; the
  // trace is drawn first, so the grey shows.
  block_list.append_taken(fault_face(0, nx - 5, BASE_ROCK));
  block_list.append_taken(fault_face(n - 6, n - 4, VOLCANIC_ROCK));  // dike trace, 0.7 to 0.75
  block_list.append_taken(fault_face(n - 5, nx - 1, SEDIMENT));       // sediment, 0.75 to 0.95
  block_list.append_taken(std::move(footwall));
  sunken_hanging_wall(BOX);
  dike_footwall_part(9, n - 2, DIKE_DEPTH, 1.0001);
  dropped_dike(BOX, 17, 11, DIKE_DEPTH, 1.005);
  volcano_cones(0.875, 0.55);
}

void sedimentation_volcano_faulting_erosion(SceneBuild& b) {
  const int n = lattice.n;
  TriangleList footwall = sedimented_footwall(std::move(b.base()), ROUGH_BOX, n - 1);
  // section_list: the rough sediment top just made.
  TriangleList strip = trace_strip(0.45, 0.75, SEDIMENT);
  worn_scarp(SEDIMENT_FAULT_SCARP);
  block_list.append_taken(fault_face(0, 9, BASE_ROCK));  // unworn face, 0 to 0.4
  block_list.append_taken(std::move(strip));
  block_list.append_taken(std::move(footwall));
  sunken_hanging_wall(ROUGH_BOX);
  // Worn after the faulting, the footwall's dike is whole, its rough top at 0.79 less the
  // noise.
  whole_dike(ROUGH_BOX, 9, n - 4, DIKE_DEPTH, 0.99);
  dropped_dike(ROUGH_BOX, 17, 11, DIKE_DEPTH, 1.03);
}

void sedimentation_volcano_erosion(SceneBuild& b) {
  const int n = lattice.n;
  eroded_sedimented_block(std::move(b.base()));
  whole_dike(ROUGH_BOX, 9, n - 1, DIKE_DEPTH, 1.03);
}

void sedimentation_volcano_erosion_faulting(SceneBuild&) {
  eroded_footwall_with_dike();
  dropped_dike(ROUGH_BOX, 17, 11, DIKE_DEPTH, 1.03);
}
