// A program that docks both kinds of GLUI subwindow in one main window, with the kinds of
// controls the Stratoscope panels use, and reports on stdout what happens, one line per
// event, so that the end-to-end tests can drive it with xdotool and check the results.
//
// Like the program itself, the main window redraws continuously and every frame enables or
// disables buttons and calls sync_live_all. Its callback behaves like a small control panel:
//   "====>>" shows the next time label, "<<====" hides the last one shown;
//   a process button marks its process used, which disables the button from the next frame;
//   "Start Over" resets every live variable and enables the process buttons;
//   picking a test resets the demo list box and the other way round;
//   "Reset View" makes the next frame reset the view matrix; "Quit" exits with status 0.
//
// Output lines:
//   RESHAPE <w> <h> VIEWPORT <x> <y> <w> <h>      from the reshape installed through GLUI
//   CB <id> window=<main|other> context=<main|other> test=<n> demo=<n> cube=<n> mode=<n>
//   GLSTATE changed: <what>     the main window's GL state is not what the demo left there
// and on SIGUSR1, at the next main frame, a report:
//   FRAMES <main frames> REDRAWS <bottom> <right>
//   VIEWPORT <x> <y> <w> <h>
//   LIVE test=<n> demo=<n> cube=<n> mode=<n>
//   VIEW <16 floats>
//   LIGHT <16 floats>
//   CONTROL <bottom|right> <x> <y> <w> <h> <shown> <enabled> <name>   (one per named control)
//   END
#include <GL/freeglut.h>
#include <GL/glx.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "glui/glui.h"

