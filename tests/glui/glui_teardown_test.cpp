// GLUT takes the windows of a process with GLUI subwindows down (a destroyed main window,
// exit, a fatal GLUT error) without harm. The subwindows draw with one GL context, which
// freeglut destroys once for each of them; the main window's own context is current in
// every case, so a context destroyed too early is really freed before the next destroy.
// Each case runs in a child process that opens its own windows on the X display.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "glui/glui.h"

namespace {

// The subwindows, kept as a program keeps them: they live until the process ends.
GLUI* bottom = nullptr;
GLUI* right = nullptr;

// A main window with a subwindow on each side, each with a control, drawn a few rounds,
// and the main window current.
void open_windows_with_both_subwindows() {
  int argc = 1;
  char name[] = "glui_teardown_test";
  char* argv[] = {name, nullptr};
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
  glutInitWindowSize(400, 300);
  const int main_window = glutCreateWindow("GLUI teardown");
  glutDisplayFunc([] {
    glClear(GL_COLOR_BUFFER_BIT);
    glutSwapBuffers();
  });
  bottom = GLUI_Master.create_glui_subwindow(main_window, GLUI_SUBWINDOW_BOTTOM);
  bottom->add_button("Bottom", 1);
  right = GLUI_Master.create_glui_subwindow(main_window, GLUI_SUBWINDOW_RIGHT);
  right->add_statictext("Right");
  for (int round = 0; round < 20; ++round) glutMainLoopEvent();
  glutSetWindow(main_window);
}

class GluiTeardown : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr)
        << "these tests need an X display: run them through scripts/test.sh";
  }
};

// As when the user closes the main window: the subwindows go with it, and the process
// goes on.
TEST_F(GluiTeardown, DestroyingTheMainWindowTakesTheSubwindowsAndTheProcessGoesOn) {
  EXPECT_EXIT(
      {
        open_windows_with_both_subwindows();
        glutDestroyWindow(glutGetWindow());
        for (int round = 0; round < 5; ++round) glutMainLoopEvent();
        std::exit(3);
      },
      ::testing::ExitedWithCode(3), "");
}

// freeglut takes every window down at exit too.
TEST_F(GluiTeardown, ExitWithTheWindowsOpenEndsWithItsStatus) {
  EXPECT_EXIT(
      {
        open_windows_with_both_subwindows();
        std::exit(4);
      },
      ::testing::ExitedWithCode(4), "");
}

// A fatal GLUT error (here a call that needs a current window, made when there is none)
// ends with GLUT's message and status 1 after GLUT's teardown.
TEST_F(GluiTeardown, AFatalGlutErrorEndsWithItsMessageAndStatusOne) {
  EXPECT_EXIT(
      {
        open_windows_with_both_subwindows();
        glutDestroyWindow(glutCreateWindow("GLUI teardown, a second window"));
        glutPostRedisplay();
        std::exit(3);
      },
      ::testing::ExitedWithCode(1), "freeglut \\(.*\\): .*no current window");
}

}  // namespace
