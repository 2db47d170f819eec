// The GLUI 2 control-panel interface, as this program uses it, on Dear ImGui and freeglut.
//
//     int main_window = glutCreateWindow("Title");
//     GLUI* panel = GLUI_Master.create_glui_subwindow(main_window, GLUI_SUBWINDOW_RIGHT);
//     panel->set_main_gfx_window(main_window);
//     GLUI_Rollout* r = panel->add_rollout("Display:", true);
//     panel->add_checkbox_to_panel(r, "Draw cube", &draw_cube);
//     panel->add_button("Quit", 116, control_callback);
//     GLUI_Master.set_glutReshapeFunc(reshape);   // never glutReshapeFunc on main_window
//
// - Each GLUI is a real GLUT subwindow docked along the bottom or the right edge of its main
//   window, in creation order: each one takes a strip off what the ones before it left. A bottom
//   subwindow is as high as its content, a right one as wide as its content.
// - Controls are laid out in creation order, top to bottom; add_column starts a new column to
//   the right. Panels and rollouts group controls and have columns of their own.
// - Live variables: a control writes its variable when the user changes it, then calls its
//   callback. sync_live_all copies every live variable back into its control.
// - Callbacks run with the main graphics window current (set_main_gfx_window), so GL calls made
//   there reach the main window's context; the previously current window is restored after.
// - Subwindows redraw only when something in them changed: input, a live value brought in by
//   sync_live_all, enable/disable, set_name, or a changed `hidden`. sync_live_all, enable and
//   disable are cheap when nothing changed, so calling them every frame is fine.
// - The layer makes GL calls only in its own subwindows' contexts. Subwindows made with the
//   same display mode share one GL context (the first one's); the layer defines
//   glXDestroyContext so that freeglut, which destroys a context with each window, lets the
//   shared one go only with its last subwindow.
// - Misuse (a null panel, an unknown main window, an unknown docking side) fails loudly in
//   debug builds, naming the call and what was wrong; release builds fall back quietly.
// - Controls and subwindows live until the process ends; none can be removed.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#define GLUI_SUBWINDOW_BOTTOM 8
#define GLUI_SUBWINDOW_RIGHT 32

#define GLUI_PANEL_NONE 0
#define GLUI_PANEL_EMBOSSED 1
#define GLUI_PANEL_RAISED 2

typedef void (*GLUI_Update_CB)(int id);

class GLUI;
class GLUI_Panel;
struct ImGuiIO;

namespace glui_detail {
struct Metrics;
struct Frame;
}  // namespace glui_detail

// One control in a GLUI subwindow. Sizes are in pixels.
class GLUI_Control {
 public:
  // Non-zero: the control is not drawn (its place in the layout stays reserved). The program
  // writes this directly; the change shows at the subwindow's next redraw, which the next
  // sync_live_all requests.
  int hidden = 0;

  GLUI_Control(const GLUI_Control&) = delete;
  GLUI_Control& operator=(const GLUI_Control&) = delete;
  virtual ~GLUI_Control() = default;

  // Smallest width and height the layout gives the control; its content may ask for more.
  void set_w(int w);
  void set_h(int h);
  // Replaces the label. Re-lays out the subwindow only if the text really changed.
  void set_name(const char* name);
  // A disabled control is greyed out and ignores input, and so are the controls inside a
  // disabled panel. Both are no-ops when nothing changes.
  void enable();
  void disable();

  const char* get_name() const { return name_.c_str(); }
  int get_id() const { return id_; }
  bool is_enabled() const { return enabled_; }
  // Where the layout put the control, in pixels from its subwindow's top-left corner.
  void get_rect(int* x, int* y, int* w, int* h) const;
  // Drawn at the moment: not hidden and inside open rollouts only.
  bool is_shown() const;
  // Enabled, and inside enabled panels only.
  bool is_usable() const;

 protected:
  GLUI_Control(GLUI* glui, GLUI_Panel* parent, const char* name, int id, GLUI_Update_CB callback);

