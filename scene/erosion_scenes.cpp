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
//
// This file also holds the blocks of steps the other erosion-first groups reuse.
#include <algorithm>

#include "scene/erosion_blocks.h"
#include "scene/recipes.h"
#include "scene/scene_builder.h"

namespace erosion_first {

void eroded_base(TriangleList& out) {
  const int n = lattice.n;
  lattice.make_rough_box(0, n, 0, n - 5, 0, n, out);
  set_color(out, BASE_ROCK);
}

void covered_eroded_base(SceneBuild& b) {
  const int n = lattice.n;
  lattice.make_rough_box(0, n, n - 1, n - 5, 0, n, b.L1);
  set_color(b.L1, SEDIMENT);
  eroded_base(b.L2);
}

int fault_trace_rows(SceneBuild& b, double y3) {
  const SectionCount found = section_points(lattice.section_list, fault_plane, b.P1);
  // The rows take every entry the section wrote, the candidate it discarded last
  // included (itself a point of the trace), and keep room for their closing point.
  const int count = std::min(found.written, SECTION_CAPACITY - 1);
  sort_points(b.P1, count);
  for (int j = 0; j < count; ++j) {
    b.P2[j] = b.P1[j];
    b.P3[j] = {1.0, y3, b.P1[j].z};
  }
  b.P2[count] = {0.5, 0.7, 1.0};
  b.P3[count] = {1.0, 0.2, 1.0};
  return count + 2;
}

void upper_trace_row(SceneBuild& b, int m, double x, double y) {
  const int count = m - 2;
  for (int j = 0; j < count; ++j) b.P4[j] = {x, y, b.P1[j].z};
  b.P4[count] = {x, y, 1.0};
}

void dike_fault_face(SceneBuild& b) {
  const int n = lattice.n, nz = lattice.nz;
  lattice.make_plane_section(n - 8, n - 6, 0, nz, fault_plane, b.L3);
  set_color(b.L3, VOLCANIC_ROCK);
}

namespace {

// The sediment and the eroded rock under it, split by the fault: front part L5, back
// part L6. L2 ends holding the sediment followed by the rock.
void split_covered_base(SceneBuild& b) {
  covered_eroded_base(b);
  b.L2.append_copy(b.L1);
  split_by_plane(b.L2, fault_plane, b.L5, b.L6);
}

// The two strips of the footwall's fault surface under sediment: L1 across the sediment,
// from height 0.95 down to the eroded top's trace; L2 across the rock, from the trace down
// to the right face. section_list must hold the eroded top.
void covered_fault_strips(SceneBuild& b, double y3) {
  const int m = fault_trace_rows(b, y3);
  upper_trace_row(b, m);
  b.L1.clear();
  b.L2.clear();
  stitch_rows(b.P4, b.P2, m, b.L1);
  set_color(b.L1, SEDIMENT);
  stitch_rows(b.P2, b.P3, m, b.L2);
  set_color(b.L2, BASE_ROCK);
}

}  // namespace

void dike_crossed_covered_footwall(SceneBuild& b) {
  split_covered_base(b);
  dike_fault_face(b);
  covered_fault_strips(b, 0.1999);
  block_list.append_copy(b.L1);
  block_list.append_copy(b.L2);
  block_list.append_copy(b.L3);
  block_list.append_copy(b.L5);
  b.L1.clear();
  b.L2.clear();
  b.L3.clear();
}

void covered_hanging_wall(SceneBuild& b, int sediment_top, int rock_top) {
  const int n = lattice.n;
  lattice.make_rough_box(0, n, sediment_top, rock_top, 0, n, b.L1);
  set_color(b.L1, SEDIMENT);
  lattice.make_rough_box(0, n, 4, rock_top, 0, n, b.L2);
  set_color(b.L2, BASE_ROCK);
  b.L2.append_copy(b.L1);
  split_by_plane(b.L2, fault_plane, b.L1, b.L3);
  shifted_list.append_copy(b.L3);
}

void faulted_dike(SceneBuild& b, int drop_x0, int drop_y0, int drop_y1) {
  const int n = lattice.n;
  b.L1.clear();
  b.L2.clear();
  b.L3.clear();
  lattice.make_box(11, 12, 0, n - 2, 0, n, b.L4);
  set_color(b.L4, VOLCANIC_ROCK);
  split_by_plane(b.L4, fault_plane, b.L2, b.L3);
  block_list.append_copy(b.L2);
  b.L1.clear();
  b.L2.clear();
  b.L3.clear();
  lattice.y_max = 1.0005;
  lattice.make_box(drop_x0, drop_x0 + 1, drop_y0, drop_y1, 0, n, b.L1);
  set_color(b.L1, VOLCANIC_ROCK);
  split_by_plane(b.L1, fault_plane, b.L2, b.L3);
  shifted_list.append_copy(b.L3);
}

}  // namespace erosion_first

using namespace erosion_first;

void erosion(SceneBuild& b) {
  eroded_base(b.L1);
  block_list.clear();
  block_list.assign(b.L1);
}

void erosion_sedimentation(SceneBuild& b) {
  const int n = lattice.n;
  // The bodies of covered_eroded_base in the other order: section_list ends with the
  // sediment's flat top, which nothing here reads.
  eroded_base(b.L2);
  lattice.make_rough_box(0, n, n - 1, n - 5, 0, n, b.L1);
  set_color(b.L1, SEDIMENT);
  block_list.append_copy(b.L1);
  block_list.append_copy(b.L2);
  water_layer(1.0001, n - 1, n);
}

void erosion_sedimentation_faulting(SceneBuild& b) {
  split_covered_base(b);
  covered_fault_strips(b, 0.2);
  block_list.append_copy(b.L1);
  block_list.append_copy(b.L2);
  block_list.append_copy(b.L5);  // the footwall, rock and sediment
  b.L1.clear();
  b.L2.clear();
  covered_hanging_wall(b, 12, 8);
}

void erosion_sedimentation_faulting_volcano(SceneBuild& b) {
  const int n = lattice.n;
  erosion_sedimentation_faulting(b);
  volcanic_dike(b, &BlockLattice::make_box, 18, n - 8, -0.0001, 1.0001, 1.005);
  volcano_cones(0.925, 0.6);
  restore_bounds();
}

void erosion_sedimentation_volcano(SceneBuild& b) {
  const int n = lattice.n;
  covered_eroded_base(b);
  block_list.append_copy(b.L1);
  block_list.append_copy(b.L2);
  volcanic_dike(b, &BlockLattice::make_box, 11, n - 1, -0.0001, 1.0001, 1.0005);
  volcano_cones(0.575, 0.95);
  restore_bounds();
}

void erosion_sedimentation_volcano_faulting(SceneBuild& b) {
  dike_crossed_covered_footwall(b);
  covered_hanging_wall(b, 12, 8);
  lattice.z_min = -0.0001;
  lattice.z_max = 1.0001;
  lattice.y_min = -0.0001;  // y_max stays 1.0 for the dike's footwall part
  faulted_dike(b, 18, 4, 12);
  volcano_cones(0.925, 0.6);
  restore_bounds();
}
