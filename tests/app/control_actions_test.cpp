// The control actions in the program's own window with its real panels: runs of actions
// from start-up against the state they must leave (history, redo stack, process flags,
// time labels, list boxes, the scene recorded, the buttons at the next frame).
//
// List box choices go through the list box's own pick, which is what choosing an item
// from its menu does: the live variable is set, then GLUI calls control_callback with the
// main window current. Buttons are "pressed" by calling control_callback with their id,
// as GLUI does.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/controls.h"
#include "app/presets.h"
#include "app/process_history.h"
#include "app/view_interaction.h"
#include "render/feedback_probe.h"
#include "render/gl_scene_sink.h"
#include "render/noise_field.h"
#include "render/renderer.h"
#include "scene/scene_builder.h"
#include "tests/support/program_window.h"
#include "tests/support/scene_checks.h"

namespace {

using Sequence = std::array<int, 4>;

// One user action: a button by its control id, or an item of a list box.
struct Action {
  int id;
  int item = 0;  // for CONTROL_TEST and CONTROL_DEMO
};

const Action SED{CONTROL_SEDIMENTATION}, ERO{CONTROL_EROSION}, FAU{CONTROL_FAULTING},
    VOL{CONTROL_VOLCANO}, UNDO{CONTROL_UNDO}, REDO{CONTROL_REDO}, START_OVER{CONTROL_START_OVER},
    RESET_VIEW{CONTROL_RESET_VIEW}, MODE{CONTROL_DISPLAY_MODE};
Action test(int n) { return {CONTROL_TEST, n}; }
Action demo(int d) { return {CONTROL_DEMO, d}; }

void perform(const Action& a) {
  if (a.id == CONTROL_TEST) {
    test_listbox->pick(a.item);
  } else if (a.id == CONTROL_DEMO) {
    demo_listbox->pick(a.item);
  } else {
    control_callback(a.id);
  }
}

// What a scene build leaves for the frame: the three lists and the cones it draws.
struct SceneLists {
  std::vector<Triangle> block, shifted, overlay;
  size_t cones = 0;
};

bool operator==(const SceneLists& a, const SceneLists& b) {
  return same_triangles(a.block, b.block) && same_triangles(a.shifted, b.shifted) &&
         same_triangles(a.overlay, b.overlay) && a.cones == b.cones;
}

// The scene of a sequence, built apart with its GL calls recorded, not issued.
SceneLists reference_scene(const Sequence& s) {
  RecordingSceneGl recorder;
  set_scene_gl(&recorder);
  build_scene(s[0], s[1], s[2], s[3]);
  SceneLists r{triangles_of(block_list), triangles_of(shifted_list), triangles_of(overlay_list),
               cones_of(recorder.calls).size()};
  set_scene_gl(&gl_scene_sink);
  return r;
}

// The scene the program holds now: its lists and what its display list really draws.
SceneLists current_scene() {
  return {triangles_of(block_list), triangles_of(shifted_list), triangles_of(overlay_list),
          cones_in_display_list(scene_display_list).size()};
}

// A triangle no scene makes; it survives only if nothing rebuilt the scene.
void mark_scene() {
  Triangle* t = block_list.push_new();
  t->p0 = {0.1, 0.1, 0.1};
  t->p1 = {0.2, 0.1, 0.1};
  t->p2 = {0.1, 0.2, 0.1};
  t->r = 0.123;
  t->material = 77;
}

bool scene_marked() {
  for (const Triangle* t = block_list.head(); t != nullptr; t = t->next)
    if (t->material == 77 && t->r == 0.123) return true;
  return false;
}

// A stack's entries, bottom first.
std::vector<ProcessCode> entries(const ProcessStack& stack) {
  ProcessCode codes[4];
  stack.oldest_first(codes);
  return std::vector<ProcessCode>(codes, codes + std::min(stack.size(), 4));
}

std::string text(const std::vector<ProcessCode>& codes) {
  std::string s = "(";
  for (size_t k = 0; k < codes.size(); ++k) s += (k ? "," : "") + std::to_string(codes[k]);
  return s + ")";
}

std::vector<ProcessCode> row(int r) { return {test_table[r], test_table[r] + 4}; }
Sequence sequence(const std::vector<ProcessCode>& codes) {
  Sequence s{0, 0, 0, 0};
  for (size_t k = 0; k < codes.size() && k < 4; ++k) s[k] = codes[k];
  return s;
}

constexpr std::array<bool, 4> NONE_USED{false, false, false, false};
constexpr std::array<bool, 4> ALL_USED{true, true, true, true};
std::array<bool, 4> used(std::initializer_list<ProcessCode> codes) {
  std::array<bool, 4> flags = NONE_USED;
  for (ProcessCode c : codes) flags[c - 1] = true;
  return flags;
}

// The state a run of actions must leave. scene: the sequence recorded by the last action,
// or none if the last action must not record the scene again.
struct Expected {
  std::vector<ProcessCode> history;  // oldest first
  std::vector<ProcessCode> redo;     // first undone first (bottom of the stack first)
  std::array<bool, 4> used;
  int labels_shown;
  std::optional<Sequence> scene;
  int test_choice = 0, demo_choice = 0;
};

struct Case {
  const char* name;
  std::vector<Action> actions;
  Expected want;
};

class ControlActionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    restore_startup_state();
    fill_test_table();
  }
  void TearDown() override { restore_startup_state(); }

  static void run_case(const Case& c) {
    SCOPED_TRACE(c.name);
    std::optional<SceneLists> want_scene;
    if (c.want.scene) want_scene = reference_scene(*c.want.scene);
    restore_startup_state();
    for (size_t k = 0; k < c.actions.size(); ++k) {
      if (k + 1 == c.actions.size()) mark_scene();
      perform(c.actions[k]);
    }
    const Expected& w = c.want;
    EXPECT_EQ(text(entries(history)), text(w.history));
    EXPECT_EQ(history.size(), int(w.history.size()));
    EXPECT_EQ(text(entries(redo_stack)), text(w.redo));
    for (int k = 0; k < 4; ++k) EXPECT_EQ(process_used[k], w.used[k]) << "flag of process " << k + 1;
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(time_labels[k]->hidden, k < w.labels_shown ? 0 : 1) << "label " << k + 1;
      EXPECT_EQ(std::string(time_labels[k]->get_name()), "Time " + std::to_string(k + 1));
    }
    EXPECT_EQ(test_choice, w.test_choice);
    EXPECT_EQ(demo_choice, w.demo_choice);
    // The list boxes show their live variables without waiting for a frame.
    EXPECT_EQ(test_listbox->get_int_val(), w.test_choice);
    EXPECT_EQ(demo_listbox->get_int_val(), w.demo_choice);
    if (want_scene) {
      const Sequence& s = *w.scene;
      EXPECT_TRUE(current_scene() == *want_scene)
          << "the scene is not " << sequence_text(s);
    } else {
      EXPECT_TRUE(scene_marked()) << "the scene was recorded again";
    }

    // The next frame brings the buttons in line.
    render_frame();
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(process_buttons[k]->is_enabled(), !w.used[k]) << "button of process " << k + 1;
    EXPECT_EQ(undo_button->is_enabled(), !w.history.empty());
    EXPECT_EQ(redo_button->is_enabled(), !w.redo.empty());
  }
};

