// One GLUI subwindow: the GLUT subwindow, its ImGui context and its controls.
//
// Input reaches ImGui through a queue rather than straight from the GLUT callbacks: ImGui of
// this version samples the mouse buttons once per frame, so a press and a release that arrive
// between two frames (a tap, a synthetic click) would cancel out. Each frame takes events
// from the queue until a button would change a second time, so every press is seen down for
// one frame and up in a later one.
//
// All subwindows share that one queue, in the order the events came: a subwindow's frame
// takes events only while the oldest one is its own, and then has the owner of the next one
// drawn. So clicks faster than frames act in the order they were made, across subwindows
// too, and each one meets the state that the callbacks of the clicks before it left. A pick
// from a list box's menu takes its place in the queue as well.
//
// Control callbacks never run inside an ImGui frame: the controls queue them, and they run
// after the frame has been drawn, with the main graphics window current. A callback may then
// change anything, even end the process.
//
// Sections, in the order of this file (search for "[SECTION] <name>"); glui/glui.h declares
// the same members in an order of its own, for its readers:
//   Misuse reports and metrics      glui_detail::misuse, Metrics
//   Style and shared fonts          the panels' look, the one font atlas, ContextScope
//   The input queue                 InputEvent and the subwindow's own state (Impl)
//   Creation                        the shared GL context, create_subwindow, constructor
//   Adding controls                 add_* to a panel, a group or the subwindow
//   State changes from the program  sync_live, redraws, layout, callbacks
//   GLUT callbacks                  the static entry points and what each subwindow does
//   Frames                          input fed to ImGui, the frame, what follows it
#include <GL/freeglut.h>
#include <GL/glx.h>
#include <backends/imgui_impl_glut.h>
#include <backends/imgui_impl_opengl2.h>

#include <dlfcn.h>

#include <cfloat>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "glui/glui.h"
#include "glui/glui_internal.h"

// [SECTION] Misuse reports and metrics --------------------------------------------------------

namespace glui_detail {

#if !defined(NDEBUG) || defined(GLUI_CHECKED)
void misuse(const char* call, const char* what) {
  std::fprintf(stderr, "GLUI misuse: %s: %s\n", call, what);
  std::abort();
}
#else
void misuse(const char*, const char*) {}
#endif

int Metrics::text_w(const std::string& text) const {
  if (text.empty()) return 0;
  ImVec2 size = font->CalcTextSizeA(font_size, FLT_MAX, 0.0f, text.c_str());
  return int(size.x + 0.99f);
}

ImU32 colour_background() { return IM_COL32(191, 191, 191, 255); }
ImU32 colour_light_edge() { return IM_COL32(255, 255, 255, 255); }
ImU32 colour_dark_edge() { return IM_COL32(110, 110, 110, 255); }

}  // namespace glui_detail

// [SECTION] Style and shared fonts ------------------------------------------------------------

namespace {

// A GLUT menu is open somewhere; freeglut forbids attaching or detaching menus meanwhile.
bool menu_in_use = false;

void set_style(ImGuiStyle& style) {
  ImGui::StyleColorsLight(&style);
  style.WindowPadding = ImVec2(0, 0);
  style.WindowRounding = 0;
  style.WindowBorderSize = 0;
  style.FrameRounding = 0;
  style.FrameBorderSize = 1;
  style.FramePadding = ImVec2(4, 3);
  style.ItemInnerSpacing = ImVec2(4, 4);
  style.DisabledAlpha = 0.45f;
  ImVec4* c = style.Colors;
  c[ImGuiCol_WindowBg] = ImVec4(0.75f, 0.75f, 0.75f, 1);
  c[ImGuiCol_Text] = ImVec4(0, 0, 0, 1);
  c[ImGuiCol_TextDisabled] = ImVec4(0.45f, 0.45f, 0.45f, 1);
  c[ImGuiCol_Border] = ImVec4(0.35f, 0.35f, 0.35f, 1);
  c[ImGuiCol_Button] = ImVec4(0.84f, 0.84f, 0.84f, 1);
  c[ImGuiCol_ButtonHovered] = ImVec4(0.92f, 0.92f, 0.92f, 1);
  c[ImGuiCol_ButtonActive] = ImVec4(0.62f, 0.62f, 0.66f, 1);
  c[ImGuiCol_FrameBg] = ImVec4(1, 1, 1, 1);
  c[ImGuiCol_FrameBgHovered] = ImVec4(0.93f, 0.93f, 1, 1);
  c[ImGuiCol_FrameBgActive] = ImVec4(0.85f, 0.85f, 0.95f, 1);
  c[ImGuiCol_CheckMark] = ImVec4(0, 0, 0, 1);
}

// The glyphs of every subwindow: rasterised once, on the CPU. Each subwindow's backend still
// makes a texture of them (subwindows of another display mode have a GL context of their
// own, whose names are not shared), and puts its own back before each frame
// (use_own_font_texture).
ImFontAtlas& shared_fonts() {
  static ImFontAtlas* atlas = new ImFontAtlas();
  return *atlas;
}

// Makes ctx current for the lifetime of the object and restores the previous one.
class ContextScope {
 public:
  explicit ContextScope(ImGuiContext* ctx) : previous_(ImGui::GetCurrentContext()) {
    ImGui::SetCurrentContext(ctx);
  }
  ~ContextScope() { ImGui::SetCurrentContext(previous_); }

