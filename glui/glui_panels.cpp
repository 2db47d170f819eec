// Containers: panels, rollouts and radio groups. A container stacks its children top to bottom
// in creation order; each GLUI_Column child starts a new column to the right. Children are
// laid out even inside a closed rollout, so that opening it needs no new measurements and a
// rollout keeps its width.
#include <algorithm>

#include "glui/glui.h"
#include "glui/glui_internal.h"

using glui_detail::Frame;
using glui_detail::Metrics;

namespace {

ImVec2 at(int x, int y) { return ImVec2(float(x), float(y)); }

// An etched frame (dark line with a light line inside), or a raised one (light top and left,
// dark bottom and right).
void draw_frame(ImDrawList* draw, int x0, int y0, int x1, int y1, bool raised) {
  // The bounds are inclusive: x1 and y1 name the last column and row of the frame, which is why
  // callers pass x + w - 1 and y + h - 1.
  ImU32 light = glui_detail::colour_light_edge(), dark = glui_detail::colour_dark_edge();
  if (raised) {
    draw->AddLine(at(x0, y0), at(x1, y0), light);
    draw->AddLine(at(x0, y0), at(x0, y1), light);
    draw->AddLine(at(x0, y1), at(x1 + 1, y1), dark);
    draw->AddLine(at(x1, y0), at(x1, y1), dark);
    return;
  }
  draw->AddRect(at(x0, y0), at(x1, y1), dark);
  // AddRect stops a pixel short of its far corner, so the dark edges end at x1 - 1 and y1 - 1, and
  // this copy, moved by one pixel, puts the light ones on x1 and y1, still within the bounds.
  draw->AddRect(at(x0 + 1, y0 + 1), at(x1 + 1, y1 + 1), light);
}

}  // namespace

// ---- GLUI_Panel -----------------------------------------------------------------------------

GLUI_Panel::GLUI_Panel(GLUI* glui, GLUI_Panel* parent, const char* name, int type)
    : GLUI_Control(glui, parent, name, -1, nullptr), type_(type) {}

// Measures each child before using its size, then records its offset from the top left of the
// children's area; place_children() adds those offsets later. With a gap of 8, columns 100 and 60
// wide put the bar at 104, the second column at 108, and make children_w_ 168. The hidden flag is
// not looked at here, only when drawing.
void GLUI_Panel::measure_children(const Metrics& m) {
  const size_t n = children_.size();
  child_dx_.assign(n, 0);
  child_dy_.assign(n, 0);
  int column_x = 0, column_w = 0, column_h = 0, tallest = 0;
  size_t column_begin = 0;

  // Stretches the separators and framed panels of the column just finished to its width.
  auto close_column = [&](size_t end) {
    for (size_t i = column_begin; i < end; ++i) {
      // Can only be done once the column is complete, since a later, wider child would still raise
      // column_w.
      if (children_[i]->fills_column()) children_[i]->stretch(column_w);
    }
    tallest = std::max(tallest, column_h);
  };
  single_column_ = true;

  for (size_t i = 0; i < n; ++i) {
    GLUI_Control* child = children_[i];
    child->measure(m);
    if (child->is_column()) {
      single_column_ = false;
      // Must come before the lines below move column_x and clear the column's width and height,
      // which it still needs.
      close_column(i);
      column_x += column_w + m.column_gap;
      child_dx_[i] = column_x - m.column_gap / 2;
      column_w = column_h = 0;
      column_begin = i + 1;
      continue;
    }
    // The gap goes between controls, not above the first: two controls 19 high with a spacing of 3
    // land at 0 and 22, and the column is 41 high.
    if (column_h > 0) column_h += m.spacing_y;
    child_dx_[i] = column_x;
    child_dy_[i] = column_h;
    column_h += child->h_;
    column_w = std::max(column_w, child->w_);
  }
  close_column(n);
  children_w_ = column_x + column_w;
  children_h_ = tallest;
  // A bar is as high as the tallest column, which is known only after the last column has been
  // closed.
  for (GLUI_Control* child : children_) {
    if (child->is_column()) child->h_ = children_h_;
  }
}

