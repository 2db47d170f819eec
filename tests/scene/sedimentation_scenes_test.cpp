// Every scene whose first process is sedimentation.
//
// One table of the sixteen sequences drives the checks that hold for each: each wall on
// its own side of the fault at its levels, the fault face closed, the worn scarp. The
// bodies in the lists, the block every scene stays in, the dikes, cones and water are
// checked with the table of all scenes (scene_table_test.cpp); the fault strip is checked
// on its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "render/noise_field.h"
#include "scene/recipes.h"
#include "scene/scene_builder.h"
#include "scene/blocks.h"
#include "tests/support/geometry_checks.h"
#include "tests/support/scene_checks.h"

namespace {

constexpr int SED = 1, ERO = 2, FLT = 3, VOL = 4;
const double SQRT2 = std::sqrt(2.0);

// Bodies are named by body_letter (tests/support/scene_checks.h).

// ---- Measures ---------------------------------------------------------------------------

struct Extent {
  double lo[3] = {INFINITY, INFINITY, INFINITY};
  double hi[3] = {-INFINITY, -INFINITY, -INFINITY};
  double x_plus_y_lo = INFINITY, x_plus_y_hi = -INFINITY;
};

Extent extent_of(const std::vector<Triangle>& list) {
  Extent e;
  for (const Triangle& t : list)
    for (const Corner& p : {t.p0, t.p1, t.p2}) {
      const double v[3] = {p.x, p.y, p.z};
      for (int k = 0; k < 3; ++k)
        e.lo[k] = std::min(e.lo[k], v[k]), e.hi[k] = std::max(e.hi[k], v[k]);
      e.x_plus_y_lo = std::min(e.x_plus_y_lo, p.x + p.y);
      e.x_plus_y_hi = std::max(e.x_plus_y_hi, p.x + p.y);
    }
  return e;
}

// A sheet on the fault plane (plane sections, the fault strip); no other body of a scene
// has a face in that diagonal plane.
bool on_fault_plane(const Triangle& t) { return on_plane(t) && area(t) > 1e-12; }

std::vector<Triangle> fault_face(const std::vector<Triangle>& list, char letter) {
  std::vector<Triangle> out;
  for (const Triangle& t : of_body(list, letter))
    if (on_fault_plane(t)) out.push_back(t);
  return out;
}

std::vector<Triangle> off_fault_face(const std::vector<Triangle>& list, char letter) {
  std::vector<Triangle> out;
  for (const Triangle& t : of_body(list, letter))
    if (!on_fault_plane(t)) out.push_back(t);
  return out;
}

double area_of(const std::vector<Triangle>& list) {
  double sum = 0.0;
  for (const Triangle& t : list) sum += area(t);
  return sum;
}

// The highest corner at each lattice station (z station i, x station j) of a list, for
// stations at x = 0.05 j and z = z0 + i dz.
std::map<std::pair<int, int>, double> tops_at_stations(const std::vector<Triangle>& list, double z0,
                                                       double dz) {
  std::map<std::pair<int, int>, double> tops;
  for (const Triangle& t : list)
    for (const Corner& p : {t.p0, t.p1, t.p2}) {
      const long j = std::lround(p.x / 0.05), i = std::lround((p.z - z0) / dz);
      if (std::fabs(p.x - 0.05 * j) > 1e-9 || std::fabs(p.z - (z0 + i * dz)) > 1e-9) continue;
      auto [it, fresh] = tops.try_emplace({int(i), int(j)}, p.y);
      if (!fresh) it->second = std::max(it->second, p.y);
    }
  return tops;
}

// The noise term of a rough face at station (i, j).
double relief(int i, int j) { return double(noise_values[j]) + double(noise_values[i]); }

// Sediment level k, built with y_max 1.0001.
double sediment_level(int k) { return k * 1.0001 / 20; }

// ---- The table of scenes ----------------------------------------------------------------

enum class Face { kNone, kFlat, kStrip };  // how the sediment's fault face is closed
enum class Where { kBlock, kShifted };
enum class Top { kFlat, kRough, kCut };

// A grey body: x stations j0..j0+1, through the widened depth -0.0001..1.0001; its top is
// level `top` of the bounds -0.0001..y_top (flat), hangs from y_top by (20 - top) levels
// less the noise (rough), or is cut by the fault.
struct Dike {
  Where list;
  int j0;
  Top kind;
  double y_top;
  int top;
};

struct SedimentationScene {
  const char* name;
  int seq[4];
  // Fault face of the footwall (faulted scenes): the top of its base-rock sections, the
  // grey trace of a dike crossing the fault, how the sediment is closed, the worn scarp.
  double rock_face_top;
  bool dike_trace;
  Face sediment_face;
  bool worn_scarp;
  std::vector<Dike> dikes;
};

// Columns: name; sequence; top of the base-rock fault face; grey dike trace on it;
// sediment fault face; worn scarp; dikes.
// clang-format off
const SedimentationScene kScenes[] = {
    {"Sedimentation", {SED, 0, 0, 0},
     0, false, Face::kNone, false, {}},
    {"SedimentationErosion", {SED, ERO, 0, 0},
     0, false, Face::kNone, false, {}},
    {"SedimentationErosionFaulting", {SED, ERO, FLT, 0},
     0.75, false, Face::kStrip, false, {}},
    {"SedimentationErosionFaultingVolcano", {SED, ERO, FLT, VOL},
     0.75, false, Face::kStrip, false,
     {{Where::kBlock, 18, Top::kFlat, 1.02, 10}}},
    {"SedimentationErosionVolcano", {SED, ERO, VOL, 0},
     0, false, Face::kNone, false,
     {{Where::kBlock, 9, Top::kFlat, 1.0, 18}}},
    {"SedimentationErosionVolcanoFaulting", {SED, ERO, VOL, FLT},
     0.7, true, Face::kStrip, false,
     {{Where::kBlock, 9, Top::kCut, 1.0, 18}, {Where::kShifted, 17, Top::kFlat, 1.02, 10}}},
    {"SedimentationFaulting", {SED, FLT, 0, 0},
     0.75, false, Face::kFlat, false, {}},
    {"SedimentationFaultingErosion", {SED, FLT, ERO, 0},
     0.4, false, Face::kStrip, true, {}},
    {"SedimentationFaultingErosionVolcano", {SED, FLT, ERO, VOL},
     0.4, false, Face::kStrip, true,
     {{Where::kBlock, 18, Top::kFlat, 1.02, 10}}},
    {"SedimentationFaultingVolcano", {SED, FLT, VOL, 0},
     0.75, false, Face::kFlat, false,
     {{Where::kBlock, 18, Top::kFlat, 1.0005, 11}}},
    {"SedimentationFaultingVolcanoErosion", {SED, FLT, VOL, ERO},
     0.4, false, Face::kStrip, true,
     {{Where::kBlock, 18, Top::kRough, 1.02, 11}}},
    {"SedimentationVolcano", {SED, VOL, 0, 0},
     0, false, Face::kNone, false,
     {{Where::kBlock, 9, Top::kFlat, 1.0005, 19}}},
    {"SedimentationVolcanoFaulting", {SED, VOL, FLT, 0},
     0.75, true, Face::kFlat, false,
     {{Where::kBlock, 9, Top::kCut, 1.0001, 18}, {Where::kShifted, 17, Top::kFlat, 1.005, 11}}},
    {"SedimentationVolcanoFaultingErosion", {SED, VOL, FLT, ERO},
     0.4, false, Face::kStrip, true,
     {{Where::kBlock, 9, Top::kRough, 0.99, 16}, {Where::kShifted, 17, Top::kRough, 1.03, 11}}},
    {"SedimentationVolcanoErosion", {SED, VOL, ERO, 0},
     0, false, Face::kNone, false,
     {{Where::kBlock, 9, Top::kRough, 1.03, 19}}},
    {"SedimentationVolcanoErosionFaulting", {SED, VOL, ERO, FLT},
     0.7, true, Face::kStrip, false,
     {{Where::kBlock, 9, Top::kCut, 1.0, 18}, {Where::kShifted, 17, Top::kRough, 1.03, 11}}},
};
// clang-format on

// Failure messages name the scene rather than dump its bytes.
void PrintTo(const SedimentationScene& s, std::ostream* os) { *os << s.name; }

constexpr size_t SCARP_MESH_TRIANGLES = 320;

bool has(const SedimentationScene& s, int process) {
  return std::find(std::begin(s.seq), std::end(s.seq), process) != std::end(s.seq);
}
bool faulted(const SedimentationScene& s) { return has(s, FLT); }
bool eroded(const SedimentationScene& s) { return has(s, ERO); }

class SedimentationScenes : public ::testing::TestWithParam<SedimentationScene> {
 protected:
  SceneResult build() {
    const SedimentationScene& s = GetParam();
    return harness.build(s.seq[0], s.seq[1], s.seq[2], s.seq[3]);
  }
  static const std::vector<Triangle>& list_of(const SceneResult& r, Where w) {
    return w == Where::kBlock ? r.block : r.shifted;
  }
  // block_list without the worn scarp mesh, which the worn scenes draw last (see
  // WornScarpIsDrawnWhole); the mesh has checks of its own.
  static std::vector<Triangle> block_without_mesh(const SceneResult& r) {
    const size_t mesh = GetParam().worn_scarp ? SCARP_MESH_TRIANGLES : 0;
    return std::vector<Triangle>(r.block.begin(), r.block.end() - std::min(mesh, r.block.size()));
  }
  SceneHarness harness;
};

// The same fixture over the scenes a check applies to.
class FaultedSedimentationScenes : public SedimentationScenes {};
class WornScarpSedimentationScenes : public SedimentationScenes {};

TEST_P(FaultedSedimentationScenes, EachWallStaysOnItsSideOfTheFault) {
  const SedimentationScene& s = GetParam();
  const SceneResult r = build();
  const std::vector<Triangle> footwall = block_without_mesh(r);
  const bool dike_cut = std::any_of(s.dikes.begin(), s.dikes.end(),
                                    [](const Dike& d) { return d.kind == Top::kCut; });
  ASSERT_FALSE(r.shifted.empty());
  EXPECT_GE(extent_of(r.shifted).x_plus_y_lo, 1.2 - FAULT_SLACK);
  for (char letter : {'B', 'S'})
    EXPECT_LE(extent_of(of_body(footwall, letter)).x_plus_y_hi, 1.2 + FAULT_SLACK) << letter;
  // A dike that rose before the fault is cut with the rock; one that rose after it, or was
  // worn with the scarp, stands whole across the plane.
  const std::vector<Triangle> grey = of_body(footwall, 'V');
  if (dike_cut) {
    EXPECT_LE(extent_of(grey).x_plus_y_hi, 1.2 + FAULT_SLACK);
  } else if (!grey.empty()) {
    EXPECT_GT(extent_of(grey).x_plus_y_hi, 1.2 + FAULT_SLACK);
  }
}

// Base rock up to level 15; sediment from level 15 to 19, rough where eroded; in faulted
// scenes the hanging wall's rock from level 4 to 7 and its sediment eight levels below the
// footwall's.
TEST_P(SedimentationScenes, LayersLieAtTheirLevels) {
  const SedimentationScene& s = GetParam();
  const SceneResult r = build();
  const Extent rock = extent_of(off_fault_face(block_without_mesh(r), 'B'));
  EXPECT_DOUBLE_EQ(rock.lo[1], 0.0);
  EXPECT_LE(rock.hi[1], 0.75 + 1e-15);

  std::vector<Triangle> sediment = off_fault_face(r.block, eroded(s) || faulted(s) ? 'S' : 'D');
  ASSERT_FALSE(sediment.empty());
  const Extent sed = extent_of(sediment);
  EXPECT_NEAR(sed.lo[1], sediment_level(15), 1e-12);
  if (eroded(s)) {
    EXPECT_LE(sed.hi[1], 1.0001 - 0.05 + 1e-12);
    EXPECT_GE(sed.hi[1], 1.0001 - 0.05 - 0.1);
  } else {
    EXPECT_NEAR(sed.hi[1], sediment_level(19), 1e-12);
  }

  if (!faulted(s)) {
    EXPECT_TRUE(r.shifted.empty());
    return;
  }
  const Extent sunk_rock = extent_of(of_body(r.shifted, 'B'));
  EXPECT_NEAR(sunk_rock.lo[1], 0.2, FAULT_SLACK);  // where the plane leaves the block
  EXPECT_NEAR(sunk_rock.hi[1], 0.35, 1e-12);
  const Extent sunk = extent_of(of_body(r.shifted, 'S'));
  EXPECT_NEAR(sunk.lo[1], sediment_level(15) - 8 * 1.0001 / 20, 1e-12);
  if (eroded(s)) {
    EXPECT_LE(sunk.hi[1], 1.0001 - 9 * 0.05 + 1e-12);
  } else {
    EXPECT_NEAR(sunk.hi[1], sediment_level(19) - 8 * 1.0001 / 20, 1e-12);
  }
}

// The bare fault face of the footwall is closed from where the plane enters the block
// (height 0.2, at x = 1) up to the sediment top, once: each sheet's area is the plane's
// width across its heights, so a gap or a doubled sheet shows.
TEST_P(FaultedSedimentationScenes, FaultFaceIsClosedUpToTheSedimentTop) {
  const SedimentationScene& s = GetParam();
  const SceneResult r = build();

  const std::vector<Triangle> footwall = block_without_mesh(r);
  const std::vector<Triangle> rock_face = fault_face(footwall, 'B');
  const Extent rock = extent_of(rock_face);
  EXPECT_NEAR(rock.lo[1], 0.2, FAULT_SLACK);
  EXPECT_NEAR(rock.hi[1], s.rock_face_top, 1e-12);
  EXPECT_NEAR(rock.lo[2], 0.0, 1e-12);
  EXPECT_NEAR(rock.hi[2], 1.0, 1e-12);
  EXPECT_NEAR(area_of(rock_face), SQRT2 * (s.rock_face_top - 0.2), FAULT_SLACK);

  const std::vector<Triangle> trace = fault_face(footwall, 'V');
  if (s.dike_trace) {
    const Extent t = extent_of(trace);
    EXPECT_NEAR(t.lo[1], 0.7, 1e-12);
    EXPECT_NEAR(t.hi[1], 0.75, 1e-12);
    EXPECT_NEAR(area_of(trace), SQRT2 * 0.05, FAULT_SLACK);
  } else {
    EXPECT_TRUE(trace.empty());
  }

  const std::vector<Triangle> sediment_face = fault_face(footwall, 'S');
  const Extent sed = extent_of(sediment_face);
  EXPECT_NEAR(sed.lo[1], 0.75, 1e-12);
  if (s.sediment_face == Face::kFlat) {
    EXPECT_NEAR(sed.hi[1], 0.95, 1e-12);
    EXPECT_NEAR(area_of(sediment_face), SQRT2 * 0.2, FAULT_SLACK);
  } else {
    // The strip between the base rock's top and the trace of the rough sediment top,
    // stitched over exactly the points the section wrote.
    BlockLattice rough = lattice;
    rough.y_max = 1.0001;
    TriangleList sediment_box;
    rough.make_rough_box(0, 20, 15, 19, 0, 20, sediment_box);
    SectionPoints points;
    const SectionCount found = section_points(rough.section_list, fault_plane, points);
    ASSERT_GE(found.written, 2);
    EXPECT_EQ(sediment_face.size(), size_t(2 * (found.written - 1)));
    double trace_top = 0.0;
    for (int k = 0; k < found.written; ++k) trace_top = std::max(trace_top, points[k].y);
    EXPECT_LE(sed.hi[1], trace_top + 1e-12);  // nothing of the face above the rough top
    EXPECT_NEAR(sed.lo[2], 0.0, 0.01);
    EXPECT_NEAR(sed.hi[2], 1.0, 0.01);
  }
}

// The worn scenes hold the whole scarp mesh, drawn after everything else of the footwall.
// The 0.45 floor lifts the inner points of the mesh's lowest rows a little behind the
// fault plane; they stay hidden under the sunken sediment, whose eroded top stands above
// 0.45 everywhere.
TEST_P(WornScarpSedimentationScenes, WornScarpIsDrawnWhole) {
  const SceneResult r = build();
  block_list.clear();
  add_worn_scarp(SEDIMENT_FAULT_SCARP);
  const std::vector<Triangle> expected = triangles_of(block_list);
  ASSERT_EQ(expected.size(), SCARP_MESH_TRIANGLES);
  ASSERT_GE(r.block.size(), expected.size());
  const std::vector<Triangle> tail(r.block.end() - expected.size(), r.block.end());
  EXPECT_TRUE(same_triangles(tail, expected));

  for (const Triangle& t : expected)
    for (const Corner& p : {t.p0, t.p1, t.p2})
      if (p.x + p.y > 1.2 + FAULT_SLACK) {
        EXPECT_LE(p.y, 0.45 + 1e-7) << p.x << ", " << p.z;
      }
  double lowest_top = INFINITY;
  for (const auto& [station, top] : tops_at_stations(of_body(r.shifted, 'S'), 0.0, 0.05))
    lowest_top = std::min(lowest_top, top);
  EXPECT_GT(lowest_top, 0.45);
}

template <class Keep>
std::vector<SedimentationScene> scenes_where(Keep keep) {
  std::vector<SedimentationScene> out;
  std::copy_if(std::begin(kScenes), std::end(kScenes), std::back_inserter(out), keep);
  return out;
}

std::string scene_name(const ::testing::TestParamInfo<SedimentationScene>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(FirstSedimentation, SedimentationScenes, ::testing::ValuesIn(kScenes),
                         scene_name);
INSTANTIATE_TEST_SUITE_P(FirstSedimentation, FaultedSedimentationScenes,
                         ::testing::ValuesIn(scenes_where(faulted)), scene_name);
INSTANTIATE_TEST_SUITE_P(FirstSedimentation, WornScarpSedimentationScenes,
                         ::testing::ValuesIn(scenes_where([](const SedimentationScene& s) {
                           return s.worn_scarp;
                         })),
                         scene_name);

// ---- Single scenes ----------------------------------------------------

class SedimentationSingleScenes : public ::testing::Test {
 protected:
  SceneHarness harness;
};

// The base block is drawn before the sediment box, and the water box stands just above
// the sediment, built with the top raised to 1.0002.
TEST_F(SedimentationSingleScenes, SedimentationAloneHasBaseSedimentAndWater) {
  const SceneResult r = harness.build(SED, 0, 0, 0);
  ASSERT_EQ(r.block.size(), 4000u + 2240u);
  const std::vector<Triangle> base(r.block.begin(), r.block.begin() + 4000);
  const std::vector<Triangle> sediment(r.block.begin() + 4000, r.block.end());
  EXPECT_EQ(color_runs(base), "B");
  EXPECT_EQ(color_runs(sediment), "D");
  EXPECT_NEAR(extent_of(base).hi[1], 0.75, 1e-15);
  ASSERT_EQ(r.overlay.size(), 1760u);
  const Extent water = extent_of(r.overlay);
  EXPECT_NEAR(water.lo[1], 19 * 1.0002 / 20, 1e-12);
  EXPECT_NEAR(water.hi[1], 1.0002, 1e-12);
  EXPECT_GT(water.lo[1], extent_of(sediment).hi[1]);  // no face shared with the sediment
}

// Eroded sediment with no fault: its top at station (i, j) hangs 0.05 below 1.0001 less
// the noise of both stations.
TEST_F(SedimentationSingleScenes, ErodedSedimentTopFollowsTheNoise) {
  const int sequences[][4] = {{SED, ERO, 0, 0}, {SED, ERO, VOL, 0}, {SED, VOL, ERO, 0}};
  for (const auto& seq : sequences) {
    SCOPED_TRACE(std::to_string(seq[1]) + std::to_string(seq[2]));
    const SceneResult r = harness.build(seq[0], seq[1], seq[2], seq[3]);
    const auto tops = tops_at_stations(of_body(r.block, 'S'), 0.0, 0.05);
    for (int i = 0; i <= 20; ++i)
      for (int j = 0; j <= 20; ++j) {
        const auto it = tops.find({i, j});
        ASSERT_NE(it, tops.end());
        EXPECT_NEAR(it->second, 1.0001 - 0.05 - relief(i, j), 1e-7) << i << ", " << j;
      }
  }
}

// Where the dike's trace and the base-rock face overlap (heights 0.7 to 0.75), the two
// sheets are identical and the grey one is drawn first, so the trace shows.
TEST_F(SedimentationSingleScenes, DikeTraceIsDrawnOverTheRockFaceItCoincidesWith) {
  const SceneResult r = harness.build(SED, VOL, FLT, 0);
  const std::vector<Triangle>& list = r.block;
  int covered = 0;
  for (size_t k = 0; k < list.size(); ++k) {
    if (body_letter(list[k]) != 'V' || !on_fault_plane(list[k])) continue;
    const bool rock_behind = std::any_of(list.begin() + k + 1, list.end(), [&](const Triangle& t) {
      return body_letter(t) == 'B' && same_corners(t, list[k]);
    });
    EXPECT_TRUE(rock_behind) << "trace triangle " << k;
    ++covered;
  }
  EXPECT_GT(covered, 0);
}

// ---- Blocks with fixed counts -----------------------------------------------------------

class SedimentationBlocks : public ::testing::Test {
 protected:
  void SetUp() override { harness.build(0, 0, 0, 0); }
  // A rough top over z stations 0..z1 at levels 15 to 19, as the eroded sediment's.
  void make_rough_sediment_top(int z1) {
    lattice.y_max = 1.0001;
    TriangleList box;
    lattice.make_rough_box(0, lattice.n, 15, 19, 0, z1, box);
    lattice.y_max = 1.0;
  }
  SceneHarness harness;
};

// On the start-up noise the fault cuts 38 points from the eroded sediment top and leaves
// no discarded candidate: 37 quads between the trace and the top of the base rock.
TEST_F(SedimentationBlocks, FaultStripJoinsTheTraceToTheBaseRockTop) {
  make_rough_sediment_top(20);
  SectionCount found;
  const TriangleList strip = trace_strip(0.45, 0.75, SEDIMENT, &found);
  EXPECT_EQ(found.kept, 38);
  EXPECT_EQ(found.written, 38);
  ASSERT_EQ(strip.size(), 74);
  for (const Triangle& t : triangles_of(strip)) {
    EXPECT_EQ(body_letter(t), 'S');
    EXPECT_TRUE(on_fault_plane(t));
    for (const Corner& p : {t.p0, t.p1, t.p2}) {
      if (p.y == 0.75) {
        EXPECT_EQ(p.x, 0.45);
      } else {
        EXPECT_GE(p.x, 0.26);  // the trace of the rough top
        EXPECT_LE(p.x, 0.33);
      }
    }
  }
  // Sorted by depth, the strip faces the hanging wall (+x, +y) throughout.
  for (const Triangle& t : triangles_of(strip)) {
    const Dvec nrm = normal3(t);
    EXPECT_GT(nrm.x, 0.0);
    EXPECT_GT(nrm.y, 0.0);
  }
}

// A shorter trace than the recipe's 38 points is stitched over what was written, and
// nothing past it finds its way into the strip.
TEST_F(SedimentationBlocks, FaultStripNeverReadsPastTheSection) {
  make_rough_sediment_top(10);  // half the depth: about half the points
  SectionCount found;
  const TriangleList strip = trace_strip(0.45, 0.75, SEDIMENT, &found);
  ASSERT_LT(found.written, 38);
  ASSERT_GE(found.written, 2);
  EXPECT_EQ(strip.size(), 2 * (found.written - 1));
  for (const Triangle& t : triangles_of(strip)) {
    EXPECT_TRUE(on_fault_plane(t));
    for (const Corner& p : {t.p0, t.p1, t.p2}) EXPECT_LE(p.z, 0.5 + 1e-12);
  }
}

}  // namespace
