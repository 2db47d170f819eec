// What every group's scenes share, checked for all 64 from one table: the bodies in the
// lists, the block they stay inside, the cones a volcano leaves standing, and the water on
// sediment laid last.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "render/noise_field.h"
#include "scene/scene_builder.h"
#include "tests/support/scene_checks.h"
#include "tests/support/scene_table.h"

namespace {

class SceneTableTest : public ::testing::TestWithParam<SceneRow> {
 protected:
  SceneResult build() {
    const auto& s = GetParam().seq;
    return harness.build(s[0], s[1], s[2], s[3]);
  }
  SceneHarness harness;
};

bool sedimentation_last(const std::array<int, 4>& seq) {
  int last = 0;
  for (int p : seq)
    if (p != 0) last = p;
  return last == S;
}

// Which bodies each list holds and in what order they are drawn: the order decides what
// shows through in the Transparent mode.
TEST_P(SceneTableTest, ListsHoldTheirBodiesInDrawingOrder) {
  const TableLists& want = GetParam().lists;
  const SceneResult r = build();
  EXPECT_EQ(color_runs(r.block), want.block);
  EXPECT_EQ(color_runs(r.shifted), want.shifted);
  EXPECT_EQ(color_runs(r.overlay), want.overlay);
}

// Finite corners, bounds restored, stripe offset and noise scale as every build leaves
// them, and a second build the same as the first; and every body inside the block: only
// the dike reaches past its front and back (by its own depth) and below its bottom (to
// -0.0001), only the water reaches above its top (to the water's raised y_max), nothing
// past its sides.
TEST_P(SceneTableTest, StaysInsideTheBlockAndRebuildsIdentically) {
  const SceneRow& row = GetParam();
  const int seq[4] = {row.seq[0], row.seq[1], row.seq[2], row.seq[3]};
  expect_scene_invariants(harness, seq, widened_block(0.0002 + 1e-12));
  const SceneResult r = build();
  constexpr double SLACK = 1e-12;
  double grey_z_lo = 9, grey_z_hi = -9;
  int outside = 0;
  for (const auto* list : {&r.block, &r.shifted, &r.overlay}) {
    for (const Triangle& t : *list) {
      const bool grey = has_color(t, VOLCANIC_ROCK);
      const double top = has_color(t, WATER) ? row.water.t : 1.0;
      for (const Corner& p : {t.p0, t.p1, t.p2}) {
        if (grey) grey_z_lo = std::min(grey_z_lo, p.z), grey_z_hi = std::max(grey_z_hi, p.z);
        const double z_margin = grey ? dike_depth(row) : 0.0;
        const double bottom = grey ? -0.0001 : 0.0;
        outside += p.x < -SLACK || p.x > 1 + SLACK;
        outside += p.z < -z_margin - SLACK || p.z > 1 + z_margin + SLACK;
        outside += p.y < bottom - SLACK || p.y > top + SLACK;
      }
    }
  }
  EXPECT_EQ(outside, 0);
  if (dike_depth(row) == 0) {
    EXPECT_EQ(grey_z_hi, -9) << "a dike where none rose";
  } else {
    EXPECT_NEAR(grey_z_lo, -dike_depth(row), SLACK);
    EXPECT_NEAR(grey_z_hi, 1 + dike_depth(row), SLACK);
  }
}

// Height of level k when the lattice's y bounds are -0.0001..y_top, as for every dike.
double dike_level(int k, double y_top) { return -0.0001 + k * (y_top + 0.0001) / 20; }

// The highest corner of an upward face at each lattice station (z station i, x station j)
// of a list, for stations at x = 0.05 j and z = z0 + i dz. Side faces are left out: with a
// dike's bounds the row below a rough edge can stand a little above it.
std::map<std::pair<int, int>, double> tops_at_stations(const std::vector<Triangle>& list,
                                                       double z0, double dz) {
  std::map<std::pair<int, int>, double> tops;
  for (const Triangle& t : list)
    for (const Corner& p : {t.p0, t.p1, t.p2}) {
      if (normal3(t).y <= 0) continue;
      const long j = std::lround(p.x / 0.05), i = std::lround((p.z - z0) / dz);
      if (std::fabs(p.x - 0.05 * j) > 1e-9 || std::fabs(p.z - (z0 + i * dz)) > 1e-9) continue;
      auto [it, fresh] = tops.try_emplace({int(i), int(j)}, p.y);
      if (!fresh) it->second = std::max(it->second, p.y);
    }
  return tops;
}

// Each grey body is the box its recipe builds, on the grid of the bounds it was built with,
// through the whole widened depth; a part the fault cut keeps only its side, and its face
// on the fault plane (the grey band where the plane crossed the dike) lies on the plane.
// A flat box has every corner on one of its levels; a rough top hangs from y_top by
// (20 - top) levels less the noise of both stations, at every station of the dike.
TEST_P(SceneTableTest, DikePartsAreBuiltWithTheirOwnBounds) {
  const SceneRow& row = GetParam();
  const SceneResult r = build();
  for (bool in_block : {true, false}) {
    const auto holds = [&](const TableDikePart& d) {
      return (d.cut != DikeCut::kDropped) == in_block;
    };
    if (std::none_of(row.dike.begin(), row.dike.end(), holds)) {
      EXPECT_TRUE(with_color(in_block ? r.block : r.shifted, VOLCANIC_ROCK).empty())
          << (in_block ? "block_list" : "shifted_list") << " holds a dike where none stands";
    }
  }
  for (const TableDikePart& d : row.dike) {
    SCOPED_TRACE("dike part at x station " + std::to_string(d.x0));
    const std::vector<Triangle> grey =
        with_color(d.cut == DikeCut::kDropped ? r.shifted : r.block, VOLCANIC_ROCK);
    ASSERT_FALSE(grey.empty());
    const bool flat = d.box == BOX;
    const int k0 = d.cut == DikeCut::kDropped ? 4 : 0;
    double y_lo = 9, y_hi = -9, z_lo = 9, z_hi = -9;
    int off_grid = 0, outside = 0;
    for (const Triangle& t : grey) {
      for (const Corner& p : {t.p0, t.p1, t.p2}) {
        y_lo = std::min(y_lo, p.y), y_hi = std::max(y_hi, p.y);
        z_lo = std::min(z_lo, p.z), z_hi = std::max(z_hi, p.z);
        outside += p.x < d.x0 * 0.05 - FAULT_SLACK || p.x > (d.x0 + 1) * 0.05 + FAULT_SLACK;
        outside += d.cut == DikeCut::kFootwall && across(p) > FAULT_SLACK;
        outside += d.cut == DikeCut::kDropped && across(p) < -FAULT_SLACK;
        bool on_level = !flat || (d.cut != DikeCut::kWhole && on_plane(p));
        for (int k = k0; k <= d.top && !on_level; ++k)
          on_level = std::fabs(p.y - dike_level(k, d.y_top)) <= 1e-9;
        off_grid += !on_level;
      }
    }
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(off_grid, 0);
    EXPECT_NEAR(z_lo, d.depth.z_lo, 1e-12);
    EXPECT_NEAR(z_hi, d.depth.z_hi, 1e-12);
    if (d.cut != DikeCut::kDropped) {
      EXPECT_NEAR(y_lo, dike_level(k0, d.y_top), 1e-9);
    }
    if (flat && d.cut != DikeCut::kFootwall) {
      EXPECT_NEAR(y_hi, dike_level(d.top, d.y_top), 1e-9);
    }
    if (!flat) {
      const auto tops = tops_at_stations(grey, d.depth.z_lo, (d.depth.z_hi - d.depth.z_lo) / 20);
      const double hang = d.y_top - (20 - d.top) * 0.05;
      for (int i = 0; i <= 20; ++i)
        for (int j = d.x0; j <= d.x0 + 1; ++j) {
          const auto it = tops.find({i, j});
          ASSERT_NE(it, tops.end()) << "station " << i << ", " << j;
          const double relief = double(noise_values[j]) + double(noise_values[i]);
          EXPECT_NEAR(it->second, hang - relief, 1e-7) << "station " << i << ", " << j;
        }
    }
  }
}

// Three grey cones, apex up, where the volcano is not eroded: on the middle line of the
// dike part that carries them (its dropped part where the fault moved it), their bases
// at most 0.011 off its top. None where erosion followed the volcano.
TEST_P(SceneTableTest, ConesStandOnTheDikeThatCarriesThem) {
  const TableCones& want = GetParam().cones;
  const SceneResult r = build();
  if (want.on == ConesOn::kNone) {
    EXPECT_TRUE(r.calls.empty());
    return;
  }
  ASSERT_EQ(r.calls.size(), 2u + 3 * 5);
  EXPECT_EQ(r.calls[0], (GlCall{"glPolygonMode", {}}));
  EXPECT_EQ(r.calls[1], (GlCall{"glColor4f", {0.3f, 0.3f, 0.3f, 1.0f}}));
  const std::vector<ConeRecord> cones = cones_of(r.calls);
  ASSERT_EQ(cones.size(), 3u);
  const double ys[3] = {want.y1, want.y2, want.y3};
  const double zs[3] = {0.075, 0.5, 0.928};
  const double bases[3] = {0.075, 0.07, 0.072};
  const double heights[3] = {want.heights.first, want.heights.middle, want.heights.last};

  const std::vector<Triangle>& carrier = want.on == ConesOn::kBlock ? r.block : r.shifted;
  double x_lo = 9, x_hi = -9, dike_top = -9;
  for (const Triangle& t : carrier) {
    if (!has_color(t, VOLCANIC_ROCK) || on_plane(t)) continue;
    for (const Corner& p : {t.p0, t.p1, t.p2})
      x_lo = std::min(x_lo, p.x), x_hi = std::max(x_hi, p.x), dike_top = std::max(dike_top, p.y);
  }
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE("cone " + std::to_string(k));
    EXPECT_DOUBLE_EQ(cones[k].x, want.x);
    EXPECT_DOUBLE_EQ(cones[k].y, ys[k]);
    EXPECT_DOUBLE_EQ(cones[k].z, zs[k]);
    EXPECT_EQ(cones[k].base, bases[k]);
    EXPECT_EQ(cones[k].height, heights[k]);
    EXPECT_NEAR(cones[k].x, (x_lo + x_hi) / 2, 1e-12);
    EXPECT_NEAR(cones[k].y, dike_top, 0.011);
  }
  // Every transformation is undone: the modelview matrix is the same afterwards.
  double moved[3] = {0, 0, 0}, turned = 0;
  for (const GlCall& c : r.calls) {
    if (c.name == "glTranslated")
      for (int k = 0; k < 3; ++k) moved[k] += c.args[k];
    if (c.name == "glRotated") turned += c.args[0];
  }
  for (double m : moved) EXPECT_NEAR(m, 0.0, 1e-15);
  EXPECT_EQ(turned, 0.0);
}

