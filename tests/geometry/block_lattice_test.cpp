#include "geometry/block_lattice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/geometry_checks.h"
#include "tests/support/startup_model.h"

namespace {

class BlockLatticeTest : public ::testing::Test {
 protected:
  void SetUp() override { set_up_startup_lattice(lattice); }
  int n() const { return lattice.n; }
  BlockLattice lattice;
};

// Which face of an axis-aligned box a triangle belongs to, from its normal.
std::string face_of(const Triangle& t) {
  const Dvec n = normal3(t);
  const double ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
  if (ay >= ax && ay >= az) return n.y > 0 ? "top" : "bottom";
  if (ax >= az) return n.x > 0 ? "right" : "left";
  return n.z > 0 ? "back" : "front";
}

// Runs of equal faces along the list: (face, number of triangles).
std::vector<std::pair<std::string, int>> face_runs(const TriangleList& list) {
  std::vector<std::pair<std::string, int>> runs;
  for (const Triangle* t = list.head(); t != nullptr; t = t->next) {
    const std::string face = face_of(*t);
    if (runs.empty() || runs.back().first != face) runs.push_back({face, 0});
    ++runs.back().second;
  }
  return runs;
}

using EdgeKey = std::tuple<long, long, long, long, long, long>;

// The directed edges of a list's triangles, with coordinates rounded to 1e-9.
std::map<EdgeKey, int> directed_edges(const std::vector<Triangle>& tris) {
  auto q = [](double v) { return std::lround(v * 1e9); };
  std::map<EdgeKey, int> edges;
  for (const Triangle& t : tris) {
    const Corner* c[3] = {&t.p0, &t.p1, &t.p2};
    for (int e = 0; e < 3; ++e) {
      const Corner& a = *c[e];
      const Corner& b = *c[(e + 1) % 3];
      ++edges[EdgeKey{q(a.x), q(a.y), q(a.z), q(b.x), q(b.y), q(b.z)}];
    }
  }
  return edges;
}

EdgeKey reversed(const EdgeKey& k) {
  const auto& [ax, ay, az, bx, by, bz] = k;
  return EdgeKey{bx, by, bz, ax, ay, az};
}

// A closed surface has every directed edge matched once by the same edge run backwards.
bool is_closed(const TriangleList& list) {
  const std::map<EdgeKey, int> edges = directed_edges(triangles_of(list));
  for (const auto& [key, count] : edges) {
    auto back = edges.find(reversed(key));
    if (count != 1 || back == edges.end() || back->second != 1) return false;
  }
  return true;
}

// Every boundary edge of `face` is met, run backwards, by an edge of `others`.
bool sides_meet_face_edges(const TriangleList& face, const std::vector<Triangle>& others) {
  const std::map<EdgeKey, int> face_edges = directed_edges(triangles_of(face));
  const std::map<EdgeKey, int> other_edges = directed_edges(others);
  int boundary = 0;
  for (const auto& [key, count] : face_edges) {
    if (face_edges.count(reversed(key)) != 0) continue;  // inner edge
    ++boundary;
    if (other_edges.count(reversed(key)) == 0) return false;
  }
  return boundary > 0;
}

TEST_F(BlockLatticeTest, BaseBoxHasFourThousandTrianglesFaceByFaceInFixedOrder) {
  TriangleList out;
  lattice.make_box(0, n(), 0, n() - 5, 0, n(), out);
  EXPECT_EQ(out.size(), 4000);
  const std::vector<std::pair<std::string, int>> expected = {
      {"front", 600}, {"back", 600}, {"left", 600}, {"right", 600}, {"top", 800}, {"bottom", 800}};
  EXPECT_EQ(face_runs(out), expected);

  // Each face reads in generation order: the front face starts with the first triangle
  // of its first cell, the bottom face ends with the second triangle of its last cell.
  const std::vector<Triangle> tris = triangles_of(out);
  EXPECT_TRUE(near_corners(tris.front(), Triangle{{0, 0, 0}, {0, 0.05, 0}, {0.05, 0.05, 0}}));
  EXPECT_TRUE(near_corners(tris.back(), Triangle{{0.95, 0, 1}, {0.95, 0, 0.95}, {1, 0, 0.95}}));
}

TEST_F(BlockLatticeTest, BoxFacesWindOutwardAndCloseTheBox) {
  TriangleList out;
  lattice.make_box(3, 9, 2, 7, 4, 12, out);
  const Corner centre{0.3, 0.225, 0.4};
  for (const Triangle& t : triangles_of(out))
    EXPECT_GT(dot3(normal3(t), sub(centroid(t), centre)), 0.0);
  EXPECT_TRUE(is_closed(out));
}

TEST_F(BlockLatticeTest, BoxOfZeroHeightIsTwoCoincidentFacesFacingApart) {
  TriangleList out;
  lattice.make_box(0, 4, 6, 6, 0, 4, out);
  EXPECT_EQ(face_runs(out), (std::vector<std::pair<std::string, int>>{{"top", 32}, {"bottom", 32}}));
  for_each_corner(out, [](const Corner& c) { EXPECT_DOUBLE_EQ(c.y, 0.3); });
}

TEST_F(BlockLatticeTest, OutOfRangeRequestsLeaveTheOutputAlone) {
  struct Case {
    int x0, x1, y0, y1, z0, z1;
  };
  const Case cases[] = {
      {0, 20, 0, 21, 0, 20},  {0, 20, -1, 5, 0, 20}, {0, 21, 0, 5, 0, 20},
      {0, 20, 0, 5, 0, 21},   {-1, 20, 0, 5, 0, 20}, {0, 20, 0, 5, -1, 20},
  };
  for (const Case& c : cases) {
    TriangleList out;
    out.push_new();
    lattice.make_box(c.x0, c.x1, c.y0, c.y1, c.z0, c.z1, out);
    lattice.make_rough_box(c.x0, c.x1, c.y0, c.y1, c.z0, c.z1, out);
    EXPECT_EQ(out.size(), 1) << c.x0 << " " << c.x1 << " " << c.y0 << " " << c.y1;
  }
}

TEST_F(BlockLatticeTest, FacesFollowTheCurrentBounds) {
  lattice.y_max = 1.0001;
  TriangleList out;
  lattice.make_box(0, n(), n() - 5, n() - 1, 0, n(), out);
  double lowest = 2, highest = -1;
  for_each_corner(out, [&](const Corner& c) {
    lowest = std::min(lowest, c.y);
    highest = std::max(highest, c.y);
  });
  EXPECT_DOUBLE_EQ(lowest, 15 * 1.0001 / 20);
  EXPECT_DOUBLE_EQ(highest, 19 * 1.0001 / 20);
}

double rough_height(const BlockLattice& lattice, int level, double y_max, const Corner& c) {
  const int i = static_cast<int>(std::lround(c.z * 20));
  const int j = static_cast<int>(std::lround(c.x * 20));
  return y_max - (20 - level) * 0.05 - (lattice.lattice_noise[j] + lattice.lattice_noise[i]);
}

TEST_F(BlockLatticeTest, RoughTopFollowsTheNoiseAndTheSidesMeetIt) {
  lattice.y_max = 1.0001;
  TriangleList out;
  lattice.make_rough_box(0, n(), n() - 5, n() - 1, 0, n(), out);
  EXPECT_EQ(out.size(), 800 + 800 + 4 * 2 * 20 * 4);

  EXPECT_EQ(lattice.section_list.size(), 800);
  for_each_corner(lattice.section_list, [&](const Corner& c) {
    EXPECT_DOUBLE_EQ(c.y, rough_height(lattice, 19, 1.0001, c));
    EXPECT_GT(c.y, 1.0001 - 0.05 - 0.1);  // lowered by less than 0.1
  });
  // The top face in out reads as section_list does: both are the face in generation order.
  std::vector<Triangle> tris = triangles_of(out);
  std::vector<Triangle> top = triangles_of(lattice.section_list);
  EXPECT_TRUE(same_corners(tris[4 * 160 + 0], top[0]));

  // The side faces meet the rough edges exactly (their four side faces are out's first
  // 640 triangles).
  const std::vector<Triangle> sides(tris.begin(), tris.begin() + 4 * 160);
  EXPECT_TRUE(sides_meet_face_edges(lattice.section_list, sides));

  // Under the rough edge the next level of each side face is lowered by one noise value.
  const double level18 = 18 * 1.0001 / 20;
  int lowered = 0;
  for (const Triangle& t : tris) {
    if (face_of(t) != "right") continue;
    for (const Corner& c : {t.p0, t.p1, t.p2}) {
      const int i = static_cast<int>(std::lround(c.z * 20));
      if (std::fabs(c.y - (level18 - lattice.lattice_noise[i])) < 1e-12) ++lowered;
    }
  }
  EXPECT_GT(lowered, 0);
}

TEST_F(BlockLatticeTest, RoughBottomAddsNoDownwardFaceAndKeepsTheFlatTop) {
  TriangleList out;
  lattice.make_rough_box(0, n(), n() - 1, n() - 5, 0, n(), out);
  EXPECT_EQ(out.size(), 800 + 4 * 2 * 20 * 4);
  for (const Triangle& t : triangles_of(out)) EXPECT_NE(face_of(t), "bottom");
  EXPECT_EQ(lattice.section_list.size(), 800);
  for_each_corner(lattice.section_list, [](const Corner& c) { EXPECT_DOUBLE_EQ(c.y, 0.95); });
  // The side faces come down to the rough level.
  double lowest = 2;
  for_each_corner(out, [&](const Corner& c) { lowest = std::min(lowest, c.y); });
  EXPECT_LT(lowest, 0.75);
  EXPECT_GT(lowest, 0.75 - 0.1);
}

TEST_F(BlockLatticeTest, RoughBoxOneLevelHighMakesNothingAndKeepsTheLastSection) {
  TriangleList out;
  lattice.make_rough_box(0, 4, 0, 3, 0, 4, out);
  const int before = lattice.section_list.size();
  ASSERT_GT(before, 0);
  lattice.make_rough_box(0, n(), 10, 11, 0, n(), out);
  lattice.make_rough_box(0, n(), 10, 10, 0, n(), out);
  EXPECT_EQ(lattice.section_list.size(), before);
}

TEST_F(BlockLatticeTest, RoughEditsDoNotOutliveTheCall) {
  TriangleList rough, flat;
  lattice.make_rough_box(0, n(), 0, n() - 5, 0, n(), rough);
  lattice.make_box(0, n(), 0, n() - 5, 0, n(), flat);
  for_each_corner(flat, [](const Corner& c) {
    const double level = c.y * 20;
    EXPECT_NEAR(level, std::round(level), 1e-9);
  });
}

// The grids are recomputed only when the bounds changed, and a rough face puts back the
// levels it edited: after any history of bounds and generators, each generator must give
// bit for bit what it gives on a lattice whose grids were just recomputed for the same
// bounds.
TEST_F(BlockLatticeTest, GeneratorsAfterAnyHistoryMatchFreshlyComputedGrids) {
  using Make = void (*)(BlockLattice&, TriangleList&);
  const Make box = [](BlockLattice& l, TriangleList& out) { l.make_box(0, 20, 0, 19, 0, 20, out); };
  const Make thin_box = [](BlockLattice& l, TriangleList& out) { l.make_box(11, 12, 4, 8, 0, 20, out); };
  const Make rough_top = [](BlockLattice& l, TriangleList& out) { l.make_rough_box(0, 20, 15, 19, 0, 20, out); };
  const Make rough_bottom = [](BlockLattice& l, TriangleList& out) { l.make_rough_box(0, 20, 18, 15, 0, 20, out); };
  const Make section = [](BlockLattice& l, TriangleList& out) {
    l.make_plane_section(0, 16, 0, 21, Plane{1.0, 1.0, 0.0, -1.2}, out);
  };
  struct Step {
    Make make;
    double y_max, z_min;
  };
  const Step steps[] = {{box, 1.0, 0.0},         {box, 1.0, 0.0},          {rough_top, 1.0, 0.0},
                        {box, 1.0, 0.0},         {section, 1.0, 0.0},      {thin_box, 1.0005, -0.0001},
                        {thin_box, 1.0005, -0.0001}, {rough_bottom, 1.0001, 0.0}, {section, 1.0001, 0.0},
                        {box, 1.0, 0.0},         {rough_top, 1.0, -0.0},   {box, 1.0, 0.0}};
  const BlockLattice start = lattice;
  for (size_t k = 0; k < std::size(steps); ++k) {
    const Step& step = steps[k];
    lattice.y_max = step.y_max;
    lattice.z_min = step.z_min;
    TriangleList got;
    step.make(lattice, got);
    BlockLattice fresh = start;
    fresh.y_max = step.y_max;
    fresh.z_min = step.z_min;
    fresh.reset_coordinates();
    TriangleList want;
    step.make(fresh, want);
    const std::vector<Triangle> g = triangles_of(got), w = triangles_of(want);
    ASSERT_EQ(g.size(), w.size()) << "step " << k;
    ASSERT_FALSE(g.empty()) << "step " << k;
    for (size_t i = 0; i < g.size(); ++i) {
      const Corner* a[3] = {&g[i].p0, &g[i].p1, &g[i].p2};
      const Corner* b[3] = {&w[i].p0, &w[i].p1, &w[i].p2};
      for (int c = 0; c < 3; ++c)
        ASSERT_TRUE(std::memcmp(a[c], b[c], sizeof(Corner)) == 0) << "step " << k << ", triangle " << i;
    }
  }
}

}  // namespace
