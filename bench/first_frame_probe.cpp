// first_frame_probe: a process that ends as soon as all its windows are drawn on the
// screen, for startup_bench to time.
//
//   first_frame_probe program   Stratoscope's own start-up (main's steps: window, panels,
//                               init, callbacks), until its main window and both panels
//                               have each drawn a frame while on the screen
//   first_frame_probe empty     a bare freeglut window of the same size and mode whose
//                               display clears and swaps, until it has drawn on the screen
//
// A window's frame counts if the window was viewable when the frame began: a frame drawn
// before the window is mapped never reaches the screen. The process prints one
// line: the steady clock in nanoseconds (the system's monotonic clock, which
// startup_bench reads too) when the main window was drawn and when all windows were, and
// its resident set in KiB then. It leaves with _exit(0) once GL has finished the frame,
// so no teardown is timed; with exit status 1 if its windows are not all drawn within
// 20 seconds.
#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "app/controls.h"
#include "app/startup.h"
#include "render/renderer.h"

namespace {

long long now_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

const long long started_ns = now_ns();
long long main_drawn_ns = 0;

long resident_kib() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long kib = 0;
  while (status >> key)
    if (key == "VmRSS:" && status >> kib) return kib;
  return -1;
}

// Whether the X window is mapped and all its ancestors are.
bool viewable(GLXDrawable window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(glXGetCurrentDisplay(), window, &attributes) != 0 &&
         attributes.map_state == IsViewable;
}

[[noreturn]] void finish() {
  glFinish();
  std::printf("%lld %lld %ld\n", main_drawn_ns, now_ns(), resident_kib());
  std::fflush(stdout);
  _exit(0);
}

// The program's panels. A panel counts as drawn once it has finished a frame begun while
// it was viewable. Each round of GLUT's main loop handles the X events, then the timers, then
// draws the windows that need it, then calls the idle function: a look at the panels from a
// timer, just before the drawing, and a check from the idle function, just after it, see a
// frame that began while the panel was viewable as soon as it is done, as the empty
// window's frame is seen in its own display function.
struct PanelWatch {
  GLUI* glui;
  GLXDrawable window;
  long frames_seen;
  bool viewable_at_last_look;
  bool drawn;
};
PanelWatch panels[2];

bool all_drawn() { return main_drawn_ns != 0 && panels[0].drawn && panels[1].drawn; }

// Before the round's drawing (a timer that fires in every round, set again each time).
void look_at_panels(int) {
  for (PanelWatch& p : panels) {
    p.frames_seen = p.glui->get_redraw_count();
    p.viewable_at_last_look = viewable(p.window);
  }
  glutTimerFunc(0, look_at_panels, 0);
}

// After the round's drawing.
void check_panels() {
  for (PanelWatch& p : panels)
    if (p.glui->get_redraw_count() != p.frames_seen && p.viewable_at_last_look) p.drawn = true;
  if (all_drawn()) finish();
  if (now_ns() - started_ns > 20'000'000'000LL) {
    std::fprintf(stderr, "first_frame_probe: not every window was drawn on the screen within 20 s\n");
    _exit(1);
  }
}

void program_display() {
  const bool was_viewable = viewable(glXGetCurrentDrawable());
  display();
  if (main_drawn_ns == 0 && was_viewable) {
    glFinish();
    main_drawn_ns = now_ns();
  }
  if (all_drawn()) finish();
}

void empty_display() {
  const bool was_viewable = viewable(glXGetCurrentDrawable());
  glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glutSwapBuffers();
  if (!was_viewable) return;
  glFinish();
  main_drawn_ns = now_ns();
  finish();
}

// The X window of a GLUT window: the drawable of its context.
GLXDrawable x_window_of(int glut_window) {
  const int was_current = glutGetWindow();
  glutSetWindow(glut_window);
  const GLXDrawable window = glXGetCurrentDrawable();
  glutSetWindow(was_current);
  return window;
}

}  // namespace

int main(int argc, char** argv) {
  const bool program = argc == 2 && std::strcmp(argv[1], "program") == 0;
  const bool empty = argc == 2 && std::strcmp(argv[1], "empty") == 0;
  if (!program && !empty) {
    std::fprintf(stderr, "usage: first_frame_probe program|empty\n");
    return 2;
  }
  int glut_argc = 1;
  if (program) {
    open_main_window(&glut_argc, argv);
    register_callbacks();
    glutDisplayFunc(program_display);
    for (int k = 0; k < 2; ++k) {
      GLUI* glui = k == 0 ? bottom_glui : right_glui;
      panels[k] = {glui, x_window_of(glui->get_glut_window_id()), glui->get_redraw_count(), false, false};
    }
    glutTimerFunc(0, look_at_panels, 0);
    glutIdleFunc(check_panels);
  } else {
    glutInit(&glut_argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowPosition(50, 50);
    glutInitWindowSize(window_width, window_height);
    glutCreateWindow("Stratoscope (STS) ver. 0.91");
    glutDisplayFunc(empty_display);
  }
  glutMainLoop();
  return 1;
}
