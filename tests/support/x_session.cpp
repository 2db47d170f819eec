/*
 * Drives a GUI program from outside by running command-line X tools through a shell and parsing
 * the text they print; only the close request talks to Xlib directly. Window lookups go through
 * one parsed listing of the window tree, and the ids they yield are pasted into the later
 * commands. Pictures end up as packed three-byte RGB, so a screenshot and a loaded PNG can be
 * compared directly. The child process writes into a non-blocking pipe that is emptied only while
 * its methods are being called, so waiting for a line or for the exit also keeps its output
 * flowing.
 */
#include "x_session.h"

#include <X11/Xlib.h>
#include <stb_image.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <regex>
#include <sstream>
#include <thread>

namespace x_session {

// Blocks until the command closes its stdout. The status is pclose's wait status rather than a
// bare exit code, so on Linux an exit code of 1 arrives as 256; -1 also stands for a pipe that
// could not be opened.
std::string run(const std::string& command, int* status) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    if (status) *status = -1;
    return out;
  }
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  int rc = pclose(pipe);
  if (status) *status = rc;
  return out;
}

namespace {

// One line of xwininfo -tree:   0x200013 "name": ()  155x628+869+0  +919+50
bool parse_tree_line(const std::string& line, Window* w, size_t* indent) {
  // For the sample line above, the groups give size 155x628, position 869,0 in the parent and
  // 919,50 on the screen. The sign sits inside the last four groups because a window off the left
  // or top edge is listed like +-5. An unnamed window matches too and gets an empty name.
  static const std::regex pattern(
      R"re(^(\s*)(0x[0-9a-f]+) (?:"(.*)"|\(has no name\)): \(.*\)\s+)re"
      R"re((\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s+\+(-?\d+)\+(-?\d+))re");
  std::smatch m;
  if (!std::regex_search(line, m, pattern)) return false;
  *indent = m[1].length();
  w->id = m[2];
  w->name = m[3];
  w->w = std::stoi(m[4]);
  w->h = std::stoi(m[5]);
  w->x = std::stoi(m[6]);
  w->y = std::stoi(m[7]);
  w->abs_x = std::stoi(m[8]);
  w->abs_y = std::stoi(m[9]);
  return true;
}

// Keeps xwininfo's order and pairs each window with its leading blanks, since the indentation is
// the only record of nesting.
std::vector<std::pair<size_t, Window>> tree() {
  std::vector<std::pair<size_t, Window>> out;
  std::istringstream in(run("xwininfo -root -tree 2>/dev/null"));
  std::string line;
  while (std::getline(in, line)) {
    Window w;
    size_t indent;
    if (parse_tree_line(line, &w, &indent)) out.push_back({indent, w});
  }
  return out;
}

}  // namespace

bool find_window(const std::string& name, Window* out) {
  auto all = tree();
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i].second.name != name) continue;
    *out = all[i].second;
    out->children.clear();
    size_t indent = all[i].first;
    // The subtree ends at the first line indented no deeper than the window itself. With indents
    // 5, 8, 11, 8, 5 and a match on the first, the two windows at 8 become children, the one at 11
    // is passed over and the last 5 stops the loop.
    for (size_t j = i + 1; j < all.size() && all[j].first > indent; ++j) {
      // Direct children only: the first deeper indent after the window.
      if (all[j].first == all[i + 1].first) out->children.push_back(all[j].second);
    }
    return true;
  }
  return false;
}

std::vector<Window> viewable_windows(const std::string& name) {
  std::vector<Window> out;
  for (auto& entry : tree()) {
    if (entry.second.name != name) continue;
    // A window that vanished after the listing prints no IsViewable here and is skipped.
    std::string info = run("xwininfo -id " + entry.second.id + " 2>/dev/null");
    if (info.find("IsViewable") == std::string::npos) continue;
    // The tree shows where a menu was created; xwininfo -id shows where it is now.
    std::smatch m;
    Window w = entry.second;
    if (std::regex_search(info, m, std::regex(R"(Absolute upper-left X:\s+(-?\d+))")))
      w.abs_x = std::stoi(m[1]);
    if (std::regex_search(info, m, std::regex(R"(Absolute upper-left Y:\s+(-?\d+))")))
      w.abs_y = std::stoi(m[1]);
    if (std::regex_search(info, m, std::regex(R"(Width:\s+(\d+))"))) w.w = std::stoi(m[1]);
    if (std::regex_search(info, m, std::regex(R"(Height:\s+(\d+))"))) w.h = std::stoi(m[1]);
    out.push_back(w);
  }
  return out;
}

