// Scenes that begin with faulting and then erosion.
//
// Both sides of the fault get rough tops: the footwall's at level 15 (0.75 less the noise)
// and the hanging wall's at level 9 (0.45 less the noise), each built as a rough box and
// cut by the fault plane. The footwall's fault face is closed in three pieces that meet at
// heights 0.65 and 0.35: a strip stitched from the trace of the eroded top on the plane
// down to 0.65, a noisy mesh for the worn scarp between the two eroded tops, and a plane
// section below. Sediment laid later rests on the eroded tops (its rough bottoms are not
// drawn) and ends flat at level 18, all in shifted_list.
#include <algorithm>
#include <vector>

#include "render/noise_field.h"
#include "scene/faulting_blocks.h"
#include "scene/recipes.h"
#include "scene/scene_builder.h"

void eroded_faulted_base(SceneBuild& b) {
  const int n = lattice.n;
  lattice.make_rough_box(0, n, 0, n - 5, 0, n, b.L1);
  set_color(b.L1, BASE_ROCK);
  split_by_plane(b.L1, fault_plane, b.L5, b.L6);
  block_list.append_copy(b.L5);

  // From the trace of the eroded top down to the scarp's upper edge. On the start-up noise
  // field the section keeps 38 points and leaves one discarded candidate after them, a
  // repeat of a kept point: 39 entries, all stitched.
  b.L1.clear();
  trace_strip(b, 0.55, 0.65, b.L1);
  set_color(b.L1, BASE_ROCK);
  block_list.append_copy(b.L1);

  scarp_mesh(b);
  set_color(b.L7, BASE_ROCK);
  block_list.append_copy(b.L7);

  lattice.make_plane_section(0, 8, 0, lattice.nz, fault_plane, b.L2);
  set_color(b.L2, BASE_ROCK);
  block_list.append_copy(b.L2);
  b.L1.clear();
  b.L2.clear();
}

void scarp_mesh(SceneBuild& b, const ScarpMeshShape& shape) {
  constexpr int COLUMNS = 21;
  constexpr double FIVE_SIXTHS = 0.8333333333333334;
  if (shape.rows < 2 || shape.rows > SCARP_MAX_ROWS) return;
  const int last = shape.rows - 1;
  std::vector<Vec3> grid(shape.rows * COLUMNS);
  auto g = [&](int r, int c) -> Vec3& { return grid[r * COLUMNS + c]; };
  auto point = [](double x, double y, double z) {
    return Vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
  };

  for (int r = 1; r < last; ++r) {
    const double x = shape.top_x + 0.05 * r;
    const double y = shape.top_y - 0.05 * r;
    g(r, 0) = point(x, y, 0.0);
    g(r, COLUMNS - 1) = point(x, y, 1.0);
    // The x offset follows the row, the y offset the column.
    for (int c = 1; c < COLUMNS - 1; ++c)
      g(r, c) = point(x - FIVE_SIXTHS * noise_values[r],
                      std::max(y - FIVE_SIXTHS * noise_values[c], shape.floor_y), 0.05 * c);
  }
  for (int c = 0; c < COLUMNS; ++c) {
    g(0, c) = point(shape.top_x, shape.top_y, 0.05 * c);
    g(last, c) = point(shape.bottom_x, shape.bottom_y, 0.05 * c);
  }

  auto add = [&](const Vec3& p0, const Vec3& p1, const Vec3& p2) {
    Triangle* t = b.L7.push_new();
    t->p0 = Corner{p0.x, p0.y, p0.z};
    t->p1 = Corner{p1.x, p1.y, p1.z};
    t->p2 = Corner{p2.x, p2.y, p2.z};
  };
  for (int r = 0; r < last; ++r) {
    for (int c = 0; c < COLUMNS - 1; ++c) {
      add(g(r, c), g(r, c + 1), g(r + 1, c));
      add(g(r, c + 1), g(r + 1, c + 1), g(r + 1, c));
    }
  }
}

void eroded_hanging_wall(SceneBuild& b) {
  const int n = lattice.n;
  lattice.make_rough_box(0, n, 4, 9, 0, n, b.L1);
  set_color(b.L1, BASE_ROCK);
  split_by_plane(b.L1, fault_plane, b.L2, b.L3);
  shifted_list.append_copy(b.L3);
}

void eroded_covered_hanging_wall(SceneBuild& b) {
  const int n = lattice.n;
  // With the top index below the bottom one the rough face is the sediment's bottom,
  // following the eroded top it rests on, and is left out.
  lattice.make_rough_box(0, n, n - 2, 9, 0, n, b.L1);
  set_color(b.L1, SEDIMENT);
  lattice.make_rough_box(0, n, 4, 9, 0, n, b.L2);
  set_color(b.L2, BASE_ROCK);
  b.L2.append_copy(b.L1);
  split_by_plane(b.L2, fault_plane, b.L1, b.L3);
  shifted_list.append_copy(b.L3);
  b.L1.clear();
  b.L2.clear();
  b.L3.clear();
  lattice.make_rough_box(0, n, n - 2, n - 5, 0, n, b.L1);
  set_color(b.L1, SEDIMENT);
  split_by_plane(b.L1, fault_plane, b.L2, b.L3);
  shifted_list.append_copy(b.L2);
}

void faulting_erosion(SceneBuild& b) {
  eroded_faulted_base(b);
  eroded_hanging_wall(b);
}

void faulting_erosion_sedimentation(SceneBuild& b) {
  const int n = lattice.n;
  eroded_faulted_base(b);
  eroded_covered_hanging_wall(b);
  water_layer(1.0001, n - 2, n - 1);
}

void faulting_erosion_sedimentation_volcano(SceneBuild& b) {
  const int n = lattice.n;
  eroded_faulted_base(b);
  eroded_covered_hanging_wall(b);
  volcanic_dike(b, &BlockLattice::make_box, 17, n - 2, -0.0002, 1.0002, 1.005);
  volcano_cones(0.875, 0.9);
  restore_bounds();
}

void faulting_erosion_volcano(SceneBuild& b) {
  const int n = lattice.n;
  eroded_faulted_base(b);
  eroded_hanging_wall(b);
  volcanic_dike(b, &BlockLattice::make_box, 18, n - 12, -0.0001, 1.0001, 1.02);
  volcano_cones(0.925, 0.4);
  restore_bounds();
}

// The dike and cones of faulting, erosion, volcano, buried under the sediment and water.
void faulting_erosion_volcano_sedimentation(SceneBuild& b) {
  const int n = lattice.n;
  eroded_faulted_base(b);
  eroded_covered_hanging_wall(b);
  water_layer(1.0001, n - 2, n - 1);
  volcanic_dike(b, &BlockLattice::make_box, 18, n - 12, -0.0002, 1.0002, 1.02);
  volcano_cones(0.925, 0.4);
  restore_bounds();
}
