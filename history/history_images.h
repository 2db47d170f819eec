// The drawing of a history as images: the block's four sides, the top surface and a
// vertical slice, each sampled into the rock at every texel's centre, in the Solid and
// Stripes looks of the recipes. One set of images serves every output (the page's WebGL,
// the snapshot tool's PNG and glTF).
//
// - Colours are the rock's own, unlit; air is transparent (alpha 0), and so is everything
//   above today's surface in a texel's column (Prepared::top_at). The renderer shades.
// - Stripes: the recipes' textures, 32 texels per unit of the height the rock was laid at,
//   linearly filtered and repeating (16 dark-and-light periods per unit): black and yellow
//   for the base rock, red and white for a red sediment, a sediment of another colour its own
//   colour and white. Volcanic rock is plain in both looks.
// - Rows run from the top of the image down (row 0 at y = BLOCK_TOP), as PNG stores them.
#pragma once

#include <cstdint>
#include <vector>

#include "history/history.h"

namespace geo {

enum class Look { solid = 0, stripes = 1 };

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4, row 0 first
};

// The colour a rock is drawn in, as four bytes.
void rock_colour(const Rock& rock, Look look, std::uint8_t out[4]);
// The Solid colour of sediment number `unit` (0 is the recipes' sediment), 0..1 each.
void sediment_colour(int unit, double out[3]);

// The block's sides: 0 is z = 0 (u along x), 1 is x = 1 (u along z), 2 is z = 1 (u along
// x), 3 is x = 0 (u along z); v from y = 0 up to BLOCK_TOP. width x height texels.
Image face_image(const Prepared& h, int face, int width, int height, Look look);

// A vertical slice through the block: across x at x = at (axis 0, u along z) or across z
// at z = at (axis 1, u along x).
Image slice_image(const Prepared& h, int axis, double at, int width, int height, Look look);

// Today's top surface: heights on an n x n grid of stations over x, z in 0..1 (index
// i + n * j for x_i, z_j), and the rock just under each station as an n x n image (row j
// = z_j, column i = x_i).
struct Surface {
  int n = 0;
  std::vector<double> heights;
  Image texture;
};
Surface top_surface(const Prepared& h, int n, Look look);

}  // namespace geo