  // Layout: sets w_ and h_ (containers also place their children relative to themselves).
  virtual void measure(const glui_detail::Metrics& metrics) = 0;
  // Moves the control (and its children) to absolute position (x, y) in the subwindow.
  virtual void place(int x, int y);
  virtual void draw(glui_detail::Frame& frame) = 0;
  // Copies the live variable into the control; true if what the control shows changed.
  virtual bool sync_live() { return false; }
  // A column break inside its container.
  virtual bool is_column() const { return false; }
  // Stretched to the width of its column (separators, framed panels).
  virtual bool fills_column() const { return false; }
  // Widens the control to w pixels, if it is narrower.
  virtual void stretch(int w) { w_ = w_ > w ? w_ : w; }

  // Queues the callback to run after the frame, with the main graphics window current.
  void notify(glui_detail::Frame& frame);
  void relayout();
  void redraw();

  GLUI* glui_;
  GLUI_Panel* parent_;
  std::string name_;
  int id_;
  GLUI_Update_CB callback_;
  bool enabled_ = true;
  int min_w_ = 0;
  int min_h_ = 0;
  int x_ = 0;
  int y_ = 0;
  int w_ = 0;
  int h_ = 0;
  // `hidden` as the subwindow last drew it, so that sync_live_all notices a change.
  int drawn_hidden_ = 0;

  friend class GLUI;
  friend class GLUI_Panel;
  friend class GLUI_RadioGroup;
};

class GLUI_StaticText : public GLUI_Control {
 public:
  GLUI_StaticText(GLUI* glui, GLUI_Panel* parent, const char* name);

 protected:
  void measure(const glui_detail::Metrics& metrics) override;
  void draw(glui_detail::Frame& frame) override;
};

class GLUI_Button : public GLUI_Control {
 public:
  GLUI_Button(GLUI* glui, GLUI_Panel* parent, const char* name, int id, GLUI_Update_CB callback);

 protected:
  void measure(const glui_detail::Metrics& metrics) override;
  void draw(glui_detail::Frame& frame) override;
};

class GLUI_Separator : public GLUI_Control {
 public:
  GLUI_Separator(GLUI* glui, GLUI_Panel* parent);

 protected:
  void measure(const glui_detail::Metrics& metrics) override;
  void draw(glui_detail::Frame& frame) override;
  bool fills_column() const override { return true; }
};

// Column break; with draw_bar a vertical line separates the columns.
class GLUI_Column : public GLUI_Control {
 public:
  GLUI_Column(GLUI* glui, GLUI_Panel* parent, int draw_bar);

 protected:
  void measure(const glui_detail::Metrics& metrics) override;
  void draw(glui_detail::Frame& frame) override;
  bool is_column() const override { return true; }

 private:
  bool draw_bar_;
  friend class GLUI_Panel;
};

// A group of controls with its own columns. GLUI_PANEL_EMBOSSED and GLUI_PANEL_RAISED draw a
// frame with the name in its top edge; GLUI_PANEL_NONE draws nothing around the children.
class GLUI_Panel : public GLUI_Control {
 public:
  GLUI_Panel(GLUI* glui, GLUI_Panel* parent, const char* name, int type);

 protected:
  void measure(const glui_detail::Metrics& metrics) override;
  void place(int x, int y) override;
  void draw(glui_detail::Frame& frame) override;
  bool fills_column() const override { return type_ != GLUI_PANEL_NONE; }
  void stretch(int w) override;

  // Lays the children out in their columns: fills children_w_ and children_h_ and the
  // children's positions relative to the children's origin.
  void measure_children(const glui_detail::Metrics& metrics);
  void place_children(int x, int y);
  void draw_children(glui_detail::Frame& frame);
  virtual bool children_shown() const { return true; }

