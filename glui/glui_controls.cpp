// The leaf controls: how each measures itself from its text and draws itself with ImGui at
// the place the layout gave it. Interactive controls write their live variable first and
// queue their callback, which the subwindow runs after the frame.
#include <GL/freeglut.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "glui/arcball.h"
#include "glui/glui.h"
#include "glui/glui_internal.h"

using glui_detail::Frame;
using glui_detail::Metrics;

namespace {

// Layout coordinates are whole pixels while ImGui takes floats, so this keeps the casts in one
// place.
ImVec2 at(int x, int y) { return ImVec2(float(x), float(y)); }

// Text vertically centred in a row of height h, greyed out when disabled.
void draw_text(Frame& frame, int x, int y, int h, const std::string& text, bool enabled) {
  // With a row of 19 and a text line of 13 the text starts 3 pixels down. A row lower than the
  // line gives a negative offset, and the text then starts above y.
  const Metrics& m = frame.metrics;
  ImU32 colour = ImGui::GetColorU32(enabled ? ImGuiCol_Text : ImGuiCol_TextDisabled);
  frame.draw->AddText(m.font, m.font_size, at(x, y + (h - m.line_h) / 2), colour, text.c_str());
}

}  // namespace

// ---- GLUI_Control --------------------------------------------------------------------------

GLUI_Control::GLUI_Control(GLUI* glui, GLUI_Panel* parent, const char* name, int id,
                           GLUI_Update_CB callback)
    : glui_(glui), parent_(parent), name_(name ? name : ""), id_(id), callback_(callback) {}

// The width set here is a lower bound: the measure() methods take it as a minimum, so a longer
// name still widens the control. Setting the same value again asks for no new layout.
void GLUI_Control::set_w(int w) {
  if (w == min_w_) return;
  min_w_ = w;
  relayout();
}

void GLUI_Control::set_h(int h) {
  if (h == min_h_) return;
  min_h_ = h;
  relayout();
}

// A null name leaves the old one in place unless misuse() aborts. A changed name needs a relayout
// and not just a redraw, because measure() derives the width from it.
void GLUI_Control::set_name(const char* name) {
  if (!name) {
    glui_detail::misuse("set_name", "name is null");
    return;
  }
  if (name_ == name) return;
  name_ = name;
  relayout();
}

// Enabling changes only how the control looks and reacts, not its size, so a redraw is enough.
void GLUI_Control::enable() {
  if (enabled_) return;
  enabled_ = true;
  redraw();
}

void GLUI_Control::disable() {
  if (!enabled_) return;
  enabled_ = false;
  redraw();
}

// Any of the pointers may be null when the caller doesn't need that value.
void GLUI_Control::get_rect(int* x, int* y, int* w, int* h) const {
  if (x) *x = x_;
  if (y) *y = y_;
  if (w) *w = w_;
  if (h) *h = h_;
}

// A control shows only if neither it nor a panel above it is hidden and each of those panels shows
// its children. children_shown() is asked of the ancestors only, so a panel that conceals its
// children can still be shown itself.
bool GLUI_Control::is_shown() const {
  if (hidden) return false;
  for (const GLUI_Panel* p = parent_; p; p = p->parent_) {
    if (p->hidden || !p->children_shown()) return false;
  }
  return true;
}

// Disabling a panel leaves the enabled_ flags of its children alone. The state is worked out here
// by walking up, so the children regain their own settings once the panel is enabled again.
bool GLUI_Control::is_usable() const {
  if (!enabled_) return false;
  for (const GLUI_Panel* p = parent_; p; p = p->parent_) {
    if (!p->enabled_) return false;
  }
  return true;
}

void GLUI_Control::place(int x, int y) {
  x_ = x;
  y_ = y;
}

// Only queues the control, so callers must have stored the new value in value_ and the live
// variable before this. Without a callback nothing is queued.
void GLUI_Control::notify(Frame&) {
  if (callback_) glui_->queue_callback(this);
}