 private:
  ImGuiContext* previous_;
};

}  // namespace

// [SECTION] The input queue -------------------------------------------------------------------

struct GLUI::InputEvent {
  GLUI* owner;
  enum Kind { Move, Button, Leave, Pick } kind;
  int button, state, x, y;
  // A pick: the list box and the id of the item picked from its menu.
  GLUI_Listbox* listbox = nullptr;
  int item = 0;
};

struct GLUI::Impl {
  // The input of every subwindow, oldest first.
  static std::deque<InputEvent>& input() {
    static std::deque<InputEvent> queue;
    return queue;
  }
  // Queues an event and has the subwindow whose turn it is drawn.
  static void push(const InputEvent& e) {
    std::deque<InputEvent>& queue = input();
    // Only the latest position matters between two other events of the subwindow.
    if (e.kind == InputEvent::Move && !queue.empty() && queue.back().kind == InputEvent::Move &&
        queue.back().owner == e.owner) {
      queue.pop_back();
    }
    queue.push_back(e);
    queue.front().owner->request_redraw();
  }

  ImGuiContext* ctx = nullptr;
  glui_detail::Metrics metrics;
  std::vector<GLUI_Control*> due;
  std::vector<GLUI_Listbox*> listboxes;
  std::chrono::steady_clock::time_point last_frame;
  bool had_frame = false;
  // Frames still to draw after input, so that hover and layout settle.
  int settle = 0;
  int attached_menu = 0;
  // This subwindow's texture of the shared font atlas, made at its first frame.
  ImTextureID font_texture = nullptr;
  bool pointer_inside = false;
  int pointer_x = -1, pointer_y = -1;

  // Where the pointer is, in the subwindow that is current.
  void track(int x, int y) {
    pointer_x = x;
    pointer_y = y;
    pointer_inside =
        x >= 0 && y >= 0 && x < glutGet(GLUT_WINDOW_WIDTH) && y < glutGet(GLUT_WINDOW_HEIGHT);
  }
};

// [SECTION] Creation --------------------------------------------------------------------------

namespace {

// The first subwindow and the display mode it was made with; its GL context and how many
// subwindows draw with it.
int context_window = 0;
unsigned context_display_mode = 0;
GLXContext shared_context = nullptr;
int shared_context_users = 0;

}  // namespace

// freeglut's X11 code destroys a window's GL context with the window without looking
// whether another window still draws with it (its Windows code does look), and GLUT has no
// way to hand a context over. So the layer defines glXDestroyContext itself: the program's
// own definition is the one freeglut's calls reach. It lets the shared context go only with
// its last subwindow, at whatever time GLUT takes the windows down (the user closed the
// main window, exit, a fatal GLUT error), and passes every other context straight to GLX.
extern "C" void glXDestroyContext(Display* display, GLXContext context) {
  using Destroy = void (*)(Display*, GLXContext);
  static const Destroy glx_destroy =
      reinterpret_cast<Destroy>(dlsym(RTLD_NEXT, "glXDestroyContext"));
  if (context != nullptr && context == shared_context && --shared_context_users > 0) return;
  if (glx_destroy != nullptr) glx_destroy(display, context);
}

