// What a frame shows and the state it leaves, read back from the program's own window.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include <unistd.h>

#include "app/controls.h"
#include "app/startup.h"
#include "app/view_interaction.h"
#include "glui/glui.h"
#include "render/renderer.h"
#include "scene/blocks.h"
#include "scene/scene_builder.h"
#include "tests/support/program_window.h"

namespace {

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override { restore_startup_state(); }
  void TearDown() override { restore_startup_state(); }
};

bool is_white(const Rgb& c) { return c.r == 255 && c.g == 255 && c.b == 255; }
bool is_grey(const Rgb& c) { return c.r == c.g && c.g == c.b && c.r < 200; }

// A face of the base block the camera sees, by a point inside it and its outward normal.
struct Face {
  const char* name;
  double point[3];
  double normal[3];
};
const Face VISIBLE_FACES[3] = {{"front (z = 1)", {0.5, 0.375, 1.0}, {0, 0, 1}},
                               {"top (y = 0.75)", {0.5, 0.75, 0.5}, {0, 1, 0}},
                               {"right (x = 1)", {1.0, 0.375, 0.5}, {1, 0, 0}}};

Pixel pixel_of(const Face& f) { return project(f.point[0], f.point[1], f.point[2]); }

std::array<double, 3> normalised(std::array<double, 3> v) {
  const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  return {v[0] / len, v[1] / len, v[2] / len};
}

// The eye-space normal of a face under the model-view matrix now loaded.
std::array<double, 3> eye_normal(const Face& f) {
  GLdouble m[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, m);
  const double* n = f.normal;
  return normalised({m[0] * n[0] + m[4] * n[1] + m[8] * n[2], m[1] * n[0] + m[5] * n[1] + m[9] * n[2],
                     m[2] * n[0] + m[6] * n[1] + m[10] * n[2]});
}

// The lit level 0..255 of a surface of material colour 1 under the program's light: the
// global ambient 0.2 plus the diffuse part; no highlight.
double lit_level(const std::array<double, 3>& n, const std::array<double, 3>& light) {
  const double d = std::max(0.0, n[0] * light[0] + n[1] * light[1] + n[2] * light[2]);
  return 255.0 * std::min(1.0, 0.2 + d);
}

// The light's eye-space direction: light_position turned by a light rotation.
std::array<double, 3> eye_light(const float (&rotation)[16]) {
  const float* p = light_position;
  const float* m = rotation;
  return normalised({m[0] * p[0] + m[4] * p[1] + m[8] * p[2], m[1] * p[0] + m[5] * p[1] + m[9] * p[2],
                     m[2] * p[0] + m[6] * p[1] + m[10] * p[2]});
}

void rotation_about_y(double degrees, float (&out)[16]) {
  const double a = degrees * M_PI / 180.0;
  for (int k = 0; k < 16; ++k) out[k] = IDENTITY_MATRIX[k];
  out[0] = static_cast<float>(std::cos(a));
  out[2] = static_cast<float>(-std::sin(a));
  out[8] = static_cast<float>(std::sin(a));
  out[10] = static_cast<float>(std::cos(a));
}

TEST_F(FrameTest, BackgroundIsWhite) {
  const FramePixels f = draw_frame();
  for (Pixel p : {Pixel{0, 0}, Pixel{f.width - 1, 0}, Pixel{0, f.height - 1}, Pixel{f.width - 1, f.height - 1},
                  Pixel{f.width / 2, f.height - 5}})
    EXPECT_TRUE(is_white(f.at(p))) << p.x << "," << p.y;
}

