// Start-up: the window, the one-time GL and model set-up, the callbacks.
#pragma once

// The initial size of the main window in pixels: 1024 by 680. The tools open their
// windows at this size unless told otherwise.
constexpr int INITIAL_WINDOW_WIDTH = 1024, INITIAL_WINDOW_HEIGHT = 680;
extern int window_width, window_height;
// The GLUT id of the main window; the panels are docked in it.
extern int main_window;

// main's steps up to the main loop, shared with the snapshot tool:
// - create_main_window: GLUT initialised with the command line, then a double-buffered
//   RGB window with depth buffer titled "Stratoscope (STS) ver. 0.91": at (50, 50),
//   window_width by window_height, unless -geometry says otherwise (take_geometry_option:
//   a malformed value is named and the default kept). GLUT takes its own options; any
//   other argument is named on standard error and ignored (warn_about_leftover_arguments).
// - open_main_window: create_main_window, build_panels, then the window's class, process,
//   icon and the minimum size the panels' layout needs for the desktop, then init. The
//   snapshot tool, whose picture is the drawing area alone, runs create_main_window and
//   init without the panels.
// - register_callbacks: display, mouse, motion and special_key with GLUT, then reshape
//   through GLUI_Master. Needs the main window current.
void create_main_window(int* argc, char** argv);
void open_main_window(int* argc, char** argv);
void register_callbacks();

// Runs GLUT's event handling until the main window has had its first reshape (at most a
// thousand rounds), as it has before the program's first frame. For the tools, tests and
// benchmarks that draw without the main loop; call it after register_callbacks.
void wait_for_first_reshape();

// The one-time set-up, in this order: depth and blending, lighting, stripe textures; the
// fault plane, lattice and noise (set_up_scene_model); the preset table; the GL sink of
// the scene's calls; the scene display list with the empty scene recorded into it.
// Needs the main window's GL context current. Call once.
void init();

// Rebuilds the scene for p1..p4 (oldest first), recording its GL calls into
// scene_display_list in place of the previous ones.
void record_scene(int p1, int p2, int p3, int p4);