  int type_;
  std::vector<GLUI_Control*> children_;
  int children_w_ = 0;
  int children_h_ = 0;
  // Children's origin relative to the panel's top-left corner.
  int inset_x_ = 0;
  int inset_y_ = 0;
  // Offset of every child from the children's origin, in creation order.
  std::vector<int> child_dx_;
  std::vector<int> child_dy_;
  // Children with a single column stretch with the panel.
  bool single_column_ = true;

  friend class GLUI;
  friend class GLUI_Control;
};

// A panel whose children can be folded away by clicking its title bar. It keeps its width
// when closed, so the subwindow does not change width.
class GLUI_Rollout : public GLUI_Panel {
 public:
  GLUI_Rollout(GLUI* glui, GLUI_Panel* parent, const char* name, int open);

  bool is_open() const { return open_; }
  void open();
  void close();

 protected:
  void measure(const glui_detail::Metrics& metrics) override;
  void draw(glui_detail::Frame& frame) override;
  bool children_shown() const override { return open_; }

 private:
  bool open_;
  int header_h_ = 0;
};

// Shows the text of the item whose id equals its live int. Clicking it opens a GLUT pop-up
// menu with every item, so a long list is never clipped by a short subwindow. The menu is
// made when the pointer first comes over the box; Esc or a click anywhere outside it closes
// it.
class GLUI_Listbox : public GLUI_Control {
 public:
  GLUI_Listbox(GLUI* glui, GLUI_Panel* parent, const char* name, int* live_var, int id,
               GLUI_Update_CB callback);

  // Appends an item; ids must be unique within the list box.
  int add_item(int id, const char* text);
  int get_int_val() const { return value_; }

  // Does at once what picking the item from the menu does: sets the value and the live
  // variable, then calls the callback. A pick from the menu itself waits its turn in the
  // subwindows' input, behind the clicks made before it, and calls back after a frame.
  void pick(int item_id);
  // The menu's pick when its turn comes: as pick, with the callback queued for after the
  // frame like a button's.
  void choose(int item_id);
  // The GLUT menu that lists the items; 0 until create_menu has made it.
  int menu() const { return menu_; }
  int create_menu();
  // Where the box that opens the menu is, in subwindow pixels.
  bool box_contains(int x, int y) const;

 protected:
  void measure(const glui_detail::Metrics& metrics) override;
  void draw(glui_detail::Frame& frame) override;
  bool sync_live() override;

 private:
  struct Item {
    int id;
    std::string text;
  };
  const char* current_text() const;
  void set_choice(int item_id);

  int* live_;
  int value_;
  std::vector<Item> items_;
  int menu_ = 0;
  int label_w_ = 0;
};

class GLUI_Checkbox : public GLUI_Control {
 public:
  GLUI_Checkbox(GLUI* glui, GLUI_Panel* parent, const char* name, int* live_var, int id,
                GLUI_Update_CB callback);
  int get_int_val() const { return value_; }

 protected:
  void measure(const glui_detail::Metrics& metrics) override;
  void draw(glui_detail::Frame& frame) override;
  bool sync_live() override;

 private:
  int* live_;
  int value_;
};

class GLUI_RadioGroup;

class GLUI_RadioButton : public GLUI_Control {
 public:
  GLUI_RadioButton(GLUI* glui, GLUI_RadioGroup* group, const char* name, int index);

 protected:
  void measure(const glui_detail::Metrics& metrics) override;
  void draw(glui_detail::Frame& frame) override;

 private:
  GLUI_RadioGroup* group_;
  int index_;
};

// A vertical group of radio buttons; its live int holds the index of the selected button,
// counted from 0 in creation order.
class GLUI_RadioGroup : public GLUI_Panel {
 public:
  GLUI_RadioGroup(GLUI* glui, GLUI_Panel* parent, int* live_var, int id, GLUI_Update_CB callback);
  int get_int_val() const { return value_; }

 protected:
  bool sync_live() override;

 private:
  void select(int index, glui_detail::Frame& frame);