void GLUI_Control::relayout() { glui_->request_relayout(); }

void GLUI_Control::redraw() { glui_->request_redraw(); }

// ---- GLUI_StaticText ------------------------------------------------------------------------

GLUI_StaticText::GLUI_StaticText(GLUI* glui, GLUI_Panel* parent, const char* name)
    : GLUI_Control(glui, parent, name, -1, nullptr) {}

void GLUI_StaticText::measure(const Metrics& m) {
  w_ = std::max(min_w_, m.text_w(name_));
  h_ = std::max(min_h_, m.frame_h);
}

void GLUI_StaticText::draw(Frame& frame) { draw_text(frame, x_, y_, h_, name_, enabled_); }

// ---- GLUI_Button ----------------------------------------------------------------------------

GLUI_Button::GLUI_Button(GLUI* glui, GLUI_Panel* parent, const char* name, int id,
                         GLUI_Update_CB callback)
    : GLUI_Control(glui, parent, name, id, callback) {}

// With the default metrics a 50 pixel name needs 50 + 16 = 66 and gets the minimum of 84, while a
// 100 pixel name gets 116.
void GLUI_Button::measure(const Metrics& m) {
  w_ = std::max({min_w_, m.button_min_w, m.text_w(name_) + 2 * m.pad_x});
  h_ = std::max(min_h_, m.frame_h);
}

void GLUI_Button::draw(Frame& frame) {
  ImGui::SetCursorScreenPos(at(x_, y_));
  // ImGui derives a widget's identity from its label and the id stack. Pushing the object's
  // address keeps two buttons of the same name apart; each push needs its pop, and BeginDisabled()
  // its EndDisabled(), even when enabled.
  ImGui::PushID(this);
  ImGui::BeginDisabled(!enabled_);
  // "##" keeps labels that ImGui would otherwise read as an id suffix printable.
  std::string label = name_ + "##b";
  if (ImGui::Button(label.c_str(), at(w_, h_))) notify(frame);
  ImGui::EndDisabled();
  ImGui::PopID();
}

// ---- GLUI_Separator, GLUI_Column ------------------------------------------------------------

GLUI_Separator::GLUI_Separator(GLUI* glui, GLUI_Panel* parent)
    : GLUI_Control(glui, parent, "", -1, nullptr) {}

// A separator asks for no width beyond one set with set_w(), so it doesn't widen what contains it.
void GLUI_Separator::measure(const Metrics& m) {
  w_ = min_w_;
  h_ = std::max(min_h_, m.separator_h);
}

// A dark line with a light one directly below looks like an engraved groove. At the default height
// of 7 they lie 3 and 4 pixels below y_.
void GLUI_Separator::draw(Frame& frame) {
  float y = float(y_ + h_ / 2);
  frame.draw->AddLine(ImVec2(float(x_), y), ImVec2(float(x_ + w_), y),
                      glui_detail::colour_dark_edge());
  frame.draw->AddLine(ImVec2(float(x_), y + 1), ImVec2(float(x_ + w_), y + 1),
                      glui_detail::colour_light_edge());
}

GLUI_Column::GLUI_Column(GLUI* glui, GLUI_Panel* parent, int draw_bar)
    : GLUI_Control(glui, parent, "", -1, nullptr), draw_bar_(draw_bar != 0) {}

// A column break takes no room itself. Since draw() skips a height of zero, the bar appears only
// if h_ is raised after this has run.
void GLUI_Column::measure(const Metrics&) {
  w_ = 0;
  h_ = 0;
}

void GLUI_Column::draw(Frame& frame) {
  if (!draw_bar_ || h_ <= 0) return;
  float x = float(x_);
  frame.draw->AddLine(ImVec2(x, float(y_)), ImVec2(x, float(y_ + h_)),
                      glui_detail::colour_dark_edge());
  frame.draw->AddLine(ImVec2(x + 1, float(y_)), ImVec2(x + 1, float(y_ + h_)),
                      glui_detail::colour_light_edge());
}

