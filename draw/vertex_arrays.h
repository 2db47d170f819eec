// A scene as GPU-ready vertex arrays: what a renderer draws, pass by pass, with no GL in
// sight. The browser edition uploads each pass as one buffer; a renderer without WebGL or
// a tool can draw the same arrays. Built natively and into the WebAssembly module alike.
//
// Layout of a vertex: FLOATS_PER_VERTEX (12) single-precision floats, in this order
//   0-2   position x, y, z (model space, the block is 0..1 x 0..1.2 x 0..1)
//   3-5   normal nx, ny, nz (not normalised; the renderer normalises after the model-view)
//   6-9   colour r, g, b, a (0..1, before lighting)
//   10    stripe coordinate: the height y, plus the stripe offset on the shifted list
//   11    texture index: TEXTURE_BASE (0) or TEXTURE_SEDIMENT (1) for the stripe image of
//         that material, NO_TEXTURE (-1) for none
//
// The passes, in the order a frame draws them (DrawPass):
//   PASS_CUBE     the wire cube: 12 edges as 24 line vertices (GL_LINES), grey, all with
//                 the normal of the last rock triangle (0, 0, 1 without rock), as the
//                 desktop's lines take the current normal. Drawn lit, opaque, only while
//                 "Draw cube" is ticked.
//   PASS_CONES    the volcano cones, triangles: per cone 16 stacks x 20 slices x 2 side
//                 triangles (the top stack's meet at the apex, so 20 of them have no
//                 area), then 20 base triangles facing down; in the colour the scene
//                 drew the cones in. Lit, opaque.
//   PASS_ROCK     block_list then shifted_list, triangles in list order, one normal per
//                 triangle from its corners in single precision. Lit.
//   PASS_OVERLAY  overlay_list (the water), triangles in list order, normal (0, 0, 1).
//                 Unlit and blended with its alpha in every display mode.
//
// The arrays are the same in every display mode; the mode changes only how PASS_ROCK is
// drawn:
//   Solid        lit colour, opaque (depth-tested, no blending);
//   Stripes      vertices with a texture index take the texel of their stripe image at
//                the stripe coordinate (the image's 32 texels span one unit, repeating,
//                linear) in place of their lit colour (replace mode: no lighting), keeping
//                the colour's alpha; the others stay lit colour; opaque;
//   Transparent  lit colour blended with its alpha, in array order (which is list order,
//                so it decides what shows through).
// Lighting everywhere it is on: one directional light with diffuse 1 and the global
// ambient 0.2 on the colour, clamped to 0..1.
#pragma once

#include <vector>

#include "geometry/model_codes.h"
#include "geometry/triangle_list.h"
#include "scene/scene_gl.h"

constexpr int FLOATS_PER_VERTEX = 12;
constexpr float NO_TEXTURE = -1.0f;
constexpr float TEXTURE_BASE = 0.0f;
constexpr float TEXTURE_SEDIMENT = 1.0f;

enum DrawPass { PASS_CUBE, PASS_CONES, PASS_ROCK, PASS_OVERLAY, PASS_COUNT };

// The cones' tessellation, as the desktop's glutSolidCone(base, height, 20, 16).
constexpr int CONE_SLICES = 20;
constexpr int CONE_STACKS = 16;
constexpr int CONE_TRIANGLES = CONE_STACKS * CONE_SLICES * 2 + CONE_SLICES;

// One volcano cone: base centre, base radius, height; its axis points up (+y).
struct Cone {
  double x, y, z, base, height;
};

// The cones a scene build stands up, recorded from the scene's GL calls (install it with
// set_scene_gl before building, reset() before each build). The recipes place each cone
// by translating to its base, turning the axis from +z to +y and drawing it, then undoing
// both: the recorder keeps the translation in effect, the cone's size at every cone and the
// colour the cones are drawn in (the last color4f).
class ConeRecorder : public SceneGl {
 public:
  std::vector<Cone> cones;
  float colour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  void polygon_mode_fill() override {}
  void color4f(float r, float g, float b, float a) override;
  void translated(double x, double y, double z) override;
  void rotated(double, double, double, double) override {}
  void solid_cone(double base, double height, int slices, int stacks) override;
  void reset();

 private:
  double at_[3] = {0.0, 0.0, 0.0};
};

// What a scene hands a renderer: one array per pass, FLOATS_PER_VERTEX floats a vertex.
struct DrawArrays {
  std::vector<float> pass[PASS_COUNT];
  int vertex_count(DrawPass p) const { return static_cast<int>(pass[p].size()) / FLOATS_PER_VERTEX; }
  // Triangles drawn: the cones', the rock's and the water's (zero-area ones included).
  int triangle_count() const {
    return (vertex_count(PASS_CONES) + vertex_count(PASS_ROCK) + vertex_count(PASS_OVERLAY)) / 3;
  }
};

// The scene's lists, stripe offset and cones as draw arrays, written into out (its arrays
// are cleared first and keep their capacity, so a rebuild allocates only when it grows).
void make_draw_arrays(const TriangleList& block, const TriangleList& shifted, const TriangleList& overlay,
                      double stripe_offset, const ConeRecorder& cones, DrawArrays& out);