// With the default metrics, a named panel around children of 100 by 40 gets inset_y_ = 13 + 3 + 2
// = 18, a height of 18 + 40 + 6 = 64 and a width of 112, or more if the name needs it.
void GLUI_Panel::measure(const Metrics& m) {
  measure_children(m);
  if (type_ == GLUI_PANEL_NONE) {
    inset_x_ = inset_y_ = 0;
    w_ = children_w_;
    h_ = children_h_;
  } else {
    // The name sits in the frame's top edge, so the children start below a line of text.
    inset_x_ = m.panel_pad;
    inset_y_ = name_.empty() ? m.panel_pad : m.line_h + m.panel_pad / 2 + 2;
    int title_w = name_.empty() ? 0 : m.text_w(name_) + 4 * m.panel_pad;
    w_ = std::max(children_w_ + 2 * m.panel_pad, title_w);
    h_ = inset_y_ + children_h_ + m.panel_pad;
  }
  w_ = std::max(w_, min_w_);
  h_ = std::max(h_, min_h_);
}

// Only widens; the next measure() computes the width afresh, so a panel can shrink again.
void GLUI_Panel::stretch(int w) {
  if (w <= w_) return;
  w_ = w;
  // With several columns the offsets are already fixed, so extra width stays empty at the right
  // instead of widening a child into the next column.
  if (!single_column_) return;
  int inner = w_ - 2 * inset_x_;
  for (GLUI_Control* child : children_) {
    if (child->fills_column()) child->stretch(inner);
  }
}

// Needs the insets and offsets of a preceding measure().
void GLUI_Panel::place(int x, int y) {
  GLUI_Control::place(x, y);
  place_children(x + inset_x_, y + inset_y_);
}

void GLUI_Panel::place_children(int x, int y) {
  for (size_t i = 0; i < children_.size(); ++i)
    children_[i]->place(x + child_dx_[i], y + child_dy_[i]);
}

void GLUI_Panel::draw_children(Frame& frame) {
  if (!children_shown()) return;
  // Disabling nests in ImGui: passing false here does not re-enable controls inside a disabled
  // outer panel.
  ImGui::BeginDisabled(!enabled_);
  for (GLUI_Control* child : children_) {
    if (!child->hidden) child->draw(frame);
  }
  ImGui::EndDisabled();
}

void GLUI_Panel::draw(Frame& frame) {
  if (type_ != GLUI_PANEL_NONE) {
    const Metrics& m = frame.metrics;
    // The frame's top line runs through the middle of the name, and the filled rectangle below
    // then blanks the stretch of line behind the text.
    int top = name_.empty() ? y_ : y_ + m.line_h / 2;
    draw_frame(frame.draw, x_, top, x_ + w_ - 1, y_ + h_ - 1, type_ == GLUI_PANEL_RAISED);
    if (!name_.empty()) {
      int tx = x_ + 2 * m.panel_pad, tw = m.text_w(name_);
      frame.draw->AddRectFilled(at(tx - 2, y_), at(tx + tw + 2, y_ + m.line_h + 1),
                                glui_detail::colour_background());
      ImU32 colour = ImGui::GetColorU32(enabled_ ? ImGuiCol_Text : ImGuiCol_TextDisabled);
      frame.draw->AddText(m.font, m.font_size, at(tx, y_), colour, name_.c_str());
    }
  }
  draw_children(frame);
}

// ---- GLUI_Rollout ---------------------------------------------------------------------------

GLUI_Rollout::GLUI_Rollout(GLUI* glui, GLUI_Panel* parent, const char* name, int open)
    : GLUI_Panel(glui, parent, name, GLUI_PANEL_EMBOSSED), open_(open != 0) {}

void GLUI_Rollout::open() {
  if (open_) return;
  open_ = true;
  relayout();
}

void GLUI_Rollout::close() {
  if (!open_) return;
  open_ = false;
  relayout();
}