// ---- GLUI_Checkbox --------------------------------------------------------------------------

GLUI_Checkbox::GLUI_Checkbox(GLUI* glui, GLUI_Panel* parent, const char* name, int* live_var,
                             int id, GLUI_Update_CB callback)
    : GLUI_Control(glui, parent, name, id, callback),
      live_(live_var),
      value_(live_var ? *live_var : 0) {}

void GLUI_Checkbox::measure(const Metrics& m) {
  // The box is a square of frame_h, followed by a gap of 4: a 50 pixel name gives 19 + 4 + 50 =
  // 73.
  w_ = std::max(min_w_, m.frame_h + 4 + m.text_w(name_));
  h_ = std::max(min_h_, m.frame_h);
}

void GLUI_Checkbox::draw(Frame& frame) {
  // The ImGui check box is frame_h high, so it is centred when set_h() made the row higher: a row
  // of 29 puts it 5 pixels down.
  ImGui::SetCursorScreenPos(at(x_, y_ + (h_ - frame.metrics.frame_h) / 2));
  ImGui::PushID(this);
  ImGui::BeginDisabled(!enabled_);
  bool ticked = value_ != 0;
  std::string label = name_ + "##c";
  if (ImGui::Checkbox(label.c_str(), &ticked)) {
    // Any nonzero value shows as ticked, but a click stores just 0 or 1. A live value of 5 becomes
    // 0 on the first click and 1 on the next.
    value_ = ticked ? 1 : 0;
    if (live_) *live_ = value_;
    notify(frame);
  }
  ImGui::EndDisabled();
  ImGui::PopID();
}

// value_ holds the last value seen, so a difference means the program changed its variable. Clicks
// write both and are therefore not reported here. The result tells whether anything changed; no
// callback is queued.
bool GLUI_Checkbox::sync_live() {
  if (!live_ || *live_ == value_) return false;
  value_ = *live_;
  return true;
}

// ---- GLUI_RadioButton -----------------------------------------------------------------------

GLUI_RadioButton::GLUI_RadioButton(GLUI* glui, GLUI_RadioGroup* group, const char* name, int index)
    : GLUI_Control(glui, group, name, -1, nullptr), group_(group), index_(index) {}

void GLUI_RadioButton::measure(const Metrics& m) {
  w_ = std::max(min_w_, m.frame_h + 4 + m.text_w(name_));
  h_ = std::max(min_h_, m.frame_h);
}

void GLUI_RadioButton::draw(Frame& frame) {
  ImGui::SetCursorScreenPos(at(x_, y_ + (h_ - frame.metrics.frame_h) / 2));
  ImGui::PushID(this);
  ImGui::BeginDisabled(!enabled_);
  std::string label = name_ + "##r";
  // The button keeps no state of its own: the group's value_ decides which one is marked, and
  // select() is left to handle the press. That is why it is built with id -1 and no callback.
  if (ImGui::RadioButton(label.c_str(), group_->value_ == index_)) group_->select(index_, frame);
  ImGui::EndDisabled();
  ImGui::PopID();
}

// ---- GLUI_Rotation --------------------------------------------------------------------------

