// The real program under the test display, driven with xdotool as a user would drive it:
// plain clicks (press and release at once, like a tap) on the buttons, picks from the list
// boxes' menus, arrow keys and drags with the pointer over the drawing area, a resize.
// Everything is checked on screenshots of the window:
// - the drawing area against the picture the snapshot tool draws of the scene it must
//   show, at the drawing area's size (the same frame code, so the pixels are the same);
// - a time label is shown when its place holds more than the panel's background;
// - a button is enabled when it looks as it did at start-up in that state (the process
//   buttons enabled, undo and redo disabled), with the pointer parked away from it.
// The panel layout comes from the probe, which runs the program's own start-up and
// reports where GLUI put each control in its subwindow.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "panel_layout.h"
#include "x_session.h"

namespace {

using x_session::Image;
using x_session::load_png;
using x_session::Window;

const char* const kTitle = "Stratoscope (STS) ver. 0.91";

// Controls by their labels, as the probe prints them.
const std::string SEDIMENTATION = "Sedimentation", EROSION = "Erosion      ", FAULTING = "Faulting     ",
                  VOLCANO = "Volcano    ";
const std::string UNDO = "<<====", REDO = "====>>", TEST = "Test: ", DEMO = "Demo: ";
const std::string QUIT = "Quit", START_OVER = "Start Over", RANDOMIZE = "Randomize", RESET_VIEW = "Reset View";
const std::string SOLID = "Solid", STRIPES = "Stripes", DRAW_CUBE = "Draw cube", VIEW = "View", LIGHT = "Light";
const std::string PROCESS_KEYS[4] = {SEDIMENTATION, EROSION, FAULTING, VOLCANO};

using Rect = ControlRect;

const PanelLayout& layout() {
  static const PanelLayout probed = read_panel_layout(PROBE_PATH);
  return probed;
}

// The snapshot tool's picture of a scene, w by h: what the drawing area must show.
Image reference(const std::string& arguments, int w, int h) {
  const std::string path = ::testing::TempDir() + "program_e2e_" + std::to_string(getpid()) + ".png";
  int status = 0;
  x_session::run(std::string(SNAPSHOT_PATH) + " --size " + std::to_string(w) + "x" + std::to_string(h) +
                     " --png " + path + " " + arguments + " 2>&1",
                 &status);
  EXPECT_EQ(status, 0) << arguments;
  Image image = load_png(path);
  std::remove(path.c_str());
  return image;
}

// Share of the pixels that differ between two pictures of one size (1 if the sizes differ).
double differing_share(const Image& a, const Image& b) {
  if (a.w != b.w || a.h != b.h || a.empty()) return 1.0;
  size_t differ = 0;
  for (size_t i = 0; i < a.rgb.size(); i += 3)
    differ += a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2];
  return double(differ) / double(a.rgb.size() / 3);
}

// Two pictures of a control show it in the same state. A redraw after a resize may place an
// anti-aliased edge one pixel differently; a change of state (a greyed-out label, another
// item, a tick) changes far more.
bool same_look(const Image& a, const Image& b) {
  return a.w == b.w && a.h == b.h && !a.empty() && differing_share(a, b) * a.w * a.h <= 4;
}

// What the panels and the drawing area show at one moment.
struct Screen {
  std::array<bool, 4> labels{};
  std::array<bool, 4> process_enabled{};
  bool undo_enabled = false, redo_enabled = false;
  Image drawing;
};

std::string describe(const Screen& s) {
  std::string out = "labels shown:";
  for (bool b : s.labels) out += b ? " 1" : " 0";
  out += ", process buttons enabled:";
  for (bool b : s.process_enabled) out += b ? " 1" : " 0";
  out += std::string(", undo ") + (s.undo_enabled ? "enabled" : "disabled");
  out += std::string(", redo ") + (s.redo_enabled ? "enabled" : "disabled");
  return out;
}

// What a screen must show; an empty drawing is not checked.
struct Want {
  int labels;  // labels 1 to this many shown, the rest hidden
  std::array<bool, 4> process_enabled;
  bool undo_enabled, redo_enabled;
  Image drawing;
};

constexpr std::array<bool, 4> ALL_ENABLED{true, true, true, true};
constexpr std::array<bool, 4> ALL_DISABLED{false, false, false, false};

