// What GL really drew, read back without pixels: GL feedback mode.
//
// The probe runs a piece of drawing in feedback mode with a projection under which window
// x and y are model x and y times a power of two and window z is a fixed affine image of
// model z, so every vertex comes back in model coordinates. Tests use it to see the triangles the surface
// pass sends and the cones a recorded scene draws; the snapshot tool uses it to report
// the cones of a scene.
#pragma once

#include <GL/gl.h>

#include <functional>
#include <vector>

// Model coordinates the probe captures, on every axis; anything outside is clipped.
constexpr double PROBE_MIN = -1.0;
constexpr double PROBE_MAX = 3.0;

struct FeedbackVertex {
  double x, y, z;    // model coordinates
  float color[4];    // the colour after lighting
  float texture[4];  // s, t, r, q; zero unless the capture asked for texture coordinates
};

struct FeedbackPolygon {
  std::vector<FeedbackVertex> vertices;
};

// Runs draw in feedback mode and returns the polygons it produced, in drawing order.
// - The model-view matrix is the identity when draw starts, the polygon mode GL_FILL.
// - with_texture: report texture coordinates too (GL_3D_COLOR_TEXTURE, else GL_3D_COLOR).
// - Points, lines and pixel operations are skipped; polygons drawn in line mode therefore
//   do not appear.
// - draw may run more than once (the buffer grows until everything fits), so it must draw
//   the same each time.
// - Matrices, viewport, polygon mode, the other attributes and the render mode are as
//   before afterwards.
std::vector<FeedbackPolygon> capture_polygons(const std::function<void()>& draw,
                                              bool with_texture = false);

// Twice the area of a polygon (its fan from the first vertex), in model units.
double doubled_area(const FeedbackPolygon& polygon);

// A cone standing apex up: base centre, base radius, height.
struct ConeShape {
  double x, y, z, base, height;
};

// The cones a set of polygons forms, in the order their first polygon was drawn.
// - Polygons of zero area (below 1e-10) are dropped first: a replayed display list joins
//   the strips of a cone into one with degenerate triangles in between.
// - Polygons that share a corner, or whose boxes overlap, belong to one cone; distinct
//   cones must not touch.
// - Each cone is taken as standing upright (+y): its base lies at its lowest height, the
//   base centre is the mean of the distinct corners there, the radius their farthest
//   horizontal distance from it, the height from the base to the highest corner.
std::vector<ConeShape> reconstruct_cones(const std::vector<FeedbackPolygon>& polygons);

// The cones glCallList(list) draws.
std::vector<ConeShape> cones_in_display_list(GLuint list);
