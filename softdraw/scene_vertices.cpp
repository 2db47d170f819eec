// The scene's vertices by draw pass, written as the page's WebGL renderer writes its
// vertex buffers: each number worked out in double precision where the page works in
// double, and stored in single precision, so that both renderers start from the same
// floats.
#include <cmath>

#include "softdraw/soft_renderer.h"

namespace softdraw {
namespace {

constexpr int CONE_SLICES = 20;
constexpr int CONE_STACKS = 16;
constexpr float CONE_GREY[4] = {0.3f, 0.3f, 0.3f, 1.0f};
constexpr float CUBE_GREY[4] = {0.5f, 0.5f, 0.5f, 1.0f};
constexpr int NO_TEXTURE = -1;
constexpr double PI = 3.14159265358979323846;

Vertex vertex_of(double x, double y, double z, const float normal[3], const float colour[4], double stripe,
                 int texture) {
  Vertex v;
  v.position[0] = static_cast<float>(x);
  v.position[1] = static_cast<float>(y);
  v.position[2] = static_cast<float>(z);
  for (int k = 0; k < 3; ++k) v.normal[k] = normal[k];
  for (int k = 0; k < 4; ++k) v.colour[k] = colour[k];
  v.stripe = static_cast<float>(stripe);
  v.texture = texture;
  return v;
}

// One normal per triangle, the cross product of two edges of the single-precision corners:
// each product of two floats is exact in double, their difference rounded once to double
// and once to single, as the page computes it.
void append_lit_list(std::vector<Vertex>& out, const TriangleList& list, double stripe_offset,
                     float last_normal[3]) {
  for (const Triangle* t = list.head(); t != nullptr; t = t->next) {
    const float x0 = static_cast<float>(t->p0.x), y0 = static_cast<float>(t->p0.y), z0 = static_cast<float>(t->p0.z);
    const float x1 = static_cast<float>(t->p1.x), y1 = static_cast<float>(t->p1.y), z1 = static_cast<float>(t->p1.z);
    const float x2 = static_cast<float>(t->p2.x), y2 = static_cast<float>(t->p2.y), z2 = static_cast<float>(t->p2.z);
    const double ux = x1 - x0, uy = y1 - y0, uz = z1 - z0;
    const double vx = x2 - x0, vy = y2 - y0, vz = z2 - z0;
    const float u[3] = {static_cast<float>(ux), static_cast<float>(uy), static_cast<float>(uz)};
    const float w[3] = {static_cast<float>(vx), static_cast<float>(vy), static_cast<float>(vz)};
    const float normal[3] = {
        static_cast<float>(static_cast<double>(u[1]) * w[2] - static_cast<double>(u[2]) * w[1]),
        static_cast<float>(static_cast<double>(u[2]) * w[0] - static_cast<double>(u[0]) * w[2]),
        static_cast<float>(static_cast<double>(u[0]) * w[1] - static_cast<double>(u[1]) * w[0])};
    const float colour[4] = {static_cast<float>(t->r), static_cast<float>(t->g), static_cast<float>(t->b),
                             static_cast<float>(t->a)};
    const int texture = t->material == 0 || t->material == 1 ? t->material : NO_TEXTURE;
    out.push_back(vertex_of(x0, y0, z0, normal, colour, t->p0.y + stripe_offset, texture));
    out.push_back(vertex_of(x1, y1, z1, normal, colour, t->p1.y + stripe_offset, texture));
    out.push_back(vertex_of(x2, y2, z2, normal, colour, t->p2.y + stripe_offset, texture));
    for (int k = 0; k < 3; ++k) last_normal[k] = normal[k];
  }
}

void append_overlay(std::vector<Vertex>& out, const TriangleList& list) {
  static constexpr float UP[3] = {0.0f, 0.0f, 1.0f};
  for (const Triangle* t = list.head(); t != nullptr; t = t->next) {
    const float colour[4] = {static_cast<float>(t->r), static_cast<float>(t->g), static_cast<float>(t->b),
                             static_cast<float>(t->a)};
    for (const Corner* c : {&t->p0, &t->p1, &t->p2}) {
      out.push_back(vertex_of(c->x, c->y, c->z, UP, colour, 0.0, NO_TEXTURE));
    }
  }
}

// glutSolidCone(base, height, 20, 16) with its axis turned from +z to +y, base at (x, y, z):
// side rings with normals leaning out by the cone's slope, and the base disk facing down.
void append_cone(std::vector<Vertex>& out, double x, double y, double z, double base, double height) {
  const double slant = std::hypot(base, height);
  const double cosn = height / slant;
  const double sinn = base / slant;
  struct Ring {
    double p[3];
    float n[3];
  };
  // glRotated(-90, 1, 0, 0): (px, py, pz) goes to (px, pz, -py), normals alike.
  auto ring = [&](int i, int j) {
    const double a = (2 * PI * j) / CONE_SLICES;
    const double r = base * (1 - static_cast<double>(i) / CONE_STACKS);
    const double px = r * std::cos(a), py = r * std::sin(a), pz = (height * i) / CONE_STACKS;
    const double nx = std::cos(a) * cosn, ny = std::sin(a) * cosn, nz = sinn;
    return Ring{{x + px, y + pz, z - py}, {static_cast<float>(nx), static_cast<float>(nz), static_cast<float>(-ny)}};
  };
  auto push = [&](const double p[3], const float n[3]) {
    out.push_back(vertex_of(p[0], p[1], p[2], n, CONE_GREY, 0.0, NO_TEXTURE));
  };
  for (int i = 0; i < CONE_STACKS; ++i) {
    for (int j = 0; j < CONE_SLICES; ++j) {
      const Ring a = ring(i, j), b = ring(i, j + 1), c = ring(i + 1, j), d = ring(i + 1, j + 1);
      for (const Ring* v : {&a, &b, &d, &a, &d, &c}) push(v->p, v->n);
    }
  }
  const float down[3] = {0.0f, -1.0f, -0.0f};
  const double centre[3] = {x, y, z};
  for (int j = 0; j < CONE_SLICES; ++j) {
    const Ring a = ring(0, j), b = ring(0, j + 1);
    push(centre, down);
    push(b.p, down);
    push(a.p, down);
  }
}

// The twelve edges of the box 0..1 x 0..1.2 x 0..1.
void append_cube_lines(std::vector<Vertex>& out, const float normal[3]) {
  double corners[8][3];
  int n = 0;
  for (double x : {0.0, 1.0})
    for (double y : {0.0, 1.2})
      for (double z : {0.0, 1.0}) {
        corners[n][0] = x;
        corners[n][1] = y;
        corners[n][2] = z;
        ++n;
      }
  for (int a = 0; a < 8; ++a) {
    for (int b = a + 1; b < 8; ++b) {
      int differing = 0;
      for (int k = 0; k < 3; ++k) differing += corners[a][k] != corners[b][k];
      if (differing != 1) continue;
      for (const double* c : {corners[a], corners[b]}) {
        out.push_back(vertex_of(c[0], c[1], c[2], normal, CUBE_GREY, 0.0, NO_TEXTURE));
      }
    }
  }
}

}  // namespace

Scene pack_scene(const TriangleList& block, const TriangleList& shifted, const TriangleList& overlay,
                 const std::vector<double>& cones, double stripe_offset) {
  Scene scene;
  float last_normal[3] = {0.0f, 0.0f, 1.0f};
  append_lit_list(scene.rock, block, 0.0, last_normal);
  append_lit_list(scene.rock, shifted, stripe_offset, last_normal);
  append_overlay(scene.overlay, overlay);
  for (std::size_t k = 0; k + 4 < cones.size(); k += 5) {
    append_cone(scene.cones, cones[k], cones[k + 1], cones[k + 2], cones[k + 3], cones[k + 4]);
  }
  append_cube_lines(scene.cube, last_normal);
  return scene;
}

}  // namespace softdraw