class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs an X display: run through scripts/test.sh";
    ASSERT_FALSE(layout().controls.empty()) << "the layout probe printed nothing";
    int screen_w, screen_h;
    x_session::screen_size(&screen_w, &screen_h);
    x_session::move_to(screen_w - 1, screen_h - 1);
    program_ = std::make_unique<x_session::Process>(PROGRAM_PATH, std::vector<std::string>{});
    // Ready once both panels have drawn something and the block stands in the drawing area.
    const bool ready = x_session::wait_until(
        [&] {
          if (!x_session::find_window(kTitle, &main_) || main_.children.size() != 2) return false;
          locate_subwindows();
          const Image all = x_session::screenshot(main_.id);
          for (const Window* sub : {&bottom_, &right_}) {
            const Image part = all.crop(sub->x, sub->y, sub->w, sub->h);
            if (part.empty() || part.count_unlike(part.rgb[0], part.rgb[1], part.rgb[2]) < 500) return false;
          }
          const Image area = drawing(all);
          return !area.empty() && area.count_unlike(255, 255, 255) > 10000;
        },
        20);
    ASSERT_TRUE(ready) << output();
    park();
    ASSERT_TRUE(x_session::wait_until([&] { return (initial_ = x_session::screenshot(main_.id)) == shot(); }, 10));
    for (const auto& [key, r] : layout().controls) initial_looks_[key] = look(initial_, key);
    const Image& label = initial_looks_.at("Time 4");
    background_ = {label.rgb[0], label.rgb[1], label.rgb[2]};
  }

  std::string output() {
    std::string all;
    for (const std::string& line : program_->lines()) all += line + "\n";
    return all;
  }

  // The bottom subwindow spans the main window's width at its left edge.
  void locate_subwindows() {
    if (main_.children.size() != 2) return;
    const bool first_is_bottom = main_.children[0].x == 0 && main_.children[0].w == main_.w;
    bottom_ = main_.children[first_is_bottom ? 0 : 1];
    right_ = main_.children[first_is_bottom ? 1 : 0];
  }

  Image shot() { return x_session::screenshot(main_.id); }

  // Asks for a size of w by h and waits until the window has it.
  bool resize_to(int w, int h) {
    x_session::resize(main_.id, w, h);
    return wait_for_size(w, h);
  }

  // Waits until the window is w by h with both panels docked to it.
  bool wait_for_size(int w, int h) {
    return x_session::wait_until(
        [&] {
          if (!x_session::find_window(kTitle, &main_)) return false;
          locate_subwindows();
          return main_.w == w && main_.h == h && bottom_.y + bottom_.h == h && right_.x + right_.w == w;
        },
        10);
  }

  // The part of the main window the panels leave free.
  Image drawing(const Image& window) const { return window.crop(0, 0, right_.x, bottom_.y); }
  int drawing_w() const { return right_.x; }
  int drawing_h() const { return bottom_.y; }

  const Window& subwindow(const Rect& r) const { return r.side == "bottom" ? bottom_ : right_; }

  Image look(const Image& window, const std::string& key) const {
    const Rect& r = layout().controls.at(key);
    const Window& sub = subwindow(r);
    return window.crop(sub.x + r.x, sub.y + r.y, r.w, r.h);
  }

  // The pointer rests on the white corner of the drawing area: no control is hovered, and
  // the arrow keys go to the main window.
  void park() { x_session::move_to(main_.abs_x + 5, main_.abs_y + 5); }

  // A tap dx pixels right of the control's centre.
  void tap(const std::string& key, int dx = 0) {
    const Rect& r = layout().controls.at(key);
    const Window& sub = subwindow(r);
    x_session::click_at(sub.abs_x + r.x + r.w / 2 + dx, sub.abs_y + r.y + r.h / 2);
  }

  // The xdotool words for the same tap, to chain into one command of many.
  std::string tap_words(const std::string& key, int dx = 0) const {
    const Rect& r = layout().controls.at(key);
    const Window& sub = subwindow(r);
    return " mousemove " + std::to_string(sub.abs_x + r.x + r.w / 2 + dx) + " " +
           std::to_string(sub.abs_y + r.y + r.h / 2) + " mousedown 1 mouseup 1";
  }

  void click(const std::string& key) {
    tap(key);
    park();
  }

  // Opens the list box's menu with a tap on its box (right of the label) and picks an item
  // (0 to 24).
  void pick(const std::string& listbox, int item) {
    tap(listbox, layout().controls.at(listbox).w / 4);
    pick_from_menu(item);
  }

  // Picks an item (0 to 24) from the list-box menu that opens, as soon as it is on the screen.
  void pick_from_menu(int item) {
    std::vector<Window> menus;
    ASSERT_TRUE(x_session::wait_until(
        [&] { return (menus = x_session::viewable_windows("freeglut menu")).size() == 1; }, 10))
        << "no menu opened";
    const Window& menu = menus[0];
    x_session::click_at(menu.abs_x + menu.w / 2, menu.abs_y + int(menu.h / 25.0 * (item + 0.5)));
    ASSERT_TRUE(x_session::wait_until([] { return x_session::viewable_windows("freeglut menu").empty(); }, 10));
    park();
  }

  void keys(const std::string& key, int times) {
    park();
    std::string command = "xdotool";
    for (int k = 0; k < times; ++k) command += " key " + key;
    x_session::run(command);
  }

  const Image& initial_look(const std::string& key) const { return initial_looks_.at(key); }

  Screen read_screen(const Image& window) const {
    Screen s;
    for (int k = 0; k < 4; ++k)
      s.labels[k] = look(window, "Time " + std::to_string(k + 1)).count_unlike(background_[0], background_[1],
                                                                              background_[2]) > 20;
    for (int k = 0; k < 4; ++k)
      s.process_enabled[k] = same_look(look(window, PROCESS_KEYS[k]), initial_look(PROCESS_KEYS[k]));
    s.undo_enabled = !same_look(look(window, UNDO), initial_look(UNDO));
    s.redo_enabled = !same_look(look(window, REDO), initial_look(REDO));
    s.drawing = drawing(window);
    return s;
  }

  static bool matches(const Screen& s, const Want& w) {
    for (int k = 0; k < 4; ++k)
      if (s.labels[k] != (k < w.labels)) return false;
    return s.process_enabled == w.process_enabled && s.undo_enabled == w.undo_enabled &&
           s.redo_enabled == w.redo_enabled && (w.drawing.empty() || s.drawing == w.drawing);
  }

  // Waits until the window shows what is wanted; says what it showed last if it never did,
  // and keeps that in last_screen_. Under the sanitizers on a busy machine a burst of clicks
  // can take the program longer than any fixed wait, so the wait lasts while the window
  // still changes.
  bool expect_screen(const Want& want, const std::string& what) {
    Screen& last = last_screen_;
    const bool ok = x_session::wait_until_settled(
        [&](const Image& window) {
          last = read_screen(window);
          return matches(last, want);
        },
        [&] { return shot(); }, 10, 60);
    Screen wanted;
    for (int k = 0; k < 4; ++k) wanted.labels[k] = k < want.labels;
    wanted.process_enabled = want.process_enabled;
    wanted.undo_enabled = want.undo_enabled;
    wanted.redo_enabled = want.redo_enabled;
    const bool same_drawing = want.drawing.empty() || last.drawing == want.drawing;
    EXPECT_TRUE(ok) << what << "\n  want " << describe(wanted) << "\n  got  " << describe(last)
                    << (same_drawing ? ""
                                     : "\n  and another drawing: " +
                                           std::to_string(100.0 * differing_share(last.drawing, want.drawing)) +
                                           " % of its pixels differ");
    return ok;
  }

  // Waits until the drawing area shows this picture.
  void expect_drawing(const Image& want, const std::string& what) {
    ASSERT_FALSE(want.empty()) << what;
    EXPECT_TRUE(x_session::wait_until([&] { return drawing(shot()) == want; }, 10)) << what;
  }

  Image scene(const std::string& arguments) { return reference(arguments, drawing_w(), drawing_h()); }

  std::unique_ptr<x_session::Process> program_;
  Window main_, bottom_, right_;
  Image initial_;
  // How each control looked at start-up, with the pointer away from it.
  std::map<std::string, Image> initial_looks_;
  std::array<unsigned char, 3> background_{};
  Screen last_screen_;
};

