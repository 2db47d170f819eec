// Every scene whose first process is volcano.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "geometry/plane_ops.h"
#include "scene/recipes.h"
#include "scene/blocks.h"
#include "tests/support/scene_checks.h"

namespace {

constexpr int S = 1, E = 2, F = 3, V = 4;

// Points computed on the fault plane and the recipes' constant points on x + y = 1.2
// differ by a few 1e-9: the sides are told apart more tightly here than elsewhere.
constexpr double ON_PLANE = 1e-7;

// The scarp mesh is the only geometry built from single-precision points; lattice and
// section coordinates are doubles that floats cannot hold (such as 0.05).
bool is_single_precision(const Triangle& t) {
  for (const Corner& p : {t.p0, t.p1, t.p2})
    for (double v : {p.x, p.y, p.z})
      if (static_cast<double>(static_cast<float>(v)) != v) return false;
  return true;
}

struct VolcanoScene {
  const char* name;
  int seq[4];
  bool faulted;
  double hanging_top;  // highest point of the hanging-wall rock
  bool dike_band;      // the grey band of the fault face, heights 0.6 to 0.65
  bool footwall_sediment_in_shifted;
  bool unsplit_footwall_dike;  // the eroded dike is not cut and reaches past the plane
  double displaced_dike_x;     // left side of the dike's part on the hanging wall
};

const VolcanoScene SCENES[] = {
    {"Volcano", {V, 0, 0, 0}, false, 0, false, false,
     false, 0},
    {"Volcano, Sedimentation", {V, S, 0, 0}, false, 0, false, false, false, 0},
    {"Volcano, Sedimentation, Erosion", {V, S, E, 0}, false, 0, false, false, false, 0},
    {"Volcano, Sedimentation, Faulting", {V, S, F, 0},
     true, 0.4, true, false, false, 0.9},
    {"Volcano, Sedimentation, Erosion, Faulting", {V, S, E, F},
     true, 0.4, true, false, false, 0.9},
    {"Volcano, Sedimentation, Faulting, Erosion", {V, S, F, E},
     true, 0.4, false, false, true, 0.9},
    {"Volcano, Erosion", {V, E, 0, 0}, false, 0, false,
     false, false, 0},
    {"Volcano, Erosion, Sedimentation", {V, E, S, 0}, false, 0, false, false, false, 0},
    {"Volcano, Erosion, Sedimentation, Faulting", {V, E, S, F},
     true, 0.45, true, false, false, 0.85},
    {"Volcano, Erosion, Faulting", {V, E, F, 0}, true,
     0.45, true, false, false, 0.9},
    {"Volcano, Erosion, Faulting, Sedimentation", {V, E, F, S},
     true, 0.45, true, true, false, 0.9},
    {"Volcano, Faulting", {V, F, 0, 0}, true,
     0.4, true, false, false, 0.9},
    {"Volcano, Faulting, Sedimentation", {V, F, S, 0},
     true, 0.4, true, true, false,
     0.9},
    {"Volcano, Faulting, Sedimentation, Erosion", {V, F, S, E},
     true, 0.4, true, true, false, 0.9},
    {"Volcano, Faulting, Erosion", {V, F, E, 0}, true,
     0.4, false, false, true, 0.9},
    {"Volcano, Faulting, Erosion, Sedimentation", {V, F, E, S},
     true, 0.4, false, true, true, 0.9},
};

class VolcanoScenesTest : public ::testing::Test {
 protected:
  SceneResult build(const int (&seq)[4]) { return harness.build(seq[0], seq[1], seq[2], seq[3]); }
  SceneHarness harness;
};

// The footwall and everything on it lie in front of the fault plane, the hanging wall and
// the dike's displaced part behind it; sediment in shifted_list lies in front only where
// it was laid on the footwall, above the footwall's eroded top.
void expect_bodies_on_their_sides(const VolcanoScene& s, const SceneResult& r) {
  int footwall_sediment = 0;
  for (const Triangle& t : r.shifted) {
    if (has_color(t, SEDIMENT) && !behind(t, ON_PLANE)) {
      ASSERT_TRUE(in_front(t, ON_PLANE));
      ASSERT_GE(lowest(t), 0.65);
      ++footwall_sediment;
    } else {
      ASSERT_TRUE(behind(t, ON_PLANE)) << t.p0.x << " " << t.p0.y << " " << t.p0.z;
    }
  }
  EXPECT_EQ(footwall_sediment > 0, s.footwall_sediment_in_shifted);
  int dike_past_plane = 0;
  for (const Triangle& t : r.block) {
    if (in_front(t, ON_PLANE)) continue;
    const bool footwall_dike =
        has_color(t, VOLCANIC_ROCK) && t.p0.x > 0.55 - ON_PLANE && t.p0.x < 0.6 + ON_PLANE;
    // The eroded scarp's last band folds back past the plane between 0.4 and 0.45,
    // inside the hanging wall's sediment.
    const bool scarp_fold = is_single_precision(t) && highest(t) <= 0.45 + ON_PLANE;
    ASSERT_TRUE((s.unsplit_footwall_dike && footwall_dike) || scarp_fold)
        << t.p0.x << " " << t.p0.y << " " << t.p0.z;
    dike_past_plane += footwall_dike;
  }
  // The unsplit dike's eroded top reaches above the fault face.
  EXPECT_EQ(dike_past_plane > 0, s.unsplit_footwall_dike);
}

TEST_F(VolcanoScenesTest, EachBodyLiesOnItsSideOfTheFault) {
  for (const VolcanoScene& s : SCENES) {
    if (!s.faulted) continue;
    SCOPED_TRACE(s.name);
    expect_bodies_on_their_sides(s, build(s.seq));
  }
}

// Heights and stations the recipes fix: the footwall's rock ends at 0.75, the hanging
// wall's rock runs from where the plane leaves the block (0.2) to its dropped top, the
// dike stands at x 0.55 to 0.6 and its displaced part one station wide on the hanging
// wall, and the grey band of the fault face lies at heights 0.6 to 0.65.
void expect_levels_and_stations(const VolcanoScene& s, const SceneResult& r) {
  int band = 0;
  for (const Triangle& t : r.block) {
    if (has_color(t, BASE_ROCK)) {
      ASSERT_LE(highest(t), 0.75 + 1e-12);
    }
    if (has_color(t, BASE_ROCK) && on_plane(t, ON_PLANE)) {  // the fault face in the base rock
      ASSERT_GT(lowest(t), -ON_PLANE);
      ASSERT_GT(t.p0.x, 0.45 - ON_PLANE);
      ASSERT_LT(t.p0.x, 1.0 + ON_PLANE);
    }
    if (!has_color(t, VOLCANIC_ROCK)) continue;
    for (const Corner& p : {t.p0, t.p1, t.p2}) {
      ASSERT_GT(p.x, 0.55 - ON_PLANE);
      ASSERT_LT(p.x, 0.6 + ON_PLANE);
    }
    if (on_plane(t, ON_PLANE)) {
      ++band;
      ASSERT_GT(lowest(t), 0.6 - ON_PLANE);
      ASSERT_LT(highest(t), 0.65 + ON_PLANE);
    }
  }
  EXPECT_EQ(band > 0, s.dike_band);
  if (!s.faulted) return;
  double hanging_lo = 10, hanging_hi = -10;
  for (const Triangle& t : r.shifted) {
    if (has_color(t, BASE_ROCK)) {
      hanging_lo = std::min(hanging_lo, lowest(t));
      hanging_hi = std::max(hanging_hi, highest(t));
    }
    if (!has_color(t, VOLCANIC_ROCK)) continue;
    for (const Corner& p : {t.p0, t.p1, t.p2}) {
      ASSERT_GT(p.x, s.displaced_dike_x - 1e-12);
      ASSERT_LT(p.x, s.displaced_dike_x + 0.05 + 1e-12);
    }
  }
  EXPECT_NEAR(hanging_lo, 0.2, ON_PLANE);
  EXPECT_LE(hanging_hi, s.hanging_top + 1e-12);
  EXPECT_GT(hanging_hi, s.hanging_top - 0.1);
}

TEST_F(VolcanoScenesTest, LayersAndDikeStandAtTheirLevelsAndStations) {
  for (const VolcanoScene& s : SCENES) {
    SCOPED_TRACE(s.name);
    expect_levels_and_stations(s, build(s.seq));
  }
}

// Each sediment body ends at the level its recipe lays it to: exactly there where its top
// is flat, up to 0.1 below it where the top is eroded.
TEST_F(VolcanoScenesTest, SedimentEndsAtItsLevel) {
  enum class Body { kBlock, kHangingWall, kFootwall };  // in block_list, or in shifted_list
  struct Case {
    const char* name;
    int seq[4];
    Body body;
    double top;
    bool flat;
  };
  const double l12 = 0.6, l18 = 0.9;
  const Case cases[] = {
      {"Volcano, Sedimentation", {V, S, 0, 0}, Body::kBlock, 19 * 1.0001 / 20, true},
      {"Volcano, Sedimentation, Erosion", {V, S, E, 0}, Body::kBlock, 1.0001 - 0.1, false},
      {"Volcano, Sedimentation, Faulting", {V, S, F, 0}, Body::kBlock, 19 * 1.0001 / 20, true},
      {"Volcano, Sedimentation, Faulting", {V, S, F, 0}, Body::kHangingWall, 12 * 1.0001 / 20,
       true},
      {"Volcano, Sedimentation, Erosion, Faulting", {V, S, E, F}, Body::kBlock, 1.0001 - 0.1,
       false},
      {"Volcano, Sedimentation, Erosion, Faulting", {V, S, E, F}, Body::kHangingWall,
       1.0001 - 0.45, false},
      {"Volcano, Sedimentation, Faulting, Erosion", {V, S, F, E}, Body::kBlock, 1.0001 - 0.05,
       false},
      {"Volcano, Sedimentation, Faulting, Erosion", {V, S, F, E}, Body::kHangingWall,
       1.0001 - 0.4, false},
      {"Volcano, Erosion, Sedimentation", {V, E, S, 0}, Body::kBlock, 19 * 1.0001 / 20, true},
      {"Volcano, Erosion, Sedimentation, Faulting", {V, E, S, F}, Body::kBlock, l18, true},
      {"Volcano, Erosion, Sedimentation, Faulting", {V, E, S, F}, Body::kHangingWall, l12, true},
      {"Volcano, Erosion, Faulting, Sedimentation", {V, E, F, S}, Body::kHangingWall, l18, true},
      {"Volcano, Erosion, Faulting, Sedimentation", {V, E, F, S}, Body::kFootwall, l18, true},
      {"Volcano, Faulting, Sedimentation", {V, F, S, 0}, Body::kHangingWall, l18, true},
      {"Volcano, Faulting, Sedimentation", {V, F, S, 0}, Body::kFootwall, 18 * 1.0001 / 20,
       true},
      {"Volcano, Faulting, Sedimentation, Erosion", {V, F, S, E}, Body::kHangingWall, 1.0 - 0.1,
       false},
      {"Volcano, Faulting, Sedimentation, Erosion", {V, F, S, E}, Body::kFootwall,
       1.0001 - 0.1, false},
      {"Volcano, Faulting, Erosion, Sedimentation", {V, F, E, S}, Body::kHangingWall, l18, true},
      {"Volcano, Faulting, Erosion, Sedimentation", {V, F, E, S}, Body::kFootwall, l18, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SceneResult r = build(c.seq);
    double top = -10;
    const std::vector<Triangle>& list = c.body == Body::kBlock ? r.block : r.shifted;
    for (const Triangle& t : list) {
      if (!has_color(t, SEDIMENT) && !has_color(t, SEDIMENT_DENSE)) continue;
      if (c.body == Body::kHangingWall && !behind(t, ON_PLANE)) continue;
      if (c.body == Body::kFootwall && behind(t, ON_PLANE)) continue;
      top = std::max(top, highest(t));
    }
    if (c.flat) {
      EXPECT_NEAR(top, c.top, 1e-9);
    } else {
      EXPECT_LE(top, c.top + 1e-9);
      EXPECT_GT(top, c.top - 0.1);
    }
  }
}

// Where the fault face is closed by plane sections, each layer's piece spans the heights
// of the layer it cuts, so the face has no gap: base rock from 0.2, where the plane leaves
// the block, to 0.75, the first sediment
// 0.75 to 0.95, and the dike's band 0.6 to 0.65.
TEST_F(VolcanoScenesTest, FaultFaceSpansTheLayersItCuts) {
  struct Case {
    const char* name;
    int seq[4];
    SceneColor color;
    double lo, hi;
  };
  const Case cases[] = {
      {"Volcano, Sedimentation, Faulting", {V, S, F, 0}, BASE_ROCK, 0.2, 0.75},
      {"Volcano, Sedimentation, Faulting", {V, S, F, 0}, SEDIMENT, 0.75, 0.95},
      {"Volcano, Sedimentation, Faulting", {V, S, F, 0}, VOLCANIC_ROCK, 0.6, 0.65},
      {"Volcano, Sedimentation, Erosion, Faulting", {V, S, E, F}, BASE_ROCK, 0.2, 0.75},
      {"Volcano, Sedimentation, Erosion, Faulting", {V, S, E, F}, VOLCANIC_ROCK, 0.6, 0.65},
      {"Volcano, Erosion, Faulting", {V, E, F, 0}, VOLCANIC_ROCK, 0.6, 0.65},
      {"Volcano, Faulting", {V, F, 0, 0}, BASE_ROCK, 0.2, 0.75},
      {"Volcano, Faulting, Sedimentation", {V, F, S, 0}, BASE_ROCK, 0.2, 0.75},
      {"Volcano, Faulting, Sedimentation, Erosion", {V, F, S, E}, VOLCANIC_ROCK, 0.6, 0.65},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SceneResult r = build(c.seq);
    double lo = 10, hi = -10;
    for (const Triangle& t : r.block)
      if (has_color(t, c.color) && on_plane(t, ON_PLANE))
        lo = std::min(lo, lowest(t)), hi = std::max(hi, highest(t));
    EXPECT_NEAR(lo, c.lo, ON_PLANE);
    EXPECT_NEAR(hi, c.hi, ON_PLANE);
  }
}

// The volcano alone: the base block and a dike one station wide through the whole depth,
// its faces just outside the rock around it (z -0.0001 to 1.0001, top at level 15 of
// -0.0001..1.0005, just above 0.75).
TEST_F(VolcanoScenesTest, VolcanoAloneIsTheBaseBlockAndTheDike) {
  const int seq[4] = {V, 0, 0, 0};
  const SceneResult r = build(seq);
  std::vector<Triangle> rock, dike;
  for (const Triangle& t : r.block) (has_color(t, VOLCANIC_ROCK) ? dike : rock).push_back(t);
  EXPECT_EQ(rock.size(), 4000u);
  ASSERT_FALSE(dike.empty());
  SceneLimits extent{{10, 10, 10}, {-10, -10, -10}};
  for (const Triangle& t : dike)
    for (const Corner& p : {t.p0, t.p1, t.p2}) {
      const double v[3] = {p.x, p.y, p.z};
      for (int k = 0; k < 3; ++k)
        extent.lo[k] = std::min(extent.lo[k], v[k]), extent.hi[k] = std::max(extent.hi[k], v[k]);
    }
  EXPECT_NEAR(extent.lo[0], 0.55, 1e-12);
  EXPECT_NEAR(extent.hi[0], 0.6, 1e-12);
  EXPECT_NEAR(extent.lo[1], -0.0001, 1e-12);
  EXPECT_NEAR(extent.hi[1], -0.0001 + 15 * (1.0005 + 0.0001) / 20, 1e-12);
  EXPECT_GT(extent.hi[1], 0.75);
  EXPECT_NEAR(extent.lo[2], -0.0001, 1e-12);
  EXPECT_NEAR(extent.hi[2], 1.0001, 1e-12);
  // The dike comes after the rock in the build, so it heads block_list.
  EXPECT_TRUE(has_color(r.block.front(), VOLCANIC_ROCK));
}

// The highest corner at each lattice station (x station j, z station i of a grid from
// z_lo to z_hi) among the triangles of one colour.
std::map<std::pair<int, int>, double> tops_at_stations(const std::vector<Triangle>& list,
                                                       const SceneColor& color, double z_lo,
                                                       double z_hi) {
  const double dz = (z_hi - z_lo) / 20;
  std::map<std::pair<int, int>, double> tops;
  for (const Triangle& t : list) {
    if (!has_color(t, color)) continue;
    for (const Corner& p : {t.p0, t.p1, t.p2}) {
      const int j = static_cast<int>(std::lround(p.x / 0.05));
      const int i = static_cast<int>(std::lround((p.z - z_lo) / dz));
      if (std::fabs(p.x - 0.05 * j) > 1e-9 || std::fabs(p.z - (z_lo + i * dz)) > 1e-9) continue;
      auto [it, fresh] = tops.emplace(std::make_pair(i, j), p.y);
      if (!fresh) it->second = std::max(it->second, p.y);
    }
  }
  return tops;
}

// An eroded dike is worn less than the rock around it: at every station its rough top
// stands a fixed height above the eroded rock's top at the same station.
TEST_F(VolcanoScenesTest, ErodedDikeStandsAboveTheErodedRockAtEveryStation) {
  struct Case {
    const char* name;
    int seq[4];
    bool displaced;  // the dike's part on the hanging wall (shifted_list)
    int x0;          // its x stations x0..x0+1
    double z_lo;     // its z bounds, -z_lo below 0 and z_lo above 1
    double rise;
  };
  const Case cases[] = {
      {"Volcano, Erosion", {V, E, 0, 0}, false, 11, -0.0001, 0.03},
      {"Volcano, Erosion, Sedimentation", {V, E, S, 0}, false, 11, -0.0001, 0.03},
      {"Volcano, Erosion, Sedimentation, Faulting", {V, E, S, F}, true, 17, -0.0001, 0.03},
      {"Volcano, Erosion, Faulting", {V, E, F, 0}, true, 18, -0.0001, 0.03},
      {"Volcano, Erosion, Faulting, Sedimentation", {V, E, F, S}, true, 18, -0.0002, 0.03},
      {"Volcano, Faulting, Erosion", {V, F, E, 0}, true, 18, -0.0001, 0.02},
      {"Volcano, Faulting, Erosion, Sedimentation", {V, F, E, S}, true, 18, -0.0002, 0.02},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SceneResult r = build(c.seq);
    const std::vector<Triangle>& list = c.displaced ? r.shifted : r.block;
    const auto dike = tops_at_stations(list, VOLCANIC_ROCK, c.z_lo, 1 - c.z_lo);
    const auto rock = tops_at_stations(list, BASE_ROCK, 0.0, 1.0);
    int compared = 0;
    for (int i = 0; i <= 20; ++i)
      for (int j = c.x0; j <= c.x0 + 1; ++j) {
        const auto d = dike.find({i, j});
        const auto k = rock.find({i, j});
        ASSERT_TRUE(d != dike.end() && k != rock.end()) << "station " << i << ", " << j;
        EXPECT_NEAR(d->second - k->second, c.rise, 1e-9) << "station " << i << ", " << j;
        ++compared;
      }
    EXPECT_EQ(compared, 42);
  }
}

// Where a fault face is stitched to the trace of an eroded top, the strip has one quad
// per pair of neighbouring entries that section_points wrote (plus the closing point at
// the block's back where the recipe adds one), and every corner of its upper row lies on
// the plane: an entry it never wrote would put a corner at the origin. The counts the
// recipes were drawn up with hold on the start-up noise field.
TEST_F(VolcanoScenesTest, FaultFaceStripsFollowWhatTheSectionWrote) {
  struct Surface {
    int y0, y1;    // the rough box over the whole block whose top is traced
    double y_max;  // the bound it is built with
    int kept, written;
  };
  const Surface sediment_to_18{15, 18, 1.0001, 40, 41};
  const Surface sediment_to_19{15, 19, 1.0001, 38, 38};
  const Surface eroded_base{0, 15, 1.0, 38, 39};
  struct Case {
    const char* name;
    int seq[4];
    Surface surface;
    SceneColor color;
    double lower_y;  // the straight row: on the plane (0), or along x = 1.0 at this height
    bool closed;     // a closing point after the trace
  };
  const Case cases[] = {
      {"Volcano, Sedimentation, Erosion, Faulting", {V, S, E, F}, sediment_to_18,
       SEDIMENT, 0, false},
      {"Volcano, Sedimentation, Faulting, Erosion", {V, S, F, E}, sediment_to_19,
       SEDIMENT, 0, false},
      {"Volcano, Erosion, Sedimentation, Faulting (sediment)", {V, E, S, F}, eroded_base,
       SEDIMENT, 0, true},
      {"Volcano, Erosion, Sedimentation, Faulting (rock)", {V, E, S, F}, eroded_base, BASE_ROCK,
       0.1999, true},
      {"Volcano, Erosion, Faulting", {V, E, F, 0}, eroded_base, BASE_ROCK, 0.198, true},
      {"Volcano, Erosion, Faulting, Sedimentation", {V, E, F, S}, eroded_base, BASE_ROCK,
       0.19999, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int n = lattice.n;
    TriangleList surface;
    lattice.y_max = c.surface.y_max;
    lattice.make_rough_box(0, n, c.surface.y0, c.surface.y1, 0, n, surface);
    lattice.y_max = 1.0;
    SectionPoints points{};
    const SectionCount count = section_points(lattice.section_list, fault_plane, points);
    EXPECT_EQ(count.kept, c.surface.kept);
    EXPECT_EQ(count.written, c.surface.written);

    const SceneResult r = build(c.seq);
    int strip = 0;
    bool reaches_back = false;
    for (const Triangle& t : r.block) {
      if (!has_color(t, c.color)) continue;
      // Strip corners: the trace and the rows on the plane above the base rock's lowest
      // eroded top (0.65), or the straight row along x = 1.0 and its closing point. The
      // split leaves zero-area slivers on the plane lower down, where lattice points lie
      // on it; they are not part of the strip.
      bool in_strip = true;
      for (const Corner& p : {t.p0, t.p1, t.p2}) {
        const bool upper = on_plane(p) && p.y > 0.65 + 1e-9;
        const bool lower = c.lower_y != 0 && p.x == 1.0 &&
                           (p.y == c.lower_y || (p.y == 0.2 && p.z == 1.0));
        in_strip = in_strip && (upper || lower);
      }
      if (!in_strip) continue;
      ++strip;
      // The last quad runs to the closing points at z = 1.0.
      int closing = 0;
      for (const Corner& p : {t.p0, t.p1, t.p2})
        closing += p.z == 1.0 && ((p.x == 0.5 && p.y == 0.7) || (p.x == 1.0 && p.y == 0.2) ||
                                  (p.x == 0.3 && p.y == 0.9));
      reaches_back = reaches_back || closing == 2;
    }
    const int rows = count.written + (c.closed ? 1 : 0);
    EXPECT_EQ(strip, 2 * (rows - 1));
    EXPECT_EQ(reaches_back, c.closed);
  }
}

// The scarp of the faulted, eroded sediment: nine rows of 21 points, 320 triangles, the
// only single-precision geometry of its scene; the eroded footwall of the faulting-first
// blocks brings its seven-row scarp of 240.
TEST_F(VolcanoScenesTest, ScarpMeshesHaveTheirRows) {
  struct Case {
    const char* name;
    int seq[4];
    int triangles;
    double top_y, bottom_y;
  };
  const Case cases[] = {
      {"Volcano, Sedimentation, Faulting, Erosion", {V, S, F, E}, 320, 0.75, 0.4},
      {"Volcano, Faulting, Erosion", {V, F, E, 0}, 240, 0.65, 0.35},
      {"Volcano, Faulting, Erosion, Sedimentation", {V, F, E, S}, 240, 0.65, 0.35},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SceneResult r = build(c.seq);
    int mesh = 0;
    double lo = 10, hi = -10;
    for (const Triangle& t : r.block) {
      if (!is_single_precision(t)) continue;
      ++mesh;
      EXPECT_TRUE(has_color(t, BASE_ROCK));
      lo = std::min(lo, lowest(t));
      hi = std::max(hi, highest(t));
    }
    EXPECT_EQ(mesh, c.triangles);
    EXPECT_NEAR(hi, c.top_y, 1e-7);
    EXPECT_NEAR(lo, c.bottom_y, 1e-7);
  }
}

}  // namespace
