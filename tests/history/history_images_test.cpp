// The images of a history show the rock the model answers at each texel, in the recipes'
// colours and stripe textures, and nothing above today's surface.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "history/generator.h"
#include "history/history_images.h"

namespace {

using namespace geo;

History faulted_sediment() {
  Event s = initial_event(EventKind::sedimentation);
  Event f = initial_event(EventKind::faulting);
  return {s, f};
}

const std::uint8_t* texel(const Image& im, int col, int row) {
  return &im.rgba[(static_cast<std::size_t>(row) * im.width + col) * 4];
}

// Every texel of every side and of a slice is the colour of rock_at at its centre.
TEST(HistoryImages, TexelsAreTheModelsRock) {
  const Prepared h(faulted_sediment());
  for (Look look : {Look::solid, Look::stripes}) {
    for (int face = 0; face < 5; ++face) {
      const Image im = face < 4 ? face_image(h, face, 40, 48, look) : slice_image(h, 1, 0.3, 40, 48, look);
      ASSERT_EQ(im.rgba.size(), 40u * 48u * 4u);
      for (int row = 0; row < 48; row += 3) {
        for (int col = 0; col < 40; col += 3) {
          const double u = (col + 0.5) / 40, y = BLOCK_TOP * (48 - row - 0.5) / 48;
          const double x[5] = {u, 1.0, u, 0.0, u}, z[5] = {0.0, u, 1.0, u, 0.3};
          std::uint8_t want[4];
          rock_colour(h.rock_at(x[face], y, z[face]), look, want);
          ASSERT_EQ(0, std::memcmp(want, texel(im, col, row), 4)) << face << " " << col << "," << row;
        }
      }
    }
  }
}

// The recipes' colours: base yellow, sediment (0.65, 0.16, 0.16), volcanic grey; stripes of
// 32 texels a unit, light at odd texel centres (h = (2k + 1.5) / 32), dark at even ones.
TEST(HistoryImages, RecipeColoursAndStripes) {
  struct Case {
    Rock rock;
    Look look;
    std::uint8_t rgba[4];
  };
  const Case cases[] = {
      {{RockKind::base, -1, 0, 0.3}, Look::solid, {255, 255, 0, 255}},
      {{RockKind::sediment, 0, 0, 0.8}, Look::solid, {166, 41, 41, 255}},
      {{RockKind::volcanic, 1, 0, 0.0}, Look::stripes, {77, 77, 77, 255}},
      {{RockKind::air, -1, 0, 0.0}, Look::solid, {0, 0, 0, 0}},
      {{RockKind::base, -1, 0, 3.5 / 32}, Look::stripes, {255, 255, 0, 255}},
      {{RockKind::base, -1, 0, 2.5 / 32}, Look::stripes, {0, 0, 0, 255}},
      {{RockKind::base, -1, 0, 3.0 / 32}, Look::stripes, {128, 128, 0, 255}},
      {{RockKind::sediment, 0, 0, 25.5 / 32}, Look::stripes, {255, 255, 255, 255}},
      {{RockKind::sediment, 0, 0, 24.5 / 32}, Look::stripes, {255, 0, 0, 255}},
  };
  for (const Case& c : cases) {
    std::uint8_t got[4];
    rock_colour(c.rock, c.look, got);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(int(got[k]), int(c.rgba[k])) << c.rock.height << " channel " << k;
  }
  // Sediments of two colours never look the same in either look.
  for (Look look : {Look::solid, Look::stripes}) {
    std::uint8_t a[4], b[4];
    rock_colour({RockKind::sediment, 0, 0, 24.5 / 32}, look, a);
    rock_colour({RockKind::sediment, 1, 1, 24.5 / 32, 1}, look, b);
    EXPECT_NE(0, std::memcmp(a, b, 3));
  }
}

// The top surface: heights are today's top, transparent nowhere, and above it the sides
// are transparent.
TEST(HistoryImages, TopSurfaceAndAirAboveIt) {
  const Prepared h(faulted_sediment());
  const Surface s = top_surface(h, 17, Look::solid);
  for (int j = 0; j < 17; ++j) {
    for (int i = 0; i < 17; ++i) {
      const double x = i / 16.0, z = j / 16.0;
      EXPECT_DOUBLE_EQ(s.heights[j * 17 + i], h.top_at(x, z));
      EXPECT_EQ(s.texture.rgba[(j * 17 + i) * 4 + 3], 255);
      EXPECT_EQ(h.rock_at(x, s.heights[j * 17 + i] + 2e-4, z).kind, RockKind::air);
    }
  }
  // The footwall's sediment top (0.95) and the hanging wall's (0.75) on face z = 0; row r
  // is at y = (119.5 - r) / 100.
  const Image front = face_image(h, 0, 100, 120, Look::solid);
  EXPECT_EQ(texel(front, 10, 24)[3], 0);   // y = 0.955: air over the footwall
  EXPECT_EQ(texel(front, 10, 25)[3], 255);     // y = 0.945: sediment
  EXPECT_EQ(texel(front, 95, 43)[3], 0);   // y = 0.765 over the hanging wall
  EXPECT_EQ(texel(front, 95, 45)[3], 255);     // y = 0.745
}

// Where a reverse fault pushed its hanging wall out over the footwall and an erosion
// later wore it down, the top still meets the sides: no column of a side or slice has air
// under rock (a cave the top would float over), and along the block's edges the top's
// height is the highest rock of the side's column, found by stepping up it finely.
TEST(HistoryImages, TopMeetsTheSidesOverAReverseFault) {
  std::vector<History> cases;
  for (const char* link : {"sediment:0.8~fault:0,45,0,0.15,1~erosion:0.9,0.05",
                           "sediment:0.9~fault:0,60,-0.2,0.15,1~erosion:0.95,0.05",
                           "sediment:0.8~fault:30,35,0.1,0.2,1", "sediment:0.85~fault:120,50,0.15,0.12,1~erosion:0.88,0.1"}) {
    History h;
    ASSERT_TRUE(history_from_link(link, h)) << link;
    ASSERT_EQ(check_history(h), "") << link;
    cases.push_back(h);
  }
  // Generated exercises with an erosion after a reverse fault, as students meet them.
  for (int number = 1; cases.size() < 8 && number < 400; ++number) {
    const Exercise e = generate_exercise(2027, number, Difficulty::medium);
    bool reverse = false, worn = false;
    for (const Event& ev : e.history) {
      if (ev.kind == EventKind::faulting && ev.values[param::REVERSE] != 0.0) reverse = true;
      worn = worn || (reverse && ev.kind == EventKind::erosion);
    }
    if (worn) cases.push_back(e.history);
  }
  ASSERT_EQ(cases.size(), 8u);
  constexpr int SIDE = 128, STATIONS = 33, FINE = 2048;
  for (const History& history : cases) {
    const std::string link = history_to_link(history);
    const Prepared h(history);
    for (int face = 0; face < 5; ++face) {
      const Image im = face < 4 ? face_image(h, face, SIDE, SIDE, Look::solid) : slice_image(h, 1, 0.5, SIDE, SIDE, Look::solid);
      for (int col = 0; col < SIDE; ++col) {
        int row = 0;
        while (row < SIDE && texel(im, col, row)[3] == 0) ++row;  // the air above the column
        for (; row < SIDE; ++row)
          ASSERT_NE(texel(im, col, row)[3], 0) << link << " image " << face << " column " << col << " row " << row;
      }
    }
    const Surface s = top_surface(h, STATIONS, Look::solid);
    for (int k = 0; k < STATIONS; ++k) {
      const double u = k / double(STATIONS - 1);
      const double xs[4] = {u, 1.0, u, 0.0}, zs[4] = {0.0, u, 1.0, u};
      const int at[4] = {k, k * STATIONS + STATIONS - 1, (STATIONS - 1) * STATIONS + k, k * STATIONS};
      for (int edge = 0; edge < 4; ++edge) {
        double highest = 0.0;
        for (int step = 0; step < FINE; ++step) {
          const double y = BLOCK_TOP * (step + 0.5) / FINE;
          if (h.rock_at(xs[edge], y, zs[edge]).kind != RockKind::air) highest = y;
        }
        EXPECT_NEAR(s.heights[at[edge]], highest, BLOCK_TOP / FINE) << link << " edge " << edge << " at " << u;
      }
    }
  }
}

}  // namespace