// Every subwindow of one display mode draws with one GL context, the first one's. A context
// of its own costs each subwindow, at start-up, the making of the context and the compiling
// of the very drawing states the first one has already compiled (with Mesa's software
// rasteriser about 7 ms each). The context switches between their drawables instead, which
// costs far less.
int GLUI::create_subwindow(int parent_window, int entry) {
  const unsigned mode = unsigned(glutGet(GLUT_INIT_DISPLAY_MODE));
  const int context_option = glutGet(GLUT_RENDERING_CONTEXT);
  const bool share = context_window != 0 && mode == context_display_mode;
  if (share) {
    glutSetWindow(context_window);
    glutSetOption(GLUT_RENDERING_CONTEXT, GLUT_USE_CURRENT_CONTEXT);
  }
  const int window = glutCreateSubWindow(parent_window, entry, 0, 1, 1);
  glutSetOption(GLUT_RENDERING_CONTEXT, context_option);
  if (context_window == 0) {
    // GLUT makes a new window current, so its context is GLX's current one.
    context_window = window;
    context_display_mode = mode;
    shared_context = glXGetCurrentContext();
    shared_context_users = 1;
  } else if (share) {
    ++shared_context_users;
  }
  return window;
}

GLUI::GLUI(int parent_window, int position)
    : parent_window_(parent_window), position_(position), impl_(std::make_unique<Impl>()) {
  root_ = std::make_unique<GLUI_Panel>(this, nullptr, "", GLUI_PANEL_NONE);
  main_gfx_window_ = parent_window;

  // Each subwindow starts as one pixel of its own until it is docked: one made on top of
  // another would cover it, and GLUT does not draw a covered window, which would put off the
  // first frame of the one below until a round after the docking.
  static int made = 0;
  window_ = create_subwindow(parent_window, made++);
  glui_detail::note_window(parent_window);
  glui_detail::note_window(window_);
  glutDisplayFunc(display_cb);
  glutReshapeFunc(reshape_cb);
  glutMouseFunc(mouse_cb);
  glutMotionFunc(motion_cb);
  glutPassiveMotionFunc(motion_cb);
  glutEntryFunc(entry_cb);
  glutMenuStatusFunc(menu_status_cb);

  impl_->ctx = ImGui::CreateContext(&shared_fonts());
  ContextScope scope(impl_->ctx);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
  ImGui_ImplGLUT_Init();
  ImGui_ImplOpenGL2_Init();
  set_style(ImGui::GetStyle());
  // Builds the font atlas on the CPU now (the first subwindow only), so layout can measure
  // text before the first frame; the texture is made at the first frame, in this
  // subwindow's GL context.
  unsigned char* pixels;
  int atlas_w, atlas_h;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &atlas_w, &atlas_h);
  impl_->metrics.font = io.Fonts->Fonts[0];
  impl_->metrics.font_size = impl_->metrics.font->FontSize;
  impl_->metrics.line_h = int(impl_->metrics.font_size + 0.5f);
  impl_->metrics.frame_h = impl_->metrics.line_h + 6;
}

// Subwindows live until the process ends: GLUT may already have destroyed their GL contexts
// by the time static objects go away, so nothing is torn down here.
GLUI::~GLUI() = default;

void GLUI::set_main_gfx_window(int window_id) { main_gfx_window_ = window_id; }

// [SECTION] Adding controls -------------------------------------------------------------------

GLUI_Panel* GLUI::checked_panel(GLUI_Panel* panel, const char* call) {
  if (!panel) {
    glui_detail::misuse(call, "panel is null");
    return root_.get();
  }
  if (panel->glui_ != this) {
    glui_detail::misuse(call, "panel belongs to another GLUI subwindow");
    return root_.get();
  }
  return panel;
}

