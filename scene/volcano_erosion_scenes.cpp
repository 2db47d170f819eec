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
#include "geometry/plane_ops.h"
#include "scene/erosion_blocks.h"
#include "scene/faulting_blocks.h"
#include "scene/recipes.h"
#include "scene/scene_builder.h"
#include "scene/volcano_blocks.h"

namespace {

// The eroded dike as the rock around it: a rough box up to level 15 whose top, built with
// y_max 1.03, stands 0.03 above the eroded base rock; into L4 and block_list. The widened
// bounds stay set.
void eroded_dike(SceneBuild& b) {
  const int n = lattice.n;
  volcanic_dike(b, &BlockLattice::make_rough_box, 11, n - 5, -0.0001, 1.0001, 1.03);
}

// The dike of an eroded, faulted block, x stations 11..12: the box up to level 18,
// computed with the bounds the caller set, cut by the fault; its front part into
// block_list. Built in L4 (empty on entry); leaves the parts in L2 and L3.
void cut_dike(SceneBuild& b) {
  const int n = lattice.n;
  b.L1.clear();
  b.L2.clear();
  b.L3.clear();
  lattice.make_box(11, 12, 0, n - 2, 0, n, b.L4);
  set_color(b.L4, VOLCANIC_ROCK);
  split_by_plane(b.L4, fault_plane, b.L2, b.L3);
  block_list.append_copy(b.L2);  // the dike below the fault plane
}

// The dike's displaced part on the eroded hanging wall: an eroded box from level 4 to 9
// at x stations x0..x0+1, built with y_max 1.03, behind the plane into shifted_list.
void displaced_eroded_dike(SceneBuild& b, int x0) {
  const int n = lattice.n;
  b.L1.clear();
  b.L2.clear();
  b.L3.clear();
  lattice.y_max = 1.03;
  lattice.make_rough_box(x0, x0 + 1, 4, 9, 0, n, b.L1);
  set_color(b.L1, VOLCANIC_ROCK);
  split_by_plane(b.L1, fault_plane, b.L2, b.L3);
  shifted_list.append_copy(b.L3);
}

}  // namespace

void volcano_erosion(SceneBuild& b) {
  const int n = lattice.n;
  lattice.make_rough_box(0, n, 0, n - 5, 0, n, b.L1);  // eroded top at level 15
  set_color(b.L1, BASE_ROCK);
  block_list.append_copy(b.L1);
  eroded_dike(b);
  restore_bounds();
}

void volcano_erosion_sedimentation(SceneBuild& b) {
  const int n = lattice.n;
  lattice.make_rough_box(0, n, 0, n - 5, 0, n, b.L1);
  set_color(b.L1, BASE_ROCK);
  lattice.y_max = 1.0001;
  // The sediment from the eroded surface (its rough bottom, not drawn) up to a flat top at
  // level 19; built with y_max 1.0001, so it rests 0.0001 above the rock.
  lattice.make_rough_box(0, n, n - 1, n - 5, 0, n, b.L2);
  set_color(b.L2, SEDIMENT);
  water_layer(1.0002, n - 1, n);
  block_list.append_copy(b.L2);
  block_list.append_copy(b.L1);
  eroded_dike(b);
  restore_bounds();
}

