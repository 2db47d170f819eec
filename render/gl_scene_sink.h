// The scene's GL calls issued for real, into whatever display list is being recorded.
#pragma once

#include "scene/scene_gl.h"

class GlSceneSink : public SceneGl {
 public:
  void polygon_mode_fill() override;
  void color4f(float r, float g, float b, float a) override;
  void translated(double x, double y, double z) override;
  void rotated(double angle, double x, double y, double z) override;
  void solid_cone(double base, double height, int slices, int stacks) override;
};

// The program's one sink; start-up installs it before the first scene is recorded.
extern GlSceneSink gl_scene_sink;
