// Blocks of steps shared by the scenes that begin with sedimentation, and the colours of
// their sediment.
//
// Every block works on the build's local lists (SceneBuild) and the global lists of the
// scene builder, exactly as the recipes that use it would step by step; where a block
// changes a lattice bound it says so, and the recipe restores it.
#pragma once

#include "geometry/block_lattice.h"
#include "geometry/plane_ops.h"
#include "geometry/triangle_list.h"
#include "scene/recipes.h"

// The footwall's face along the fault inside eroded sediment: a strip stitched between
// the trace of the last rough top (lattice.section_list) on the fault plane and the line
// where the plane meets the top of the base rock, (0.45, 0.75), at the same depths.
// - Appends to out, coloured SEDIMENT; uses build.P1 (the sorted trace) and build.P2.
// - Reads only the entries section_points wrote: on the start-up noise the eroded
//   sediment top gives 38 points and no discarded candidate, so 74 triangles.
// - Returns what section_points reported.
SectionCount sediment_fault_strip(SceneBuild& build, TriangleList& out);

// Base rock and eroded sediment (rough top at level 19, built with y_max 1.0001), cut by
// the fault: the footwall goes to build.L5, the hanging side to build.L6 (never drawn),
// the sediment's fault-face strip to build.L2. Leaves the rough sediment in work_list and
// its top in section_list; y_max is 1.0 afterwards. L1, L2, L5 and L6 must be empty.
void eroded_sedimented_footwall(SceneBuild& build);

// The hanging wall eight levels lower than the footwall: rock from level 4 to 7 and
// sediment from level 7 to 11, made with `box` (make_box for a flat sediment top,
// make_rough_box for an eroded one), each kept only behind the fault plane and appended
// to shifted_list, rock first. Clears L1, L2 and L3 before use; leaves y_max at 1.0001.
void sunken_hanging_wall(SceneBuild& build, BoxMaker box);

// The eroded fault scarp of the footwall between heights 0.75 and 0.4: a 9-row mesh of
// 320 base-rock triangles down the fault plane, its inner points pulled back into the
// footwall by the noise (never below 0.45). Pushed into mesh, then appended to block_list.
void deep_scarp_mesh(TriangleList& mesh);

// Base rock and a sediment layer from level 15 to 19 (made with `box` and y_max 1.0001,
// coloured SEDIMENT) in one list, build.base, cut by the fault: footwall in build.L5, the
// rest in build.L6. y_max is 1.0 afterwards.
void sedimented_footwall(SceneBuild& build, BoxMaker box);

// The front part of a dike at x stations 9 to 10 reaching level 18, for a dike that rose
// before the fault: built in build.L4 with z widened to -0.0001..1.0001, y_min -0.0001
// and y_max = y_top, cut by the fault, and its footwall part appended to block_list. The
// widened bounds stay set. L1, L2 and L3 are clear before and after; L4 must be empty.
void footwall_dike(SceneBuild& build, double y_top);

// The hanging wall's part of that dike, moved eight stations to +x with the sunken
// hanging wall: x stations 17 to 18, levels 4 to `top`, made with `box` and
// y_max = y_top (the other bounds as they are), coloured volcanic rock, and its part
// behind the fault appended to shifted_list. L1, L2 and L3 must be empty.
void sunken_dike(SceneBuild& build, BoxMaker box, int top, double y_top);

// An eroded, sedimented block that a dike crossed before the fault cut it: the eroded
// footwall, its fault face with the dike's grey trace between heights 0.7 and 0.75, the
// eroded sunken hanging wall and the footwall's part of the dike. Only the hanging
// wall's part of the dike is left to the recipe; the widened bounds stay set.
void eroded_footwall_with_dike(SceneBuild& build);
