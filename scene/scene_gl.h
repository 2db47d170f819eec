// The GL calls a scene records besides its triangle lists: only the volcano cones make
// them. The scene library knows no GL; the program installs a sink that issues the calls
// into the display list being recorded, and tests install one that records them.
#pragma once

class SceneGl {
 public:
  virtual ~SceneGl() = default;
  virtual void polygon_mode_fill() = 0;  // glPolygonMode(GL_FRONT_AND_BACK, GL_FILL)
  virtual void color4f(float r, float g, float b, float a) = 0;
  virtual void translated(double x, double y, double z) = 0;
  virtual void rotated(double angle, double x, double y, double z) = 0;
  virtual void solid_cone(double base, double height, int slices, int stacks) = 0;
};

// Installs the sink the scene's GL calls go to; nullptr (the start) drops them.
void set_scene_gl(SceneGl* sink);
SceneGl* scene_gl();
