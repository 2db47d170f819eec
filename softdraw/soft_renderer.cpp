// The frame: vertex stage, triangle and line rasterisation, the depth test, texturing and
// blending, in the order and the precision the page's WebGL renderer uses.
#include "softdraw/soft_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace softdraw {
namespace {

constexpr int SUBPIXEL = 16;  // vertices snap to 1/16 pixel, as GPUs snap them
constexpr float GLOBAL_AMBIENT = 0.2f;
// Past this many pixels from the origin a vertex is dropped with its primitive: the
// snapped edge functions must stay exact in 64 bits.
constexpr float FARTHEST_PIXEL = 1.0e7f;

// Window coordinates: pixels from the bottom left, depth from 0 (near) to 1 (far).
struct Point {
  float x, y, z;
};

Point project(const float m[16], const float p[3], int width, int height) {
  const float cx = m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12];
  const float cy = m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13];
  const float cz = m[2] * p[0] + m[6] * p[1] + m[10] * p[2] + m[14];
  const float cw = m[3] * p[0] + m[7] * p[1] + m[11] * p[2] + m[15];
  const float nx = cx / cw, ny = cy / cw, nz = cz / cw;
  return {(nx + 1.0f) * 0.5f * static_cast<float>(width), (ny + 1.0f) * 0.5f * static_cast<float>(height),
          nz * 0.5f + 0.5f};
}

bool drawable(const Point& p) {
  return std::fabs(p.x) < FARTHEST_PIXEL && std::fabs(p.y) < FARTHEST_PIXEL && std::isfinite(p.z);
}

float clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

std::uint8_t to_byte(float v) { return static_cast<std::uint8_t>(clamp01(v) * 255.0f + 0.5f); }

// The fixed-function light of a vertex: global ambient plus the diffuse term of one
// directional light, on the vertex's own colour; alpha kept.
// A vertex of the draw arrays: FLOATS_PER_VERTEX floats from `at`.
struct Vertex {
  const float* at;
  const float* position() const { return at; }
  const float* normal() const { return at + 3; }
  const float* colour() const { return at + 6; }
  float stripe() const { return at[10]; }
  int texture() const { return at[11] < 0.0f ? -1 : static_cast<int>(at[11]); }
};

void lit_colour(const FrameState& frame, const Vertex& v, float out[4]) {
  const float* m = frame.model_view;
  const float* n = v.normal();
  float ex = m[0] * n[0] + m[4] * n[1] + m[8] * n[2];
  float ey = m[1] * n[0] + m[5] * n[1] + m[9] * n[2];
  float ez = m[2] * n[0] + m[6] * n[1] + m[10] * n[2];
  const float length = std::sqrt(ex * ex + ey * ey + ez * ez);
  if (length > 0.0f) {
    ex /= length;
    ey /= length;
    ez /= length;
  }
  const float d = std::max(ex * frame.light[0] + ey * frame.light[1] + ez * frame.light[2], 0.0f);
  const float* c = v.colour();
  for (int k = 0; k < 3; ++k) out[k] = clamp01(c[k] * GLOBAL_AMBIENT + c[k] * d);
  out[3] = c[3];
}

// What a pass does to its fragments.
struct Pass {
  bool lit;
  bool blend;
  bool striped;
};

class Rasteriser {
 public:
  Rasteriser(Canvas& canvas, const StripeImages& stripes) : canvas_(canvas), stripes_(stripes) {}

  void triangles(const std::vector<float>& pass_data, const FrameState& frame, const Pass& pass) {
    const std::size_t count = pass_data.size() / FLOATS_PER_VERTEX;
    for (std::size_t i = 0; i + 2 < count; i += 3) {
      Corner3 c[3];
      for (int k = 0; k < 3; ++k) {
        const Vertex v{&pass_data[(i + k) * FLOATS_PER_VERTEX]};
        c[k].at = project(frame.transform, v.position(), canvas_.width, canvas_.height);
        if (pass.lit) {
          lit_colour(frame, v, c[k].colour);
        } else {
          for (int j = 0; j < 4; ++j) c[k].colour[j] = v.colour()[j];
        }
        c[k].stripe = v.stripe();
      }
      const int texture = pass.striped ? Vertex{&pass_data[i * FLOATS_PER_VERTEX]}.texture() : -1;
      triangle(c, texture, pass.blend);
    }
  }

  void lines(const std::vector<float>& pass_data, const FrameState& frame) {
    const std::size_t count = pass_data.size() / FLOATS_PER_VERTEX;
    for (std::size_t i = 0; i + 1 < count; i += 2) {
      const Vertex a{&pass_data[i * FLOATS_PER_VERTEX]}, b{&pass_data[(i + 1) * FLOATS_PER_VERTEX]};
      float colour[4];
      lit_colour(frame, a, colour);
      line(project(frame.transform, a.position(), canvas_.width, canvas_.height),
           project(frame.transform, b.position(), canvas_.width, canvas_.height), colour);
    }
  }