TEST_F(ControlActionsTest, StartUpEnablesTheProcessButtonsOnly) {
  render_frame();
  for (GLUI_Button* b : process_buttons) EXPECT_TRUE(b->is_enabled()) << b->get_name();
  EXPECT_FALSE(undo_button->is_enabled());
  EXPECT_FALSE(redo_button->is_enabled());
  for (GLUI_StaticText* label : time_labels) EXPECT_EQ(label->hidden, 1) << label->get_name();
  EXPECT_EQ(test_listbox->get_int_val(), 0);
  EXPECT_EQ(demo_listbox->get_int_val(), 0);
}

TEST_F(ControlActionsTest, ProcessesUndoAndRedo) {
  const Case cases[] = {
      {"a process, first time", {SED}, {{1}, {}, used({1}), 1, Sequence{1, 0, 0, 0}}},
      {"two processes", {SED, ERO}, {{1, 2}, {}, used({1, 2}), 2, Sequence{1, 2, 0, 0}}},
      {"four processes", {SED, ERO, FAU, VOL}, {{1, 2, 3, 4}, {}, ALL_USED, 4, Sequence{1, 2, 3, 4}}},
      {"undo", {SED, ERO, UNDO}, {{1}, {2}, used({1}), 1, Sequence{1, 0, 0, 0}}},
      {"undo twice", {SED, ERO, UNDO, UNDO}, {{}, {2, 1}, NONE_USED, 0, Sequence{0, 0, 0, 0}}},
      {"redo", {SED, ERO, UNDO, REDO}, {{1, 2}, {}, used({1, 2}), 2, Sequence{1, 2, 0, 0}}},
      {"redo the first undone last",
       {SED, ERO, UNDO, UNDO, REDO},
       {{1}, {2}, used({1}), 1, Sequence{1, 0, 0, 0}}},
      {"a new process empties the redo stack",
       {SED, ERO, UNDO, FAU},
       {{1, 3}, {}, used({1, 3}), 2, Sequence{1, 3, 0, 0}}},
      // Its button is disabled, but the action still re-records and keeps the redo stack.
      {"a process already in the history",
       {SED, ERO, UNDO, SED},
       {{1}, {2}, used({1}), 1, Sequence{1, 0, 0, 0}}},
      {"the process undone, applied again",
       {SED, UNDO, SED},
       {{1}, {}, used({1}), 1, Sequence{1, 0, 0, 0}}},
      {"undo with an empty history", {UNDO}, {{}, {}, NONE_USED, 0, Sequence{0, 0, 0, 0}}},
      {"redo with nothing undone", {VOL, REDO}, {{4}, {}, used({4}), 1, Sequence{4, 0, 0, 0}}},
  };
  for (const Case& c : cases) run_case(c);
}