void volcano_erosion_sedimentation_faulting(SceneBuild& b) {
  const int n = lattice.n, nz = lattice.nz;
  // Sediment from the eroded surface up to a flat top at level 18.
  lattice.make_rough_box(0, n, n - 2, n - 5, 0, n, b.L1);
  set_color(b.L1, SEDIMENT);
  // The eroded base rock; its rough top becomes section_list.
  lattice.make_rough_box(0, n, 0, n - 5, 0, n, b.L2);
  set_color(b.L2, BASE_ROCK);
  b.L2.append_copy(b.L1);
  split_by_plane(b.L2, fault_plane, b.L5, b.L6);
  const int m = erosion_first::fault_trace_rows(b, 0.1999);
  // The upper row: the fault plane's line at the sediment's top (height 0.9).
  erosion_first::upper_trace_row(b, m, 0.3, 0.9);
  b.L1.clear();
  b.L2.clear();
  stitch_rows(b.P4, b.P2, m, b.L1);  // the fault face in the sediment
  set_color(b.L1, SEDIMENT);
  stitch_rows(b.P2, b.P3, m, b.L2);  // the fault face in the base rock
  set_color(b.L2, BASE_ROCK);
  lattice.make_plane_section(n - 8, n - 6, 0, nz, fault_plane, b.L3);  // the dike's band
  set_color(b.L3, VOLCANIC_ROCK);
  block_list.append_copy(b.L1);
  block_list.append_copy(b.L2);
  block_list.append_copy(b.L3);
  block_list.append_copy(b.L5);
  b.L1.clear();
  b.L2.clear();
  b.L3.clear();
  // Sediment on the hanging wall, from its eroded top at level 9 to a flat top at 12.
  lattice.make_rough_box(0, n, 12, 9, 0, n, b.L1);
  set_color(b.L1, SEDIMENT);
  lattice.make_rough_box(0, n, 4, 9, 0, n, b.L2);  // the hanging-wall rock, eroded at 9
  set_color(b.L2, BASE_ROCK);
  b.L2.append_copy(b.L1);
  split_by_plane(b.L2, fault_plane, b.L1, b.L3);
  shifted_list.append_copy(b.L3);
  lattice.z_min = -0.0001;
  lattice.z_max = 1.0001;
  lattice.y_min = -0.0001;
  cut_dike(b);
  displaced_eroded_dike(b, 17);
  restore_bounds();
}

void volcano_erosion_faulting(SceneBuild& b) {
  const int n = lattice.n, nz = lattice.nz;
  lattice.make_rough_box(0, n, 0, n - 5, 0, n, b.L1);  // its rough top is section_list
  set_color(b.L1, BASE_ROCK);
  split_by_plane(b.L1, fault_plane, b.L5, b.L6);
  const int m = erosion_first::fault_trace_rows(b, 0.198);
  stitch_rows(b.P2, b.P3, m, b.L2);  // the fault face in the base rock
  set_color(b.L2, BASE_ROCK);
  block_list.append_copy(b.L5);
  lattice.make_plane_section(n - 8, n - 6, 0, nz, fault_plane, b.L3);  // the dike's band
  set_color(b.L3, VOLCANIC_ROCK);
  block_list.append_copy(b.L3);
  block_list.append_copy(b.L2);
  b.L1.clear();
  b.L2.clear();
  b.L3.clear();
  eroded_hanging_wall(b);
  lattice.z_min = -0.0001;
  lattice.z_max = 1.0001;
  lattice.y_min = -0.0001;
  cut_dike(b);
  displaced_eroded_dike(b, 18);
  restore_bounds();
}

void volcano_erosion_faulting_sedimentation(SceneBuild& b) {
  const int n = lattice.n, nz = lattice.nz;
  lattice.make_rough_box(0, n, 0, n - 5, 0, n, b.L1);  // its rough top is section_list
  set_color(b.L1, BASE_ROCK);
  split_by_plane(b.L1, fault_plane, b.L5, b.L6);
  const int m = erosion_first::fault_trace_rows(b, 0.19999);
  stitch_rows(b.P2, b.P3, m, b.L2);  // the fault face in the base rock
  set_color(b.L2, BASE_ROCK);
  block_list.append_copy(b.L5);
  lattice.make_plane_section(n - 8, n - 6, 0, nz, fault_plane, b.L3);  // the dike's band
  set_color(b.L3, VOLCANIC_ROCK);
  block_list.append_copy(b.L2);
  block_list.append_copy(b.L3);
  b.L1.clear();
  b.L2.clear();
  // The eroded hanging wall and footwall, each under sediment up to level 18.
  eroded_covered_hanging_wall(b);
  lattice.z_min = -0.0002;
  lattice.z_max = 1.0002;
  lattice.y_min = -0.0001;
  lattice.y_max = 0.935;  // the dike's top, level 18, computed with it
  cut_dike(b);
  displaced_eroded_dike(b, 18);
  lattice.z_min = 0.0;
  lattice.z_max = 1.0;
  lattice.y_min = 0.0;
  water_layer(1.0001, n - 2, n - 1);  // levels 18 to 19; leaves y_max at 1.0
}
