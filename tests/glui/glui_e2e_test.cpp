// End-to-end tests of the GLUI layer: the demo program runs under the X display and is
// driven with xdotool as a user would drive it. Plain `xdotool click` sends press and release
// at once, so every click here is also a test that taps count.
//
// Every test starts a fresh demo and, when it ends, checks two things the whole time: every
// callback ran with the main window and its GL context current, and the main window's GL
// state was never changed by the layer.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include "x_session.h"

namespace {

using x_session::Image;
using x_session::Window;

const char* const kTitle = "GLUI demo";
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

struct ControlInfo {
  std::string side;
  int x = 0, y = 0, w = 0, h = 0;
  bool shown = false, enabled = false;
};

// What the demo prints on SIGUSR1.
struct Report {
  long frames = 0, redraws_bottom = 0, redraws_right = 0;
  int viewport[4] = {0, 0, 0, 0};
  int test = -1, demo = -1, cube = -1, mode = -1;
  float view[16] = {}, light[16] = {};
  std::map<std::string, ControlInfo> controls;
};

struct Callback {
  int id = 0;
  std::string window, context;
  int test = -1, demo = -1, cube = -1, mode = -1;
};

bool parse_callback(const std::string& line, Callback* cb) {
  char window[16], context[16];
  if (std::sscanf(line.c_str(), "CB %d window=%15s context=%15s test=%d demo=%d cube=%d mode=%d",
                  &cb->id, window, context, &cb->test, &cb->demo, &cb->cube, &cb->mode) != 7) {
    return false;
  }
  cb->window = window;
  cb->context = context;
  return true;
}

void read_matrix(std::istringstream& in, float* m) {
  for (int i = 0; i < 16; ++i) in >> m[i];
}

bool is_identity(const float* m) {
  for (int i = 0; i < 16; ++i) {
    if (std::fabs(m[i] - kIdentity[i]) > 1e-6f) return false;
  }
  return true;
}

// The upper 3x3 of m times its transpose is the identity and its determinant is 1.
bool is_rotation(const float* m) {
  for (int a = 0; a < 3; ++a) {
    for (int b = 0; b < 3; ++b) {
      float dot = 0;
      for (int k = 0; k < 3; ++k) dot += m[a * 4 + k] * m[b * 4 + k];
      if (std::fabs(dot - (a == b ? 1.0f : 0.0f)) > 1e-4f) return false;
    }
  }
  float det = m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) +
              m[8] * (m[1] * m[6] - m[5] * m[2]);
  return std::fabs(det - 1.0f) < 1e-4f;
}