 private:
  struct Corner3 {
    Point at;
    float colour[4];
    float stripe;
  };

  // The pixel at column x of window row y (rows from the bottom): depth first, then colour
  // with or without blending.
  void fragment(int x, int y, float depth, const float colour[4], bool blend) {
    const std::size_t at = static_cast<std::size_t>(y) * canvas_.width + x;
    if (!(depth < canvas_.depth[at])) return;
    canvas_.depth[at] = depth;
    std::uint8_t* out = &canvas_.rgba[(static_cast<std::size_t>(canvas_.height - 1 - y) * canvas_.width + x) * 4];
    if (!blend) {
      for (int k = 0; k < 3; ++k) out[k] = to_byte(colour[k]);
      return;
    }
    const float a = clamp01(colour[3]);
    for (int k = 0; k < 3; ++k) {
      out[k] = to_byte(clamp01(colour[k]) * a + (static_cast<float>(out[k]) / 255.0f) * (1.0f - a));
    }
  }

  // Linear sampling of a stripe image with repeat, at texture coordinate s.
  void sample(int texture, float s, float out[3]) const {
    const std::vector<std::uint8_t>& image = texture == 0 ? stripes_.base : stripes_.sediment;
    const int texels = static_cast<int>(image.size() / 3);
    const float u = s * static_cast<float>(texels) - 0.5f;
    const float floor_u = std::floor(u);
    const float f = u - floor_u;
    int i0 = static_cast<int>(static_cast<std::int64_t>(floor_u) % texels);
    if (i0 < 0) i0 += texels;
    const int i1 = (i0 + 1) % texels;
    for (int k = 0; k < 3; ++k) {
      out[k] = (image[i0 * 3 + k] * (1.0f - f) + image[i1 * 3 + k] * f) / 255.0f;
    }
  }

  void triangle(Corner3 c[3], int texture, bool blend) {
    for (int k = 0; k < 3; ++k) {
      if (!drawable(c[k].at)) return;
    }
    std::int64_t X[3], Y[3];
    for (int k = 0; k < 3; ++k) {
      X[k] = std::llround(c[k].at.x * SUBPIXEL);
      Y[k] = std::llround(c[k].at.y * SUBPIXEL);
    }
    std::int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
    if (area == 0) return;
    // Counter-clockwise from here on, the inside on the left of every edge.
    int order[3] = {0, 1, 2};
    if (area < 0) {
      std::swap(order[1], order[2]);
      area = -area;
    }
    const Corner3* v[3] = {&c[order[0]], &c[order[1]], &c[order[2]]};
    const std::int64_t x[3] = {X[order[0]], X[order[1]], X[order[2]]};
    const std::int64_t y[3] = {Y[order[0]], Y[order[1]], Y[order[2]]};

    const int half = SUBPIXEL / 2;
    auto floor_div = [](std::int64_t a, std::int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); };
    // The first pixel whose centre is at or past lo, the last whose centre is at or before hi.
    auto first_pixel = [&](std::int64_t lo) { return static_cast<int>(-floor_div(half - lo, SUBPIXEL)); };
    auto last_pixel = [&](std::int64_t hi) { return static_cast<int>(floor_div(hi - half, SUBPIXEL)); };
    const int x_from = std::max(0, first_pixel(std::min({x[0], x[1], x[2]})));
    const int x_to = std::min(canvas_.width - 1, last_pixel(std::max({x[0], x[1], x[2]})));
    const int y_from = std::max(0, first_pixel(std::min({y[0], y[1], y[2]})));
    const int y_to = std::min(canvas_.height - 1, last_pixel(std::max({y[0], y[1], y[2]})));
    if (x_from > x_to || y_from > y_to) return;

    // Edge e runs from corner e to corner e + 1; its function is positive inside. A pixel
    // centre exactly on an edge belongs to the triangle only on a top or left edge, so two
    // triangles sharing an edge never both draw it.
    std::int64_t step_x[3], step_y[3], row_start[3], bias[3];
    const std::int64_t px0 = static_cast<std::int64_t>(x_from) * SUBPIXEL + half;
    const std::int64_t py0 = static_cast<std::int64_t>(y_from) * SUBPIXEL + half;
    for (int e = 0; e < 3; ++e) {
      const int a = e, b = (e + 1) % 3;
      const std::int64_t dx = x[b] - x[a], dy = y[b] - y[a];
      step_x[e] = -dy * SUBPIXEL;
      step_y[e] = dx * SUBPIXEL;
      row_start[e] = dx * (py0 - y[a]) - dy * (px0 - x[a]);
      const bool top_left = dy < 0 || (dy == 0 && dx < 0);
      bias[e] = top_left ? 0 : -1;
    }

