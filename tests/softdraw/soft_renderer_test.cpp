// The software renderer on hand-built draw arrays, in normalised device coordinates (the
// transform and the model-view are the identity).
#include "softdraw/soft_renderer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "render/stripe_images.h"

namespace {

using softdraw::Canvas;
using softdraw::FrameState;
using softdraw::Mode;
using softdraw::StripeImages;
using Vertex = std::array<float, FLOATS_PER_VERTEX>;

constexpr int W = 64, H = 48;

FrameState identity_frame(Mode mode = Mode::solid) {
  FrameState f{};
  for (int k = 0; k < 16; ++k) f.transform[k] = f.model_view[k] = k % 5 == 0 ? 1.0f : 0.0f;
  f.light[0] = 0.0f;
  f.light[1] = 0.0f;
  f.light[2] = 1.0f;
  f.draw_cube = false;
  f.mode = mode;
  return f;
}

// A vertex facing +z, laid out as the draw arrays lay it out.
Vertex vertex(float x, float y, float z, std::array<float, 4> colour, float stripe = 0.0f, float texture = NO_TEXTURE) {
  return {x, y, z, 0.0f, 0.0f, 1.0f, colour[0], colour[1], colour[2], colour[3], stripe, texture};
}

void add(std::vector<float>& pass, std::initializer_list<Vertex> vertices) {
  for (const Vertex& v : vertices) pass.insert(pass.end(), v.begin(), v.end());
}

void add_triangle(std::vector<float>& pass, std::array<float, 6> xy, float z, std::array<float, 4> colour) {
  for (int k = 0; k < 3; ++k) add(pass, {vertex(xy[2 * k], xy[2 * k + 1], z, colour)});
}

StripeImages no_stripes() { return {}; }

// Red, green, blue of the pixel at column x, row y from the top.
std::array<int, 3> pixel(const Canvas& c, int x, int y) {
  const std::uint8_t* p = &c.rgba[(static_cast<std::size_t>(y) * c.width + x) * 4];
  return {p[0], p[1], p[2]};
}

int count_pixels(const Canvas& c, std::array<int, 3> colour) {
  int n = 0;
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) n += pixel(c, x, y) == colour;
  return n;
}

// Two halves of a quad, the second a little nearer and both half transparent black: a
// pixel drawn by both would come out darker than one drawn once, an undrawn one white.
// The corners lie on pixel centres, edges and corners, where the tie rules decide.
TEST(SoftRenderer, TrianglesSharingAnEdgeDrawEachPixelOnce) {
  const float c = 1.0f / W;  // half a pixel across, in device coordinates
  const std::vector<std::array<float, 8>> quads = {
      {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f},                    // on pixel corners
      {-0.5f + c, -0.5f, 0.5f + c, -0.5f, 0.5f + c, 0.5f, -0.5f + c, 0.5f},    // edges through centres
      {-0.7f, -0.1f, 0.1f, -0.8f, 0.9f, 0.3f, -0.2f, 0.85f},                   // no axis-aligned edge
      {-1.5f, -1.5f, 1.5f, -1.5f, 1.5f, 1.5f, -1.5f, 1.5f},                    // past the canvas
  };
  for (const auto& q : quads) {
    DrawArrays scene;
    const std::array<float, 4> half_black = {0.0f, 0.0f, 0.0f, 0.5f};
    add_triangle(scene.pass[PASS_ROCK], {q[0], q[1], q[2], q[3], q[4], q[5]}, 0.0f, half_black);
    add_triangle(scene.pass[PASS_ROCK], {q[0], q[1], q[4], q[5], q[6], q[7]}, -0.1f, half_black);
    Canvas canvas;
    draw_frame(canvas, W, H, scene, no_stripes(), identity_frame(Mode::transparent));
    const int once = count_pixels(canvas, {128, 128, 128});
    const int white = count_pixels(canvas, {255, 255, 255});
    EXPECT_EQ(once + white, W * H) << "a pixel drawn twice, quad starting " << q[0] << "," << q[1];
    // Shoelace area of the quad in pixels, clipped to the canvas for the last one.
    double area = 0.0;
    for (int k = 0; k < 4; ++k) {
      const int n = (k + 1) % 4;
      const double x0 = std::fmin(std::fmax(q[2 * k], -1.0f), 1.0f), y0 = std::fmin(std::fmax(q[2 * k + 1], -1.0f), 1.0f);
      const double x1 = std::fmin(std::fmax(q[2 * n], -1.0f), 1.0f), y1 = std::fmin(std::fmax(q[2 * n + 1], -1.0f), 1.0f);
      area += (x0 * y1 - x1 * y0) * (W / 2.0) * (H / 2.0) / 2.0;
    }
    EXPECT_NEAR(once, std::fabs(area), 0.02 * std::fabs(area) + 4);
  }
}

