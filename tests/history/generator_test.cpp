// The exercise generator: a thousand exercises per difficulty pass the readability proof,
// a sample is checked again from the drawings themselves, the same seed gives the same
// exercises, and each key's order (and only a look-alike one) is accepted.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

#include "history/exercise_check.h"
#include "history/generator.h"

namespace {

using namespace geo;

struct Level {
  Difficulty difficulty;
  const char* name;
};
// A thousand per difficulty; the sanitizer build, which runs everything a second time and
// five times slower, draws a hundred.
#ifdef STRATOSCOPE_SANITIZE
constexpr int EXERCISES = 100;
#else
constexpr int EXERCISES = 1000;
#endif

const Level LEVELS[] = {{Difficulty::easy, "easy"}, {Difficulty::medium, "medium"}, {Difficulty::hard, "hard"}};

// What each difficulty promises about the kinds of event.
void expect_difficulty(const Exercise& e, Difficulty d, int number) {
  int sediments = 0, bends = 0, basic = 0;
  std::set<EventKind> kinds;
  for (const Event& ev : e.history) {
    kinds.insert(ev.kind);
    sediments += ev.kind == EventKind::sedimentation;
    bends += ev.kind == EventKind::tilt || ev.kind == EventKind::fold;
    basic += static_cast<int>(ev.kind) <= 4;
  }
  const int n = static_cast<int>(e.history.size());
  switch (d) {
    case Difficulty::easy:
      EXPECT_EQ(n, 3) << number;
      EXPECT_EQ(static_cast<int>(kinds.size()), 3) << number;
      EXPECT_EQ(basic, 3) << number;
      break;
    case Difficulty::medium:
      EXPECT_TRUE(n == 4 || n == 5) << number;
      EXPECT_EQ(basic, n) << number;
      break;
    case Difficulty::hard:
      EXPECT_EQ(n, 6) << number;
      EXPECT_EQ(sediments, 2) << number;
      EXPECT_EQ(bends, 1) << number;
      break;
  }
}

// One test per difficulty, so that they run side by side.
class GeneratorLevel : public ::testing::TestWithParam<Level> {};

TEST_P(GeneratorLevel, ThousandAreReadable) {
  {
    const Level& level = GetParam();
    int attempts = 0, either = 0;
    for (int number = 0; number < EXERCISES; ++number) {
      const Exercise e = generate_exercise(2027, number, level.difficulty);
      ASSERT_FALSE(e.history.empty()) << level.name << " " << number << ": no exercise passed the proof";
      ASSERT_EQ(check_history(e.history), "") << level.name << " " << number;
      expect_difficulty(e, level.difficulty, number);
      EXPECT_EQ(e.principles.front(), "superposition");
      attempts += e.attempts;
      either += static_cast<int>(e.either_order.size());
      // Every key's order is accepted, and so is each swap the key allows.
      std::vector<int> order(e.history.size());
      std::iota(order.begin(), order.end(), 0);
      ASSERT_TRUE(order_accepted(e, order));
      if (number % 50 == 0) {
        for (const auto& [i, j] : e.either_order) {
          std::vector<int> swapped = order;
          std::swap(swapped[i], swapped[j]);
          EXPECT_TRUE(order_accepted(e, swapped)) << level.name << " " << number;
        }
      }
    }
    std::printf("%s: %d exercises, %.2f drawings each, %d look-alike swaps\n", level.name, EXERCISES,
                double(attempts) / EXERCISES, either);
  }
}
INSTANTIATE_TEST_SUITE_P(Difficulties, GeneratorLevel, ::testing::ValuesIn(LEVELS),
                         [](const ::testing::TestParamInfo<Level>& info) { return std::string(info.param.name); });

// A sample checked again from the drawings alone: each event's removal changes them by a
// mark's share, and each swap either shows as much or looks alike and is in the key.
TEST(Generator, SampleCheckedAgainFromTheDrawings) {
  for (const Level& level : LEVELS) {
    for (int number = 0; number < 1000; number += 97) {
      const Exercise e = generate_exercise(2027, number, level.difficulty);
      const int n = static_cast<int>(e.history.size());
      for (int k = 0; k < n; ++k) {
        History without = e.history;
        without.erase(without.begin() + k);
        EXPECT_GE(drawing_difference(e.history, without), MARK_SHARE) << level.name << " " << number << " event " << k;
      }
      for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
          History swapped = e.history;
          std::swap(swapped[i], swapped[j]);
          const double share = drawing_difference(e.history, swapped);
          const bool in_key = std::count(e.either_order.begin(), e.either_order.end(), std::pair{i, j}) == 1;
          EXPECT_EQ(share < SAME_SHARE, in_key) << level.name << " " << number << " swap " << i << "," << j;
          EXPECT_FALSE(share >= SAME_SHARE && share < MARK_SHARE) << level.name << " " << number;
        }
      }
    }
  }
}

