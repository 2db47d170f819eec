// Every scene whose first process is faulting, and the blocks of steps they are made of.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/process_history.h"
#include "render/noise_field.h"
#include "scene/blocks.h"
#include "scene/recipes.h"
#include "tests/support/scene_checks.h"

namespace {

// The section of the eroded base rock with the fault, on the model as it stands.
SectionCount eroded_base_trace() {
  TriangleList rough_base;
  lattice.make_rough_box(0, lattice.n, 0, lattice.n - 5, 0, lattice.n, rough_base);
  SectionPoints trace;
  return section_points(lattice.section_list, fault_plane, trace);
}

// ---------------------------------------------------------------------------------------
// The blocks of steps

// The model as start-up leaves it, with the global lists emptied, for running one block.
class FaultingBlockTest : public ::testing::Test {
 protected:
  FaultingBlockTest() {
    harness.build(0, 0, 0, 0);
    block_list.clear();
    shifted_list.clear();
  }
  ~FaultingBlockTest() override { lattice.noise_scale = 1.0f; }
  SceneHarness harness;
  SceneBuild build;
};

struct ScarpCase {
  const char* name;
  ScarpMeshShape shape;
  bool floor_reached;
  bool footwall_side;  // no point behind the plane
};

class ScarpMeshTest : public FaultingBlockTest, public ::testing::WithParamInterface<ScarpCase> {};

// The mesh closes the fault face between two straight rows and its two end columns, all on
// the plane; its inner points are worn into the footwall and never lie below the floor.
TEST_P(ScarpMeshTest, SpansTheFaultFaceBetweenItsEdgeRowsOnTheFootwallSide) {
  const ScarpMeshShape& s = GetParam().shape;
  const std::vector<Triangle> mesh = triangles_of(scarp_mesh(s));
  EXPECT_EQ(mesh.size(), size_t(40 * (s.rows - 1)));

  double inner_low = 2.0;
  for (const Triangle& t : mesh) {
    if (GetParam().footwall_side) {
      EXPECT_TRUE(in_front(t));
    }
    for (const Corner& p : {t.p0, t.p1, t.p2}) {
      EXPECT_EQ(double(float(p.x)), p.x);  // the grid is single precision
      EXPECT_GE(p.z, 0.0);
      EXPECT_LE(p.z, 1.0);
      EXPECT_LE(p.y, float(s.top_y));
      const bool top_row = p.y == float(s.top_y) && p.x == float(s.top_x);
      const bool bottom_row = p.y == float(s.bottom_y) && p.x == float(s.bottom_x);
      if (p.z == 0.0 || p.z == 1.0) {
        EXPECT_TRUE(on_plane(p)) << p.x << " " << p.y << " " << p.z;
      } else if (!top_row && !bottom_row) {
        if (GetParam().footwall_side) {
          EXPECT_LT(across(p), -FAULT_SLACK) << "inner point on the plane";
        }
        inner_low = std::min(inner_low, p.y);
      }
    }
  }
  EXPECT_GE(inner_low, float(s.floor_y));
  if (GetParam().floor_reached) {
    EXPECT_EQ(inner_low, float(s.floor_y));
  } else {
    EXPECT_GT(inner_low, float(s.floor_y));
  }

  // A sheet without holes: the edges used by one triangle only form its border, and all
  // of it lies on the plane, where it meets the faces above and below and the end faces.
  using Key = std::pair<std::vector<double>, std::vector<double>>;
  std::map<Key, int> uses;
  for (const Triangle& t : mesh) {
    const Corner c[3] = {t.p0, t.p1, t.p2};
    for (int k = 0; k < 3; ++k) {
      std::vector<double> a{c[k].x, c[k].y, c[k].z},
          b{c[(k + 1) % 3].x, c[(k + 1) % 3].y, c[(k + 1) % 3].z};
      if (b < a) std::swap(a, b);
      ++uses[{a, b}];
    }
  }
  int border = 0;
  for (const auto& [edge, count] : uses) {
    EXPECT_LE(count, 2);
    if (count != 1) continue;
    ++border;
    for (const auto& p : {edge.first, edge.second})
      EXPECT_NEAR(p[0] + p[1], 1.2, 1e-7) << p[0] << ", " << p[1] << ", " << p[2];
  }
  EXPECT_GT(border, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ScarpMeshTest,
    ::testing::Values(
        // Between the strip at 0.65 and the plane section at 0.35 of an eroded footwall.
        ScarpCase{"ErodedFault", ERODED_FAULT_SCARP, false, true},
        // The faulted, eroded sediment's scarp from 0.75, whose last inner row (at 0.4 on
        // the plane) is held up by the floor at 0.45, where the last row lies: that band
        // folds back.
        ScarpCase{"SedimentFault", SEDIMENT_FAULT_SCARP, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct NoiseCase {
  const char* name;
  float noise_scale;
};

class ErodedFaultFaceTest : public FaultingBlockTest,
                            public ::testing::WithParamInterface<NoiseCase> {};

// The eroded footwall's fault face: a strip from the trace of the eroded top down to 0.65,
// the scarp mesh down to 0.35 and a plane section below. The strip is stitched from
// exactly the entries the section wrote, on the start-up noise and on other fields that
// trace more or fewer points.
TEST_P(ErodedFaultFaceTest, StripFollowsTheTraceTheSectionWrote) {
  lattice.noise_scale = GetParam().noise_scale;
  const SectionCount section = eroded_base_trace();
  if (GetParam().noise_scale == 1.0f) {
    EXPECT_EQ(section.kept, 38);
    EXPECT_EQ(section.written, 39);
  }

  add_eroded_faulted_base();
  const std::vector<Triangle> block = triangles_of(block_list);
  EXPECT_TRUE(shifted_list.empty());
  int strip = 0;
  double strip_z_low = 2, strip_z_high = -1, low_area = 0, band_area = 0;
  for (const Triangle& t : block) {
    EXPECT_TRUE(has_color(t, BASE_ROCK));
    EXPECT_TRUE(in_front(t));
    if (!on_plane(t)) continue;
    if (lowest(t) >= 0.65 - FAULT_SLACK) {
      ++strip;
      for (const Corner& p : {t.p0, t.p1, t.p2}) {
        strip_z_low = std::min(strip_z_low, p.z);
        strip_z_high = std::max(strip_z_high, p.z);
        const bool lower_edge = p.x == 0.55 && p.y == 0.65;
        const bool on_trace = p.x >= 0.45 && p.x < 0.55 && p.y > 0.65 && p.y <= 0.75;
        EXPECT_TRUE(lower_edge || on_trace) << p.x << " " << p.y << " " << p.z;
      }
    } else if (highest(t) <= 0.35 + FAULT_SLACK) {
      low_area += area(t);
    } else {
      band_area += area(t);
    }
  }
  EXPECT_EQ(strip, 2 * (section.written - 1));
  // The trace runs through the whole depth, its ends merged with points closer than 0.01.
  EXPECT_LT(strip_z_low, 0.01);
  EXPECT_GT(strip_z_high, 0.98);
  // Below 0.35 the plane is covered once, from where it leaves the block at (1, 0.2).
  EXPECT_NEAR(low_area, 0.15 * std::sqrt(2.0), 1e-6);
  // Between 0.35 and 0.65 the face is the mesh; only its two corner triangles, between
  // its border rows and columns, lie in the plane.
  EXPECT_LT(band_area, 0.005);
  // The mesh is the eroded footwall's seven-row scarp, whole, between strip and face.
  block_list.clear();
  add_worn_scarp(ERODED_FAULT_SCARP);
  const std::vector<Triangle> mesh = triangles_of(block_list);
  ASSERT_EQ(mesh.size(), 240u);
  EXPECT_NE(std::search(block.begin(), block.end(), mesh.begin(), mesh.end(),
                        [](const Triangle& a, const Triangle& b) { return same_corners(a, b); }),
            block.end());
}

INSTANTIATE_TEST_SUITE_P(NoiseFields, ErodedFaultFaceTest,
                         ::testing::Values(NoiseCase{"StartUp", 1.0f},
                                           NoiseCase{"HalfNoiseTracesMore", 0.5f},
                                           NoiseCase{"LessNoiseTracesFewer", 0.8f}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// The sixteen scenes

// A grey dike of a scene: x stations x0..x0+1 through the widened depth, from -0.0001 up.
struct Dike {
  int x0;          // -1: the scene has no dike
  int top;         // a flat top: level `top` with y_min -0.0001 and y_max y_top
  double y_top;
  bool rough;      // a rough top instead, `above` higher than the surface beside it
  double above;
  bool beside_sediment;  // that surface: the sediment's top, else the hanging wall's
};
constexpr Dike NO_DIKE{-1, 0, 0, false, 0, false};

enum class Cover {
  kNone,         // bare rock
  kFlatRock,     // sediment on the flat-topped blocks, flat tops at level 18
  kEroded,       // sediment on the flat-topped blocks, eroded tops
  kOnErodedRock  // sediment resting on eroded blocks, flat tops at 0.9, no bottom faces
};

struct FaultScene {
  const char* name;
  int seq[4];
  bool eroded_rock;  // erosion came right after the faulting: both blocks rough-topped
  Cover cover;
  Dike dike;
};

constexpr int S = 1, E = 2, F = 3, V = 4;
const FaultScene SCENES[] = {
    {"Faulting", {F, 0, 0, 0}, false, Cover::kNone, NO_DIKE},
    {"FaultingSedimentation", {F, S, 0, 0}, false, Cover::kFlatRock, NO_DIKE},
    {"FaultingSedimentationErosion", {F, S, E, 0}, false, Cover::kEroded, NO_DIKE},
    {"FaultingSedimentationErosionVolcano", {F, S, E, V}, false, Cover::kEroded,
     {18, 17, 1.005, false, 0, false}},
    {"FaultingSedimentationVolcano", {F, S, V, 0}, false, Cover::kFlatRock,
     {17, 18, 1.005, false, 0, false}},
    {"FaultingSedimentationVolcanoErosion", {F, S, V, E}, false, Cover::kEroded,
     {17, 0, 0, true, 0.02, true}},
    {"FaultingErosion", {F, E, 0, 0}, true, Cover::kNone, NO_DIKE},
    {"FaultingErosionSedimentation", {F, E, S, 0}, true, Cover::kOnErodedRock, NO_DIKE},
    {"FaultingErosionSedimentationVolcano", {F, E, S, V}, true, Cover::kOnErodedRock,
     {17, 18, 1.005, false, 0, false}},
    {"FaultingErosionVolcano", {F, E, V, 0}, true, Cover::kNone,
     {18, 8, 1.02, false, 0, false}},
    {"FaultingErosionVolcanoSedimentation", {F, E, V, S}, true, Cover::kOnErodedRock,
     {18, 8, 1.02, false, 0, false}},
    {"FaultingVolcano", {F, V, 0, 0}, false, Cover::kNone,
     {18, 9, 1.0005, false, 0, false}},
    {"FaultingVolcanoSedimentation", {F, V, S, 0}, false, Cover::kFlatRock,
     {18, 9, 1.0005, false, 0, false}},
    {"FaultingVolcanoSedimentationErosion", {F, V, S, E}, false, Cover::kEroded,
     {18, 9, 1.0005, false, 0, false}},
    {"FaultingVolcanoErosion", {F, V, E, 0}, true, Cover::kNone,
     {18, 0, 0, true, 0.01, false}},
    {"FaultingVolcanoErosionSedimentation", {F, V, E, S}, true, Cover::kOnErodedRock,
     {18, 0, 0, true, 0.01, false}},
};

class FaultingSceneTest : public ::testing::TestWithParam<FaultScene> {
 protected:
  SceneResult build() {
    const int* q = GetParam().seq;
    return harness.build(q[0], q[1], q[2], q[3]);
  }
  SceneHarness harness;
};

// The footwall and its fault face in front of the plane, the hanging wall behind it and
// dropped by six levels, and each sediment body wholly on its own side, resting on the
// block below it.
TEST_P(FaultingSceneTest, BodiesLieOnTheirSideOfTheFault) {
  const FaultScene& scene = GetParam();
  const SceneResult r = build();
  constexpr double EPS = 1e-9;
  // Tops at levels 15 and 9, or lowered from there by erosion (by less than 0.1).
  auto expect_top = [&](double top, double level) {
    if (scene.eroded_rock) {
      EXPECT_LT(top, level);
      EXPECT_GT(top, level - 0.1);
    } else {
      EXPECT_NEAR(top, level, EPS);
    }
  };
  double foot_top = -1, hang_low = 2, hang_top = -1;
  for (const Triangle& t : with_color(r.block, BASE_ROCK)) {
    EXPECT_TRUE(in_front(t));
    foot_top = std::max(foot_top, highest(t));
  }
  expect_top(foot_top, 0.75);
  const std::vector<Triangle> hanging = with_color(r.shifted, BASE_ROCK);
  for (const Triangle& t : hanging) {
    EXPECT_TRUE(behind(t));
    hang_low = std::min(hang_low, lowest(t));
    hang_top = std::max(hang_top, highest(t));
  }
  ASSERT_FALSE(hanging.empty());
  EXPECT_NEAR(hang_low, 0.2, FAULT_SLACK);  // level 4, where the plane leaves the block
  expect_top(hang_top, 0.45);
  if (scene.cover == Cover::kNone) return;

  // Lowest and highest corner of the sediment on each side.
  double foot_low = 2, foot_high = -1, hang_high = -1;
  hang_low = 2;
  int downward = 0;
  for (const Triangle& t : with_color(r.shifted, SEDIMENT)) {
    const bool front = in_front(t), back = behind(t);
    ASSERT_TRUE(front || back) << "sediment across the fault";
    if (front && back) continue;  // a sliver on the plane itself
    double& low = front ? foot_low : hang_low;
    double& high = front ? foot_high : hang_high;
    low = std::min(low, lowest(t));
    high = std::max(high, highest(t));
    if (normal3(t).y < -1e-12) ++downward;
  }
  switch (scene.cover) {
    case Cover::kFlatRock:
    case Cover::kEroded:
      // The footwall's sediment is built with y_max 1.0001, just clear of the rock's top.
      EXPECT_NEAR(foot_low, 15 * 1.0001 / 20, EPS);
      EXPECT_NEAR(hang_low, 0.45, EPS);
      EXPECT_NEAR(foot_high, 18 * 1.0001 / 20, scene.cover == Cover::kEroded ? 0.1 : EPS);
      EXPECT_LE(foot_high, 18 * 1.0001 / 20 + EPS);
      EXPECT_NEAR(hang_high, 0.9, scene.cover == Cover::kEroded ? 0.1 : EPS);
      EXPECT_LE(hang_high, 0.9 + EPS);
      EXPECT_GT(downward, 0);  // the flat bottoms are drawn
      break;
    case Cover::kOnErodedRock:
      // Resting on the eroded tops (0.75 and 0.45 lowered by less than 0.1), flat at 0.9,
      // with no bottom faces of their own.
      EXPECT_GT(foot_low, 0.65);
      EXPECT_LT(foot_low, 0.75);
      EXPECT_GT(hang_low, 0.35);
      EXPECT_LT(hang_low, 0.45);
      EXPECT_NEAR(foot_high, 0.9, EPS);
      EXPECT_NEAR(hang_high, 0.9, EPS);
      EXPECT_EQ(downward, 0);
      break;
    case Cover::kNone:
      break;
  }
}

// Where the footwall's fault face is exposed, it is closed: one plane section over the
// whole face on a flat block; on an eroded block the strip down from the trace of the
// eroded top, stitched from what the section of the rough top wrote.
TEST_P(FaultingSceneTest, FaultFaceIsClosed) {
  const FaultScene& scene = GetParam();
  const SceneResult r = build();
  std::vector<Triangle> face;
  for (const Triangle& t : with_color(r.block, BASE_ROCK))
    if (on_plane(t)) face.push_back(t);
  if (!scene.eroded_rock) {
    double sum = 0;
    for (const Triangle& t : face) {
      sum += area(t);
      for (const Corner& p : {t.p0, t.p1, t.p2}) {
        EXPECT_GE(p.x, 0.45 - FAULT_SLACK);
        EXPECT_LE(p.x, 1.0 + FAULT_SLACK);
        EXPECT_GE(p.z, 0.0);
        EXPECT_LE(p.z, 1.0);
      }
    }
    // The plane crosses the rock from (1, 0.2) to (0.45, 0.75) through the whole depth:
    // covered once, without gaps or doubled pieces.
    EXPECT_NEAR(sum, 0.55 * std::sqrt(2.0), 1e-6);
    return;
  }
  const SectionCount section = eroded_base_trace();
  EXPECT_EQ(section.written, 39);
  int strip = 0, lower = 0;
  for (const Triangle& t : face) {
    if (lowest(t) >= 0.65 - FAULT_SLACK) ++strip;
    if (highest(t) <= 0.35 + FAULT_SLACK) ++lower;
    EXPECT_LE(highest(t), 0.75 + FAULT_SLACK);  // nothing above the eroded top's trace
  }
  EXPECT_EQ(strip, 2 * (section.written - 1));
  EXPECT_GT(lower, 0);
}

// The dike's box and its bounds are checked with the table of all scenes; what is the
// faulting group's own is where a rough top stands: a fixed height above the eroded
// surface beside it, at every station.
TEST_P(FaultingSceneTest, RoughDikeStandsAboveTheSurfaceBesideIt) {
  const Dike& dike = GetParam().dike;
  if (!dike.rough) return;
  const SceneResult r = build();
  const std::vector<Triangle> grey = with_color(r.block, VOLCANIC_ROCK);
  ASSERT_FALSE(grey.empty());
  // Compare the upward faces of the dike at each of its lattice stations with
  // the upward faces of the surface beside it at the same station. (Side faces are left
  // out: with the dike's bounds the row below a rough edge can stand a little above it.)
  auto tops = [](const std::vector<Triangle>& list, int x0, double tolerance) {
    std::vector<double> top(2 * 21, -1.0);
    for (const Triangle& t : list)
      for (const Corner& p : {t.p0, t.p1, t.p2}) {
        if (normal3(t).y <= 0) continue;
        const double j = p.x * 20, i = p.z * 20;
        const int jj = int(std::lround(j)), ii = int(std::lround(i));
        if (std::fabs(j - jj) > tolerance || std::fabs(i - ii) > tolerance) continue;
        if (jj < x0 || jj > x0 + 1 || ii < 0 || ii > 20) continue;
        double& slot = top[(jj - x0) * 21 + ii];
        slot = std::max(slot, p.y);
      }
    return top;
  };
  const std::vector<double> dike_top = tops(grey, dike.x0, 0.01);
  const std::vector<double> beside =
      tops(with_color(r.shifted, dike.beside_sediment ? SEDIMENT : BASE_ROCK), dike.x0, 1e-9);
  for (size_t k = 0; k < dike_top.size(); ++k) {
    ASSERT_GE(beside[k], 0.0) << "no surface beside station " << k;
    EXPECT_NEAR(dike_top[k] - beside[k], dike.above, 1e-9) << "station " << k;
  }
}

// Where the cones stand (each scene's are checked with the table of all scenes), they
// stand on the flat top of the faulting-first dike, centred on its stations: never above
// that top and less than 0.01 below it.
TEST_P(FaultingSceneTest, ConesStandOnTheDikesFlatTop) {
  const Dike& dike = GetParam().dike;
  const std::vector<ConeRecord> cones = cones_of(build().calls);
  if (cones.empty()) return;
  ASSERT_GE(dike.x0, 0);
  ASSERT_FALSE(dike.rough);
  const double dike_top = -0.0001 + dike.top * (dike.y_top + 0.0001) / 20;
  for (const ConeRecord& cone : cones) {
    EXPECT_NEAR(cone.x, 0.05 * (dike.x0 + 0.5), 1e-12);
    EXPECT_LE(cone.y, dike_top);
    EXPECT_GT(cone.y, dike_top - 0.01);
  }
}

INSTANTIATE_TEST_SUITE_P(FaultingFirst, FaultingSceneTest, ::testing::ValuesIn(SCENES),
                         [](const auto& info) { return std::string(info.param.name); });

// Later processes laid on the volcano leave its dike and cones as they were.
TEST(FaultingScenes, LaterSedimentBuriesTheSameVolcano) {
  SceneHarness harness;
  struct Pair {
    int seq[4], as[4];
    bool same_dike;  // the dike too, not only the cones
  };
  const Pair pairs[] = {
      {{F, V, S, 0}, {F, V, 0, 0}, true},
      {{F, V, S, E}, {F, V, 0, 0}, true},
      {{F, V, E, S}, {F, V, E, 0}, true},
      {{F, E, V, S}, {F, E, V, 0}, false},  // the same dike with its depth widened further
  };
  for (const Pair& p : pairs) {
    const SceneResult got = harness.build(p.seq[0], p.seq[1], p.seq[2], p.seq[3]);
    const SceneResult want = harness.build(p.as[0], p.as[1], p.as[2], p.as[3]);
    EXPECT_EQ(got.calls, want.calls) << sequence_text({p.seq[0], p.seq[1], p.seq[2], p.seq[3]});
    if (p.same_dike) {
      EXPECT_TRUE(same_triangles(with_color(got.block, VOLCANIC_ROCK),
                                 with_color(want.block, VOLCANIC_ROCK)))
          << sequence_text({p.seq[0], p.seq[1], p.seq[2], p.seq[3]});
    }
  }
}

}  // namespace
