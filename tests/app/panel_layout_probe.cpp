// Prints where the program's controls are, for the end-to-end tests that click them.
//
// It runs the program's own start-up (window, panels, init) and reports the layout GLUI
// gave the controls, which depends only on the controls and the font, not on the size of
// the window. Positions are in pixels from the top-left corner of the control's subwindow.
//   PANEL <bottom|right> <width> <height>             the content size of a subwindow
//   CONTROL <bottom|right> <x> <y> <w> <h> <label>    the label runs to the end of the line
// for every control the user operates and the four time labels, and
//   ROLLOUT right <x> <y> <w> <h> <label>             as open, the header on top
// for the three rollouts, which a click on the header folds and opens.
#include <GL/freeglut.h>

#include <cstdio>

#include "app/controls.h"
#include "app/startup.h"

namespace {

void print_control(const GLUI_Control* control, const char* side, const char* kind = "CONTROL") {
  int x, y, w, h;
  control->get_rect(&x, &y, &w, &h);
  std::printf("%s %s %d %d %d %d %s\n", kind, side, x, y, w, h, control->get_name());
}

}  // namespace

int main(int argc, char** argv) {
  open_main_window(&argc, argv);
  std::printf("PANEL bottom %d %d\n", bottom_glui->content_w(), bottom_glui->content_h());
  std::printf("PANEL right %d %d\n", right_glui->content_w(), right_glui->content_h());
  for (const GLUI_Control* label : time_labels) print_control(label, "bottom");
  for (const char* name : {"Test: ", "Demo: ", "<<====", "====>>"}) print_control(find_control(name), "bottom");
  for (const char* name : {"Sedimentation", "Erosion      ", "Faulting     ", "Volcano    ", "View", "Light",
                           "Draw cube", "Solid", "Stripes", "Transparent", "Randomize", "Reset View", "Start Over",
                           "Quit"})
    print_control(find_control(name), "right");
  for (const char* name : {"Process:", "Rotate:", "Display Options:"}) print_control(find_control(name), "right", "ROLLOUT");
  return 0;
}