namespace {

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// One great circle of the ball, turned by m; the half facing away is left out.
void draw_great_circle(ImDrawList* draw, const float m[16], ImVec2 centre, float radius, int axis,
                       ImU32 colour) {
  const int steps = 40;
  ImVec2 prev;
  bool prev_front = false;
  // Forty steps of 9 degrees; the loop includes i == steps to return to the starting angle and
  // close the circle.
  for (int i = 0; i <= steps; ++i) {
    float a = 6.2831853f * float(i) / float(steps);
    float c = std::cos(a), s = std::sin(a);
    // The axis is the coordinate held at zero, so axis 0 gives the circle in the y-z plane.
    glui_detail::BallPoint p = axis == 0   ? glui_detail::BallPoint{0, c, s}
                               : axis == 1 ? glui_detail::BallPoint{c, 0, s}
                                           : glui_detail::BallPoint{c, s, 0};
    glui_detail::BallPoint q = glui_detail::transform(m, p);
    // Screen y grows downward while the ball's y grows upward, hence the minus.
    ImVec2 pt(centre.x + radius * q.x, centre.y - radius * q.y);
    // The limit lies slightly behind the rim so that the lines run up to the ball's edge. A
    // segment is drawn only if both its ends pass.
    bool front = q.z >= -0.05f;
    if (i > 0 && front && prev_front) draw->AddLine(prev, pt, colour, 1.5f);
    prev = pt;
    prev_front = front;
  }
}

// A shaded ball lit from the upper left, with three great circles that turn with the matrix.
void draw_ball(ImDrawList* draw, const float m[16], ImVec2 centre, float radius) {
  const int rings = 12;
  // The discs must go from large and dark to small and bright, as each covers part of the last.
  // The first has the full radius and shade 0.35, the twelfth about 0.22 of the radius and shade
  // 0.9. The radius shrinks faster than the centre moves, so none sticks out of the ball.
  for (int i = 0; i < rings; ++i) {
    float t = float(i) / float(rings);
    float r = radius * (1.0f - t * 0.85f);
    ImVec2 c(centre.x - radius * 0.35f * t, centre.y - radius * 0.35f * t);
    float shade = 0.35f + 0.6f * t;
    draw->AddCircleFilled(c, r, ImGui::GetColorU32(ImVec4(shade * 0.8f, shade * 0.85f, shade, 1)),
                          32);
  }
  draw->AddCircle(centre, radius, ImGui::GetColorU32(ImVec4(0.15f, 0.15f, 0.2f, 1)), 32);
  draw_great_circle(draw, m, centre, radius * 0.98f, 0,
                    ImGui::GetColorU32(ImVec4(0.6f, 0.1f, 0.1f, 1)));
  draw_great_circle(draw, m, centre, radius * 0.98f, 1,
                    ImGui::GetColorU32(ImVec4(0.1f, 0.45f, 0.1f, 1)));
  draw_great_circle(draw, m, centre, radius * 0.98f, 2,
                    ImGui::GetColorU32(ImVec4(0.1f, 0.1f, 0.6f, 1)));
}

}  // namespace

GLUI_Rotation::GLUI_Rotation(GLUI* glui, GLUI_Panel* parent, const char* name, float* live_var,
                             int id, GLUI_Update_CB callback)
    : GLUI_Control(glui, parent, name, id, callback), live_(live_var) {
  // A live variable must point to 16 floats, all of which are read here; without one the ball
  // starts unturned.
  std::memcpy(value_, live_var ? live_var : kIdentity, sizeof value_);
  std::memcpy(drag_start_, value_, sizeof drag_start_);
  drag_from_[0] = drag_from_[1] = 0.0f;
  drag_from_[2] = 1.0f;
}

void GLUI_Rotation::get_float_array_val(float* out16) const {
  std::memcpy(out16, value_, sizeof value_);
}

void GLUI_Rotation::measure(const Metrics& m) {
  // draw() takes the ball's size from here, so a layout has to come before the first drawing. By
  // default the height is 52 + 2 + 13 = 67, with the name below the ball.
  ball_ = m.ball;
  w_ = std::max({min_w_, ball_, m.text_w(name_)});
  h_ = std::max(min_h_, ball_ + 2 + m.line_h);
}

