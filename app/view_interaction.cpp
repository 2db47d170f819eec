#include "app/view_interaction.h"

#include <GL/freeglut.h>

#include "app/controls.h"
#include "glui/glui.h"
#include "render/renderer.h"

ViewAngles view_angles = {0.0f, 0.0f, 0.0f};
ViewAngles applied_angles = {0.0f, 0.0f, 0.0f};
int drag_button = 0;
int last_x = 0;
int last_y = 0;

void rotate_view() {
  const float turn_x = (view_angles.x - applied_angles.x) * 90.0f;
  const float turn_y = (view_angles.y - applied_angles.y) * 90.0f;
  const float turn_z = (view_angles.z - applied_angles.z) * 90.0f;
  applied_angles = view_angles;

  glPushMatrix();
  glLoadIdentity();
  glMultMatrixf(view_rotation);
  glRotated(turn_x, 1.0, 0.0, 0.0);
  glRotated(turn_y, 0.0, 1.0, 0.0);
  glRotated(turn_z, 0.0, 0.0, 1.0);
  glGetFloatv(GL_MODELVIEW_MATRIX, view_rotation);
  glPopMatrix();

  sync_controls();
}

namespace {

// Every bound moves by `step`, computed in double and stored as float; the side bounds
// move outwards for a positive step.
void move_bounds(double step) {
  OrthoBounds& o = ortho_bounds;
  o.left = static_cast<float>(o.left - step);
  o.right = static_cast<float>(o.right + step);
  o.bottom = static_cast<float>(o.bottom - step);
  o.top = static_cast<float>(o.top + step);
  o.z_near = static_cast<float>(o.z_near - step);
  o.z_far = static_cast<float>(o.z_far + step);
}

}  // namespace

bool zoom_out_step() {
  if (ortho_bounds.left < -4.0) return false;
  move_bounds(0.1);
  return true;
}

bool zoom_in_step() {
  if (ortho_bounds.left > -0.7) return false;
  move_bounds(-0.1);
  return true;
}

void mouse(int button, int state, int x, int y) {
  if (state != GLUT_DOWN) return;
  drag_button = button;
  last_x = x;
  last_y = y;
}

void motion(int x, int y) {
  if (drag_button == GLUT_LEFT_BUTTON) {
    // One step per event, whatever the distance.
    if (last_x - x > 0) view_angles.y -= VIEW_STEP;
    if (last_x - x < 0) view_angles.y += VIEW_STEP;
  } else if (drag_button == GLUT_RIGHT_BUTTON) {
    // A refused step keeps the last accepted position, so the next event is compared
    // with that one.
    if (last_y - y > 0 && !zoom_out_step()) return;
    if (last_y - y < 0 && !zoom_in_step()) return;
  }
  last_x = x;
  last_y = y;
  rotate_view();
}

void special_key(int key, int, int) {
  switch (key) {
    case GLUT_KEY_LEFT: view_angles.y -= VIEW_STEP; break;
    case GLUT_KEY_RIGHT: view_angles.y += VIEW_STEP; break;
    case GLUT_KEY_UP:
      if (!zoom_out_step()) return;
      break;
    case GLUT_KEY_DOWN:
      if (!zoom_in_step()) return;
      break;
    default: break;
  }
  rotate_view();
}

void reshape(int, int) {
  int x, y, width, height;
  GLUI_Master.get_viewport_area(&x, &y, &width, &height);
  glViewport(x, y, width, height);
  // No aspect ratio comes from a viewport without height; keeping the previous one keeps
  // the projection finite until the window grows again.
  if (height > 0) aspect_ratio = static_cast<float>(width) / static_cast<float>(height);
  glutPostRedisplay();
}
