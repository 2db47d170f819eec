// Turning and zooming with the arrow keys and by dragging in the drawing area: steps,
// composition with the current view, and the zoom limits.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/view_interaction.h"
#include "render/renderer.h"
#include "tests/support/program_window.h"

namespace {

class ViewInteractionTest : public ::testing::Test {
 protected:
  void SetUp() override { restore_startup_state(); }
  void TearDown() override { restore_startup_state(); }
};

// m = a * b, column-major.
void multiply(const double* a, const double* b, double* m) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      m[c * 4 + r] = 0;
      for (int k = 0; k < 4; ++k) m[c * 4 + r] += a[k * 4 + r] * b[c * 4 + k];
    }
}

void rotation(double degrees, int axis, double* m) {
  const double a = degrees * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
  for (int k = 0; k < 16; ++k) m[k] = (k % 5 == 0) ? 1 : 0;
  const int i = (axis + 1) % 3, j = (axis + 2) % 3;  // the plane turned: y-z, z-x or x-y
  m[i * 4 + i] = c, m[j * 4 + j] = c;
  m[i * 4 + j] = s, m[j * 4 + i] = -s;
}

void expect_view_rotation(const double* want, const char* what) {
  for (int k = 0; k < 16; ++k) EXPECT_NEAR(view_rotation[k], want[k], 2e-6) << what << ", element " << k;
}

// A step multiplies the current view rotation on the right, so the block turns about its
// own vertical axis whatever the view: 4.5 degrees per press, counter-clockwise seen from
// above for the right arrow.
TEST_F(ViewInteractionTest, ArrowKeysTurnByStepsAboutTheBlocksVerticalAxis) {
  double want[16], tilt[16], step[16];
  special_key(GLUT_KEY_RIGHT, 0, 0);
  rotation(4.5, 1, want);
  expect_view_rotation(want, "one right");
  special_key(GLUT_KEY_LEFT, 0, 0);
  special_key(GLUT_KEY_LEFT, 0, 0);
  rotation(-4.5, 1, want);
  expect_view_rotation(want, "one right, two left");

  restore_startup_state();
  rotation(30, 0, tilt);
  for (int k = 0; k < 16; ++k) view_rotation[k] = static_cast<float>(tilt[k]);
  for (int k = 0; k < 4; ++k) special_key(GLUT_KEY_RIGHT, 0, 0);
  rotation(18, 1, step);
  multiply(tilt, step, want);
  expect_view_rotation(want, "tilted, four right");
}

TEST_F(ViewInteractionTest, ZoomStepsStopAtTheirLimits) {
  auto press = [](int key, int times) {
    for (int k = 0; k < times; ++k) special_key(key, 0, 0);
  };
  press(GLUT_KEY_DOWN, 2);
  const OrthoBounds after_two = ortho_bounds;
  EXPECT_NEAR(after_two.left, -0.7, 1e-6);
  EXPECT_NEAR(after_two.top, 0.7, 1e-6);
  EXPECT_NEAR(after_two.z_far, 1.5, 1e-6);
  press(GLUT_KEY_DOWN, 1);  // refused: left is above -0.7 by rounding
  EXPECT_EQ(ortho_bounds.left, after_two.left);
  EXPECT_EQ(ortho_bounds.z_near, after_two.z_near);

  restore_startup_state();
  int accepted = 0;
  for (int k = 0; k < 40; ++k) accepted += zoom_out_step();
  EXPECT_EQ(accepted, 32);
  EXPECT_NEAR(ortho_bounds.left, -4.1, 1e-5);
  EXPECT_NEAR(ortho_bounds.right, 3.7, 1e-5);
  EXPECT_NEAR(ortho_bounds.z_far, 4.9, 1e-5);
}

TEST_F(ViewInteractionTest, OtherSpecialKeysChangeNothing) {
  special_key(GLUT_KEY_F1, 0, 0);
  special_key(GLUT_KEY_HOME, 0, 0);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(view_rotation[k], IDENTITY_MATRIX[k]);
  EXPECT_EQ(ortho_bounds.left, INITIAL_ORTHO_BOUNDS.left);
  EXPECT_EQ(ortho_bounds.z_far, INITIAL_ORTHO_BOUNDS.z_far);
}

// One event of the drawing area: a press or release (mouse), or a move with a button
// held (motion).
struct PointerEvent {
  enum { PRESS, RELEASE, MOVE } kind;
  int x, y;
  int button = GLUT_LEFT_BUTTON;
};
PointerEvent press(int button, int x, int y) { return {PointerEvent::PRESS, x, y, button}; }
PointerEvent release(int button, int x, int y) { return {PointerEvent::RELEASE, x, y, button}; }
PointerEvent move(int x, int y) { return {PointerEvent::MOVE, x, y}; }

