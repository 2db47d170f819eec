// Stratoscope: the window, the one-time set-up, then the GLUT main loop, which never
// returns. The program ends through "Quit" or when its window is closed; --help ends it
// at once, without a display.
#include <GL/freeglut.h>

#include <cstdio>

#include "app/command_line.h"
#include "app/startup.h"

int main(int argc, char** argv) {
  if (asks_for_help(argc, argv)) {
    print_usage(stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  open_main_window(&argc, argv);
  register_callbacks();
  glutMainLoop();
  return 0;
}
