// What the acting controls do on the desktop. The rules themselves (app/control_rules.h)
// change the history, the redo stack, the process flags and the list boxes' choices;
// control_callback carries out what they ask of the window: the scene recorded into the
// display list, the time labels, the resets of Start Over and Reset View, the end of the
// program. It turns the flags and stacks into the buttons' enabled state at once, as the
// frame does, so that a click queued behind this one meets the buttons as this one left them.
#include <GL/freeglut.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>

#include "app/control_rules.h"
#include "app/controls.h"
#include "app/startup.h"
#include "render/renderer.h"

namespace {

// Labels 1 to `count` shown, the others hidden.
void show_time_labels(int count) {
  for (int k = 0; k < 4; ++k) time_labels[k]->hidden = k < count ? 0 : 1;
}

// The k-th label is always "Time k".
void name_time_labels() {
  for (int k = 0; k < 4; ++k) time_labels[k]->set_name(time_label_name(k + 1).c_str());
}

// What Start Over resets besides the history: the rotations and the display options,
// and the process buttons enabled at once.
void start_over_window() {
  for (int k = 0; k < 16; ++k) view_rotation[k] = IDENTITY_MATRIX[k];
  for (int k = 0; k < 16; ++k) light_rotation[k] = IDENTITY_MATRIX[k];
  draw_cube = 1;
  display_mode = DISPLAY_SOLID;
  for (GLUI_Button* button : process_buttons) button->enable();
}

}  // namespace

void control_callback(int id) {
  ControlState state{process_used, test_choice, demo_choice};
  const ControlOutcome out = apply_control(id, state, static_cast<std::uint32_t>(std::time(nullptr)));
  if (out.quit) std::exit(0);
  if (out.start_over) start_over_window();
  if (out.reset_view) reset_view_requested = 1;
  for (int k = 0; k < out.recording_count; ++k) {
    const ProcessCode* s = out.recordings[k];
    record_scene(s[0], s[1], s[2], s[3]);
  }
  show_time_labels(out.labels_shown);
  name_time_labels();
  refresh_button_states();
  GLUI_Master.sync_live_all();
  glutPostRedisplay();
}