// The width counts the children even when closed; only the height depends on open_. Children 40
// high give 19 + 3 + 40 + 6 = 68 when open and 19 when closed, where min_h_ is ignored.
void GLUI_Rollout::measure(const Metrics& m) {
  measure_children(m);
  header_h_ = m.frame_h;
  inset_x_ = m.panel_pad;
  inset_y_ = header_h_ + m.spacing_y;
  w_ = std::max({min_w_, children_w_ + 2 * m.panel_pad, m.text_w(name_) + m.frame_h + 2 * m.pad_x});
  h_ = open_ ? std::max(min_h_, inset_y_ + children_h_ + m.panel_pad) : header_h_;
}

void GLUI_Rollout::draw(Frame& frame) {
  const Metrics& m = frame.metrics;
  ImGui::SetCursorScreenPos(at(x_, y_));
  // Every rollout's header has the same label, so the object's address keeps their ImGui ids
  // apart.
  ImGui::PushID(this);
  ImGui::BeginDisabled(!enabled_);
  if (ImGui::InvisibleButton("##header", at(w_, header_h_))) {
    open_ = !open_;
    relayout();
  }
  // These queries refer to the last ImGui item, so no other item may come between the button and
  // here. Active is tested first because a held header is usually hovered too.
  ImU32 fill = ImGui::GetColorU32(ImGui::IsItemActive()    ? ImGuiCol_ButtonActive
                                  : ImGui::IsItemHovered() ? ImGuiCol_ButtonHovered
                                                           : ImGuiCol_Button);
  frame.draw->AddRectFilled(at(x_, y_), at(x_ + w_, y_ + header_h_), fill);
  draw_frame(frame.draw, x_, y_, x_ + w_ - 1, y_ + header_h_ - 1, true);
  ImU32 text = ImGui::GetColorU32(enabled_ ? ImGuiCol_Text : ImGuiCol_TextDisabled);
  // Arrow down when open, to the right when closed.
  float cx = x_ + m.frame_h * 0.5f, cy = y_ + header_h_ * 0.5f, s = m.frame_h * 0.22f;
  if (open_) {
    frame.draw->AddTriangleFilled(ImVec2(cx - s, cy - s * 0.6f), ImVec2(cx + s, cy - s * 0.6f),
                                  ImVec2(cx, cy + s * 0.8f), text);
  } else {
    frame.draw->AddTriangleFilled(ImVec2(cx - s * 0.6f, cy - s), ImVec2(cx - s * 0.6f, cy + s),
                                  ImVec2(cx + s * 0.8f, cy), text);
  }
  frame.draw->AddText(m.font, m.font_size, at(x_ + m.frame_h, y_ + (header_h_ - m.line_h) / 2),
                      text, name_.c_str());
  // Closed before the children are drawn, as draw_children() opens a disabled block of its own.
  ImGui::EndDisabled();
  ImGui::PopID();
  if (open_) {
    draw_frame(frame.draw, x_, y_ + header_h_, x_ + w_ - 1, y_ + h_ - 1, false);
    draw_children(frame);
  }
}

// ---- GLUI_RadioGroup ------------------------------------------------------------------------

GLUI_RadioGroup::GLUI_RadioGroup(GLUI* glui, GLUI_Panel* parent, int* live_var, int id,
                                 GLUI_Update_CB callback)
    : GLUI_Panel(glui, parent, "", GLUI_PANEL_NONE),
      live_(live_var),
      value_(live_var ? *live_var : 0) {
  // The panel constructor passes on -1 and no callback, so the group's own are set afterwards.
  id_ = id;
  callback_ = callback;
}

// The live variable is written before notify(), so the program's callback finds the new value
// there. Picking the index already selected notifies as well.
void GLUI_RadioGroup::select(int index, Frame& frame) {
  value_ = index;
  if (live_) *live_ = value_;
  notify(frame);
}

// Takes over a value the program wrote to its variable, without notifying it; true tells
// GLUI::sync_live() that a redraw is needed. After select() both values agree, so a click is not
// reported as a change.
bool GLUI_RadioGroup::sync_live() {
  if (!live_ || *live_ == value_) return false;
  value_ = *live_;
  return true;
}