template <class C>
C* GLUI::adopt(GLUI_Panel* panel, std::unique_ptr<C> control) {
  C* raw = control.get();
  panel->children_.push_back(raw);
  controls_.push_back(std::move(control));
  if (GLUI_Listbox* listbox = dynamic_cast<GLUI_Listbox*>(static_cast<GLUI_Control*>(raw))) {
    impl_->listboxes.push_back(listbox);
  }
  request_relayout();
  return raw;
}

static const char* text_or_empty(const char* text, const char* call) {
  if (text) return text;
  glui_detail::misuse(call, "name is null");
  return "";
}

GLUI_Panel* GLUI::add_panel(const char* name, int type) {
  return add_panel_to_panel(root_.get(), name, type);
}

GLUI_Panel* GLUI::add_panel_to_panel(GLUI_Panel* panel, const char* name, int type) {
  panel = checked_panel(panel, "add_panel_to_panel");
  if (type != GLUI_PANEL_NONE && type != GLUI_PANEL_EMBOSSED && type != GLUI_PANEL_RAISED) {
    glui_detail::misuse("add_panel", "type must be GLUI_PANEL_NONE, _EMBOSSED or _RAISED");
    type = GLUI_PANEL_EMBOSSED;
  }
  name = text_or_empty(name, "add_panel");
  return adopt(panel, std::make_unique<GLUI_Panel>(this, panel, name, type));
}

GLUI_Rollout* GLUI::add_rollout(const char* name, int open) {
  return add_rollout_to_panel(root_.get(), name, open);
}

GLUI_Rollout* GLUI::add_rollout_to_panel(GLUI_Panel* panel, const char* name, int open) {
  panel = checked_panel(panel, "add_rollout_to_panel");
  name = text_or_empty(name, "add_rollout");
  return adopt(panel, std::make_unique<GLUI_Rollout>(this, panel, name, open));
}

void GLUI::add_column(int draw_bar) { add_column_to_panel(root_.get(), draw_bar); }

void GLUI::add_column_to_panel(GLUI_Panel* panel, int draw_bar) {
  panel = checked_panel(panel, "add_column_to_panel");
  adopt(panel, std::make_unique<GLUI_Column>(this, panel, draw_bar));
}

void GLUI::add_separator() { add_separator_to_panel(root_.get()); }

void GLUI::add_separator_to_panel(GLUI_Panel* panel) {
  panel = checked_panel(panel, "add_separator_to_panel");
  adopt(panel, std::make_unique<GLUI_Separator>(this, panel));
}

GLUI_StaticText* GLUI::add_statictext(const char* name) {
  return add_statictext_to_panel(root_.get(), name);
}

GLUI_StaticText* GLUI::add_statictext_to_panel(GLUI_Panel* panel, const char* name) {
  panel = checked_panel(panel, "add_statictext_to_panel");
  name = text_or_empty(name, "add_statictext_to_panel");
  return adopt(panel, std::make_unique<GLUI_StaticText>(this, panel, name));
}

GLUI_Button* GLUI::add_button(const char* name, int id, GLUI_Update_CB callback) {
  return add_button_to_panel(root_.get(), name, id, callback);
}

GLUI_Button* GLUI::add_button_to_panel(GLUI_Panel* panel, const char* name, int id,
                                       GLUI_Update_CB callback) {
  panel = checked_panel(panel, "add_button_to_panel");
  name = text_or_empty(name, "add_button_to_panel");
  return adopt(panel, std::make_unique<GLUI_Button>(this, panel, name, id, callback));
}

GLUI_Listbox* GLUI::add_listbox_to_panel(GLUI_Panel* panel, const char* name, int* live_var, int id,
                                         GLUI_Update_CB callback) {
  panel = checked_panel(panel, "add_listbox_to_panel");
  name = text_or_empty(name, "add_listbox_to_panel");
  return adopt(panel, std::make_unique<GLUI_Listbox>(this, panel, name, live_var, id, callback));
}

GLUI_Checkbox* GLUI::add_checkbox_to_panel(GLUI_Panel* panel, const char* name, int* live_var,
                                           int id, GLUI_Update_CB callback) {
  panel = checked_panel(panel, "add_checkbox_to_panel");
  name = text_or_empty(name, "add_checkbox_to_panel");
  return adopt(panel, std::make_unique<GLUI_Checkbox>(this, panel, name, live_var, id, callback));
}

