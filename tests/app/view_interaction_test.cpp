// Turning and zooming with the arrow keys: steps, composition with the current view, and
// the zoom limits.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cmath>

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

}  // namespace
