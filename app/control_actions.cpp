// What the acting controls do. control_callback is the only writer of the history, the redo
// stack and the process flags; it turns them into the buttons' enabled state at once, as the
// frame does, so that a click queued behind this one meets the buttons as this one left them.
//
// Every action runs the same stages in turn, each for the ids it concerns: the action
// itself; for Randomize, loading the drawn row; the visibility of the time labels from the
// size of the history; for the process, undo, redo and Randomize buttons, recording the
// history's sequence; for the two list boxes, loading their row; and finally bringing the
// controls up to date.
#include <GL/freeglut.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "app/controls.h"
#include "app/presets.h"
#include "app/process_history.h"
#include "app/startup.h"
#include "render/noise_field.h"
#include "render/renderer.h"

namespace {

// process_used is indexed by process code - 1. The history holds codes 1 to 4 only: the
// process buttons push their own code and the presets push rows of the table.
bool& used_flag(ProcessCode code) { return process_used[code - 1]; }

void set_all_used(bool used) {
  for (bool& flag : process_used) flag = used;
}

void record_row(int row) {
  const ProcessCode* codes = test_table[row];
  record_scene(codes[0], codes[1], codes[2], codes[3]);
}

void record_history() {
  ProcessCode sequence[4];
  history.oldest_first(sequence);
  record_scene(sequence[0], sequence[1], sequence[2], sequence[3]);
}

// The row's codes onto the history, oldest first, so that its last code is the top.
void push_row(int row) {
  for (ProcessCode code : test_table[row]) history.push(code);
}

void clear_stacks() {
  history.clear();
  redo_stack.clear();
}

// Labels 1 to `count` shown, the others hidden.
void show_time_labels(int count) {
  for (int k = 0; k < 4; ++k) time_labels[k]->hidden = k < count ? 0 : 1;
}

// Labels 1 to `count` get their names; the k-th label is always "Time k".
void name_time_labels(int count) {
  for (int k = 0; k < count && k < 4; ++k) {
    char name[16];
    std::snprintf(name, sizeof name, "Time %d", k + 1);
    time_labels[k]->set_name(name);
  }
}

void apply_process(ProcessCode code) {
  used_flag(code) = true;
  if (!history.contains(code)) {
    history.push(code);
    redo_stack.clear();
  }
}

void undo() {
  if (history.empty()) return;
  const ProcessCode code = history.top();
  redo_stack.push(code);
  used_flag(code) = false;
  history.pop();
}

void redo() {
  if (redo_stack.empty()) return;
  const ProcessCode code = redo_stack.top();
  history.push(code);
  redo_stack.pop();
  used_flag(code) = true;
}

void start_over() {
  for (int k = 0; k < 16; ++k) view_rotation[k] = IDENTITY_MATRIX[k];
  for (int k = 0; k < 16; ++k) light_rotation[k] = IDENTITY_MATRIX[k];
  set_all_used(false);
  draw_cube = 1;
  display_mode = DISPLAY_SOLID;
  test_choice = 0;
  demo_choice = 0;
  for (GLUI_Button* button : process_buttons) button->enable();
  clear_stacks();
  name_time_labels(4);
  record_scene(0, 0, 0, 0);
}

// A row from 1 to 24 drawn from the program's generator, reseeded with the time in seconds.
int draw_random_row() {
  seed_random(static_cast<std::uint32_t>(std::time(nullptr)));
  return random_row(next_random());
}

// The action of the control; for Randomize, the row it drew (0 otherwise).
int act(int id) {
  switch (id) {
    case CONTROL_SEDIMENTATION:
    case CONTROL_EROSION:
    case CONTROL_FAULTING:
    case CONTROL_VOLCANO:
      apply_process(id - CONTROL_SEDIMENTATION + PROCESS_SEDIMENTATION);
      return 0;
    case CONTROL_UNDO:
      undo();
      return 0;
    case CONTROL_REDO:
      redo();
      return 0;
    case CONTROL_RESET_VIEW:
      reset_view_requested = 1;
      return 0;
    case CONTROL_START_OVER:
      start_over();
      return 0;
    case CONTROL_RANDOMIZE: {
      const int row = draw_random_row();
      test_choice = 0;
      demo_choice = 0;
      clear_stacks();
      return row;
    }
    case CONTROL_TEST:
    case CONTROL_DEMO:
      clear_stacks();
      return 0;
    case CONTROL_QUIT:
      std::exit(0);
    default:  // the display modes need nothing here; 112 to 115 are nobody's
      return 0;
  }
}

void load_random_row(int row) {
  record_row(row);
  push_row(row);
  set_all_used(true);
}

// A test shows its sequence without listing it: nothing to undo, no label, every process
// button disabled until Start Over or another preset.
void load_test() {
  record_row(test_row(test_choice));
  set_all_used(true);
  show_time_labels(0);
  name_time_labels(4);
  demo_choice = 0;
}

// A demo can be stepped back with undo, one process at a time.
void load_demo() {
  const int row = demo_row(demo_choice);
  record_row(row);
  if (row != 0) {
    push_row(row);
    show_time_labels(4);
  } else {
    show_time_labels(0);
  }
  name_time_labels(4);
  set_all_used(true);
  test_choice = 0;
}

bool changes_history(int id) {
  return (id >= CONTROL_SEDIMENTATION && id <= CONTROL_UNDO) || id == CONTROL_RANDOMIZE;
}

}  // namespace

void control_callback(int id) {
  const int random_row_drawn = act(id);
  if (id == CONTROL_RANDOMIZE) load_random_row(random_row_drawn);
  show_time_labels(history.size());
  if (changes_history(id)) {
    record_history();
    name_time_labels(history.size());
  }
  if (id == CONTROL_TEST) load_test();
  if (id == CONTROL_DEMO) load_demo();
  refresh_button_states();
  GLUI_Master.sync_live_all();
  glutPostRedisplay();
}