class GluiDemo : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr)
        << "these tests need an X display: run them through scripts/test.sh";
    // The pointer starts away from where the demo opens, so no test begins with input.
    int screen_w, screen_h;
    x_session::screen_size(&screen_w, &screen_h);
    x_session::move_to(screen_w - 1, screen_h - 1);
    demo_ = std::make_unique<x_session::Process>(GLUI_DEMO_PATH, std::vector<std::string>{});
    ASSERT_GE(demo_->wait_for_line(starts_with("RESHAPE"), 10), 0) << output();
    // Ready once both subwindows are mapped and have drawn.
    bool ready = x_session::wait_until(
        [&] {
          if (!x_session::find_window(kTitle, &main_) || main_.children.size() != 2) return false;
          Report r = report();
          return r.redraws_bottom > 0 && r.redraws_right > 0;
        },
        10);
    ASSERT_TRUE(ready) << output();
    locate_subwindows();
    initial_ = report();
  }

  void TearDown() override {
    if (!demo_) return;
    for (const std::string& line : demo_->lines()) {
      EXPECT_EQ(line.find("GLSTATE"), std::string::npos) << line;
      Callback cb;
      if (parse_callback(line, &cb)) {
        EXPECT_EQ(cb.window, "main") << line;
        EXPECT_EQ(cb.context, "main") << line;
      }
    }
  }

  static std::function<bool(const std::string&)> starts_with(const std::string& prefix) {
    return [prefix](const std::string& line) { return line.rfind(prefix, 0) == 0; };
  }

  std::string output() {
    std::string all;
    for (const std::string& line : demo_->lines()) all += line + "\n";
    return all;
  }

  size_t mark() { return demo_->lines().size(); }

  Report report() {
    size_t from = mark();
    demo_->send_signal(SIGUSR1);
    int end = demo_->wait_for_line([](const std::string& l) { return l == "END"; }, 10, from);
    Report r;
    if (end < 0) {
      ADD_FAILURE() << "no report from the demo\n" << output();
      return r;
    }
    const auto& lines = demo_->lines();
    int start = end;
    while (start > int(from) && lines[start].rfind("FRAMES", 0) != 0) --start;
    for (int i = start; i < end; ++i) {
      const std::string& line = lines[i];
      std::istringstream in(line);
      std::string key;
      in >> key;
      if (key == "FRAMES") {
        std::string word;
        in >> r.frames >> word >> r.redraws_bottom >> r.redraws_right;
      } else if (key == "VIEWPORT") {
        in >> r.viewport[0] >> r.viewport[1] >> r.viewport[2] >> r.viewport[3];
      } else if (key == "LIVE") {
        std::sscanf(line.c_str(), "LIVE test=%d demo=%d cube=%d mode=%d", &r.test, &r.demo, &r.cube,
                    &r.mode);
      } else if (key == "VIEW") {
        read_matrix(in, r.view);
      } else if (key == "LIGHT") {
        read_matrix(in, r.light);
      } else if (key == "CONTROL") {
        ControlInfo c;
        int shown, enabled;
        in >> c.side >> c.x >> c.y >> c.w >> c.h >> shown >> enabled;
        c.shown = shown != 0;
        c.enabled = enabled != 0;
        std::string name;
        std::getline(in, name);
        if (!name.empty() && name[0] == ' ') name.erase(0, 1);
        r.controls[name] = c;
      }
    }
    return r;
  }

  // The bottom subwindow spans the main window's width along its bottom edge; the other one
  // is the right subwindow.
  void locate_subwindows() {
    ASSERT_TRUE(x_session::find_window(kTitle, &main_));
    ASSERT_EQ(main_.children.size(), 2u);
    const Window& a = main_.children[0];
    bool a_is_bottom = a.w == main_.w && a.x == 0;
    bottom_ = a_is_bottom ? main_.children[0] : main_.children[1];
    right_ = a_is_bottom ? main_.children[1] : main_.children[0];
  }

  const Window& subwindow(const std::string& side) const {
    return side == "bottom" ? bottom_ : right_;
  }

  // A control's rectangle in the main window, as a screenshot of the main window shows it.
  void rect_in_main(const Report& r, const std::string& name, int* x, int* y, int* w, int* h) {
    auto it = r.controls.find(name);
    if (it == r.controls.end()) {
      ADD_FAILURE() << "no control named '" << name << "'";
      *x = *y = *w = *h = 0;
      return;
    }
    const Window& sub = subwindow(it->second.side);
    *x = sub.x + it->second.x;
    *y = sub.y + it->second.y;
    *w = it->second.w;
    *h = it->second.h;
  }

  void centre_on_screen(const Report& r, const std::string& name, int* x, int* y) {
    auto it = r.controls.find(name);
    ASSERT_NE(it, r.controls.end()) << "no control named '" << name << "'";
    const Window& sub = subwindow(it->second.side);
    *x = sub.abs_x + it->second.x + it->second.w / 2;
    *y = sub.abs_y + it->second.y + it->second.h / 2;
  }

  void click(const std::string& name) { click(initial_, name); }
  void click(const Report& r, const std::string& name) {
    int x, y;
    centre_on_screen(r, name, &x, &y);
    x_session::click_at(x, y);
  }

  // Waits for the next callback with this id after line `from`.
  bool wait_callback(int id, size_t from, Callback* out = nullptr) {
    int line = demo_->wait_for_line(
        [id](const std::string& l) {
          Callback cb;
          return parse_callback(l, &cb) && cb.id == id;
        },
        10, from);
    if (line < 0) return false;
    if (out) parse_callback(demo_->lines()[line], out);
    return true;
  }

  std::vector<Callback> callbacks_since(size_t from) {
    std::vector<Callback> out;
    const auto& lines = demo_->lines();
    for (size_t i = from; i < lines.size(); ++i) {
      Callback cb;
      if (parse_callback(lines[i], &cb)) out.push_back(cb);
    }
    return out;
  }

  // The box that opens a list box's menu: the right-hand part of the control, after the label.
  void box_on_screen(const std::string& listbox, int* x, int* y) {
    centre_on_screen(initial_, listbox, x, y);
    *x += initial_.controls[listbox].w / 4;
  }

  static std::vector<Window> open_menus() { return x_session::viewable_windows("freeglut menu"); }

  // Taps the list box's box and waits for its menu.
  bool open_menu(const std::string& listbox, Window* menu) {
    int x, y;
    box_on_screen(listbox, &x, &y);
    x_session::click_at(x, y);
    std::vector<Window> menus;
    if (!x_session::wait_until([&] { return (menus = open_menus()).size() == 1; }, 5)) return false;
    *menu = menus[0];
    return true;
  }

  // Picks entry `item` (0 to 24) of the open menu and waits for the list box's callback.
  void pick_from(const Window& menu, int item, int id) {
    size_t from = mark();
    x_session::click_at(menu.abs_x + menu.w / 2, menu.abs_y + int(menu.h / 25.0 * (item + 0.5)));
    ASSERT_TRUE(wait_callback(id, from)) << output();
    ASSERT_TRUE(x_session::wait_until([&] { return open_menus().empty(); }, 5));
  }

  Image picture(const Report& r, const std::string& name) {
    int x, y, w, h;
    rect_in_main(r, name, &x, &y, &w, &h);
    return x_session::screenshot(main_.id).crop(x, y, w, h);
  }

  std::unique_ptr<x_session::Process> demo_;
  Window main_, bottom_, right_;
  Report initial_;
};

