// The draw arrays against the lists and cones they come from, for every scene: the layout
// of each vertex, the pass a triangle lands in and its order, the normals, the stripe
// coordinates and textures, the cones' shape and colour, the cube's normal, and that
// arrays reused from a larger scene keep nothing of it.
#include "draw/vertex_arrays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "scene/scene_builder.h"

namespace {

struct Sequence {
  int p[4];
};

// The empty scene and every well-formed sequence.
std::vector<Sequence> every_scene() {
  std::vector<Sequence> out;
  for (int a = 0; a <= 4; ++a)
    for (int b = 0; b <= 4; ++b)
      for (int c = 0; c <= 4; ++c)
        for (int d = 0; d <= 4; ++d)
          if ((a == 0 && b == 0 && c == 0 && d == 0) || is_well_formed(a, b, c, d)) out.push_back({{a, b, c, d}});
  return out;
}

std::string name_of(const Sequence& s) {
  return std::to_string(s.p[0]) + std::to_string(s.p[1]) + std::to_string(s.p[2]) + std::to_string(s.p[3]);
}

class DrawArraysTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { set_up_scene_model(); }
  void SetUp() override { set_scene_gl(&cones); }
  void TearDown() override { set_scene_gl(nullptr); }

  void build(const Sequence& s, DrawArrays& out) {
    cones.reset();
    build_scene(s.p[0], s.p[1], s.p[2], s.p[3]);
    make_draw_arrays(block_list, shifted_list, overlay_list, stripe_offset, cones, out);
  }

  ConeRecorder cones;
};

const float* vertex(const DrawArrays& d, DrawPass p, int k) { return &d.pass[p][static_cast<size_t>(k) * FLOATS_PER_VERTEX]; }

// The list's triangles, corner by corner, against `count` vertices of the pass from `first`:
// position, colour, texture by material, stripe coordinate, and a normal that points the
// way the winding does. Leaves k at the vertex after the last.
void expect_list_in_pass(const TriangleList& list, const DrawArrays& d, DrawPass pass, int& k, double offset,
                         bool lit, const std::string& where) {
  for (const Triangle* t = list.head(); t != nullptr; t = t->next) {
    const Corner* corners[3] = {&t->p0, &t->p1, &t->p2};
    const double ux = t->p1.x - t->p0.x, uy = t->p1.y - t->p0.y, uz = t->p1.z - t->p0.z;
    const double vx = t->p2.x - t->p0.x, vy = t->p2.y - t->p0.y, vz = t->p2.z - t->p0.z;
    const double cross[3] = {uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
    for (int c = 0; c < 3; ++c, ++k) {
      const float* v = vertex(d, pass, k);
      ASSERT_EQ(v[0], static_cast<float>(corners[c]->x)) << where << " vertex " << k;
      ASSERT_EQ(v[1], static_cast<float>(corners[c]->y)) << where << " vertex " << k;
      ASSERT_EQ(v[2], static_cast<float>(corners[c]->z)) << where << " vertex " << k;
      ASSERT_EQ(v[6], static_cast<float>(t->r));
      ASSERT_EQ(v[9], static_cast<float>(t->a));
      if (lit) {
        const float texture = t->material == MATERIAL_BASE       ? TEXTURE_BASE
                              : t->material == MATERIAL_SEDIMENT ? TEXTURE_SEDIMENT
                                                                 : NO_TEXTURE;
        ASSERT_EQ(v[11], texture) << where << " material " << t->material;
        ASSERT_EQ(v[10], static_cast<float>(corners[c]->y + offset)) << where;
        const double length = std::sqrt(cross[0] * cross[0] + cross[1] * cross[1] + cross[2] * cross[2]);
        // Slivers whose corners meet in single precision have no normal there.
        if (length > 1e-6) {
          const double dot = v[3] * cross[0] + v[4] * cross[1] + v[5] * cross[2];
          const double n = std::sqrt(double(v[3]) * v[3] + double(v[4]) * v[4] + double(v[5]) * v[5]);
          ASSERT_GT(dot, 0.999 * n * length) << where << " normal of vertex " << k;
        }
      } else {
        ASSERT_EQ(v[3], 0.0f);
        ASSERT_EQ(v[5], 1.0f);
        ASSERT_EQ(v[11], NO_TEXTURE);
      }
    }
  }
}

TEST_F(DrawArraysTest, EveryScenesPassesHoldItsListsInOrder) {
  for (const Sequence& s : every_scene()) {
    const std::string where = name_of(s);
    DrawArrays d;
    build(s, d);
    for (const std::vector<float>& p : d.pass) ASSERT_EQ(p.size() % FLOATS_PER_VERTEX, 0u);
    ASSERT_EQ(d.vertex_count(PASS_ROCK), 3 * (block_list.size() + shifted_list.size())) << where;
    ASSERT_EQ(d.vertex_count(PASS_OVERLAY), 3 * overlay_list.size()) << where;
    ASSERT_EQ(d.vertex_count(PASS_CONES), 3 * CONE_TRIANGLES * static_cast<int>(cones.cones.size())) << where;
    ASSERT_EQ(d.vertex_count(PASS_CUBE), 24);
    int k = 0;
    expect_list_in_pass(block_list, d, PASS_ROCK, k, 0.0, true, where + " block");
    if (HasFatalFailure()) return;
    expect_list_in_pass(shifted_list, d, PASS_ROCK, k, stripe_offset, true, where + " shifted");
    int w = 0;
    expect_list_in_pass(overlay_list, d, PASS_OVERLAY, w, 0.0, false, where + " overlay");
    if (HasFatalFailure()) return;
    // The cube's lines take the last rock triangle's normal, (0, 0, 1) without rock.
    const float* cube = vertex(d, PASS_CUBE, 0);
    const int rock = d.vertex_count(PASS_ROCK);
    const float* last = rock > 0 ? vertex(d, PASS_ROCK, rock - 1) : nullptr;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(cube[3 + k], last ? last[3 + k] : (k == 2 ? 1.0f : 0.0f)) << where;
    EXPECT_EQ(d.triangle_count(), (rock + d.vertex_count(PASS_OVERLAY) + d.vertex_count(PASS_CONES)) / 3);
  }
}

// The cube: twelve edges of the box 0..1 x 0..1.2 x 0..1, each along one axis.
TEST_F(DrawArraysTest, CubeIsTheTwelveEdgesOfTheBlock) {
  DrawArrays d;
  build({{0, 0, 0, 0}}, d);
  double length = 0.0;
  for (int k = 0; k < 24; k += 2) {
    const float* a = vertex(d, PASS_CUBE, k);
    const float* b = vertex(d, PASS_CUBE, k + 1);
    int differing = 0;
    for (int c = 0; c < 3; ++c) {
      differing += a[c] != b[c];
      EXPECT_TRUE(a[c] == 0.0f || a[c] == 1.0f || (c == 1 && a[c] == 1.2f));
    }
    EXPECT_EQ(differing, 1);
    length += std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]) + std::fabs(a[2] - b[2]);
    EXPECT_EQ(a[6], 0.5f);
  }
  EXPECT_NEAR(length, 4 * (1 + 1.2 + 1), 1e-5);
}

