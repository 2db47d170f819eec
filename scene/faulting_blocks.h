// The blocks of steps that build a block cut by the fault x + y = 1.2: the footwall in
// front of the plane (x + y <= 1.2) stays where it is, in block_list, with the fault face
// inside it closed; the hanging wall behind the plane is rebuilt lower, from level 4 to
// level 9, and goes to shifted_list so that its strata are drawn displaced. No triangle is
// ever moved: each body is built at its final place and only its own side of a split is
// kept.
//
// The faulting-first recipes are made of these blocks; recipes of other groups that fault
// an eroded block use them too. Every block works on the lists of one build (SceneBuild)
// and on the global lists, and names the scratch lists it touches.
#pragma once

#include "scene/recipes.h"

// The footwall of the flat base rock and the fault face inside it.
// - Splits build.base: its front part (L5) goes to block_list after the fault face (L1),
//   the plane section of rows 0..nx-5 (heights 0 to 0.75) in base-rock colour. The back
//   part (L6) is left undrawn.
// - Uses L1, L5, L6; leaves the bounds as they are.
void faulted_base(SceneBuild& build);

// The bare hanging wall: the back part of the box from level 4 to 9, in base-rock colour,
// replaces shifted_list. Uses L2 and L3.
void dropped_hanging_wall(SceneBuild& build);

// The hanging wall under its sediment, and the sediment on the footwall, all into
// shifted_list.
// - box is &BlockLattice::make_box for flat sediment tops or &BlockLattice::make_rough_box
//   for eroded ones; it builds the two sediment bodies only (the rock stays flat-topped).
// - Hanging wall: sediment from level 9 to nx-3 (18) over rock from level 4 to 9, back part
//   kept. Footwall: sediment from level n-5 to n-2 (15 to 18) built with y_max 1.0001 so
//   that it clears the footwall's top, front part kept.
// - Uses L1, L2, L3, L5, L6. Leaves y_max at 1.0001: the recipe restores it.
void covered_hanging_wall(SceneBuild& build, BoxMaker box);

// The eroded footwall and its fault face in three pieces: a strip from the trace of the
// eroded top on the plane down to height 0.65, the noisy scarp mesh from 0.65 to 0.35,
// and a plane section from 0.35 down to the bottom.
// - Builds its own rough-topped base rock (build.base is not used); its front part goes to
//   block_list first, then the strip, the mesh and the section.
// - The trace is read from what section_points wrote: with the start-up noise field that
//   is 38 points and one discarded candidate, 39 entries, stitched into 38 quads.
// - Uses L1, L2, L5, L6, L7, P1, P2; leaves the bounds as they are.
void eroded_faulted_base(SceneBuild& build);

// The shape of a scarp mesh: a grid of `rows` rows by 21 columns (z = 0.05 * column) whose
// first and last rows are straight lines along z and whose inner rows step down the fault
// plane by 0.05 in x and y per row, with their inner points pushed into the footwall by
// the noise.
struct ScarpMeshShape {
  int rows;                   // 2 to SCARP_MAX_ROWS
  double top_x, top_y;        // row 0; inner row r lies at (top_x + 0.05 r, top_y - 0.05 r)
  double bottom_x, bottom_y;  // the last row
  double floor_y;             // no inner point lies lower than this
};
constexpr int SCARP_MAX_ROWS = 9;

// The worn fault face of an eroded footwall between the strip above it (height 0.65) and
// the plane section below it (height 0.35): 7 rows, 240 triangles, all on the plane or on
// its footwall side.
constexpr ScarpMeshShape ERODED_FAULT_SCARP{7, 0.55, 0.65, 0.85, 0.35, 0.35};

// Appends the scarp mesh of `shape` to build.L7: 2 * 20 * (rows - 1) triangles, uncoloured.
// - Inner point of row r, column c (both not on the border):
//   (X - 5/6 noise_values[r], max(Y - 5/6 noise_values[c], floor_y), 0.05 c), with (X, Y)
//   the row's point on the plane; the border columns lie at (X, Y, 0) and (X, Y, 1).
// - Reads noise_values entries 1..rows-2 and 1..19. Corners are computed in double and
//   stored in single precision, as the grid is.
// - A shape with rows outside 2..SCARP_MAX_ROWS adds nothing.
void scarp_mesh(SceneBuild& build, const ScarpMeshShape& shape = ERODED_FAULT_SCARP);

// The bare hanging wall, eroded: the back part of the rough box from level 4 to 9 (top at
// 0.45 - noise), in base-rock colour, appended to shifted_list. Uses L1, L2, L3.
void eroded_hanging_wall(SceneBuild& build);

// The eroded hanging wall and footwall, each under sediment resting on its eroded top and
// ending flat at level 18 (0.9), all appended to shifted_list.
// - Hanging wall: the rough rock box from level 4 to 9 with the sediment from its rough
//   top up to n-2 appended to it, back part kept.
// - Footwall: sediment from its rough bottom at level 15 up to n-2, front part kept.
// - The sediment bodies have no bottom face (the eroded tops below are drawn instead).
// - Built with the bounds as they are (y_max 1.0). Uses L1, L2, L3.
void eroded_covered_hanging_wall(SceneBuild& build);
