#include "render/gl_scene_sink.h"

#include <GL/freeglut.h>

GlSceneSink gl_scene_sink;

void GlSceneSink::polygon_mode_fill() { glPolygonMode(GL_FRONT_AND_BACK, GL_FILL); }
void GlSceneSink::color4f(float r, float g, float b, float a) { glColor4f(r, g, b, a); }
void GlSceneSink::translated(double x, double y, double z) { glTranslated(x, y, z); }
void GlSceneSink::rotated(double angle, double x, double y, double z) { glRotated(angle, x, y, z); }
void GlSceneSink::solid_cone(double base, double height, int slices, int stacks) {
  glutSolidCone(base, height, slices, stacks);
}
