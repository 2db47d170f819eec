/*
 * Drives the program's GLUT window for command-line tools and returns what it draws as RGB pixels,
 * top row first. A tool checks the display, opens the window, may resize it, then asks for
 * pictures. Each picture records a scene, poses the view through the program's own globals and key
 * handler, draws, and reads the back buffer. The mode and cube settings are those globals, so they
 * outlast the call.
 */
#include "tools/scene_view.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/startup.h"
#include "app/view_interaction.h"
#include "render/renderer.h"

// Last: Xlib's macros (None, Status, Bool) would rename what other headers declare.
#include <X11/Xlib.h>

namespace {

bool drawing_area_is(int width, int height) {
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  return viewport[2] == width && viewport[3] == height;
}

}  // namespace

Picture read_viewport() {
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  Picture p;
  p.width = viewport[2];
  p.height = viewport[3];
  std::vector<unsigned char> bottom_up(static_cast<size_t>(p.width) * p.height * 3);
  glReadBuffer(GL_BACK);
  // Rows must be packed to width * 3 bytes: with GL's default alignment of 4, a row of 5 pixels
  // would take 16 bytes, not 15, and overrun the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(viewport[0], viewport[1], p.width, p.height, GL_RGB, GL_UNSIGNED_BYTE, bottom_up.data());
  p.rgb.resize(bottom_up.size());
  const size_t row = static_cast<size_t>(p.width) * 3;
  // GL returns the bottom row first, so at height 3 output row 0 comes from row 2.
  for (int y = 0; y < p.height; ++y)
    std::copy_n(&bottom_up[(p.height - 1 - y) * row], row, &p.rgb[y * row]);
  return p;
}

void require_display(const char* name) {
  const char* display_name = std::getenv("DISPLAY");
  if (display_name == nullptr || *display_name == '\0') {
    std::fprintf(stderr,
                 "%s: no X display: DISPLAY is unset. Run it under xvfb-run -a, which needs no screen,\n"
                 "or set DISPLAY to a running X display (for example DISPLAY=:0).\n",
                 name);
    std::exit(NO_DISPLAY_STATUS);
  }
  // Static, so a repeated call reuses the connection.
  static Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr,
                 "%s: cannot open the X display '%s' (DISPLAY): set DISPLAY to a running X display,\n"
                 "or run it under xvfb-run -a, which needs no screen.\n",
                 name, display_name);
    std::exit(NO_DISPLAY_STATUS);
  }
}

void open_tool_window(const char* program, int width, int height) {
  window_width = width;
  window_height = height;
  int glut_argc = 1;
  char* glut_argv[] = {const_cast<char*>(program), nullptr};
  create_main_window(&glut_argc, glut_argv);
  init();
  register_callbacks();
  wait_for_first_reshape();
}

bool resize_tool_window(int width, int height) {
  glutReshapeWindow(width, height);
  // The resize is only a request, carried out as events are handled; the 1000-pass limit ends the
  // wait if the size is never granted.
  for (int i = 0; i < 1000 && !drawing_area_is(width, height); ++i) glutMainLoopEvent();
  return drawing_area_is(width, height);
}

void pose_view(const SceneView& view) {
  display_mode = view.mode;
  draw_cube = view.cube ? 1 : 0;
  // A reset takes effect from the frame after the one that applies it.
  reset_view_requested = 1;
  // Drawn before the key presses, so the pending reset cannot undo them.
  render_frame();
  // The sign picks the key and the magnitude the presses: -3 sends the left arrow three times, 0
  // sends none.
  for (int k = 0; k < std::abs(view.turn); ++k) special_key(view.turn > 0 ? GLUT_KEY_RIGHT : GLUT_KEY_LEFT, 0, 0);
  for (int k = 0; k < std::abs(view.zoom); ++k) special_key(view.zoom > 0 ? GLUT_KEY_DOWN : GLUT_KEY_UP, 0, 0);
}

Picture draw_scene_view(const SceneView& view) {
  record_scene(view.sequence[0], view.sequence[1], view.sequence[2], view.sequence[3]);
  pose_view(view);
  // The window redraws continuously and the cube frame is lit with the last normal the
  // previous frame sent: the second frame is the one the window keeps showing.
  render_frame();
  render_frame();
  return read_viewport();
}
