// Turning and zooming the view from the drawing area, and keeping the viewport and the
// aspect ratio in step with the window.
//
// Turning accumulates in view_angles (units of 90 degrees, only y changes); rotate_view
// applies what is not yet applied to view_rotation, multiplied on the right, so a step
// turns the block about its own vertical axis whatever the current view. Zooming moves
// the six orthographic bounds by 0.1.
#pragma once

struct ViewAngles {
  float x, y, z;
};
extern ViewAngles view_angles;     // accumulated turning
extern ViewAngles applied_angles;  // the part of view_angles already in view_rotation

// One turning step: 0.05 of 90 degrees, 4.5 degrees.
constexpr float VIEW_STEP = 0.05f;

// Applies view_angles - applied_angles to view_rotation (x, then y, then z), then
// refreshes the controls. Needs GL_MODELVIEW as the matrix mode, as it is between frames.
void rotate_view();

// One zoom step out (bounds widen by 0.1, refused once left is below -4.0) or in (bounds
// narrow by 0.1, refused once left is above -0.7). False when refused.
bool zoom_out_step();
bool zoom_in_step();

// glutSpecialFunc: left and right arrows turn by -/+ one step, up zooms out, down zooms
// in; a refused zoom changes nothing and returns at once. Any other key only calls
// rotate_view.
void special_key(int key, int x, int y);

// The window's reshape: the viewport covers the whole window, and the aspect ratio
// becomes width / height. A viewport of zero height keeps the previous aspect ratio, so
// the projection stays finite.
void reshape(int width, int height);