// ---- start-up ----------------------------------------------------------------------------

TEST_F(Program, StartsWithTheBaseBlockBesideBothPanels) {
  EXPECT_EQ(main_.w, 1024);
  EXPECT_EQ(main_.h, 680);
  EXPECT_EQ(bottom_.x, 0);
  EXPECT_EQ(bottom_.w, main_.w);
  EXPECT_EQ(bottom_.y + bottom_.h, main_.h);
  EXPECT_EQ(bottom_.h, layout().bottom_h);
  EXPECT_EQ(right_.y, 0);
  EXPECT_EQ(right_.x + right_.w, main_.w);
  EXPECT_EQ(right_.w, layout().right_w);
  EXPECT_EQ(right_.h, main_.h - bottom_.h);
  const Screen s = read_screen(initial_);
  for (int k = 0; k < 4; ++k) EXPECT_FALSE(s.labels[k]) << "label " << k + 1;
  EXPECT_EQ(s.drawing, scene("")) << "not the base block in the drawing area";
}

// The undo and redo panel's title, "---        Undo:                   Redo:          ---",
// is one line whose words are spaced to stand over the two buttons. Its words are found on
// the screen as runs of text-dark columns above the buttons, right of the presets, far
// apart (the words are eight blanks or more apart; letters of a word a few pixels).
TEST_F(Program, UndoAndRedoTitlesStandOverTheirButtons) {
  const Rect &undo = layout().controls.at(UNDO), &redo = layout().controls.at(REDO),
             &demo = layout().controls.at(DEMO);
  const Image panel = initial_.crop(bottom_.x, bottom_.y, bottom_.w, undo.y);
  struct Span {
    int begin, end;  // columns [begin, end) of the bottom subwindow
  };
  std::vector<Span> words;
  for (int x = demo.x + demo.w; x < panel.w; ++x) {
    bool ink = false;
    for (int y = 0; y < panel.h && !ink; ++y) {
      const unsigned char* p = &panel.rgb[(size_t(y) * panel.w + x) * 3];
      ink = p[0] < 64 && p[1] < 64 && p[2] < 64;
    }
    if (!ink) continue;
    if (!words.empty() && x - words.back().end < 12) {
      words.back().end = x + 1;
    } else {
      words.push_back({x, x + 1});
    }
  }
  std::string seen;
  for (const Span& w : words) seen += " [" + std::to_string(w.begin) + ", " + std::to_string(w.end) + ")";
  ASSERT_EQ(words.size(), 4u) << "the title's words (\"---\", \"Undo:\", \"Redo:\", \"---\") at" << seen;
  const struct {
    const char* word;
    Span span;
    const Rect& button;
  } titles[] = {{"Undo:", words[1], undo}, {"Redo:", words[2], redo}};
  for (const auto& t : titles) {
    const std::string where = std::string(t.word) + " at [" + std::to_string(t.span.begin) + ", " +
                              std::to_string(t.span.end) + "), its button at [" + std::to_string(t.button.x) +
                              ", " + std::to_string(t.button.x + t.button.w) + ")";
    EXPECT_GE(t.span.begin, t.button.x) << where;
    EXPECT_LE(t.span.end, t.button.x + t.button.w) << where;
    // Over the middle of the button, not at one end of it.
    EXPECT_LE(std::abs((t.span.begin + t.span.end) - (2 * t.button.x + t.button.w)), t.button.w / 2) << where;
  }
}

