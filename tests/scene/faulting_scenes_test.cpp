// Every scene whose first process is faulting, and the blocks of steps they are made of.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "render/noise_field.h"
#include "scene/faulting_blocks.h"
#include "scene/recipes.h"
#include "tests/support/scene_checks.h"

namespace {

// The fault plane is built from single-precision points, so x + y = 1.2 holds to about
// 1e-7 on it.
constexpr double ON_PLANE = 1e-6;

double across(const Corner& p) { return p.x + p.y - 1.2; }
bool on_plane(const Corner& p) { return std::fabs(across(p)) <= ON_PLANE; }
bool on_plane(const Triangle& t) { return on_plane(t.p0) && on_plane(t.p1) && on_plane(t.p2); }
bool in_front(const Triangle& t) {
  return across(t.p0) <= ON_PLANE && across(t.p1) <= ON_PLANE && across(t.p2) <= ON_PLANE;
}
double lowest(const Triangle& t) { return std::min({t.p0.y, t.p1.y, t.p2.y}); }
double highest(const Triangle& t) { return std::max({t.p0.y, t.p1.y, t.p2.y}); }

bool has_color(const Triangle& t, const SceneColor& c) {
  return t.r == c.r && t.g == c.g && t.b == c.b && t.a == c.a && t.material == c.material;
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
  scarp_mesh(build, s);
  const std::vector<Triangle> mesh = triangles_of(build.L7);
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
          EXPECT_LT(across(p), -ON_PLANE) << "inner point on the plane";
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
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ScarpMeshTest,
    ::testing::Values(
        // Between the strip at 0.65 and the plane section at 0.35 of an eroded footwall.
        ScarpCase{"ErodedFault", ERODED_FAULT_SCARP, false, true},
        // A deeper scarp from 0.75 whose last inner row (at 0.4 on the plane) is held up
        // by the floor at 0.45, where the last row lies: that band folds back.
        ScarpCase{"DeepScarpWithFloor", {9, 0.45, 0.75, 0.75, 0.45, 0.45}, true, false}),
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
  TriangleList rough_base;
  lattice.make_rough_box(0, lattice.n, 0, lattice.n - 5, 0, lattice.n, rough_base);
  SectionPoints trace;
  const SectionCount section = section_points(lattice.section_list, fault_plane, trace);
  if (GetParam().noise_scale == 1.0f) {
    EXPECT_EQ(section.kept, 38);
    EXPECT_EQ(section.written, 39);
  }

  eroded_faulted_base(build);
  const std::vector<Triangle> block = triangles_of(block_list);
  EXPECT_TRUE(shifted_list.empty());
  int strip = 0, low_section = 0;
  double strip_z_low = 2, strip_z_high = -1;
  for (const Triangle& t : block) {
    EXPECT_TRUE(has_color(t, BASE_ROCK));
    EXPECT_TRUE(in_front(t));
    if (!on_plane(t)) continue;
    if (lowest(t) >= 0.65 - ON_PLANE) {
      ++strip;
      for (const Corner& p : {t.p0, t.p1, t.p2}) {
        strip_z_low = std::min(strip_z_low, p.z);
        strip_z_high = std::max(strip_z_high, p.z);
        const bool lower_edge = p.x == 0.55 && p.y == 0.65;
        const bool on_trace = p.x >= 0.45 && p.x < 0.55 && p.y > 0.65 && p.y <= 0.75;
        EXPECT_TRUE(lower_edge || on_trace) << p.x << " " << p.y << " " << p.z;
      }
    } else if (highest(t) <= 0.35 + ON_PLANE) {
      ++low_section;
      EXPECT_GE(lowest(t), 0.2 - ON_PLANE);  // the plane leaves the block at x = 1
    }
  }
  EXPECT_EQ(strip, 2 * (section.written - 1));
  // The trace runs through the whole depth, its ends merged with points closer than 0.01.
  EXPECT_LT(strip_z_low, 0.01);
  EXPECT_GT(strip_z_high, 0.98);
  EXPECT_GT(low_section, 0);
  EXPECT_EQ(build.L7.size(), 240);
}

INSTANTIATE_TEST_SUITE_P(NoiseFields, ErodedFaultFaceTest,
                         ::testing::Values(NoiseCase{"StartUp", 1.0f},
                                           NoiseCase{"HalfNoiseTracesMore", 0.5f},
                                           NoiseCase{"LessNoiseTracesFewer", 0.8f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
