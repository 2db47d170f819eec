// The surface pass: the three triangle lists of the scene and the cube frame.
//
// Each triangle is its own glBegin/glEnd with its material's shade model and stripe
// texture; the lists are walked every frame, nothing is cached.
#include <GL/gl.h>

#include "geometry/vector_plane.h"
#include "render/renderer.h"
#include "scene/scene_builder.h"

namespace {

// The stripe coordinate of a vertex is its component along this direction: its height.
const Vec3 stripe_direction(0.0f, 1.0f, 0.0f);

// Texture name 0 never receives an image, so materials without stripes show their lit
// colour even in Stripes mode.
GLuint stripe_texture_of(int material) {
  if (material >= 0 && material < STRIPE_TEXTURE_COUNT) return stripe_textures[material];
  return 0;
}

GLenum shade_model_of(int material) { return material == MATERIAL_SEDIMENT ? GL_SMOOTH : GL_FLAT; }

float stripe_coordinate(const Corner& p, double offset) {
  const double along = stripe_direction.x * p.x + stripe_direction.y * p.y + stripe_direction.z * p.z;
  return static_cast<float>(along + offset);
}

Vec3 single(const Corner& p) {
  return Vec3(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
}

void draw_lit_list(const TriangleList& list, double stripe_shift) {
  for (const Triangle* t = list.head(); t != nullptr; t = t->next) {
    glShadeModel(shade_model_of(t->material));
    glBindTexture(GL_TEXTURE_1D, stripe_texture_of(t->material));
    const Vec3 p[3] = {single(t->p0), single(t->p1), single(t->p2)};
    const Vec3 n = normal_of(p[0], p[1], p[2]);  // unnormalised: GL_NORMALIZE is on
    const float s[3] = {stripe_coordinate(t->p0, stripe_shift), stripe_coordinate(t->p1, stripe_shift),
                        stripe_coordinate(t->p2, stripe_shift)};
    glColor4f(static_cast<float>(t->r), static_cast<float>(t->g), static_cast<float>(t->b),
              static_cast<float>(t->a));
    glBegin(GL_TRIANGLES);
    for (int k = 0; k < 3; ++k) {
      glNormal3f(n.x, n.y, n.z);
      glTexCoord1f(s[k]);
      glVertex3f(p[k].x, p[k].y, p[k].z);
    }
    glEnd();
  }
}

void apply_display_mode() {
  switch (display_mode) {
    case DISPLAY_SOLID:
      // Blending is already off: every overlay pass ends by disabling it.
      glDisable(GL_TEXTURE_1D);
      break;
    case DISPLAY_STRIPES:
      glDisable(GL_BLEND);
      glEnable(GL_TEXTURE_1D);
      break;
    case DISPLAY_TRANSPARENT:
      glEnable(GL_BLEND);
      glDisable(GL_TEXTURE_1D);
      break;
    default:
      break;
  }
}

const GLfloat cube_vertices[8][3] = {
    {0, 0, 0}, {0, 1.2f, 0}, {1, 0, 0}, {1, 1.2f, 0},
    {0, 0, 1}, {0, 1.2f, 1}, {1, 0, 1}, {1, 1.2f, 1},
};
// Six quads: x = 1, x = 0, top, bottom, z = 0, z = 1.
const GLubyte cube_indices[24] = {6, 2, 3, 7, 5, 1, 0, 4, 7, 3, 1, 5,
                                  4, 0, 2, 6, 2, 0, 1, 3, 7, 5, 4, 6};

}  // namespace

void draw_surfaces() {
  apply_display_mode();
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  draw_lit_list(block_list, 0.0);
  draw_lit_list(shifted_list, stripe_offset);
  draw_overlay(overlay_list);
  glDisable(GL_TEXTURE_1D);
}

void draw_overlay(const TriangleList& list) {
  glEnable(GL_BLEND);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_1D);
  for (const Triangle* t = list.head(); t != nullptr; t = t->next) {
    glColor4f(static_cast<float>(t->r), static_cast<float>(t->g), static_cast<float>(t->b),
              static_cast<float>(t->a));
    glBegin(GL_TRIANGLES);
    glVertex3f(static_cast<float>(t->p0.x), static_cast<float>(t->p0.y), static_cast<float>(t->p0.z));
    glVertex3f(static_cast<float>(t->p1.x), static_cast<float>(t->p1.y), static_cast<float>(t->p1.z));
    glVertex3f(static_cast<float>(t->p2.x), static_cast<float>(t->p2.y), static_cast<float>(t->p2.z));
    glEnd();
  }
  glDisable(GL_BLEND);
  glEnable(GL_LIGHTING);
  glEnable(GL_TEXTURE_1D);
}

void draw_cube_frame() {
  glColor3f(0.5f, 0.5f, 0.5f);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, cube_vertices);
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  glDrawElements(GL_QUADS, 24, GL_UNSIGNED_BYTE, cube_indices);
}
