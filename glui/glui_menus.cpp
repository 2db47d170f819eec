// The list boxes' pop-up menus. They are freeglut's own menus; this file owns what the layer
// does around them, because freeglut's menus alone fall short in four ways:
// - freeglut gives every menu a window with a GL context of its own, made when the menu is
//   created. The layer creates a list box's menu only when the pointer first comes over the
//   box, so start-up does not pay for contexts nobody may use.
// - A menu window is made 300x300 and gets its real size only when it first opens. With
//   Mesa's software rasteriser the first frame after that still goes to a buffer of the old
//   size, and freeglut draws an opening menu once, so a long list showed only its lower half
//   until the pointer moved over it. Once an open menu is on the screen, the layer has it
//   drawn again in later rounds of the main loop.
// - freeglut's X11 menus grab nothing: a click outside the program's windows never reaches
//   them, so the menu stayed open, and keys went wherever the pointer was. While a menu is
//   open the layer grabs the pointer and the keyboard for the menu's window, as desktop menus
//   do: a click anywhere reaches freeglut's menu code (a click outside the menu closes it),
//   and Esc closes the menu.
// - freeglut shows a menu window as deferred work after the round of events that opened it.
//   A menu closed within that same round (fast clicks) was shown all the same and stayed on
//   the screen with stale pixels, though no menu was open. When a menu closes, the layer
//   hides its window through GLUT too, which replaces the pending show.
//
// GLUT has no call that names a menu's window. Window ids are handed out in increasing order
// and never reused, menu windows included, and freeglut makes the menu's window inside
// glutCreateMenu, so the menu's window is the newest window right after that call.
#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <cstdarg>
#include <iterator>
#include <vector>

#include "glui/glui_internal.h"

namespace {

struct MenuWindow {
  int menu;
  int window;  // 0 when it could not be found
};

std::vector<MenuWindow> menu_windows;
// The highest GLUT window id the layer knows of.
int highest_window = 0;

// The menu that is open now, and its window as X knows it once it is on the screen.
struct OpenMenu {
  int menu = 0;
  int window = 0;
  Display* display = nullptr;
  ::Window x_window = 0;
  bool grabbed = false;
};
OpenMenu open_menu;

// Set by freeglut's warning when a probed id is no window.
bool probe_missed = false;
void note_missing_window(const char*, va_list) { probe_missed = true; }

// The newest GLUT window whose id is above `above`, or 0 if there is none. glutGetWindow never
// names a menu's window, so a probe counts as found unless freeglut warns that the id is no
// window; the warning is kept off the terminal.
int newest_window_above(int above) {
  const int previous = glutGetWindow();
  glutInitWarningFunc(note_missing_window);
  int newest = 0;
  for (int id = above + 1;; ++id) {
    probe_missed = false;
    glutSetWindow(id);
    if (probe_missed) break;
    newest = id;
  }
  glutInitWarningFunc(nullptr);
  if (previous > 0) glutSetWindow(previous);
  return newest;
}

int window_of(int menu) {
  for (const MenuWindow& m : menu_windows) {
    if (m.menu == menu) return m.window;
  }
  return 0;
}

// Closes the open menu as a click outside it would: a press just off the menu window's corner.
void close_open_menu() {
  if (!open_menu.display || !open_menu.x_window) return;
  XEvent press{};
  press.xbutton.type = ButtonPress;
  press.xbutton.display = open_menu.display;
  press.xbutton.window = open_menu.x_window;
  press.xbutton.root = DefaultRootWindow(open_menu.display);
  press.xbutton.x = -1;
  press.xbutton.y = -1;
  press.xbutton.button = Button1;
  press.xbutton.same_screen = True;
  press.xbutton.time = CurrentTime;
  // With no event mask the event goes to the window's creator: this process.
  XSendEvent(open_menu.display, open_menu.x_window, False, 0, &press);
  XFlush(open_menu.display);
}

void menu_key(unsigned char key, int, int) {
  const unsigned char escape = 27;
  if (key == escape && open_menu.menu) close_open_menu();
}

// When to draw the open menu again after it came on the screen, in ms after the previous
// time. One more frame is enough on an idle machine; on a busy one a later frame may still
// be needed, and the same picture drawn again does not flicker.
constexpr unsigned int kRedrawDelays[] = {1, 20, 80, 250};

void redraw_open_menu(int step) {
  if (!open_menu.menu) return;
  const int previous = glutGetWindow();
  glutSetWindow(open_menu.window);
  glutPostRedisplay();
  if (previous > 0) glutSetWindow(previous);
  if (step + 1 < int(std::size(kRedrawDelays)))
    glutTimerFunc(kRedrawDelays[step + 1], redraw_open_menu, step + 1);
}

// GLUT's window status of a menu window, with that window current. A menu window becomes
// visible after the round of events that opened the menu; only then does a redisplay draw it
// (freeglut drops one asked for before), and only then can it be grabbed.
void menu_window_status(int state) {
  if (!open_menu.menu || (state != GLUT_FULLY_RETAINED && state != GLUT_PARTIALLY_RETAINED)) return;
  // freeglut makes a window's context current with its window, so GLX names the X window.
  open_menu.display = glXGetCurrentDisplay();
  open_menu.x_window = glXGetCurrentDrawable();
  if (open_menu.display && !open_menu.grabbed) {
    // The pointer's events over the program's own windows still go to them (freeglut closes
    // the menu on a press there, and the press acts as it did); all others go to the menu.
    // Every key goes to the menu.
    const unsigned int pointer_events = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    open_menu.grabbed = XGrabPointer(open_menu.display, open_menu.x_window, True, pointer_events,
                                     GrabModeAsync, GrabModeAsync, None, None,
                                     CurrentTime) == GrabSuccess;
    if (open_menu.grabbed) {
      XGrabKeyboard(open_menu.display, open_menu.x_window, False, GrabModeAsync, GrabModeAsync,
                    CurrentTime);
    }
  }
  // This frame may be the stale one; the ones after it, in later rounds, are whole.
  glutPostRedisplay();
  glutTimerFunc(kRedrawDelays[0], redraw_open_menu, 0);
}

}  // namespace

namespace glui_detail {

void note_window(int window) {
  if (window > highest_window) highest_window = window;
}

int create_menu(void (*callback)(int value)) {
  const int menu = glutCreateMenu(callback);
  const int window = newest_window_above(highest_window);
  if (window > 0) {
    note_window(window);
    const int previous = glutGetWindow();
    glutSetWindow(window);
    glutKeyboardFunc(menu_key);
    glutWindowStatusFunc(menu_window_status);
    if (previous > 0) glutSetWindow(previous);
  }
  menu_windows.push_back({menu, window});
  return menu;
}

void menu_opened(int menu) {
  open_menu = OpenMenu{};
  open_menu.menu = menu;
  open_menu.window = window_of(menu);
}

void menu_closed() {
  if (open_menu.grabbed) {
    XUngrabPointer(open_menu.display, CurrentTime);
    XUngrabKeyboard(open_menu.display, CurrentTime);
    XFlush(open_menu.display);
  }
  if (open_menu.window) {
    const int previous = glutGetWindow();
    glutSetWindow(open_menu.window);
    glutHideWindow();
    if (previous > 0 && glutGetWindow() != previous) glutSetWindow(previous);
  }
  open_menu = OpenMenu{};
}

}  // namespace glui_detail