TEST_F(ControlActionsTest, TestsAndDemosLoadTheirRows) {
  const Case cases[] = {
      {"test 4", {test(4)}, {{}, {}, ALL_USED, 0, Sequence{1, 2, 3, 4}, 4, 0}},
      {"test 17 after undo", {SED, ERO, UNDO, test(17)}, {{}, {}, ALL_USED, 0, Sequence{3, 2, 1, 4}, 17, 0}},
      {"test ?", {SED, test(0)}, {{}, {}, ALL_USED, 0, Sequence{0, 0, 0, 0}, 0, 0}},
      {"test 24 resets the demo", {demo(3), test(24)}, {{}, {}, ALL_USED, 0, Sequence{4, 3, 1, 2}, 24, 0}},
      {"demo A", {demo(1)}, {row(24), {}, ALL_USED, 4, Sequence{4, 3, 1, 2}, 0, 1}},
      {"demo U is test 4", {demo(21)}, {row(4), {}, ALL_USED, 4, Sequence{1, 2, 3, 4}, 0, 21}},
      {"demo X", {SED, ERO, UNDO, demo(24)}, {row(1), {}, ALL_USED, 4, Sequence{1, 4, 3, 2}, 0, 24}},
      {"demo C resets the test", {test(5), demo(3)}, {row(22), {}, ALL_USED, 4, Sequence{4, 2, 3, 1}, 0, 3}},
      {"demo ---", {SED, demo(0)}, {{}, {}, ALL_USED, 0, Sequence{0, 0, 0, 0}, 0, 0}},
      // A demo is stepped back one process at a time; the undone one's button comes back.
      {"demo A, undo", {demo(1), UNDO}, {{4, 3, 1}, {2}, used({1, 3, 4}), 3, Sequence{4, 3, 1, 0}, 0, 1}},
      {"demo A, undo twice, redo",
       {demo(1), UNDO, UNDO, REDO},
       {{4, 3, 1}, {2}, used({1, 3, 4}), 3, Sequence{4, 3, 1, 0}, 0, 1}},
      {"a test has nothing to undo", {test(9), UNDO}, {{}, {}, ALL_USED, 0, Sequence{0, 0, 0, 0}, 9, 0}},
      // Live variables that name no item select the empty row, never outside the table.
      {"test 25", {SED, test(25)}, {{}, {}, ALL_USED, 0, Sequence{0, 0, 0, 0}, 25, 0}},
      {"test -1", {test(-1)}, {{}, {}, ALL_USED, 0, Sequence{0, 0, 0, 0}, -1, 0}},
      {"demo 25", {SED, demo(25)}, {{}, {}, ALL_USED, 0, Sequence{0, 0, 0, 0}, 0, 25}},
      {"demo -7", {demo(-7)}, {{}, {}, ALL_USED, 0, Sequence{0, 0, 0, 0}, 0, -7}},
  };
  for (const Case& c : cases) run_case(c);
}

TEST_F(ControlActionsTest, ActionsThatLeaveTheSequenceAlone) {
  const Case cases[] = {
      {"reset view", {SED, RESET_VIEW}, {{1}, {}, used({1}), 1, std::nullopt}},
      {"display mode", {SED, ERO, UNDO, MODE}, {{1}, {2}, used({1}), 1, std::nullopt}},
      {"an id no control has", {SED, ERO, Action{113}}, {{1, 2}, {}, used({1, 2}), 2, std::nullopt}},
      {"after a test, reset view", {test(6), RESET_VIEW}, {{}, {}, ALL_USED, 0, std::nullopt, 6, 0}},
      {"after a demo, display mode", {demo(2), MODE}, {row(23), {}, ALL_USED, 4, std::nullopt, 0, 2}},
  };
  for (const Case& c : cases) run_case(c);

  // Reset View only asks the next frame to reset the view; a display mode only has its
  // live variable, which the radio group wrote before calling back.
  restore_startup_state();
  control_callback(CONTROL_RESET_VIEW);
  EXPECT_EQ(reset_view_requested, 1);
  display_mode = DISPLAY_STRIPES;
  control_callback(CONTROL_DISPLAY_MODE);
  EXPECT_EQ(display_mode, DISPLAY_STRIPES);
}