void screen_size(int* w, int* h) {
  std::string info = run("xwininfo -root 2>/dev/null");
  std::smatch m;
  *w = *h = 0;
  if (std::regex_search(info, m, std::regex(R"(Width:\s+(\d+))"))) *w = std::stoi(m[1]);
  if (std::regex_search(info, m, std::regex(R"(Height:\s+(\d+))"))) *h = std::stoi(m[1]);
}

void move_to(int x, int y) {
  run("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y));
}

void click_at(int x, int y) {
  run("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
}

void button_down() { run("xdotool mousedown 1"); }

void button_up() { run("xdotool mouseup 1"); }

void resize(const std::string& window_id, int w, int h) {
  run("xdotool windowsize " + window_id + " " + std::to_string(w) + " " + std::to_string(h));
}

bool minimum_size(const std::string& window_id, int* w, int* h) {
  const std::string hints = run("xprop -id " + window_id + " WM_NORMAL_HINTS 2>/dev/null");
  std::smatch m;
  if (!std::regex_search(hints, m, std::regex(R"(minimum size: (\d+) by (\d+))"))) return false;
  *w = std::stoi(m[1]);
  *h = std::stoi(m[2]);
  return true;
}

bool window_manager_running() {
  return run("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null").find("window id") != std::string::npos;
}

bool close_window(const std::string& window_id) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  // Base 0 lets stoul take the 0x prefix that xwininfo puts on ids.
  event.xclient.window = std::stoul(window_id, nullptr, 0);
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the X server delivers the event to the client that created the
  // window.
  XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
  // Closing the display also flushes the queued event to the server. The true that follows means
  // the request was sent, not that the window has closed.
  XCloseDisplay(display);
  return true;
}

Image Image::crop(int x, int y, int cw, int ch) const {
  Image out;
  // Clips both corners to the image: on one 100 wide, x = -10 with cw = 30 gives x0 = 0 and x1 =
  // 20, so 20 columns remain. A rectangle wholly outside yields an empty image.
  int x0 = std::max(0, x), y0 = std::max(0, y);
  int x1 = std::min(w, x + cw), y1 = std::min(h, y + ch);
  if (x1 <= x0 || y1 <= y0) return out;
  out.w = x1 - x0;
  out.h = y1 - y0;
  out.rgb.reserve(size_t(out.w) * out.h * 3);
  for (int row = y0; row < y1; ++row) {
    const unsigned char* p = &rgb[(size_t(row) * w + x0) * 3];
    out.rgb.insert(out.rgb.end(), p, p + size_t(out.w) * 3);
  }
  return out;
}

int Image::count_unlike(unsigned char r, unsigned char g, unsigned char b) const {
  int n = 0;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
    if (rgb[i] != r || rgb[i + 1] != g || rgb[i + 2] != b) ++n;
  }
  return n;
}

Image load_png(const std::string& path) {
  Image image;
  int channels = 0;
  // The final 3 makes stb_image convert to RGB whatever the file holds, so the size computed below
  // does not depend on `channels`.
  unsigned char* data = stbi_load(path.c_str(), &image.w, &image.h, &channels, 3);
  if (data == nullptr) return {};
  image.rgb.assign(data, data + size_t(image.w) * image.h * 3);
  stbi_image_free(data);
  return image;
}

Image screenshot(const std::string& window_id) {
  Image image;
  std::string data = run("import -window " + window_id + " -depth 8 ppm:- 2>/dev/null");
  // P6 <w> <h> <max>\n followed by the pixels.
  std::istringstream header(data);
  std::string magic;
  int w = 0, h = 0, max = 0;
  header >> magic >> w >> h >> max;
  if (magic != "P6" || w <= 0 || h <= 0 || max != 255) return image;
  // Exactly one whitespace byte separates the header from the pixels; skipping more could swallow
  // pixels whose value looks like a blank. For "P6\n4 2\n255\n" the read stops at 10, the pixels
  // start at 11, and 4 x 2 x 3 = 24 bytes must follow.
  size_t offset = size_t(header.tellg()) + 1;
  if (data.size() < offset + size_t(w) * h * 3) return image;
  image.w = w;
  image.h = h;
  image.rgb.assign(data.begin() + offset, data.begin() + offset + size_t(w) * h * 3);
  return image;
}

