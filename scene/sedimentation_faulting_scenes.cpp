// Scenes that begin with sedimentation followed by faulting.
//
// The sedimented block (base rock to level 15, sediment from 15 to 19) is cut by the fault
// plane x + y = 1.2: the footwall in front of it keeps both layers in block_list, the
// hanging wall is rebuilt eight levels lower in shifted_list, whose strata are drawn
// displaced. The fault face the sunken hanging wall leaves bare is closed as the
// footwall's: with flat layers by a base-rock and a sediment plane section; when erosion
// follows the faulting, by a flat section up to 0.4, the worn scarp mesh from 0.4 to 0.75
// and the sediment strip up to the rough top. A later volcano stands in the hanging wall
// at x stations 18 to 19, cutting both walls, with cones unless erosion follows it.
#include "scene/recipes.h"
#include "scene/scene_builder.h"
#include "scene/sedimentation_blocks.h"

namespace {

constexpr BoxMaker BOX = &BlockLattice::make_box;
constexpr BoxMaker ROUGH_BOX = &BlockLattice::make_rough_box;

// Sedimentation, Faulting, Erosion up to its hanging wall: the eroded footwall with its
// worn scarp, and the eroded sunken hanging wall.
void worn_faulted_block(SceneBuild& b) {
  const int nz = lattice.nz;
  eroded_sedimented_footwall(b);
  deep_scarp_mesh(b.L7);
  lattice.make_plane_section(0, 9, 0, nz, fault_plane, b.L3);  // unworn face, 0 to 0.4
  set_color(b.L3, BASE_ROCK);
  block_list.append_copy(b.L3);
  block_list.append_copy(b.L2);
  block_list.append_copy(b.L5);
  sunken_hanging_wall(b, ROUGH_BOX);
}

}  // namespace

void sedimentation_faulting(SceneBuild& b) {
  const int nx = lattice.nx, nz = lattice.nz;
  sedimented_footwall(b, BOX);
  lattice.make_plane_section(0, nx - 5, 0, nz, fault_plane, b.L3);  // base rock, 0 to 0.75
  set_color(b.L3, BASE_ROCK);
  lattice.make_plane_section(15, 20, 0, 21, fault_plane, b.L2);  // sediment, 0.75 to 0.95
  set_color(b.L2, SEDIMENT);
  block_list.append_copy(b.L3);
  block_list.append_copy(b.L2);
  block_list.append_copy(b.L5);
  sunken_hanging_wall(b, BOX);
  lattice.y_max = 1.0;
}

void sedimentation_faulting_erosion(SceneBuild& b) {
  worn_faulted_block(b);
  lattice.y_max = 1.0;
}

void sedimentation_faulting_erosion_volcano(SceneBuild& b) {
  const int n = lattice.n;
  worn_faulted_block(b);
  volcanic_dike(b, BOX, 18, n - 10, -0.0001, 1.0001, 1.02);
  volcano_cones(0.925, 0.51, 0.505, 0.51);
  restore_bounds();
}

void sedimentation_faulting_volcano(SceneBuild& b) {
  const int n = lattice.n, nx = lattice.nx, nz = lattice.nz;
  sedimented_footwall(b, BOX);
  lattice.make_plane_section(0, nx - 5, 0, nz, fault_plane, b.L3);
  set_color(b.L3, BASE_ROCK);
  lattice.make_plane_section(n - 5, nx - 1, 0, nz, fault_plane, b.L2);
  set_color(b.L2, SEDIMENT);
  block_list.append_copy(b.L3);
  block_list.append_copy(b.L2);
  block_list.append_copy(b.L5);
  sunken_hanging_wall(b, BOX);
  // The dike reaches level 11, just above the sunken sediment's top.
  volcanic_dike(b, BOX, 18, n - 9, -0.0001, 1.0001, 1.0005);
  volcano_cones(0.925, 0.55);
  restore_bounds();
}

void sedimentation_faulting_volcano_erosion(SceneBuild& b) {
  const int n = lattice.n;
  worn_faulted_block(b);
  // Worn with the sediment around it: a rough top just above the eroded hanging wall.
  volcanic_dike(b, ROUGH_BOX, 18, n - 9, -0.0001, 1.0001, 1.02);
  restore_bounds();
}
