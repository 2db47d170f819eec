#include "draw/vertex_arrays.h"

#include <cmath>

void ConeRecorder::color4f(float r, float g, float b, float a) {
  colour[0] = r, colour[1] = g, colour[2] = b, colour[3] = a;
}

void ConeRecorder::translated(double x, double y, double z) {
  at_[0] += x;
  at_[1] += y;
  at_[2] += z;
}

void ConeRecorder::solid_cone(double base, double height, int, int) {
  cones.push_back({at_[0], at_[1], at_[2], base, height});
}

void ConeRecorder::reset() {
  cones.clear();
  at_[0] = at_[1] = at_[2] = 0.0;
}

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr float CUBE_GREY[4] = {0.5f, 0.5f, 0.5f, 1.0f};

// Appends one vertex; every number goes to single precision only here. The arrays are
// grown a whole pass at a time (grown_by), so that a vertex is twelve plain stores.
struct Writer {
  float* at;
  void push(double x, double y, double z, double nx, double ny, double nz, const float colour[4], double stripe,
            float texture) {
    float* v = at;
    v[0] = static_cast<float>(x), v[1] = static_cast<float>(y), v[2] = static_cast<float>(z);
    v[3] = static_cast<float>(nx), v[4] = static_cast<float>(ny), v[5] = static_cast<float>(nz);
    v[6] = colour[0], v[7] = colour[1], v[8] = colour[2], v[9] = colour[3];
    v[10] = static_cast<float>(stripe), v[11] = texture;
    at += FLOATS_PER_VERTEX;
  }
};

// A writer at the end of out, after room for `vertices` more.
Writer grown_by(std::vector<float>& out, size_t vertices) {
  const size_t start = out.size();
  out.resize(start + vertices * FLOATS_PER_VERTEX);
  return Writer{out.data() + start};
}

// One normal per triangle from its corners in single precision: each difference in single
// precision, each component's two products and their difference in double, then single.
void append_lit_list(std::vector<float>& rock, const TriangleList& list, double stripe_offset, float normal[3]) {
  Writer out = grown_by(rock, 3 * static_cast<size_t>(list.size()));
  for (const Triangle* t = list.head(); t != nullptr; t = t->next) {
    const float x0 = static_cast<float>(t->p0.x), y0 = static_cast<float>(t->p0.y), z0 = static_cast<float>(t->p0.z);
    const float x1 = static_cast<float>(t->p1.x), y1 = static_cast<float>(t->p1.y), z1 = static_cast<float>(t->p1.z);
    const float x2 = static_cast<float>(t->p2.x), y2 = static_cast<float>(t->p2.y), z2 = static_cast<float>(t->p2.z);
    const float ux = x1 - x0, uy = y1 - y0, uz = z1 - z0;
    const float vx = x2 - x0, vy = y2 - y0, vz = z2 - z0;
    const double dux = ux, duy = uy, duz = uz, dvx = vx, dvy = vy, dvz = vz;
    const float nx = static_cast<float>(duy * dvz - duz * dvy);
    const float ny = static_cast<float>(duz * dvx - dux * dvz);
    const float nz = static_cast<float>(dux * dvy - duy * dvx);
    const float colour[4] = {static_cast<float>(t->r), static_cast<float>(t->g), static_cast<float>(t->b),
                             static_cast<float>(t->a)};
    const float texture = t->material == MATERIAL_BASE       ? TEXTURE_BASE
                          : t->material == MATERIAL_SEDIMENT ? TEXTURE_SEDIMENT
                                                             : NO_TEXTURE;
    // The stripe coordinate is the height plus the offset in double precision, then single.
    out.push(x0, y0, z0, nx, ny, nz, colour, t->p0.y + stripe_offset, texture);
    out.push(x1, y1, z1, nx, ny, nz, colour, t->p1.y + stripe_offset, texture);
    out.push(x2, y2, z2, nx, ny, nz, colour, t->p2.y + stripe_offset, texture);
    normal[0] = nx, normal[1] = ny, normal[2] = nz;
  }
}

