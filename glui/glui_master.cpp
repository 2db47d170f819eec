// GLUI_Master: owns the subwindows, docks them along the edges of their main window and
// reports the area they leave free.
//
// Docking goes in creation order: each subwindow takes a strip off the rectangle the ones
// before it left, a bottom one the full remaining width, a right one the full remaining
// height. So with the bottom subwindow made first, the right one stands on top of it.
//
// A change of a subwindow's size is docked from a GLUT timer, in the next round of the main
// loop: building a panel changes its size with nearly every control, and docking each time
// (moving subwindows, switching windows) was most of what building the panels cost.
#include <GL/freeglut.h>

#include <algorithm>

#include "glui/glui.h"
#include "glui/glui_internal.h"

GLUI_Master_Object GLUI_Master;

GLUI* GLUI_Master_Object::create_glui_subwindow(int main_window, int position) {
  if (!glutGet(GLUT_INIT_STATE)) {
    glui_detail::misuse("create_glui_subwindow", "glutInit has not been called");
    return nullptr;
  }
  if (position != GLUI_SUBWINDOW_BOTTOM && position != GLUI_SUBWINDOW_RIGHT) {
    glui_detail::misuse("create_glui_subwindow",
                        "position must be GLUI_SUBWINDOW_BOTTOM or GLUI_SUBWINDOW_RIGHT");
    position = GLUI_SUBWINDOW_BOTTOM;
  }
  int previous = glutGetWindow();
  if (main_window > 0) glutSetWindow(main_window);
  if (main_window <= 0 || glutGetWindow() != main_window || glutGet(GLUT_WINDOW_PARENT) != 0) {
    glui_detail::misuse("create_glui_subwindow", "main_window is not a top-level GLUT window");
    if (previous > 0) glutSetWindow(previous);
    return nullptr;
  }
  GLUI* glui = new GLUI(main_window, position);
  docked_.push_back({glui, 0, 0, 0, 0});
  glutSetWindow(main_window);
  glui->apply_layout();
  return glui;
}

void GLUI_Master_Object::sync_live_all() {
  for (const Docked& d : docked_) d.glui->sync_live();
}

GLUI* GLUI_Master_Object::find_window(int glut_window) const {
  for (const Docked& d : docked_) {
    if (d.glui->get_glut_window_id() == glut_window) return d.glui;
  }
  return nullptr;
}

GLUI_Listbox* GLUI_Master_Object::find_menu_owner(int menu) const {
  for (const Docked& d : docked_) {
    if (GLUI_Listbox* listbox = d.glui->listbox_for_menu(menu)) return listbox;
  }
  return nullptr;
}

void GLUI_Master_Object::main_size(int main_window, int* w, int* h) const {
  for (const auto& known : known_sizes_) {
    if (known[0] == main_window) {
      *w = known[1];
      *h = known[2];
      return;
    }
  }
  int previous = glutGetWindow();
  if (previous != main_window) glutSetWindow(main_window);
  *w = glutGet(GLUT_WINDOW_WIDTH);
  *h = glutGet(GLUT_WINDOW_HEIGHT);
  if (previous > 0 && previous != main_window) glutSetWindow(previous);
}

void GLUI_Master_Object::free_area(int main_window, int w, int h, int* x, int* y, int* fw,
                                   int* fh) const {
  int left = 0, top = 0, right = w, bottom = h;
  for (const Docked& d : docked_) {
    if (d.glui->get_main_window_id() != main_window) continue;
    if (d.glui->get_position() == GLUI_SUBWINDOW_BOTTOM) {
      bottom -= d.glui->content_h();
    } else {
      right -= d.glui->content_w();
    }
  }
  *x = left;
  *y = h - bottom;
  *fw = std::max(0, right - left);
  *fh = std::max(0, bottom - top);
}

