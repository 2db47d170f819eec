// click_probe: the desktop's side of the click figure. Opens the program's window as main
// does, then carries out a script of clicks as a user's clicks reach the program: the
// control's callback (the rules, the scene recorded, the panels' state) and then the main
// window's next frame (render_frame, the swap, and glFinish, so that the frame is drawn,
// not merely issued). Each click meets the caches as the one before left them; nothing is
// repeated to warm them. Prints one line per click: the seconds from the callback's start
// to the finished frame.
//   click_probe ID...      control ids in click order (bench/web_bench.mjs passes the ids
//                          the model names)
#include <GL/freeglut.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/controls.h"
#include "bench/program_setup.h"
#include "render/renderer.h"

namespace {

double seconds_now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void finished_frame() {
  render_frame();
  glutSwapBuffers();
  glFinish();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> ids;
  for (int i = 1; i < argc; ++i) ids.push_back(std::atoi(argv[i]));
  if (ids.empty()) {
    std::fprintf(stderr, "usage: click_probe ID...\n");
    return 2;
  }
  bench::open_program_window("click_probe");
  finished_frame();
  for (int id : ids) {
    const double t0 = seconds_now();
    control_callback(id);
    finished_frame();
    std::printf("%.9f\n", seconds_now() - t0);
  }
  return 0;
}
