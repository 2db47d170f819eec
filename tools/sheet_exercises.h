// The exercises of a worksheet: which scenes it shows and the order of events that is
// each one's answer.
//
// An exercise is either one of the program's numbered Tests, whose order is its row of
// test_table, or an order of processes chosen on the command line. Parsers return an
// empty string on success and otherwise a message that says what is wrong with the text.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/answer_check.h"
#include "app/process_history.h"

constexpr int TEST_COUNT = 24;  // Tests 1 to 24, rows 1 to 24 of test_table

struct Exercise {
  int test = 0;                        // the Test number, 0 for a chosen order
  ProcessCode sequence[4] = {0, 0, 0, 0};  // oldest first, 0 after the last
  // The number of processes before the first 0: 1 to 4.
  int event_count() const;
};

// The exercise of Test n, 1 <= n <= TEST_COUNT, read from test_table (filled here if it
// is not yet).
Exercise test_exercise(int n);

// "3,7,12": Test numbers, comma separated, each 1 to 24; repeats are kept (the tool then
// keeps each Test once and says so). Appends one
// exercise per number; on an error appends nothing.
std::string parse_test_list(const std::string& list, std::vector<Exercise>& out);

// "s,f,v": one to four processes in time order, comma separated, as initials (s, e, f,
// v) or names (sedimentation, erosion, faulting, volcano), each at most once: one of the
// orders the program builds a scene of its own for.
std::string parse_process_order(const std::string& list, Exercise& out);

// count different Tests drawn from the 24 with the generator seeded by seed, in the
// order drawn. The same count and seed give the same Tests on every machine (the draw
// uses std::mt19937's outputs only). 0 <= count <= TEST_COUNT.
std::vector<Exercise> random_tests(int count, std::uint32_t seed);

// What the answer key says of an exercise beyond its order: the other orders whose block
// looks the same in the sheet's pictures, which a teacher must accept too, with the modes
// that tell them apart on screen; and one line of evidence per pair of its processes.
struct KeyNotes {
  struct LookAlike {
    Exercise order;
    std::string telling;  // "Transparent", "Stripes and Transparent"; "" when no mode does
    int telling_count = 0;  // how many modes telling names
  };
  std::vector<LookAlike> look_alikes;
  std::vector<std::string> evidence;  // "Erosion before Faulting: The fault offsets ..."
};

// Whether the sheet's own pictures of two full orders look the same.
using PicturesAlike = std::function<bool(const Order&, const Order&)>;

// The notes of an exercise. Only an exercise of all four processes has look-alikes (the
// other orders it is compared with are the Tests' rows); every exercise of two or more
// processes has evidence, its pairs in the order oldest first.
// The words are the tools' language's (tools/texts.h).
KeyNotes key_notes(const Exercise& exercise, const PicturesAlike& alike);

// The word for a process code in the tools' language ("Sedimentation"), "" for any other.
std::string process_text(ProcessCode code);
// The label of a display mode (0 Solid, 1 Stripes, 2 Transparent) in the tools' language.
std::string display_mode_text(int mode);