GLUI_RadioGroup* GLUI::add_radiogroup_to_panel(GLUI_Panel* panel, int* live_var, int id,
                                               GLUI_Update_CB callback) {
  panel = checked_panel(panel, "add_radiogroup_to_panel");
  return adopt(panel, std::make_unique<GLUI_RadioGroup>(this, panel, live_var, id, callback));
}

GLUI_RadioButton* GLUI::add_radiobutton_to_group(GLUI_RadioGroup* group, const char* name) {
  if (!group) {
    glui_detail::misuse("add_radiobutton_to_group", "group is null");
    return nullptr;
  }
  if (group->glui_ != this) {
    glui_detail::misuse("add_radiobutton_to_group", "group belongs to another GLUI subwindow");
    return nullptr;
  }
  name = text_or_empty(name, "add_radiobutton_to_group");
  return adopt(group, std::make_unique<GLUI_RadioButton>(this, group, name, group->count_++));
}

GLUI_Rotation* GLUI::add_rotation_to_panel(GLUI_Panel* panel, const char* name, float* live_var,
                                           int id, GLUI_Update_CB callback) {
  panel = checked_panel(panel, "add_rotation_to_panel");
  name = text_or_empty(name, "add_rotation_to_panel");
  return adopt(panel, std::make_unique<GLUI_Rotation>(this, panel, name, live_var, id, callback));
}

// [SECTION] State changes from the program ----------------------------------------------------

void GLUI::sync_live() {
  bool changed = false;
  for (const auto& control : controls_) {
    if (control->sync_live()) changed = true;
    if (control->hidden != control->drawn_hidden_) changed = true;
  }
  if (changed) request_redraw();
}

void GLUI::request_redraw() {
  if (window_) glutPostWindowRedisplay(window_);
}

void GLUI::request_relayout() {
  layout_dirty_ = true;
  if (!in_frame_) apply_layout();
}

void GLUI::apply_layout() {
  layout_dirty_ = false;
  const glui_detail::Metrics& m = impl_->metrics;
  root_->measure(m);
  root_->place(m.margin, m.margin);
  int w = root_->w_ + 2 * m.margin, h = root_->h_ + 2 * m.margin;
  bool resized = w != content_w_ || h != content_h_;
  content_w_ = w;
  content_h_ = h;
  request_redraw();
  if (resized) GLUI_Master.content_changed(parent_window_);
}

void GLUI::queue_callback(GLUI_Control* control) { impl_->due.push_back(control); }

void GLUI::run_callback(GLUI_Control* control) {
  if (!control->callback_) return;
  int previous = glutGetWindow();
  if (main_gfx_window_ > 0 && previous != main_gfx_window_) glutSetWindow(main_gfx_window_);
  control->callback_(control->id_);
  if (previous > 0 && glutGetWindow() != previous) glutSetWindow(previous);
}

void GLUI::run_due_callbacks() {
  std::vector<GLUI_Control*> due;
  due.swap(impl_->due);
  for (GLUI_Control* control : due) run_callback(control);
}

GLUI_Listbox* GLUI::listbox_for_menu(int menu) const {
  for (GLUI_Listbox* listbox : impl_->listboxes) {
    if (listbox->menu() == menu) return listbox;
  }
  return nullptr;
}

// [SECTION] GLUT callbacks --------------------------------------------------------------------

GLUI* GLUI::current() { return GLUI_Master.find_window(glutGetWindow()); }

void GLUI::display_cb() {
  if (GLUI* glui = current()) glui->display();
}

void GLUI::reshape_cb(int w, int h) {
  if (GLUI* glui = current()) glui->reshape(w, h);
}

void GLUI::mouse_cb(int button, int state, int x, int y) {
  if (GLUI* glui = current()) glui->mouse(button, state, x, y);
}

void GLUI::motion_cb(int x, int y) {
  if (GLUI* glui = current()) glui->motion(x, y);
}

void GLUI::entry_cb(int state) {
  if (GLUI* glui = current()) glui->entry(state);
}

