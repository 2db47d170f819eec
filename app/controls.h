// The control panels, the actions behind them and what the frame asks of them.
//
// The panels are two GLUI subwindows docked in the main window: along the bottom the time
// steps, the presets and undo/redo; along the right the four processes, the "View" and
// "Light" rotation controls, the display options and the action buttons. The check box,
// the radio group and the rotation controls are bound to the renderer's live variables
// (draw_cube, display_mode, view_rotation, light_rotation); the list boxes to test_choice
// and demo_choice below. Every control that acts reports to control_callback with its id.
//
// Until build_panels has run (the snapshot tool draws without panels) the handles are
// null and refresh_button_states and sync_controls have nothing to act on and do nothing.
#pragma once

#include <string>

#include "app/control_rules.h"  // the control ids
#include "glui/glui.h"

// Live variables of the list boxes: 0 is "?" and "---", 1 to 24 a test number or the
// letters "A" to "X".
extern int test_choice;
extern int demo_choice;

// Handles kept after the panels are built.
extern GLUI* bottom_glui;
extern GLUI* right_glui;
extern GLUI_StaticText* time_labels[4];  // "Time 1" to "Time 4", hidden until shown
// The name of time label `number` (1 to 4): "Time 1" to "Time 4".
std::string time_label_name(int number);
extern GLUI_Button* process_buttons[4];  // sedimentation, erosion, faulting, volcano
extern GLUI_Button* undo_button;         // "<<===="
extern GLUI_Button* redo_button;         // "====>>"
extern GLUI_Listbox* test_listbox;
extern GLUI_Listbox* demo_listbox;

// Builds the bottom and the right subwindow with all their controls, in layout order, and
// installs refresh_button_states and sync_controls as the frame's hooks. main calls it
// once, right after creating the main window and before init; the main window is current
// again afterwards.
void build_panels();

// The control the user operates that has this label (a button, a list box, a rotation
// control, the check box, a radio button or a rollout), or null if there is none or the
// panels are not built yet. Lets tools find a control's place on the screen.
GLUI_Control* find_control(const std::string& label);

// The one handler of every acting control, called by GLUI with the main window current
// after the control's live variable was updated. Applies the action to the history, the
// process flags and the live variables, records the scene again after every change of the
// sequence, shows the time labels 1 to the size of the history (none after a test), then
// brings every control up to date, the buttons' enabled state too, and asks for a
// redisplay. CONTROL_QUIT ends the process with status 0. A list box choice outside 0..24
// loads the empty row, as the first item.
void control_callback(int id);

// Enables or disables the four process buttons (a used process is disabled), then the redo
// button (disabled while nothing is undone) and the undo button (disabled while the
// history is empty). Every frame calls it, through the hook build_panels installs, and
// control_callback after every action.
void refresh_button_states();

// Makes every control show the current value of its live variable (GLUI's sync_live_all).
// Every frame calls it last, through the hook build_panels installs, and rotate_view after
// turning the view.
void sync_controls();
