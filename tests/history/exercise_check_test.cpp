// Reading generated exercises: the cards hide the time order and say which of two events
// of a kind is meant, every key order is right, look-alike swaps are right and say so,
// and every pair a wrong answer turns round gets its evidence with a textbook principle.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

#include "history/exercise_check.h"

namespace {

using namespace geo;

const Difficulty LEVELS[] = {Difficulty::easy, Difficulty::medium, Difficulty::hard};
// The check below matches these spellings exactly, so a principle reworded in the evidence text
// has to be reworded here too.
const char* const PRINCIPLES[] = {"superposition", "cross-cutting relationships", "original horizontality",
                                  "unconformity"};

// Only the text from the last opening bracket on counts, and the sentence must end in a closing
// bracket and a full stop, so a principle named earlier in the sentence does not pass. One match
// is enough: "(superposition, unconformity)." passes on its first word.
bool names_a_principle(const std::string& sentence) {
  const std::size_t open = sentence.rfind('(');
  if (open == std::string::npos || sentence.substr(sentence.size() - 2) != ").") return false;
  for (const char* p : PRINCIPLES)
    if (sentence.find(p, open) != std::string::npos) return true;
  return false;
}

TEST(ExerciseCheck, KeyOrdersRightReversedOrdersExplained) {
  for (Difficulty level : LEVELS) {
    for (int number = 0; number < 40; ++number) {
      const Exercise e = generate_exercise(404, number, level);
      const int n = static_cast<int>(e.history.size());
      std::vector<int> key(n);
      // The history is stored in time order, so the right answer is 0, 1, 2 and so on. Orders
      // given to judge_exercise hold event indices, not card places.
      std::iota(key.begin(), key.end(), 0);
      const std::vector<Card> cards = exercise_cards(e, 404, number);
      const ExerciseMarks right = judge_exercise(e, cards, key);
      ASSERT_TRUE(right.complete && right.accepted && right.exact) << number;
      EXPECT_TRUE(right.evidence.empty());
      EXPECT_EQ(std::count(right.place_right.begin(), right.place_right.end(), true), n);
      // Each pair holds two event indices whose swap looks the same. Swapping just that pair must
      // be accepted but not called exact, which keeps the two marks distinct.
      for (const auto& [i, j] : e.either_order) {
        std::vector<int> swapped = key;
        std::swap(swapped[i], swapped[j]);
        const ExerciseMarks m = judge_exercise(e, cards, swapped);
        EXPECT_TRUE(m.accepted && !m.exact) << number;
        EXPECT_NE(m.summary.find("both orders"), std::string::npos);
      }
      // Newest first: every pair whose order shows is turned round and explained once.
      std::vector<int> reversed(key.rbegin(), key.rend());
      const ExerciseMarks wrong = judge_exercise(e, cards, reversed);
      // A reversal that is itself accepted has no wrong pairs to explain, so the count below does
      // not apply to it.
      if (wrong.accepted) continue;
      // With n events there are n(n-1)/2 pairs, and those that go either way get no sentence.
      // Three events with one such pair give 3 - 1 = 2 sentences; six events with none give 15.
      EXPECT_EQ(static_cast<int>(wrong.evidence.size()), n * (n - 1) / 2 - static_cast<int>(e.either_order.size()))
          << number;
      for (const std::string& s : wrong.evidence) {
        EXPECT_TRUE(names_a_principle(s)) << s;
        EXPECT_EQ(s.find('{'), std::string::npos) << s;
        EXPECT_TRUE(s[0] >= 'A' && s[0] <= 'Z') << s;
      }
      EXPECT_NE(wrong.summary.find("wrong"), std::string::npos);
    }
  }
}

TEST(ExerciseCheck, IncompleteOrdersAreNotMarked) {
  const Exercise e = generate_exercise(1, 0, Difficulty::easy);
  // In turn: too short, an event repeated and another left out, an index past the end, a negative
  // index, and too long with a repeat. The third and fourth have the right length for three
  // events, so a length check alone would not refuse them.
  for (const std::vector<int>& order : {std::vector<int>{0, 1}, {0, 0, 1}, {0, 1, 3}, {-1, 1, 2}, {0, 1, 2, 2}}) {
    const ExerciseMarks m = judge_exercise(e, exercise_cards(e, 1, 0), order);
    EXPECT_FALSE(m.complete);
    EXPECT_FALSE(m.accepted);
    EXPECT_TRUE(m.evidence.empty());
  }
}

// Sentences for chosen pairs: the nouns, the capital and the principle in place.
TEST(ExerciseCheck, EvidenceNamesWhatShowsTheOrder) {
  History h;
  h.push_back(initial_event(EventKind::sedimentation));
  h.push_back(initial_event(EventKind::volcano));
  h.push_back(initial_event(EventKind::faulting));
  h.push_back(initial_event(EventKind::erosion));
  h.push_back(initial_event(EventKind::sedimentation));
  h.push_back(initial_event(EventKind::tilt));
  struct Case {
    int earlier, later;
    const char* sentence;
  };
  // The numbers are positions in h, so inserting or moving an event above changes what each pair
  // means. Events 0 and 4 are both sediments, which the sentences tell apart by colour.
  const Case CASES[] = {
      {1, 2, "The fault offsets the dike, so the volcano came first (cross-cutting relationships)."},
      {0, 4, "The green sediment lies on the red sediment, so the red sediment was laid first (superposition)."},
      {3, 4, "The green sediment lies on the worn surface, rough as the erosion left it, so the erosion came first "
             "(superposition, unconformity)."},
      {1, 3, "The dike is cut off at the worn surface and its cones are gone, so the volcano came before the erosion "
             "(cross-cutting relationships)."},
      {4, 5, "The beds of the green sediment are tilted, and sediment is laid flat, so the tilt came after it "
             "(original horizontality)."},
  };
  // The empty card list shows that these sentences need no cards: each kind here is either single
  // or named by its colour.
  for (const Case& c : CASES) EXPECT_EQ(order_evidence(h, {}, c.earlier, c.later), c.sentence);

  // Twins are named by their cards: the letter of a fault, the words of an erosion.
  Exercise twins;
  twins.history = {initial_event(EventKind::faulting), initial_event(EventKind::faulting),
                   initial_event(EventKind::erosion), initial_event(EventKind::erosion)};
  // The erosions need different levels, or there would be no higher and lower surface to name. The
  // sentence expected below makes this later one the lower.
  twins.history[3].values[param::LEVEL] = 0.6;
  const std::vector<Card> cards = exercise_cards(twins, 1, 1);
  std::string letter[4];
  // The letter follows the card's place but is stored under its event. If the third card shows
  // event 0, letter[0] is "C", so the expected text holds whichever way the cards are shuffled.
  for (int c = 0; c < 4; ++c) letter[cards[c].event] = std::string(1, static_cast<char>('A' + c));
  EXPECT_EQ(order_evidence(twins.history, cards, 0, 1),
            "Fault " + letter[1] + " offsets fault " + letter[0] + ", so fault " + letter[0] +
                " is the older (cross-cutting relationships).");
  EXPECT_EQ(order_evidence(twins.history, cards, 2, 3),
            "The lower worn surface cuts the higher worn surface, so the higher worn surface is the older "
            "(cross-cutting relationships).");
}

TEST(ExerciseCheck, CardsHideTheOrderAndTellRepeatsApart) {
  int shuffled_differently = 0;
  for (Difficulty level : LEVELS) {
    for (int number = 0; number < 30; ++number) {
      const Exercise e = generate_exercise(77, number, level);
      const std::vector<Card> cards = exercise_cards(e, 77, number);
      ASSERT_EQ(cards.size(), e.history.size());
      std::vector<int> events;
      for (const Card& c : cards) events.push_back(c.event);
      std::vector<int> sorted = events;
      std::sort(sorted.begin(), sorted.end());
      // The events on the cards must be exactly 0 to n-1, none missing or repeated. The assertion
      // stops the test here because the checks below rely on it.
      for (int k = 0; k < static_cast<int>(sorted.size()); ++k) ASSERT_EQ(sorted[k], k);
      EXPECT_FALSE(std::is_sorted(events.begin(), events.end())) << number;
      // Cards of a kind that comes twice can be told apart; the key letters are the
      // time order of the cards.
      std::set<std::string> seen;
      for (const Card& c : cards) {
        // The count includes the card itself, so a label used once gives 1 and only a repeat gives
        // more.
        const bool twice = std::count_if(cards.begin(), cards.end(), [&](const Card& o) { return o.label == c.label; }) > 1;
        // This holds both ways: a repeated label needs distinguishing words or a picture, and a
        // label used once must carry neither.
        EXPECT_EQ(twice, !c.which.empty() || c.needs_picture) << c.label;
        if (!c.which.empty()) {
          EXPECT_TRUE(seen.insert(c.label + c.which).second) << c.label << " " << c.which;
        }
      }
      // The letters stand three characters apart, so the k-th is at 3 * k. In a key beginning with
      // B, 'B' - 'A' is 1, and the second card must show event 0.
      const std::string letters = key_letters(e, cards);
      for (int k = 0; k < static_cast<int>(cards.size()); ++k) {
        EXPECT_EQ(cards[letters[3 * k] - 'A'].event, k) << letters;
      }
      std::vector<int> other;
      for (const Card& c : exercise_cards(e, 78, number)) other.push_back(c.event);
      // The same exercise is dealt with another seed. Two seeds may deal alike by chance, above
      // all with three cards, so differences are only counted and the test asks for at least one
      // overall.
      shuffled_differently += events != other;
      EXPECT_EQ(exercise_cards(e, 77, number)[0].event, events[0]);
    }
  }
  EXPECT_GT(shuffled_differently, 0);
}

}  // namespace

