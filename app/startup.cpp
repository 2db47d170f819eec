#include "app/startup.h"

#include <GL/freeglut.h>

#include "app/command_line.h"
#include "app/controls.h"
#include "app/desktop_window.h"
#include "app/presets.h"
#include "app/view_interaction.h"
#include "glui/glui.h"
#include "render/gl_scene_sink.h"
#include "render/renderer.h"
#include "scene/scene_builder.h"
#include "scene/scene_gl.h"

int window_width = INITIAL_WINDOW_WIDTH;
int window_height = INITIAL_WINDOW_HEIGHT;
int main_window = 0;

void create_main_window(int* argc, char** argv) {
  // -geometry is read here, not by glutInit, which zeroes a size it cannot read.
  const WindowGeometry geometry = take_geometry_option(argc, argv);
  glutInit(argc, argv);
  warn_about_leftover_arguments(*argc, argv);
  if (geometry.has_size) {
    window_width = geometry.width;
    window_height = geometry.height;
  }
  int x = 50, y = 50;
  if (geometry.has_place) {
    x = geometry.x_from_right ? glutGet(GLUT_SCREEN_WIDTH) - window_width - geometry.x : geometry.x;
    y = geometry.y_from_bottom ? glutGet(GLUT_SCREEN_HEIGHT) - window_height - geometry.y : geometry.y;
  }
  glutInitWindowSize(window_width, window_height);
  glutInitWindowPosition(x, y);
  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
  main_window = glutCreateWindow("Stratoscope (STS) ver. 0.91");
}

void open_main_window(int* argc, char** argv) {
  create_main_window(argc, argv);
  // The panels leave the main window current, so init's GL calls reach its context.
  build_panels();
  // Below the size the panels' layout needs, controls would be cut off.
  int min_w, min_h;
  GLUI_Master.smallest_main_size(main_window, &min_w, &min_h);
  describe_window_to_desktop(min_w, min_h);
  init();
}

void register_callbacks() {
  // display is registered only now, after the first scene exists.
  glutDisplayFunc(display);
  glutMouseFunc(mouse);
  glutMotionFunc(motion);
  glutSpecialFunc(special_key);
  // Never glutReshapeFunc: GLUI docks its subwindows on every reshape, then calls ours.
  GLUI_Master.set_glutReshapeFunc(reshape);
}

void wait_for_first_reshape() {
  for (int i = 0; i < 1000 && aspect_ratio == 0.0f; ++i) glutMainLoopEvent();
}

void init() {
  set_up_depth_and_blending();
  set_up_lighting();
  set_up_stripe_textures();
  set_up_scene_model();
  fill_test_table();
  // The volcano's calls must reach GL from the first recording on.
  set_scene_gl(&gl_scene_sink);
  scene_display_list = glGenLists(1);
  record_scene(0, 0, 0, 0);
}

void record_scene(int p1, int p2, int p3, int p4) {
  glNewList(scene_display_list, GL_COMPILE);
  build_scene(p1, p2, p3, p4);
  glEndList();
  // Cones of a shape drawn for the first time get their own lists now, outside the
  // recording, so the next recording calls them.
  gl_scene_sink.make_new_cone_lists();
}
