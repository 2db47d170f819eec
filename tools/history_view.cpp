/*
 * Turns a history into images and simple geometry, then draws them with fixed-function OpenGL and
 * reads the frame back. history_images prepares the data without OpenGL calls of its own, and the
 * result can be drawn from several views. draw_history_view poses the view before it renders,
 * because the frame takes its projection, rotation and light from the renderer's shared variables.
 * Textures are uploaded for one shape and deleted right after it.
 */
#include "tools/history_view.h"

#include <GL/glu.h>
#include <GL/freeglut.h>

#include <cmath>
#include <cstdlib>

#include "app/startup.h"
#include "app/view_interaction.h"
#include "render/renderer.h"

namespace {

constexpr int IMAGE_SIZE = 256;
constexpr int SURFACE_STATIONS = 65;

// Leaves the new texture bound, which the drawing functions rely on; the caller owns the name and
// deletes it.
GLuint texture_of(const geo::Image& image) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // The default minifying filter expects mipmaps, and without them the texture would count as
  // incomplete. Nearest also keeps the alpha edge to the air hard.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  return t;
}

// A vertical quad: corner(u, y) its points; row 0 of the image (t = 0) is the top.
template <typename Corner>
void textured_quad(const geo::Image& image, const double (&normal)[3], Corner corner) {
  const GLuint t = texture_of(image);
  glNormal3dv(normal);
  glBegin(GL_QUADS);
  for (const auto& [u, v] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}}) {
    double x, y, z;
    corner(u, v * geo::BLOCK_TOP, x, y, z);
    glTexCoord2d(u, 1.0 - v);
    glVertex3d(x, y, z);
  }
  glEnd();
  glDeleteTextures(1, &t);
}

void draw_surface(const geo::Surface& s) {
  const int n = s.n;
  const GLuint t = texture_of(s.texture);
  // Clamps the indices, so the slopes at the border can ask for a neighbour outside the grid.
  auto h = [&](int i, int j) { return s.heights[static_cast<size_t>(std::min(std::max(j, 0), n - 1)) * n + std::min(std::max(i, 0), n - 1)]; };
  auto vertex = [&](int i, int j) {
    // Central differences: the neighbours are 2 / (n - 1) apart, so with n = 65 a difference of
    // 0.01 is a slope of 0.01 * 64 / 2 = 0.32.
    const double dx = (h(i + 1, j) - h(i - 1, j)) * (n - 1) / 2.0, dz = (h(i, j + 1) - h(i, j - 1)) * (n - 1) / 2.0;
    glNormal3d(-dx, 1.0, -dz);
    // Aims at texel centres: on a texture n texels wide, vertex i shows exactly texel i.
    glTexCoord2d((i + 0.5) / n, (j + 0.5) / n);
    glVertex3d(i / double(n - 1), h(i, j), j / double(n - 1));
  };
  glBegin(GL_TRIANGLES);
  for (int j = 0; j + 1 < n; ++j) {
    for (int i = 0; i + 1 < n; ++i) {
      vertex(i, j), vertex(i, j + 1), vertex(i + 1, j + 1);
      vertex(i, j), vertex(i + 1, j + 1), vertex(i + 1, j);
    }
  }
  glEnd();
  glDeleteTextures(1, &t);
}