// The light is placed relative to the eye before the camera: the "Light" rotation turns
// it, the view rotation does not. A quarter turn of the view shows the square block the
// same way, each visible face lit by the same eye-space light.
TEST_F(FrameTest, BaseBlockIsYellowAndLitFromTheEye) {
  draw_frame();
  Pixel pixels[3];
  std::array<double, 3> normals[3];
  for (int k = 0; k < 3; ++k) pixels[k] = pixel_of(VISIBLE_FACES[k]), normals[k] = eye_normal(VISIBLE_FACES[k]);

  struct Case {
    const char* name;
    double light_degrees;
    int view_steps;  // right-arrow presses, 4.5 degrees each
  };
  const Case cases[] = {{"start-up light and view", 0, 0},
                        {"light turned 60 degrees", 60, 0},
                        {"light turned -100 degrees", -100, 0},
                        {"view turned a quarter", 0, 20}};
  for (const Case& c : cases) {
    restore_startup_state();
    rotation_about_y(c.light_degrees, light_rotation);
    for (int k = 0; k < c.view_steps; ++k) special_key(GLUT_KEY_RIGHT, 0, 0);
    const FramePixels f = draw_frame();
    const std::array<double, 3> light = eye_light(light_rotation);
    int level[3];
    for (int k = 0; k < 3; ++k) {
      const Rgb got = f.at(pixels[k]);
      const std::string what = std::string(c.name) + ", " + VISIBLE_FACES[k].name;
      EXPECT_EQ(got.r, got.g) << what;
      EXPECT_EQ(got.b, 0) << what;
      EXPECT_NEAR(got.r, lit_level(normals[k], light), 2.0) << what;
      level[k] = got.r;
    }
    if (c.light_degrees == 0) {  // the start-up light tells all three faces apart
      EXPECT_GT(std::abs(level[0] - level[1]), 20) << c.name;
      EXPECT_GT(std::abs(level[1] - level[2]), 20) << c.name;
      EXPECT_GT(std::abs(level[0] - level[2]), 20) << c.name;
    }
  }
}

// Grey lines where the frame stands clear of the block; none with "Draw cube" off; and
// the block hides the edges behind it.
TEST_F(FrameTest, CubeFrameIsGreyAndHiddenBehindTheBlock) {
  const double clear_of_block[][3] = {{1, 1.0, 1}, {0, 1.0, 1}, {0.5, 1.2, 1}, {0.5, 1.2, 0}, {1, 1.1, 0}};
  const double behind_block[] = {0.0, 0.375, 0.0};

  const FramePixels with = draw_frame();
  const Pixel hidden = project(behind_block[0], behind_block[1], behind_block[2]);
  Pixel near_edge[5];
  for (int k = 0; k < 5; ++k) near_edge[k] = project(clear_of_block[k][0], clear_of_block[k][1], clear_of_block[k][2]);
  draw_cube = 0;
  const FramePixels without = draw_frame();

  for (int k = 0; k < 5; ++k) {
    int grey_with = 0, white_without = 0, total = 0;
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const Pixel p{near_edge[k].x + dx, near_edge[k].y + dy};
        grey_with += is_grey(with.at(p));
        white_without += is_white(without.at(p));
        ++total;
      }
    EXPECT_GT(grey_with, 0) << "edge point " << k;
    EXPECT_EQ(white_without, total) << "edge point " << k;
  }
  EXPECT_EQ(with.at(hidden), without.at(hidden));
  EXPECT_EQ(with.at(hidden).b, 0);  // the block's own yellow
}

// Texel centres of the base texture: (k + 0.5) / 32 is pure yellow for odd k and pure
// black for even k. The stripes are not lit: faces in light and in shade show the same
// colour at the same height.
TEST_F(FrameTest, StripesAlternateBlackAndYellowWithHeightUnlit) {
  display_mode = DISPLAY_STRIPES;
  const FramePixels f = draw_frame();
  int bright = 0, dark = 0;
  for (int k = 1; k <= 22; ++k) {
    const double y = (k + 0.5) / 32.0;
    const int want = k % 2 == 1 ? 255 : 0;
    for (const double* at : {VISIBLE_FACES[0].point, VISIBLE_FACES[2].point}) {
      const Rgb c = f.at(project(at[0], y, at[2]));
      EXPECT_EQ(c.b, 0) << "k " << k;
      EXPECT_NEAR(c.r, want, 40) << "k " << k << " face at x " << at[0];
      EXPECT_NEAR(c.g, want, 40) << "k " << k << " face at x " << at[0];
      (want ? bright : dark) += 1;
    }
  }
  EXPECT_EQ(bright, 22);
  EXPECT_EQ(dark, 22);
}

