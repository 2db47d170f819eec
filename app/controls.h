// The control panels and what the frame asks of them.
//
// The panels are two GLUI subwindows docked in the main window, bound to the renderer's
// live variables (display_mode, draw_cube, view_rotation, light_rotation,
// reset_view_requested). Until they are built, the functions below have nothing to act
// on and do nothing.
#pragma once

// Builds the bottom and the right subwindow with all their controls. main calls it right
// after creating the main window and before init; the main window is current again after.
void build_panels();

// Enables or disables the four process buttons and the undo and redo buttons from the
// process flags and the two stacks. The frame calls it every time it draws.
void refresh_button_states();

// Makes every control show the current value of its live variable (GLUI's sync_live_all).
// The frame calls it every time it draws, and rotate_view after turning the view.
void sync_controls();
