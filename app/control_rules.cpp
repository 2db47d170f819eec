// The stages every acting control runs, each for the ids it concerns: the action itself;
// for Randomize, loading the drawn row; the visibility of the time labels from the size of
// the history; for the process, undo, redo and Randomize buttons, recording the history's
// sequence; for the two list boxes, loading their row.
#include "app/control_rules.h"

#include "app/presets.h"
#include "render/noise_field.h"

namespace {

// process_used is indexed by process code - 1. The history holds codes 1 to 4 only: the
// process buttons push their own code and the presets push rows of the table.
bool& used_flag(ControlState& s, ProcessCode code) { return s.process_used[code - 1]; }

void set_all_used(ControlState& s, bool used) {
  for (bool& flag : s.process_used) flag = used;
}

void record(ControlOutcome& out, const ProcessCode (&codes)[4]) {
  ProcessCode* slot = out.recordings[out.recording_count++];
  for (int k = 0; k < 4; ++k) slot[k] = codes[k];
}

void record_row(ControlOutcome& out, int row) { record(out, test_table[row]); }

void record_history(ControlOutcome& out) {
  ProcessCode sequence[4];
  history.oldest_first(sequence);
  record(out, sequence);
}

// The row's codes onto the history, oldest first, so that its last code is the top.
void push_row(int row) {
  for (ProcessCode code : test_table[row]) history.push(code);
}

void clear_stacks() {
  history.clear();
  redo_stack.clear();
}

void apply_process(ControlState& s, ProcessCode code) {
  used_flag(s, code) = true;
  if (!history.contains(code)) {
    history.push(code);
    redo_stack.clear();
  }
}

void undo(ControlState& s) {
  if (history.empty()) return;
  const ProcessCode code = history.top();
  redo_stack.push(code);
  used_flag(s, code) = false;
  history.pop();
}

void redo(ControlState& s) {
  if (redo_stack.empty()) return;
  const ProcessCode code = redo_stack.top();
  history.push(code);
  redo_stack.pop();
  used_flag(s, code) = true;
}

void start_over(ControlState& s, ControlOutcome& out) {
  out.start_over = true;
  set_all_used(s, false);
  s.test_choice = 0;
  s.demo_choice = 0;
  clear_stacks();
  record_row(out, 0);
}

// A row from 1 to 24 drawn from the program's generator, reseeded with the given time.
int draw_random_row(std::uint32_t seed) {
  seed_random(seed);
  return random_row(next_random());
}

// The action of the control; for Randomize, the row it drew (0 otherwise).
int act(int id, ControlState& s, ControlOutcome& out, std::uint32_t seed) {
  switch (id) {
    case CONTROL_SEDIMENTATION:
    case CONTROL_EROSION:
    case CONTROL_FAULTING:
    case CONTROL_VOLCANO:
      apply_process(s, id - CONTROL_SEDIMENTATION + PROCESS_SEDIMENTATION);
      return 0;
    case CONTROL_UNDO:
      undo(s);
      return 0;
    case CONTROL_REDO:
      redo(s);
      return 0;
    case CONTROL_RESET_VIEW:
      out.reset_view = true;
      return 0;
    case CONTROL_START_OVER:
      start_over(s, out);
      return 0;
    case CONTROL_RANDOMIZE: {
      const int row = draw_random_row(seed);
      s.test_choice = 0;
      s.demo_choice = 0;
      clear_stacks();
      return row;
    }
    case CONTROL_TEST:
    case CONTROL_DEMO:
      clear_stacks();
      return 0;
    default:  // the display modes need nothing here; 112 to 115 are nobody's
      return 0;
  }
}

void load_random_row(ControlState& s, ControlOutcome& out, int row) {
  record_row(out, row);
  push_row(row);
  set_all_used(s, true);
}

// A test shows its sequence without listing it: nothing to undo, no label, every process
// button disabled until Start Over or another preset.
void load_test(ControlState& s, ControlOutcome& out) {
  record_row(out, test_row(s.test_choice));
  set_all_used(s, true);
  out.labels_shown = 0;
  s.demo_choice = 0;
}

// A demo can be stepped back with undo, one process at a time.
void load_demo(ControlState& s, ControlOutcome& out) {
  const int row = demo_row(s.demo_choice);
  record_row(out, row);
  if (row != 0) push_row(row);
  out.labels_shown = row != 0 ? 4 : 0;
  set_all_used(s, true);
  s.test_choice = 0;
}

bool changes_history(int id) {
  return (id >= CONTROL_SEDIMENTATION && id <= CONTROL_UNDO) || id == CONTROL_RANDOMIZE;
}

}  // namespace

ControlOutcome apply_control(int id, ControlState& state, std::uint32_t random_seed) {
  ControlOutcome out;
  if (id == CONTROL_QUIT) {
    out.quit = true;
    return out;
  }
  const int random_row_drawn = act(id, state, out, random_seed);
  if (id == CONTROL_RANDOMIZE) load_random_row(state, out, random_row_drawn);
  out.labels_shown = history.size();
  if (changes_history(id)) record_history(out);
  if (id == CONTROL_TEST) load_test(state, out);
  if (id == CONTROL_DEMO) load_demo(state, out);
  return out;
}