// ---- processes, undo and redo -------------------------------------------------------------

TEST_F(Program, SedimentationErosionUndoRedo) {
  const Image sediment = scene("-s s"), eroded = scene("-s s,e");
  ASSERT_NE(sediment, eroded);
  click(SEDIMENTATION);
  expect_screen({1, {false, true, true, true}, true, false, sediment}, "after Sedimentation");
  click(EROSION);
  expect_screen({2, {false, false, true, true}, true, false, eroded}, "after Erosion");
  click(UNDO);
  expect_screen({1, {false, true, true, true}, true, true, sediment}, "after undo: sediment, only Time 1");
  click(REDO);
  expect_screen({2, {false, false, true, true}, true, false, eroded}, "after redo");
}

// ---- presets -------------------------------------------------------------------------------

TEST_F(Program, TestHidesTheLabelsAndDisablesEveryProcessButton) {
  click(SEDIMENTATION);
  click(FAULTING);
  expect_screen({2, {false, true, false, true}, true, false, scene("-s s,f")}, "two processes");
  pick(TEST, 4);
  expect_screen({0, ALL_DISABLED, false, false, scene("-s s,e,f,v")}, "after Test 4");
  EXPECT_FALSE(same_look(look(shot(), TEST), initial_look(TEST))) << "the list box does not show the test";

  // A click on a disabled process button does nothing. The display mode chosen after it
  // shows when both clicks have been handled.
  click(VOLCANO);
  click(STRIPES);
  expect_screen({0, ALL_DISABLED, false, false, scene("-s s,e,f,v -m stripes")}, "after a click on Volcano");
}