// ---- docking and layout ----------------------------------------------------------------------

TEST_F(GluiDemo, SubwindowsAreDockedAndTheDrawingAreaIsWhatTheyLeave) {
  // Bottom first: it spans the whole width; the right one stands on it.
  EXPECT_EQ(bottom_.x, 0);
  EXPECT_EQ(bottom_.w, main_.w);
  EXPECT_EQ(bottom_.y + bottom_.h, main_.h);
  EXPECT_EQ(right_.y, 0);
  EXPECT_EQ(right_.x + right_.w, main_.w);
  EXPECT_EQ(right_.h, main_.h - bottom_.h);
  const int expected[4] = {0, bottom_.h, main_.w - right_.w, main_.h - bottom_.h};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(initial_.viewport[i], expected[i]) << i;

  // Both show their controls from the start, without any input.
  const Image all = x_session::screenshot(main_.id);
  for (const Window* sub : {&bottom_, &right_}) {
    Image part = all.crop(sub->x, sub->y, sub->w, sub->h);
    ASSERT_FALSE(part.empty());
    EXPECT_GT(part.count_unlike(part.rgb[0], part.rgb[1], part.rgb[2]), 1000)
        << "subwindow " << sub->id << " is blank";
  }

  // Each subwindow is as high (bottom) or as wide (right) as its content, and holds all of it.
  int deepest = 0, widest = 0;
  for (const auto& [name, c] : initial_.controls) {
    const Window& sub = subwindow(c.side);
    EXPECT_GE(c.x, 0) << name;
    EXPECT_GE(c.y, 0) << name;
    EXPECT_LE(c.x + c.w, sub.w) << name;
    EXPECT_LE(c.y + c.h, sub.h) << name;
    if (c.side == "bottom") deepest = std::max(deepest, c.y + c.h);
    if (c.side == "right") widest = std::max(widest, c.x + c.w);
  }
  EXPECT_GE(bottom_.h - deepest, 0);
  EXPECT_LE(bottom_.h - deepest, 10);
  EXPECT_LE(right_.w - widest, 10);

  // Creation order is layout order: columns left to right, controls in a column downwards.
  auto& c = initial_.controls;
  EXPECT_LT(c["Time Steps:"].x + c["Time Steps:"].w, c["Presets:"].x);
  EXPECT_LT(c["Presets:"].x + c["Presets:"].w,
            c["---        Undo:                   Redo:          ---"].x);
  EXPECT_LT(c["Test: "].x + c["Test: "].w, c["Demo: "].x);
  EXPECT_LT(c["<<===="].x + c["<<===="].w, c["====>>"].x);
  for (int k = 1; k < 4; ++k) {
    std::string a = "Time " + std::to_string(k), b = "Time " + std::to_string(k + 1);
    EXPECT_LT(c[a].x + c[a].w, c[b].x) << a;
  }
  const char* right_order[] = {
      "Process:",    "Sedimentation", "Erosion      ",    "Faulting     ", "Volcano    ", "Rotate:",
      "View",        "Light",         "Display Options:", "Draw cube",     "Solid",       "Stripes",
      "Transparent", "Randomize",     "Reset View",       "Start Over",    "Quit"};
  for (size_t k = 1; k < std::size(right_order); ++k) {
    EXPECT_LT(c[right_order[k - 1]].y, c[right_order[k]].y) << right_order[k];
  }
  // Controls inside a panel lie inside its frame.
  for (const char* inner : {"Sedimentation", "Volcano    "}) {
    EXPECT_GT(c[inner].y, c["Process:"].y);
    EXPECT_LT(c[inner].y + c[inner].h, c["Process:"].y + c["Process:"].h);
  }
}

