// A monkey at the real program's window under the test display: random taps on the real
// controls (Quit aside) and picks from the list boxes' menus, drags in the drawing area
// with the left and the right button and on the two rotation controls, arrow keys in
// bursts that run the zoom to both of its limits, and resizes of the window, down to
// sizes that leave the drawing area no height at all and smaller than the panels. Before
// the random run it uses every control once.
//
// Every few actions, and at the end, the program must still be running and must answer:
// back at its start-up size, with its rollouts open again, after "Reset View" and "Start
// Over", the drawing area must show exactly the picture the snapshot tool draws of the
// base block at that size (a projection made infinite or NaN by a zero-height viewport
// would show otherwise). Its live heap (malloc's bytes in use, which the program reports
// through the preloaded heap_report) and its resident memory, sampled at those
// checkpoints, must stay flat from the one after every control has been used once: the
// heap closely, since a leak shows there, resident memory loosely, since it also holds
// what glibc keeps of the memory freed after large resizes.
//
// The run lasts MONKEY_SECONDS seconds (default 60), with the random choices seeded by
// MONKEY_SEED (default fixed), so a longer run by hand is
//   MONKEY_SECONDS=900 build/tests/monkey_tests
#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <fstream>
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
constexpr int START_W = 1024, START_H = 680;

// Resident memory may grow while Mesa compiles code for states and sizes it has not drawn
// before and glibc keeps freed framebuffer memory; a leak of one scene's lists per action
// would take far more than this over a run.
constexpr double FLAT_MIB = 32.0;
// The live heap still grows a little after every control has been used once: the
// triangle lists' node pool grows to the most nodes a build has had alive at once,
// reached when that build first comes, and Mesa keeps state for combinations of states
// the run meets for the first time, now and then in one step of about 8 MiB that stays
// to the end (seen: 3.3 to 4.7 MiB in all over a minute, once 10.7 MiB with that step
// late in the run). A leak of a scene's lists, 0.5 to 1 MiB a rebuild, passes this
// within a few dozen of the hundreds of rebuilds a run makes.
constexpr double FLAT_HEAP_MIB = 16.0;

long env_number(const char* name, long fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::atol(text) : fallback;
}

double resident_mib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  double kib = 0;
  while (status >> key)
    if (key == "VmRSS:" && status >> kib) return kib / 1024.0;
  return -1.0;
}

class Monkey : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs an X display: run through scripts/test.sh";
    layout_ = read_panel_layout(PROBE_PATH);
    ASSERT_FALSE(layout_.controls.empty()) << "the layout probe printed nothing";
    ASSERT_EQ(layout_.rollouts.size(), 3u) << "the layout probe knows no rollouts";
    for (const auto& [label, rect] : layout_.controls)
      if (label != "Quit" && label.rfind("Time ", 0) != 0) controls_.push_back(label);
    x_session::screen_size(&screen_w_, &screen_h_);
    x_session::move_to(screen_w_ - 1, screen_h_ - 1);
#ifdef HEAP_REPORT_PATH
    program_ = std::make_unique<x_session::Process>(
        "/usr/bin/env", std::vector<std::string>{"LD_PRELOAD=" HEAP_REPORT_PATH, PROGRAM_PATH});
#else
    program_ = std::make_unique<x_session::Process>(PROGRAM_PATH, std::vector<std::string>{});