// Four slabs side by side: base rock, sediment, plain volcanic rock, and base rock in
// shifted_list. Stripes per material, the plain slab lit in its own grey as in Solid mode,
// and the shifted slab's stripes moved up by stripe_offset.
TEST_F(FrameTest, StripesFollowEachMaterialAndTheShift) {
  const int n = lattice.n;
  block_list.clear();
  shifted_list.clear();
  TriangleList slab;
  lattice.make_box(0, 5, 0, n - 5, 0, n, slab);
  slab.set_color(1.0, 1.0, 0.0, 0.7, MATERIAL_BASE);
  block_list.append_copy(slab);
  slab.clear();
  lattice.make_box(5, 10, 0, n - 5, 0, n, slab);
  slab.set_color(0.65, 0.16, 0.16, 0.7, MATERIAL_SEDIMENT);
  block_list.append_copy(slab);
  slab.clear();
  lattice.make_box(10, 15, 0, n - 5, 0, n, slab);
  set_color(slab, VOLCANIC_ROCK);
  block_list.append_copy(slab);
  slab.clear();
  lattice.make_box(15, 20, 0, n - 5, 0, n, shifted_list);
  shifted_list.set_color(1.0, 1.0, 0.0, 0.7, MATERIAL_BASE);
  ASSERT_FLOAT_EQ(stripe_offset, 0.15f);

  const FramePixels solid = draw_frame();
  display_mode = DISPLAY_STRIPES;
  const FramePixels stripes = draw_frame();
  for (int k = 7; k <= 22; ++k) {
    const double y = (k + 0.5) / 32.0;
    const int want = k % 2 == 1 ? 255 : 0;
    const Rgb base = stripes.at(project(0.125, y, 1.0));
    const Rgb sediment = stripes.at(project(0.375, y, 1.0));
    const Pixel plain_at = project(0.625, y, 1.0);
    const Rgb shifted = stripes.at(project(0.875, y - 0.15, 1.0));
    EXPECT_NEAR(base.r, want, 40) << "base, k " << k;
    EXPECT_EQ(base.b, 0) << "base, k " << k;
    EXPECT_EQ(sediment.r, 255) << "sediment, k " << k;
    EXPECT_NEAR(sediment.g, want, 40) << "sediment, k " << k;
    EXPECT_NEAR(sediment.b, want, 40) << "sediment, k " << k;
    EXPECT_EQ(stripes.at(plain_at), solid.at(plain_at)) << "plain, k " << k;
    EXPECT_TRUE(is_grey(stripes.at(plain_at))) << "plain, k " << k;
    EXPECT_NEAR(shifted.r, want, 40) << "shifted, k " << k;
    EXPECT_EQ(shifted.b, 0) << "shifted, k " << k;
  }
}

// With blending the white behind the block shows through its alpha of 0.7: some blue
// appears in the yellow, at most the 30 % that the background contributes.
TEST_F(FrameTest, TransparentModeBlendsTheBlockWithWhatIsBehind) {
  const FramePixels solid = draw_frame();
  display_mode = DISPLAY_TRANSPARENT;
  const FramePixels blended = draw_frame();
  for (const Face& face : VISIBLE_FACES) {
    const Pixel p = pixel_of(face);
    const Rgb s = solid.at(p), t = blended.at(p);
    EXPECT_EQ(s.b, 0) << face.name;
    EXPECT_GT(t.b, 10) << face.name;
    EXPECT_LE(t.b, 0.3 * 255 + 2) << face.name;
    EXPECT_GE(t.r, 0.7 * s.r - 2) << face.name;
    EXPECT_EQ(t.r, t.g) << face.name;
  }
}