namespace {

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

int main_window = 0;
GLXContext main_context = nullptr;
GLUI* bottom_glui = nullptr;
GLUI* right_glui = nullptr;

int test_choice = 0;
int demo_choice = 0;
int draw_cube = 1;
int display_mode = 0;
float view_rotation[16];
float light_rotation[16];

GLUI_StaticText* time_labels[4];
GLUI_Button* process_buttons[4];
GLUI_Button* undo_button;
GLUI_Button* redo_button;
bool process_used[4];
int labels_shown = 0;
bool reset_view_requested = false;
GLuint scene_list = 0;

long main_frames = 0;
volatile std::sig_atomic_t report_requested = 0;

struct Named {
  GLUI_Control* control;
  const char* side;
};
std::vector<Named> named;

template <class C>
C* keep(C* control, const char* side) {
  named.push_back({control, side});
  return control;
}

void show_labels() {
  for (int k = 0; k < 4; ++k) {
    char name[16];
    std::snprintf(name, sizeof name, "Time %d", k + 1);
    time_labels[k]->set_name(name);
    time_labels[k]->hidden = k < labels_shown ? 0 : 1;
  }
}

void control_callback(int id) {
  switch (id) {
    case 106:
    case 107:
    case 108:
    case 109:
      process_used[id - 106] = true;
      break;
    case 110:
      if (labels_shown < 4) ++labels_shown;
      break;
    case 111:
      if (labels_shown > 0) --labels_shown;
      break;
    case 104:
      demo_choice = 0;
      break;
    case 105:
      test_choice = 0;
      break;
    case 117:
      std::memcpy(view_rotation, kIdentity, sizeof view_rotation);
      std::memcpy(light_rotation, kIdentity, sizeof light_rotation);
      for (bool& used : process_used) used = false;
      draw_cube = 1;
      display_mode = 0;
      test_choice = demo_choice = 0;
      for (GLUI_Button* b : process_buttons) b->enable();
      labels_shown = 0;
      break;
    case 119:
      reset_view_requested = true;
      break;
    case 116:
      std::exit(0);
  }
  show_labels();
  // Recorded here like the scene: this must land in the main window's context.
  glNewList(scene_list, GL_COMPILE);
  glEndList();
  std::printf("CB %d window=%s context=%s test=%d demo=%d cube=%d mode=%d\n", id,
              glutGetWindow() == main_window ? "main" : "other",
              glXGetCurrentContext() == main_context ? "main" : "other", test_choice, demo_choice,
              draw_cube, display_mode);
  std::fflush(stdout);
  GLUI_Master.sync_live_all();
  glutPostRedisplay();
}

void build_panels() {
  bottom_glui = GLUI_Master.create_glui_subwindow(main_window, GLUI_SUBWINDOW_BOTTOM);
  bottom_glui->set_main_gfx_window(main_window);
  GLUI_Panel* t = keep(bottom_glui->add_panel("Time Steps:", GLUI_PANEL_EMBOSSED), "bottom");
  bottom_glui->add_column_to_panel(t, false);
  bottom_glui->add_column_to_panel(t, false);
  for (int k = 0; k < 4; ++k) {
    if (k > 0) bottom_glui->add_column_to_panel(t, false);
    char name[16];
    std::snprintf(name, sizeof name, "Time %d", k + 1);
    time_labels[k] = keep(bottom_glui->add_statictext_to_panel(t, name), "bottom");
    time_labels[k]->set_w(50);
    if (k == 0) time_labels[k]->set_h(20);
    time_labels[k]->hidden = 1;
  }
  bottom_glui->add_column(false);
  bottom_glui->add_column(false);
  GLUI_Panel* p = keep(bottom_glui->add_panel("Presets:", GLUI_PANEL_EMBOSSED), "bottom");
  GLUI_Listbox* test =
      keep(bottom_glui->add_listbox_to_panel(p, "Test: ", &test_choice, 104, control_callback),
           "bottom");
  test->add_item(0, "?");
  for (int k = 1; k <= 24; ++k) test->add_item(k, std::to_string(k).c_str());
  bottom_glui->add_column_to_panel(p, false);
  GLUI_Listbox* demo =
      keep(bottom_glui->add_listbox_to_panel(p, "Demo: ", &demo_choice, 105, control_callback),
           "bottom");
  demo->add_item(0, "---");
  for (int k = 1; k <= 24; ++k) demo->add_item(k, std::string(1, char('A' + k - 1)).c_str());
  bottom_glui->add_column(false);
  bottom_glui->add_column(false);
  GLUI_Panel* u =
      keep(bottom_glui->add_panel("---        Undo:                   Redo:          ---",
                                  GLUI_PANEL_EMBOSSED),
           "bottom");
  bottom_glui->add_column_to_panel(u, false);
  bottom_glui->add_column_to_panel(u, false);
  undo_button =
      keep(bottom_glui->add_button_to_panel(u, "<<====", 111, control_callback), "bottom");
  bottom_glui->add_column_to_panel(u, false);
  redo_button =
      keep(bottom_glui->add_button_to_panel(u, "====>>", 110, control_callback), "bottom");

  right_glui = GLUI_Master.create_glui_subwindow(main_window, GLUI_SUBWINDOW_RIGHT);
  right_glui->set_main_gfx_window(main_window);
  right_glui->add_separator();
  GLUI_Rollout* a = keep(right_glui->add_rollout("Process:", true), "right");
  const char* processes[4] = {"Sedimentation", "Erosion      ", "Faulting     ", "Volcano    "};
  for (int k = 0; k < 4; ++k) {
    right_glui->add_separator_to_panel(a);
    process_buttons[k] =
        keep(right_glui->add_button_to_panel(a, processes[k], 106 + k, control_callback), "right");
  }
  right_glui->add_separator_to_panel(a);
  right_glui->add_separator();
  GLUI_Rollout* r = keep(right_glui->add_rollout("Rotate:", true), "right");
  right_glui->add_separator_to_panel(r);
  keep(right_glui->add_rotation_to_panel(r, "View", view_rotation, -1, nullptr), "right");
  keep(right_glui->add_rotation_to_panel(r, "Light", light_rotation, -1, nullptr), "right");
  right_glui->add_separator();
  GLUI_Rollout* d = keep(right_glui->add_rollout("Display Options:", true), "right");
  keep(right_glui->add_checkbox_to_panel(d, "Draw cube", &draw_cube, -1, nullptr), "right");
  GLUI_RadioGroup* g = right_glui->add_radiogroup_to_panel(d, &display_mode, 103, control_callback);
  keep(right_glui->add_radiobutton_to_group(g, "Solid"), "right");
  keep(right_glui->add_radiobutton_to_group(g, "Stripes"), "right");
  keep(right_glui->add_radiobutton_to_group(g, "Transparent"), "right");
  right_glui->add_separator();
  keep(right_glui->add_button("Randomize", 118, control_callback), "right");
  right_glui->add_separator();
  keep(right_glui->add_button("Reset View", 119, control_callback), "right");
  keep(right_glui->add_button("Start Over", 117, control_callback), "right");
  right_glui->add_separator();
  keep(right_glui->add_button("Quit", 116, control_callback), "right");
  right_glui->add_separator();

  GLUI_Master.sync_live_all();
}

// ---- the main window's GL state, which the layer must leave alone ---------------------------

struct MainState {
  GLint viewport[4];
  GLint matrix_mode, texture_2d_binding, polygon_mode[2], shade_model, unpack_alignment;
  GLint blend_src, blend_dst, list_base;
  GLfloat modelview[16], projection[16], colour[4], clear_colour[4];
  GLboolean enabled[9];
};

const GLenum kCapabilities[9] = {GL_LIGHTING,       GL_DEPTH_TEST,   GL_BLEND,
                                 GL_TEXTURE_2D,     GL_SCISSOR_TEST, GL_CULL_FACE,
                                 GL_COLOR_MATERIAL, GL_VERTEX_ARRAY, GL_TEXTURE_COORD_ARRAY};
MainState expected;

MainState read_state() {
  MainState s;
  std::memset(&s, 0, sizeof s);
  glGetIntegerv(GL_VIEWPORT, s.viewport);
  glGetIntegerv(GL_MATRIX_MODE, &s.matrix_mode);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.texture_2d_binding);
  glGetIntegerv(GL_POLYGON_MODE, s.polygon_mode);
  glGetIntegerv(GL_SHADE_MODEL, &s.shade_model);
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &s.unpack_alignment);
  glGetIntegerv(GL_BLEND_SRC, &s.blend_src);
  glGetIntegerv(GL_BLEND_DST, &s.blend_dst);
  glGetIntegerv(GL_LIST_BASE, &s.list_base);
  glGetFloatv(GL_MODELVIEW_MATRIX, s.modelview);
  glGetFloatv(GL_PROJECTION_MATRIX, s.projection);
  glGetFloatv(GL_CURRENT_COLOR, s.colour);
  glGetFloatv(GL_COLOR_CLEAR_VALUE, s.clear_colour);
  for (int i = 0; i < 9; ++i) s.enabled[i] = glIsEnabled(kCapabilities[i]);
  return s;
}

