// first_frame_probe: a process that ends as soon as its first frame is drawn, for
// startup_bench to time.
//
//   first_frame_probe program   Stratoscope's own start-up (main's steps: window, panels,
//                               init, callbacks), then its first display
//   first_frame_probe empty     a bare freeglut window of the same size and mode whose
//                               display clears and swaps
//
// Either way the process prints its resident set in KiB at the first frame, then leaves
// with _exit(0) once GL has finished the frame, so no teardown is timed.
#include <GL/freeglut.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "app/startup.h"
#include "render/renderer.h"

namespace {

long resident_kib() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long kib = 0;
  while (status >> key)
    if (key == "VmRSS:" && status >> kib) return kib;
  return -1;
}

[[noreturn]] void finish() {
  glFinish();
  std::printf("%ld\n", resident_kib());
  std::fflush(stdout);
  _exit(0);
}

void program_first_frame() {
  display();
  finish();
}

void empty_first_frame() {
  glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glutSwapBuffers();
  finish();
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
    glutDisplayFunc(program_first_frame);
  } else {
    glutInit(&glut_argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowPosition(50, 50);
    glutInitWindowSize(window_width, window_height);
    glutCreateWindow("Stratoscope (STS) ver. 0.91");
    glutDisplayFunc(empty_first_frame);
  }
  glutMainLoop();
  return 1;
}