// The water is drawn last, unlit and blended in its own colour, the same in every mode:
// over the white background one layer gives the mean of water and white, two layers
// (a back face drawn before a front face) three quarters water.
TEST_F(FrameTest, WaterIsTranslucentBlueInEveryMode) {
  add_water_layer(1.0002, lattice.n - 1, lattice.n);
  draw_cube = 0;
  const double water[3] = {0.4 * 255, 0.7 * 255, 0.8 * 255};
  Rgb first{};
  for (int mode : {DISPLAY_SOLID, DISPLAY_STRIPES, DISPLAY_TRANSPARENT}) {
    display_mode = mode;
    const FramePixels f = draw_frame();
    const Rgb c = f.at(project(0.5, 0.975, 0.5));
    const int got[3] = {c.r, c.g, c.b};
    bool one_layer = true, two_layers = true;
    for (int k = 0; k < 3; ++k) {
      const double one = 0.5 * water[k] + 0.5 * 255;
      one_layer = one_layer && std::fabs(got[k] - one) <= 2;
      two_layers = two_layers && std::fabs(got[k] - (0.5 * water[k] + 0.5 * one)) <= 2;
    }
    EXPECT_TRUE(one_layer || two_layers) << "mode " << mode << ": " << c.r << " " << c.g << " " << c.b;
    if (mode == DISPLAY_SOLID) first = c;
    EXPECT_EQ(c, first) << "mode " << mode;
  }
}

// Whatever a frame drew, the next one starts from the same state.
TEST_F(FrameTest, EveryFrameLeavesTheSameGlState) {
  for (bool with_scene : {false, true})
    for (int cube : {1, 0})
      for (int mode : {DISPLAY_SOLID, DISPLAY_STRIPES, DISPLAY_TRANSPARENT}) {
        restore_startup_state();
        if (with_scene) {  // cones in the display list, water in the overlay
          glNewList(scene_display_list, GL_COMPILE);
          build_scene(0, 0, 0, 0);
          add_volcano_cones(0.575, 0.75);
          glEndList();
          add_water_layer(1.0002, lattice.n - 1, lattice.n);
        }
        draw_cube = cube;
        display_mode = mode;
        for (int frame = 0; frame < 2; ++frame) {
          render_frame();
          const std::string what = "scene " + std::to_string(with_scene) + ", cube " + std::to_string(cube) +
                                   ", mode " + std::to_string(mode) + ", frame " + std::to_string(frame);
          GLint polygon_mode[2], matrix_mode;
          glGetIntegerv(GL_POLYGON_MODE, polygon_mode);
          glGetIntegerv(GL_MATRIX_MODE, &matrix_mode);
          EXPECT_EQ(polygon_mode[0], GL_FILL) << what;
          EXPECT_EQ(polygon_mode[1], GL_FILL) << what;
          EXPECT_FALSE(glIsEnabled(GL_TEXTURE_1D)) << what;
          EXPECT_FALSE(glIsEnabled(GL_BLEND)) << what;
          EXPECT_TRUE(glIsEnabled(GL_LIGHTING)) << what;
          EXPECT_EQ(matrix_mode, GL_MODELVIEW) << what;
          EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << what;
        }
      }
}

// A window shrunk to the height of the bottom panel, or below it, leaves a drawing area of
// no height and gives no aspect ratio: the previous one stays, and the projection stays
// finite.
TEST_F(FrameTest, ZeroHeightDrawingAreaKeepsThePreviousAspectRatio) {
  int x, y, width, height;
  GLUI_Master.get_viewport_area(&x, &y, &width, &height);
  ASSERT_GT(height, 0);
  const float before = aspect_ratio;
  ASSERT_EQ(before, float(width) / float(height));
  const int panel_height = window_height - height;
  struct Case {
    int width, height;
  };
  for (const Case c : {Case{1024, panel_height}, Case{300, panel_height / 2}, Case{100, 10}}) {
    const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
    resize_main_window(c.width, c.height);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[3], 0) << what;
    EXPECT_EQ(aspect_ratio, before) << what;
    render_frame();
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    for (float v : projection) EXPECT_TRUE(std::isfinite(v)) << what;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << what;
  }
  resize_drawing_area(1024, 340);
  EXPECT_EQ(aspect_ratio, 1024.0f / 340.0f);
}

