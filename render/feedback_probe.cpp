#include "render/feedback_probe.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numeric>

namespace {

// Under the probe's projection window x and y are model x and y times PROBE_SCALE (the
// viewport's origin at model PROBE_MIN): a power of two, so the scaling itself is exact,
// and large enough that the sub-pixel precision of window coordinates does not show in
// model units. Window z = (model z - PROBE_MIN) / span, since depth only runs from 0 to 1.
constexpr double PROBE_SPAN = PROBE_MAX - PROBE_MIN;
constexpr double PROBE_SCALE = 1024.0;

void load_probe_projection() {
  const int origin = static_cast<int>(PROBE_MIN * PROBE_SCALE);
  const int size = static_cast<int>(PROBE_SPAN * PROBE_SCALE);
  glViewport(origin, origin, size, size);
  glDepthRange(0.0, 1.0);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Eye z = model z: near -PROBE_MIN maps model z PROBE_MIN to depth 0, far -PROBE_MAX
  // maps PROBE_MAX to depth 1.
  glOrtho(PROBE_MIN, PROBE_MAX, PROBE_MIN, PROBE_MAX, -PROBE_MIN, -PROBE_MAX);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

FeedbackVertex read_vertex(const GLfloat* v, bool with_texture) {
  FeedbackVertex out{};
  out.x = v[0] / PROBE_SCALE;
  out.y = v[1] / PROBE_SCALE;
  out.z = PROBE_MIN + PROBE_SPAN * v[2];
  for (int k = 0; k < 4; ++k) out.color[k] = v[3 + k];
  if (with_texture)
    for (int k = 0; k < 4; ++k) out.texture[k] = v[7 + k];
  return out;
}

std::vector<FeedbackPolygon> parse(const std::vector<GLfloat>& buffer, int count, bool with_texture) {
  const int stride = with_texture ? 11 : 7;
  std::vector<FeedbackPolygon> polygons;
  int i = 0;
  while (i < count) {
    const GLenum token = static_cast<GLenum>(buffer[i++]);
    switch (token) {
      case GL_POLYGON_TOKEN: {
        const int n = static_cast<int>(buffer[i++]);
        FeedbackPolygon p;
        for (int k = 0; k < n; ++k, i += stride) p.vertices.push_back(read_vertex(&buffer[i], with_texture));
        polygons.push_back(std::move(p));
        break;
      }
      case GL_LINE_TOKEN:
      case GL_LINE_RESET_TOKEN: i += 2 * stride; break;
      case GL_POINT_TOKEN:
      case GL_BITMAP_TOKEN:
      case GL_DRAW_PIXEL_TOKEN:
      case GL_COPY_PIXEL_TOKEN: i += stride; break;
      case GL_PASS_THROUGH_TOKEN: i += 1; break;
      default: return polygons;  // not a token: the buffer is not what GL wrote
    }
  }
  return polygons;
}

struct UnionFind {
  std::vector<int> parent;
  explicit UnionFind(int n) : parent(n) { std::iota(parent.begin(), parent.end(), 0); }
  int find(int a) {
    while (parent[a] != a) a = parent[a] = parent[parent[a]];
    return a;
  }
  // The smaller index stays the root, so a group's root is its first polygon.
  void join(int a, int b) {
    a = find(a), b = find(b);
    if (a != b) parent[std::max(a, b)] = std::min(a, b);
  }
};

struct Box3 {
  double lo[3] = {INFINITY, INFINITY, INFINITY};
  double hi[3] = {-INFINITY, -INFINITY, -INFINITY};
  void add(const FeedbackVertex& v) {
    const double p[3] = {v.x, v.y, v.z};
    for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], p[k]), hi[k] = std::max(hi[k], p[k]);
  }
  void add(const Box3& b) {
    for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], b.lo[k]), hi[k] = std::max(hi[k], b.hi[k]);
  }
  bool overlaps(const Box3& b, double tolerance) const {
    for (int k = 0; k < 3; ++k)
      if (lo[k] > b.hi[k] + tolerance || b.lo[k] > hi[k] + tolerance) return false;
    return true;
  }
};

