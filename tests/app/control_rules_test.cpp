// The control rules without any window, as the browser edition applies them: what each
// control leaves in the history, the redo stack, the flags and the choices, and what it
// asks of its caller (the scenes to record, the labels to show, the resets, the end).
#include "app/control_rules.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "app/presets.h"

namespace {

using Sequence = std::array<ProcessCode, 4>;

class ControlRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fill_test_table();
    history.clear();
    redo_stack.clear();
  }
  void TearDown() override {
    history.clear();
    redo_stack.clear();
  }

  ControlOutcome act(int id, std::uint32_t seed = 0) { return apply_control(id, state, seed); }

  Sequence shown(const ControlOutcome& out) const {
    const ProcessCode* s = out.recordings[out.recording_count - 1];
    return {s[0], s[1], s[2], s[3]};
  }

  std::array<bool, 4> flags() const { return {used[0], used[1], used[2], used[3]}; }

  bool used[4] = {false, false, false, false};
  int test = 0, demo = 0;
  ControlState state{used, test, demo};
};

TEST_F(ControlRulesTest, ProcessesUndoAndRedoRecordTheHistory) {
  act(CONTROL_SEDIMENTATION);
  ControlOutcome out = act(CONTROL_EROSION);
  EXPECT_EQ(shown(out), (Sequence{1, 2, 0, 0}));
  EXPECT_EQ(out.labels_shown, 2);
  out = act(CONTROL_UNDO);
  EXPECT_EQ(shown(out), (Sequence{1, 0, 0, 0}));
  EXPECT_EQ(flags(), (std::array<bool, 4>{true, false, false, false}));
  EXPECT_EQ(redo_stack.size(), 1);
  out = act(CONTROL_FAULTING);  // a new process forgets what was undone
  EXPECT_EQ(shown(out), (Sequence{1, 3, 0, 0}));
  EXPECT_TRUE(redo_stack.empty());
  out = act(CONTROL_FAULTING);  // pressed again: nothing new, the same scene again
  EXPECT_EQ(out.recording_count, 1);
  EXPECT_EQ(history.size(), 2);
  out = act(CONTROL_REDO);  // nothing to redo: the history is recorded unchanged
  EXPECT_EQ(shown(out), (Sequence{1, 3, 0, 0}));
}

TEST_F(ControlRulesTest, PresetsLoadTheirRowsAndResetTheOtherList) {
  test = 7;
  ControlOutcome out = act(CONTROL_TEST);
  EXPECT_EQ(shown(out), (Sequence{2, 1, 3, 4}));
  EXPECT_EQ(out.labels_shown, 0);
  EXPECT_TRUE(history.empty());
  EXPECT_EQ(flags(), (std::array<bool, 4>{true, true, true, true}));
  demo = 1;  // "A"
  out = act(CONTROL_DEMO);
  EXPECT_EQ(shown(out), (Sequence{4, 3, 1, 2}));
  EXPECT_EQ(out.labels_shown, 4);
  EXPECT_EQ(test, 0);
  EXPECT_EQ(shown(act(CONTROL_UNDO)), (Sequence{4, 3, 1, 0}));
  EXPECT_EQ(flags(), (std::array<bool, 4>{true, false, true, true}));
  demo = 0;  // "---"
  out = act(CONTROL_DEMO);
  EXPECT_EQ(shown(out), (Sequence{0, 0, 0, 0}));
  EXPECT_EQ(out.labels_shown, 0);
  EXPECT_EQ(flags(), (std::array<bool, 4>{true, true, true, true}));
  test = 99;  // names no item: the empty row
  EXPECT_EQ(shown(act(CONTROL_TEST)), (Sequence{0, 0, 0, 0}));
}

TEST_F(ControlRulesTest, RandomizeRecordsItsRowTwiceAndStartOverClearsEverything) {
  test = 3;
  ControlOutcome out = act(CONTROL_RANDOMIZE, 1234);
  ASSERT_EQ(out.recording_count, 2);
  const Sequence row = shown(out);
  EXPECT_EQ((Sequence{out.recordings[0][0], out.recordings[0][1], out.recordings[0][2], out.recordings[0][3]}), row);
  EXPECT_NE(row[3], 0) << "a whole row, never the empty one";
  EXPECT_EQ(out.labels_shown, 4);
  EXPECT_EQ(history.size(), 4);
  EXPECT_EQ(test, 0);
  EXPECT_EQ(flags(), (std::array<bool, 4>{true, true, true, true}));

  out = act(CONTROL_START_OVER);
  EXPECT_TRUE(out.start_over);
  EXPECT_EQ(out.recording_count, 1);
  EXPECT_EQ(shown(out), (Sequence{0, 0, 0, 0}));
  EXPECT_EQ(out.labels_shown, 0);
  EXPECT_TRUE(history.empty() && redo_stack.empty());
  EXPECT_EQ(flags(), (std::array<bool, 4>{false, false, false, false}));
  EXPECT_EQ(shown(act(CONTROL_RANDOMIZE, 1234)), row) << "the same second draws the same row";
}

// Controls that leave the sequence alone record nothing; Quit changes nothing at all.
TEST_F(ControlRulesTest, ControlsThatLeaveTheSequenceAlone) {
  act(CONTROL_VOLCANO);
  for (int id : {CONTROL_DISPLAY_MODE, CONTROL_RESET_VIEW, 112, 115, 0, -1, 5000}) {
    const ControlOutcome out = act(id);
    EXPECT_EQ(out.recording_count, 0) << id;
    EXPECT_EQ(out.labels_shown, 1) << id;
    EXPECT_EQ(out.reset_view, id == CONTROL_RESET_VIEW) << id;
  }
  const ControlOutcome quit = act(CONTROL_QUIT);
  EXPECT_TRUE(quit.quit);
  EXPECT_EQ(quit.recording_count, 0);
  EXPECT_EQ(history.size(), 1);
}

}  // namespace
