// A history of the history model (history/) drawn in the tools' window, with the program's
// own projection, light and camera, and the model's images as textures: the four sides,
// the top surface as a textured height field, an optional slice that cuts away the block
// in front of it (z above the slice), the cones that stand and the water.
#pragma once

#include "history/history_images.h"
#include "tools/picture.h"
#include "tools/scene_view.h"

// The images a history is drawn with: 256 x 256 texels per side and slice, the surface on
// a 65 x 65 grid, in the look of view.mode (Stripes for DISPLAY_STRIPES, else Solid).
struct HistoryImages {
  geo::Image sides[4];
  geo::Image slice;  // empty without a slice
  geo::Surface surface;
  std::vector<geo::Cone> cones;
  double water = -1.0;
  double slice_at = -1.0;  // the slice across z, or negative for none
};
HistoryImages history_images(const geo::History& h, int mode, double slice_at);

// Draws the images from view (view.sequence is not used: the recipes' block is left out),
// turned and zoomed as the arrow keys do, and reads the frame back. Needs the tool window
// (open_tool_window).
Picture draw_history_view(const HistoryImages& images, const SceneView& view);