void send(const PointerEvent& e) {
  if (e.kind == PointerEvent::MOVE) {
    motion(e.x, e.y);
  } else {
    mouse(e.button, e.kind == PointerEvent::PRESS ? GLUT_DOWN : GLUT_UP, e.x, e.y);
  }
}

// Each motion event is at most one step, whatever the distance; the left button turns
// only on horizontal moves, the right one zooms only on vertical moves (up zooms out).
TEST_F(ViewInteractionTest, DraggingTurnsAndZoomsOneStepPerEvent) {
  struct Case {
    const char* name;
    std::vector<PointerEvent> events;
    int turn_steps;   // of 4.5 degrees, positive counter-clockwise from above
    double left;      // the left bound of the zoom afterwards
    int last_x, last_y;
  };
  const int L = GLUT_LEFT_BUTTON, R = GLUT_RIGHT_BUTTON, M = GLUT_MIDDLE_BUTTON;
  const Case cases[] = {
      {"left, far to the left", {press(L, 400, 300), move(40, 300)}, -1, -0.9, 40, 300},
      {"left, one pixel right", {press(L, 400, 300), move(401, 300)}, 1, -0.9, 401, 300},
      {"left, straight up", {press(L, 400, 300), move(400, 20)}, 0, -0.9, 400, 20},
      {"left, there and back",
       {press(L, 400, 300), move(390, 310), move(380, 250), move(385, 250)}, -1, -0.9, 385, 250},
      {"right, sideways", {press(R, 400, 300), move(100, 300)}, 0, -0.9, 100, 300},
      {"right, up", {press(R, 400, 300), move(700, 290)}, 0, -1.0, 700, 290},
      {"right, down", {press(R, 400, 300), move(400, 600)}, 0, -0.8, 400, 600},
      // The third step in is refused: the position stays where the second left it.
      {"right, down three times",
       {press(R, 400, 300), move(400, 310), move(400, 320), move(400, 330)}, 0, -0.7, 400, 320},
      {"middle", {press(M, 400, 300), move(100, 100)}, 0, -0.9, 100, 100},
      // A release keeps the press's position and button.
      {"left, released elsewhere",
       {press(L, 400, 300), release(L, 10, 10), move(300, 300)}, -1, -0.9, 300, 300},
      {"a new press starts from its own place",
       {press(L, 400, 300), move(410, 300), press(L, 100, 300), move(90, 300)}, 0, -0.9, 90, 300},
  };
  for (const Case& c : cases) {
    restore_startup_state();
    for (const PointerEvent& e : c.events) send(e);
    double want[16];
    rotation(4.5 * c.turn_steps, 1, want);
    expect_view_rotation(want, c.name);
    EXPECT_NEAR(ortho_bounds.left, c.left, 1e-5) << c.name;
    EXPECT_NEAR(ortho_bounds.z_near, -1.7 + (c.left + 0.9), 1e-5) << c.name;
    EXPECT_EQ(last_x, c.last_x) << c.name;
    EXPECT_EQ(last_y, c.last_y) << c.name;
  }
}

// At the zoom-out limit further up-drags are refused and the position stays at the last
// accepted event, which the next event is compared with.
TEST_F(ViewInteractionTest, RefusedZoomKeepsTheLastAcceptedPosition) {
  mouse(GLUT_RIGHT_BUTTON, GLUT_DOWN, 500, 1000);
  int y = 1000;
  while (ortho_bounds.left >= -4.0) motion(500, --y);
  const float at_limit = ortho_bounds.left;
  EXPECT_NEAR(at_limit, -4.1, 1e-5);
  EXPECT_EQ(y, 1000 - 32);
  motion(500, y - 100);  // up: refused
  EXPECT_EQ(last_y, y);
  motion(500, y - 50);   // still above the last accepted position: refused again
  EXPECT_EQ(ortho_bounds.left, at_limit);
  EXPECT_EQ(last_y, y);
  motion(500, y + 5);    // below it: one step in
  EXPECT_NEAR(ortho_bounds.left, -4.0, 1e-5);
  EXPECT_EQ(last_y, y + 5);
}

// Mouse and arrow-key steps are the same steps and mix freely.
TEST_F(ViewInteractionTest, DragsAndArrowKeysMix) {
  mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 400, 300);
  motion(420, 300);
  special_key(GLUT_KEY_RIGHT, 0, 0);
  motion(430, 300);
  special_key(GLUT_KEY_LEFT, 0, 0);
  special_key(GLUT_KEY_RIGHT, 0, 0);
  double want[16];
  rotation(3 * 4.5, 1, want);
  expect_view_rotation(want, "two drags right, two right arrows, one left");

  mouse(GLUT_RIGHT_BUTTON, GLUT_DOWN, 400, 300);
  motion(400, 290);
  special_key(GLUT_KEY_UP, 0, 0);
  EXPECT_NEAR(ortho_bounds.left, -1.1, 1e-5);
  EXPECT_NEAR(ortho_bounds.top, 1.1, 1e-5);
}

}  // namespace