void append_overlay(std::vector<float>& overlay, const TriangleList& list) {
  Writer out = grown_by(overlay, 3 * static_cast<size_t>(list.size()));
  for (const Triangle* t = list.head(); t != nullptr; t = t->next) {
    const float colour[4] = {static_cast<float>(t->r), static_cast<float>(t->g), static_cast<float>(t->b),
                             static_cast<float>(t->a)};
    for (const Corner* c : {&t->p0, &t->p1, &t->p2}) out.push(c->x, c->y, c->z, 0.0, 0.0, 1.0, colour, 0.0, NO_TEXTURE);
  }
}

struct ConeVertex {
  double p[3], n[3];
};

// glutSolidCone(base, height, 20, 16) with its axis turned from +z to +y (glRotated(-90,
// 1, 0, 0)), base at (x, y, z): side rings with normals leaning out by the cone's slope,
// and the base disk facing down.
void append_cone(std::vector<float>& cones, const Cone& cone, const float colour[4]) {
  Writer out = grown_by(cones, 3 * static_cast<size_t>(CONE_TRIANGLES));
  const double slant = std::hypot(cone.base, cone.height);
  const double cosn = cone.height / slant;
  const double sinn = cone.base / slant;
  const auto ring = [&](int i, int j) {
    const double a = (2 * PI * j) / CONE_SLICES;
    const double r = cone.base * (1 - static_cast<double>(i) / CONE_STACKS);
    const double px = r * std::cos(a), py = r * std::sin(a), pz = (cone.height * i) / CONE_STACKS;
    const double nx = std::cos(a) * cosn, ny = std::sin(a) * cosn, nz = sinn;
    return ConeVertex{{cone.x + px, cone.y + pz, cone.z - py}, {nx, nz, -ny}};
  };
  const auto emit = [&](const double p[3], const double n[3]) {
    out.push(p[0], p[1], p[2], n[0], n[1], n[2], colour, 0.0, NO_TEXTURE);
  };
  for (int i = 0; i < CONE_STACKS; ++i) {
    for (int j = 0; j < CONE_SLICES; ++j) {
      const ConeVertex a = ring(i, j), b = ring(i, j + 1), c = ring(i + 1, j), d = ring(i + 1, j + 1);
      for (const ConeVertex* v : {&a, &b, &d, &a, &d, &c}) emit(v->p, v->n);
    }
  }
  const double down[3] = {0.0, -1.0, -0.0};
  const double centre[3] = {cone.x + 0.0, cone.y + 0.0, cone.z - 0.0};
  for (int j = 0; j < CONE_SLICES; ++j) {
    const ConeVertex a = ring(0, j), b = ring(0, j + 1);
    emit(centre, down);
    emit(b.p, down);
    emit(a.p, down);
  }
}

// The twelve edges of the box 0..1 x 0..1.2 x 0..1 as line segments.
void append_cube_lines(std::vector<float>& cube, const float normal[3]) {
  Writer out = grown_by(cube, 24);
  double corners[8][3];
  int k = 0;
  for (double x : {0.0, 1.0})
    for (double y : {0.0, 1.2})
      for (double z : {0.0, 1.0}) corners[k][0] = x, corners[k][1] = y, corners[k][2] = z, ++k;
  for (int a = 0; a < 8; ++a) {
    for (int b = a + 1; b < 8; ++b) {
      int differing = 0;
      for (int c = 0; c < 3; ++c) differing += corners[a][c] != corners[b][c];
      if (differing != 1) continue;
      for (const double* p : {corners[a], corners[b]})
        out.push(p[0], p[1], p[2], normal[0], normal[1], normal[2], CUBE_GREY, 0.0, NO_TEXTURE);
    }
  }
}

}  // namespace

void make_draw_arrays(const TriangleList& block, const TriangleList& shifted, const TriangleList& overlay,
                      double stripe_offset, const ConeRecorder& cones, DrawArrays& out) {
  for (std::vector<float>& p : out.pass) p.clear();
  float normal[3] = {0.0f, 0.0f, 1.0f};
  append_lit_list(out.pass[PASS_ROCK], block, 0.0, normal);
  append_lit_list(out.pass[PASS_ROCK], shifted, stripe_offset, normal);
  append_overlay(out.pass[PASS_OVERLAY], overlay);
  for (const Cone& c : cones.cones) append_cone(out.pass[PASS_CONES], c, cones.colour);
  append_cube_lines(out.pass[PASS_CUBE], normal);
}