// All four side bounds scale with the aspect ratio: widening the window keeps the block's
// width in pixels and squeezes its height by the aspect ratio.
TEST_F(FrameTest, WiderWindowSqueezesTheBlockVertically) {
  auto measure = [](int width, int height) {
    resize_drawing_area(width, height);
    render_frame();
    const Pixel left = project(0, 0.375, 1), right = project(1, 0.375, 1);
    const Pixel low = project(0.5, 0, 1), high = project(0.5, 0.75, 1);
    return std::pair<double, double>{std::hypot(right.x - left.x, right.y - left.y),
                                     std::hypot(high.x - low.x, high.y - low.y)};
  };
  const auto [square_width, square_height] = measure(680, 680);
  const auto [wide_width, wide_height] = measure(1024, 680);
  const double aspect = 1024.0 / 680.0;
  EXPECT_NEAR(wide_width, square_width, 2.0);
  EXPECT_NEAR(wide_height, square_height / aspect, 2.0);
}

// Reset View takes effect from the frame after the one that sees it: that frame still
// shows the turned and zoomed view, the next one the start-up view; the light stays.
TEST_F(FrameTest, ResetViewShowsFromTheNextFrame) {
  const FramePixels initial = draw_frame();
  for (int k = 0; k < 10; ++k) special_key(GLUT_KEY_RIGHT, 0, 0);
  special_key(GLUT_KEY_UP, 0, 0);
  rotation_about_y(30, light_rotation);
  float light_before[16];
  std::copy(light_rotation, light_rotation + 16, light_before);
  const FramePixels turned = draw_frame();
  reset_view_requested = 1;
  const FramePixels still_turned = draw_frame();
  EXPECT_EQ(reset_view_requested, 0);
  EXPECT_EQ(still_turned.rgb, turned.rgb);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(view_rotation[k], IDENTITY_MATRIX[k]);
  EXPECT_EQ(ortho_bounds.left, INITIAL_ORTHO_BOUNDS.left);
  EXPECT_EQ(ortho_bounds.z_far, INITIAL_ORTHO_BOUNDS.z_far);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(light_rotation[k], light_before[k]);
  draw_frame();
  rotation_about_y(0, light_rotation);
  EXPECT_EQ(draw_frame().rgb, initial.rgb);
}

int frames_drawn = 0;
void counting_display() {
  ++frames_drawn;
  display();
}

// Nothing but the frame itself asks for the next one: with no other event, every pass
// of GLUT's loop draws once more. GLUT does not draw a window that others cover, so the
// window moves to a corner of the screen the other tests' windows leave free, small, with
// a square drawing area.
TEST_F(FrameTest, EachFrameRequestsTheNext) {
  const int width = 120 + right_glui->content_w(), height = 120 + bottom_glui->content_h();
  glutPositionWindow(glutGet(GLUT_SCREEN_WIDTH) - width, glutGet(GLUT_SCREEN_HEIGHT) - height);
  glutReshapeWindow(width, height);
  glutDisplayFunc(counting_display);
  glutPostRedisplay();
  // Wait until the window stands in its new place (its reshape has come) and draws.
  for (int i = 0; i < 5000 && (frames_drawn == 0 || aspect_ratio != 1.0f); ++i) {
    glutMainLoopEvent();
    usleep(1000);
  }
  ASSERT_EQ(aspect_ratio, 1.0f) << "the window was not moved";
  ASSERT_GT(frames_drawn, 0) << "the window never drew";
  const int before = frames_drawn;
  for (int i = 0; i < 5; ++i) glutMainLoopEvent();
  EXPECT_EQ(frames_drawn, before + 5);
  register_callbacks();
  glutPositionWindow(50, 50);
  resize_main_window(window_width, window_height);
}

}  // namespace
