// The cones a recorded scene really draws, found by replaying its display list in
// feedback mode, against what the scene asked for.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/startup.h"
#include "render/feedback_probe.h"
#include "render/gl_scene_sink.h"
#include "render/renderer.h"
#include "scene/blocks.h"
#include "scene/scene_builder.h"
#include "scene/scene_gl.h"
#include "tests/support/program_window.h"
#include "tests/support/scene_checks.h"

namespace {

class SceneConesTest : public ::testing::Test {
 protected:
  void SetUp() override { restore_startup_state(); }
  void TearDown() override { restore_startup_state(); }
};

// Cone corners come back in single precision.
constexpr double CONE_TOLERANCE = 1e-5;

std::string describe(const ConeShape& c) {
  return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ", " + std::to_string(c.z) + ") base " +
         std::to_string(c.base) + " height " + std::to_string(c.height);
}

void expect_same_cones(const std::vector<ConeShape>& drawn, const std::vector<ConeRecord>& asked,
                       const std::string& what) {
  ASSERT_EQ(drawn.size(), asked.size()) << what;
  for (size_t i = 0; i < drawn.size(); ++i) {
    const ConeShape& d = drawn[i];
    const ConeRecord& a = asked[i];
    EXPECT_NEAR(d.x, a.x, CONE_TOLERANCE) << what << ", cone " << i << ": " << describe(d);
    EXPECT_NEAR(d.y, a.y, CONE_TOLERANCE) << what << ", cone " << i << ": " << describe(d);
    EXPECT_NEAR(d.z, a.z, CONE_TOLERANCE) << what << ", cone " << i << ": " << describe(d);
    EXPECT_NEAR(d.base, a.base, CONE_TOLERANCE) << what << ", cone " << i << ": " << describe(d);
    EXPECT_NEAR(d.height, a.height, CONE_TOLERANCE) << what << ", cone " << i << ": " << describe(d);
  }
}

// Three cones stand apex up with their bases centred at (X, Yi, Zi), each of its own
// size; the recording leaves the model-view matrix as it was, the colour grey and the
// polygon mode filled.
TEST_F(SceneConesTest, VolcanoConesStandAtTheStatedBasesAndHeights) {
  struct Case {
    double x, y1, y2, y3;
  };
  const Case cases[] = {{0.575, 0.75, 0.75, 0.75}, {0.275, 0.70, 0.76, 0.81}, {0.925, 0.5, 0.3, 0.9}};
  for (const Case& c : cases) {
    glNewList(scene_display_list, GL_COMPILE);
    add_volcano_cones(c.x, c.y1, c.y2, c.y3);
    glEndList();
    const std::string what = "add_volcano_cones(" + std::to_string(c.x) + ", " + std::to_string(c.y1) + ", " +
                             std::to_string(c.y2) + ", " + std::to_string(c.y3) + ")";
    expect_same_cones(cones_in_display_list(scene_display_list),
                      {{c.x, c.y1, 0.075, 0.075, 0.08}, {c.x, c.y2, 0.5, 0.07, 0.07}, {c.x, c.y3, 0.928, 0.072, 0.1}},
                      what);

    GLfloat before[16], after[16], color[4];
    GLint polygon_mode[2];
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glColor4f(1, 0, 0, 1);
    glGetFloatv(GL_MODELVIEW_MATRIX, before);
    glCallList(scene_display_list);
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    glGetFloatv(GL_CURRENT_COLOR, color);
    glGetIntegerv(GL_POLYGON_MODE, polygon_mode);
    for (int k = 0; k < 16; ++k) EXPECT_NEAR(after[k], before[k], 1e-6) << what;
    EXPECT_FLOAT_EQ(color[0], 0.3f) << what;
    EXPECT_FLOAT_EQ(color[1], 0.3f) << what;
    EXPECT_FLOAT_EQ(color[2], 0.3f) << what;
    EXPECT_FLOAT_EQ(color[3], 1.0f) << what;
    EXPECT_EQ(polygon_mode[0], GL_FILL) << what;
    EXPECT_EQ(polygon_mode[1], GL_FILL) << what;
  }
}

// For every sequence the cones the display list draws are the cones the build asked for,
// and recording the same sequence again replaces the list with the very same drawing:
// nothing accumulates from one recording to the next.
TEST_F(SceneConesTest, EverySequenceDrawsTheConesItsBuildAsksFor) {
  std::vector<std::array<int, 4>> sequences = {{0, 0, 0, 0}};
  for (int a = 1; a <= 4; ++a)
    for (int b = 0; b <= 4; ++b)
      for (int c = 0; c <= 4; ++c)
        for (int d = 0; d <= 4; ++d)
          if (is_well_formed(a, b, c, d)) sequences.push_back({a, b, c, d});
  ASSERT_EQ(sequences.size(), 65u);

  SceneGl* const program_sink = scene_gl();
  RecordingSceneGl recorder;
  for (const auto& s : sequences) {
    const std::string what = "sequence " + std::to_string(s[0]) + std::to_string(s[1]) + std::to_string(s[2]) +
                             std::to_string(s[3]);
    set_scene_gl(&recorder);
    recorder.calls.clear();
    build_scene(s[0], s[1], s[2], s[3]);
    set_scene_gl(program_sink);

    ASSERT_NE(program_sink, nullptr);
    record_scene(s[0], s[1], s[2], s[3]);
    const std::vector<FeedbackPolygon> first = capture_polygons([] { glCallList(scene_display_list); });
    expect_same_cones(reconstruct_cones(first), cones_of(recorder.calls), what);
    const std::vector<Triangle> block = triangles_of(block_list), shifted = triangles_of(shifted_list),
                                overlay = triangles_of(overlay_list);

    record_scene(s[0], s[1], s[2], s[3]);
    const std::vector<FeedbackPolygon> again = capture_polygons([] { glCallList(scene_display_list); });
    ASSERT_EQ(again.size(), first.size()) << what;
    bool identical = true;
    for (size_t i = 0; i < first.size() && identical; ++i) {
      identical = first[i].vertices.size() == again[i].vertices.size();
      for (size_t k = 0; identical && k < first[i].vertices.size(); ++k)
        identical = first[i].vertices[k].x == again[i].vertices[k].x &&
                    first[i].vertices[k].y == again[i].vertices[k].y &&
                    first[i].vertices[k].z == again[i].vertices[k].z;
    }
    EXPECT_TRUE(identical) << what;
    EXPECT_TRUE(same_triangles(triangles_of(block_list), block)) << what;
    EXPECT_TRUE(same_triangles(triangles_of(shifted_list), shifted)) << what;
    EXPECT_TRUE(same_triangles(triangles_of(overlay_list), overlay)) << what;
  }
}

// A cone of a shape recorded before is a call of its own display list: what the scene's list
// draws must be exactly what glutSolidCone inline draws, vertex for vertex and colour for
// colour after lighting, for every scene with cones.
TEST_F(SceneConesTest, ConesFromTheirOwnListsDrawExactlyWhatInlineConesDraw) {
  SceneGl* const program_sink = scene_gl();
  GlSceneSink inline_sink;  // its lists are never made: every cone is glutSolidCone itself
  int scenes_with_cones = 0;
  for (int a = 1; a <= 4; ++a)
    for (int b = 0; b <= 4; ++b)
      for (int c = 0; c <= 4; ++c)
        for (int d = 0; d <= 4; ++d) {
          if (!is_well_formed(a, b, c, d)) continue;
          const std::string what = "sequence " + std::to_string(a) + std::to_string(b) +
                                   std::to_string(c) + std::to_string(d);
          set_scene_gl(&inline_sink);
          record_scene(a, b, c, d);
          const std::vector<FeedbackPolygon> inline_cones =
              capture_polygons([] { glCallList(scene_display_list); });
          set_scene_gl(program_sink);
          record_scene(a, b, c, d);  // makes the lists of shapes new to the program
          record_scene(a, b, c, d);  // every cone through its list
          const std::vector<FeedbackPolygon> listed =
              capture_polygons([] { glCallList(scene_display_list); });
          ASSERT_EQ(listed.size(), inline_cones.size()) << what;
          if (!listed.empty()) ++scenes_with_cones;
          for (size_t i = 0; i < listed.size(); ++i) {
            ASSERT_EQ(listed[i].vertices.size(), inline_cones[i].vertices.size()) << what;
            for (size_t k = 0; k < listed[i].vertices.size(); ++k) {
              const FeedbackVertex& l = listed[i].vertices[k];
              const FeedbackVertex& n = inline_cones[i].vertices[k];
              ASSERT_TRUE(l.x == n.x && l.y == n.y && l.z == n.z) << what << ", polygon " << i;
              for (int j = 0; j < 4; ++j) ASSERT_EQ(l.color[j], n.color[j]) << what << ", polygon " << i;
            }
          }
        }
  EXPECT_GT(scenes_with_cones, 0);  // the comparison saw cones at all
}

}  // namespace