void GLUI_Rotation::draw(Frame& frame) {
  const Metrics& m = frame.metrics;
  // One pixel less than half the size leaves room for the outline: 25 for a ball of 52.
  float radius = ball_ * 0.5f - 1.0f;
  ImVec2 centre(float(x_) + w_ * 0.5f, float(y_) + ball_ * 0.5f);

  ImGui::SetCursorScreenPos(ImVec2(centre.x - ball_ * 0.5f, float(y_)));
  ImGui::PushID(this);
  ImGui::BeginDisabled(!enabled_);
  // The invisible button captures the mouse on a press and stays active until release, so a drag
  // goes on when the pointer leaves the ball.
  ImGui::InvisibleButton("##ball", at(ball_, ball_));
  ImVec2 mouse = ImGui::GetIO().MousePos;
  if (ImGui::IsItemActivated()) {
    // The matrix and the point under the pointer are frozen at the press; the rest of the drag is
    // measured against them.
    std::memcpy(drag_start_, value_, sizeof value_);
    glui_detail::BallPoint p =
        glui_detail::ball_point(mouse.x, mouse.y, centre.x, centre.y, radius);
    drag_from_[0] = p.x;
    drag_from_[1] = p.y;
    drag_from_[2] = p.z;
  } else if (ImGui::IsItemActive()) {
    glui_detail::BallPoint from{drag_from_[0], drag_from_[1], drag_from_[2]};
    glui_detail::BallPoint to =
        glui_detail::ball_point(mouse.x, mouse.y, centre.x, centre.y, radius);
    float turn[16], next[16];
    glui_detail::rotation_between(from, to, turn);
    // The turn spans the whole way from the press to the present pointer, so it is applied to
    // drag_start_. Applied to value_, it would add the earlier part of the drag again in each
    // frame.
    glui_detail::multiply(turn, drag_start_, next);
    // Holding the pointer still gives the same matrix, and then neither the live variable is
    // written nor a callback queued.
    if (std::memcmp(next, value_, sizeof value_) != 0) {
      std::memcpy(value_, next, sizeof value_);
      if (live_) std::memcpy(live_, value_, sizeof value_);
      notify(frame);
    }
  }
  // Drawn after the drag is handled, so the ball shows this frame's matrix, and before
  // EndDisabled(), whose reduced alpha also dims these colours.
  draw_ball(frame.draw, value_, centre, radius);
  ImGui::EndDisabled();
  ImGui::PopID();

  int text_w = m.text_w(name_);
  draw_text(frame, x_ + (w_ - text_w) / 2, y_ + ball_ + 2, m.line_h, name_, enabled_);
}

bool GLUI_Rotation::sync_live() {
  // Comparing bytes instead of floats means a NaN in the matrix doesn't count as a change every
  // time.
  if (!live_ || std::memcmp(live_, value_, sizeof value_) == 0) return false;
  std::memcpy(value_, live_, sizeof value_);
  return true;
}

// ---- GLUI_Listbox ---------------------------------------------------------------------------

GLUI_Listbox::GLUI_Listbox(GLUI* glui, GLUI_Panel* parent, const char* name, int* live_var, int id,
                           GLUI_Update_CB callback)
    : GLUI_Control(glui, parent, name, id, callback),
      live_(live_var),
      value_(live_var ? *live_var : 0) {}

int GLUI_Listbox::create_menu() {
  // The menu is made once, on first demand, with the items present by then; add_item() appends
  // later ones itself. GLUT adds entries to the current menu, so the caller's current menu is put
  // back afterwards.
  if (menu_) return menu_;
  int previous = glutGetMenu();
  menu_ = glui_detail::create_menu(GLUI::menu_cb);
  for (const Item& item : items_) glutAddMenuEntry(item.text.c_str(), item.id);
  if (previous) glutSetMenu(previous);
  return menu_;
}

int GLUI_Listbox::add_item(int id, const char* text) {
  if (!text) {
    glui_detail::misuse("add_item", "text is null");
    return false;
  }
  for (const Item& item : items_) {
    // Ids must be unique because value_ stores only the id: current_text() would find just the
    // first of two equal ones.
    if (item.id == id) {
      glui_detail::misuse("add_item", "an item with this id is already in the list box");
      return false;
    }
  }
  items_.push_back({id, text});
  if (menu_) {
    int previous = glutGetMenu();
    glutSetMenu(menu_);
    glutAddMenuEntry(text, id);
    if (previous) glutSetMenu(previous);
  }
  relayout();
  return true;
}

