#include "app/desktop_window.h"

#include <GL/glx.h>
#include <stb_image.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <vector>

// Last: Xlib's macros (None, Status, Bool) would rename what other headers declare.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// The sizes of the icon handed to the desktop, of those installed: docks and task bars
// pick the nearest to what they draw.
constexpr int ICON_SIZES[] = {16, 24, 32, 48, 64, 128};

// The main window as X knows it: freeglut makes a window's GL context current with its own
// X window, so GLX names both.
bool current_x_window(Display** display, ::Window* window) {
  *display = glXGetCurrentDisplay();
  *window = glXGetCurrentDrawable();
  return *display != nullptr && *window != 0;
}

std::string program_directory() {
  char path[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return "";
  const std::string exe(path, size_t(n));
  const size_t slash = exe.rfind('/');
  return slash == std::string::npos ? "" : exe.substr(0, slash);
}

bool is_directory(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// _NET_WM_ICON: for each size its width and height, then its pixels as ARGB, row by row.
// Format 32 properties are handed to Xlib as longs, whatever their width.
std::vector<long> icon_property() {
  std::vector<long> data;
  const std::string directory = icon_theme_directory();
  if (directory.empty()) return data;
  for (int size : ICON_SIZES) {
    const std::string file = directory + "/" + std::to_string(size) + "x" + std::to_string(size) +
                             "/apps/stratoscope.png";
    int w = 0, h = 0, channels = 0;
    unsigned char* rgba = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (rgba == nullptr) continue;
    data.push_back(w);
    data.push_back(h);
    for (int i = 0; i < w * h; ++i) {
      const unsigned char* p = rgba + 4 * i;
      data.push_back(long((unsigned long)p[3] << 24 | (unsigned long)p[0] << 16 | (unsigned long)p[1] << 8 | p[2]));
    }
    stbi_image_free(rgba);
  }
  return data;
}

bool managed_by_window_manager(Display* display, ::Window window) {
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* data = nullptr;
  const Atom wm_state = XInternAtom(display, "WM_STATE", False);
  if (XGetWindowProperty(display, window, wm_state, 0, 2, False, wm_state, &type, &format, &items, &left,
                         &data) != Success)
    return false;
  if (data != nullptr) XFree(data);
  return type == wm_state && items > 0;
}

}  // namespace

std::string icon_theme_directory() {
  const std::string bin = program_directory();
  if (bin.empty()) return "";
  for (const std::string& candidate : {bin + "/../share/icons/hicolor", bin + "/share/icons/hicolor"})
    if (is_directory(candidate)) return candidate;
  return "";
}

void describe_window_to_desktop(int min_w, int min_h) {
  Display* display;
  ::Window window;
  if (!current_x_window(&display, &window)) return;

  const long pid = long(::getpid());
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);

  const std::vector<long> icon = icon_property();
  if (!icon.empty())
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(icon.data()), int(icon.size()));

  if (XSizeHints* hints = XAllocSizeHints()) {
    long supplied = 0;
    if (!XGetWMNormalHints(display, window, hints, &supplied)) hints->flags = 0;
    hints->flags |= PMinSize;
    hints->min_width = min_w;
    hints->min_height = min_h;
    XSetWMNormalHints(display, window, hints);
    XFree(hints);
  }

  // The class last: whoever sees it sees the rest too.
  std::string name = WINDOW_CLASS_NAME, class_name = WINDOW_CLASS;
  XClassHint class_hint;
  class_hint.res_name = &name[0];
  class_hint.res_class = &class_name[0];
  XSetClassHint(display, window, &class_hint);

  // freeglut maps the window as it makes it, and a window manager reads the class and the
  // process when it takes a window on. One that already has (it put WM_STATE on the
  // window) takes it on again with them; without one, nothing is redone.
  if (managed_by_window_manager(display, window)) {
    XWithdrawWindow(display, window, DefaultScreen(display));
    XMapWindow(display, window);
  }
  XFlush(display);
}