// A pick from a list box's menu takes its turn behind the clicks made before the menu
// opened, however many of them the program has still to handle: a demo picked right after
// a burst of undos stays whole.
TEST_F(Program, APickFromAMenuActsAfterTheClicksMadeBeforeIt) {
  const std::string clicks[] = {SEDIMENTATION, EROSION, FAULTING, VOLCANO, UNDO, UNDO, UNDO, REDO, REDO,
                                UNDO,          UNDO,    REDO,     UNDO,    UNDO, UNDO, UNDO};
  std::string command = "xdotool";
  for (const std::string& key : clicks) command += tap_words(key);
  // The tap that opens the Demo menu, as pick() makes it.
  command += tap_words(DEMO, layout().controls.at(DEMO).w / 4);
  x_session::run(command);
  pick_from_menu(1);
  expect_screen({4, ALL_DISABLED, true, false, scene("-s v,f,s,e")}, "after the clicks, then Demo A");
}

TEST_F(Program, DemoThenUndo) {
  pick(TEST, 9);
  pick(DEMO, 1);
  expect_screen({4, ALL_DISABLED, true, false, scene("-s v,f,s,e")}, "after Demo A");
  const Image after_demo = shot();
  EXPECT_TRUE(same_look(look(after_demo, TEST), initial_look(TEST))) << "the test list box is not back at \"?\"";
  EXPECT_FALSE(same_look(look(after_demo, DEMO), initial_look(DEMO))) << "the list box does not show the demo";
  click(UNDO);
  expect_screen({3, {false, true, false, false}, true, true, scene("-s v,f,s")}, "after Demo A and undo");
}

// Randomize loads a whole sequence that undo can step back; which button each undo enables
// again tells the sequence, whose scene must be what Randomize showed.
TEST_F(Program, RandomizeLoadsASequenceThatUndoStepsBack) {
  pick(DEMO, 5);
  expect_screen({4, ALL_DISABLED, true, false, {}}, "after Demo E");
  click(RANDOMIZE);
  expect_screen({4, ALL_DISABLED, true, false, {}}, "after Randomize");
  ASSERT_TRUE(x_session::wait_until([&] { return same_look(look(shot(), DEMO), initial_look(DEMO)); }, 10))
      << "the demo list box is not back at \"---\"";
  Image randomized;
  ASSERT_TRUE(x_session::wait_until([&] { return (randomized = drawing(shot())) == drawing(shot()); }, 10));

  std::array<bool, 4> enabled = ALL_DISABLED;
  std::vector<char> undone;
  for (int labels = 3; labels >= 0; --labels) {
    click(UNDO);
    Screen s;
    ASSERT_TRUE(x_session::wait_until(
        [&] {
          s = read_screen(shot());
          int newly = 0;
          for (int k = 0; k < 4; ++k) newly += s.process_enabled[k] && !enabled[k];
          return newly == 1 && s.labels[labels] == false && (labels == 0 || s.labels[labels - 1]);
        },
        10))
        << "undo " << 4 - labels << ": " << describe(s);
    for (int k = 0; k < 4; ++k)
      if (s.process_enabled[k] && !enabled[k]) undone.push_back("sefv"[k]);
    enabled = s.process_enabled;
  }
  const std::string sequence = {undone[3], ',', undone[2], ',', undone[1], ',', undone[0]};
  EXPECT_EQ(randomized, scene("-s " + sequence)) << "Randomize did not show " << sequence;
  expect_screen({0, ALL_ENABLED, false, true, initial_.crop(0, 0, drawing_w(), drawing_h())},
                "four undos after Randomize");
}

// ---- start over and the view ------------------------------------------------------------------

// Start Over resets the sequence, the turn and the display mode but keeps the zoom; Reset
// View then brings back the view of start-up.
TEST_F(Program, StartOverKeepsTheZoomAndResetViewRestoresTheView) {
  click(SEDIMENTATION);
  click(VOLCANO);
  click(STRIPES);
  expect_screen({2, {false, true, true, false}, true, false, scene("-s s,v -m stripes")}, "stripes");
  keys("Right", 4);
  keys("Down", 1);
  expect_drawing(scene("-s s,v -m stripes --turn 4 --zoom 1"), "turned and zoomed in");
  click(START_OVER);
  expect_screen({0, ALL_ENABLED, false, false, scene("--zoom 1")}, "after Start Over");
  const Image after = shot();
  EXPECT_TRUE(same_look(look(after, SOLID), initial_look(SOLID)) && same_look(look(after, STRIPES), initial_look(STRIPES)))
      << "\"Solid\" is not selected";
  click(RESET_VIEW);
  expect_drawing(drawing(initial_), "after Reset View");
}

