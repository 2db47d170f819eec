// The JSON writer on its own: a scene with something in every list and two cones reads
// back as the same numbers, and a value that is not finite stays valid JSON.
#include "tools/scene_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

#include "scene/blocks.h"
#include "tests/support/scene_checks.h"

namespace {

// Returns the writer's whole output as a string. Only the sequence and cones are passed in, so a
// test must fill the triangle lists before calling this.
std::string written(const int (&sequence)[4], const std::vector<ConeShape>& cones) {
  std::FILE* f = std::tmpfile();
  write_scene_json(f, sequence, cones);
  // A stream just written to needs a flush or reposition before it is read; rewind does both and
  // starts at the first byte.
  std::rewind(f);
  std::string text;
  char chunk[1 << 16];
  for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, f)) > 0;) text.append(chunk, got);
  std::fclose(f);
  return text;
}

TEST(SceneJson, EveryListAndConeReadsBackExactly) {
  SceneHarness harness;
  harness.build(0, 0, 0, 0);
  add_water_layer(1.0002, lattice.n - 1, lattice.n);
  Triangle* t = shifted_list.push_new();
  // Values that careless printing would lose: 1/3 has no finite decimal, nextafter gives the very
  // next double above 0.7, and 1e-300 would become 0 in fixed notation.
  t->p0 = {0.1, 1.0 / 3.0, 0.7}, t->p1 = {0.2, 0.3, std::nextafter(0.7, 1.0)}, t->p2 = {0.3, 0.1, 1e-300};
  t->r = 0.65, t->g = 0.16, t->b = 0.16, t->a = 0.8, t->material = 1;
  const std::vector<ConeShape> cones = {{0.575, 0.75, 0.075, 0.075, 0.08}, {0.575, 0.76, 0.5, 0.07, 0.07}};

  // With exceptions off, bad JSON gives a discarded value, so the assertion below ends the test
  // before anything is indexed.
  const nlohmann::json j = nlohmann::json::parse(written({4, 1, 0, 0}, cones), nullptr, false);
  ASSERT_FALSE(j.is_discarded());
  EXPECT_EQ(j["sequence"], nlohmann::json::array({4, 1, 0, 0}));
  ASSERT_EQ(j["cones"].size(), 2u);
  for (size_t i = 0; i < cones.size(); ++i) {
    // EXPECT_EQ allows no tolerance, so the text must carry enough digits (17 significant ones
    // always suffice) to restore the same double.
    EXPECT_EQ(j["cones"][i]["base_centre"][0].get<double>(), cones[i].x);
    EXPECT_EQ(j["cones"][i]["base_centre"][1].get<double>(), cones[i].y);
    EXPECT_EQ(j["cones"][i]["base_centre"][2].get<double>(), cones[i].z);
    EXPECT_EQ(j["cones"][i]["base_radius"].get<double>(), cones[i].base);
    EXPECT_EQ(j["cones"][i]["height"].get<double>(), cones[i].height);
  }
  EXPECT_EQ(j["block_list"].size(), static_cast<size_t>(block_list.size()));
  EXPECT_EQ(j["overlay_list"].size(), static_cast<size_t>(overlay_list.size()));
  ASSERT_EQ(j["shifted_list"].size(), 1u);
  const nlohmann::json& s = j["shifted_list"][0];
  // Corners are one flat array, point by point: index 5 is p1.z, the nextafter value, and index 8
  // is p2.z, 1e-300.
  const double corners[9] = {t->p0.x, t->p0.y, t->p0.z, t->p1.x, t->p1.y, t->p1.z, t->p2.x, t->p2.y, t->p2.z};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(s["corners"][k].get<double>(), corners[k]) << "corner value " << k;
  EXPECT_EQ(s["a"].get<double>(), 0.8);
  EXPECT_EQ(s["material"].get<int>(), 1);
  const nlohmann::json& w = j["overlay_list"][0];
  EXPECT_EQ(w["b"].get<double>(), 0.8);
  EXPECT_EQ(w["material"].get<int>(), 3);
}

TEST(SceneJson, EmptyListsAndNonFiniteValuesStayValid) {
  SceneHarness harness;
  harness.build(0, 0, 0, 0);
  // Drops the triangles from the build so that the one pushed next is entry 0.
  block_list.clear();
  Triangle* t = block_list.push_new();
  t->p0 = {std::numeric_limits<double>::quiet_NaN(), 0, 0};
  t->p1 = {std::numeric_limits<double>::infinity(), 0, 0};
  const nlohmann::json j = nlohmann::json::parse(written({0, 0, 0, 0}, {}), nullptr, false);
  ASSERT_FALSE(j.is_discarded());
  EXPECT_TRUE(j["cones"].empty());
  EXPECT_TRUE(j["shifted_list"].empty());
  // JSON has no literal for NaN or infinity, so null stands in. Index 0 is p0.x, 3 is p1.x, and 4
  // is p1.y, still a plain 0.
  EXPECT_TRUE(j["block_list"][0]["corners"][0].is_null());
  EXPECT_TRUE(j["block_list"][0]["corners"][3].is_null());
  EXPECT_EQ(j["block_list"][0]["corners"][4].get<double>(), 0.0);
}

}  // namespace
