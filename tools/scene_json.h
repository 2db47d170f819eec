// The built scene as JSON: what the triangle lists hold, the lattice bounds after the
// build and the cones the scene's display list draws.
//
//   { "sequence": [p1, p2, p3, p4],
//     "stripe_offset": s,
//     "lattice_bounds": {"x_min": .., "x_max": .., "y_min": .., "y_max": .., "z_min": .., "z_max": ..},
//     "cones": [{"base_centre": [x, y, z], "base_radius": r, "height": h}, ...],
//     "block_list": [{"corners": [x0, y0, z0, x1, y1, z1, x2, y2, z2],
//                     "r": .., "g": .., "b": .., "a": .., "material": m}, ...],
//     "shifted_list": [...], "overlay_list": [...] }
//
// Lists and cones are in their drawing order. Numbers are written with 17 significant
// digits, so every double reads back exactly; a non-finite value is written as null.
#pragma once

#include <cstdio>
#include <vector>

#include "render/feedback_probe.h"

void write_scene_json(std::FILE* out, const int (&sequence)[4], const std::vector<ConeShape>& cones);