  int* live_;
  int value_;
  int count_ = 0;
  friend class GLUI;
  friend class GLUI_RadioButton;
};

// An arcball: dragging it turns its 4x4 column-major float matrix; letting go stops it.
class GLUI_Rotation : public GLUI_Control {
 public:
  GLUI_Rotation(GLUI* glui, GLUI_Panel* parent, const char* name, float* live_var, int id,
                GLUI_Update_CB callback);
  void get_float_array_val(float* out16) const;

 protected:
  void measure(const glui_detail::Metrics& metrics) override;
  void draw(glui_detail::Frame& frame) override;
  bool sync_live() override;

 private:
  float* live_;
  float value_[16];
  // The matrix and the pointer's point on the ball when the drag began.
  float drag_start_[16];
  float drag_from_[3];
  int ball_ = 0;
};

// One docked GLUT subwindow with its controls and its own ImGui context.
// Defined in glui/glui_window.cpp, whose index of sections is ordered by that file, not by
// the members' order here.
class GLUI {
 public:
  GLUI(const GLUI&) = delete;
  GLUI& operator=(const GLUI&) = delete;

  // The window made current while control callbacks run; at first the window the
  // subwindow is docked in.
  void set_main_gfx_window(int window_id);

  GLUI_Panel* add_panel(const char* name, int type = GLUI_PANEL_EMBOSSED);
  GLUI_Panel* add_panel_to_panel(GLUI_Panel* panel, const char* name,
                                 int type = GLUI_PANEL_EMBOSSED);
  GLUI_Rollout* add_rollout(const char* name, int open = true);
  GLUI_Rollout* add_rollout_to_panel(GLUI_Panel* panel, const char* name, int open = true);
  void add_column(int draw_bar = true);
  void add_column_to_panel(GLUI_Panel* panel, int draw_bar = true);
  void add_separator();
  void add_separator_to_panel(GLUI_Panel* panel);
  GLUI_StaticText* add_statictext(const char* name);
  GLUI_StaticText* add_statictext_to_panel(GLUI_Panel* panel, const char* name);
  GLUI_Button* add_button(const char* name, int id = -1, GLUI_Update_CB callback = nullptr);
  GLUI_Button* add_button_to_panel(GLUI_Panel* panel, const char* name, int id = -1,
                                   GLUI_Update_CB callback = nullptr);
  GLUI_Listbox* add_listbox_to_panel(GLUI_Panel* panel, const char* name, int* live_var = nullptr,
                                     int id = -1, GLUI_Update_CB callback = nullptr);
  GLUI_Checkbox* add_checkbox_to_panel(GLUI_Panel* panel, const char* name, int* live_var = nullptr,
                                       int id = -1, GLUI_Update_CB callback = nullptr);
  GLUI_RadioGroup* add_radiogroup_to_panel(GLUI_Panel* panel, int* live_var = nullptr, int id = -1,
                                           GLUI_Update_CB callback = nullptr);
  GLUI_RadioButton* add_radiobutton_to_group(GLUI_RadioGroup* group, const char* name);
  GLUI_Rotation* add_rotation_to_panel(GLUI_Panel* panel, const char* name,
                                       float* live_var = nullptr, int id = -1,
                                       GLUI_Update_CB callback = nullptr);

  // Copies every live variable of this subwindow into its control.
  void sync_live();

  int get_glut_window_id() const { return window_; }
  int get_main_window_id() const { return parent_window_; }
  int get_position() const { return position_; }
  // How often the subwindow has been drawn; for tests and tooling.
  long get_redraw_count() const { return redraws_; }

  // The rest is the layer's own plumbing.
  GLUI(int parent_window, int position);
  ~GLUI();
  int content_w() const { return content_w_; }
  int content_h() const { return content_h_; }
  void request_redraw();
  // Lays the subwindow out again now, or after the frame when called while drawing.
  void request_relayout();
  void queue_callback(GLUI_Control* control);
  // Runs the control's callback at once, with the main graphics window current.
  void run_callback(GLUI_Control* control);
  GLUI_Listbox* listbox_for_menu(int menu) const;
  void apply_layout();