bool wait_until(const std::function<bool()>& done, double timeout_s) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout_s);
  while (true) {
    // Tested before the clock, so the condition gets one try even with a zero time-out.
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool wait_until_settled(const std::function<bool(const Image&)>& done, const std::function<Image()>& look,
                        double still_s, double cap_s) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  auto changed = start;
  Image previous;
  while (true) {
    Image now = look();
    if (done(now)) return true;
    const auto t = Clock::now();
    // `previous` starts empty, so the first real picture counts as a change. With still_s = 2 and
    // the last change seen at 1.5 s, the wait gives up at the first look from 3.5 s on, unless
    // cap_s ends it sooner.
    if (!(now == previous)) {
      previous = std::move(now);
      changed = t;
    } else if (t - changed >= std::chrono::duration<double>(still_s)) {
      return false;
    }
    if (t - start >= std::chrono::duration<double>(cap_s)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

Process::Process(const std::string& path, const std::vector<std::string>& args) {
  int fds[2];
  if (pipe(fds) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    // Both streams share one pipe, so their lines land in a single list.
    dup2(fds[1], STDOUT_FILENO);
    dup2(fds[1], STDERR_FILENO);
    close(fds[0]);
    close(fds[1]);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(path.c_str(), argv.data());
    // Reached only if execv fails. _exit avoids running the exit handlers and flushing the stdio
    // buffers that fork copied from the parent.
    _exit(127);
  }
  // While the parent held this write end open, the pipe could never report end of file.
  close(fds[1]);
  fd_ = fds[0];
  // Lets the read loop in read_available stop when the pipe is empty instead of blocking there.
  fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
}

Process::~Process() {
  // A child already reaped by wait_exit must not be signalled, since its pid may belong to another
  // process by now. Otherwise it is killed and reaped here, leaving no zombie.
  if (pid_ > 0 && !exited_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (fd_ >= 0) close(fd_);
}

void Process::read_available(int timeout_ms) {
  if (fd_ < 0) return;
  pollfd p{fd_, POLLIN, 0};
  if (poll(&p, 1, timeout_ms) <= 0) return;
  char buffer[8192];
  ssize_t n;
  while ((n = read(fd_, buffer, sizeof buffer)) > 0) {
    partial_.append(buffer, size_t(n));
    size_t start = 0, end;
    while ((end = partial_.find('\n', start)) != std::string::npos) {
      lines_.push_back(partial_.substr(start, end - start));
      start = end + 1;
    }
    // Keeps the unfinished tail for the next read: "ab\ncd" adds the line "ab" and leaves "cd"
    // waiting for its newline.
    partial_.erase(0, start);
  }
}

const std::vector<std::string>& Process::lines() {
  read_available(0);
  return lines_;
}

int Process::wait_for_line(const std::function<bool(const std::string&)>& match, double timeout_s,
                           size_t from) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout_s);
  // Carries over between rounds, so each line is offered to `match` at most once per call.
  size_t checked = from;
  while (true) {
    read_available(0);
    for (; checked < lines_.size(); ++checked) {
      if (match(lines_[checked])) return int(checked);
    }
    auto now = std::chrono::steady_clock::now();
    if (now >= end) return -1;
    int left_ms = int(std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count());
    read_available(std::min(left_ms, 50));
  }
}

void Process::send_signal(int signal) {
  if (pid_ > 0 && !exited_) kill(pid_, signal);
}

bool Process::wait_exit(double timeout_s, int* status) {
  bool done = wait_until(
      [&] {
        // Emptying the pipe on every poll matters: a child blocked writing to a full pipe would
        // never reach its exit.
        read_available(0);
        int s = 0;
        if (waitpid(pid_, &s, WNOHANG) == pid_) {
          exited_ = true;
          if (status) *status = s;
          return true;
        }
        return false;
      },
      timeout_s);
  // Picks up what the child wrote between the last read and its exit.
  read_available(0);
  return done;
}

}  // namespace x_session