void check_state() {
  MainState now = read_state();
  struct Field {
    const char* name;
    const void* a;
    const void* b;
    size_t size;
  } fields[] = {
      {"viewport", now.viewport, expected.viewport, sizeof now.viewport},
      {"matrix mode", &now.matrix_mode, &expected.matrix_mode, sizeof(GLint)},
      {"texture binding", &now.texture_2d_binding, &expected.texture_2d_binding, sizeof(GLint)},
      {"polygon mode", now.polygon_mode, expected.polygon_mode, sizeof now.polygon_mode},
      {"shade model", &now.shade_model, &expected.shade_model, sizeof(GLint)},
      {"unpack alignment", &now.unpack_alignment, &expected.unpack_alignment, sizeof(GLint)},
      {"blend function", &now.blend_src, &expected.blend_src, 2 * sizeof(GLint)},
      {"modelview matrix", now.modelview, expected.modelview, sizeof now.modelview},
      {"projection matrix", now.projection, expected.projection, sizeof now.projection},
      {"current colour", now.colour, expected.colour, sizeof now.colour},
      {"clear colour", now.clear_colour, expected.clear_colour, sizeof now.clear_colour},
      {"enabled capabilities", now.enabled, expected.enabled, sizeof now.enabled},
  };
  for (const Field& f : fields) {
    if (std::memcmp(f.a, f.b, f.size) != 0) {
      std::printf("GLSTATE changed: %s\n", f.name);
      std::fflush(stdout);
    }
  }
  expected = now;
}