 private:
  template <class C>
  C* adopt(GLUI_Panel* panel, std::unique_ptr<C> control);
  GLUI_Panel* checked_panel(GLUI_Panel* panel, const char* call);

  void display();
  void reshape(int w, int h);
  void mouse(int button, int state, int x, int y);
  void motion(int x, int y);
  void entry(int state);
  void menu_status(int status, int x, int y);
  bool feed_input();
  void use_own_font_texture(ImGuiIO& io);
  void after_frame();
  void update_menu_attachment();
  void run_due_callbacks();

  static GLUI* current();
  static int create_subwindow(int parent_window, int entry);
  static void display_cb();
  static void reshape_cb(int w, int h);
  static void mouse_cb(int button, int state, int x, int y);
  static void motion_cb(int x, int y);
  static void entry_cb(int state);
  static void menu_status_cb(int status, int x, int y);
  static void menu_cb(int value);

  struct InputEvent;
  struct Impl;

  int parent_window_;
  int position_;
  int window_ = 0;
  int main_gfx_window_ = 0;
  std::vector<std::unique_ptr<GLUI_Control>> controls_;
  std::unique_ptr<GLUI_Panel> root_;
  std::unique_ptr<Impl> impl_;
  int content_w_ = 0;
  int content_h_ = 0;
  bool layout_dirty_ = true;
  bool in_frame_ = false;
  long redraws_ = 0;

  friend class GLUI_Control;
  friend class GLUI_Listbox;
};

// The one object that owns every GLUI subwindow.
class GLUI_Master_Object {
 public:
  // Creates a GLUI docked in the top-level window main_window, at GLUI_SUBWINDOW_BOTTOM or
  // GLUI_SUBWINDOW_RIGHT. Leaves main_window current.
  GLUI* create_glui_subwindow(int main_window, int position);
  // sync_live of every GLUI.
  void sync_live_all();
  // The part of the current main window that no subwindow covers, in GL window coordinates:
  // x is the width of subwindows on the left (none are), y the height of those at the bottom,
  // w and h what remains, each at least 0.
  void get_viewport_area(int* x, int* y, int* w, int* h);
  // Installs the layer's reshape on the current window: it re-docks the subwindows, then calls
  // reshape(width, height) with that window current.
  void set_glutReshapeFunc(void (*reshape)(int width, int height));
  // The smallest size of main_window in which every subwindow docked in it gets its whole
  // content, as the layout of its controls stands now: below it, controls are cut off.
  void smallest_main_size(int main_window, int* w, int* h) const;

  // The rest is the layer's own plumbing.
  GLUI* find_window(int glut_window) const;
  GLUI_Listbox* find_menu_owner(int menu) const;
  // Re-docks the subwindows of main_window in the next round of the main loop; when that
  // moves a subwindow and a reshape was installed, calls it with main_window current.
  void content_changed(int main_window);

 private:
  struct Docked {
    GLUI* glui;
    int x, y, w, h;  // GLUT window coordinates in the main window, y downwards
  };
  static void reshape_cb(int w, int h);
  static void dock_changed_cb(int unused);
  void dock_changed(int main_window);
  // Moves and sizes the subwindows of main_window, w by h; true if any of them changed.
  bool dock(int main_window, int w, int h);
  void main_size(int main_window, int* w, int* h) const;
  void free_area(int main_window, int w, int h, int* x, int* y, int* fw, int* fh) const;

  std::vector<Docked> docked_;
  // Main windows whose subwindows changed size since they were last docked.
  std::vector<int> undocked_;
  // Main window sizes as the last reshape gave them: {window, width, height}.
  std::vector<std::array<int, 3>> known_sizes_;
  void (*user_reshape_)(int, int) = nullptr;
};

extern GLUI_Master_Object GLUI_Master;
