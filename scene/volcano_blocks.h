// Blocks of steps shared by the recipes that begin with a volcano.
//
// Every block works on the build's own lists (SceneBuild) and on the global lists and
// lattice of the scene builder; each says which lists it leaves filled and which bounds it
// leaves changed.
#pragma once

#include "scene/recipes.h"

// The dike cut by the fault: its part in front of the plane, x stations 11..12 up to level
// `top` (n-6 or n-5), into block_list; its displaced part, x stations 18..19 on the
// dropped hanging wall (levels 4..8, built with y_max 1.005), behind the plane into
// shifted_list; and the three cones on the hanging wall at x 0.925, height 0.4.
// - Uses L1..L4 (L4 must be empty on entry); the bounds are restored at the end.
// - The first dike box is computed with y_max as the caller left it (1.0, or 1.0001
//   where sediment was just laid).
void faulted_volcano(SceneBuild& b, int top);

// The bare hanging wall of the volcano-faulted block: the part behind the plane of the box
// levels 4..8 (top 0.4), in base-rock colour, into shifted_list. Builds it in L1 (empty on
// entry) and leaves the two parts in L2 and L3.
void dropped_volcano_hanging_wall(SceneBuild& b);

// The grey band of the fault surface where it cuts the dike: the plane section of rows 12
// to 14 (heights 0.6 to 0.65) in volcanic-rock colour, into L1 (cleared first).
void dike_band(SceneBuild& b);