// A volcano's cones: each stands on its recorded base, its apex straight above at its
// height, every vertex inside its base circle, side normals leaning out and up, the base
// facing down, all in the colour the scene drew them in.
TEST_F(DrawArraysTest, ConesStandWhereTheSceneRecordedThem) {
  DrawArrays d;
  build({{4, 0, 0, 0}}, d);
  ASSERT_EQ(cones.cones.size(), 3u);
  EXPECT_EQ(cones.colour[0], 0.3f);
  EXPECT_EQ(cones.colour[3], 1.0f);
  for (size_t c = 0; c < cones.cones.size(); ++c) {
    const Cone& cone = cones.cones[c];
    const int first = static_cast<int>(c) * CONE_TRIANGLES * 3;
    double highest = -1e9;
    for (int k = first; k < first + CONE_TRIANGLES * 3; ++k) {
      const float* v = vertex(d, PASS_CONES, k);
      const double dx = v[0] - cone.x, dz = v[2] - cone.z, up = v[1] - cone.y;
      ASSERT_LE(std::hypot(dx, dz), cone.base + 1e-6) << "cone " << c << " vertex " << k;
      ASSERT_GE(up, -1e-6);
      ASSERT_LE(up, cone.height + 1e-6);
      highest = std::max(highest, up);
      for (int ch = 0; ch < 4; ++ch) ASSERT_EQ(v[6 + ch], cones.colour[ch]);
      const bool base_disk = k >= first + CONE_STACKS * CONE_SLICES * 6;
      if (base_disk) {
        ASSERT_EQ(v[4], -1.0f);
        ASSERT_NEAR(up, 0.0, 1e-6);
      } else {
        ASSERT_GT(v[4], 0.0f);  // the side leans up
        ASSERT_GE(v[3] * dx + v[5] * dz, -1e-6);  // and out
      }
    }
    EXPECT_NEAR(highest, cone.height, 1e-6);
  }
}

// Arrays reused from the heaviest scenes hold the lighter scene alone, as fresh ones do.
TEST_F(DrawArraysTest, ReusedArraysKeepNothingOfTheSceneBefore) {
  DrawArrays reused;
  for (const Sequence& heavy : {Sequence{{4, 1, 0, 0}}, Sequence{{1, 3, 4, 2}}}) {
    build(heavy, reused);
    for (const Sequence& light : {Sequence{{0, 0, 0, 0}}, Sequence{{2, 0, 0, 0}}}) {
      build(heavy, reused);
      build(light, reused);
      DrawArrays fresh;
      build(light, fresh);
      for (int p = 0; p < PASS_COUNT; ++p) EXPECT_EQ(reused.pass[p], fresh.pass[p]) << name_of(light) << " pass " << p;
    }
  }
}

}  // namespace