// Runs the callback at once, whereas choose() queues it. In both the live variable already holds
// the new id when the callback runs.
void GLUI_Listbox::pick(int item_id) {
  set_choice(item_id);
  glui_->run_callback(this);
}

void GLUI_Listbox::choose(int item_id) {
  set_choice(item_id);
  glui_->queue_callback(this);
}

// The id is not checked against the items; an unknown one shows as an empty box. A redraw is
// enough since the box is sized for its widest item, not the current one.
void GLUI_Listbox::set_choice(int item_id) {
  value_ = item_id;
  if (live_) *live_ = value_;
  redraw();
}

const char* GLUI_Listbox::current_text() const {
  for (const Item& item : items_) {
    if (item.id == value_) return item.text.c_str();
  }
  return "";
}

// The label is not part of the box, and the right and bottom edges are exclusive. With x_ 10,
// label_w_ 54 and w_ 200, x counts from 64 to 209.
bool GLUI_Listbox::box_contains(int x, int y) const {
  int box_x = x_ + label_w_;
  return x >= box_x && x < x_ + w_ && y >= y_ && y < y_ + h_;
}

void GLUI_Listbox::measure(const Metrics& m) {
  int widest = 0;
  for (const Item& item : items_) widest = std::max(widest, m.text_w(item.text));
  label_w_ = m.text_w(name_) + 4;
  // Room for the widest item, padding on both sides and a square for the arrow: 60 + 16 + 19 = 95
  // for a 60 pixel item. Extra width from set_w() goes to the box, as draw() extends it to the
  // control's right edge.
  int box_w = widest + 2 * m.pad_x + m.frame_h;
  w_ = std::max(min_w_, label_w_ + box_w);
  h_ = std::max(min_h_, m.frame_h);
}

void GLUI_Listbox::draw(Frame& frame) {
  const Metrics& m = frame.metrics;
  // The label picks its own disabled colour, so it is drawn before BeginDisabled(); inside it
  // would be dimmed twice.
  draw_text(frame, x_, y_, h_, name_, enabled_);

  ImVec2 box_min = at(x_ + label_w_, y_ + (h_ - m.frame_h) / 2);
  ImVec2 box_max(float(x_ + w_), box_min.y + float(m.frame_h));
  ImGui::SetCursorScreenPos(box_min);
  ImGui::PushID(this);
  ImGui::BeginDisabled(!enabled_);
  // Only for the hover highlight: the press itself opens the GLUT menu attached on hover.
  ImGui::InvisibleButton("##box", ImVec2(box_max.x - box_min.x, box_max.y - box_min.y));
  ImU32 fill =
      ImGui::GetColorU32(ImGui::IsItemHovered() ? ImGuiCol_FrameBgHovered : ImGuiCol_FrameBg);
  frame.draw->AddRectFilled(box_min, box_max, fill);
  frame.draw->AddRect(box_min, box_max, ImGui::GetColorU32(ImGuiCol_Border));
  ImU32 text = ImGui::GetColorU32(ImGuiCol_Text);
  frame.draw->AddText(m.font, m.font_size,
                      ImVec2(box_min.x + m.pad_x, box_min.y + (m.frame_h - m.line_h) / 2), text,
                      current_text());
  // A small downward arrow at the right end.
  float ax = box_max.x - m.frame_h * 0.5f, ay = box_min.y + m.frame_h * 0.5f, s = m.frame_h * 0.2f;
  frame.draw->AddTriangleFilled(ImVec2(ax - s, ay - s * 0.6f), ImVec2(ax + s, ay - s * 0.6f),
                                ImVec2(ax, ay + s * 0.8f), text);
  ImGui::EndDisabled();
  ImGui::PopID();
}

// Takes over an id the program wrote to its variable, without running the callback.
bool GLUI_Listbox::sync_live() {
  if (!live_ || *live_ == value_) return false;
  value_ = *live_;
  return true;
}
