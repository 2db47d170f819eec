/*
 * Turns the probe's text into a PanelLayout: PANEL lines give the panel sizes, CONTROL and ROLLOUT
 * lines a rectangle and then a label.
 */
#include "panel_layout.h"

#include <sstream>

#include "x_session.h"

PanelLayout read_panel_layout(const std::string& probe_path) {
  PanelLayout l;
  int status = 0;
  std::istringstream in(x_session::run(probe_path + " 2>/dev/null", &status));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string kind, side;
    words >> kind >> side;
    if (kind == "PANEL") {
      int w = 0, h = 0;
      words >> w >> h;
      if (side == "bottom") l.bottom_w = w, l.bottom_h = h;
      if (side == "right") l.right_w = w, l.right_h = h;
    } else if (kind == "CONTROL" || kind == "ROLLOUT") {
      ControlRect r;
      r.side = side;
      words >> r.x >> r.y >> r.w >> r.h;
      std::string label;
      // What is left starts with the blank after h, which substr(1) drops.
      std::getline(words, label);
      // The label keeps its own blanks.
      if (!label.empty()) (kind == "CONTROL" ? l.controls : l.rollouts)[label.substr(1)] = r;
    }
  }
  return l;
}
