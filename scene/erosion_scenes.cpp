// Scenes that begin with erosion: erosion alone, and erosion then sedimentation.
//
// The base rock is rebuilt with its top at level 15 eroded by the noise field, and the
// sediment is laid on that surface as a body whose bottom follows it and whose top is flat
// at level 19. Standing water shows on the sediment only when sedimentation is the last
// process. When faulting follows, the footwall keeps its place with its fault face closed
// by strips stitched along the eroded top's trace; the hanging wall's rock and sediment
// are rebuilt seven levels lower (rock from level 4 to 8, sediment up to level 12). A
// later volcano adds a grey dike with three cones on its top; one that the fault cut
// leaves its grey band on the fault surface and its dropped part in the hanging wall.
#include <utility>

#include "scene/blocks.h"
#include "scene/scene_builder.h"

void erosion(SceneBuild&) { block_list.append_taken(eroded_base()); }

void erosion_sedimentation(SceneBuild&) {
  const int n = lattice.n;
  // The bodies of covered_eroded_base in the other order: section_list ends with the
  // sediment's flat top, which nothing here reads.
  TriangleList rock = eroded_base();
  block_list.append_taken(layer(ROUGH_BOX, n - 1, n - 5, SEDIMENT));
  block_list.append_taken(std::move(rock));
  add_water_layer(1.0001, n - 1, n);
}

void erosion_sedimentation_faulting(SceneBuild&) {
  CoveredFootwall cut = covered_footwall(lattice.n - 1, 0.2);
  block_list.append_taken(std::move(cut.sediment_strip));
  block_list.append_taken(std::move(cut.rock_strip));
  block_list.append_taken(std::move(cut.footwall));
  add_covered_hanging_wall(layer(ROUGH_BOX, 12, 8, SEDIMENT), ROUGH_BOX, 8, Listed::sediment_first);
}

void erosion_sedimentation_faulting_volcano(SceneBuild& b) {
  erosion_sedimentation_faulting(b);
  add_whole_dike(BOX, 18, lattice.n - 8, DIKE_DEPTH, 1.005);
  add_volcano_cones(0.925, 0.6);
}

void erosion_sedimentation_volcano(SceneBuild&) {
  const int n = lattice.n;
  add_covered_eroded_block();
  add_whole_dike(BOX, 11, n - 1, DIKE_DEPTH, 1.0005);
  add_volcano_cones(0.575, 0.95);
}

void erosion_sedimentation_volcano_faulting(SceneBuild&) {
  const int n = lattice.n;
  add_dike_crossed_covered_footwall(n - 1);
  add_covered_hanging_wall(layer(ROUGH_BOX, 12, 8, SEDIMENT), ROUGH_BOX, 8, Listed::sediment_first);
  add_dike_footwall_part(11, n - 2, DIKE_DEPTH, 1.0);
  add_dike_dropped_part(BOX, 18, 12, DIKE_DEPTH, 1.0005);
  add_volcano_cones(0.925, 0.6);
}