// The program's frame without its scene: projection, light and camera as render_frame
// sets them, the cube frame, then the history.
void render_history_frame(const HistoryImages& im, bool stripes) {
  glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  const float a = aspect_ratio;
  const OrthoBounds& o = ortho_bounds;
  glOrtho(o.left * a, o.right * a, o.bottom * a, o.top * a, o.z_near, o.z_far);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glMultMatrixf(light_rotation);
  // OpenGL transforms the light's position by the matrix current at this call. Setting it before
  // the camera and the block's rotation keeps the light in place while the block turns.
  glLightfv(GL_LIGHT0, GL_POSITION, light_position);
  glLoadIdentity();
  gluLookAt(0.9, 0.4, 1.0, 0.7, 0.2, 0.1, 0.0, 1.0, 0.0);
  // Read from the bottom up: the block's centre goes to the origin, is rotated there and moved
  // back, so the block turns about its middle.
  glTranslated(0.5, 0.5, 0.5);
  glMultMatrixf(view_rotation);
  glTranslated(-0.5, -0.5, -0.5);
  glDisable(GL_TEXTURE_1D);
  glDisable(GL_BLEND);
  if (draw_cube != 0) draw_cube_frame();

  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  if (im.slice_at >= 0.0) {
    // Given after the camera is set, as OpenGL takes the plane in the current model coordinates. A
    // slice at 0.5 keeps z up to 0.5001, and the side at z = 1 disappears.
    const GLdouble keep_behind[4] = {0.0, 0.0, -1.0, im.slice_at + 1e-4};  // z <= at
    glClipPlane(GL_CLIP_PLANE0, keep_behind);
    glEnable(GL_CLIP_PLANE0);
  }
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GREATER, 0.5f);  // air above today's surface
  // Solid: the texture lit as the recipes' rock is; Stripes: shown as it is.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, stripes ? GL_REPLACE : GL_MODULATE);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  const double normals[4][3] = {{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}};
  for (int f = 0; f < 4; ++f) {
    textured_quad(im.sides[f], normals[f], [f](double u, double y, double& x, double& yy, double& z) {
      // In the order of the normals: z = 0, x = 1, z = 1, x = 0. u runs along x on the first and
      // third side and along z on the others.
      const double p[4][3] = {{u, y, 0.0}, {1.0, y, u}, {u, y, 1.0}, {0.0, y, u}};
      x = p[f][0], yy = p[f][1], z = p[f][2];
    });
  }
  if (im.slice_at >= 0.0) {
    glDisable(GL_CLIP_PLANE0);
    const double at = im.slice_at;
    textured_quad(im.slice, normals[2], [at](double u, double y, double& x, double& yy, double& z) { x = u, yy = y, z = at; });
    glEnable(GL_CLIP_PLANE0);
  }
  draw_surface(im.surface);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glColor4f(0.3f, 0.3f, 0.3f, 1.0f);
  for (const geo::Cone& c : im.cones) {
    glPushMatrix();
    glTranslated(c.x, c.y, c.z);
    // GLUT's cone points along +z; this turns it to point up, its base at c.y.
    glRotated(-90.0, 1.0, 0.0, 0.0);
    glutSolidCone(c.radius, c.height, 20, 16);
    glPopMatrix();
  }
  // Drawn last, so it blends over what is already there. The small lift keeps it from flickering
  // against a surface at the same height.
  if (im.water >= 0.0) {
    glEnable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glColor4f(0.4f, 0.7f, 0.8f, 0.5f);
    const double y = im.water + 0.001;
    glBegin(GL_QUADS);
    glVertex3d(0, y, 0), glVertex3d(0, y, 1), glVertex3d(1, y, 1), glVertex3d(1, y, 0);
    glEnd();
    glEnable(GL_LIGHTING);
    glDisable(GL_BLEND);
  }
  glDisable(GL_CLIP_PLANE0);
}

}  // namespace

HistoryImages history_images(const geo::History& h, int mode, double slice_at) {
  const geo::Prepared p(h);
  const geo::Look look = mode == DISPLAY_STRIPES ? geo::Look::stripes : geo::Look::solid;
  HistoryImages im;
  for (int f = 0; f < 4; ++f) im.sides[f] = geo::face_image(p, f, IMAGE_SIZE, IMAGE_SIZE, look);
  if (slice_at >= 0.0) im.slice = geo::slice_image(p, 1, slice_at, IMAGE_SIZE, IMAGE_SIZE, look);
  im.slice_at = slice_at;
  im.surface = geo::top_surface(p, SURFACE_STATIONS, look);
  im.cones = p.standing_cones();
  im.water = p.water_level();
  return im;
}

Picture draw_history_view(const HistoryImages& images, const SceneView& view) {
  // The start-up view and the arrow keys, as draw_scene_view takes them, over the bare
  // block; the history's frame replaces the recipes' one.
  record_scene(0, 0, 0, 0);
  pose_view(view);
  // The mode must be the one the images were made with; here it only decides whether their colours
  // are lit.
  render_history_frame(images, view.mode == DISPLAY_STRIPES);
  return read_viewport();
}
