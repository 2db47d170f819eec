// The frame and the state it reads: the view, the light, the mode switches and the
// start-up GL state that every lit drawing relies on.
#include <GL/glu.h>
#include <GL/freeglut.h>

#include "render/renderer.h"

OrthoBounds ortho_bounds = INITIAL_ORTHO_BOUNDS;
float aspect_ratio = 0.0f;

const float IDENTITY_MATRIX[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
float view_rotation[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
float light_rotation[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
const float light_position[4] = {-0.5f, 0.4f, 1.0f, 0.0f};

int reset_view_requested = 0;
int draw_cube = 1;
bool process_used[4] = {false, false, false, false};
GLuint scene_display_list = 0;
int display_mode = DISPLAY_SOLID;

namespace {
FrameHooks frame_hooks;
}  // namespace

void set_frame_hooks(const FrameHooks& hooks) { frame_hooks = hooks; }

void set_up_depth_and_blending() {
  glEnable(GL_DEPTH_TEST);
  glShadeModel(GL_SMOOTH);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glHint(GL_LINE_SMOOTH_HINT, GL_DONT_CARE);
  glDepthFunc(GL_LESS);
  glLineStipple(1, 0x1C47);
}

void set_up_lighting() {
  glEnable(GL_COLOR_MATERIAL);
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  const GLfloat specular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  const GLfloat ambient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  const GLfloat diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
  glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHTING);
  // The surface pass sends unnormalised face normals.
  glEnable(GL_NORMALIZE);
}

namespace {

void load_projection() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // All four side bounds are scaled, the vertical ones too: a wide window squeezes the
  // block vertically relative to horizontally.
  const float a = aspect_ratio;
  const OrthoBounds& o = ortho_bounds;
  glOrtho(o.left * a, o.right * a, o.bottom * a, o.top * a, o.z_near, o.z_far);
}

void place_light() {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // Set before the camera: the light stays fixed relative to the eye and only the "Light"
  // control turns it.
  glMultMatrixf(light_rotation);
  glLightfv(GL_LIGHT0, GL_POSITION, light_position);
}

void place_camera() {
  glLoadIdentity();
  gluLookAt(0.9, 0.4, 1.0, 0.7, 0.2, 0.1, 0.0, 1.0, 0.0);
  // Turn about the block's centre.
  glTranslated(0.5, 0.5, 0.5);
  glMultMatrixf(view_rotation);
  glTranslated(-0.5, -0.5, -0.5);
}

// The matrices of this frame are already loaded, so the reset shows from the next frame.
void apply_reset_view() {
  if (reset_view_requested == 0) return;
  for (int k = 0; k < 16; ++k) view_rotation[k] = IDENTITY_MATRIX[k];
  ortho_bounds = INITIAL_ORTHO_BOUNDS;
  reset_view_requested = 0;
}

}  // namespace

void render_frame() {
  glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  load_projection();
  place_light();
  place_camera();
  if (draw_cube != 0) draw_cube_frame();
  if (frame_hooks.refresh_buttons != nullptr) frame_hooks.refresh_buttons();
  apply_reset_view();
  glCallList(scene_display_list);
  draw_surfaces();
  if (frame_hooks.refresh_controls != nullptr) frame_hooks.refresh_controls();
}

void display() {
  render_frame();
  glutSwapBuffers();
  glutPostRedisplay();
}
