// The answer check's rules: an evidence rule for every ordered pair that says what the
// scenes really show, the wrong-way-round pairs, fair verdicts from the look-alike table,
// and the pixel rule on drawings made to sit just either side of it.
#include "app/answer_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/presets.h"
#include "render/stripe_images.h"
#include "scene/scene_builder.h"
#include "scene/scene_gl.h"
#include "tests/support/scene_checks.h"
#include "tests/support/scene_table.h"

namespace {

// What a built scene shows, measured on its lists and calls (not taken from the order):
// each evidence rule's claims are checked against these.
struct Seen {
  bool water = false, cones = false, cones_buried = false, dike = false, dike_cut = false, dike_top_worn = false,
       dike_top_covered = false, sediment_covers_step = false, scarp_worn = false, sediment_top_worn = false,
       worn_surface_buried = false, sediment_offset = false, top_worn = false;
};

bool of(const Triangle& t, const std::string& bodies) { return bodies.find(body_letter(t)) != std::string::npos; }

double top_of(const std::vector<Triangle>& list, const std::string& bodies, double x_lo = -1, double x_hi = 2) {
  double top = -1;
  for (const Triangle& t : list)
    if (of(t, bodies))
      for (const Corner& c : {t.p0, t.p1, t.p2})
        if (c.x >= x_lo && c.x <= x_hi) top = std::max(top, c.y);
  return top;
}

// A worn top is a noisy mesh: its corners near the top stand at many heights; a laid or
// cut top at one or a few.
bool rough_top(const std::vector<Triangle>& list, const std::string& bodies) {
  const double top = top_of(list, bodies);
  std::set<long> heights;
  for (const Triangle& t : list)
    if (of(t, bodies))
      for (const Corner& c : {t.p0, t.p1, t.p2})
        if (c.y > top - 0.1) heights.insert(std::lround(c.y * 1e4));
  return heights.size() > 100;
}

Seen seen(const Order& order) {
  static SceneHarness harness;
  const SceneResult r = harness.build(order[0], order[1], order[2], order[3]);
  Seen s;
  s.water = !r.overlay.empty();
  const std::vector<ConeRecord> cones = cones_of(r.calls);
  s.cones = !cones.empty();
  if (s.cones) {
    const double x = cones[0].x;
    s.cones_buried = std::max(top_of(r.block, "SD", x - 0.05, x + 0.05), top_of(r.shifted, "SD", x - 0.05, x + 0.05)) >
                     cones[0].y + 0.05;
  }
  s.dike_cut = top_of(r.block, "V") > 0 && top_of(r.shifted, "V") > 0;
  s.dike = top_of(r.block, "V") > 0 || top_of(r.shifted, "V") > 0;
  // Covered: over each part of the dike (in the column the scene table gives it), sediment
  // of either list stands clearly above the part's top; a worn sediment beside a dike that
  // rises through it reaches a hair higher.
  std::vector<Triangle> all = r.block;
  all.insert(all.end(), r.shifted.begin(), r.shifted.end());
  s.dike_top_covered = s.dike;
  for (const SceneRow& row : SCENE_TABLE) {
    if (!std::equal(order.begin(), order.end(), row.seq.begin())) continue;
    for (const TableDikePart& part : row.dike) {
      s.dike_top_worn = s.dike_top_worn || part.box == ROUGH_BOX;
      const double lo = part.x0 / 20.0, hi = (part.x0 + 1) / 20.0;
      const std::vector<Triangle>& list = part.cut == DikeCut::kDropped ? r.shifted : r.block;
      double sediment_over = -1, dike_top = -1;
      for (const Triangle& t : all) {
        const double t_lo = std::min({t.p0.x, t.p1.x, t.p2.x}), t_hi = std::max({t.p0.x, t.p1.x, t.p2.x});
        if (of(t, "SD") && t_lo <= hi && t_hi >= lo) sediment_over = std::max(sediment_over, highest(t));
      }
      for (const Triangle& t : list)
        if (of(t, "V") && !on_plane(t) && std::min({t.p0.x, t.p1.x, t.p2.x}) >= lo - 1e-6 &&
            std::max({t.p0.x, t.p1.x, t.p2.x}) <= hi + 1e-6)
          dike_top = std::max(dike_top, highest(t));
      // A part whose top is where the fault plane cuts it has no top to cover.
      if (std::fabs(lo + dike_top - 1.2) < 0.06) continue;
      s.dike_top_covered = s.dike_top_covered && sediment_over > dike_top + 0.05;
    }
  }
  // The footwall (block_list) holds no sediment and the dropped side's sediment reaches
  // its top: the step is filled.
  s.sediment_covers_step = top_of(r.block, "SD") < 0 && top_of(r.shifted, "SD") >= top_of(r.block, "B");
  // The worn scarp is a noisy mesh of the footwall's rock near the fault plane, off it.
  int off_plane = 0;
  for (const Triangle& t : r.block)
    if (of(t, "B") && std::fabs(across(t.p0)) < 0.1 && !on_plane(t) && lowest(t) > 0.4) ++off_plane;
  s.scarp_worn = off_plane > 250;
  s.sediment_top_worn = rough_top(r.block, "SD") || rough_top(r.shifted, "SD");
  const bool sediment = std::max(top_of(r.block, "SD"), top_of(r.shifted, "SD")) > 0;
  s.worn_surface_buried = rough_top(r.block, "B") && sediment;
  // The top the student sees is worn: the sediment's, or the rock's where none was laid.
  s.top_worn = s.sediment_top_worn || (!sediment && rough_top(r.block, "B"));
  s.sediment_offset = top_of(r.block, "SD") > 0 && top_of(r.shifted, "SD") > 0 &&
                      top_of(r.block, "SD") - top_of(r.shifted, "SD") > 0.2;
  return s;
}

// What each rule says the block shows, as the measured scene must show it.
bool claims_hold(const std::string& rule, const Seen& s) {
  const std::pair<const char*, bool> claims[] = {
      {"S-E", s.sediment_top_worn},
      {"E-S", s.worn_surface_buried},
      {"S-F", s.sediment_offset},
      {"F-S", s.sediment_covers_step && !s.sediment_offset},
      {"S-V", s.dike && !s.dike_top_covered},
      {"V-S", s.dike_top_covered},
      {"E-F", !s.sediment_covers_step && !s.scarp_worn},
      {"E-F-buried", s.sediment_covers_step && !s.scarp_worn},
      {"F-E", s.scarp_worn && !s.sediment_covers_step},
      {"F-E-level", s.sediment_covers_step && s.sediment_top_worn && !s.scarp_worn},
      {"F-E-buried", s.scarp_worn && s.sediment_covers_step},
      {"E-V", s.cones && !s.cones_buried && s.top_worn},
      {"E-V-sediment", s.cones && !s.cones_buried && !s.sediment_top_worn && s.worn_surface_buried},
      {"E-V-buried", s.cones_buried},
      {"V-E", !s.cones && s.dike_top_worn && !s.dike_top_covered},
      {"V-E-S", s.cones_buried && s.sediment_top_worn},
      {"V-E-buried", !s.cones && s.dike_top_worn && s.dike_top_covered},
      {"F-V", s.dike && !s.dike_cut},
      {"V-F", s.dike_cut},
  };
  for (const auto& [name, holds] : claims)
    if (rule == name) return holds;
  ADD_FAILURE() << "no claims listed for rule " << rule;
  return false;
}

std::vector<Order> all_orders() {
  fill_test_table();
  std::vector<Order> out;
  for (int row = 1; row < TEST_ROWS; ++row) out.push_back({test_table[row][0], test_table[row][1], test_table[row][2], test_table[row][3]});
  return out;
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

// Every line of evidence the page or the key can give, for every Test and every answer
// that puts a pair the wrong way round, says what that Test's own scene shows; a rule
// citing what lies under the sediment names the one mode that shows it.
TEST(EvidenceRules, WhatTheyCiteIsWhatEachTestsSceneShows) {
  const std::vector<Order> orders = all_orders();
  for (const Order& truth : orders) {
    const Seen scene = seen(truth);
    EXPECT_EQ(scene.water, truth[3] == S) << sequence_text(truth);
    std::set<std::string> cited;
    for (const Order& answer : orders)
      for (const EvidenceRule* r : misplaced_pairs(truth, answer)) cited.insert(evidence_key(*r));
    // Each pair of the truth has a line, the one every answer swapping it gets.
    for (int i = 0; i < 4; ++i)
      for (int j = i + 1; j < 4; ++j) ASSERT_NE(evidence_rule_in(truth, truth[i], truth[j]), nullptr) << sequence_text(truth);
    EXPECT_EQ(cited.size(), 6u) << sequence_text(truth);
    for (const std::string& key : cited) {
      EXPECT_TRUE(claims_hold(key, scene)) << sequence_text(truth) << ": " << key;
      const EvidenceRule* r = nullptr;
      for (const EvidenceRule* each : all_evidence_rules())
        if (evidence_key(*each) == key) r = each;
      ASSERT_NE(r, nullptr);
      if (r->only_mode >= 0) {
        EXPECT_EQ(std::string(r->shows).rfind(std::string("Only ") + display_mode_word(r->only_mode) + " shows it: ", 0), 0u)
            << r->shows;
      }
    }
  }
  // What the tester saw: Test 7's cones stand on the sediment, Test 12's lie buried and its
  // scarp is under the sediment, so no line there speaks of cones on the worn surface or a
  // sharp step in sight.
  EXPECT_EQ(evidence_key(*evidence_rule_in({E, S, F, V}, E, V)), "E-V-sediment");
  EXPECT_EQ(evidence_key(*evidence_rule_in({E, F, V, S}, E, V)), "E-V-buried");
  EXPECT_EQ(evidence_key(*evidence_rule_in({E, F, V, S}, E, F)), "E-F-buried");
  EXPECT_EQ(evidence_rule_in({E, F, V, S}, F, E), nullptr);  // not this order's pair
  EXPECT_NE(last_process_evidence({E, F, V, S}, {E, F, S, V}).find("Water stands"), std::string::npos);
  EXPECT_NE(last_process_evidence({E, F, S, V}, {E, F, V, S}).find("No water"), std::string::npos);
  EXPECT_EQ(last_process_evidence({S, E, F, V}, {E, S, F, V}), "");  // same last process
  EXPECT_EQ(last_process_evidence({S, E, V, F}, {S, E, F, V}), "");  // no sediment last in either
}

// The worksheet key gives a line per pair for exercises of two or three processes too:
// each says what that shorter history's scene shows.
TEST(EvidenceRules, ShorterHistoriesLinesAreTrueOfTheirScenes) {
  for (const SceneRow& row : SCENE_TABLE) {
    const Order order{row.seq[0], row.seq[1], row.seq[2], row.seq[3]};
    const int n = static_cast<int>(std::count_if(order.begin(), order.end(), [](ProcessCode c) { return c != PROCESS_NONE; }));
    if (n < 2 || n == 4) continue;
    const Seen scene = seen(order);
    for (int i = 0; i < n; ++i) {
      for (int j = i + 1; j < n; ++j) {
        const EvidenceRule* r = evidence_rule_in(order, order[i], order[j]);
        ASSERT_NE(r, nullptr) << row.name << ": " << order[i] << " before " << order[j];
        EXPECT_TRUE(claims_hold(evidence_key(*r), scene)) << row.name << ": " << evidence_key(*r);
      }
    }
  }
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
  EXPECT_NE(alike.summary.find("look at the face of the fault under the sediment"), std::string::npos) << alike.summary;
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
