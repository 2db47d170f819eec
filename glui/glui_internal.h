// Shared by the layer's sources only: layout metrics, the per-frame drawing context and the
// misuse check.
#pragma once

#include <imgui.h>

#include <string>

#include "glui/glui.h"

namespace glui_detail {

// Pixel sizes of the layout, taken from the subwindow's ImGui font so that layout can run
// before the first frame (the subwindow's size must be known when it is docked).
struct Metrics {
  ImFont* font = nullptr;
  float font_size = 13.0f;
  int line_h = 13;     // one line of text
  int frame_h = 19;    // a button, a check box, a list box
  int pad_x = 8;       // text inside a button or list box
  int spacing_y = 3;   // between controls of a column
  int column_gap = 8;  // between columns
  int panel_pad = 6;   // inside a panel's frame
  int separator_h = 7;
  int button_min_w = 84;
  int ball = 52;   // diameter of a rotation control
  int margin = 4;  // from the subwindow's edge to its content
  int text_w(const std::string& text) const;
};

// What a control's draw() may use. Drawing happens inside the subwindow's one ImGui window,
// which covers the subwindow, so window and subwindow pixel coordinates are the same.
struct Frame {
  GLUI* glui;
  const Metrics& metrics;
  ImDrawList* draw;
};

// Reports misuse of the interface. With checks compiled in (debug builds, or GLUI_CHECKED)
// it prints "GLUI misuse: <call>: <what>" to stderr and aborts; otherwise it does nothing and
// the caller takes its documented fallback.
void misuse(const char* call, const char* what);

// The list boxes' menus (glui_menus.cpp). note_window tells of a GLUT window the layer knows
// of; create_menu makes a GLUT menu (current afterwards, as with glutCreateMenu) and finds its
// window; menu_opened and menu_closed follow GLUT's menu status.
void note_window(int window);
int create_menu(void (*callback)(int value));
void menu_opened(int menu);
void menu_closed();

// Colours of the panels, in the grey of classic toolkits.
ImU32 colour_background();
ImU32 colour_light_edge();
ImU32 colour_dark_edge();

}  // namespace glui_detail