void GLUI::menu_status_cb(int status, int x, int y) {
  menu_in_use = status == GLUT_MENU_IN_USE;
  if (menu_in_use) {
    glui_detail::menu_opened(glutGetMenu());
  } else {
    glui_detail::menu_closed();
  }
  if (GLUI* glui = current()) glui->menu_status(status, x, y);
}

// freeglut opens a list box's menu on the press itself, ahead of the input still queued, so
// the pick joins the queue: it acts after the clicks made before the menu opened.
void GLUI::menu_cb(int value) {
  GLUI_Listbox* listbox = GLUI_Master.find_menu_owner(glutGetMenu());
  if (listbox == nullptr) return;
  InputEvent e{listbox->glui_, InputEvent::Pick, 0, 0, 0, 0};
  e.listbox = listbox;
  e.item = value;
  Impl::push(e);
}

void GLUI::reshape(int w, int h) {
  ContextScope scope(impl_->ctx);
  ImGui_ImplGLUT_ReshapeFunc(w, h);
  // The first frame after a resize may still go to a buffer of the old size (seen with
  // Mesa's software rasteriser), which leaves the controls shifted; the frame after it
  // fills the new one.
  impl_->settle = 1;
  request_redraw();
}

void GLUI::mouse(int button, int state, int x, int y) {
  Impl::push({this, InputEvent::Button, button, state, x, y});
  impl_->track(x, y);
  update_menu_attachment();
}

void GLUI::motion(int x, int y) {
  Impl::push({this, InputEvent::Move, 0, 0, x, y});
  impl_->track(x, y);
  update_menu_attachment();
}

// A window manager that grabs the button on each press (openbox with its stock bindings
// does, to focus and raise) makes the server send a leave just before the press reaches the
// subwindow and an enter just after the grab, with the pointer where it was. The leave
// detaches the list box's menu, so the enter must attach it again before freeglut looks for
// a menu on the press.
//
// GLUT's entry callback carries no position, so the enter is taken where the subwindow's
// last event left the pointer. Asking the server instead would give where the pointer is
// now: with input still waiting (fast clicks, a slow frame) that is where a later click is
// made, and the press on a button would open the menu of a list box clicked after it. An
// enter from another window is followed by a move, which tracks the pointer anew.
void GLUI::entry(int state) {
  if (state == GLUT_LEFT) {
    Impl::push({this, InputEvent::Leave, 0, 0, 0, 0});
    impl_->pointer_inside = false;
    update_menu_attachment();
  } else if (state == GLUT_ENTERED) {
    impl_->track(impl_->pointer_x, impl_->pointer_y);
    update_menu_attachment();
  }
}

void GLUI::menu_status(int status, int x, int y) {
  if (status == GLUT_MENU_NOT_IN_USE) {
    // The pointer has been with the menu, where ImGui did not see it move.
    Impl::push({this, InputEvent::Leave, 0, 0, 0, 0});
    impl_->track(x, y);
    update_menu_attachment();
  }
}

// A list box opens its menu on the press itself, so the menu is attached to the left button
// while the pointer is over a list box that can be used, and detached everywhere else.
void GLUI::update_menu_attachment() {
  if (menu_in_use || glutGetWindow() != window_) return;
  int wanted = 0;
  if (impl_->pointer_inside) {
    for (GLUI_Listbox* listbox : impl_->listboxes) {
      if (listbox->is_usable() && listbox->is_shown() &&
          listbox->box_contains(impl_->pointer_x, impl_->pointer_y)) {
        wanted = listbox->create_menu();
        break;
      }
    }
  }
  if (wanted == impl_->attached_menu) return;
  int previous = glutGetMenu();
  if (impl_->attached_menu) {
    glutSetMenu(impl_->attached_menu);
    glutDetachMenu(GLUT_LEFT_BUTTON);
  }
  if (wanted) {
    glutSetMenu(wanted);
    glutAttachMenu(GLUT_LEFT_BUTTON);
  }
  if (previous) glutSetMenu(previous);
  impl_->attached_menu = wanted;
}

// [SECTION] Frames ----------------------------------------------------------------------------

