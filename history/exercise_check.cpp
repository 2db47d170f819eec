// Event cards, marks and evidence for generated exercises.
#include "history/exercise_check.h"

#include <algorithm>

namespace geo {

namespace {

// Turns a generated exercise into what a student and a worksheet key show: lettered cards, the
// marks of an answer, and sentences that argue for the order of two events. exercise_cards comes
// first, and its vector must reach the later calls in the same order, since a card's letter is
// just its position there. Events are named by their index in the history, oldest first, so the
// right answer is 0, 1, 2 and so on. Nouns, evidence and verdicts are built twice, as English and
// as Words, by parallel code that has to pick the same case. kind_index gives the zero-based row
// or column for tables by kind.
int kind_index(EventKind k) { return static_cast<int>(k) - 1; }

// The noun a sentence names an event by: a sediment by its colour, a fault or dike that
// has a twin by its card's letter, an erosion that has one by its card's words, the
// others by kind.
std::string noun(const History& h, const std::vector<Card>& cards, int event) {
  // Stays null when the event has no card, as with an empty cards vector; the cases below then
  // fall back to the plain noun without a letter or rank.
  const Card* card = nullptr;
  for (std::size_t c = 0; c < cards.size(); ++c)
    if (cards[c].event == event) card = &cards[c];
  // The letter comes from the card's offset in the vector: the third card is 'A' + 2, so "C".
  const std::string letter =
      card ? std::string(1, static_cast<char>('A' + (card - cards.data()))) : std::string();
  switch (h[event].kind) {
    case EventKind::sedimentation:
      // Sediments are named by colour even when there is only one, so this case needs no card.
      return std::string("the ") + sediment_colour_word(sediment_colour_of(h, event)) + " sediment";
    case EventKind::erosion:
      // Drops the 8 characters of " surface" and puts the longer ending in its place: "the higher
      // surface" becomes "the higher worn surface". Any wording exercise_cards gives an erosion
      // must therefore end in " surface".
      if (card && !card->which.empty()) return card->which.substr(0, card->which.size() - 8) + " worn surface";
      return "the worn surface";
    case EventKind::faulting: return card && card->needs_picture ? "fault " + letter : "the fault";
    case EventKind::volcano: return card && card->needs_picture ? "dike " + letter : "the dike";
    case EventKind::tilt: return "the tilt";
    case EventKind::fold: return "the folding";
  }
  return "";
}

// noun() as Words.
Words noun_words(const History& h, const std::vector<Card>& cards, int event) {
  const Card* card = nullptr;
  for (std::size_t c = 0; c < cards.size(); ++c)
    if (cards[c].event == event) card = &cards[c];
  // A letter reads the same in any language, so it goes in as a literal, while a sediment's colour
  // below is a text id to be looked up.
  const Words letter =
      literal_words(card ? std::string(1, static_cast<char>('A' + (card - cards.data()))) : std::string());
  switch (h[event].kind) {
    case EventKind::sedimentation:
      return {"exerciseNoun.sediment", "", {{"colour", {std::string("colour.") + sediment_colour_word(sediment_colour_of(h, event)), "", {}}}}};
    case EventKind::erosion:
      // Skips the 8 characters of "surface.", so "surface.higher" gives
      // "exerciseNoun.erosion.higher" and "surface.rank2" gives "exerciseNoun.erosion.rank2". The
      // prefix set in exercise_cards must keep that length.
      if (card && !card->which_id.empty()) return {"exerciseNoun.erosion." + card->which_id.substr(8), "", {}};
      return {"exerciseNoun.erosion", "", {}};
    case EventKind::faulting:
      return card && card->needs_picture ? Words{"exerciseNoun.faultLetter", "", {{"letter", letter}}}
                                         : Words{"exerciseNoun.fault", "", {}};
    case EventKind::volcano:
      return card && card->needs_picture ? Words{"exerciseNoun.dikeLetter", "", {{"letter", letter}}}
                                         : Words{"exerciseNoun.dike", "", {}};
    case EventKind::tilt: return {"exerciseNoun.tilt", "", {}};
    case EventKind::fold: return {"exerciseNoun.fold", "", {}};
  }
  return {};
}

// Sentences for "earlier came before later", by kind (rows earlier, columns later, in the
// order sedimentation, erosion, faulting, volcano, tilt, fold). {E} and {L} stand for the
// two events' nouns; a sentence starts with a capital whatever stands first.
const char* const RULES[KIND_COUNT][KIND_COUNT] = {
    // sedimentation before ...
    {"{L} lies on {E}, so {E} was laid first (superposition).",
     "{L} cuts {E}, so {E} was laid before the erosion (cross-cutting relationships).",
     "{L} offsets the beds of {E}, so {E} was laid before the faulting (cross-cutting relationships).",
     "{L} cuts through {E}, so {E} was laid before the volcano (cross-cutting relationships).",
     "The beds of {E} are tilted, and sediment is laid flat, so the tilt came after it (original horizontality).",
     "The beds of {E} are folded, and sediment is laid flat, so the folding came after it (original horizontality)."},
    // erosion before ...
    {"{L} lies on {E}, rough as the erosion left it, so the erosion came first (superposition, unconformity).",
     "{L} cuts {E}, so {E} is the older (cross-cutting relationships).",
     "{L} offsets {E}, so the erosion came before the faulting (cross-cutting relationships).",
     "{L} cuts through {E}, so the erosion came before the volcano (cross-cutting relationships).",
     "{E} is tilted with the beds under it, so the erosion came before the tilt (original horizontality).",
     "{E} is folded with the beds under it, so the erosion came before the folding (original horizontality)."},
    // faulting before ...
    {"{L} lies unbroken across {E}, so the faulting came first (superposition, unconformity).",
     "{L} runs across {E} without a step, so the faulting came before the erosion (cross-cutting relationships).",
     "{L} offsets {E}, so {E} is the older (cross-cutting relationships).",
     "{L} runs unbroken across {E}, so the faulting came before the volcano (cross-cutting relationships).",
     "{E} leans over with the tilted beds, so the faulting came before the tilt (original horizontality).",
     "{E} is bent with the folded beds, so the faulting came before the folding (cross-cutting relationships)."},
    // volcano before ...
    {"{L} covers {E} and its cones, so the volcano came first (superposition).",
     "{E} is cut off at {L} and its cones are gone, so the volcano came before the erosion (cross-cutting "
     "relationships).",
     "{L} offsets {E}, so the volcano came first (cross-cutting relationships).",
     "{L} cuts through {E}, so {E} is the older (cross-cutting relationships).",
     "{E} leans over with the tilted beds, so the volcano came before the tilt (original horizontality).",
     "{E} is bent with the folded beds, so the volcano came before the folding (cross-cutting relationships)."},
    // tilt before ...
    {"{L} lies flat on the tilted beds, so the tilt came first (original horizontality, angular unconformity).",
     "{L} cuts the tilted beds across, so the tilt came before the erosion (cross-cutting relationships, angular "
     "unconformity).",
     "{L} cuts the tilted beds and is not tilted itself, so the tilt came first (cross-cutting relationships).",
     "{L} cuts the tilted beds straight, so the tilt came before the volcano (cross-cutting relationships).",
     "The beds lean by both tilts, so each tilt turned beds already tilted (original horizontality).",
     "The tilted beds are folded too, so the tilt came before the folding (original horizontality)."},
    // fold before ...
    {"{L} lies flat on the folded beds, so the folding came first (original horizontality, angular unconformity).",
     "{L} cuts across the folds, so the folding came before the erosion (cross-cutting relationships, angular "
     "unconformity).",
     "{L} cuts the folded beds straight, so the folding came first (cross-cutting relationships).",
     "{L} cuts the folded beds straight, so the folding came before the volcano (cross-cutting relationships).",
     "The folds lean over with the tilt, so the folding came before the tilt (original horizontality).",
     "The folds are folded again, so the first folding is the older (original horizontality)."},
};

// The search goes on behind the inserted text, so a replacement that itself holds `from` is not
// replaced again. `from` must not be empty: it would be found at every step and the loop would not
// end.
void replace_all(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// Changes only a leading a to z; a sentence that already starts with a capital, such as "The beds
// of ...", and an empty string come back as they are.
std::string capitalised(std::string s) {
  if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
  return s;
}

// The generator records each pair with the smaller index first, so the two events are sorted
// before the search and may be given in either order.
bool either_way(const Exercise& e, int a, int b) {
  const std::pair<int, int> p{std::min(a, b), std::max(a, b)};
  return std::find(e.either_order.begin(), e.either_order.end(), p) != e.either_order.end();
}

}  // namespace

// Five events give 110, or 111 with bends. The count is not checked here: seven events give 114,
// which chosen_series turns down and the readers then take as medium.
int series_code(int events, bool bends) { return CHOSEN_SERIES + 2 * events + (bends ? 1 : 0); }

namespace {
// Undoes series_code for the codes 106 to 113 and leaves `choice` untouched when it returns false.
// The integer division drops the bends bit: 111 gives 11 / 2 = 5 events, and the odd remainder
// sets bends.
bool chosen_series(int code, Choice& choice) {
  const int events = (code - CHOSEN_SERIES) / 2;
  if (code < CHOSEN_SERIES || events < 3 || events > 6) return false;
  choice.events = events;
  choice.bends = (code - CHOSEN_SERIES) % 2 == 1;
  return true;
}
}  // namespace

// Chosen events are tried first; what is left is read as a difficulty, with 1 and every unknown
// code falling to medium.
Exercise series_exercise(std::uint64_t seed, int number, int code) {
  Choice choice;
  if (chosen_series(code, choice)) return generate_exercise(seed, number, choice);
  return generate_exercise(seed, number, code == 0 ? Difficulty::easy : code == 2 ? Difficulty::hard : Difficulty::medium);
}

// Must sort codes exactly as series_exercise does, or a series would be titled as something other
// than what is drawn.
std::string series_words(int code) {
  Choice choice;
  if (chosen_series(code, choice))
    return std::to_string(choice.events) + " events" + (choice.bends ? " with tilts and folds" : "");
  return code == 0 ? "easy" : code == 2 ? "hard" : "medium";
}

const char* sediment_colour_word(int unit) {
  static const char* const WORDS[4] = {"red", "green", "ochre", "violet"};
  // In C++ the remainder of a negative number is negative, so 4 is added before the second
  // remainder: -1 gives 3, "violet", and 5 gives 1, "green". The index stays within the four words
  // for any unit.
  return WORDS[((unit % 4) + 4) % 4];
}

// Builds one card per event in time order, because the wording needs the whole history, and
// shuffles only at the end. An empty history gives no cards.
std::vector<Card> exercise_cards(const Exercise& e, std::uint64_t seed, int number) {
  const History& h = e.history;
  const int n = static_cast<int>(h.size());
  // Counted before any card is made, so that the first of two twins already knows it has one.
  // Faults and dikes count apart: one of each leaves both without a picture.
  int count[KIND_COUNT] = {0, 0, 0, 0, 0, 0};
  for (const Event& ev : h) ++count[kind_index(ev.kind)];
  std::vector<Card> cards;
  for (int k = 0; k < n; ++k) {
    Card c;
    c.event = k;
    c.label = kind_info(h[k].kind).label;
    const bool repeated = count[kind_index(h[k].kind)] > 1;
    switch (h[k].kind) {
      case EventKind::sedimentation:
        if (repeated) {
          c.which = sediment_colour_word(sediment_colour_of(h, k));
          c.which_id = std::string("colour.") + c.which;
        }
        break;
      case EventKind::erosion:
        if (repeated) {
          // Ranked by level, the highest first (ties by time).
          int rank = 0, of = 0;
          // The rank is the number of erosions that stand above this one. A tie goes to the
          // earlier event, so ranks stay distinct: levels 0.7, 0.5, 0.7 in time order get ranks 0,
          // 2, 1.
          for (int j = 0; j < n; ++j) {
            if (h[j].kind != EventKind::erosion) continue;
            ++of;
            const double a = h[j].values[param::LEVEL], b = h[k].values[param::LEVEL];
            rank += a > b || (a == b && j < k);
          }
          static const char* const RANKS[] = {"highest", "second highest", "third highest", "fourth highest",
                                              "fifth highest"};
          // Two surfaces are compared, three or more are counted from the top; the remainder keeps
          // the index inside the table. noun() cuts the ending " surface" off these words.
          c.which = of == 2 ? (rank == 0 ? "the higher surface" : "the lower surface")
                            : std::string("the ") + RANKS[rank % 5] + " surface";
          // The id counts from 1 where rank counts from 0: the lowest of three surfaces has rank 2
          // and gets "surface.rank3", beside "the third highest surface".
          c.which_id = of == 2 ? (rank == 0 ? "surface.higher" : "surface.lower")
                               : "surface.rank" + std::to_string(rank % 5 + 1);
        }
        break;
      case EventKind::faulting:
      case EventKind::volcano:
        // `which` stays empty here; this flag is what makes noun() and noun_words() add the card's
        // letter.
        c.needs_picture = repeated;
        break;
      case EventKind::tilt:
      case EventKind::fold:
        break;
    }
    cards.push_back(c);
  }
  // A shuffle of its own draw, so that the cards' order tells nothing of the time order;
  // drawn again (a few times) while it is the time order itself.
  Draw d(seed * 0xD6E8FEB86659FD93ull + static_cast<std::uint64_t>(number) * 0x9E3779B97F4A7C15ull + 0x5EEDull);
  // Each try shuffles on from the last arrangement. The draws depend only on seed and number, so
  // the same exercise gets the same letters wherever its cards are made. With fewer than two cards
  // the order is always the time order, and the limit is what ends the loop.
  for (int attempt = 0; attempt < 8; ++attempt) {
    for (int k = n - 1; k > 0; --k) std::swap(cards[k], cards[d.below(k + 1)]);
    bool in_time_order = true;
    for (int k = 0; k < n; ++k) in_time_order = in_time_order && cards[k].event == k;
    if (!in_time_order) break;
  }
  return cards;
}

// Looks up the sentence by the two kinds and fills in the nouns. It trusts the caller that
// `earlier` is the older event and does not compare the two. A fault before a red sediment gives
// "The red sediment lies unbroken across the fault, so the faulting came first ...".
std::string order_evidence(const History& h, const std::vector<Card>& cards, int earlier, int later) {
  std::string s = RULES[kind_index(h[earlier].kind)][kind_index(h[later].kind)];
  replace_all(s, "{E}", noun(h, cards, earlier));
  replace_all(s, "{L}", noun(h, cards, later));
  // Done after the nouns are in, because many sentences open with a placeholder and the nouns
  // start in lower case.
  return capitalised(s);
}

Words literal_words(const std::string& text) { return {"", text, {}}; }

// The id is made from kind_info's words, the earlier kind first, so changing such a word changes
// the ids the text tables are looked up by. Both nouns are passed even where the English sentence
// uses only one or neither.
Words order_evidence_words(const History& h, const std::vector<Card>& cards, int earlier, int later) {
  return {std::string("exerciseRule.") + kind_info(h[earlier].kind).word + "-" + kind_info(h[later].kind).word,
          "",
          {{"E", noun_words(h, cards, earlier)}, {"L", noun_words(h, cards, later)}}};
}

// Only the names with a space or hyphen need an id of their own; one-word principles are appended
// as they are, so "superposition" gives "principle.superposition".
std::string principle_id(const std::string& principle) {
  if (principle == "cross-cutting relationships") return "principle.crossCutting";
  if (principle == "original horizontality") return "principle.originalHorizontality";
  if (principle == "angular unconformity") return "principle.angularUnconformity";
  return "principle." + principle;
}

// Checks first that the answer is a permutation of the events, then marks it against the key, and
// gathers evidence only for an answer that is not accepted.
ExerciseMarks judge_exercise(const Exercise& e, const std::vector<Card>& cards, const std::vector<int>& order) {
  ExerciseMarks m;
  const int n = static_cast<int>(e.history.size());
  m.place_right.assign(order.size(), false);
  // The inverse of `order`: the position at which each event was put, -1 while it has none. The
  // order 2, 0, 1 gives the places 1, 2, 0.
  std::vector<int> place(n, -1);
  bool complete = static_cast<int>(order.size()) == n;
  for (int k = 0; k < static_cast<int>(order.size()) && complete; ++k) {
    // The range is tested before `place` is indexed, and a place already taken means a card used
    // twice. The first such entry ends the loop.
    if (order[k] < 0 || order[k] >= n || place[order[k]] >= 0) complete = false;
    else place[order[k]] = k;
  }
  m.complete = complete;
  if (!complete) {
    m.summary = "Put every event card in a place, each once.";
    m.summary_words = {"exerciseVerdict.incomplete", "", {}};
    // Leaves accepted and exact false, every place wrong and the evidence empty; the code below
    // relies on each event having a place.
    return m;
  }
  m.exact = true;
  for (int k = 0; k < n; ++k) m.exact = m.exact && order[k] == k;
  m.accepted = order_accepted(e, order);
  // An accepted order may differ from the key, so all its places count as right; comparing with
  // the key alone would mark harmless swaps as wrong.
  for (int k = 0; k < n; ++k) m.place_right[k] = m.accepted || order[k] == k;
  for (int i = 0; i < n && !m.accepted; ++i) {
    for (int j = i + 1; j < n; ++j) {
      // i is the older event, so the pair is reversed when j stands before it. The order 2, 0, 1
      // has three wrong places but only two reversed pairs, 0 with 2 and 1 with 2, and so at most
      // two sentences.
      if (place[j] < place[i] && !either_way(e, i, j)) {
        m.evidence.push_back(order_evidence(e.history, cards, i, j));
        m.evidence_words.push_back(order_evidence_words(e.history, cards, i, j));
      }
    }
  }
  // Tested before `accepted`, because order_accepted also says yes to the key's own order.
  if (m.exact) {
    m.summary = "Right: this is the order that made the block.";
    m.summary_words = {"exerciseVerdict.exact", "", {}};
  } else if (m.accepted) {
    m.summary = "Right: both orders give this block, and no view tells them apart.";
    m.summary_words = {"exerciseVerdict.accepted", "", {}};
  } else {
    int wrong = 0;
    for (int k = 0; k < n; ++k) wrong += !m.place_right[k];
    m.summary = "Not yet: " + std::to_string(wrong) + (wrong == 1 ? " place is" : " places are") +
                " wrong. What the block shows:";
    m.summary_words = {wrong == 1 ? "exerciseVerdict.wrongOne" : "exerciseVerdict.wrong", "",
                       {{"wrong", literal_words(std::to_string(wrong))}}};
  }
  return m;
}

// The outer loop walks the events in time and the inner one finds each one's card, so the letters
// come out oldest first. Cards holding events 1, 2, 0 give "C, A, B". An event without a card is
// left out.
std::string key_letters(const Exercise& e, const std::vector<Card>& cards) {
  std::string out;
  for (int k = 0; k < static_cast<int>(e.history.size()); ++k) {
    for (int c = 0; c < static_cast<int>(cards.size()); ++c) {
      if (cards[c].event != k) continue;
      if (!out.empty()) out += ", ";
      out += static_cast<char>('A' + c);
    }
  }
  return out;
}

namespace {
// Gives '?' for an event that has no card, so a key line still reads as a line.
char card_letter(const std::vector<Card>& cards, int event) {
  for (int c = 0; c < static_cast<int>(cards.size()); ++c)
    if (cards[c].event == event) return static_cast<char>('A' + c);
  return '?';
}
}  // namespace

std::vector<std::string> key_evidence(const Exercise& e, const std::vector<Card>& cards) {
  std::vector<std::string> out;
  const int n = static_cast<int>(e.history.size());
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      // No view shows the order of such a pair, so there is no evidence to print; key_either_way
      // lists it instead.
      if (either_way(e, i, j)) continue;
      // The first letter has to be a string: a char plus a literal would be pointer arithmetic,
      // not joined text.
      out.push_back(std::string(1, card_letter(cards, i)) + " before " + card_letter(cards, j) + ": " +
                    order_evidence(e.history, cards, i, j));
    }
  }
  return out;
}

// Pairs come in the order the generator recorded them, joined by "; ". Within a pair the earlier
// event's letter stands first, so it can read "B and A either way".
std::string key_either_way(const Exercise& e, const std::vector<Card>& cards) {
  std::string out;
  auto letter = [&](int event) { return card_letter(cards, event); };
  for (const auto& [i, j] : e.either_order) {
    if (!out.empty()) out += "; ";
    out += std::string(1, letter(i)) + " and " + letter(j) + " either way";
  }
  return out;
}

// Returns the pairs unjoined, so the separator is left to whoever words them; a pair's letters are
// literals, with "?" for an event that has no card, as in card_letter.
std::vector<Words> key_either_way_words(const Exercise& e, const std::vector<Card>& cards) {
  std::vector<Words> out;
  auto letter = [&](int event) {
    for (int c = 0; c < static_cast<int>(cards.size()); ++c)
      if (cards[c].event == event) return literal_words(std::string(1, static_cast<char>('A' + c)));
    return literal_words("?");
  };
  for (const auto& [i, j] : e.either_order) out.push_back({"exerciseEitherPair", "", {{"a", letter(i)}, {"b", letter(j)}}});
  return out;
}

}  // namespace geo