// Opaque rock: the nearer triangle shows in both drawing orders. Transparent rock: each
// triangle blends over what is already there, and one drawn behind a nearer one is
// hidden, as a depth test with depth writes does it.
TEST(SoftRenderer, DepthTestAndBlendingInListOrder) {
  const std::array<float, 6> big = {-1.0f, -1.0f, 3.0f, -1.0f, -1.0f, 3.0f};
  const std::array<float, 4> red = {1.0f, 0.0f, 0.0f, 0.5f}, blue = {0.0f, 0.0f, 1.0f, 0.5f};
  struct Case {
    Mode mode;
    bool red_first;
    std::array<int, 3> expected;
  };
  // Red is nearer (z -0.5) than blue (z 0.5); lit head-on, a colour of 1 stays 1.
  const Case cases[] = {
      {Mode::solid, true, {255, 0, 0}},
      {Mode::solid, false, {255, 0, 0}},
      {Mode::transparent, true, {255, 128, 128}},   // blue, behind, is refused
      {Mode::transparent, false, {192, 64, 128}},   // red over (blue over white)
  };
  for (const Case& c : cases) {
    DrawArrays scene;
    if (c.red_first) add_triangle(scene.pass[PASS_ROCK], big, -0.5f, red);
    add_triangle(scene.pass[PASS_ROCK], big, 0.5f, blue);
    if (!c.red_first) add_triangle(scene.pass[PASS_ROCK], big, -0.5f, red);
    Canvas canvas;
    draw_frame(canvas, W, H, scene, no_stripes(), identity_frame(c.mode));
    const auto got = pixel(canvas, W / 2, H / 2);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], c.expected[k], 1) << static_cast<int>(c.mode) << c.red_first;
  }
}

// The fixed-function light: 0.2 of the colour always, plus the colour times the cosine
// towards the light where it is positive. Water is never lit.
TEST(SoftRenderer, RockIsLitWaterIsNot) {
  const std::array<float, 6> big = {-1.0f, -1.0f, 3.0f, -1.0f, -1.0f, 3.0f};
  const std::array<float, 4> grey = {0.5f, 0.5f, 0.5f, 1.0f}, water_blue = {0.5f, 0.5f, 0.5f, 0.5f};
  const float toward[3][3] = {{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f}, {0.6f, 0.0f, 0.8f}};
  const int expected[3] = {153, 26, 128};  // 0.5 * 1.2, 0.5 * 0.2, 0.5 * (0.2 + 0.8)
  for (int k = 0; k < 3; ++k) {
    FrameState frame = identity_frame();
    for (int j = 0; j < 3; ++j) frame.light[j] = toward[k][j];
    DrawArrays lit, water;
    add_triangle(lit.pass[PASS_ROCK], big, 0.0f, grey);
    add_triangle(water.pass[PASS_OVERLAY], big, 0.0f, water_blue);
    Canvas a, b;
    draw_frame(a, W, H, lit, no_stripes(), frame);
    draw_frame(b, W, H, water, no_stripes(), frame);
    EXPECT_NEAR(pixel(a, 5, 5)[0], expected[k], 1);
    EXPECT_EQ(pixel(b, 5, 5)[0], 191) << "water blended half over white, unlit";
  }
}

