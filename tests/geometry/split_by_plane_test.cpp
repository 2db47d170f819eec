#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "geometry/block_lattice.h"
#include "geometry/plane_ops.h"
#include "tests/support/geometry_checks.h"
#include "tests/support/startup_model.h"

namespace {

// The plane x = 0: a corner's plane value is its x.
const Plane kXPlane{1.0, 0.0, 0.0, 0.0};

TriangleList one_triangle(Corner p0, Corner p1, Corner p2) {
  TriangleList list;
  Triangle* t = list.push_new();
  t->p0 = p0, t->p1 = p1, t->p2 = p2;
  t->r = 0.65, t->g = 0.16, t->b = 0.16, t->a = 0.7, t->material = 1;
  return list;
}

// The whole base block of the start-up lattice into box, and the fault plane the recipes
// cut it with, returned.
Plane unit_box_and_fault(TriangleList& box) {
  BlockLattice lattice;
  set_up_startup_lattice(lattice);
  lattice.make_box(0, 20, 0, 20, 0, 20, box);
  Plane fault;
  plane_from_points(Vec3(1.0f, 0.2f, 1.0f), Vec3(-0.1f, 1.3f, 1.0f), Vec3(-0.1f, 1.3f, 0.0f), fault);
  return fault;
}

struct SplitCase {
  const char* name;
  Corner p0, p1, p2;  // x is the plane value
  int front, back;    // triangles on each side
};

class SplitCases : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCases, PiecesLieOnTheirSideKeepWindingColourAndArea) {
  const SplitCase c = GetParam();
  const TriangleList list = one_triangle(c.p0, c.p1, c.p2);
  const Dvec whole = normal3(*list.head());
  TriangleList front, back;
  front.push_new();  // outputs are cleared first
  split_by_plane(list, kXPlane, front, back);
  EXPECT_EQ(front.size(), c.front);
  EXPECT_EQ(back.size(), c.back);
  for (const auto* side : {&front, &back}) {
    const double sign = side == &front ? 1.0 : -1.0;
    for (const Triangle& t : triangles_of(*side)) {
      for (const Corner& p : {t.p0, t.p1, t.p2}) EXPECT_GE(sign * p.x, -1e-12);
      EXPECT_GT(dot3(normal3(t), whole), 0.0);
      EXPECT_EQ(t.r, 0.65);
      EXPECT_EQ(t.a, 0.7);
      EXPECT_EQ(t.material, 1);
    }
  }
  // A triangle in the plane goes whole to both sides; any other is shared out whole.
  const bool in_plane = c.p0.x == 0 && c.p1.x == 0 && c.p2.x == 0;
  const double area_whole = area(*list.head());
  EXPECT_NEAR(total_area(front) + total_area(back), (in_plane ? 2 : 1) * area_whole, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Triangles, SplitCases,
    ::testing::Values(SplitCase{"PlusPlusMinus", {1, 0, 0}, {1, 1, 0}, {-1, 0, 1}, 2, 1},
                      SplitCase{"MinusMinusPlus", {-1, 0, 0}, {-1, 1, 0}, {1, 0, 1}, 1, 2},
                      SplitCase{"CornerOnPlane", {0, 0, 0}, {1, 1, 0}, {1, 0, 1}, 1, 0},
                      SplitCase{"EdgeOnPlane", {0, 0, 0}, {0, 1, 0}, {-1, 0, 1}, 0, 1},
                      SplitCase{"InThePlane", {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, 1, 1},
                      SplitCase{"AllFront", {1, 0, 0}, {2, 1, 0}, {1, 0, 1}, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SplitByPlane, CutPointsLieHalfwayAlongTheCutEdges) {
  const TriangleList list = one_triangle({1, 0, 0}, {1, 2, 0}, {-1, 0, 2});
  TriangleList front, back;
  split_by_plane(list, kXPlane, front, back);
  ASSERT_EQ(back.size(), 1);
  const Triangle& t = *back.head();
  // The back polygon is: cut on p1->p2, p2, cut on p2->p0.
  EXPECT_DOUBLE_EQ(t.p0.y, 1.0);
  EXPECT_DOUBLE_EQ(t.p0.z, 1.0);
  EXPECT_DOUBLE_EQ(t.p1.x, -1.0);
  EXPECT_DOUBLE_EQ(t.p2.x, 0.0);
  EXPECT_DOUBLE_EQ(t.p2.z, 1.0);
}

TEST(SplitByPlane, WholeTrianglesComeBackInTheCallersOrderAndUnchanged) {
  TriangleList list;
  for (double x : {3.0, 2.0, 1.0}) {  // list reads x = 1, 2, 3
    Triangle* t = list.push_new();
    t->p0 = {x, 0, 0}, t->p1 = {x, 1, 0}, t->p2 = {x, 0, 1};
  }
  TriangleList front, back;
  split_by_plane(list, kXPlane, front, back);
  EXPECT_TRUE(back.empty());
  const std::vector<Triangle> in = triangles_of(list), out = triangles_of(front);
  ASSERT_EQ(out.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(same_corners(in[i], out[i]));
}

// A recipe splits a list into itself (split_by_plane(L2, plane, L2, L3)): the pieces must
// be those of the list as it was, in the same order as from a separate source, not
// pieces of an already cleared list.
TEST(SplitByPlane, SplittingAListIntoItselfGivesThePiecesOfTheListAsItWas) {
  TriangleList list;
  for (double x : {-2.0, 3.0, 1.0}) {  // two whole in front, one behind, in mixed order
    Triangle* t = list.push_new();
    t->p0 = {x, 0, 0}, t->p1 = {x, 1, 0}, t->p2 = {x, 0, 1};
    t->material = static_cast<int>(x);
  }
  const TriangleList reversed(list);
  const TriangleList source(reversed);  // two reversing copies: the list's own order
  TriangleList front, back, other;
  split_by_plane(source, kXPlane, front, back);
  split_by_plane(list, kXPlane, list, other);  // the source is the front output
  ASSERT_EQ(list.size(), front.size());
  ASSERT_EQ(other.size(), back.size());
  const std::vector<Triangle> want_front = triangles_of(front), got_front = triangles_of(list);
  for (size_t i = 0; i < want_front.size(); ++i) {
    EXPECT_TRUE(same_corners(want_front[i], got_front[i]));
    EXPECT_EQ(want_front[i].material, got_front[i].material);
  }
  TriangleList again;
  again.assign(reversed);  // assign reverses too: the list's order once more
  split_by_plane(again, kXPlane, other, again);  // the source is the back output
  EXPECT_TRUE(same_corners(*again.head(), *back.head()));
  EXPECT_EQ(other.size(), front.size());
}

bool same_triangle(const Triangle& a, const Triangle& b) {
  return same_corners(a, b) && a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a &&
         a.material == b.material;
}

// split_side must give, node for node, what split_by_plane gives on that side: the order
// is what the Transparent mode draws. Triangles with fans of one and two pieces on each
// side, corners and edges on the plane, in mixed order with their own colours; and the
// unit box cut by the fault.
TEST(SplitSide, GivesSplitByPlanesPiecesOfOneSideInTheirOrder) {
  TriangleList mixed;
  double shade = 0.0;
  for (const SplitCase& c : {SplitCase{"", {1, 0, 0}, {1, 1, 0}, {-1, 0, 1}, 0, 0},
                             SplitCase{"", {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, 0, 0},
                             SplitCase{"", {-1, 0, 0}, {-1, 1, 0}, {1, 0, 1}, 0, 0},
                             SplitCase{"", {0, 0, 0}, {1, 1, 0}, {1, 0, 1}, 0, 0},
                             SplitCase{"", {0, 0, 0}, {0, 1, 0}, {-1, 0, 1}, 0, 0},
                             SplitCase{"", {1, 0, 0}, {2, 1, 0}, {1, 0, 1}, 0, 0}}) {
    Triangle* t = mixed.push_new();
    t->p0 = c.p0, t->p1 = c.p1, t->p2 = c.p2;
    shade += 0.1;
    t->r = shade, t->a = 1 - shade, t->material = static_cast<int>(shade * 10);
  }
  TriangleList box;
  const Plane fault = unit_box_and_fault(box);

  for (const auto& [list, plane] : {std::pair{&mixed, kXPlane}, std::pair{&box, fault}}) {
    TriangleList front, back;
    split_by_plane(*list, plane, front, back);
    list->first();
    const Triangle* cursor_before = list->cursor();
    for (const auto& [side, want] : {std::pair{PlaneSide::front, &front}, std::pair{PlaneSide::back, &back}}) {
      TriangleList got;
      got.push_new();  // out is cleared first
      split_side(*list, plane, side, got);
      const std::vector<Triangle> w = triangles_of(*want), g = triangles_of(got);
      ASSERT_EQ(g.size(), w.size());
      ASSERT_FALSE(g.empty());
      for (size_t i = 0; i < w.size(); ++i) EXPECT_TRUE(same_triangle(g[i], w[i])) << "piece " << i;
      EXPECT_EQ(got.cursor(), got.head());
      EXPECT_EQ(list->cursor(), cursor_before);  // the source is left as it was

      // From a list that is dropped: the same pieces, whole triangles as their own nodes.
      const TriangleList reversed(*list);
      list->first();  // the copy moved the list's cursor
      TriangleList doomed(reversed);  // two reversing copies: the list's own order
      std::set<const Triangle*> doomed_nodes;
      for (const Triangle* t = doomed.head(); t != nullptr; t = t->next) doomed_nodes.insert(t);
      TriangleList taken;
      split_side(std::move(doomed), plane, side, taken);
      EXPECT_TRUE(doomed.empty());
      const std::vector<Triangle> t = triangles_of(taken);
      ASSERT_EQ(t.size(), w.size());
      for (size_t i = 0; i < w.size(); ++i) EXPECT_TRUE(same_triangle(t[i], w[i])) << "piece " << i;
      EXPECT_EQ(taken.cursor(), taken.head());
      int kept_nodes = 0;
      for (const Triangle* n = taken.head(); n != nullptr; n = n->next) kept_nodes += doomed_nodes.count(n);
      EXPECT_GT(kept_nodes, 0);
    }
  }
  TriangleList none;
  split_side(TriangleList(), kXPlane, PlaneSide::back, none);
  EXPECT_TRUE(none.empty());
}

TEST(SplitByPlane, EmptyListClearsBothOutputs) {
  TriangleList front, back;
  front.push_new();
  back.push_new();
  split_by_plane(TriangleList(), kXPlane, front, back);
  EXPECT_TRUE(front.empty());
  EXPECT_TRUE(back.empty());
}

// The unit box cut by the fault: pieces on their own side, and together exactly the faces
// of the box (the area is kept).
TEST(SplitByPlane, UnitBoxByTheFaultCoversTheBoxExactly) {
  TriangleList box;
  const Plane fault = unit_box_and_fault(box);
  TriangleList front, back;
  split_by_plane(box, fault, front, back);
  for_each_corner(front, [](const Corner& p) { EXPECT_LE(p.x + p.y, 1.2 + 1e-6); });
  for_each_corner(back, [](const Corner& p) { EXPECT_GE(p.x + p.y, 1.2 - 1e-6); });
  EXPECT_NEAR(total_area(front) + total_area(back), 6.0, 1e-9);
  EXPECT_GT(front.size() + back.size(), box.size());
}

}  // namespace
