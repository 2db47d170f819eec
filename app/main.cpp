// Stratoscope: the window, the one-time set-up, then the GLUT main loop, which never
// returns. The program ends through "Quit" or when its window is closed.
#include <GL/freeglut.h>

#include "app/startup.h"

int main(int argc, char** argv) {
  open_main_window(&argc, argv);
  register_callbacks();
  glutMainLoop();
  return 0;
}
