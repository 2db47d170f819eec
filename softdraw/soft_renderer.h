// A frame of the scene drawn without any graphics API: the browser edition's picture when
// the browser gives it no WebGL context, and natively for the tests.
//
// It draws the scene's draw arrays (draw/vertex_arrays.h), the ones the page's WebGL
// renderer uploads, the way that renderer draws them:
// - the same order: cube lines, cones, rock (block list, then shifted list), water;
// - the same arithmetic in single precision: one transform per vertex, the light per
//   vertex (global ambient 0.2 plus diffuse 1, colour material), a depth test "less" with
//   depth writes on, the stripe textures sampled linearly with repeat in replace mode,
//   blending source alpha over one minus source alpha in list order;
// - the rasterisation rules of a GPU: pixel centres sampled, vertices snapped to 1/16
//   pixel, edges shared by two triangles drawn once (top-left rule), lines one pixel wide.
//
// Contracts:
// - draw_frame reads the arrays only while it runs, and resizes the canvas as asked and
//   writes every pixel of it;
// - a canvas of 0 pixels in either direction is left empty, without drawing;
// - a pass whose length is not a whole number of primitives has its last, partial one
//   left out.
#pragma once

#include <cstdint>
#include <vector>

#include "draw/vertex_arrays.h"

namespace softdraw {

// The stripe images of "Stripes": RGB texels, sampled with repeat.
struct StripeImages {
  std::vector<std::uint8_t> base;      // texture 0
  std::vector<std::uint8_t> sediment;  // texture 1
};

enum class Mode { solid = 0, stripes = 1, transparent = 2 };

// One frame's state, as the WebGL renderer hands it to its shaders (single precision,
// column-major matrices): projection times model-view, the model-view alone for the
// normals, and the unit direction towards the light in eye space.
struct FrameState {
  float transform[16];
  float model_view[16];
  float light[3];
  bool draw_cube = true;
  Mode mode = Mode::solid;
};

// The picture: RGBA bytes, rows from the top, alpha always 255; and its depth buffer.
struct Canvas {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  std::vector<float> depth;  // rows from the bottom, as GL's window coordinates run
};

// Draws one frame of `arrays` into `canvas`, resized to width x height and cleared to white.
void draw_frame(Canvas& canvas, int width, int height, const DrawArrays& arrays, const StripeImages& stripes,
                const FrameState& frame);

}  // namespace softdraw
