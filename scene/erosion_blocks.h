// The blocks of steps that the erosion-first recipes share.
//
// An erosion-first scene never uses the prologue's flat base block: its base rock is a
// rough box whose top at level 15 is lowered at station (i, j) by noise[j] + noise[i], and
// sediment laid on it is a rough box with its levels reversed, so that the sediment's
// bottom follows the eroded surface exactly and its top is flat. Faulting splits these
// bodies by the fault plane: the footwall keeps its front part in block_list, its open
// face on the plane is closed by strips stitched between the eroded top's trace and
// straight lines on the plane, and the hanging wall is rebuilt lower down with only its
// back part kept, in shifted_list.
//
// Every block works on the lists of one build and on the global lists, and names the
// scratch lists it writes; none changes a bound unless it says so.
#pragma once

#include "scene/recipes.h"

namespace erosion_first {

// The base rock, x 0..n, levels 0..n-5, z 0..n, with its top at level 15 eroded, in
// base-rock colour, appended to out. section_list afterwards holds the eroded top.
void eroded_base(TriangleList& out);

// The eroded base rock under sediment: L1 the sediment, from the eroded surface up to a
// flat top at level 19; L2 the rock (eroded_base). The sediment is made first, so
// section_list ends with the eroded top.
void covered_eroded_base(SceneBuild& build);

// The rows the footwall's fault surface is stitched from. section_list must hold the
// eroded top at level 15.
// - P1: the crossing points of section_list with the fault plane, sorted by z.
// - P2: those points, then the closing point (0.5, 0.7, 1.0), on the plane.
// - P3: the same z on the block's right face, (1.0, y3, z), then (1.0, 0.2, 1.0).
// - Every entry section_points wrote is used and no other: the points it kept and the
//   candidate it discarded right after them (with the start-up noise 38 + 1).
// Returns the m that stitches two of these rows: their point count plus one (41 with the
// start-up noise, so each strip has 78 triangles).
int fault_trace_rows(SceneBuild& build, double y3);

// P4: a straight line of the fault plane, (x, y), by default at height 0.95 (x 0.25),
// at the z of the trace row's points, closed by (x, y, 1.0). m is what fault_trace_rows
// returned.
void upper_trace_row(SceneBuild& build, int m, double x = 0.25, double y = 0.95);

// The piece of the fault surface where the dike crosses it, rows n-8 to n-6 (heights 0.6
// to 0.65 with the default bounds) over the whole depth, in the dike's grey; into L3.
void dike_fault_face(SceneBuild& build);

// The eroded, sediment-covered footwall with a dike crossing the fault, in block_list: the
// sediment's and the rock's fault strips (lower row at 0.1999), the dike's grey piece of
// the fault surface, then the footwall's rock and sediment. Uses L1, L2, L3, L5, L6 and
// leaves L1 to L3 empty; the part behind the plane (L6) is never drawn.
void dike_crossed_covered_footwall(SceneBuild& build);

// A hanging wall under sediment, into shifted_list: sediment from a rough bottom at level
// rock_top up to a flat top at level sediment_top, over rock from level 4 to a rough top
// at rock_top; their parts behind the plane. Uses L1, L2, L3.
void covered_hanging_wall(SceneBuild& build, int sediment_top, int rock_top);

// The bare hanging wall, rock from level 4 to a rough top at level 9; its part behind the
// plane into shifted_list. Uses L1, L2, L3.
void bare_hanging_wall(SceneBuild& build);

// Sediment laid after the faulting, all into shifted_list: on the hanging wall from its
// eroded top at level 9, on the footwall from its eroded top at level 15, both up to a
// flat top at level 18. Uses L1, L2, L3.
void sediment_after_faulting(SceneBuild& build);

// A dike that the fault has cut, x stations 11..12 before the faulting.
// - Footwall part: the box x 11..12, levels 0..n-2 built with the bounds as the caller set
//   them, into L4 (empty on entry); its front part into block_list.
// - Dropped part: the box x drop_x0..drop_x0+1, levels drop_y0..drop_y1 built with y_max
//   1.0005; its back part into shifted_list.
// The caller widens the z and y bounds first and restores them afterwards; y_max is left
// at 1.0005. Uses L1 to L4.
void faulted_dike(SceneBuild& build, int drop_x0, int drop_y0, int drop_y1);

}  // namespace erosion_first
