// Where everything of a worksheet stands on its pages, in PDF points (1/72 inch) from the
// top left corner of the page.
//
// Every page has the same margins and a footer line; the first page also has the title
// block (title, name and class line, instructions, colour legend) above its exercises.
// The exercises stand in a grid of equal cells that fills what is left of each page; one
// grid, the one that gives the largest pictures on the first page, serves every full
// page, so the columns line up from page to page. A last page with fewer exercises gets
// the grid that suits their number, and a last row that is not full stands centred: no
// lone small cell in a corner, no hole at the end of the grid.
#pragma once

#include <string>
#include <vector>

struct Paper {
  double width, height;
};

// False for anything but "a4" and "letter".
bool paper_named(const std::string& name, Paper& out);

struct Box {
  double x = 0, y = 0, width = 0, height = 0;
  double right() const { return x + width; }
  double bottom() const { return y + height; }
};

// One exercise's cell and its parts: the heading row with its number, the two pictures
// (start-up view, turned half round) with a caption row under each, the answer row, and
// with room to reason a box under it for a sketch or what tells the order (else empty).
struct ExerciseBoxes {
  Box cell, heading, views[2], captions[2], answer, space;
};

struct SheetLayout {
  Box title_block;  // on the first page only
  Box footer;       // on every page
  std::vector<std::vector<ExerciseBoxes>> pages;  // each page's exercises, in order
};

constexpr int MIN_PER_PAGE = 1, MAX_PER_PAGE = 6;

// Lays out exercise_count exercises, per_page to a page (MIN_PER_PAGE..MAX_PER_PAGE),
// for pictures of width / height picture_aspect (> 0). A picture box has exactly that
// aspect and is centred in the room it has. exercise_count 0 gives no pages of
// exercises. space: a box under each answer row (ExerciseBoxes::space).
SheetLayout lay_out_sheet(const Paper& paper, int exercise_count, int per_page, double picture_aspect,
                          bool space = false);