// Same seed, same exercises; another seed or number, another exercise; a wrong order is
// refused.
TEST(Generator, SeededAndOrderChecked) {
  const Exercise a = generate_exercise(7, 3, Difficulty::medium);
  const Exercise b = generate_exercise(7, 3, Difficulty::medium);
  EXPECT_EQ(history_to_link(a.history), history_to_link(b.history));
  EXPECT_EQ(a.either_order, b.either_order);
  EXPECT_NE(history_to_link(a.history), history_to_link(generate_exercise(8, 3, Difficulty::medium).history));
  EXPECT_NE(history_to_link(a.history), history_to_link(generate_exercise(7, 4, Difficulty::medium).history));
  // Reversing an exercise whose first and last events' swap shows is refused.
  for (int number = 0; number < 20; ++number) {
    const Exercise e = generate_exercise(11, number, Difficulty::easy);
    if (std::count(e.either_order.begin(), e.either_order.end(), std::pair{0, 2}) == 1) continue;
    EXPECT_FALSE(order_accepted(e, {2, 1, 0})) << number;
    EXPECT_FALSE(order_accepted(e, {0, 0, 1})) << number;  // not an order at all
  }
}

// The sediments' colours say nothing of the order they were laid in: over many hard
// exercises (two sediments each) the first laid is each colour about as often, and it has
// the earlier colour of the two about half the time. Each seed gives its colours again.
TEST(Generator, SedimentColoursTellNothingOfTheirOrder) {
  constexpr int N = 200;
  int first_colour[SEDIMENT_COLOURS] = {0, 0, 0, 0};
  int first_lower = 0;
  for (int number = 0; number < N; ++number) {
    const Exercise e = generate_exercise(31, number, Difficulty::hard);
    std::vector<int> colours;
    for (int k = 0; k < static_cast<int>(e.history.size()); ++k) {
      if (e.history[k].kind == EventKind::sedimentation) colours.push_back(sediment_colour_of(e.history, k));
    }
    ASSERT_EQ(colours.size(), 2u) << number;
    EXPECT_NE(colours[0], colours[1]) << number;
    // The cards and the evidence name each sediment by the colour it is drawn in.
    if (number < 20) {
      const std::vector<Card> cards = exercise_cards(e, 31, number);
      for (const Card& c : cards) {
        if (e.history[c.event].kind != EventKind::sedimentation) continue;
        EXPECT_EQ(c.which, sediment_colour_word(sediment_colour_of(e.history, c.event))) << number;
      }
      int first = 0;
      while (e.history[first].kind != EventKind::sedimentation) ++first;
      const std::string said = order_evidence(e.history, cards, first, first + 1);  // a later event
      EXPECT_NE(said.find(std::string(sediment_colour_word(colours[0])) + " sediment"), std::string::npos) << said;
    }
    ++first_colour[colours[0]];
    first_lower += colours[0] < colours[1];
    EXPECT_EQ(history_to_link(e.history), history_to_link(generate_exercise(31, number, Difficulty::hard).history));
  }
  for (int c = 0; c < SEDIMENT_COLOURS; ++c) {
    EXPECT_GT(first_colour[c], N / 8) << "colour " << c;
    EXPECT_LT(first_colour[c], N * 3 / 8) << "colour " << c;
  }
  EXPECT_GT(first_lower, N * 7 / 20);
  EXPECT_LT(first_lower, N * 13 / 20);
}

}  // namespace
