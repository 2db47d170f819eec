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
#include "scene/recipes.h"
#include "scene/scene_builder.h"
#include "scene/sedimentation_blocks.h"

namespace {

constexpr BoxMaker BOX = &BlockLattice::make_box;
constexpr BoxMaker ROUGH_BOX = &BlockLattice::make_rough_box;

}  // namespace

void sedimentation_volcano(SceneBuild& b) {
  const int n = lattice.n;
  lattice.y_max = 1.0001;
  lattice.make_box(0, n, n - 5, n - 1, 0, n, b.L1);
  set_color(b.L1, SEDIMENT_DENSE);
  block_list.append_copy(b.L1);
  block_list.append_copy(b.base);
  // Level 19 of the widened bounds lies just above the sediment top.
  volcanic_dike(b, BOX, 9, n - 1, -0.0001, 1.0001, 1.0005);
  volcano_cones(0.475, 0.95);
  restore_bounds();
}

void sedimentation_volcano_faulting(SceneBuild& b) {
  const int n = lattice.n, nx = lattice.nx, nz = lattice.nz;
  sedimented_footwall(b, BOX);
  b.L1.clear();
  lattice.make_plane_section(n - 6, n - 4, 0, nz, fault_plane, b.L1);  // dike trace, 0.7 to 0.75
  set_color(b.L1, VOLCANIC_ROCK);
  // The base-rock face covers the trace's band as well, with identical triangles; the
  // trace is drawn first, so the grey shows.
  lattice.make_plane_section(0, nx - 5, 0, nz, fault_plane, b.L3);
  set_color(b.L3, BASE_ROCK);
  lattice.make_plane_section(n - 5, nx - 1, 0, nz, fault_plane, b.L2);  // sediment, 0.75 to 0.95
  set_color(b.L2, SEDIMENT);
  block_list.append_copy(b.L3);
  block_list.append_copy(b.L1);
  block_list.append_copy(b.L2);
  block_list.append_copy(b.L5);
  sunken_hanging_wall(b, BOX);
  footwall_dike(b, 1.0001);
  sunken_dike(b, BOX, 11, 1.005);
  volcano_cones(0.875, 0.55);
  restore_bounds();
}

void sedimentation_volcano_faulting_erosion(SceneBuild& b) {
  const int n = lattice.n, nz = lattice.nz;
  sedimented_footwall(b, ROUGH_BOX);
  b.L1.clear();
  sediment_fault_strip(b, b.L1);  // section_list: the rough sediment top just made
  deep_scarp_mesh(b.L7);
  lattice.make_plane_section(0, 9, 0, nz, fault_plane, b.L2);  // unworn face, 0 to 0.4
  set_color(b.L2, BASE_ROCK);
  block_list.append_copy(b.L2);
  block_list.append_copy(b.L1);
  block_list.append_copy(b.L5);
  sunken_hanging_wall(b, ROUGH_BOX);
  // Worn after the faulting, the footwall's dike is whole, its rough top at 0.79 less the
  // noise.
  volcanic_dike(b, ROUGH_BOX, 9, n - 4, -0.0001, 1.0001, 0.99);
  b.L1.clear();
  b.L2.clear();
  b.L3.clear();
  sunken_dike(b, ROUGH_BOX, 11, 1.03);
  restore_bounds();
}

void sedimentation_volcano_erosion(SceneBuild& b) {
  const int n = lattice.n;
  lattice.y_max = 1.0001;
  lattice.make_rough_box(0, n, n - 5, n - 1, 0, n, work_list);
  set_color(work_list, SEDIMENT);
  block_list.append_copy(work_list);
  block_list.append_copy(b.base);
  volcanic_dike(b, ROUGH_BOX, 9, n - 1, -0.0001, 1.0001, 1.03);
  restore_bounds();
}

void sedimentation_volcano_erosion_faulting(SceneBuild& b) {
  eroded_footwall_with_dike(b);
  sunken_dike(b, ROUGH_BOX, 11, 1.03);
  restore_bounds();
}
