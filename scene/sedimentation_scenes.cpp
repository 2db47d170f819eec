// Scenes that begin with sedimentation: sedimentation alone, and sedimentation followed by
// erosion; also the blocks of steps that every sedimentation-first scene shares.
//
// How these scenes show the processes:
// - Sedimentation is one red-brown layer from level 15 (the top of the base rock) to level
//   19, built with y_max raised to 1.0001 so that its bottom sits just above the base rock
//   and the two surfaces never coincide. Water stands on it only while it is the sole
//   process.
// - Erosion replaces the sediment box by a rough box whose top follows the noise field,
//   between about 0.85 and 0.95.
// - Faulting keeps the footwall (x + y <= 1.2) in block_list and rebuilds the hanging wall
//   eight levels lower in shifted_list, keeping only its part behind the fault plane. The
//   footwall's fault face is closed with plane sections, with a strip up to the rough top
//   where the sediment is eroded, and with a noisy mesh where the scarp itself is worn.
// - A volcano is a grey dike one x station wide through the whole depth with three cones on
//   it; a rough dike without cones when erosion follows it. When faulting follows it, the
//   hanging wall's part of the dike moves eight stations to +x with the hanging wall.
#include "render/noise_field.h"
#include "scene/recipes.h"
#include "scene/scene_builder.h"
#include "scene/sedimentation_blocks.h"

namespace {

constexpr BoxMaker BOX = &BlockLattice::make_box;
constexpr BoxMaker ROUGH_BOX = &BlockLattice::make_rough_box;

// Sedimentation, Erosion, Faulting up to its hanging wall; the recipes with a volcano
// after it go on from here.
void eroded_faulted_block(SceneBuild& b) {
  const int n = lattice.n, nz = lattice.nz;
  eroded_sedimented_footwall(b);
  lattice.make_plane_section(0, n - 4, 0, nz, fault_plane, b.L3);  // base rock, 0 to 0.75
  set_color(b.L3, BASE_ROCK);
  block_list.append_copy(b.L3);
  block_list.append_copy(b.L2);
  block_list.append_copy(b.L5);
  sunken_hanging_wall(b, ROUGH_BOX);
}

}  // namespace

// ---- Blocks shared by the sedimentation-first scenes --------------------------------------

SectionCount sediment_fault_strip(SceneBuild& b, TriangleList& out) {
  // Down to where the fault plane meets the top of the base rock. The strip follows the
  // whole trace: 38 points on the start-up noise, and no discarded candidate after them.
  const SectionCount found = trace_strip(b, 0.45, 0.75, out);
  set_color(out, SEDIMENT);
  return found;
}

void eroded_sedimented_footwall(SceneBuild& b) {
  const int n = lattice.n;
  lattice.make_box(0, n, 0, n - 5, 0, n, b.L1);
  set_color(b.L1, BASE_ROCK);
  lattice.y_max = 1.0001;
  lattice.make_rough_box(0, n, n - 5, n - 1, 0, n, work_list);
  set_color(work_list, SEDIMENT);
  lattice.y_max = 1.0;
  b.L1.append_copy(work_list);
  split_by_plane(b.L1, fault_plane, b.L5, b.L6);
  sediment_fault_strip(b, b.L2);  // section_list: the rough sediment top just made
}

void sunken_hanging_wall(SceneBuild& b, BoxMaker box) {
  const int n = lattice.n;
  b.L1.clear();
  b.L2.clear();
  b.L3.clear();
  lattice.make_box(0, n, 4, 7, 0, n, b.L1);
  set_color(b.L1, BASE_ROCK);
  split_by_plane(b.L1, fault_plane, b.L2, b.L3);
  shifted_list.append_copy(b.L3);
  b.L1.clear();
  b.L2.clear();
  b.L3.clear();
  lattice.y_max = 1.0001;
  (lattice.*box)(0, n, 7, 11, 0, n, b.L1);
  set_color(b.L1, SEDIMENT);
  split_by_plane(b.L1, fault_plane, b.L2, b.L3);
  shifted_list.append_copy(b.L3);
}

void deep_scarp_mesh(TriangleList& mesh) {
  constexpr int ROWS = 9, COLUMNS = 21;
  // How far the noise pulls an inner point back into the footwall, per unit of noise.
  constexpr double PULL = 0.8333333333333334;
  Vec3 deep_scarp_grid[ROWS][COLUMNS];  // all (0, 0, 0)
  for (int r = 1; r <= 7; ++r) {
    const double x = 0.45 + 0.05 * r;
    const double y = 0.75 - 0.05 * r;
    for (int c = 1; c <= 19; ++c) {
      Vec3& g = deep_scarp_grid[r][c];
      g = Vec3(static_cast<float>(x - noise_values[r] * PULL),
               static_cast<float>(y - noise_values[c] * PULL), static_cast<float>(0.05 * c));
      if (g.y < 0.45) g.y = 0.45f;  // the wear reaches no lower than 0.45
    }
    deep_scarp_grid[r][0] = Vec3(static_cast<float>(x), static_cast<float>(y), 0.0f);
    deep_scarp_grid[r][20] = Vec3(static_cast<float>(x), static_cast<float>(y), 1.0f);
  }
  for (int c = 0; c < COLUMNS; ++c) {
    const float z = static_cast<float>(0.05 * c);
    deep_scarp_grid[0][c] = Vec3(0.45f, 0.75f, z);
    deep_scarp_grid[8][c] = Vec3(0.75f, 0.45f, z);
  }
  auto push = [&mesh](const Vec3& p0, const Vec3& p1, const Vec3& p2) {
    Triangle* t = mesh.push_new();
    t->p0 = Corner{p0.x, p0.y, p0.z};
    t->p1 = Corner{p1.x, p1.y, p1.z};
    t->p2 = Corner{p2.x, p2.y, p2.z};
  };
  for (int r = 0; r <= 7; ++r) {
    for (int c = 0; c <= 19; ++c) {
      const auto& row = deep_scarp_grid[r];
      const auto& below = deep_scarp_grid[r + 1];
      push(row[c], row[c + 1], below[c]);
      push(row[c + 1], below[c + 1], below[c]);
    }
  }
  set_color(mesh, BASE_ROCK);
  block_list.append_copy(mesh);
}

