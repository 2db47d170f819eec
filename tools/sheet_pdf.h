// Drawing a worksheet and its answer key with cairo, and making the pages into a PDF.
//
// Text is set in DejaVu Sans with pango, which shapes any script; where DejaVu has no
// glyph for a character, fontconfig picks another installed font that has one, and the
// fonts used are embedded in the PDF. The title and the subtitle stand on one line as
// large as they fit, else on two lines broken between words, else smaller. Pictures are embedded at their own pixel size, scaled to their
// boxes, so their print resolution is their pixel width over the box's width in inches.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

#include "tools/picture.h"
#include "tools/sheet_exercises.h"
#include "tools/sheet_layout.h"

struct SheetWords {
  std::string title;
  std::string subtitle;  // may be empty: no class/date line
  std::string key_note;  // under the key's title, e.g. how the Tests were drawn; may be empty
  // "Stratoscope Test N" beside an exercise of the student's sheet (the key names the Test
  // whatever this says): off when the Tests' published answers would give it away.
  bool test_labels = true;
};

// The picture of one exercise's view: 0 the start-up view, 1 turned half round.
using DrawView = std::function<Picture(const Exercise&, int view)>;

// The worksheet's pages: the title block and legend on the first, the exercises in the
// layout's cells, a footer with the page number on each. One page per layout page, each
// ended with cairo_show_page. pages_after is added to the page count the footers show
// (the key's pages when they follow in the same file). gray: the legend in the grey-safe
// look of a black-and-white print (tools/sheet_gray.h), as the pictures then are.
void draw_worksheet(cairo_t* cr, const SheetLayout& layout, const SheetWords& words,
                    const std::vector<Exercise>& exercises, const DrawView& draw_view, int pages_after,
                    bool gray = false);

// The answer key: each exercise's number and its order of events in words, oldest first,
// then from its notes (one per exercise, or none) the orders to accept too and a line of
// evidence per pair of its processes; as many pages as it takes, each ended with
// cairo_show_page. Returns the page count. first_page is the number of its first page in
// the footer, of total pages.
int draw_answer_key(cairo_t* cr, const Paper& paper, const SheetWords& words, const std::vector<Exercise>& exercises,
                    const std::vector<KeyNotes>& notes, int first_page, int total_pages);

// The number of pages draw_answer_key takes for these exercises and notes.
int answer_key_pages(const Paper& paper, const std::vector<Exercise>& exercises, const std::vector<KeyNotes>& notes);

// Makes the pages draw makes, at the paper's size, into out as a PDF titled title (its
// document information). False if cairo failed.
bool make_pdf(std::string& out, const Paper& paper, const std::string& title,
               const std::function<void(cairo_t*)>& draw);

// The answer row's text for an exercise: "oldest → youngest: 1 ____ 2 ____ ..." with one
// blank per event, each blank_length underscores.
std::string answer_line(int events, int blank_length);

// The key's line for an exercise: "oldest → youngest: 1 Sedimentation 2 Erosion ...".
std::string answer_in_words(const Exercise& exercise);

// The characters of text (UTF-8) that no installed font can draw, as "U+E000 'x', ...";
// empty when every one can be drawn.
std::string undrawable_characters(const std::string& text);

// What keeps the title or the subtitle from being printed in the title block (a character
// no font draws; too long for two lines at the smallest size), with the option it is
// about in option; "" when both can be.
std::string words_problem(const Box& title_block, const SheetWords& words, std::string& option);