// Water stands on the sediment exactly where sedimentation is the last process: one
// translucent box over the whole block, one level high, built with y_max raised so that it
// clears the sediment below.
TEST_P(SceneTableTest, WaterStandsOnlyOnSedimentLaidLast) {
  const SceneRow& row = GetParam();
  const SceneResult r = build();
  EXPECT_EQ(row.water.t != 0, sedimentation_last(row.seq));
  if (row.water.t == 0) {
    EXPECT_TRUE(r.overlay.empty());
    return;
  }
  ASSERT_EQ(r.overlay.size(), 1760u);
  double lo[3] = {9, 9, 9}, hi[3] = {-9, -9, -9};
  for (const Triangle& t : r.overlay) {
    EXPECT_TRUE(has_color(t, WATER));
    for (const Corner& p : {t.p0, t.p1, t.p2}) {
      const double v[3] = {p.x, p.y, p.z};
      for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], v[k]), hi[k] = std::max(hi[k], v[k]);
    }
  }
  EXPECT_NEAR(lo[1], row.water.level * row.water.t / 20, 1e-12);
  EXPECT_NEAR(hi[1], (row.water.level + 1) * row.water.t / 20, 1e-12);
  EXPECT_EQ(lo[0], 0.0);
  EXPECT_EQ(hi[0], 1.0);
  EXPECT_EQ(lo[2], 0.0);
  EXPECT_EQ(hi[2], 1.0);
}

std::string row_name(const ::testing::TestParamInfo<SceneRow>& info) {
  std::string name;
  for (const char* c = info.param.name; *c != '\0'; ++c)
    if (std::isalpha(static_cast<unsigned char>(*c))) name += *c;
  return name;
}

INSTANTIATE_TEST_SUITE_P(EveryScene, SceneTableTest, ::testing::ValuesIn(SCENE_TABLE), row_name);

// The table holds each of the 64 well-formed sequences once.
TEST(SceneTable, HoldsEveryWellFormedSequenceOnce) {
  std::vector<std::array<int, 4>> seen;
  for (const SceneRow& row : SCENE_TABLE) {
    EXPECT_TRUE(is_well_formed(row.seq[0], row.seq[1], row.seq[2], row.seq[3])) << row.name;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), row.seq), 0) << row.name;
    seen.push_back(row.seq);
  }
  EXPECT_EQ(seen.size(), 64u);
}

}  // namespace
