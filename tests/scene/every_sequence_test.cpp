// build_scene over every sequence the four places can hold: the 625 of codes 0 to 4 and,
// in every place, codes that are no process (-1, 5, 99). Each must build its own recipe or
// its fallback, and leave the model as it found it. Run in the sanitizer build, this is
// also the sweep that looks for memory errors and undefined behaviour in every recipe.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/process_history.h"
#include "scene/scene_builder.h"
#include "tests/support/scene_checks.h"

namespace {

using Sequence = std::array<int, 4>;

// What a sequence must build, worked out from the rules alone: a first value that is not
// a process gives the empty scene; processes each at most once, up to the first 0 and
// nothing but zeros after it, give their own recipe; anything else gives the first
// process alone.
Sequence expected_build(const Sequence& s) {
  auto is_process = [](int code) { return code >= 1 && code <= 4; };
  if (!is_process(s[0])) return {0, 0, 0, 0};
  std::set<int> seen;
  size_t k = 0;
  for (; k < 4 && s[k] != 0; ++k) {
    if (!is_process(s[k]) || !seen.insert(s[k]).second) return {s[0], 0, 0, 0};
  }
  for (; k < 4; ++k)
    if (s[k] != 0) return {s[0], 0, 0, 0};
  return s;
}

// 64-bit FNV-1a over the exact bits of everything a build leaves for the screen: every
// triangle of the three drawn lists in list order, and the recorded GL calls.
class Fingerprint {
 public:
  void add_bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) hash_ = (hash_ ^ p[i]) * 1099511628211ull;
  }
  void add(double v) { add_bytes(&v, sizeof v); }
  void add(std::int64_t v) { add_bytes(&v, sizeof v); }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 14695981039346656037ull;
};

std::uint64_t fingerprint_of(const SceneResult& r) {
  Fingerprint f;
  for (const auto* list : {&r.block, &r.shifted, &r.overlay}) {
    f.add(static_cast<std::int64_t>(list->size()));
    for (const Triangle& t : *list) {
      for (const Corner& p : {t.p0, t.p1, t.p2}) f.add(p.x), f.add(p.y), f.add(p.z);
      f.add(t.r), f.add(t.g), f.add(t.b), f.add(t.a), f.add(static_cast<std::int64_t>(t.material));
    }
  }
  f.add(static_cast<std::int64_t>(r.calls.size()));
  for (const GlCall& c : r.calls) {
    f.add_bytes(c.name.data(), c.name.size());
    for (double a : c.args) f.add(a);
  }
  return f.value();
}

class EverySequenceTest : public ::testing::Test {
 protected:
  // The empty scene and the 64 well-formed sequences, built once in a fixed order.
  static void SetUpTestSuite() {
    harness_ = new SceneHarness;
    reference_ = new std::map<Sequence, std::uint64_t>;
    for (int a = 0; a <= 4; ++a)
      for (int b = 0; b <= 4; ++b)
        for (int c = 0; c <= 4; ++c)
          for (int d = 0; d <= 4; ++d) {
            const Sequence s{a, b, c, d};
            if (expected_build(s) == s) (*reference_)[s] = fingerprint_of(harness_->build(a, b, c, d));
          }
  }
  static void TearDownTestSuite() {
    delete reference_;
    delete harness_;
  }

  static SceneHarness* harness_;
  static std::map<Sequence, std::uint64_t>* reference_;
};

SceneHarness* EverySequenceTest::harness_ = nullptr;
std::map<Sequence, std::uint64_t>* EverySequenceTest::reference_ = nullptr;

// Sixty-five scenes, all different: no recipe stands in for another, so matching a
// reference below names exactly one recipe.
TEST_F(EverySequenceTest, EachWellFormedSequenceHasASceneOfItsOwn) {
  ASSERT_EQ(reference_->size(), 65u);
  std::map<std::uint64_t, Sequence> owner;
  for (const auto& [sequence, print] : *reference_) {
    const auto [it, fresh] = owner.emplace(print, sequence);
    EXPECT_TRUE(fresh) << sequence_text(sequence) << " builds the same scene as "
                       << sequence_text(it->second);
  }
}

// The 625 sequences of codes 0 to 4, and every sequence in which any places, one to all
// four, hold a code that is no process; those places take -1, 5 and 99 in turn, so each
// of the three stands in every place many times. 1296 sequences, built one after the
// other, so that each build also starts from a different predecessor's leftovers.
TEST_F(EverySequenceTest, EveryCodeInEveryPlaceBuildsItsRecipeOrItsFallback) {
  const int NOT_A_PROCESS = -2;  // a marker, replaced below
  const int slots[] = {NOT_A_PROCESS, 0, 1, 2, 3, 4};
  const int outside[] = {-1, 5, 99};
  int next_outside = 0;
  for (int a : slots)
    for (int b : slots)
      for (int c : slots)
        for (int d : slots) {
          Sequence s{a, b, c, d};
          for (int& code : s)
            if (code == NOT_A_PROCESS) code = outside[next_outside++ % 3];
          const Sequence want = expected_build(s);
          const SceneResult r = harness_->build(s[0], s[1], s[2], s[3]);
          EXPECT_EQ(fingerprint_of(r), reference_->at(want))
              << sequence_text(s) << " should build as " << sequence_text(want);
          EXPECT_EQ(r.bounds, (Bounds{0, 1, 0, 1, 0, 1})) << sequence_text(s);
          EXPECT_EQ(r.stripe_offset, 0.15f) << sequence_text(s);
          EXPECT_EQ(r.noise_scale, 1.0f) << sequence_text(s);
          if (HasFailure()) return;  // one sequence's report is enough to read
        }
}

}  // namespace