// The check box and the two rotation controls act on the drawing through their live
// variables: the cube frame goes, a drag on "View" turns the block and one on "Light"
// turns the light. Reset View brings back the view only; Start Over the light and the
// frame too.
TEST_F(Program, CheckBoxAndRotationControlsActOnTheDrawing) {
  const Image no_cube = scene("--no-cube");
  click(DRAW_CUBE);
  expect_drawing(no_cube, "\"Draw cube\" unticked");

  // A drag across a ball from its centre to the right, released over the ball.
  auto drag = [&](const std::string& ball) {
    const Rect& r = layout().controls.at(ball);
    const int cx = right_.abs_x + r.x + r.w / 2, cy = right_.abs_y + r.y + r.w / 2;
    x_session::move_to(cx, cy);
    x_session::button_down();
    for (int step = 1; step <= 4; ++step) x_session::move_to(cx + 4 * step, cy);
    x_session::button_up();
    park();
  };
  // What the drawing shows once it has changed from `before` and stopped changing.
  auto changed_from = [&](const Image& before) {
    Image now;
    x_session::wait_until([&] { return (now = drawing(shot())) != before && now == drawing(shot()); }, 10);
    return now;
  };

  drag(VIEW);
  const Image turned = changed_from(no_cube);
  EXPECT_GT(differing_share(turned, no_cube), 0.02) << "a drag on \"View\" did not turn the block";
  click(RESET_VIEW);
  expect_drawing(no_cube, "Reset View after turning the view");

  drag(LIGHT);
  const Image lit = changed_from(no_cube);
  EXPECT_GT(differing_share(lit, no_cube), 0.02) << "a drag on \"Light\" did not move the light";
  // Clicks in one panel are handled in order: once the frame has come and gone again,
  // Reset View has been handled, and the light must be where the drag left it.
  click(RESET_VIEW);
  click(DRAW_CUBE);
  changed_from(lit);
  click(DRAW_CUBE);
  EXPECT_TRUE(x_session::wait_until([&] { return drawing(shot()) == lit; }, 10)) << "Reset View moved the light";

  click(START_OVER);
  expect_drawing(drawing(initial_), "Start Over: the light back and the frame drawn");
  EXPECT_TRUE(same_look(look(shot(), DRAW_CUBE), initial_look(DRAW_CUBE))) << "\"Draw cube\" is not ticked";
}

// With the pointer over the drawing area the arrow keys turn and zoom the block, and a drag
// with the left button turns it; the panels do not take the keys.
TEST_F(Program, ArrowKeysAndDragsTurnTheBlock) {
  keys("Right", 10);
  expect_drawing(scene("--turn 10"), "ten right arrows");
  keys("Up", 2);
  expect_drawing(scene("--turn 10 --zoom -2"), "ten right arrows, two up");
  // Back by as many steps: the start-up turn, up to the rounding of twenty turns.
  keys("Left", 10);
  const Image zoomed_out = scene("--zoom -2");
  double share = 1;
  EXPECT_TRUE(x_session::wait_until(
      [&] { return (share = differing_share(drawing(shot()), zoomed_out)) < 0.002; }, 10))
      << "ten left arrows: " << share * 100 << " % of the pixels differ from the unturned block";
  click(RESET_VIEW);
  expect_drawing(drawing(initial_), "after Reset View");

  // Each motion event of a drag is one step, so the turn depends on how many events the
  // server sends for the three moves.
  Image turned[3];
  for (int k = 0; k < 3; ++k) turned[k] = scene("--turn " + std::to_string(k + 1));
  const int cx = main_.abs_x + drawing_w() / 2, cy = main_.abs_y + drawing_h() / 2;
  x_session::move_to(cx, cy);
  x_session::button_down();
  for (int step = 1; step <= 3; ++step) x_session::move_to(cx + 20 * step, cy);
  x_session::button_up();
  park();
  EXPECT_TRUE(x_session::wait_until(
      [&] {
        const Image now = drawing(shot());
        return now == turned[0] || now == turned[1] || now == turned[2];
      },
      10))
      << "a drag to the right did not turn the block by one to three steps";
}

// ---- fast clicks ---------------------------------------------------------------------------

