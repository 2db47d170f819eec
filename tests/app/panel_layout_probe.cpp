// Prints where the program's controls are, for the end-to-end tests that click them.
//
// It runs the program's own start-up (window, panels, init) and reports the layout GLUI
// gave the controls, which depends only on the controls and the font, not on the size of
// the window. Positions are in pixels from the top-left corner of the control's subwindow.
//   PANEL <bottom|right> <width> <height>     the content size of a subwindow
//   CONTROL <key> <bottom|right> <x> <y> <w> <h>
// The keys are the control ids of the acting controls (103 to 119) and "time1" to "time4"
// for the time labels.
#include <GL/freeglut.h>

#include <cstdio>
#include <string>

#include "app/controls.h"
#include "app/startup.h"

namespace {

void print_control(const std::string& key, const GLUI_Control* control, const char* side) {
  int x, y, w, h;
  control->get_rect(&x, &y, &w, &h);
  std::printf("CONTROL %s %s %d %d %d %d\n", key.c_str(), side, x, y, w, h);
}

// The bottom panel holds the time labels, the list boxes and undo/redo; the right one the
// rest.
const char* side_of(int id) {
  const bool bottom = id == CONTROL_TEST || id == CONTROL_DEMO || id == CONTROL_UNDO || id == CONTROL_REDO;
  return bottom ? "bottom" : "right";
}

}  // namespace

int main(int argc, char** argv) {
  open_main_window(&argc, argv);
  std::printf("PANEL bottom %d %d\n", bottom_glui->content_w(), bottom_glui->content_h());
  std::printf("PANEL right %d %d\n", right_glui->content_w(), right_glui->content_h());
  for (int k = 0; k < 4; ++k) print_control("time" + std::to_string(k + 1), time_labels[k], "bottom");
  for (int id = CONTROL_DISPLAY_MODE; id <= CONTROL_RESET_VIEW; ++id)
    if (const GLUI_Control* control = control_with_id(id)) print_control(std::to_string(id), control, side_of(id));
  return 0;
}