namespace {

// Series of chosen events: the count asked for, a sediment, a tilt or fold when asked, no
// kind more than twice or twice in a row, each event's removal shows, the key is right.
TEST(ExerciseSeries, ChosenEventsKeepTheirKindsAndRead) {
  for (int events = 3; events <= 6; ++events) {
    for (bool bends : {false, true}) {
      const int code = series_code(events, bends);
      EXPECT_EQ(series_words(code), std::to_string(events) + " events" + (bends ? " with tilts and folds" : ""));
      for (int number = 1; number <= 25; ++number) {
        const Exercise e = series_exercise(9, number, code);
        const History& h = e.history;
        ASSERT_EQ(static_cast<int>(h.size()), events) << code << " " << number;
        int count[KIND_COUNT] = {0, 0, 0, 0, 0, 0};
        for (std::size_t k = 0; k < h.size(); ++k) {
          // Kinds are numbered from 1, hence the shift. Slot 0 counts sediments, and slots 4 and 5
          // the tilts and folds.
          ++count[static_cast<int>(h[k].kind) - 1];
          if (k > 0) {
            EXPECT_NE(h[k].kind, h[k - 1].kind) << code << " " << number << " at " << k;
          }
        }
        EXPECT_GE(count[0], 1);
        // A series with bends has exactly one, either a tilt or a fold, never both.
        EXPECT_EQ(count[4] + count[5], bends ? 1 : 0);
        for (int c : count) EXPECT_LE(c, 2);
        if (number % 5 == 0) {
          for (std::size_t k = 0; k < h.size(); ++k) {
            History without = h;
            without.erase(without.begin() + static_cast<long>(k));
            // Taking an event out can leave a history that is not possible, for which
            // check_history returns a message. That also counts as showing, and the drawings are
            // then not compared, since the second test runs only for a valid history.
            EXPECT_TRUE(!check_history(without).empty() || drawing_difference(h, without) >= MARK_SHARE)
                << code << " " << number << " event " << k;
          }
        }
        std::vector<int> key(h.size());
        std::iota(key.begin(), key.end(), 0);
        EXPECT_TRUE(judge_exercise(e, exercise_cards(e, 9, number), key).exact);
      }
    }
  }
  // The difficulties' codes are the difficulties' series.
  for (int code : {0, 1, 2}) {
    // The cast relies on the enumerators having the values 0, 1 and 2 in the order of the series
    // codes. Comparing links compares the two histories as text.
    EXPECT_EQ(history_to_link(series_exercise(3, 4, code).history),
              history_to_link(generate_exercise(3, 4, static_cast<Difficulty>(code)).history));
  }
}

}  // namespace