    // Attributes as a + b1 (a1 - a0) + b2 (a2 - a0), b1 and b2 the weights of corners 1 and
    // 2 (the functions of the edges facing them over the area).
    const double inverse_area = 1.0 / static_cast<double>(area);
    const float z0 = v[0]->at.z, dz1 = v[1]->at.z - z0, dz2 = v[2]->at.z - z0;
    bool flat = true;
    for (int k = 0; k < 4; ++k) {
      flat = flat && v[0]->colour[k] == v[1]->colour[k] && v[0]->colour[k] == v[2]->colour[k];
    }
    const float s0 = v[0]->stripe, ds1 = v[1]->stripe - s0, ds2 = v[2]->stripe - s0;
    float colour[4];
    for (int k = 0; k < 4; ++k) colour[k] = v[0]->colour[k];

    for (int py = y_from; py <= y_to; ++py) {
      std::int64_t e0 = row_start[0], e1 = row_start[1], e2 = row_start[2];
      for (int px = x_from; px <= x_to; ++px) {
        if (e0 + bias[0] >= 0 && e1 + bias[1] >= 0 && e2 + bias[2] >= 0) {
          const float b1 = static_cast<float>(static_cast<double>(e2) * inverse_area);
          const float b2 = static_cast<float>(static_cast<double>(e0) * inverse_area);
          const float z = z0 + dz1 * b1 + dz2 * b2;
          if (z >= 0.0f && z <= 1.0f) {
            if (!flat) {
              for (int k = 0; k < 4; ++k) {
                const float a0 = v[0]->colour[k];
                colour[k] = a0 + (v[1]->colour[k] - a0) * b1 + (v[2]->colour[k] - a0) * b2;
              }
            }
            if (texture >= 0) sample(texture, s0 + ds1 * b1 + ds2 * b2, colour);
            fragment(px, py, z, colour, blend);
          }
        }
        e0 += step_x[0];
        e1 += step_x[1];
        e2 += step_x[2];
      }
      for (int e = 0; e < 3; ++e) row_start[e] += step_y[e];
    }
  }

  // A one-pixel line: along its longer direction, each pixel whose centre falls in
  // [start, end) gets the fragment where the line crosses that centre's column or row.
  void line(Point a, Point b, const float colour[4]) {
    if (!drawable(a) || !drawable(b)) return;
    const bool along_x = std::fabs(b.x - a.x) >= std::fabs(b.y - a.y);
    const float a_major = along_x ? a.x : a.y, b_major = along_x ? b.x : b.y;
    if (a_major == b_major) return;
    if (a_major > b_major) std::swap(a, b);
    const float from = along_x ? a.x : a.y, to = along_x ? b.x : b.y;
    const float across_from = along_x ? a.y : a.x, across_to = along_x ? b.y : b.x;
    const int major_size = along_x ? canvas_.width : canvas_.height;
    const int minor_size = along_x ? canvas_.height : canvas_.width;
    const int first = std::max(0, static_cast<int>(std::ceil(from - 0.5f)));
    const int end = std::min(major_size, static_cast<int>(std::ceil(to - 0.5f)));
    for (int m = first; m < end; ++m) {
      const float t = (static_cast<float>(m) + 0.5f - from) / (to - from);
      const int n = static_cast<int>(std::floor(across_from + t * (across_to - across_from)));
      if (n < 0 || n >= minor_size) continue;
      const float z = a.z + t * (b.z - a.z);
      if (z < 0.0f || z > 1.0f) continue;
      if (along_x) {
        fragment(m, n, z, colour, false);
      } else {
        fragment(n, m, z, colour, false);
      }
    }
  }

  Canvas& canvas_;
  const StripeImages& stripes_;
};

}  // namespace

void draw_frame(Canvas& canvas, int width, int height, const DrawArrays& arrays, const StripeImages& stripes,
                const FrameState& frame) {
  canvas.width = std::max(width, 0);
  canvas.height = std::max(height, 0);
  const std::size_t pixels = static_cast<std::size_t>(canvas.width) * canvas.height;
  canvas.rgba.assign(pixels * 4, 255);
  canvas.depth.assign(pixels, 1.0f);
  if (pixels == 0) return;
  Rasteriser r(canvas, stripes);
  if (frame.draw_cube) r.lines(arrays.pass[PASS_CUBE], frame);
  r.triangles(arrays.pass[PASS_CONES], frame, Pass{true, false, false});
  r.triangles(arrays.pass[PASS_ROCK], frame, Pass{true, frame.mode == Mode::transparent, frame.mode == Mode::stripes});
  r.triangles(arrays.pass[PASS_OVERLAY], frame, Pass{false, true, false});
}

}  // namespace softdraw