TEST_F(GluiDemo, HiddenTextIsNotDrawnUntilShown) {
  const Image blank = picture(initial_, "Time 1");
  ASSERT_FALSE(blank.empty());
  const unsigned char* bg = &blank.rgb[0];
  for (int k = 1; k <= 4; ++k) {
    std::string name = "Time " + std::to_string(k);
    EXPECT_FALSE(initial_.controls[name].shown) << name;
    EXPECT_EQ(picture(initial_, name).count_unlike(bg[0], bg[1], bg[2]), 0) << name;
  }

  // The demo shows one more label per "====>>": the program writes `hidden`, then calls
  // sync_live_all, and the subwindow must redraw by itself.
  size_t from = mark();
  click("====>>");
  ASSERT_TRUE(wait_callback(110, from));
  ASSERT_TRUE(x_session::wait_until([&] { return report().controls["Time 1"].shown; }, 5));
  Image shown;
  ASSERT_TRUE(x_session::wait_until(
      [&] {
        shown = picture(initial_, "Time 1");
        return shown.count_unlike(bg[0], bg[1], bg[2]) > 20;
      },
      5));
  EXPECT_EQ(picture(initial_, "Time 2").count_unlike(bg[0], bg[1], bg[2]), 0);
}

// ---- buttons ---------------------------------------------------------------------------------

TEST_F(GluiDemo, EveryTapOnAButtonCallsBackOnceWithTheMainWindowCurrent) {
  struct Case {
    const char* name;
    int id;
  } cases[] = {
      {"====>>", 110},    {"Sedimentation", 106}, {"Faulting     ", 108},
      {"Randomize", 118}, {"Reset View", 119},
  };
  for (const Case& c : cases) {
    size_t from = mark();
    click(c.name);
    Callback cb;
    ASSERT_TRUE(wait_callback(c.id, from, &cb)) << c.name << "\n" << output();
    EXPECT_EQ(cb.window, "main") << c.name;
    EXPECT_EQ(cb.context, "main") << c.name;
  }
  // Two taps before the subwindow draws again are still two clicks.
  size_t from = mark();
  int x, y;
  centre_on_screen(initial_, "====>>", &x, &y);
  x_session::run("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) +
                 " click --repeat 2 --delay 1 1");
  ASSERT_TRUE(x_session::wait_until(
      [&] {
        int n = 0;
        for (const Callback& cb : callbacks_since(from)) n += cb.id == 110;
        return n >= 2;
      },
      5))
      << output();

  // Each single tap above made exactly one callback.
  std::map<int, int> count;
  for (const Callback& cb : callbacks_since(0)) ++count[cb.id];
  for (const Case& c : cases) {
    if (c.id != 110) {
      EXPECT_EQ(count[c.id], 1) << c.name;
    }
  }
  EXPECT_EQ(count[110], 3);
}

TEST_F(GluiDemo, DisabledButtonsAreGreyAndIgnoreClicks) {
  // Undo starts disabled (no label shown). A click on it, then one on redo: by the time the
  // redo callback arrives, the undo click has been handled, and it must have done nothing.
  EXPECT_FALSE(initial_.controls["<<===="].enabled);
  size_t from = mark();
  click("<<====");
  click("====>>");
  ASSERT_TRUE(wait_callback(110, from));
  for (const Callback& cb : callbacks_since(from)) EXPECT_NE(cb.id, 111);
  ASSERT_TRUE(x_session::wait_until([&] { return report().controls["<<===="].enabled; }, 5));
  from = mark();
  click("<<====");
  ASSERT_TRUE(wait_callback(111, from)) << "undo stayed disabled";

  // A process button disables itself from the next frame on (the demo calls disable every
  // frame); Start Over enables it again.
  const Image enabled_look = picture(initial_, "Sedimentation");
  from = mark();
  click("Sedimentation");
  ASSERT_TRUE(wait_callback(106, from));
  ASSERT_TRUE(
      x_session::wait_until([&] { return !report().controls["Sedimentation"].enabled; }, 5));
  ASSERT_TRUE(
      x_session::wait_until([&] { return picture(initial_, "Sedimentation") != enabled_look; }, 5))
      << "a disabled button looks the same as an enabled one";
  from = mark();
  click("Sedimentation");
  click("Randomize");
  ASSERT_TRUE(wait_callback(118, from));
  for (const Callback& cb : callbacks_since(from)) EXPECT_NE(cb.id, 106);

  from = mark();
  click("Start Over");
  ASSERT_TRUE(wait_callback(117, from));
  ASSERT_TRUE(
      x_session::wait_until([&] { return picture(initial_, "Sedimentation") == enabled_look; }, 5));
  from = mark();
  click("Sedimentation");
  EXPECT_TRUE(wait_callback(106, from));
}

