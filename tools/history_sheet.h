// Worksheets of generated exercises: one sheet per student, each with exercises of its
// own from one series, and one answer key for all of them.
//
// Student s (1 to K) gets exercises (s - 1) * N + 1 to s * N of the series: the same seed
// and difficulty give the same sheets, in the page too (exercise n of series S is the
// page's "#exercise=S&level=...&n=n", or "&events=E" for chosen events). Each exercise shows its block from the start-up
// view and turned half round, in Stripes, and its event cards, lettered as the page deals
// them; the answer row takes the letters in time order. Each sheet starts on a page of
// its own, with its number in the title block and the footers.
#pragma once

#include <cstdint>
#include <string>

#include "history/generator.h"
#include "tools/sheet_layout.h"
#include "tools/sheet_pdf.h"

struct HistorySheets {
  int histories = 0;  // exercises per sheet
  int students = 1;   // sheets
  std::uint64_t seed = 0;
  int series = 1;  // the series code (geo::series_exercise): a difficulty or chosen events
  SheetWords words;
  Paper paper{};
  int per_page = 2;
  bool space = false;
};

// The words of a difficulty: "easy", "medium", "hard"; false for any other.
bool difficulty_named(const std::string& word, geo::Difficulty& out);
const char* difficulty_word(geo::Difficulty level);

// The exercise number (in the series) of student s's exercise i, both from 1.
int series_number(const HistorySheets& s, int student, int exercise);

// Draws every sheet (into sheets) and the key (into key, or after the sheets when key is
// null), the pictures in the tool window, which is opened here (program: argv[0]). False
// if cairo failed.
bool make_history_sheets(const char* program, const HistorySheets& s, std::string& sheets, std::string* key);