bool GLUI::feed_input() {
  ImGuiIO& io = ImGui::GetIO();
  std::deque<InputEvent>& input = Impl::input();
  bool changed[3] = {false, false, false};
  bool any_button = false, moved = false, applied = false;
  while (!input.empty() && input.front().owner == this) {
    const InputEvent& e = input.front();
    if (e.kind == InputEvent::Pick) {
      // A frame of its own: its callback then runs after those of the clicks before it.
      if (applied) break;
      e.listbox->choose(e.item);
      input.pop_front();
      applied = true;
      break;
    }
    if (e.kind == InputEvent::Button) {
      // GLUT_LEFT_BUTTON, GLUT_MIDDLE_BUTTON, GLUT_RIGHT_BUTTON are 0, 1, 2; wheel steps and
      // other buttons mean nothing to these controls.
      if (e.button >= 0 && e.button <= 2) {
        // A release in the frame of a move would end a drag before the control under it saw
        // the button held at the new position, and the move would be lost.
        if (changed[e.button] || moved) break;
        changed[e.button] = any_button = true;
        ImGui_ImplGLUT_MouseFunc(e.button, e.state, e.x, e.y);
      }
    } else {
      // A move after a button change would shift where ImGui sees the press.
      if (any_button) break;
      if (e.kind == InputEvent::Move) {
        ImGui_ImplGLUT_MotionFunc(e.x, e.y);
        moved = true;
      } else {
        io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
      }
    }
    input.pop_front();
    applied = true;
  }
  return applied;
}

void GLUI::display() {
  {
    ContextScope scope(impl_->ctx);
    ImGuiIO& io = ImGui::GetIO();
    int w = glutGet(GLUT_WINDOW_WIDTH), h = glutGet(GLUT_WINDOW_HEIGHT);
    // The first frame a subwindow draws does not reach the screen (seen with Mesa's software
    // rasteriser under Xvfb); the frame after it does.
    if (redraws_ == 0) impl_->settle = 1;
    io.DisplaySize = ImVec2(float(w), float(h));
    // Each context keeps its own clock: the backend's shared timer would give the second
    // subwindow a zero step.
    auto now = std::chrono::steady_clock::now();
    float step = impl_->had_frame ? std::chrono::duration<float>(now - impl_->last_frame).count()
                                  : 1.0f / 60.0f;
    io.DeltaTime = step > 1e-4f ? step : 1e-4f;
    impl_->last_frame = now;
    impl_->had_frame = true;
    if (feed_input()) impl_->settle = 1;

    in_frame_ = true;
    ImGui_ImplOpenGL2_NewFrame();
    use_own_font_texture(io);
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav |
                                   ImGuiWindowFlags_NoBringToFrontOnFocus |
                                   ImGuiWindowFlags_NoScrollWithMouse;
    ImGui::Begin("##glui", nullptr, flags);
    glui_detail::Frame frame{this, impl_->metrics, ImGui::GetWindowDrawList()};
    root_->draw(frame);
    ImGui::End();
    ImGui::Render();
    in_frame_ = false;

    glViewport(0, 0, w, h);
    ImVec4 bg = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
    glClearColor(bg.x, bg.y, bg.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL2_RenderDrawData(ImGui::GetDrawData());
    glutSwapBuffers();
  }
  after_frame();
}

// Each subwindow's backend makes its texture at the subwindow's first frame and names it in
// the shared atlas; this subwindow's later frames name its own texture there again.
void GLUI::use_own_font_texture(ImGuiIO& io) {
  if (impl_->font_texture == nullptr) {
    impl_->font_texture = io.Fonts->TexID;
  } else {
    io.Fonts->SetTexID(impl_->font_texture);
  }
}

void GLUI::after_frame() {
  ++redraws_;
  for (const auto& control : controls_) control->drawn_hidden_ = control->hidden;
  run_due_callbacks();
  if (layout_dirty_) apply_layout();
  update_menu_attachment();
  const std::deque<InputEvent>& input = Impl::input();
  if (!input.empty()) input.front().owner->request_redraw();
  if (impl_->settle > 0) {
    --impl_->settle;
    request_redraw();
  }
}