// ---- list boxes ------------------------------------------------------------------------------

TEST_F(GluiDemo, ListBoxMenusOfferEveryItemAtOnce) {
  struct Case {
    const char* listbox;
    int id;
    int item;  // 0 to 24, in menu order
  } cases[] = {{"Test: ", 104, 24}, {"Demo: ", 105, 24}, {"Test: ", 104, 12}, {"Demo: ", 105, 1}};
  int screen_w, screen_h;
  x_session::screen_size(&screen_w, &screen_h);
  const Image test_initial = picture(initial_, "Test: ");

  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.listbox) + " item " + std::to_string(c.item));
    Image before = picture(initial_, c.listbox);
    Window menu;
    ASSERT_TRUE(open_menu(c.listbox, &menu)) << "no menu opened";
    // All 25 entries are on the screen at once, however short the bottom subwindow is.
    EXPECT_GE(menu.abs_y, 0);
    EXPECT_LE(menu.abs_y + menu.h, screen_h);
    EXPECT_GT(menu.h, 25 * 10);
    EXPECT_GT(menu.h, bottom_.h * 4);

    size_t from = mark();
    double entry_h = menu.h / 25.0;
    x_session::click_at(menu.abs_x + menu.w / 2, menu.abs_y + int(entry_h * (c.item + 0.5)));
    Callback cb;
    ASSERT_TRUE(wait_callback(c.id, from, &cb)) << output();
    EXPECT_EQ(c.id == 104 ? cb.test : cb.demo, c.item)
        << "the live variable is set before the call";
    ASSERT_TRUE(x_session::wait_until([&] { return open_menus().empty(); }, 5));
    ASSERT_TRUE(x_session::wait_until([&] { return picture(initial_, c.listbox) != before; }, 5))
        << "the list box does not show the picked item";
    if (c.id == 105) {
      // The demo resets the test choice and calls sync_live_all: the box shows "?" again.
      ASSERT_TRUE(
          x_session::wait_until([&] { return picture(initial_, "Test: ") == test_initial; }, 5));
    }
  }
}

// Which of a menu's `entries` rows are not drawn as menu entries: a row must be mostly the
// menu's background, with dark text on it.
std::vector<int> undrawn_entries(const Image& menu, int entries) {
  std::vector<int> undrawn;
  if (menu.empty()) {
    for (int k = 0; k < entries; ++k) undrawn.push_back(k);
    return undrawn;
  }
  // Just inside the menu's frame, above the first entry's text.
  const unsigned char* bg = &menu.rgb[(size_t(3) * menu.w + 3) * 3];
  const int border = 3;
  for (int k = 0; k < entries; ++k) {
    const int y0 = menu.h * k / entries + 1, y1 = menu.h * (k + 1) / entries - 1;
    Image row = menu.crop(border, y0, menu.w - 2 * border, y1 - y0);
    int dark = 0;
    for (size_t i = 0; i + 2 < row.rgb.size(); i += 3)
      dark += row.rgb[i] < 80 && row.rgb[i + 1] < 80 && row.rgb[i + 2] < 80;
    const int pixels = row.w * row.h;
    const int background = pixels - row.count_unlike(bg[0], bg[1], bg[2]);
    if (pixels == 0 || background * 2 < pixels || dark < 3) undrawn.push_back(k);
  }
  return undrawn;
}

