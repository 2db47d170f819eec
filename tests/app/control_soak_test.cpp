// Long random runs of control events through control_callback, in the program's window with
// its real panels: every acting id, the unassigned ones (112 to 115) and ids no control
// has, list box choices in and out of range. After every event the state must be one the
// controls can reach:
//  - the history holds at most four distinct processes, the redo stack only processes that
//    are not in it, and the two together at most four;
//  - a process in the history has its flag set, one on the redo stack has it clear;
//  - at the next frame each process button is enabled exactly when its flag is clear, undo
//    when the history is not empty, redo when the redo stack is not empty;
//  - time labels 1 to the size of the history are shown and the rest hidden, label k
//    named "Time k";
//  - the lattice bounds are back at their defaults;
//  - an event that records the scene leaves the scene of the history's sequence (or of
//    the preset row it loaded), one that does not leaves the scene as it was.
// In the sanitizer build the same run is the leak check: LeakSanitizer fails the test
// process if a single byte of ours is lost by the end. A run of all 10,000 events there:
//   SOAK_EVENTS=10000 (with the sanitizer run's environment, see scripts/test.sh)
//   build-sanitize/tests/control_soak_tests
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/controls.h"
#include "app/presets.h"
#include "app/process_history.h"
#include "app/startup.h"
#include "render/renderer.h"
#include "scene/scene_builder.h"
#include "tests/support/program_window.h"

namespace {

using Sequence = std::array<int, 4>;

// A 64-bit hash (FNV-1a over 64-bit words) of the exact bits of the three drawn lists, in
// list order.
std::uint64_t fingerprint_of_scene() {
  std::uint64_t hash = 14695981039346656037ull;
  const auto add = [&hash](std::uint64_t word) { hash = (hash ^ word) * 1099511628211ull; };
  const auto add_double = [&add](double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    add(bits);
  };
  for (const TriangleList* list : {&block_list, &shifted_list, &overlay_list}) {
    std::uint64_t count = 0;
    for (const Triangle* t = list->head(); t != nullptr; t = t->next, ++count) {
      for (const Corner* c : {&t->p0, &t->p1, &t->p2}) add_double(c->x), add_double(c->y), add_double(c->z);
      add_double(t->r), add_double(t->g), add_double(t->b), add_double(t->a);
      add(static_cast<std::uint64_t>(t->material));
    }
    add(count);
  }
  return hash;
}

std::vector<ProcessCode> entries(const ProcessStack& stack) {
  ProcessCode codes[4];
  stack.oldest_first(codes);
  return std::vector<ProcessCode>(codes, codes + std::min(stack.size(), 4));
}

Sequence sequence_of(const std::vector<ProcessCode>& codes) {
  Sequence s{0, 0, 0, 0};
  for (size_t k = 0; k < codes.size() && k < 4; ++k) s[k] = codes[k];
  return s;
}

// One random event: the id, and the live variable GLUI would have set before calling.
struct Event {
  int id;
  int choice;  // the list box item for CONTROL_TEST and CONTROL_DEMO, the mode for 103
};

class EventSource {
 public:
  explicit EventSource(std::uint32_t seed) : random_(seed) {}

  Event next() {
    // Mostly the acting controls (Quit aside: it ends the process), often ids that belong
    // to no control.
    static const int acting[] = {CONTROL_DISPLAY_MODE, CONTROL_TEST, CONTROL_DEMO,
                                 CONTROL_SEDIMENTATION, CONTROL_EROSION, CONTROL_FAULTING,
                                 CONTROL_VOLCANO, CONTROL_REDO, CONTROL_UNDO,
                                 CONTROL_START_OVER, CONTROL_RANDOMIZE, CONTROL_RESET_VIEW};
    static const int nobodys[] = {112, 113, 114, 115, -1, 0, 1, 102, 120, 121, 1000, INT_MIN, INT_MAX};
    Event e{};
    const int pick = uniform(0, 99);
    if (pick < 75) {
      e.id = acting[uniform(0, std::size(acting) - 1)];
      // Process buttons and undo come more often: they make the long histories.
      if (pick < 30) e.id = CONTROL_SEDIMENTATION + uniform(0, 5);
    } else {
      e.id = nobodys[uniform(0, std::size(nobodys) - 1)];
    }
    if (e.id == CONTROL_TEST || e.id == CONTROL_DEMO) e.choice = uniform(-2, 27);  // 0..24 are items
    if (e.id == CONTROL_DISPLAY_MODE) e.choice = uniform(0, 2);
    return e;
  }

 private:
  int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
  std::mt19937 random_;
};

class ControlSoakTest : public ::testing::Test {
 protected:
  void SetUp() override {
    restore_startup_state();
    // The scenes every event may leave: the 65 sequences' own, built through the program.
    for (int a = 0; a <= 4; ++a)
      for (int b = 0; b <= 4; ++b)
        for (int c = 0; c <= 4; ++c)
          for (int d = 0; d <= 4; ++d)
            if ((a | b | c | d) == 0 || is_well_formed(a, b, c, d)) {
              record_scene(a, b, c, d);
              scenes_[{a, b, c, d}] = fingerprint_of_scene();
            }
    restore_startup_state();
  }

