// Scenes that begin with a volcano eroded right after it erupted.
//
// Erosion gives the base rock a rough top at level 15 (0.75 less the noise) and removes
// the cones: nothing of these scenes is recorded as GL calls. The dike is eroded less than
// the rock: it is a rough box built with y_max 1.03, so that its top stands 0.03 above the
// eroded rock at every station. Sediment laid later rests on the eroded surface (its rough
// bottom is not drawn) and ends in a flat top. Faulting cuts the eroded block; the fault
// face under the eroded top is a strip between the top's trace on the fault plane and the
// line where the plane leaves the block at x = 1.0, and the dike's displaced part stands
// eroded on the lowered, eroded hanging wall.
#include <utility>

#include "scene/blocks.h"
#include "scene/scene_builder.h"

namespace {

// The eroded dike as the rock around it: a rough box up to level 15 whose top, built with
// y_max 1.03, stands 0.03 above the eroded base rock.
void add_eroded_dike() { add_whole_dike(ROUGH_BOX, 11, lattice.n - 5, DIKE_DEPTH, 1.03); }

// The dike of an eroded, faulted block, x stations 11..12: its footwall part up to level
// 18 (built with y_max y_top), and its dropped part at x stations x0..x0+1 eroded as the
// hanging wall, from level 4 to 9, built with y_max 1.03.
void add_eroded_dike_cut_by_fault(int x0, const DikeDepth& depth, double y_top) {
  add_dike_footwall_part(11, lattice.n - 2, depth, y_top);
  add_dike_dropped_part(ROUGH_BOX, x0, 9, depth, 1.03);
}



}  // namespace

void volcano_erosion(SceneBuild&) {
  block_list.append_taken(eroded_base());
  add_eroded_dike();
}

void volcano_erosion_sedimentation(SceneBuild&) {
  const int n = lattice.n;
  TriangleList rock = eroded_base();
  // The sediment from the eroded surface (its rough bottom, not drawn) up to a flat top at
  // level 19; built with y_max 1.0001, so it rests 0.0001 above the rock.
  TriangleList sediment = laid_sediment(ROUGH_BOX, n - 1, n - 5);
  add_water_layer(1.0002, n - 1, n);
  block_list.append_taken(std::move(sediment));
  block_list.append_taken(std::move(rock));
  add_eroded_dike();
}

void volcano_erosion_sedimentation_faulting(SceneBuild&) {
  // Sediment from the eroded surface up to a flat top at level 18; the fault face in it
  // from the plane's line at the sediment's top (height 0.9).
  add_dike_crossed_covered_footwall(lattice.n - 2, 0.3, 0.9);
  // Sediment on the hanging wall, from its eroded top at level 9 to a flat top at 12.
  add_covered_hanging_wall(layer(ROUGH_BOX, 12, 9, SEDIMENT), ROUGH_BOX, 9, Listed::sediment_first);
  add_eroded_dike_cut_by_fault(17, DIKE_DEPTH, 1.0);
}

void volcano_erosion_faulting(SceneBuild&) {
  FaultedFootwall cut = cut_eroded_base(0.198);
  block_list.append_taken(std::move(cut.footwall));
  block_list.append_taken(dike_fault_face());
  block_list.append_taken(std::move(cut.strip));
  add_hanging_wall(ROUGH_BOX, 9);
  add_eroded_dike_cut_by_fault(18, DIKE_DEPTH, 1.0);
}

void volcano_erosion_faulting_sedimentation(SceneBuild&) {
  const int n = lattice.n;
  add_eroded_footwall(0.19999);
  block_list.append_taken(dike_fault_face());
  // The eroded hanging wall and footwall, each under sediment up to level 18.
  add_sediment_on_eroded_faulted_block(9);
  add_eroded_dike_cut_by_fault(18, DIKE_DEPTH_WIDE, 0.935);  // the dike's top, level 18, computed with it
  add_water_layer(1.0001, n - 2, n - 1);             // levels 18 to 19
}
