// The frame: what the main window shows every time GLUT asks it to draw.
//
// The renderer owns the view state (zoom bounds, aspect ratio, view and light rotations),
// the display-mode switches the panels bind as live variables, the stripe textures and
// the scene's display list. The rock itself is not cached: the scene builder leaves it in
// block_list, shifted_list and overlay_list and every frame sends them in immediate mode;
// only the volcano cones are recorded, into scene_display_list.
//
// Between frames the GL state is always the same: polygon mode GL_FILL, GL_TEXTURE_1D and
// GL_BLEND disabled, GL_LIGHTING enabled, matrix mode GL_MODELVIEW. Handlers that touch
// the model-view stack between frames (rotate_view) rely on that.
#pragma once

#include <GL/gl.h>

#include "geometry/triangle_list.h"

// The orthographic volume before the aspect ratio scales its four side bounds.
struct OrthoBounds {
  float left, right, bottom, top, z_near, z_far;
};
constexpr OrthoBounds INITIAL_ORTHO_BOUNDS{-0.9f, 0.5f, -0.5f, 0.9f, -1.7f, 1.7f};

extern OrthoBounds ortho_bounds;  // changed by zoom steps; Reset View restores it
extern float aspect_ratio;        // viewport width / height; 0 until the first reshape

// Column-major 4x4 matrices, bound to the "View" and "Light" rotation controls.
extern const float IDENTITY_MATRIX[16];
extern float view_rotation[16];   // turns the block about its centre (0.5, 0.5, 0.5)
extern float light_rotation[16];  // turns the light direction, fixed relative to the eye
extern const float light_position[4];  // (-0.5, 0.4, 1.0, 0): directional, in eye space

extern int reset_view_requested;  // "Reset View" sets 1; the next frame applies and clears it
extern int draw_cube;             // non-zero: draw the grey wire frame of the cube

// Process flags, in the order sedimentation, erosion, faulting, volcano; a set flag
// disables that process button.
extern bool process_used[4];

extern GLuint scene_display_list;  // the GL calls recorded while the scene was built

// Display modes, the live variable of the radio group.
constexpr int DISPLAY_SOLID = 0;
constexpr int DISPLAY_STRIPES = 1;
constexpr int DISPLAY_TRANSPARENT = 2;
extern int display_mode;

// The 1-D stripe textures, indexed by material code: 0 base rock, 1 sediment.
constexpr int STRIPE_TEXTURE_COUNT = 2;
extern GLuint stripe_textures[STRIPE_TEXTURE_COUNT];

// Material codes of the triangles.
constexpr int MATERIAL_BASE = 0;      // flat shading, black/yellow stripes
constexpr int MATERIAL_SEDIMENT = 1;  // smooth shading, red/white stripes
constexpr int MATERIAL_PLAIN = 3;     // flat shading, no stripes: volcanic rock and water

// Start-up GL state, in the order init runs it.
// - set_up_depth_and_blending: depth test (GL_LESS), smooth shading, the blend function
//   (GL_BLEND itself stays off), line hint and stipple.
// - set_up_lighting: colour material on both faces, GL_LIGHT0 white with no ambient,
//   lighting and normalisation on. The light's position is set by every frame.
// - set_up_stripe_textures: makes both stripe images and loads them as 32-texel repeating
//   linear 1-D textures with GL_REPLACE; GL_TEXTURE_1D stays off.
void set_up_depth_and_blending();
void set_up_lighting();
void set_up_stripe_textures();

// What the frame asks of the controls around it, at two fixed points of every frame.
// The renderer knows no controls: whoever owns them (the program's panels) installs the
// hooks once they exist; a hook left null is skipped, so a frame drawn without panels
// (the snapshot tool) asks nothing.
// - refresh_buttons: after the cube frame, before a pending Reset View is applied;
//   brings the enabled state of the buttons up to date.
// - refresh_controls: after the surfaces, the last step before the swap; makes every
//   control show its live variable.
struct FrameHooks {
  void (*refresh_buttons)() = nullptr;
  void (*refresh_controls)() = nullptr;
};
void set_frame_hooks(const FrameHooks& hooks);

// The GLUT display callback: render_frame, then swap the buffers and request the next
// frame at once, so the window redraws continuously.
void display();

// Everything display draws, up to the swap, into the current (back) buffer: clear to
// white, projection, light, camera, view rotation, cube frame, the refresh_buttons hook, a
// pending Reset View, the scene's display list, the surfaces, the refresh_controls hook.
void render_frame();

// The three lists, lit (block_list, then shifted_list with stripes moved by
// stripe_offset) and then translucent (overlay_list), in list order, one glBegin/glEnd
// per triangle. Applies display_mode first; leaves GL_FILL, texturing and blending off,
// lighting on. Changes no list.
void draw_surfaces();

// One list blended and unlit, each triangle in its own RGBA whatever the display mode.
// Ends with blending off and lighting and GL_TEXTURE_1D on; draw_surfaces turns
// texturing off again.
void draw_overlay(const TriangleList& list);

// The grey wire frame of the box 0..1 x 0..1.2 x 0..1, lit with the current normal.
// Leaves the polygon mode at GL_LINE and the vertex array enabled.
void draw_cube_frame();
