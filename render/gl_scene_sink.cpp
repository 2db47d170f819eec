/*
 * Passes scene calls straight to GL, except that cones go through a cache: solid_cone calls a
 * shape's list or queues the shape, and make_new_cone_lists turns the queue into lists for later
 * recordings.
 */
#include "render/gl_scene_sink.h"

#include <GL/freeglut.h>

#include <algorithm>

GlSceneSink gl_scene_sink;

void GlSceneSink::polygon_mode_fill() { glPolygonMode(GL_FRONT_AND_BACK, GL_FILL); }
void GlSceneSink::color4f(float r, float g, float b, float a) { glColor4f(r, g, b, a); }
void GlSceneSink::translated(double x, double y, double z) { glTranslated(x, y, z); }
void GlSceneSink::rotated(double angle, double x, double y, double z) { glRotated(angle, x, y, z); }

void GlSceneSink::solid_cone(double base, double height, int slices, int stacks) {
  const ConeShape shape{base, height, slices, stacks};
  for (const ConeList& made : cone_lists_) {
    if (made.shape == shape) {
      glCallList(made.list);
      return;
    }
  }
  glutSolidCone(base, height, slices, stacks);
  // One recording can draw a new shape many times before its list exists; queueing it once yields
  // a single list.
  if (std::find(new_shapes_.begin(), new_shapes_.end(), shape) == new_shapes_.end())
    new_shapes_.push_back(shape);
}

void GlSceneSink::make_new_cone_lists() {
  for (const ConeShape& shape : new_shapes_) {
    const GLuint list = glGenLists(1);
    if (list == 0) break;  // no list names left: such cones stay inline
    glNewList(list, GL_COMPILE);
    glutSolidCone(shape.base, shape.height, shape.slices, shape.stacks);
    glEndList();
    cone_lists_.push_back({shape, list});
  }
  // Shapes that got no list are dropped too; solid_cone queues them again when next drawn.
  new_shapes_.clear();
}
