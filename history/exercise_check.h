// Reading a generated exercise: the event cards a student orders, the marks of an order
// and the evidence for every pair put the wrong way round, in a student's words with the
// principle of relative dating behind it. One piece for the page and the worksheet key.
//
// A card is an event of the exercise's history (its index, oldest first, is the card's
// identity). The cards are shown in a shuffled order drawn from the series' seed and the
// exercise's number, never in time order, and lettered A, B, C ... in that order.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "history/generator.h"

namespace geo {

// A kind of series in one number, as the page and the tools pass it on: 0, 1, 2 the
// difficulties easy, medium, hard; 100 + 2 * events + (1 with tilts and folds) a series
// of chosen events (3 to 6). Anything else is medium.
constexpr int CHOSEN_SERIES = 100;
int series_code(int events, bool bends);
Exercise series_exercise(std::uint64_t seed, int number, int code);
// "easy", "medium", "hard", or "5 events" / "5 events with tilts and folds".
std::string series_words(int code);

// A text for a reader in any language: the id of a text in the tables of texts and the
// values its {places} take, each itself a Words; or, with no id, a literal ("B", "3").
// Ids starting "exerciseRule." are sentences, capitalised once worded.
struct Words {
  std::string id;
  std::string literal;
  std::vector<std::pair<std::string, Words>> values;
};
Words literal_words(const std::string& text);

struct Card {
  int event = 0;          // index into the exercise's history
  std::string label;      // the kind, "Faulting"
  std::string which_id;   // the text id of `which` ("colour.red", "surface.higher"), "" with none
  // Which one, where the history holds the kind more than once ("red", "the higher
  // surface"); faults and dikes are told apart by their trace on the top (the card's
  // picture: strike and position), so theirs is "" here. Empty where the kind is alone.
  std::string which;
  bool needs_picture = false;  // a fault or dike of a kind that comes more than once
};

// The cards of exercise `number` of series `seed`, in the order they are shown.
std::vector<Card> exercise_cards(const Exercise& e, std::uint64_t seed, int number);

// The word for sediment colour `colour` (sediment_colour_of): red, green, ochre, violet.
const char* sediment_colour_word(int colour);

struct ExerciseMarks {
  bool complete = false;  // every event once
  bool accepted = false;  // the key's order, or one whose block looks the same
  bool exact = false;     // the key's order itself
  std::vector<bool> place_right;  // per place of the answer
  // One sentence per pair the answer puts the wrong way round (not the pairs whose order
  // no view shows), oldest pair first.
  std::vector<std::string> evidence;
  std::string summary;  // the verdict in words
  // The same for any language: the evidence's sentences and the verdict as Words.
  std::vector<Words> evidence_words;
  Words summary_words;
};

// order: the events (indices into the history) oldest first; cards: the exercise's, which
// the evidence names twins by.
ExerciseMarks judge_exercise(const Exercise& e, const std::vector<Card>& cards, const std::vector<int>& order);

// What on the block shows that event `earlier` came before event `later` of h, with the
// principle: "The fault offsets the dike, so the volcano came first (cross-cutting
// relationships)." A fault or dike with a twin is named by its card's letter ("fault B"),
// an erosion with one by its card's words; cards may be empty where no kind comes twice.
std::string order_evidence(const History& h, const std::vector<Card>& cards, int earlier, int later);
// The same sentence as Words: "exerciseRule.<earlier kind's word>-<later kind's word>" with
// the two events' nouns as E and L ("exerciseNoun.sediment" with its colour, ...).
Words order_evidence_words(const History& h, const std::vector<Card>& cards, int earlier, int later);

// The text id of a principle in textbook words ("cross-cutting relationships" is
// "principle.crossCutting").
std::string principle_id(const std::string& principle);

// The key's words for one exercise: the cards' letters in time order ("C, A, B"), and the
// pairs that may come either way round ("A and B either way"), "" when none.
std::string key_letters(const Exercise& e, const std::vector<Card>& cards);
std::string key_either_way(const Exercise& e, const std::vector<Card>& cards);
// The pairs that may come either way round, each as "exerciseEitherPair" with letters a, b.
std::vector<Words> key_either_way_words(const Exercise& e, const std::vector<Card>& cards);
// The key's evidence: for every pair of events whose order shows (not the either-way
// pairs), oldest pair first, "C before A: " and order_evidence's sentence for it.
std::vector<std::string> key_evidence(const Exercise& e, const std::vector<Card>& cards);

}  // namespace geo
