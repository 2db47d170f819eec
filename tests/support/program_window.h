// Tests that draw: the program's own window, opened once per test process with the
// program's own start-up, and reading back what a frame drew.
//
// The environment runs what main runs up to the main loop (window, panels, init,
// callbacks) and lets GLUT deliver the first reshape. It needs an X display: the test
// command starts one and exports DISPLAY.
#pragma once

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <vector>

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const Rgb& o) const { return !(*this == o); }
};

// A window position, x to the right and y up from the bottom-left pixel.
struct Pixel {
  int x, y;
};

// The pixels of the whole window after a frame, bottom row first as GL reads them.
struct FramePixels {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  Rgb at(Pixel p) const;
  bool inside(Pixel p) const { return p.x >= 0 && p.y >= 0 && p.x < width && p.y < height; }
};

// Sets every piece of view, mode and control state back to how start-up leaves it (the
// window at its start-up size, both stacks empty, no label shown, the list boxes at their
// first item), records the empty scene again and draws one frame, so each test starts
// from the program's steady redraw of its first scene.
void restore_startup_state();

// Resizes the main window and lets GLUT deliver its reshape: the panels are docked again
// and the viewport is the drawing area they leave. Returns at once if the size is already
// that.
void resize_main_window(int width, int height);

// Resizes the main window so that the drawing area beside and above the panels is width by
// height pixels.
void resize_drawing_area(int width, int height);

// render_frame into the back buffer, then read it.
FramePixels draw_frame();

// Where a model point lands in the window under the matrices and viewport now in effect
// (after a frame: the frame's own).
Pixel project(double x, double y, double z);

// The stripe colour 0..255 of a triangle wave between two texel colours, at coordinate s.
// (Used to state what Stripes mode must show at a height.)
double stripe_mix(double s);