// "Stripes" replaces the lit colour by the stripe texel, sampled linearly with repeat: a
// whole period later the picture is the same; half a texel off, neighbours mix.
TEST(SoftRenderer, StripesSampleTheTextureWithRepeat) {
  make_stripe_images();
  StripeImages images{{base_stripe_image, base_stripe_image + STRIPE_TEXELS * 3},
                      {sediment_stripe_image, sediment_stripe_image + STRIPE_TEXELS * 3}};
  // A full-canvas quad whose stripe coordinate runs with x, one texel per pixel column.
  auto picture = [&](float shift, float texture) {
    DrawArrays scene;
    const std::array<float, 4> dark = {0.1f, 0.1f, 0.1f, 1.0f};
    const float s_left = shift, s_right = shift + static_cast<float>(W) / STRIPE_TEXELS;
    const Vertex a = vertex(-1, -1, 0, dark, s_left, texture), b = vertex(1, -1, 0, dark, s_right, texture);
    const Vertex c = vertex(1, 1, 0, dark, s_right, texture), d = vertex(-1, 1, 0, dark, s_left, texture);
    add(scene.pass[PASS_ROCK], {a, b, c, a, c, d});
    Canvas canvas;
    FrameState frame = identity_frame(Mode::stripes);
    frame.light[2] = -1.0f;  // the rock faces away: unlit it would be nearly black
    draw_frame(canvas, W, H, scene, images, frame);
    return canvas;
  };
  const Canvas base = picture(0.0f, 0);
  for (int x = 0; x < W; ++x) {
    const int texel = x % STRIPE_TEXELS;
    const int b = texel % 2 == 1 ? 255 : 0;
    EXPECT_EQ(pixel(base, x, H / 2), (std::array<int, 3>{b, b, 0})) << "column " << x;
  }
  EXPECT_EQ(picture(1.0f, 0).rgba, base.rgba) << "one period on";
  EXPECT_EQ(picture(-3.0f, 0).rgba, base.rgba) << "below zero";
  const Canvas half = picture(0.5f / STRIPE_TEXELS, 0);
  EXPECT_NEAR(pixel(half, 10, H / 2)[0], 128, 1) << "between a black and a yellow texel";
  const Canvas sediment = picture(0.0f, 1);
  EXPECT_EQ(pixel(sediment, 0, 0), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(pixel(sediment, 1, 0), (std::array<int, 3>{255, 255, 255}));
}

// Lines are one pixel wide and unbroken: one pixel per column of an x-major line, per row
// of a y-major one, and none past the end point.
TEST(SoftRenderer, LinesHaveOnePixelPerStepAlongThem) {
  struct Case {
    float x0, y0, x1, y1;
    int pixels;
  };
  const Case cases[] = {
      {-1.0f, 0.01f, 1.0f, 0.01f, W},        // the whole width
      {-0.5f, -0.9f, 0.5f, 0.9f, 44},        // steep: 0.9 H rows
      {0.5f, 0.3f, -0.5f, -0.2f, W / 2},     // drawn right to left
      {0.2f, 0.2f, 0.2f, 0.2f, 0},           // a point
  };
  for (const Case& c : cases) {
    DrawArrays scene;
    const std::array<float, 4> grey = {0.5f, 0.5f, 0.5f, 1.0f};
    add(scene.pass[PASS_CUBE], {vertex(c.x0, c.y0, 0, grey), vertex(c.x1, c.y1, 0, grey)});
    FrameState frame = identity_frame();
    frame.draw_cube = true;
    Canvas canvas;
    draw_frame(canvas, W, H, scene, no_stripes(), frame);
    EXPECT_NEAR(W * H - count_pixels(canvas, {255, 255, 255}), c.pixels, 1) << c.x0 << "," << c.y0;
  }
}

// Degenerate input draws nothing and breaks nothing.
TEST(SoftRenderer, DegenerateInput) {
  DrawArrays scene;
  const std::array<float, 4> red = {1.0f, 0.0f, 0.0f, 1.0f};
  add_triangle(scene.pass[PASS_ROCK], {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f}, 0.0f, red);       // a point
  add_triangle(scene.pass[PASS_ROCK], {-1.0f, -1.0f, 0.0f, 0.0f, 1.0f, 1.0f}, 0.0f, red);     // a line
  add_triangle(scene.pass[PASS_ROCK], {-1e30f, 0.0f, 1e30f, 0.0f, 0.0f, 1e30f}, 0.0f, red);   // far off
  add_triangle(scene.pass[PASS_ROCK], {-1.0f, -1.0f, 1.0f, -1.0f, 0.0f, 1.0f}, 5.0f, red);    // past far
  scene.pass[PASS_ROCK].insert(scene.pass[PASS_ROCK].end(), 5, 0.0f);  // part of a vertex
  Canvas canvas;
  draw_frame(canvas, W, H, scene, no_stripes(), identity_frame());
  EXPECT_EQ(count_pixels(canvas, {255, 255, 255}), W * H);
  for (auto size : {std::array<int, 2>{0, 10}, std::array<int, 2>{10, 0}, std::array<int, 2>{1, 1}}) {
    draw_frame(canvas, size[0], size[1], scene, no_stripes(), identity_frame());
    EXPECT_EQ(canvas.rgba.size(), static_cast<std::size_t>(size[0] * size[1] * 4));
  }
}

}  // namespace
