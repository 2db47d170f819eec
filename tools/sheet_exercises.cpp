/*
 * Turns command-line text or a random seed into exercises, and collects the answer key's notes for
 * one exercise. The two parsers work on a local value and touch the caller's only once the whole
 * text has passed. Test orders come from the shared test_table, which is filled on first need.
 * key_notes finds the look-alikes before the evidence, because they decide how an evidence line is
 * worded or whether it appears.
 */
#include "tools/sheet_exercises.h"

#include <random>

#include "app/presets.h"
#include "tools/option_reader.h"
#include "tools/texts.h"

namespace {

// Empty pieces are kept, so "3,,7" gives "3", "" and "7", and an empty list gives one empty item.
// The parsers rely on this to report an empty place.
std::vector<std::string> comma_items(const std::string& list) {
  std::vector<std::string> items;
  size_t start = 0;
  for (;;) {
    const size_t comma = list.find(',', start);
    items.push_back(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return items;
    start = comma + 1;
  }
}

// A draw from 0..bound-1 that takes whole outputs of the generator, so that it is the
// same with every standard library (unlike std::uniform_int_distribution).
std::uint32_t draw_below(std::mt19937& generator, std::uint32_t bound) {
  // The limit is a multiple of bound, so every remainder is equally likely. For bound 24 it is
  // 4294967280, and the 16 outputs from there up are drawn again. bound must not be 0.
  const std::uint32_t limit = 0xFFFFFFFFu - 0xFFFFFFFFu % bound;
  for (;;) {
    const std::uint32_t r = generator();
    if (r < limit) return r % bound;
  }
}

}  // namespace

int Exercise::event_count() const {
  int n = 0;
  while (n < 4 && sequence[n] != PROCESS_NONE) ++n;
  return n;
}

Exercise test_exercise(int n) {
  // The first entry of row 1 doubles as the sign that the table has been filled.
  if (test_table[1][0] == PROCESS_NONE) fill_test_table();
  Exercise e;
  e.test = n;
  for (int k = 0; k < 4; ++k) e.sequence[k] = test_table[test_row(n)][k];
  return e;
}

std::string parse_test_list(const std::string& list, std::vector<Exercise>& out) {
  std::vector<Exercise> parsed;
  for (const std::string& item : comma_items(list)) {
    if (item.empty()) return "an empty place in '" + list + "'";
    long long n = 0;
    // Only a number outside the range gets "Test " before its message, so the item is read again
    // to learn which kind of problem it has.
    if (const std::string problem = number_problem(item, 1, TEST_COUNT, n); !problem.empty())
      return read_number(item, 1, TEST_COUNT, n) == Number::OUT_OF_RANGE ? "Test " + problem : problem;
    parsed.push_back(test_exercise(static_cast<int>(n)));
  }
  out.insert(out.end(), parsed.begin(), parsed.end());
  return "";
}

std::string parse_process_order(const std::string& list, Exercise& out) {
  const std::vector<std::string> items = comma_items(list);
  if (items.size() > 4) return "'" + list + "' has more than four processes";
  Exercise e;
  for (size_t k = 0; k < items.size(); ++k) {
    if (items[k].empty()) return "an empty place in '" + list + "'";
    const ProcessCode code = process_named(items[k]);
    if (code == PROCESS_NONE) return "'" + items[k] + "' is not a process (s, e, f or v)";
    // Codes are compared, not the typed words, so "s,sedimentation" counts as a repeat.
    for (size_t j = 0; j < k; ++j)
      if (e.sequence[j] == code) return "'" + list + "' has " + process_word(code) + " twice";
    e.sequence[k] = code;
  }
  // e.test is still 0 here, which marks the order as chosen rather than a numbered Test.
  out = e;
  return "";
}

std::vector<Exercise> random_tests(int count, std::uint32_t seed) {
  int numbers[TEST_COUNT];
  for (int k = 0; k < TEST_COUNT; ++k) numbers[k] = k + 1;
  std::mt19937 generator(seed);
  std::vector<Exercise> drawn;
  // The first count places of a Fisher-Yates shuffle.
  for (int k = 0; k < count && k < TEST_COUNT; ++k) {
    // Places before k are already drawn, so picking from k to the end cannot repeat a Test. With k
    // = 2 the draw is 0..21 and pick is 2..23.
    const int pick = k + static_cast<int>(draw_below(generator, static_cast<std::uint32_t>(TEST_COUNT - k)));
    std::swap(numbers[k], numbers[pick]);
    drawn.push_back(test_exercise(numbers[k]));
  }
  return drawn;
}

std::string process_text(ProcessCode code) {
  // Indexed by process code, so the entries must stay in the order of the codes; the empty first
  // one only fills place 0.
  static const char* const IDS[] = {"", "wordSedimentation", "wordErosion", "wordFaulting", "wordVolcano"};
  return code >= PROCESS_SEDIMENTATION && code <= PROCESS_VOLCANO ? text(IDS[code]) : "";
}

std::string display_mode_text(int mode) {
  static const char* const IDS[DISPLAY_MODES] = {"solid", "stripes", "transparent"};
  return mode >= 0 && mode < DISPLAY_MODES ? text(IDS[mode]) : "";
}

KeyNotes key_notes(const Exercise& exercise, const PicturesAlike& alike) {
  if (test_table[1][0] == PROCESS_NONE) fill_test_table();
  KeyNotes notes;
  const Order order{exercise.sequence[0], exercise.sequence[1], exercise.sequence[2], exercise.sequence[3]};
  if (is_full_order(order)) {
    for (int row = 1; row < TEST_ROWS; ++row) {
      const Order other{test_table[row][0], test_table[row][1], test_table[row][2], test_table[row][3]};
      // The exercise's own row is skipped before alike is asked, so an order is never listed as
      // its own look-alike.
      if (other == order || !alike(order, other)) continue;
      KeyNotes::LookAlike a;
      for (int k = 0; k < 4; ++k) a.order.sequence[k] = other[k];
      std::vector<std::string> modes;
      for (int m = 0; m < DISPLAY_MODES; ++m)
        if (told_apart(order, other, m)) modes.push_back(display_mode_text(m));
      a.telling = list_text(modes);
      a.telling_count = static_cast<int>(modes.size());
      notes.look_alikes.push_back(a);
    }
  }
  const int n = exercise.event_count();
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      // A pair without a rule gives no evidence line.
      const EvidenceRule* r = evidence_rule_in(order, order[i], order[j]);
      if (r == nullptr) continue;
      std::string evidence = text("evidence." + evidence_key(*r));
      // An order the sheet's pictures cannot tell from this one that swaps the pair: what
      // shows the pair's order is not in those pictures, so the line names the modes that
      // show it on screen, or is left out where none does.
      if (r->only_mode < 0) {
        bool hidden = false, shown_nowhere = false;
        std::string modes;
        for (const KeyNotes::LookAlike& a : notes.look_alikes) {
          int pi = -1, pj = -1;
          for (int k = 0; k < 4; ++k) {
            if (a.order.sequence[k] == order[i]) pi = k;
            if (a.order.sequence[k] == order[j]) pj = k;
          }
          // A look-alike that keeps the pair's order does not hide it. For s,e,f,v against
          // s,f,e,v, the pair e,f has pi 2 and pj 1 and counts as hidden, while s,e has 0 and 2
          // and is passed over.
          if (pi < pj) continue;
          hidden = true;
          if (a.telling_count == 0) shown_nowhere = true;
          else if (modes.empty()) modes = a.telling;
        }
        if (shown_nowhere) continue;
        if (hidden) evidence = text("sheet.seenOnlyIn", {{"modes", modes}, {"evidence", evidence}});
      }
      notes.evidence.push_back(text("sheet.before", {{"earlier", process_text(order[i])},
                                                      {"later", process_text(order[j])},
                                                      {"evidence", evidence}}));
    }
  }
  return notes;
}