#endif
    ASSERT_TRUE(x_session::wait_until([&] { return locate() && main_.w == START_W; }, 20)) << output();
  }

  void TearDown() override {
    if (program_) program_->send_signal(SIGTERM);
  }

  std::string output() {
    std::string all;
    for (const std::string& line : program_->lines()) all += line + "\n";
    return all;
  }

  // Finds the window and its two subwindows again; false while they are not all there.
  bool locate() {
    if (!x_session::find_window(kTitle, &main_) || main_.children.size() != 2) return false;
    const bool first_is_bottom = main_.children[0].x == 0 && main_.children[0].w == main_.w;
    bottom_ = main_.children[first_is_bottom ? 0 : 1];
    right_ = main_.children[first_is_bottom ? 1 : 0];
    return true;
  }

  // The right panel against the right edge, the bottom one along the bottom edge.
  bool docked() const {
    return right_.x + right_.w == main_.w && bottom_.y + bottom_.h == main_.h && bottom_.w == main_.w;
  }

  int drawing_w() const { return std::max(0, right_.x); }
  int drawing_h() const { return std::max(0, bottom_.y); }
  bool inside_main(int x, int y) const {
    return x >= main_.abs_x && y >= main_.abs_y && x < main_.abs_x + main_.w && y < main_.abs_y + main_.h;
  }

  // The program's live heap in MiB as heap_report gives it, or -1 without an answer.
  double live_heap_mib() {
    const size_t from = program_->lines().size();
    program_->send_signal(SIGUSR2);
    const int at = program_->wait_for_line([](const std::string& l) { return l.rfind("live heap: ", 0) == 0; },
                                           5, from);
    if (at < 0) return -1.0;
    return std::atof(program_->lines()[static_cast<size_t>(at)].c_str() + 11) / (1024.0 * 1024.0);
  }

  int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

  // The centre of a control on the screen, or false if the window's size hides it.
  bool control_centre(const std::string& label, int* x, int* y) const {
    const ControlRect& r = layout_.controls.at(label);
    const Window& sub = r.side == "bottom" ? bottom_ : right_;
    *x = sub.abs_x + r.x + r.w / 2;
    *y = sub.abs_y + r.y + r.h / 2;
    return inside_main(*x, *y) && r.x + r.w / 2 < sub.w && r.y + r.h / 2 < sub.h;
  }

  Image look(const Image& window, const std::string& label) const {
    const ControlRect& r = layout_.controls.at(label);
    const Window& sub = r.side == "bottom" ? bottom_ : right_;
    return window.crop(sub.x + r.x, sub.y + r.y, r.w, r.h);
  }

  // A list box's menu closes with a pick: a click beside it would land on whatever lies
  // at that spot (in a narrow window, the right panel's top rollout) and act there.
  void close_menus() {
    std::vector<Window> menus;
    for (int k = 0; k < 3 && !(menus = x_session::viewable_windows("freeglut menu")).empty(); ++k)
      x_session::click_at(menus[0].abs_x + menus[0].w / 2, menus[0].abs_y + menus[0].h / 50);
  }

  // The header of a rollout, as the right panel draws it at the moment.
  Image header(const Image& window, const std::string& label) const {
    const ControlRect& r = layout_.rollouts.at(label);
    return window.crop(right_.x + r.x, right_.y + r.y, r.w, header_h());
  }
  // A rollout's header is one frame high, as a button is.
  int header_h() const { return layout_.controls.at("Quit").h; }

  // The monkey may have folded rollouts (a click on a header): open them again, the top
  // one first, since a folded one moves the headers below it up. At start-up they are all
  // open, and how their headers look then is what open looks like.
  void open_rollouts(const std::string& when) {
    std::vector<std::pair<int, std::string>> top_down;
    for (const auto& [label, rect] : layout_.rollouts) top_down.emplace_back(rect.y, label);
    std::sort(top_down.begin(), top_down.end());
    for (const auto& place : top_down) {
      const std::string& label = place.second;  // the lambdas below capture it
      const Image open = header_looks_.at(label);
      if (x_session::wait_until([&] { return header(x_session::screenshot(main_.id), label) == open; }, 1)) continue;
      const ControlRect& r = layout_.rollouts.at(label);
      x_session::click_at(right_.abs_x + r.x + r.w / 2, right_.abs_y + r.y + header_h() / 2);
      x_session::move_to(main_.abs_x + 2, main_.abs_y + 2);
      ASSERT_TRUE(x_session::wait_until([&] { return header(x_session::screenshot(main_.id), label) == open; }, 5))
          << when << ": the rollout \"" << label << "\" did not open again";
    }
  }

  void tap_control() { tap(controls_[uniform(0, int(controls_.size()) - 1)]); }

  // Every control once, in turn: the driver then has met the program's states (the display
  // modes, the menus' windows) before the memory is taken as settled.
  void use_every_control() {
    for (const std::string& label : controls_) tap(label);
  }

  // A tap on the control; on a list box, then a pick from its menu.
  void tap(const std::string& label) {
    int x, y;
    if (!control_centre(label, &x, &y)) return;
    const bool listbox = label == "Test: " || label == "Demo: ";
    if (listbox) x += layout_.controls.at(label).w / 4;  // the box, right of its label
    x_session::click_at(x, y);
    if (!listbox) return;
    std::vector<Window> menus;
    if (x_session::wait_until([&] { return (menus = x_session::viewable_windows("freeglut menu")).size() == 1; }, 3)) {
      const Window& menu = menus[0];
      x_session::click_at(menu.abs_x + menu.w / 2, menu.abs_y + int(menu.h / 25.0 * (uniform(0, 24) + 0.5)));
    }
    close_menus();
  }

  // A press, a few moves and a release: in the drawing area with the left or the right
  // button, or on one of the rotation controls.
  void drag() {
    int x, y, button = uniform(0, 1) == 0 ? 1 : 3;
    if (uniform(0, 2) == 0) {
      if (!control_centre(uniform(0, 1) == 0 ? "View" : "Light", &x, &y)) return;
      button = 1;
    } else {
      if (drawing_w() < 4 || drawing_h() < 4) return;
      x = main_.abs_x + uniform(1, drawing_w() - 2);
      y = main_.abs_y + uniform(1, drawing_h() - 2);
    }
    std::string command = "xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) +
                          " mousedown " + std::to_string(button);
    for (int k = uniform(1, 6); k > 0; --k) {
      // On the screen: xdotool reads a negative number as an option, drops the rest of
      // the command, and the button would stay held.
      x = std::clamp(x + uniform(-40, 40), 0, screen_w_ - 1);
      y = std::clamp(y + uniform(-40, 40), 0, screen_h_ - 1);
      command += " mousemove " + std::to_string(x) + " " + std::to_string(y);
    }
    x_session::run(command + " mouseup " + std::to_string(button));
  }

  // A few arrow keys, or forty of one zoom key: beyond either zoom limit.
  void keys() {
    static const char* const arrows[] = {"Left", "Right", "Up", "Down"};
    x_session::move_to(main_.abs_x + 2, main_.abs_y + 2);
    const bool to_a_limit = uniform(0, 3) == 0;
    const int count = to_a_limit ? 40 : uniform(1, 6);
    const std::string key = to_a_limit ? (uniform(0, 1) ? "Up" : "Down") : arrows[uniform(0, 3)];
    std::string command = "xdotool";
    for (int k = 0; k < count; ++k) command += " key " + key;
    x_session::run(command);
  }

  // Any size, or one whose drawing area has no height (the window no higher than the
  // bottom panel, or lower), or one narrower than the right panel.
  void resize() {
    const int bottom_h = layout_.bottom_h, right_w = layout_.right_w;
    int w = uniform(160, 1200), h = uniform(120, 900);
    switch (uniform(0, 4)) {
      case 0: h = bottom_h; break;
      case 1: h = uniform(1, bottom_h); break;
      case 2: w = uniform(1, right_w), h = uniform(1, 200); break;
      default: break;
    }
    x_session::resize(main_.id, w, h);
    x_session::wait_until([&] { return locate() && main_.w == w && main_.h == h; }, 5);
  }

  // The program runs, and back at its start-up size with view and scene reset it shows
  // the base block exactly as the snapshot tool draws it.
  void expect_answers(const std::string& when) {
    int status = 0;
    ASSERT_FALSE(program_->wait_exit(0.0, &status)) << when << ": the program ended (status " << status
                                                    << ")\n" << output();
    close_menus();
    x_session::resize(main_.id, START_W, START_H);
    ASSERT_TRUE(x_session::wait_until([&] { return locate() && main_.w == START_W && main_.h == START_H && docked(); }, 10))
        << when << ": the window did not come back to its size with both panels docked (right panel at x "
        << right_.x << ", bottom panel at y " << bottom_.y << ")";
    // A tap reaches a button once its panel has drawn it at the new size; these two look
    // the same in every state, as long as the pointer is not over one of them (the last
    // action may have left it anywhere).
    x_session::move_to(main_.abs_x + 2, main_.abs_y + 2);
    if (!header_looks_.empty()) open_rollouts(when);
    if (HasFatalFailure()) return;
    const char* const resets[] = {"Reset View", "Start Over"};
    Image window;
    const bool drawn_again = x_session::wait_until(
        [&] {
          window = x_session::screenshot(main_.id);
          for (const char* label : resets) {
            const Image now = look(window, label);
            if (now.empty() || now.count_unlike(now.rgb[0], now.rgb[1], now.rgb[2]) < 20) return false;
            if (reset_looks_.count(label) != 0 && now != reset_looks_.at(label)) return false;
          }
          for (const char* label : resets) reset_looks_[label] = look(window, label);
          if (header_looks_.empty())
            for (const auto& [label, rect] : layout_.rollouts) header_looks_[label] = header(window, label);
          return true;
        },
        10);
    if (!drawn_again) {
      const std::string path = ::testing::TempDir() + "monkey_" + std::to_string(getpid()) + "_panels.png";
      if (!window.empty()) stbi_write_png(path.c_str(), window.w, window.h, 3, window.rgb.data(), window.w * 3);
      FAIL() << when << ": the right panel did not draw its buttons again; the window is in " << path;
    }
    for (const char* label : resets) {
      int x, y;
      ASSERT_TRUE(control_centre(label, &x, &y)) << label;
      x_session::click_at(x, y);
    }
    x_session::move_to(main_.abs_x + 2, main_.abs_y + 2);
    if (reference_.empty()) {
      const std::string path = ::testing::TempDir() + "monkey_" + std::to_string(getpid()) + ".png";
      x_session::run(std::string(SNAPSHOT_PATH) + " --size " + std::to_string(drawing_w()) + "x" +
                     std::to_string(drawing_h()) + " --png " + path + " 2>&1");
      reference_ = load_png(path);
      std::remove(path.c_str());
      ASSERT_FALSE(reference_.empty()) << "the snapshot tool drew nothing";
    }
    Image drawn;
    const bool same = x_session::wait_until(
        [&] {
          locate();
          drawn = x_session::screenshot(main_.id).crop(0, 0, drawing_w(), drawing_h());
          return drawn == reference_;
        },
        15);
    if (!same) {
      const std::string base = ::testing::TempDir() + "monkey_" + std::to_string(getpid());
      stbi_write_png((base + "_drawn.png").c_str(), drawn.w, drawn.h, 3, drawn.rgb.data(), drawn.w * 3);
      stbi_write_png((base + "_wanted.png").c_str(), reference_.w, reference_.h, 3, reference_.rgb.data(),
                     reference_.w * 3);
      const Image all = x_session::screenshot(main_.id);
      stbi_write_png((base + "_window.png").c_str(), all.w, all.h, 3, all.rgb.data(), all.w * 3);
      FAIL() << when << ": the drawing area does not show the base block after Reset View and Start Over ("
             << drawn.w << "x" << drawn.h << " drawn); both pictures are in " << base << "_*.png";
    }
    rss_.push_back(resident_mib(program_->pid()));
#ifdef HEAP_REPORT_PATH
    heap_.push_back(live_heap_mib());
    ASSERT_GE(heap_.back(), 0.0) << when << ": the program did not report its live heap";
#endif
  }

  PanelLayout layout_;
  std::vector<std::string> controls_;
  std::unique_ptr<x_session::Process> program_;
  Window main_, bottom_, right_;
  int screen_w_ = 0, screen_h_ = 0;
  std::mt19937 random_;
  Image reference_;
  std::map<std::string, Image> reset_looks_;  // as first drawn, with the pointer away
  std::map<std::string, Image> header_looks_;  // the rollouts' headers, open, as first drawn
  std::vector<double> rss_;  // MiB at each checkpoint
  std::vector<double> heap_;  // MiB at each checkpoint, where the program reports it
};

