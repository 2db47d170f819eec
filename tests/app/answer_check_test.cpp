// The answer check's rules: an evidence rule for every ordered pair that says what the
// scenes really show, the wrong-way-round pairs, fair verdicts from the look-alike table,
// and the pixel rule on drawings made to sit just either side of it.
#include "app/answer_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/presets.h"
#include "render/stripe_images.h"
#include "scene/scene_builder.h"
#include "scene/scene_gl.h"

namespace {

constexpr ProcessCode S = PROCESS_SEDIMENTATION, E = PROCESS_EROSION, F = PROCESS_FAULTING, V = PROCESS_VOLCANO;

// Counts the cones a build stands up.
class ConeCount : public SceneGl {
 public:
  int cones = 0;
  void polygon_mode_fill() override {}
  void color4f(float, float, float, float) override {}
  void translated(double, double, double) override {}
  void rotated(double, double, double, double) override {}
  void solid_cone(double, double, int, int) override { ++cones; }
};

struct BuiltScene {
  bool water;
  bool cones;
};

BuiltScene built(const Order& order) {
  static bool set_up = false;
  static ConeCount sink;
  if (!set_up) {
    set_up_scene_model();
    set_scene_gl(&sink);
    set_up = true;
  }
  sink.cones = 0;
  build_scene(order[0], order[1], order[2], order[3]);
  return {overlay_list.head() != nullptr, sink.cones > 0};
}

std::vector<Order> all_orders() {
  fill_test_table();
  std::vector<Order> out;
  for (int row = 1; row < TEST_ROWS; ++row) out.push_back({test_table[row][0], test_table[row][1], test_table[row][2], test_table[row][3]});
  return out;
}

int place(const Order& o, ProcessCode c) {
  for (int k = 0; k < 4; ++k)
    if (o[k] == c) return k;
  return -1;
}

TEST(EvidenceRules, OneRulePerOrderedPairNamingAPrincipleAndAMode) {
  const std::vector<std::string> principles = {"cross-cutting relationships", "superposition", "unconformity",
                                               "original horizontality"};
  std::set<std::string> sentences;
  for (ProcessCode a = S; a <= V; ++a) {
    for (ProcessCode b = S; b <= V; ++b) {
      const EvidenceRule* r = evidence_rule(a, b);
      if (a == b) {
        EXPECT_EQ(r, nullptr);
        EXPECT_EQ(evidence_rule_in({S, E, F, V}, a, b), nullptr);
        continue;
      }
      ASSERT_NE(r, nullptr) << a << " before " << b;
      EXPECT_EQ(r->earlier, a);
      EXPECT_EQ(r->later, b);
      bool named = false;
      for (const std::string& p : principles) named = named || std::string(r->principle).find(p) != std::string::npos;
      EXPECT_TRUE(named) << r->principle;
      EXPECT_STRNE(display_mode_word(r->best_mode), "");
      EXPECT_TRUE(sentences.insert(evidence_sentence(*r)).second) << "two pairs share: " << evidence_sentence(*r);
    }
  }
  for (ProcessCode bad : {PROCESS_NONE, 5, -1}) EXPECT_EQ(evidence_rule(bad, S), nullptr);
}

// The rules that name something the block shows hold for every order the model builds:
// the cones stand exactly when the volcano came after erosion or sediment buried them
// before erosion, water exactly when sedimentation came last.
TEST(EvidenceRules, WhatTheyCiteIsWhatTheScenesShow) {
  EXPECT_NE(std::string(evidence_rule(V, E)->shows).find("cones are gone"), std::string::npos);
  EXPECT_NE(std::string(evidence_rule(E, V)->shows).find("cones stand"), std::string::npos);
  for (const Order& order : all_orders()) {
    const BuiltScene scene = built(order);
    const bool volcano_after_erosion = place(order, V) > place(order, E);
    const bool buried_between = place(order, V) < place(order, S) && place(order, S) < place(order, E);
    EXPECT_EQ(scene.cones, volcano_after_erosion || buried_between) << sequence_text(order);
    const EvidenceRule* rule = evidence_rule_in(order, V, E);
    if (!volcano_after_erosion) {
      ASSERT_NE(rule, nullptr);
      EXPECT_EQ(std::string(rule->shows).find("cones are gone") != std::string::npos, !scene.cones) << sequence_text(order);
    }
    EXPECT_EQ(scene.water, order[3] == S) << sequence_text(order);
  }
  EXPECT_NE(last_process_evidence({E, F, V, S}, {E, F, S, V}).find("Water stands"), std::string::npos);
  EXPECT_NE(last_process_evidence({E, F, S, V}, {E, F, V, S}).find("No water"), std::string::npos);
  EXPECT_EQ(last_process_evidence({S, E, F, V}, {E, S, F, V}), "");  // same last process
  EXPECT_EQ(last_process_evidence({S, E, V, F}, {S, E, F, V}), "");  // no sediment last in either
}

TEST(MisplacedPairs, EveryPairTheWrongWayRoundAsTheTruthHasIt) {
  struct Case {
    Order answer;
    std::vector<std::pair<ProcessCode, ProcessCode>> pairs;
  };
  const Order truth{E, S, F, V};
  const std::vector<Case> cases = {
      {{E, S, F, V}, {}},
      {{S, E, F, V}, {{E, S}}},
      {{E, S, V, F}, {{F, V}}},
      {{V, S, F, E}, {{E, S}, {E, F}, {E, V}, {S, V}, {F, V}}},
      {{V, F, S, E}, {{E, S}, {E, F}, {E, V}, {S, F}, {S, V}, {F, V}}},
      {{E, S, PROCESS_NONE, V}, {}},  // an empty place is skipped, not taken for a swap
      {{S, S, F, V}, {}},  // the place of the first S counts; E is missing
  };
  for (const Case& c : cases) {
    std::vector<std::pair<ProcessCode, ProcessCode>> got;
    for (const EvidenceRule* r : misplaced_pairs(truth, c.answer)) got.emplace_back(r->earlier, r->later);
    EXPECT_EQ(got, c.pairs) << sequence_text(c.answer);
  }
}

TEST(LookAlikeTable, WellFormedAndSymmetric) {
  const auto& table = look_alike_table();
  ASSERT_FALSE(table.empty()) << "data/lookalikes.txt was not compiled in";
  std::set<std::pair<Order, Order>> seen;
  for (const LookAlikePair& p : table) {
    EXPECT_TRUE(is_full_order(p.a) && is_full_order(p.b));
    EXPECT_NE(p.a, p.b);
    EXPECT_TRUE(seen.insert({p.a, p.b}).second && !seen.count({p.b, p.a})) << "listed twice";
    bool any_same = false;
    for (int m = 0; m < DISPLAY_MODES; ++m) {
      any_same = any_same || !p.told_apart[m];
      EXPECT_EQ(told_apart(p.a, p.b, m), p.told_apart[m]);
      EXPECT_EQ(told_apart(p.b, p.a, m), p.told_apart[m]);
      if (!p.told_apart[m]) {
        const std::vector<Order> alike = look_alikes(p.b, m);
        EXPECT_NE(std::find(alike.begin(), alike.end(), p.a), alike.end());
      }
    }
    EXPECT_TRUE(any_same) << "a pair told apart in every mode is not listed";
  }
  for (int m = 0; m < DISPLAY_MODES; ++m) EXPECT_FALSE(told_apart({S, E, F, V}, {S, E, F, V}, m));
  EXPECT_TRUE(told_apart({S, E, F, V}, {V, F, E, S}, 0));
  EXPECT_TRUE(told_apart({S, E, F, PROCESS_NONE}, {S, E, F, PROCESS_NONE}, 0));
  EXPECT_TRUE(told_apart({S, E, F, V}, {S, E, F, V}, DISPLAY_MODES));
}

TEST(Judgement, FairVerdictsWithEvidence) {
  // The right order; a look-alike that only Transparent tells apart (the worn scarp under
  // the sediment); a plainly wrong one; an incomplete one.
  Judgement right = judge_answer({E, F, S, V}, {E, F, S, V});
  EXPECT_EQ(right.verdict, Verdict::RIGHT);
  EXPECT_TRUE(right.misplaced.empty());

  Judgement alike = judge_answer({E, F, S, V}, {F, E, S, V});
  EXPECT_EQ(alike.verdict, Verdict::SOME_MODES_TELL);
  EXPECT_FALSE(alike.told_apart[0]);
  EXPECT_FALSE(alike.told_apart[1]);
  EXPECT_TRUE(alike.told_apart[2]);
  EXPECT_NE(alike.summary.find("only Transparent shows"), std::string::npos) << alike.summary;
  EXPECT_NE(alike.summary.find("look through the rock above at the step at the fault"), std::string::npos) << alike.summary;
  ASSERT_EQ(alike.misplaced.size(), 1u);
  EXPECT_EQ(alike.misplaced[0]->earlier, E);

  Judgement wrong = judge_answer({E, S, F, V}, {S, E, V, F});
  EXPECT_EQ(wrong.verdict, Verdict::WRONG);
  EXPECT_EQ(wrong.misplaced.size(), 2u);
  EXPECT_NE(wrong.summary.find("2 pairs"), std::string::npos);
  EXPECT_FALSE(wrong.place_right[0] || wrong.place_right[1] || wrong.place_right[2] || wrong.place_right[3]);

  // An order no mode tells apart is right as well, and said to give the same block.
  const std::vector<LookAlikePair> same_everywhere = {{{E, F, S, V}, {F, E, S, V}, {false, false, false}}};
  Judgement same = judge_answer({F, E, S, V}, {E, F, S, V}, same_everywhere);
  EXPECT_EQ(same.verdict, Verdict::SAME_BLOCK);
  EXPECT_NE(same.summary.find("both orders give this block"), std::string::npos) << same.summary;
  EXPECT_EQ(judge_answer({F, E, S, V}, {E, F, V, S}, same_everywhere).verdict, Verdict::WRONG);

  for (const Order& incomplete : {Order{E, S, F, PROCESS_NONE}, Order{E, E, F, V}}) {
    const Judgement j = judge_answer({E, S, F, V}, incomplete);
    EXPECT_EQ(j.verdict, Verdict::INCOMPLETE);
    EXPECT_TRUE(j.place_right[0]);
  }
}

// Drawings of 320x212, the table's size: a white page with a grey block.
struct Drawing {
  int width = 320, height = 212;
  std::vector<unsigned char> rgba = std::vector<unsigned char>(320 * 212 * 4, 255);
  void set(int x, int y, int r, int g, int b) {
    unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = static_cast<unsigned char>(r), p[1] = static_cast<unsigned char>(g), p[2] = static_cast<unsigned char>(b);
  }
  void fill(int x0, int y0, int w, int h, int r, int g, int b) {
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) set(x, y, r, g, b);
  }
};

