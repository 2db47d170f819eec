// Every scene whose first process is erosion.
//
// One table describes what a student should find in each of the sixteen sequences: which
// bodies lie in which list, on which side of the fault and at what heights, the dike's
// band on the fault surface, and the strips that close the fault face. Each test walks
// the table and checks one of these for every scene; the block every scene stays in, the
// dike's parts, the cones and the water are checked with the table of all scenes
// (scene_table_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "geometry/plane_ops.h"
#include "scene/recipes.h"
#include "tests/support/scene_checks.h"

namespace {

constexpr double NONE = std::numeric_limits<double>::quiet_NaN();

// The bodies the table names, spelled in the scene tests' one alphabet (body_letter).
enum Kind : char { ROCK = 'B', SEDIMENT = 'S', DIKE = 'V', WATER_BODY = 'W' };
enum ListId { BLOCK, SHIFTED, OVERLAY };
enum Side { ANYWHERE, FOOTWALL, HANGING_WALL };

Kind kind_of(const Triangle& t) { return static_cast<Kind>(body_letter(t)); }

const std::vector<Triangle>& list_of(const SceneResult& r, ListId id) {
  return id == BLOCK ? r.block : id == SHIFTED ? r.shifted : r.overlay;
}

std::vector<Triangle> of_kind(const std::vector<Triangle>& list, Kind kind) { return of_body(list, kind); }

// A body of one colour in one list: the side of the fault it lies on and the range of its
// heights; `top`, where given, is the height its highest corner reaches.
struct Body {
  ListId list;
  Kind kind;
  Side side;
  double y_lo, y_hi, top;
};

struct Scene {
  const char* name;
  int seq[4];
  // color_runs of each list, in lower case where a triangle belongs to the fault surface.
  const char *block_runs, *shifted_runs, *overlay_runs;
  std::vector<Body> bodies;
  bool dike_band;      // the grey band on the fault surface where the dike crossed it
  double rock_strip;   // height of the fault strip's lower row on the right face, or NONE
  bool sediment_strip; // the strip across the sediment from height 0.95
};

const std::vector<Scene> kScenes = {
    {"Erosion", {2, 0, 0, 0}, "B", "", "",
     {{BLOCK, ROCK, ANYWHERE, 0, 0.75, NONE}},
     false, NONE, false},
    {"Erosion, Sedimentation", {2, 1, 0, 0}, "BS", "", "W",
     {{BLOCK, ROCK, ANYWHERE, 0, 0.75, NONE}, {BLOCK, SEDIMENT, ANYWHERE, 0.65, 0.95, 0.95}},
     false, NONE, false},
    {"Erosion, Sedimentation, Faulting", {2, 1, 3, 0}, "BSbs", "BS", "",
     {{BLOCK, ROCK, FOOTWALL, 0, 0.75, NONE}, {BLOCK, SEDIMENT, FOOTWALL, 0.65, 0.95, 0.95},
      {SHIFTED, ROCK, HANGING_WALL, 0.2, 0.4, NONE},
      {SHIFTED, SEDIMENT, HANGING_WALL, 0.3, 0.6, 0.6}},
     false, 0.2, true},
    {"Erosion, Sedimentation, Faulting, Volcano", {2, 1, 3, 4}, "VBSbs",
     "BS", "",
     {{BLOCK, ROCK, FOOTWALL, 0, 0.75, NONE}, {BLOCK, SEDIMENT, FOOTWALL, 0.65, 0.95, 0.95},
      {SHIFTED, ROCK, HANGING_WALL, 0.2, 0.4, NONE},
      {SHIFTED, SEDIMENT, HANGING_WALL, 0.3, 0.6, 0.6}},
     false, 0.2, true},
    {"Erosion, Sedimentation, Volcano", {2, 1, 4, 0}, "VBS", "", "",
     {{BLOCK, ROCK, ANYWHERE, 0, 0.75, NONE}, {BLOCK, SEDIMENT, ANYWHERE, 0.65, 0.95, 0.95}},
     false, NONE, false},
    {"Erosion, Sedimentation, Volcano, Faulting", {2, 1, 4, 3}, "VBSvbs",
     "VBS", "",
     {{BLOCK, ROCK, FOOTWALL, 0, 0.75, NONE}, {BLOCK, SEDIMENT, FOOTWALL, 0.65, 0.95, 0.95},
      {SHIFTED, ROCK, HANGING_WALL, 0.2, 0.4, NONE},
      {SHIFTED, SEDIMENT, HANGING_WALL, 0.3, 0.6, 0.6}},
     true, 0.1999, true},
    {"Erosion, Faulting", {2, 3, 0, 0}, "bB", "B", "",
     {{BLOCK, ROCK, FOOTWALL, 0, 0.75, NONE}, {SHIFTED, ROCK, HANGING_WALL, 0.2, 0.45, NONE}},
     false, 0.2, false},
    {"Erosion, Faulting, Sedimentation", {2, 3, 1, 0}, "bB", "SBS", "W",
     {{BLOCK, ROCK, FOOTWALL, 0, 0.75, NONE}, {SHIFTED, ROCK, HANGING_WALL, 0.2, 0.45, NONE},
      {SHIFTED, SEDIMENT, ANYWHERE, 0.35, 0.9, 0.9}},
     false, 0.2, false},
    {"Erosion, Faulting, Sedimentation, Volcano", {2, 3, 1, 4}, "VbB", "SBS",
     "",
     {{BLOCK, ROCK, FOOTWALL, 0, 0.75, NONE}, {SHIFTED, ROCK, HANGING_WALL, 0.2, 0.45, NONE},
      {SHIFTED, SEDIMENT, ANYWHERE, 0.35, 0.9, 0.9}},
     false, 0.2, false},
    {"Erosion, Faulting, Volcano", {2, 3, 4, 0}, "VbB", "B", "",
     {{BLOCK, ROCK, FOOTWALL, 0, 0.75, NONE}, {SHIFTED, ROCK, HANGING_WALL, 0.2, 0.45, NONE}},
     false, 0.2, false},
    {"Erosion, Faulting, Volcano, Sedimentation", {2, 3, 4, 1}, "VbB",
     "SBS", "W",
     {{BLOCK, ROCK, FOOTWALL, 0, 0.75, NONE}, {SHIFTED, ROCK, HANGING_WALL, 0.2, 0.45, NONE},
      {SHIFTED, SEDIMENT, ANYWHERE, 0.35, 0.9, 0.9}},
     false, 0.2, false},
    {"Erosion, Volcano", {2, 4, 0, 0}, "VB", "", "",
     {{BLOCK, ROCK, ANYWHERE, 0, 0.75, NONE}},
     false, NONE, false},
    {"Erosion, Volcano, Sedimentation", {2, 4, 1, 0}, "VBS", "", "W",
     {{BLOCK, ROCK, ANYWHERE, 0, 0.75, NONE}, {BLOCK, SEDIMENT, ANYWHERE, 0.65, 0.95, 0.95}},
     false, NONE, false},
    {"Erosion, Volcano, Sedimentation, Faulting", {2, 4, 1, 3}, "VBSvbs",
     "VBS", "",
     {{BLOCK, ROCK, FOOTWALL, 0, 0.75, NONE}, {BLOCK, SEDIMENT, FOOTWALL, 0.65, 0.95, 0.95},
      {SHIFTED, ROCK, HANGING_WALL, 0.2, 0.45, NONE},
      {SHIFTED, SEDIMENT, HANGING_WALL, 0.35, 0.6, 0.6}},
     true, 0.1999, true},
    {"Erosion, Volcano, Faulting", {2, 4, 3, 0}, "VvbB", "VB", "",
     {{BLOCK, ROCK, FOOTWALL, 0, 0.75, NONE}, {SHIFTED, ROCK, HANGING_WALL, 0.2, 0.45, NONE}},
     true, 0.1999, false},
    {"Erosion, Volcano, Faulting, Sedimentation", {2, 4, 3, 1}, "VvbB",
     "VSBS", "W",
     {{BLOCK, ROCK, FOOTWALL, 0, 0.75, NONE}, {SHIFTED, ROCK, HANGING_WALL, 0.2, 0.45, NONE},
      {SHIFTED, SEDIMENT, ANYWHERE, 0.35, 0.9, 0.9}},
     true, 0.1999, false},
};

// The rows a fault strip is stitched between, as the eroded top's section gives them.
struct TraceRows {
  SectionCount count;
  std::vector<SectionPoint> trace;  // sorted by z, then the closing point on the plane
};

// The section of the eroded top with the fault plane, read only as far as it was written.
TraceRows eroded_top_trace(SceneHarness& harness) {
  harness.build(2, 0, 0, 0);  // leaves the eroded top in section_list
  SectionPoints points{};
  TraceRows rows;
  rows.count = section_points(lattice.section_list, fault_plane, points);
  rows.trace.assign(points.begin(), points.begin() + rows.count.written);
  std::stable_sort(rows.trace.begin(), rows.trace.end(),
                   [](const SectionPoint& a, const SectionPoint& b) { return a.z < b.z; });
  rows.trace.push_back({0.5, 0.7, 1.0});
  return rows;
}

// The same z as the trace on a straight line (x, y) of the fault plane, closed by `last`.
std::vector<SectionPoint> straight_row(const TraceRows& rows, double x, double y,
                                       const SectionPoint& last) {
  std::vector<SectionPoint> row;
  for (size_t k = 0; k + 1 < rows.trace.size(); ++k) row.push_back({x, y, rows.trace[k].z});
  row.push_back(last);
  return row;
}

bool is_point_of(const Corner& p, const std::vector<SectionPoint>& row) {
  return std::any_of(row.begin(), row.end(), [&](const SectionPoint& q) {
    return p.x == q.x && p.y == q.y && p.z == q.z;
  });
}

// The triangles of one kind in a list that are stitched between rows a and b: every corner
// a point of one of the rows, at least one from each.
std::vector<Triangle> strip_between(const std::vector<Triangle>& list, Kind kind,
                                    const std::vector<SectionPoint>& a,
                                    const std::vector<SectionPoint>& b) {
  std::vector<Triangle> strip;
  for (const Triangle& t : of_kind(list, kind)) {
    int in_a = 0, in_b = 0, in_neither = 0;
    for (const Corner& p : {t.p0, t.p1, t.p2}) {
      const bool ia = is_point_of(p, a), ib = is_point_of(p, b);
      in_a += ia, in_b += ib, in_neither += !ia && !ib;
    }
    if (in_a > 0 && in_b > 0 && in_neither == 0) strip.push_back(t);
  }
  return strip;
}

// A strip uses every point of both rows (so it reaches z = 1 through their closing points)
// and has one quad per gap between them, a zero-width one where the discarded candidate
// repeats a kept point.
void expect_full_strip(const std::vector<Triangle>& strip, const TraceRows& rows,
                       const std::vector<SectionPoint>& a, const std::vector<SectionPoint>& b) {
  EXPECT_EQ(int(strip.size()), 2 * (int(a.size()) - 1));
  int flat = 0;
  for (const Triangle& t : strip) flat += area(t) < 1e-12;
  EXPECT_EQ(flat, 2 * (rows.count.written - rows.count.kept));
  for (const auto* row : {&a, &b}) {
    for (const SectionPoint& q : *row) {
      const bool used = std::any_of(strip.begin(), strip.end(), [&](const Triangle& t) {
        return is_point_of(t.p0, {q}) || is_point_of(t.p1, {q}) || is_point_of(t.p2, {q});
      });
      EXPECT_TRUE(used) << "row point (" << q.x << ", " << q.y << ", " << q.z << ") unused";
    }
  }
}

class ErosionScenes : public ::testing::Test {
 protected:
  SceneHarness harness;
  const TraceRows rows = eroded_top_trace(harness);
  // The straight rows on the fault plane that strips join the trace to: at height 0.95
  // above it, and on the right face below it (at 0.2, or 0.1999 where a dike crossed).
  const std::vector<SectionPoint> upper = straight_row(rows, 0.25, 0.95, {0.25, 0.95, 1.0});
  const std::vector<SectionPoint> lower = straight_row(rows, 1.0, 0.2, {1.0, 0.2, 1.0});
  const std::vector<SectionPoint> lower_below =
      straight_row(rows, 1.0, 0.1999, {1.0, 0.2, 1.0});

