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

// The button of the last press in the drawing area (GLUT's number), and the pointer's
// window position (y downwards) at that press or at the last motion event handled.
extern int drag_button;
extern int last_x, last_y;

// One turning step: 0.05 of 90 degrees, 4.5 degrees.
constexpr float VIEW_STEP = 0.05f;

// Applies view_angles - applied_angles to view_rotation (x, then y, then z), then
// refreshes the controls. Needs GL_MODELVIEW as the matrix mode, as it is between frames.
void rotate_view();

// One zoom step out (bounds widen by 0.1, refused once left is below -4.0) or in (bounds
// narrow by 0.1, refused once left is above -0.7). False when refused.
bool zoom_out_step();
bool zoom_in_step();

// glutMouseFunc: a press remembers its button and position; a release changes nothing.
void mouse(int button, int state, int x, int y);

// glutMotionFunc, while a button is held: with the left button, a move left or right turns
// by one step (-/+), however far it went; with the right button, a move up zooms out and a
// move down zooms in by one step. A refused zoom step returns at once, keeping the last
// position. Otherwise the position is remembered and rotate_view applies the turn.
void motion(int x, int y);

// glutSpecialFunc: left and right arrows turn by -/+ one step, up zooms out, down zooms
// in; a refused zoom changes nothing and returns at once. Any other key only calls
// rotate_view.
void special_key(int key, int x, int y);

// The main window's reshape, installed through GLUI_Master so that the panels are docked
// first: the viewport is the drawing area the panels leave free (its size, not the
// arguments, counts), and the aspect ratio becomes its width / height. A drawing area of
// zero height keeps the previous aspect ratio, so the projection stays finite.
void reshape(int width, int height);