void sedimented_footwall(SceneBuild& b, BoxMaker box) {
  const int n = lattice.n;
  lattice.y_max = 1.0001;
  (lattice.*box)(0, n, n - 5, n - 1, 0, n, b.L1);
  set_color(b.L1, SEDIMENT);
  lattice.y_max = 1.0;
  b.base.append_copy(b.L1);  // base rock and sediment in one list
  split_by_plane(b.base, fault_plane, b.L5, b.L6);
}

void footwall_dike(SceneBuild& b, double y_top) {
  const int n = lattice.n;
  lattice.z_min = -0.0001;
  lattice.z_max = 1.0001;
  lattice.y_min = -0.0001;
  lattice.y_max = y_top;
  b.L1.clear();
  b.L2.clear();
  b.L3.clear();
  lattice.make_box(9, 10, 0, n - 2, 0, n, b.L4);
  set_color(b.L4, VOLCANIC_ROCK);
  split_by_plane(b.L4, fault_plane, b.L2, b.L3);
  block_list.append_copy(b.L2);
  b.L1.clear();
  b.L2.clear();
  b.L3.clear();
}

void sunken_dike(SceneBuild& b, BoxMaker box, int top, double y_top) {
  const int n = lattice.n;
  lattice.y_max = y_top;
  (lattice.*box)(17, 18, 4, top, 0, n, b.L1);
  set_color(b.L1, VOLCANIC_ROCK);
  split_by_plane(b.L1, fault_plane, b.L2, b.L3);
  shifted_list.append_copy(b.L3);
}

void eroded_footwall_with_dike(SceneBuild& b) {
  const int n = lattice.n, nz = lattice.nz;
  eroded_sedimented_footwall(b);
  lattice.make_plane_section(n - 6, n - 4, 0, nz, fault_plane, b.L3);  // dike trace, 0.7 to 0.75
  set_color(b.L3, VOLCANIC_ROCK);
  block_list.append_copy(b.L3);
  b.L3.clear();
  lattice.make_plane_section(0, n - 5, 0, nz, fault_plane, b.L3);  // base rock below it
  set_color(b.L3, BASE_ROCK);
  block_list.append_copy(b.L3);
  block_list.append_copy(b.L2);
  block_list.append_copy(b.L5);
  sunken_hanging_wall(b, ROUGH_BOX);
  footwall_dike(b, 1.0);
}

// ---- Recipes ------------------------------------------------------------------------------

// Also the scene of every sedimentation-first sequence that has no recipe of its own.
void sedimentation(SceneBuild& b) {
  const int n = lattice.n;
  lattice.y_max = 1.0001;
  lattice.make_box(0, n, n - 5, n - 1, 0, n, b.L1);
  set_color(b.L1, SEDIMENT_DENSE);
  block_list.append_copy(b.L1);
  block_list.append_copy(b.base);
  water_layer(1.0002, n - 1, n);
}

void sedimentation_erosion(SceneBuild& b) {
  const int n = lattice.n;
  block_list.clear();
  lattice.y_max = 1.0001;
  lattice.make_rough_box(0, n, n - 5, n - 1, 0, n, work_list);
  set_color(work_list, SEDIMENT);
  block_list.append_copy(work_list);
  block_list.append_copy(b.base);
  lattice.y_max = 1.0;
}

void sedimentation_erosion_faulting(SceneBuild& b) {
  eroded_faulted_block(b);
  lattice.y_max = 1.0;
}

void sedimentation_erosion_faulting_volcano(SceneBuild& b) {
  const int n = lattice.n;
  eroded_faulted_block(b);
  volcanic_dike(b, BOX, 18, n - 10, -0.0001, 1.0001, 1.02);
  volcano_cones(0.925, 0.51);
  restore_bounds();
}

void sedimentation_erosion_volcano(SceneBuild& b) {
  const int n = lattice.n;
  lattice.y_max = 1.0001;
  lattice.make_rough_box(0, n, n - 5, n - 1, 0, n, work_list);
  set_color(work_list, SEDIMENT);
  block_list.append_copy(work_list);
  block_list.append_copy(b.base);
  lattice.y_max = 1.0;
  volcanic_dike(b, BOX, 9, n - 2, -0.0001, 1.0001, 1.0);
  volcano_cones(0.475, 0.9, 0.91, 0.91);
  restore_bounds();
}

void sedimentation_erosion_volcano_faulting(SceneBuild& b) {
  eroded_footwall_with_dike(b);
  sunken_dike(b, BOX, 10, 1.02);
  volcano_cones(0.875, 0.51, 0.505, 0.51);
  restore_bounds();
}
