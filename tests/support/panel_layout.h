// Where the program's controls are, as panel_layout_probe reports them: for tests that
// drive the real window and need to click its controls.
#pragma once

#include <map>
#include <string>

struct ControlRect {
  std::string side;  // "bottom" or "right": the subwindow it lies in
  int x = 0, y = 0, w = 0, h = 0;  // from the top-left corner of that subwindow
};

struct PanelLayout {
  int bottom_w = 0, bottom_h = 0, right_w = 0, right_h = 0;  // the panels' content sizes
  std::map<std::string, ControlRect> controls;               // by label, blanks kept
  std::map<std::string, ControlRect> rollouts;               // by label, as open
};

// Runs the probe at probe_path once (it needs the display) and reads what it prints; empty
// if it printed nothing.
PanelLayout read_panel_layout(const std::string& probe_path);
