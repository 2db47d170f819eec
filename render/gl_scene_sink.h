// The scene's GL calls issued for real, into whatever display list is being recorded.
//
// Cones: freeglut's cone, compiled into the scene's display list on every rebuild, was the
// largest part of a volcano's rebuild. So each cone shape (base, height, slices, stacks)
// gets a display list of its own, holding exactly the calls glutSolidCone makes, and a
// cone of a shape met before is recorded as a call of that list: the same geometry with
// the same transformation and state, drawn the same way.
// - A shape met for the first time is drawn inline, as glutSolidCone (no list can be made
//   while another is being recorded), and waits for make_new_cone_lists, which the
//   program calls after each recording, outside any display list.
// - The lists are kept until the process ends: a handful of shapes, a few KiB each.
#pragma once

#include <GL/gl.h>

#include <vector>

#include "scene/scene_gl.h"

class GlSceneSink : public SceneGl {
 public:
  void polygon_mode_fill() override;
  void color4f(float r, float g, float b, float a) override;
  void translated(double x, double y, double z) override;
  void rotated(double angle, double x, double y, double z) override;
  void solid_cone(double base, double height, int slices, int stacks) override;

  // Makes the display lists of the shapes drawn inline since the last call. Must not be
  // called while a display list is being recorded.
  void make_new_cone_lists();

 private:
  struct ConeShape {
    double base, height;
    int slices, stacks;
    bool operator==(const ConeShape& o) const {
      return base == o.base && height == o.height && slices == o.slices && stacks == o.stacks;
    }
  };
  struct ConeList {
    ConeShape shape;
    GLuint list;
  };
  std::vector<ConeList> cone_lists_;
  std::vector<ConeShape> new_shapes_;
};

// The program's one sink; start-up installs it before the first scene is recorded.
extern GlSceneSink gl_scene_sink;
