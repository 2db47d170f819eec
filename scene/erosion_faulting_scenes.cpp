// Scenes that begin with erosion followed by faulting.
//
// The eroded base rock is cut by the fault: its front part, the footwall, stays in
// block_list with its fault face closed by one strip from the eroded top's trace down to
// where the plane leaves the right face; the hanging wall is a new rough-topped box from
// level 4 to level 9, six levels below the footwall's eroded top, kept behind the plane in
// shifted_list. Sediment laid after the faulting covers both walls up to one flat top at
// level 18 and goes entirely to shifted_list; water stands on it only when sedimentation
// is the last process. A volcano after the faulting is a dike through both walls.
#include "scene/erosion_blocks.h"
#include "scene/faulting_blocks.h"
#include "scene/recipes.h"
#include "scene/scene_builder.h"

namespace erosion_first {

// The same steps as the faulting group's eroded hanging wall.
void bare_hanging_wall(SceneBuild& b) { ::eroded_hanging_wall(b); }

// The same steps as the faulting group's eroded, covered hanging wall (with the
// footwall's sediment).
void sediment_after_faulting(SceneBuild& b) { ::eroded_covered_hanging_wall(b); }

}  // namespace erosion_first

using namespace erosion_first;

namespace {

// The eroded footwall and its fault strip, in block_list; L1 and L2 left empty. The
// eroded rock behind the fault (L6) is never drawn.
void eroded_footwall(SceneBuild& b) {
  eroded_base(b.L1);
  split_by_plane(b.L1, fault_plane, b.L5, b.L6);
  block_list.append_copy(b.L5);
  const int m = fault_trace_rows(b, 0.2);
  stitch_rows(b.P2, b.P3, m, b.L2);
  set_color(b.L2, BASE_ROCK);
  block_list.append_copy(b.L2);
  b.L1.clear();
  b.L2.clear();
}

// Both walls under the sediment laid after the faulting, without the water.
void covered_faulted_block(SceneBuild& b) {
  eroded_footwall(b);
  sediment_after_faulting(b);
}

}  // namespace

void erosion_faulting(SceneBuild& b) {
  eroded_footwall(b);
  bare_hanging_wall(b);
}

void erosion_faulting_sedimentation(SceneBuild& b) {
  const int n = lattice.n;
  covered_faulted_block(b);
  water_layer(1.0001, n - 2, n - 1);
}

void erosion_faulting_sedimentation_volcano(SceneBuild& b) {
  const int n = lattice.n;
  covered_faulted_block(b);
  volcanic_dike(b, &BlockLattice::make_box, 17, n - 2, -0.0002, 1.0002, 1.0005);
  volcano_cones(0.875, 0.9);
  restore_bounds();
}

void erosion_faulting_volcano(SceneBuild& b) {
  const int n = lattice.n;
  erosion_faulting(b);
  volcanic_dike(b, &BlockLattice::make_box, 18, n - 12, -0.0001, 1.0001, 1.02);
  volcano_cones(0.925, 0.4);
  restore_bounds();
}

void erosion_faulting_volcano_sedimentation(SceneBuild& b) {
  const int n = lattice.n;
  covered_faulted_block(b);
  water_layer(1.0001, n - 2, n - 1);
  volcanic_dike(b, &BlockLattice::make_box, 18, n - 12, -0.0001, 1.0001, 1.02);
  volcano_cones(0.925, 0.4);
  restore_bounds();
}
