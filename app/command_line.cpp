/*
 * Handles the command line and the X display for the window program. take_geometry_option removes
 * its option from argv in place and parses the value through parse_window_geometry, whose small
 * readers advance one shared pointer. warn_about_leftover_arguments reports whatever the list
 * still holds, so it belongs after the steps that take known options out. The display check only
 * reads argv and leaves -display there.
 */
#include "app/command_line.h"

#include <cstdlib>
#include <cstring>

// Last: Xlib's macros (None, Status, Bool) would rename what other headers declare.
#include <X11/Xlib.h>

bool asks_for_help(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return true;
  return false;
}

// The default size and place in this text also appear in the messages of take_geometry_option;
// change them together.
void print_usage(std::FILE* out) {
  std::fputs(
      "Usage: stratoscope [GLUT options]\n"
      "       stratoscope --help | -h\n"
      "\n"
      "A teaching viewer for structural geology: a block of layered rock, built up by\n"
      "sedimentation, erosion, faulting and volcanism applied in time order. It opens one\n"
      "window with its controls in two panels; it reads and writes no files.\n"
      "\n"
      "  -h, --help          print this help and exit\n"
      "GLUT's own options work as usual, among them:\n"
      "  -display DISPLAY    open the window on that X display (default: $DISPLAY)\n"
      "  -geometry WxH+X+Y   size and place the window (default: 1024x680+50+50)\n"
      "  -iconic             start with the window iconified\n"
      "Any other argument is named on standard error and ignored.\n"
      "\n"
      "The controls, mouse and keys: man stratoscope. Building, installing, the snapshot\n"
      "tool, the gallery of every scene and the tests: README.md in the source tree.\n",
      out);
}

namespace {

// X keeps sizes and offsets in 16 bits.
constexpr long GEOMETRY_LIMIT = 32767;

// A run of decimal digits at *p, at most GEOMETRY_LIMIT; p is moved past it.
bool read_number(const char*& p, int* out) {
  // At least one digit is required and no sign is accepted, so signs are left to read_offset.
  if (*p < '0' || *p > '9') return false;
  long value = 0;
  while (*p >= '0' && *p <= '9') {
    value = value * 10 + (*p++ - '0');
    // Checked after every digit, so value never passes 327679 and a long run of digits cannot
    // overflow it. On failure p may stand inside the number; callers give up then.
    if (value > GEOMETRY_LIMIT) return false;
  }
  *out = int(value);
  return true;
}

// "+N" or "-N" at *p: the offset and whether it counts from the far edge.
bool read_offset(const char*& p, int* out, bool* from_far_edge) {
  if (*p != '+' && *p != '-') return false;
  *from_far_edge = *p++ == '-';
  // The sign is kept apart from the number because "-0" and "+0" differ: both have offset 0, but
  // from opposite edges.
  return read_number(p, out);
}

}  // namespace

bool parse_window_geometry(const char* text, WindowGeometry* out) {
  // Filled locally and copied out only when the whole text fits. "800x600-10+20" gives width 800,
  // height 600, x 10 from the right and y 20 from the top.
  WindowGeometry g;
  const char* p = text;
  if (*p == '=') ++p;
  if (*p != '+' && *p != '-') {
    // The tests must run in this order, since each one moves p past what it read.
    if (!read_number(p, &g.width) || *p++ != 'x' || !read_number(p, &g.height)) return false;
    if (g.width < 1 || g.height < 1) return false;
    g.has_size = true;
  }
  if (*p != '\0') {
    // Offsets come in pairs: "+10" alone is refused.
    if (!read_offset(p, &g.x, &g.x_from_right) || !read_offset(p, &g.y, &g.y_from_bottom)) return false;
    g.has_place = true;
  }
  if (*p != '\0' || !(g.has_size || g.has_place)) return false;
  *out = g;
  return true;
}

WindowGeometry take_geometry_option(int* argc, char** argv) {
  WindowGeometry chosen;
  // Kept arguments move down over removed ones. kept never passes i, so nothing unread is
  // overwritten. From "-geometry 800x600 -iconic" only "-iconic" remains. With several valid
  // values the last one wins.
  int kept = 1;
  for (int i = 1; i < *argc; ++i) {
    if (std::strcmp(argv[i], "-geometry") != 0) {
      argv[kept++] = argv[i];
      continue;
    }
    const char* default_place = "the window opens at its default 1024x680+50+50";
    if (i + 1 >= *argc) {
      std::fprintf(stderr, "stratoscope: -geometry needs a value such as 1024x680+50+50; %s\n", default_place);
      continue;
    }
    // The value is consumed even when it is malformed, so it is not reported again as an unknown
    // argument.
    const char* value = argv[++i];
    WindowGeometry read;
    if (parse_window_geometry(value, &read)) {
      chosen = read;
    } else {
      std::fprintf(stderr,
                   "stratoscope: ignoring -geometry '%s': give WIDTHxHEIGHT, +X+Y or WIDTHxHEIGHT+X+Y, "
                   "for example 1024x680+50+50; %s\n",
                   value, default_place);
    }
  }
  // Keeps the C convention that argv[argc] is null for the shortened list.
  argv[kept] = nullptr;
  *argc = kept;
  return chosen;
}

void warn_about_leftover_arguments(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    std::fprintf(stderr,
                 "stratoscope: ignoring unknown argument '%s': the program takes GLUT's options "
                 "only (stratoscope --help lists them)\n",
                 argv[i]);
}

// The last -display with a value wins over the environment, and an empty name counts as none. The
// result points into argv or the environment, so the caller must not free it.
const char* display_to_open(int argc, char** argv) {
  const char* name = nullptr;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "-display") == 0) name = argv[++i];
  if (name == nullptr) name = std::getenv("DISPLAY");
  return name != nullptr && *name != '\0' ? name : nullptr;
}

void exit_unless_display_opens(int argc, char** argv) {
  const char* name = display_to_open(argc, argv);
  // Kept open until the program ends: an X server that resets when its last client leaves
  // (Xvfb does by default) would refuse GLUT's connection while it resets.
  static Display* display = name != nullptr ? XOpenDisplay(name) : nullptr;
  // Returning at all means a display was opened; otherwise the function ends the program with
  // status 1.
  if (display != nullptr) return;
  if (name == nullptr) {
    std::fputs("stratoscope: there is no X display to open the window on: DISPLAY is not set.\n", stderr);
  } else {
    std::fprintf(stderr, "stratoscope: cannot open the X display '%s': no X server there lets it in.\n", name);
  }
  std::fputs(
      "Start Stratoscope from the desktop's menu or from a terminal of the desktop session, or\n"
      "name a running display with DISPLAY=:0 stratoscope (or stratoscope -display :0); over\n"
      "ssh, log in with ssh -X. Pictures without a screen: the snapshot and worksheet tools\n"
      "run under xvfb-run -a.\n",
      stderr);
  std::exit(1);
}