TEST_F(Monkey, StaysUpAnswersAndKeepsItsMemoryFlat) {
  const long seconds = env_number("MONKEY_SECONDS", 60);
  const long seed = env_number("MONKEY_SEED", 20261218);
  random_.seed(static_cast<std::uint32_t>(seed));
  std::printf("monkey: %ld s, seed %ld\n", seconds, seed);
  expect_answers("at start-up");
  use_every_control();
  expect_answers("after every control once");
  const std::time_t started = std::time(nullptr);
  long actions = 0;
  while (std::time(nullptr) - started < seconds) {
    for (int k = 0; k < 25; ++k, ++actions) {
      switch (uniform(0, 9)) {
        case 0: case 1: case 2: case 3: tap_control(); break;
        case 4: case 5: drag(); break;
        case 6: case 7: keys(); break;
        default: resize(); break;
      }
    }
    expect_answers("after " + std::to_string(actions) + " actions");
    if (HasFatalFailure()) return;
  }
  std::printf("monkey: %ld actions, resident memory at the checkpoints:", actions);
  for (double mib : rss_) std::printf(" %.1f", mib);
  std::printf(" MiB\n");
  if (!heap_.empty()) {
    std::printf("monkey: live heap at the checkpoints:");
    for (double mib : heap_) std::printf(" %.2f", mib);
    std::printf(" MiB\n");
  }
  ASSERT_GE(rss_.size(), 3u);
#if defined(__SANITIZE_ADDRESS__)
  // Built with AddressSanitizer, the program holds freed memory back in quarantine (up to
  // 256 MiB) and its resident memory says nothing about leaks; the soak's LeakSanitizer
  // check covers them there.
  return;
#endif
  // Growth from a checkpoint on to the highest figure after it.
  const auto growth = [](const std::vector<double>& mib, size_t from) {
    return *std::max_element(mib.begin() + from, mib.end()) - mib[from];
  };
  // The first checkpoint is before the monkey has used every control once, so it has not
  // seen Mesa's state for the display modes and the menus' windows yet.
  EXPECT_LE(growth(rss_, 1), FLAT_MIB) << "resident memory grew from " << rss_[1] << " MiB by "
                                       << growth(rss_, 1) << " MiB";
  if (heap_.size() >= 3) {
    EXPECT_LE(growth(heap_, 1), FLAT_HEAP_MIB) << "the live heap grew from " << heap_[1] << " MiB by "
                                               << growth(heap_, 1) << " MiB";
  }
}

}  // namespace