ConeShape shape_of(const std::vector<const FeedbackPolygon*>& polygons) {
  constexpr double LEVEL_TOLERANCE = 1e-5;
  double y_low = INFINITY, y_high = -INFINITY;
  for (const FeedbackPolygon* p : polygons)
    for (const FeedbackVertex& v : p->vertices) y_low = std::min(y_low, v.y), y_high = std::max(y_high, v.y);
  std::map<std::array<double, 2>, int> base_corners;  // distinct (x, z) on the base
  for (const FeedbackPolygon* p : polygons)
    for (const FeedbackVertex& v : p->vertices)
      if (v.y - y_low <= LEVEL_TOLERANCE) base_corners[{v.x, v.z}] = 1;
  double cx = 0.0, cz = 0.0;
  for (const auto& [xz, unused] : base_corners) cx += xz[0], cz += xz[1];
  cx /= static_cast<double>(base_corners.size());
  cz /= static_cast<double>(base_corners.size());
  double radius = 0.0;
  for (const auto& [xz, unused] : base_corners) radius = std::max(radius, std::hypot(xz[0] - cx, xz[1] - cz));
  return {cx, y_low, cz, radius, y_high - y_low};
}

}  // namespace

std::vector<FeedbackPolygon> capture_polygons(const std::function<void()>& draw, bool with_texture) {
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();

  std::vector<GLfloat> buffer(1 << 16);
  GLint count = -1;
  while (count < 0) {
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), with_texture ? GL_3D_COLOR_TEXTURE : GL_3D_COLOR,
                     buffer.data());
    glRenderMode(GL_FEEDBACK);
    load_probe_projection();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    draw();
    count = glRenderMode(GL_RENDER);  // negative when the buffer overflowed
    if (count < 0) buffer.resize(buffer.size() * 2);
  }

  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glPopAttrib();
  return parse(buffer, count, with_texture);
}

double doubled_area(const FeedbackPolygon& polygon) {
  const std::vector<FeedbackVertex>& v = polygon.vertices;
  double sx = 0.0, sy = 0.0, sz = 0.0;
  for (size_t k = 1; k + 1 < v.size(); ++k) {
    const double ux = v[k].x - v[0].x, uy = v[k].y - v[0].y, uz = v[k].z - v[0].z;
    const double wx = v[k + 1].x - v[0].x, wy = v[k + 1].y - v[0].y, wz = v[k + 1].z - v[0].z;
    sx += uy * wz - uz * wy;
    sy += uz * wx - ux * wz;
    sz += ux * wy - uy * wx;
  }
  return std::sqrt(sx * sx + sy * sy + sz * sz);
}

std::vector<ConeShape> reconstruct_cones(const std::vector<FeedbackPolygon>& all) {
  constexpr double ZERO_AREA = 1e-10;
  std::vector<const FeedbackPolygon*> polygons;
  for (const FeedbackPolygon& p : all)
    if (0.5 * doubled_area(p) > ZERO_AREA) polygons.push_back(&p);

  // Join polygons that share a corner: the strips and fans of one cone.
  const int count = static_cast<int>(polygons.size());
  UnionFind groups(count);
  std::map<std::array<double, 3>, int> owner_of_corner;
  for (int i = 0; i < count; ++i)
    for (const FeedbackVertex& v : polygons[i]->vertices) {
      auto [it, inserted] = owner_of_corner.try_emplace({v.x, v.y, v.z}, i);
      if (!inserted) groups.join(i, it->second);
    }

  // Then join groups whose boxes overlap: a base disc and a side made from corners that
  // do not coincide to the last bit.
  std::map<int, Box3> boxes;  // by root, which is the group's first polygon
  for (int i = 0; i < count; ++i)
    for (const FeedbackVertex& v : polygons[i]->vertices) boxes[groups.find(i)].add(v);
  for (bool merged = true; merged;) {
    merged = false;
    for (auto a = boxes.begin(); a != boxes.end() && !merged; ++a)
      for (auto b = std::next(a); b != boxes.end(); ++b)
        if (a->second.overlaps(b->second, 1e-6)) {
          groups.join(a->first, b->first);
          a->second.add(b->second);
          boxes.erase(b);
          merged = true;
          break;
        }
  }

  std::map<int, std::vector<const FeedbackPolygon*>> members;
  for (int i = 0; i < count; ++i) members[groups.find(i)].push_back(polygons[i]);
  std::vector<ConeShape> cones;
  for (const auto& [root, group] : members) cones.push_back(shape_of(group));
  return cones;
}

std::vector<ConeShape> cones_in_display_list(GLuint list) {
  return reconstruct_cones(capture_polygons([list] { glCallList(list); }));
}
