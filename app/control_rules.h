// The rules behind every acting control, apart from any window: what a control does to
// the history, the redo stack, the process flags and the two list boxes' choices, which
// scenes it has recorded and which time labels it leaves visible.
//
// The desktop's control_callback and the browser edition both apply these rules and then
// do what only they can: record the scene into their own renderer, show the labels,
// reset their view for Start Over and Reset View, end the program for Quit.
#pragma once

#include "app/process_history.h"

// Control ids. 112 to 115 belong to no control; the rotation controls and the check box
// have id -1 and no callback.
constexpr int CONTROL_DISPLAY_MODE = 103;   // radio group "Solid", "Stripes", "Transparent"
constexpr int CONTROL_TEST = 104;           // list box "Test: "
constexpr int CONTROL_DEMO = 105;           // list box "Demo: "
constexpr int CONTROL_SEDIMENTATION = 106;  // the process buttons: process code = id - 105
constexpr int CONTROL_EROSION = 107;
constexpr int CONTROL_FAULTING = 108;
constexpr int CONTROL_VOLCANO = 109;
constexpr int CONTROL_REDO = 110;  // "====>>"
constexpr int CONTROL_UNDO = 111;  // "<<===="
constexpr int CONTROL_QUIT = 116;
constexpr int CONTROL_START_OVER = 117;
constexpr int CONTROL_RANDOMIZE = 118;
constexpr int CONTROL_RESET_VIEW = 119;

// The state the rules change, owned by the caller: the process flags (sedimentation,
// erosion, faulting, volcano; a set flag disables that button) and the live variables of
// the "Test: " and "Demo: " list boxes (0 is "?" and "---"). The rules also change the
// process-wide `history` and `redo_stack`.
struct ControlState {
  bool (&process_used)[4];
  int& test_choice;
  int& demo_choice;
};

// What one control asks of its caller besides the state it already changed.
struct ControlOutcome {
  // The scenes to record, in this order; the last is the one shown. Randomize records its
  // row twice, as the history stage records the same four codes again.
  int recording_count = 0;
  ProcessCode recordings[2][4] = {};
  // Time labels 1 to labels_shown are visible, the others hidden; every label is named
  // "Time k" (k its place) whenever it is named.
  int labels_shown = 0;
  bool start_over = false;  // reset both rotations, tick "Draw cube", select "Solid",
                            // enable the four process buttons
  bool reset_view = false;  // a view reset is requested
  bool quit = false;        // end the program; nothing else was changed
};

// Applies the control with this id to state, history and redo_stack.
// - random_seed: the time in seconds; only Randomize reads it, reseeding the program's
//   generator with it and drawing its row from the next output.
// - A list box choice outside 0..24 loads the empty row, as the first item would.
// - Ids without an action (the display modes, 112 to 115, anything else) change nothing
//   and record nothing; the labels stay 1 to the size of the history.
// - Needs the preset table filled (fill_test_table).
ControlOutcome apply_control(int id, ControlState& state, std::uint32_t random_seed);
