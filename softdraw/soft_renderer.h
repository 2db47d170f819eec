// A frame of the scene drawn without any graphics API: the browser edition's picture when
// the browser gives it no WebGL context, and natively for the tests.
//
// It draws what the page's WebGL renderer draws, the way that renderer does it:
// - the same vertices: one normal per rock triangle from its corners in single precision,
//   the stripe coordinate per corner, the cones of 20 slices and 16 stacks with their base
//   disk, the twelve edges of the wire cube;
// - the same order: cube lines, cones, rock (block list, then shifted list), water;
// - the same arithmetic in single precision: one transform per vertex, the light per
//   vertex (global ambient 0.2 plus diffuse 1, colour material), a depth test "less" with
//   depth writes on, the stripe textures sampled linearly with repeat in replace mode,
//   blending source alpha over one minus source alpha in list order;
// - the rasterisation rules of a GPU: pixel centres sampled, vertices snapped to 1/16
//   pixel, edges shared by two triangles drawn once (top-left rule), lines one pixel wide.
//
// Contracts:
// - nothing here reads or keeps the model's lists after pack_scene returns;
// - draw_frame resizes the canvas as asked and writes every pixel of it;
// - a canvas of 0 pixels in either direction is left empty, without drawing.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/triangle_list.h"

namespace softdraw {

struct Vertex {
  float position[3];
  float normal[3];
  float colour[4];
  float stripe;     // texture coordinate along the stripe image
  int texture;      // 0 base-rock stripes, 1 sediment stripes, -1 none
};

// One scene's vertices by draw pass; three vertices a triangle, two a line.
struct Scene {
  std::vector<Vertex> rock;     // lit; striped in "Stripes", blended in "Transparent"
  std::vector<Vertex> overlay;  // the water: unlit, always blended
  std::vector<Vertex> cones;    // lit, opaque
  std::vector<Vertex> cube;     // 12 lines, lit with the normal of the last rock triangle
};

// The vertices of a built scene.
// - block, shifted, overlay: the scene's lists, read in list order (may be empty);
// - cones: five numbers per cone (x, y, z of the base centre, base radius, height), as the
//   scene's volcano records them;
// - stripe_offset: added to the stripe coordinate of the shifted list.
Scene pack_scene(const TriangleList& block, const TriangleList& shifted, const TriangleList& overlay,
                 const std::vector<double>& cones, double stripe_offset);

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

// Draws one frame of `scene` into `canvas`, resized to width x height and cleared to white.
void draw_frame(Canvas& canvas, int width, int height, const Scene& scene, const StripeImages& stripes,
                const FrameState& frame);

}  // namespace softdraw
