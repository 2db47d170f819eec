// The program's main window as the command-line tools use it: without the control panels,
// its drawing area alone, and a scene drawn in it through the program's own start-up,
// scene recording, arrow-key handling and frame code.
#pragma once

#include "tools/picture.h"

// A scene and the view it is drawn from.
// - sequence: the processes oldest first, 0 after the last (passed on to record_scene as
//   they are, so a malformed one shows the scene it falls back to).
// - mode: DISPLAY_SOLID, DISPLAY_STRIPES or DISPLAY_TRANSPARENT.
// - turn: steps of 4.5 degrees about the block's vertical axis, as presses of the right
//   arrow key (negative: the left arrow); 40 turns the block half round.
// - zoom: steps in, as the down arrow key (negative: out, the up arrow); steps beyond the
//   program's zoom limits are refused, as in the program.
struct SceneView {
  int sequence[4] = {0, 0, 0, 0};
  int mode = 0;
  int turn = 0;
  int zoom = 0;
  bool cube = true;
};

// The exit status of a tool that finds no X display.
constexpr int NO_DISPLAY_STATUS = 3;

// Ends the process with NO_DISPLAY_STATUS and a message starting "name: " when DISPLAY is
// unset or names a display that cannot be opened. glutInit would end it with status 1,
// which the tools use for a file not written. The display found stays open until the
// process ends: an X server that resets when its last client leaves (Xvfb does by
// default) would refuse GLUT's connection while it resets.
void require_display(const char* name);

// Initialises GLUT with program as its only argument, creates the main window at width by
// height pixels, runs the program's one-time set-up and registers its callbacks, then
// handles events until the first reshape. Needs an X display (see require_display). Call
// once.
void open_tool_window(const char* program, int width, int height);

// Resizes the main window and handles events until the drawing area has the new size.
// False if it did not get there.
bool resize_tool_window(int width, int height);

// The pixels of the current viewport, read from the back buffer.
Picture read_viewport();

// Starts from the start-up view (as "Reset View") over the scene recorded last, sets the
// mode and the cube frame and turns and zooms as the arrow keys do; one frame is drawn on
// the way.
void pose_view(const SceneView& view);

// Records view.sequence as the scene, starts from the start-up view (as "Reset View"),
// sets the mode and the cube frame, turns and zooms as the arrow keys do, draws the frame
// and reads it back. The picture is the whole drawing area.
Picture draw_scene_view(const SceneView& view);
