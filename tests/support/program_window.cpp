/*
 * Opens the program's real window for a gtest run and lets tests resize it, reset its state, draw
 * a frame and read the pixels back. The environment is registered during static initialisation, so
 * its SetUp has run before the first test. Apart from stripe_mix and FramePixels::at, the
 * functions work on the program's globals and the current GL context, so they need that window.
 * Call project after draw_frame to get positions that match the frame's pixels.
 */
#include "tests/support/program_window.h"

#include <GL/freeglut.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>

#include "app/controls.h"
#include "app/process_history.h"
#include "app/startup.h"
#include "app/view_interaction.h"
#include "glui/glui.h"
#include "render/renderer.h"

namespace {

class ProgramWindow : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
      std::fprintf(stderr, "These tests draw in a window and need an X display: run them through "
                           "scripts/test.sh, or set DISPLAY.\n");
      std::exit(1);
    }
    static char name[] = "display_tests";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    open_main_window(&argc, argv);
    register_callbacks();
    wait_for_first_reshape();
  }
};

// gtest owns the environment from here on and deletes it.
const auto* const program_window = ::testing::AddGlobalTestEnvironment(new ProgramWindow);

}  // namespace

Rgb FramePixels::at(Pixel p) const {
  // In a frame 200 wide, pixel (5, 2) starts at byte (2 * 200 + 5) * 3 = 1215. The caller keeps p
  // inside the frame.
  const size_t i = (static_cast<size_t>(p.y) * width + p.x) * 3;
  return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

namespace {

int reshapes_seen = 0;

void counting_reshape(int width, int height) {
  ++reshapes_seen;
  reshape(width, height);
}

}  // namespace

void resize_main_window(int width, int height) {
  glutSetWindow(main_window);
  if (glutGet(GLUT_WINDOW_WIDTH) == width && glutGet(GLUT_WINDOW_HEIGHT) == height) return;
  GLUI_Master.set_glutReshapeFunc(counting_reshape);
  const int before = reshapes_seen;
  glutReshapeWindow(width, height);
  for (int i = 0; i < 5000; ++i) {
    glutMainLoopEvent();
    // Both tests are needed: a reshape still pending from before can raise the count while the
    // window has another size.
    if (reshapes_seen > before && glutGet(GLUT_WINDOW_WIDTH) == width &&
        glutGet(GLUT_WINDOW_HEIGHT) == height)
      break;
    usleep(1000);
  }
  GLUI_Master.set_glutReshapeFunc(reshape);
  glutSetWindow(main_window);
}

void resize_drawing_area(int width, int height) {
  // The right panel stands beside the drawing area, the bottom one below both.
  resize_main_window(width + right_glui->content_w(), height + bottom_glui->content_h());
}

void restore_startup_state() {
  resize_main_window(window_width, window_height);
  ortho_bounds = INITIAL_ORTHO_BOUNDS;
  for (int k = 0; k < 16; ++k) view_rotation[k] = light_rotation[k] = IDENTITY_MATRIX[k];
  view_angles = applied_angles = {0.0f, 0.0f, 0.0f};
  reset_view_requested = 0;
  draw_cube = 1;
  display_mode = DISPLAY_SOLID;
  for (bool& used : process_used) used = false;
  history.clear();
  redo_stack.clear();
  test_choice = demo_choice = 0;
  for (GLUI_StaticText* label : time_labels) label->hidden = 1;
  drag_button = last_x = last_y = 0;
  // resize_main_window returns early when the size is unchanged, so this call makes reshape run
  // after the reset in any case.
  reshape(window_width, window_height);
  record_scene(0, 0, 0, 0);
  // The program has always drawn a frame before the one a user sees, and the cube frame
  // is lit with the last normal the previous frame sent.
  render_frame();
}

FramePixels draw_frame() {
  render_frame();
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  FramePixels f;
  f.width = window_width;
  f.height = window_height;
  f.rgb.resize(static_cast<size_t>(f.width) * f.height * 3);
  glReadBuffer(GL_BACK);
  // With GL's default alignment of 4, a row of 101 pixels (303 bytes) would take 304 and the read
  // would overrun rgb.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, f.width, f.height, GL_RGB, GL_UNSIGNED_BYTE, f.rgb.data());
  return f;
}

Pixel project(double x, double y, double z) {
  GLdouble modelview[16], projection[16];
  GLint viewport[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  GLdouble wx, wy, wz;
  gluProject(x, y, z, modelview, projection, viewport, &wx, &wy, &wz);
  // floor, not a bare cast: -0.5 must give -1, outside the window, where truncation would give 0.
  return {static_cast<int>(std::floor(wx)), static_cast<int>(std::floor(wy))};
}

double stripe_mix(double s) {
  // 32 texels per unit, texel k centred at (k + 0.5) / 32, odd texels bright.
  const double t = s * 32.0 - 0.5;
  // For s = 0.03125, t is 0.5, so k is 0 and f 0.5: halfway from dark to bright, 127.5.
  const double k = std::floor(t);
  const double f = t - k;
  const bool k_bright = static_cast<long long>(k) % 2 != 0;
  const double from = k_bright ? 255.0 : 0.0, to = k_bright ? 0.0 : 255.0;
  return from + (to - from) * f;
}