// Each menu's first opening, as the first thing after start-up: the whole popup is drawn at
// once, without the pointer moving over it.
TEST_F(GluiDemo, ListBoxMenusAreWholeTheFirstTimeTheyOpen) {
  for (const auto& [listbox, id] : {std::pair<const char*, int>{"Test: ", 104}, {"Demo: ", 105}}) {
    SCOPED_TRACE(listbox);
    Window menu;
    ASSERT_TRUE(open_menu(listbox, &menu)) << "no menu opened";
    std::vector<int> undrawn;
    const bool whole = x_session::wait_until(
        [&] { return (undrawn = undrawn_entries(x_session::screenshot(menu.id), 25)).empty(); }, 3);
    std::string rows;
    for (int k : undrawn) rows += " " + std::to_string(k);
    EXPECT_TRUE(whole) << "entries not drawn (0 is the first):" << rows;
    pick_from(menu, 0, id);
  }
}

TEST_F(GluiDemo, AnOpenMenuClosesOnEscAndOnAClickOutsideTheProgram) {
  int screen_w, screen_h;
  x_session::screen_size(&screen_w, &screen_h);
  const struct Case {
    const char* what;
    std::string command;
  } cases[] = {
      {"Esc", "xdotool key Escape"},
      // The demo's window lies at (50, 50), 1024 by 680: the screen's corner is no window
      // of the program.
      {"a click outside the program's windows",
       "xdotool mousemove " + std::to_string(screen_w - 5) + " " + std::to_string(screen_h - 5) +
           " click 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    size_t from = mark();
    Window menu;
    ASSERT_TRUE(open_menu("Demo: ", &menu));
    // Time for the menu to come on the screen, when the layer takes the pointer and keyboard.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    x_session::run(c.command);
    EXPECT_TRUE(x_session::wait_until([&] { return open_menus().empty(); }, 3))
        << "the menu is still open";
    // Closing picked nothing, and the panels take clicks again.
    click("====>>");
    ASSERT_TRUE(wait_callback(110, from)) << output();
    for (const Callback& cb : callbacks_since(from)) EXPECT_NE(cb.id, 105);
  }
}

// A menu opened and closed again within one round of the main loop's events (a press on the
// list box and one elsewhere at once) leaves no menu window on the screen.
TEST_F(GluiDemo, AMenuClosedAsSoonAsItOpensLeavesNoWindowBehind) {
  int x, y;
  box_on_screen("Test: ", &x, &y);
  // A point in the drawing area, where the demo takes no clicks.
  const int dx = main_.abs_x + 200, dy = main_.abs_y + 200;
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    x_session::run("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) +
                   " mousedown 1 mouseup 1 mousemove " + std::to_string(dx) + " " +
                   std::to_string(dy) + " mousedown 1 mouseup 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Whatever the two presses left open, a further click in the drawing area closes.
    x_session::click_at(dx, dy);
    EXPECT_TRUE(x_session::wait_until([&] { return open_menus().empty(); }, 2))
        << "a menu window is left on the screen";
  }
}

// A click the demo takes up late, when the pointer has already gone on over a list box, acts
// where it was made. Under a window manager the press comes with a leave and an enter, and
// the enter must not attach the list box's menu from where the pointer is by then: the press
// on the button would open the menu instead. The demo is stopped meanwhile, so its events
// wait at the server as they do behind a slow frame.
TEST_F(GluiDemo, AClickTakenUpLateActsOnTheButtonNotOnAListBoxPassedSince) {
  int bx, by, lx, ly;
  centre_on_screen(initial_, "====>>", &bx, &by);
  box_on_screen("Demo: ", &lx, &ly);
  const size_t from = mark();
  demo_->send_signal(SIGSTOP);
  x_session::run("xdotool mousemove " + std::to_string(bx) + " " + std::to_string(by) +
                 " mousedown 1 sleep 0.03 mouseup 1 sleep 0.03 mousemove " + std::to_string(lx) + " " +
                 std::to_string(ly));
  demo_->send_signal(SIGCONT);
  EXPECT_TRUE(wait_callback(110, from)) << "the click on ====>> did not act\n" << output();
  EXPECT_TRUE(open_menus().empty()) << "a menu opened";
}

// ---- check box and radio group ----------------------------------------------------------------

TEST_F(GluiDemo, CheckBoxAndRadioGroupWriteTheirLiveVariables) {
  const Image box_initial = picture(initial_, "Draw cube");
  const Image solid_initial = picture(initial_, "Solid");
  const Image transparent_initial = picture(initial_, "Transparent");
  ASSERT_EQ(initial_.cube, 1);

  // The check box has no callback: after it, a Randomize click marks the point at which the
  // check box's click has been handled.
  for (int expected : {0, 1, 0}) {
    size_t from = mark();
    click("Draw cube");
    click("Randomize");
    ASSERT_TRUE(wait_callback(118, from));
    EXPECT_EQ(report().cube, expected);
  }

  struct Case {
    const char* name;
    int mode;
  } cases[] = {{"Transparent", 2}, {"Stripes", 1}, {"Solid", 0}, {"Transparent", 2}};
  for (const Case& c : cases) {
    size_t from = mark();
    click(c.name);
    Callback cb;
    ASSERT_TRUE(wait_callback(103, from, &cb));
    EXPECT_EQ(cb.mode, c.mode) << c.name;
  }
  ASSERT_TRUE(x_session::wait_until(
      [&] { return picture(initial_, "Transparent") != transparent_initial; }, 5));

  // Start Over resets both live variables and calls sync_live_all: the controls show the
  // values again, and a click toggles from the synced value.
  size_t from = mark();
  click("Start Over");
  ASSERT_TRUE(wait_callback(117, from));
  ASSERT_TRUE(x_session::wait_until(
      [&] {
        return picture(initial_, "Draw cube") == box_initial &&
               picture(initial_, "Solid") == solid_initial &&
               picture(initial_, "Transparent") == transparent_initial;
      },
      5));
  from = mark();
  click("Draw cube");
  click("Randomize");
  ASSERT_TRUE(wait_callback(118, from));
  EXPECT_EQ(report().cube, 0);
}

// ---- rotation controls -------------------------------------------------------------------------

TEST_F(GluiDemo, RotationControlsTurnWhileDraggedAndStopWhenReleased) {
  const Image view_initial = picture(initial_, "View");
  for (const char* name : {"View", "Light"}) {
    SCOPED_TRACE(name);
    auto matrix = [&](const Report& r) { return std::string(name) == "View" ? r.view : r.light; };
    const Image still = picture(initial_, name);
    // The ball fills the width of the control, at its top.
    const ControlInfo& c = initial_.controls[name];
    const Window& sub = subwindow(c.side);
    int cx = sub.abs_x + c.x + c.w / 2, cy = sub.abs_y + c.y + c.w / 2;

    // A tap on the ball does not turn it.
    size_t from = mark();
    x_session::click_at(cx, cy);
    click("Randomize");
    ASSERT_TRUE(wait_callback(118, from));
    EXPECT_TRUE(is_identity(matrix(report())));

    // Drag to the right: a turn about the vertical axis that brings the front to the right.
    x_session::move_to(cx, cy);
    x_session::button_down();
    for (int step = 1; step <= 5; ++step) {
      x_session::move_to(cx + 4 * step, cy);
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    Report during;
    bool turned = x_session::wait_until(
        [&] {
          during = report();
          return matrix(during)[8] > 0.5f;
        },
        5);
    x_session::button_up();
    ASSERT_TRUE(turned) << "the matrix did not follow the drag";
    const float* m = matrix(during);
    EXPECT_TRUE(is_rotation(m));
    EXPECT_NEAR(m[5], 1.0f, 1e-3f) << "a horizontal drag turns about the vertical axis";

    // Released: nothing moves any more, and the subwindow stops redrawing.
    from = mark();
    click("Randomize");
    ASSERT_TRUE(wait_callback(118, from));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Report after = report();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Report later = report();
    for (int i = 0; i < 16; ++i) EXPECT_EQ(matrix(after)[i], matrix(later)[i]) << i;
    EXPECT_EQ(after.redraws_right, later.redraws_right);
    EXPECT_NE(picture(initial_, name), still) << "the ball does not show its turn";
  }

  // Reset View makes the demo set the view matrix to the identity in its next frame; the
  // frame's sync_live_all brings it into the control.
  size_t from = mark();
  click("Reset View");
  ASSERT_TRUE(wait_callback(119, from));
  ASSERT_TRUE(x_session::wait_until([&] { return is_identity(report().view); }, 5));
  ASSERT_TRUE(x_session::wait_until([&] { return picture(initial_, "View") == view_initial; }, 5));
  EXPECT_FALSE(is_identity(report().light));
}

// ---- redrawing ---------------------------------------------------------------------------------

TEST_F(GluiDemo, SubwindowsStayIdleWhileTheMainWindowRedraws) {
  // The main window redraws continuously and calls enable, disable and sync_live_all in every
  // frame; none of that may make the subwindows draw when nothing in them changed.
  Report a = report();
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  Report b = report();
  EXPECT_GT(b.frames, a.frames + 3);
  EXPECT_EQ(b.redraws_bottom, a.redraws_bottom);
  EXPECT_EQ(b.redraws_right, a.redraws_right);

  // A click redraws only for a few frames, then the subwindow is idle again.
  size_t from = mark();
  click("====>>");
  ASSERT_TRUE(wait_callback(110, from));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  Report c = report();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Report d = report();
  EXPECT_GT(c.redraws_bottom, b.redraws_bottom);
  EXPECT_LT(c.redraws_bottom, b.redraws_bottom + 10);
  EXPECT_EQ(d.redraws_bottom, c.redraws_bottom);
  EXPECT_EQ(d.redraws_right, c.redraws_right);
}

// ---- resizing ----------------------------------------------------------------------------------

TEST_F(GluiDemo, ResizingKeepsBothSubwindowsDocked) {
  const int bottom_h = bottom_.h, right_w = right_.w;
  struct Case {
    int w, h;
  } cases[] = {{800, 600}, {1200, 700}, {400, 300}, {120, 40}, {1024, 680}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    size_t from = mark();
    x_session::resize(main_.id, c.w, c.h);
    std::string expected = "RESHAPE " + std::to_string(c.w) + " " + std::to_string(c.h) + " ";
    int line = demo_->wait_for_line(starts_with(expected), 10, from);
    ASSERT_GE(line, 0) << output();
    int w, h, vx, vy, vw, vh;
    ASSERT_EQ(std::sscanf(demo_->lines()[line].c_str(), "RESHAPE %d %d VIEWPORT %d %d %d %d", &w,
                          &h, &vx, &vy, &vw, &vh),
              6);
    EXPECT_EQ(vx, 0);
    EXPECT_EQ(vy, bottom_h);
    EXPECT_EQ(vw, std::max(0, c.w - right_w));
    EXPECT_EQ(vh, std::max(0, c.h - bottom_h));

    // The subwindows move once GLUT has handled the reshape.
    ASSERT_TRUE(x_session::wait_until(
        [&] {
          locate_subwindows();
          return bottom_.y == c.h - bottom_h && right_.x == c.w - right_w;
        },
        5));
    EXPECT_EQ(bottom_.x, 0);
    EXPECT_EQ(bottom_.w, c.w);
    EXPECT_EQ(bottom_.h, bottom_h);
    EXPECT_EQ(right_.y, 0);
    EXPECT_EQ(right_.w, right_w);
    EXPECT_EQ(right_.h, std::max(1, c.h - bottom_h));
  }
  // Still working after all that.
  locate_subwindows();
  size_t from = mark();
  click("====>>");
  EXPECT_TRUE(wait_callback(110, from));
}

// ---- rollouts ----------------------------------------------------------------------------------

TEST_F(GluiDemo, RolloutsFoldAwayTheirControls) {
  const ControlInfo open = initial_.controls["Rotate:"];
  const int right_w = right_.w;
  // A rollout is opened and closed by a click on its title bar, at its top.
  auto click_title = [&](const Report& r, const char* name) {
    const ControlInfo& c = r.controls.at(name);
    const Window& sub = subwindow(c.side);
    x_session::click_at(sub.abs_x + c.x + c.w / 2, sub.abs_y + c.y + 8);
  };
  click_title(initial_, "Process:");
  Report folded;
  ASSERT_TRUE(x_session::wait_until(
      [&] {
        folded = report();
        return !folded.controls["Sedimentation"].shown;
      },
      5));
  EXPECT_LT(folded.controls["Rotate:"].y, open.y) << "what follows moves up";
  EXPECT_TRUE(folded.controls["Rotate:"].shown);
  locate_subwindows();
  EXPECT_EQ(right_.w, right_w) << "a folded rollout keeps its width";

  // A click where the button was does not press it (whatever now lies there may act). The
  // bottom subwindow's button and a report afterwards mark when that click has been handled.
  size_t from = mark();
  click(initial_, "Sedimentation");
  click("====>>");
  ASSERT_TRUE(wait_callback(110, from));
  report();
  for (const Callback& cb : callbacks_since(from)) EXPECT_NE(cb.id, 106);

  click_title(folded, "Process:");
  ASSERT_TRUE(x_session::wait_until([&] { return report().controls["Sedimentation"].shown; }, 5));
  from = mark();
  click("Sedimentation");
  EXPECT_TRUE(wait_callback(106, from));
}

TEST_F(GluiDemo, QuitEndsTheProgramWithStatusZero) {
  click("Quit");
  int status = -1;
  ASSERT_TRUE(demo_->wait_exit(10, &status));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
