// Driving a GUI program under an X display the way a user would, for end-to-end tests: start
// it with its output captured, find its windows with xwininfo, move and click with xdotool,
// and take screenshots with ImageMagick's import. Needs DISPLAY; waits are bounded polls.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace x_session {

// Runs a shell command and returns what it printed on stdout; *status gets its exit status.
std::string run(const std::string& command, int* status = nullptr);

// A window as xwininfo -root -tree lists it: X id, name, size, position in its parent and
// on the screen, and its children.
struct Window {
  std::string id;
  std::string name;
  int w = 0, h = 0;
  int x = 0, y = 0;          // in the parent
  int abs_x = 0, abs_y = 0;  // on the screen
  std::vector<Window> children;
};

// The top-level window with exactly this name, with its children; false if there is none.
bool find_window(const std::string& name, Window* out);
// All top-level windows with this name that are mapped and viewable (xwininfo -id).
std::vector<Window> viewable_windows(const std::string& name);
// Width and height of the screen.
void screen_size(int* w, int* h);

void move_to(int x, int y);
// Moves there and taps button 1 (press and release at once, like a trackpad tap).
void click_at(int x, int y);
void button_down();
void button_up();
void resize(const std::string& window_id, int w, int h);
// The minimum size a window asks for in WM_NORMAL_HINTS (xprop); false if it sets none.
bool minimum_size(const std::string& window_id, int* w, int* h);
// Whether a window manager manages the screen (_NET_SUPPORTING_WM_CHECK on the root).
bool window_manager_running();
// Asks a top-level window to close as a window manager does when the user closes it: the
// WM_DELETE_WINDOW message of the ICCCM. False if the display cannot be opened.
bool close_window(const std::string& window_id);

// An RGB screenshot of a window, subwindows included.
struct Image {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  bool empty() const { return w == 0 || h == 0; }
  // The rectangle (x, y, w, h), clipped to the image.
  Image crop(int x, int y, int cw, int ch) const;
  // Pixels whose colour is not exactly (r, g, b).
  int count_unlike(unsigned char r, unsigned char g, unsigned char b) const;
  bool operator==(const Image& o) const { return w == o.w && h == o.h && rgb == o.rgb; }
  bool operator!=(const Image& o) const { return !(*this == o); }
};
Image screenshot(const std::string& window_id);
// A PNG file as RGB; empty if it cannot be read.
Image load_png(const std::string& path);

// Polls `done` every 20 ms until it holds or `timeout_s` seconds have passed.
bool wait_until(const std::function<bool()>& done, double timeout_s);

// Polls `done` with a fresh picture from `look` until it holds, for as long as the pictures
// keep changing: a program still working through queued input on a loaded machine gets the
// time it needs, one that has come to rest on a wrong picture fails after `still_s` seconds
// without a change, and none waits more than `cap_s` in all.
bool wait_until_settled(const std::function<bool(const Image&)>& done, const std::function<Image()>& look,
                        double still_s, double cap_s);

// A child process whose stdout and stderr are collected line by line.
class Process {
 public:
  Process(const std::string& path, const std::vector<std::string>& args);
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  pid_t pid() const { return pid_; }
  // Every complete line so far; reads whatever is waiting first.
  const std::vector<std::string>& lines();
  // Index of the first line at or after `from` for which `match` holds, waiting up to
  // `timeout_s` seconds for it; -1 if none came.
  int wait_for_line(const std::function<bool(const std::string&)>& match, double timeout_s,
                    size_t from = 0);
  void send_signal(int signal);
  // Waits for the process to end; false on time-out. *status gets waitpid's status.
  bool wait_exit(double timeout_s, int* status);

 private:
  void read_available(int timeout_ms);

  pid_t pid_ = -1;
  int fd_ = -1;
  bool exited_ = false;
  std::string partial_;
  std::vector<std::string> lines_;
};

}  // namespace x_session