// What clicks on the process, undo and redo buttons must leave, each click meeting the buttons
// as the clicks before it left them: a click on a disabled button does nothing.
struct ClickModel {
  std::vector<int> history, redo;  // process indices 0 to 3, oldest first
  std::array<bool, 4> used{};

  // One click: 0 to 3 a process button, 'U' undo, 'R' redo.
  void click(int button) {
    if (button >= 0 && button < 4) {
      if (used[button]) return;
      used[button] = true;
      history.push_back(button);
      redo.clear();
    } else if (button == 'U') {
      if (history.empty()) return;
      used[history.back()] = false;
      redo.push_back(history.back());
      history.pop_back();
    } else if (!redo.empty()) {
      used[redo.back()] = true;
      history.push_back(redo.back());
      redo.pop_back();
    }
  }

  // The snapshot tool's arguments for the scene of the history.
  std::string scene_arguments() const {
    std::string s;
    for (int k : history) s += std::string(s.empty() ? "-s " : ",") + "sefv"[k];
    return s;
  }

  Want want(const Image& drawing) const {
    std::array<bool, 4> enabled{};
    for (int k = 0; k < 4; ++k) enabled[k] = !used[k];
    return {int(history.size()), enabled, !history.empty(), !redo.empty(), drawing};
  }
};

// Bursts of clicks faster than frames, at xdotool's full speed, on buttons of both panels:
// each click acts once, in the order made, and a click on a button disabled at that moment
// does nothing. The picture afterwards is the snapshot tool's of the sequence the clicks give.
TEST_F(Program, FastClicksAcrossBothPanelsActInTheirOrder) {
  const std::string keys[6] = {SEDIMENTATION, EROSION, FAULTING, VOLCANO, UNDO, REDO};
  const int buttons[6] = {0, 1, 2, 3, 'U', 'R'};
  ClickModel model;
  std::mt19937 random(20261218);
  for (int burst = 0; burst < 4; ++burst) {
    std::string command = "xdotool", clicks;
    for (int k = 0; k < 20; ++k) {
      const int pick = int(random() % 6);
      command += tap_words(keys[pick]);
      clicks += std::string(clicks.empty() ? "" : " ") + "SEFVUR"[pick];
      model.click(buttons[pick]);
    }
    x_session::run(command);
    park();
    const Want want = model.want(scene(model.scene_arguments()));
    if (expect_screen(want, "burst " + std::to_string(burst) + ": " + clicks + "\n  must show " +
                                (model.history.empty() ? "the base block" : model.scene_arguments())) ||
        last_screen_.drawing == want.drawing)
      continue;
    // Which order of the same processes the drawing shows, if any: a click lost or run out
    // of order, or a picture that is not the scene of any sequence.
    std::vector<int> order = model.history;
    std::sort(order.begin(), order.end());
    std::string shown = "none of the orders of these processes";
    do {
      ClickModel other;
      other.history = order;
      if (scene(other.scene_arguments()) == last_screen_.drawing) shown = other.scene_arguments();
    } while (std::next_permutation(order.begin(), order.end()));
    ADD_FAILURE() << "burst " << burst << ": the drawing shows " << shown;
  }
}

// ---- the window ----------------------------------------------------------------------------

// The labels of the controls that do not lie wholly inside their subwindow now.
std::string cut_off_controls(const Window& bottom, const Window& right) {
  std::string cut;
  for (const auto& [key, r] : layout().controls) {
    const Window& sub = r.side == "bottom" ? bottom : right;
    if (r.x + r.w > sub.w || r.y + r.h > sub.h) cut += " '" + key + "'";
  }
  return cut;
}