  // The row of test_table a list box event loads, or -1 if it loads none.
  static int row_loaded(const Event& e) {
    if (e.id == CONTROL_TEST) return test_row(test_choice);
    if (e.id == CONTROL_DEMO) return demo_row(demo_choice);
    return -1;
  }

  void check_state_after(const Event& e, std::uint64_t scene_before, std::uint64_t scene, int n) {
    const std::string at = "event " + std::to_string(n) + " (id " + std::to_string(e.id) + ")";
    const std::vector<ProcessCode> h = entries(history), r = entries(redo_stack);
    ASSERT_LE(history.size(), 4) << at;
    ASSERT_LE(history.size() + redo_stack.size(), 4) << at;
    std::set<ProcessCode> seen;
    for (ProcessCode code : h) {
      ASSERT_TRUE(code >= 1 && code <= 4) << at;
      ASSERT_TRUE(seen.insert(code).second) << at << ": process " << code << " twice";
      ASSERT_TRUE(process_used[code - 1]) << at << ": process " << code << " applied, flag clear";
    }
    for (ProcessCode code : r) {
      ASSERT_TRUE(code >= 1 && code <= 4) << at;
      ASSERT_TRUE(seen.insert(code).second) << at << ": process " << code << " undone and applied";
      ASSERT_FALSE(process_used[code - 1]) << at << ": process " << code << " undone, flag set";
    }

    const int s = history.size();
    for (int k = 0; k < 4; ++k) {
      ASSERT_EQ(time_labels[k]->hidden, k < s ? 0 : 1) << at << ": label " << k + 1 << ", " << s
                                                       << " in the history";
      ASSERT_STREQ(time_labels[k]->get_name(), ("Time " + std::to_string(k + 1)).c_str()) << at;
    }

    ASSERT_EQ(lattice.x_min, 0.0) << at;
    ASSERT_EQ(lattice.x_max, 1.0) << at;
    ASSERT_EQ(lattice.y_min, 0.0) << at;
    ASSERT_EQ(lattice.y_max, 1.0) << at;
    ASSERT_EQ(lattice.z_min, 0.0) << at;
    ASSERT_EQ(lattice.z_max, 1.0) << at;

    const bool records_history = (e.id >= CONTROL_SEDIMENTATION && e.id <= CONTROL_UNDO) ||
                                 e.id == CONTROL_RANDOMIZE;
    if (records_history) {
      ASSERT_EQ(scene, scenes_.at(sequence_of(h)))
          << at << ": not the scene of " << sequence_text(sequence_of(h));
    } else if (const int row = row_loaded(e); row >= 0) {
      const Sequence s_row{test_table[row][0], test_table[row][1], test_table[row][2], test_table[row][3]};
      ASSERT_EQ(scene, scenes_.at(s_row)) << at << ": not the scene of row " << row;
    } else if (e.id == CONTROL_START_OVER) {
      ASSERT_EQ(scene, scenes_.at({0, 0, 0, 0})) << at;
    } else {
      ASSERT_EQ(scene, scene_before) << at << ": the scene changed";
    }

    refresh_button_states();
    for (int k = 0; k < 4; ++k)
      ASSERT_EQ(process_buttons[k]->is_enabled(), !process_used[k]) << at << ": button " << k + 1;
    ASSERT_EQ(undo_button->is_enabled(), s > 0) << at;
    ASSERT_EQ(redo_button->is_enabled(), redo_stack.size() > 0) << at;
  }

  void run(std::uint32_t seed, int events) {
    EventSource source(seed);
    std::uint64_t scene = fingerprint_of_scene();
    for (int n = 1; n <= events; ++n) {
      const Event e = source.next();
      if (e.id == CONTROL_TEST) test_choice = e.choice;
      if (e.id == CONTROL_DEMO) demo_choice = e.choice;
      if (e.id == CONTROL_DISPLAY_MODE) display_mode = e.choice;
      control_callback(e.id);
      const std::uint64_t before = scene;
      scene = fingerprint_of_scene();
      // row_loaded reads the choice as the callback saw it: the callback resets the other
      // list box, never its own.
      check_state_after(e, before, scene, n);
      if (HasFatalFailure()) {
        ADD_FAILURE() << "seed " << seed;
        return;
      }
      // The frame runs between events in the program: it applies Reset View and refreshes
      // the controls.
      if (n % 16 == 0) draw_frame();
    }
  }

  std::map<Sequence, std::uint64_t> scenes_;
};

// SOAK_EVENTS changes the count (the sanitizer run of the test command uses fewer: under
// AddressSanitizer a rebuild takes ten times as long).
TEST_F(ControlSoakTest, TenThousandRandomEventsKeepEveryInvariant) {
  const char* events = std::getenv("SOAK_EVENTS");
  run(20261218u, events != nullptr && *events != '\0' ? std::atoi(events) : 10000);
}

}  // namespace