// ---- main window callbacks -------------------------------------------------------------------

void print_matrix(const char* name, const float* m) {
  std::printf("%s", name);
  for (int i = 0; i < 16; ++i) std::printf(" %.6f", m[i]);
  std::printf("\n");
}

void print_report() {
  int x, y, w, h;
  GLUI_Master.get_viewport_area(&x, &y, &w, &h);
  std::printf("FRAMES %ld REDRAWS %ld %ld\n", main_frames, bottom_glui->get_redraw_count(),
              right_glui->get_redraw_count());
  std::printf("VIEWPORT %d %d %d %d\n", x, y, w, h);
  std::printf("LIVE test=%d demo=%d cube=%d mode=%d\n", test_choice, demo_choice, draw_cube,
              display_mode);
  print_matrix("VIEW", view_rotation);
  print_matrix("LIGHT", light_rotation);
  for (const Named& n : named) {
    int cx, cy, cw, ch;
    n.control->get_rect(&cx, &cy, &cw, &ch);
    std::printf("CONTROL %s %d %d %d %d %d %d %s\n", n.side, cx, cy, cw, ch,
                n.control->is_shown() ? 1 : 0, n.control->is_enabled() ? 1 : 0,
                n.control->get_name());
  }
  std::printf("END\n");
  std::fflush(stdout);
}

void display() {
  if (!main_context) main_context = glXGetCurrentContext();
  ++main_frames;
  check_state();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  for (int k = 0; k < 4; ++k) {
    if (process_used[k])
      process_buttons[k]->disable();
    else
      process_buttons[k]->enable();
  }
  if (labels_shown == 4)
    redo_button->disable();
  else
    redo_button->enable();
  if (labels_shown == 0)
    undo_button->disable();
  else
    undo_button->enable();
  if (reset_view_requested) {
    std::memcpy(view_rotation, kIdentity, sizeof view_rotation);
    reset_view_requested = false;
  }
  GLUI_Master.sync_live_all();
  if (report_requested) {
    report_requested = 0;
    print_report();
  }
  glutSwapBuffers();
  glutPostRedisplay();
}

void reshape(int w, int h) {
  int x, y, vw, vh;
  GLUI_Master.get_viewport_area(&x, &y, &vw, &vh);
  glViewport(x, y, vw, vh);
  glGetIntegerv(GL_VIEWPORT, expected.viewport);
  std::printf("RESHAPE %d %d VIEWPORT %d %d %d %d\n", w, h, x, y, vw, vh);
  std::fflush(stdout);
}

void on_report_signal(int) { report_requested = 1; }

// State the layer must not disturb: none of it is a GL default.
void init() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-2, 2, -1, 1, -3, 3);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(0.25f, 0.5f, 0.0f);
  glClearColor(1, 1, 1, 0);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
  glShadeModel(GL_FLAT);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(0.2f, 0.4f, 0.6f, 1.0f);
  scene_list = glGenLists(1);
  expected = read_state();
}

}  // namespace

int main(int argc, char** argv) {
  std::memcpy(view_rotation, kIdentity, sizeof view_rotation);
  std::memcpy(light_rotation, kIdentity, sizeof light_rotation);
  std::signal(SIGUSR1, on_report_signal);
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
  glutInitWindowPosition(50, 50);
  glutInitWindowSize(1024, 680);
  main_window = glutCreateWindow("GLUI demo");
  build_panels();
  init();
  glutDisplayFunc(display);
  GLUI_Master.set_glutReshapeFunc(reshape);
  glutMainLoop();
  return 0;
}