TEST_F(Program, ResizedWindowKeepsBothPanelsDocked) {
  struct Size {
    int w, h;
  };
  Size smallest;
  ASSERT_TRUE(x_session::minimum_size(main_.id, &smallest.w, &smallest.h)) << "no minimum size";
  for (const Size size : {smallest, Size{1200, 760}, Size{1024, 680}}) {
    const std::string what = std::to_string(size.w) + "x" + std::to_string(size.h);
    ASSERT_TRUE(resize_to(size.w, size.h)) << what;
    EXPECT_EQ(bottom_.x, 0) << what;
    EXPECT_EQ(bottom_.w, size.w) << what;
    EXPECT_EQ(bottom_.h, layout().bottom_h) << what;
    EXPECT_EQ(right_.y, 0) << what;
    EXPECT_EQ(right_.w, layout().right_w) << what;
    EXPECT_EQ(right_.h, size.h - bottom_.h) << what;
    // The viewport is the drawing area, with its own aspect ratio.
    expect_drawing(scene(""), what);
    // Both panels show their controls where they were, without being touched, and only
    // their background beyond their content.
    Image now;
    std::string wrong;
    const bool panels_drawn = x_session::wait_until(
        [&] {
          now = shot();
          wrong.clear();
          for (const auto& [key, r] : layout().controls)
            if (!same_look(look(now, key), initial_look(key))) wrong += " " + key;
          const Image beyond_bottom =
              now.crop(bottom_.x + layout().bottom_w, bottom_.y, bottom_.w - layout().bottom_w, bottom_.h);
          const Image beyond_right =
              now.crop(right_.x, right_.y + layout().right_h, right_.w, right_.h - layout().right_h);
          for (const Image* empty : {&beyond_bottom, &beyond_right})
            if (!empty->empty() && empty->count_unlike(background_[0], background_[1], background_[2]) > 0)
              wrong += " (something beyond the controls)";
          return wrong.empty();
        },
        10);
    EXPECT_TRUE(panels_drawn) << what << ": controls not drawn as at start-up:" << wrong;
  }
  click(SEDIMENTATION);
  expect_screen({1, {false, true, true, true}, true, false, scene("-s s")}, "Sedimentation after resizing");
}

// The minimum size the window asks for (WM_NORMAL_HINTS) is the smallest at which the
// panels hold every control: one pixel less either way leaves a panel short of its
// content. A window manager keeps a user's resize from going below it (Alt and a drag
// with the right button, in openbox's and fluxbox's stock bindings); on a bare server
// nothing does.
TEST_F(Program, MinimumSizeIsTheSmallestThatHoldsEveryControl) {
  int min_w = 0, min_h = 0;
  ASSERT_TRUE(x_session::minimum_size(main_.id, &min_w, &min_h)) << "no minimum size in WM_NORMAL_HINTS";
  ASSERT_TRUE(resize_to(min_w, min_h));
  EXPECT_EQ(cut_off_controls(bottom_, right_), "") << "cut off at the minimum size";
  if (x_session::window_manager_running()) {
    ASSERT_TRUE(resize_to(min_w + 40, min_h + 40));
    const int from_x = main_.abs_x + main_.w - 20, from_y = main_.abs_y + main_.h - 20;
    x_session::run("xdotool mousemove " + std::to_string(from_x) + " " + std::to_string(from_y) +
                   " keydown alt mousedown 3 sleep 0.1 mousemove " + std::to_string(from_x - 300) + " " +
                   std::to_string(from_y - 300) + " sleep 0.1 mousemove " + std::to_string(main_.abs_x + 50) + " " +
                   std::to_string(main_.abs_y + 50) + " sleep 0.2 mouseup 3 keyup alt");
    ASSERT_TRUE(wait_for_size(min_w, min_h))
        << "dragged smaller through the window manager, the window is " << main_.w << "x" << main_.h;
    EXPECT_EQ(cut_off_controls(bottom_, right_), "");
  } else {
    for (const auto& [w, h] : {std::pair{min_w - 1, min_h}, std::pair{min_w, min_h - 1}}) {
      ASSERT_TRUE(resize_to(w, h));
      EXPECT_TRUE(bottom_.w < layout().bottom_w || bottom_.h < layout().bottom_h || right_.w < layout().right_w ||
                  right_.h < layout().right_h)
          << w << "x" << h << " holds both panels whole";
    }
  }
}

TEST_F(Program, QuitEndsTheProgramWithStatusZero) {
  click(QUIT);
  int status = -1;
  ASSERT_TRUE(program_->wait_exit(10, &status)) << "still running after Quit";
  ASSERT_TRUE(WIFEXITED(status)) << output();
  EXPECT_EQ(WEXITSTATUS(status), 0) << output();
}

// The window manager's close button: GLUT takes the windows down, and the two panels draw
// with one GL context, which must not be destroyed twice on the way.
TEST_F(Program, ClosingTheWindowEndsTheProgramWithStatusZero) {
  click(SEDIMENTATION);
  ASSERT_TRUE(x_session::close_window(main_.id));
  int status = -1;
  ASSERT_TRUE(program_->wait_exit(10, &status)) << "still running after the window was closed";
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "\n" << output();
  EXPECT_EQ(WEXITSTATUS(status), 0) << output();
}

}  // namespace