// Start Over resets the sequence, the rotations and the display options, but neither the
// zoom nor the turning state of the drawing area nor a pending view reset; the process
// buttons are enabled at once, before any frame.
TEST_F(ControlActionsTest, StartOverResetsAllButTheZoom) {
  run_case({"start over after a demo and an undo",
            {demo(1), UNDO, START_OVER},
            {{}, {}, NONE_USED, 0, Sequence{0, 0, 0, 0}}});

  restore_startup_state();
  test_listbox->pick(12);
  render_frame();  // every process button disabled now
  for (int k = 0; k < 4; ++k) special_key(GLUT_KEY_RIGHT, 0, 0);
  special_key(GLUT_KEY_DOWN, 0, 0);
  for (int k = 0; k < 16; ++k) light_rotation[k] = view_rotation[k];
  draw_cube = 0;
  display_mode = DISPLAY_TRANSPARENT;
  reset_view_requested = 1;
  const OrthoBounds zoom = ortho_bounds;
  const ViewAngles angles = view_angles;

  control_callback(CONTROL_START_OVER);
  for (GLUI_Button* b : process_buttons) EXPECT_TRUE(b->is_enabled()) << b->get_name();
  for (int k = 0; k < 16; ++k) {
    EXPECT_EQ(view_rotation[k], IDENTITY_MATRIX[k]) << k;
    EXPECT_EQ(light_rotation[k], IDENTITY_MATRIX[k]) << k;
  }
  EXPECT_EQ(draw_cube, 1);
  EXPECT_EQ(display_mode, DISPLAY_SOLID);
  EXPECT_EQ(test_listbox->get_int_val(), 0);
  EXPECT_EQ(ortho_bounds.left, zoom.left);
  EXPECT_EQ(ortho_bounds.z_far, zoom.z_far);
  EXPECT_EQ(view_angles.y, angles.y);
  EXPECT_EQ(applied_angles.y, angles.y);
  EXPECT_EQ(reset_view_requested, 1);
}

// Randomize reseeds the generator with the time in seconds and loads row
// (first output mod 24) + 1 as a demo would, resetting both list boxes. The noise field
// drawn at start-up stays as it was.
TEST_F(ControlActionsTest, RandomizeLoadsTheRowTheClockPicks) {
  auto row_for = [](std::time_t t) {
    seed_random(static_cast<std::uint32_t>(t));
    return random_row(next_random());
  };
  float noise[NOISE_COUNT];
  std::copy(noise_values, noise_values + NOISE_COUNT, noise);

  demo_listbox->pick(7);
  test_choice = 3;
  const std::time_t before = std::time(nullptr);
  control_callback(CONTROL_RANDOMIZE);
  const std::time_t after = std::time(nullptr);
  const std::vector<ProcessCode> got = entries(history);
  const SceneLists scene = current_scene();

  // The clock may have ticked during the call: either second's row will do.
  int k = 0;
  for (std::time_t t = before; t <= after && k == 0; ++t)
    if (got == row(row_for(t))) k = row_for(t);
  ASSERT_NE(k, 0) << "history " << text(got) << " is not the row of the time";
  EXPECT_TRUE(scene == reference_scene(sequence(row(k)))) << "row " << k;
  EXPECT_EQ(redo_stack.size(), 0);
  for (bool flag : process_used) EXPECT_TRUE(flag);
  for (GLUI_StaticText* label : time_labels) EXPECT_EQ(label->hidden, 0) << label->get_name();
  EXPECT_EQ(test_listbox->get_int_val(), 0);
  EXPECT_EQ(demo_listbox->get_int_val(), 0);
  for (int i = 0; i < NOISE_COUNT; ++i) EXPECT_EQ(noise_values[i], noise[i]) << i;

  // A random pick can be stepped back with undo to the base block.
  for (int k = 0; k < 4; ++k) control_callback(CONTROL_UNDO);
  EXPECT_TRUE(history.empty());
  EXPECT_EQ(redo_stack.size(), 4);
  EXPECT_TRUE(current_scene() == reference_scene({0, 0, 0, 0}));
}

}  // namespace