TEST(PixelRule, RendererNoiseAndSpecksAreNotADifferenceAVisiblePatchIs) {
  Drawing base;
  base.fill(60, 40, 200, 130, 128, 128, 128);
  struct Case {
    const char* what;
    void (*change)(Drawing&);
    bool differs;
  };
  const Case cases[] = {
      {"the same drawing", [](Drawing&) {}, false},
      {"every pixel of the block 40 levels off",
       [](Drawing& d) { d.fill(60, 40, 200, 130, 168, 88, 168); }, false},
      {"scattered pixels far off", [](Drawing& d) { for (int k = 0; k < 300; ++k) d.set((k * 37) % 320, (k * 53) % 212, 0, 0, 0); }, false},
      {"a one-pixel seam along an edge", [](Drawing& d) { d.fill(59, 40, 1, 130, 0, 0, 0); }, false},
      {"a two-pixel seam", [](Drawing& d) { d.fill(58, 40, 2, 130, 0, 0, 0); }, false},
      {"a speck of a few squares", [](Drawing& d) { d.fill(100, 100, 5, 5, 255, 0, 0); }, false},
      {"a patch of 6 by 6 pixels", [](Drawing& d) { d.fill(100, 100, 6, 6, 255, 0, 0); }, true},
      {"a cone-sized patch in one channel only", [](Drawing& d) { d.fill(150, 20, 12, 15, 128, 128, 0); }, true},
  };
  for (const Case& c : cases) {
    Drawing other = base;
    c.change(other);
    EXPECT_EQ(drawings_differ(base.rgba.data(), other.rgba.data(), base.width, base.height), c.differs) << c.what;
    EXPECT_EQ(drawings_differ(other.rgba.data(), base.rgba.data(), base.width, base.height), c.differs) << c.what;
  }
  // The mask is the patch exactly, whatever lies around it.
  Drawing other = base;
  other.fill(100, 100, 6, 6, 255, 0, 0);
  other.set(10, 10, 0, 0, 0);
  const std::vector<unsigned char> mask = difference_mask(base.rgba.data(), other.rgba.data(), base.width, base.height);
  for (int y = 0; y < base.height; ++y)
    for (int x = 0; x < base.width; ++x)
      ASSERT_EQ(mask[y * base.width + x], x >= 100 && x < 106 && y >= 100 && y < 106) << x << "," << y;
}

TEST(OrderText, ReadsTheTablesOrdersOnly) {
  Order o{};
  EXPECT_TRUE(read_order("E,F,S,V", o));
  EXPECT_EQ(o, (Order{E, F, S, V}));
  for (const char* bad : {"E,F,S", "E,F,S,S", "E;F;S;V", "e,f,s,v", "E,F,S,V,", "X,F,S,V", ""}) EXPECT_FALSE(read_order(bad, o)) << bad;
}

}  // namespace