  // A triangle that closes the fault face: the dike's grey band on the plane, or a strip
  // stitched between the trace and one of its straight rows.
  bool fault_surface(const Triangle& t) const {
    if (kind_of(t) == DIKE) return on_plane(t.p0) && on_plane(t.p1) && on_plane(t.p2);
    int on_trace = 0, on_straight = 0;
    for (const Corner& p : {t.p0, t.p1, t.p2}) {
      const bool traced = is_point_of(p, rows.trace);
      const bool straight = is_point_of(p, upper) || is_point_of(p, lower) ||
                            is_point_of(p, lower_below);
      if (!traced && !straight) return false;
      on_trace += traced, on_straight += straight;
    }
    return on_trace > 0 && on_straight > 0;
  }
  std::string runs(const std::vector<Triangle>& list) const {
    return color_runs(list, [this](const Triangle& t) { return fault_surface(t); });
  }
};

TEST_F(ErosionScenes, EachListHoldsItsBodiesInOrder) {
  for (const Scene& s : kScenes) {
    SCOPED_TRACE(s.name);
    const SceneResult r = harness.build(s.seq[0], s.seq[1], s.seq[2], s.seq[3]);
    EXPECT_EQ(runs(r.block), s.block_runs);
    EXPECT_EQ(runs(r.shifted), s.shifted_runs);
    EXPECT_EQ(runs(r.overlay), s.overlay_runs);
  }
}

TEST_F(ErosionScenes, BodiesLieOnTheirSideOfTheFaultAtTheirHeights) {
  for (const Scene& s : kScenes) {
    SCOPED_TRACE(s.name);
    const SceneResult r = harness.build(s.seq[0], s.seq[1], s.seq[2], s.seq[3]);
    for (const Body& body : s.bodies) {
      const std::vector<Triangle> triangles = of_kind(list_of(r, body.list), body.kind);
      SCOPED_TRACE("body " + std::string(1, body.kind) + " in list " +
                   std::to_string(body.list));
      ASSERT_FALSE(triangles.empty());
      int wrong_side = 0, out_of_range = 0;
      double highest = -1;
      for (const Triangle& t : triangles) {
        for (const Corner& p : {t.p0, t.p1, t.p2}) {
          if (body.side == FOOTWALL && across(p) > FAULT_SLACK) ++wrong_side;
          if (body.side == HANGING_WALL && across(p) < -FAULT_SLACK) ++wrong_side;
          if (p.y < body.y_lo - 1e-9 || p.y > body.y_hi + 1e-9) ++out_of_range;
          highest = std::max(highest, p.y);
        }
      }
      EXPECT_EQ(wrong_side, 0);
      EXPECT_EQ(out_of_range, 0);
      if (!std::isnan(body.top)) {
        EXPECT_NEAR(highest, body.top, 1e-9);
      }
    }
  }
}

// The erosion surface itself: with noise_scale 1 the top at station (i, j) is lowered by
// noise[j] + noise[i] from 0.75.
TEST_F(ErosionScenes, ErosionAloneIsTheBaseRockWithItsTopLoweredByTheNoise) {
  const SceneResult r = harness.build(2, 0, 0, 0);
  const float* noise = lattice.lattice_noise;
  int top_corners = 0;
  for (const Triangle& t : r.block) {
    const Dvec normal = normal3(t);
    if (normal.y <= std::fabs(normal.x) || normal.y <= std::fabs(normal.z)) continue;
    for (const Corner& p : {t.p0, t.p1, t.p2}) {
      const int j = int(std::lround(p.x * 20)), i = int(std::lround(p.z * 20));
      EXPECT_NEAR(p.y, 0.75 - (double(noise[j]) + double(noise[i])), 1e-6) << i << ", " << j;
      EXPECT_GT(p.y, 0.65);
      EXPECT_LT(p.y, 0.75);
      ++top_corners;
    }
  }
  EXPECT_EQ(top_corners, 3 * 2 * 20 * 20);  // the whole top is rough, none of it flat
}

// Sediment laid on the eroded rock before any faulting follows the surface exactly: no
// corner below it, and along the block's edges its side faces reach down to it.
TEST_F(ErosionScenes, SedimentRestsOnTheErodedSurfaceWithoutAGap) {
  const float* noise = lattice.lattice_noise;
  auto eroded_top = [&](int i, int j) { return 0.75 - (double(noise[j]) + double(noise[i])); };
  for (const Scene& s : kScenes) {
    if (!std::isnan(s.rock_strip)) continue;  // faulted: the walls are split and moved
    SCOPED_TRACE(s.name);
    const SceneResult r = harness.build(s.seq[0], s.seq[1], s.seq[2], s.seq[3]);
    if (of_kind(r.block, SEDIMENT).empty()) continue;
    std::vector<double> lowest(21 * 21, 2.0);  // per station (i, j)
    for (const Triangle& t : of_kind(r.block, SEDIMENT)) {
      for (const Corner& p : {t.p0, t.p1, t.p2}) {
        const int j = int(std::lround(p.x * 20)), i = int(std::lround(p.z * 20));
        EXPECT_GE(p.y, eroded_top(i, j) - 1e-6);
        lowest[i * 21 + j] = std::min(lowest[i * 21 + j], p.y);
      }
    }
    for (int i = 0; i <= 20; ++i)
      for (int j = 0; j <= 20; ++j)
        if (i == 0 || i == 20 || j == 0 || j == 20) {
          EXPECT_NEAR(lowest[i * 21 + j], eroded_top(i, j), 1e-6) << i << ", " << j;
        }
  }
}

// Sediment laid after the faulting covers both walls up to one flat top at 0.9, and all of
// it is drawn with displaced stripes.
TEST_F(ErosionScenes, SedimentAfterTheFaultingCoversBothWalls) {
  for (const Scene& s : kScenes) {
    const bool laid_on_both_walls = std::any_of(s.bodies.begin(), s.bodies.end(), [](const Body& b) {
      return b.list == SHIFTED && b.kind == SEDIMENT && b.side == ANYWHERE;
    });
    if (!laid_on_both_walls) continue;
    SCOPED_TRACE(s.name);
    const SceneResult r = harness.build(s.seq[0], s.seq[1], s.seq[2], s.seq[3]);
    EXPECT_TRUE(of_kind(r.block, SEDIMENT).empty());
    double footwall_top = 0, hanging_top = 0, footwall_bottom = 1, hanging_bottom = 1;
    for (const Triangle& t : of_kind(r.shifted, SEDIMENT)) {
      const Corner c = centroid(t);
      for (const Corner& p : {t.p0, t.p1, t.p2}) {
        if (std::fabs(across(c)) <= FAULT_SLACK) continue;  // a sliver on the plane
        if (across(c) < 0) {
          footwall_top = std::max(footwall_top, p.y);
          footwall_bottom = std::min(footwall_bottom, p.y);
        } else {
          hanging_top = std::max(hanging_top, p.y);
          hanging_bottom = std::min(hanging_bottom, p.y);
        }
      }
    }
    EXPECT_NEAR(footwall_top, 0.9, 1e-9);
    EXPECT_NEAR(hanging_top, 0.9, 1e-9);
    EXPECT_GT(footwall_bottom, 0.65);  // on the footwall's eroded top
    EXPECT_LT(hanging_bottom, 0.45);   // on the hanging wall's eroded top
    EXPECT_GT(hanging_bottom, 0.35);
  }
}

// Where the fault cut the dike, its face on the fault surface is closed by one grey band
// between heights 0.6 and 0.65 through the whole depth, neither missing nor doubled.
TEST_F(ErosionScenes, CutDikeLeavesOneGreyBandOnTheFaultSurface) {
  for (const Scene& s : kScenes) {
    SCOPED_TRACE(s.name);
    const SceneResult r = harness.build(s.seq[0], s.seq[1], s.seq[2], s.seq[3]);
    double band_area = 0, y_lo = 9, y_hi = -9, z_lo = 9, z_hi = -9;
    for (const Triangle& t : of_kind(r.block, DIKE)) {
      if (!on_plane(t.p0) || !on_plane(t.p1) || !on_plane(t.p2)) continue;
      band_area += area(t);
      for (const Corner& p : {t.p0, t.p1, t.p2}) {
        y_lo = std::min(y_lo, p.y), y_hi = std::max(y_hi, p.y);
        z_lo = std::min(z_lo, p.z), z_hi = std::max(z_hi, p.z);
      }
    }
    if (!s.dike_band) {
      EXPECT_EQ(band_area, 0.0);
      continue;
    }
    EXPECT_NEAR(band_area, 0.05 * std::sqrt(2.0), 1e-7);
    EXPECT_NEAR(y_lo, 0.6, 1e-9);
    EXPECT_NEAR(y_hi, 0.65, 1e-9);
    EXPECT_EQ(z_lo, 0.0);
    EXPECT_EQ(z_hi, 1.0);
  }
}

// The fault face of the footwall is closed by strips stitched along the eroded top's
// trace: across the rock down to the right face, and across any sediment up to 0.95.
TEST_F(ErosionScenes, FaultStripsCloseTheFootwallAlongTheErodedTop) {
  // With the start-up noise the eroded top crosses the plane in 38 points, and the
  // candidate discarded last sits right after them; the strips are stitched through all 39.
  EXPECT_EQ(rows.count.kept, 38);
  EXPECT_EQ(rows.count.written, 39);
  for (const SectionPoint& p : rows.trace) {
    EXPECT_NEAR(p.x + p.y, 1.2, FAULT_SLACK);
    EXPECT_GT(p.x, 0.45);
    EXPECT_LT(p.x, 0.55);
  }
  EXPECT_EQ(rows.trace.front().z, 0.0);

  for (const Scene& s : kScenes) {
    SCOPED_TRACE(s.name);
    const SceneResult r = harness.build(s.seq[0], s.seq[1], s.seq[2], s.seq[3]);
    for (const auto* row : {&lower, &lower_below}) {
      if (row->front().y == s.rock_strip) {
        expect_full_strip(strip_between(r.block, ROCK, rows.trace, *row), rows, rows.trace, *row);
      } else {
        // Both lower rows close in the same point; none of the others may be used.
        const std::vector<SectionPoint> open_row(row->begin(), row->end() - 1);
        EXPECT_TRUE(strip_between(r.block, ROCK, rows.trace, open_row).empty())
            << "a strip down to height " << row->front().y;
      }
    }
    const std::vector<Triangle> strip = strip_between(r.block, SEDIMENT, upper, rows.trace);
    if (s.sediment_strip) {
      expect_full_strip(strip, rows, upper, rows.trace);
      for (const Triangle& t : strip)
        for (const Corner& p : {t.p0, t.p1, t.p2}) EXPECT_TRUE(on_plane(p));
    } else {
      EXPECT_TRUE(strip.empty());
    }
  }
}

}  // namespace