bool GLUI_Master_Object::dock(int main_window, int w, int h) {
  bool moved = false;
  int left = 0, top = 0, right = w, bottom = h;
  int previous = glutGetWindow();
  for (Docked& d : docked_) {
    GLUI* glui = d.glui;
    if (glui->get_main_window_id() != main_window) continue;
    int x, y, dw, dh;
    if (glui->get_position() == GLUI_SUBWINDOW_BOTTOM) {
      dh = glui->content_h();
      x = left;
      y = bottom - dh;
      dw = right - left;
      bottom -= dh;
    } else {
      dw = glui->content_w();
      x = right - dw;
      y = top;
      dh = bottom - top;
      right -= dw;
    }
    // An X window cannot be empty; one squeezed out entirely keeps a single pixel.
    dw = std::max(1, dw);
    dh = std::max(1, dh);
    if (x == d.x && y == d.y && dw == d.w && dh == d.h) continue;
    glutSetWindow(glui->get_glut_window_id());
    if (x != d.x || y != d.y) glutPositionWindow(x, y);
    if (dw != d.w || dh != d.h) glutReshapeWindow(dw, dh);
    moved = true;
    d.x = x;
    d.y = y;
    d.w = dw;
    d.h = dh;
  }
  if (previous > 0 && glutGetWindow() != previous) glutSetWindow(previous);
  return moved;
}

void GLUI_Master_Object::content_changed(int main_window) {
  if (std::find(undocked_.begin(), undocked_.end(), main_window) != undocked_.end()) return;
  undocked_.push_back(main_window);
  if (undocked_.size() == 1) glutTimerFunc(0, dock_changed_cb, 0);
}

void GLUI_Master_Object::dock_changed_cb(int) {
  GLUI_Master_Object& master = GLUI_Master;
  std::vector<int> windows;
  windows.swap(master.undocked_);
  for (int window : windows) master.dock_changed(window);
}

void GLUI_Master_Object::dock_changed(int main_window) {
  int w, h;
  main_size(main_window, &w, &h);
  bool moved = dock(main_window, w, h);
  bool reshaped_before = false;
  for (const auto& known : known_sizes_) reshaped_before |= known[0] == main_window;
  // Before the window's first reshape GLUT will deliver one anyway, and a reshape has already
  // told the program of a docking that moved nothing.
  if (!user_reshape_ || !reshaped_before || !moved) return;
  int previous = glutGetWindow();
  if (previous != main_window) glutSetWindow(main_window);
  user_reshape_(w, h);
  if (previous > 0 && glutGetWindow() != previous) glutSetWindow(previous);
}

void GLUI_Master_Object::get_viewport_area(int* x, int* y, int* w, int* h) {
  int window = glutGetWindow();
  if (GLUI* glui = find_window(window)) window = glui->get_main_window_id();
  int mw = 0, mh = 0;
  if (window > 0) main_size(window, &mw, &mh);
  int vx, vy, vw, vh;
  free_area(window, mw, mh, &vx, &vy, &vw, &vh);
  if (x) *x = vx;
  if (y) *y = vy;
  if (w) *w = vw;
  if (h) *h = vh;
}

// Docking in creation order: a bottom subwindow gets the width the right ones before it
// left, a right one the height the bottom ones before it left, and all of them together
// must fit.
void GLUI_Master_Object::smallest_main_size(int main_window, int* w, int* h) const {
  int rights = 0, bottoms = 0, need_w = 0, need_h = 0;
  for (const Docked& d : docked_) {
    if (d.glui->get_main_window_id() != main_window) continue;
    if (d.glui->get_position() == GLUI_SUBWINDOW_BOTTOM) {
      need_w = std::max(need_w, rights + d.glui->content_w());
      bottoms += d.glui->content_h();
    } else {
      need_h = std::max(need_h, bottoms + d.glui->content_h());
      rights += d.glui->content_w();
    }
  }
  *w = std::max({1, need_w, rights});
  *h = std::max({1, need_h, bottoms});
}

void GLUI_Master_Object::set_glutReshapeFunc(void (*reshape)(int width, int height)) {
  user_reshape_ = reshape;
  glutReshapeFunc(reshape_cb);
}

void GLUI_Master_Object::reshape_cb(int w, int h) {
  GLUI_Master_Object& master = GLUI_Master;
  int window = glutGetWindow();
  bool found = false;
  for (auto& known : master.known_sizes_) {
    if (known[0] == window) {
      known[1] = w;
      known[2] = h;
      found = true;
    }
  }
  if (!found) master.known_sizes_.push_back({window, w, h});
  master.dock(window, w, h);
  if (master.user_reshape_) master.user_reshape_(w, h);
}
