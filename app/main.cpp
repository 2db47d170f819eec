// Stratoscope: the window, the one-time set-up, then the GLUT main loop, which never
// returns. The program ends through "Quit" or when its window is closed; --help ends it
// at once, without a display. Without a display it says what to do instead.
#include <GL/freeglut.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/command_line.h"
#include "app/startup.h"

int main(int argc, char** argv) {
  if (asks_for_help(argc, argv)) {
    print_usage(stdout);
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    std::fprintf(stderr, "stratoscope: the usage could not be written to standard output: %s\n",
                 std::strerror(errno));
    return 1;
  }
  exit_unless_display_opens(argc, argv);
  open_main_window(&argc, argv);
  register_callbacks();
  glutMainLoop();
  return 0;
}
