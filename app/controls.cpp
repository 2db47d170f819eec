// The two control panels: every control created once, in the order that is its layout,
// and the per-frame refresh of the buttons and of the live variables.
#include "app/controls.h"

#include <GL/freeglut.h>

#include <string>
#include <vector>

#include "app/process_history.h"
#include "app/startup.h"
#include "render/renderer.h"

int test_choice = 0;
int demo_choice = 0;

GLUI* bottom_glui = nullptr;
GLUI* right_glui = nullptr;
GLUI_StaticText* time_labels[4] = {nullptr, nullptr, nullptr, nullptr};
GLUI_Button* process_buttons[4] = {nullptr, nullptr, nullptr, nullptr};
GLUI_Button* undo_button = nullptr;
GLUI_Button* redo_button = nullptr;
GLUI_Listbox* test_listbox = nullptr;
GLUI_Listbox* demo_listbox = nullptr;

namespace {

// Every control the user operates, for find_control.
std::vector<GLUI_Control*> operated_controls;

template <class C>
C* operated(C* control) {
  operated_controls.push_back(control);
  return control;
}

constexpr int NO_BAR = false;

// The panels' font gives every character, blank or not, 7 pixels, so the undo and redo
// panel's title puts "Undo:" 77 to 112 and "Redo:" 245 to 280 pixels from its start.
// Buttons of this width, the redo button one column gap after the undo button, stand
// one under each word, 3 to 4 pixels off their middles; at their least width (84) the
// title runs past the redo button and "Redo:" stands over nothing. The panel is as wide
// as its title either way, so the bottom panel keeps its width.
constexpr int UNDO_REDO_BUTTON_W = 160;

GLUI_StaticText* add_time_label(GLUI_Panel* panel, int number) {
  GLUI_StaticText* label = bottom_glui->add_statictext_to_panel(panel, time_label_name(number).c_str());
  label->set_w(50);
  if (number == 1) label->set_h(20);
  label->hidden = 1;
  return label;
}

void build_bottom_panel() {
  bottom_glui = GLUI_Master.create_glui_subwindow(main_window, GLUI_SUBWINDOW_BOTTOM);
  bottom_glui->set_main_gfx_window(main_window);

  GLUI_Panel* time_steps = bottom_glui->add_panel("Time Steps:", GLUI_PANEL_EMBOSSED);
  bottom_glui->add_column_to_panel(time_steps, NO_BAR);
  bottom_glui->add_column_to_panel(time_steps, NO_BAR);
  time_labels[0] = add_time_label(time_steps, 1);
  for (int k = 1; k < 4; ++k) {
    bottom_glui->add_column_to_panel(time_steps, NO_BAR);
    time_labels[k] = add_time_label(time_steps, k + 1);
  }
  bottom_glui->add_column(NO_BAR);
  bottom_glui->add_column(NO_BAR);

  GLUI_Panel* presets = bottom_glui->add_panel("Presets:", GLUI_PANEL_EMBOSSED);
  test_listbox = operated(bottom_glui->add_listbox_to_panel(presets, "Test: ", &test_choice,
                                                          CONTROL_TEST, control_callback));
  test_listbox->add_item(0, "?");
  for (int id = 1; id <= 24; ++id) test_listbox->add_item(id, std::to_string(id).c_str());
  bottom_glui->add_column_to_panel(presets, NO_BAR);
  demo_listbox = operated(bottom_glui->add_listbox_to_panel(presets, "Demo: ", &demo_choice,
                                                          CONTROL_DEMO, control_callback));
  demo_listbox->add_item(0, "---");
  for (int id = 1; id <= 24; ++id) {
    const char letter[2] = {static_cast<char>('A' + id - 1), '\0'};
    demo_listbox->add_item(id, letter);
  }
  bottom_glui->add_column(NO_BAR);
  bottom_glui->add_column(NO_BAR);

  // One title whose words are spaced to stand above the two buttons.
  GLUI_Panel* undo_redo = bottom_glui->add_panel(
      "---        Undo:                   Redo:          ---", GLUI_PANEL_EMBOSSED);
  bottom_glui->add_column_to_panel(undo_redo, NO_BAR);
  bottom_glui->add_column_to_panel(undo_redo, NO_BAR);
  undo_button = operated(
      bottom_glui->add_button_to_panel(undo_redo, "<<====", CONTROL_UNDO, control_callback));
  undo_button->set_w(UNDO_REDO_BUTTON_W);
  bottom_glui->add_column_to_panel(undo_redo, NO_BAR);
  redo_button = operated(
      bottom_glui->add_button_to_panel(undo_redo, "====>>", CONTROL_REDO, control_callback));
  redo_button->set_w(UNDO_REDO_BUTTON_W);
}

void build_right_panel() {
  right_glui = GLUI_Master.create_glui_subwindow(main_window, GLUI_SUBWINDOW_RIGHT);
  right_glui->set_main_gfx_window(main_window);
  right_glui->add_separator();

  // The labels are padded to the width of "Sedimentation" (Volcano a little shorter).
  static const char* const process_names[4] = {"Sedimentation", "Erosion      ",
                                               "Faulting     ", "Volcano    "};
  GLUI_Rollout* process = operated(right_glui->add_rollout("Process:", true));
  for (int k = 0; k < 4; ++k) {
    right_glui->add_separator_to_panel(process);
    process_buttons[k] = operated(right_glui->add_button_to_panel(
        process, process_names[k], CONTROL_SEDIMENTATION + k, control_callback));
  }
  right_glui->add_separator_to_panel(process);
  right_glui->add_separator();

  GLUI_Rollout* rotate = operated(right_glui->add_rollout("Rotate:", true));
  right_glui->add_separator_to_panel(rotate);
  operated(right_glui->add_rotation_to_panel(rotate, "View", view_rotation, -1, nullptr));
  operated(right_glui->add_rotation_to_panel(rotate, "Light", light_rotation, -1, nullptr));
  right_glui->add_separator();

  GLUI_Rollout* display = operated(right_glui->add_rollout("Display Options:", true));
  operated(right_glui->add_checkbox_to_panel(display, "Draw cube", &draw_cube, -1, nullptr));
  GLUI_RadioGroup* modes = right_glui->add_radiogroup_to_panel(display, &display_mode,
                                                              CONTROL_DISPLAY_MODE, control_callback);
  operated(right_glui->add_radiobutton_to_group(modes, "Solid"));
  operated(right_glui->add_radiobutton_to_group(modes, "Stripes"));
  operated(right_glui->add_radiobutton_to_group(modes, "Transparent"));
  right_glui->add_separator();

  operated(right_glui->add_button("Randomize", CONTROL_RANDOMIZE, control_callback));
  right_glui->add_separator();
  operated(right_glui->add_button("Reset View", CONTROL_RESET_VIEW, control_callback));
  operated(right_glui->add_button("Start Over", CONTROL_START_OVER, control_callback));
  right_glui->add_separator();
  operated(right_glui->add_button("Quit", CONTROL_QUIT, control_callback));
  right_glui->add_separator();
}

void set_enabled(GLUI_Control* control, bool enabled) {
  if (enabled) {
    control->enable();
  } else {
    control->disable();
  }
}

}  // namespace

void build_panels() {
  build_bottom_panel();
  build_right_panel();
  set_frame_hooks({refresh_button_states, sync_controls});
  GLUI_Master.sync_live_all();
  glutPostRedisplay();
}

GLUI_Control* find_control(const std::string& label) {
  for (GLUI_Control* control : operated_controls)
    if (label == control->get_name()) return control;
  return nullptr;
}

std::string time_label_name(int number) { return "Time " + std::to_string(number); }

void refresh_button_states() {
  if (undo_button == nullptr) return;
  for (int k = 0; k < 4; ++k) set_enabled(process_buttons[k], !process_used[k]);
  set_enabled(redo_button, !redo_stack.empty());
  set_enabled(undo_button, history.size() > 0);
}

void sync_controls() { GLUI_Master.sync_live_all(); }
