#include "tools/sheet_layout.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double MARGIN = 42.0;         // about 15 mm on every side
constexpr double TITLE_BLOCK = 128.0;   // title, name line, instructions, legend
constexpr double FOOTER = 14.0;
constexpr double CELL_GAP = 14.0;       // between cells, both ways
constexpr double HEADING = 18.0;
constexpr double CAPTION = 12.0;
constexpr double ANSWER = 22.0;
constexpr double VIEW_GAP = 10.0;       // between the two pictures
constexpr double SPACE = 64.0;          // the box for a sketch or a reason, with its gap,
constexpr double SPACE_SHARE = 0.3;     // or this share of a short cell's height
// The narrowest cell whose answer row stays on one line with its shortest blanks.
constexpr double MIN_CELL_WIDTH = 240.0;

// How the two pictures stand in a cell.
enum class Arrangement { kSideBySide, kStacked };

struct Grid {
  int columns, rows;
  Arrangement arrangement;
};

double space_height(const Box& cell, bool space) { return space ? std::min(SPACE, SPACE_SHARE * cell.height) : 0; }

// The room each of the two pictures has in a cell of the given size (with its caption),
// above the answer row and, with space, the box under it.
Box picture_room(const Box& cell, Arrangement a, int which, bool space) {
  const double top = cell.y + HEADING;
  const double room_height = cell.height - HEADING - ANSWER - space_height(cell, space);
  Box room;
  if (a == Arrangement::kSideBySide) {
    room.width = (cell.width - VIEW_GAP) / 2;
    room.height = room_height - CAPTION;
    room.x = cell.x + which * (room.width + VIEW_GAP);
    room.y = top;
  } else {
    room.width = cell.width;
    room.height = room_height / 2 - CAPTION;
    room.x = cell.x;
    room.y = top + which * (room_height / 2);
  }
  return room;
}

// The largest box of the given aspect centred in room; empty if the room is.
Box fitted(const Box& room, double aspect) {
  Box b;
  if (room.width <= 0 || room.height <= 0) return b;
  b.width = std::min(room.width, room.height * aspect);
  b.height = b.width / aspect;
  b.x = room.x + (room.width - b.width) / 2;
  b.y = room.y + (room.height - b.height) / 2;
  return b;
}

// Cell index of count cells in the grid. A last row that is not full stands centred
// under the others, so the grid has no hole at its end.
Box cell_at(const Box& area, const Grid& g, int index, int count) {
  const int column = index % g.columns, row = index / g.columns;
  Box c;
  c.width = (area.width - (g.columns - 1) * CELL_GAP) / g.columns;
  c.height = (area.height - (g.rows - 1) * CELL_GAP) / g.rows;
  const int in_row = std::min(g.columns, count - row * g.columns);
  const double indent = (g.columns - in_row) * (c.width + CELL_GAP) / 2;
  c.x = area.x + indent + column * (c.width + CELL_GAP);
  c.y = area.y + row * (c.height + CELL_GAP);
  return c;
}

ExerciseBoxes exercise_boxes(const Box& cell, const Grid& g, double aspect, bool space) {
  ExerciseBoxes e;
  e.cell = cell;
  e.heading = {cell.x, cell.y, cell.width, HEADING};
  for (int k = 0; k < 2; ++k) {
    const Box room = picture_room(cell, g.arrangement, k, space);
    e.views[k] = fitted(room, aspect);
    e.captions[k] = {room.x, e.views[k].bottom(), room.width, CAPTION};
  }
  const double below = space_height(cell, space);
  e.answer = {cell.x, cell.bottom() - below - ANSWER, cell.width, ANSWER};
  if (space) e.space = {cell.x, cell.bottom() - below + 4, cell.width, below - 4};
  return e;
}

// The grid that gives the largest pictures in the area, count cells in it.
Grid best_grid(const Box& area, int count, double aspect, bool space) {
  Grid best{1, count, Arrangement::kSideBySide};
  double best_width = -1;
  for (int columns = 1; columns <= 3 && columns <= count; ++columns)
    for (Arrangement a : {Arrangement::kSideBySide, Arrangement::kStacked}) {
      const Grid g{columns, (count + columns - 1) / columns, a};
      if (cell_at(area, g, 0, count).width < MIN_CELL_WIDTH) continue;
      const double width = fitted(picture_room(cell_at(area, g, 0, count), a, 0, space), aspect).width;
      if (width > best_width + 0.5) best_width = width, best = g;
    }
  return best;
}

}  // namespace

bool paper_named(const std::string& name, Paper& out) {
  if (name == "a4") {
    out = {595.276, 841.890};  // 210 x 297 mm
    return true;
  }
  if (name == "letter") {
    out = {612.0, 792.0};  // 8.5 x 11 in
    return true;
  }
  return false;
}

SheetLayout lay_out_sheet(const Paper& paper, int exercise_count, int per_page, double aspect, bool space) {
  SheetLayout s;
  const double content_width = paper.width - 2 * MARGIN;
  s.title_block = {MARGIN, MARGIN, content_width, TITLE_BLOCK};
  s.footer = {MARGIN, paper.height - MARGIN - FOOTER, content_width, FOOTER};
  const double exercises_bottom = s.footer.y - CELL_GAP;
  const Box first_area{MARGIN, s.title_block.bottom() + CELL_GAP, content_width,
                       exercises_bottom - s.title_block.bottom() - CELL_GAP};
  const Box other_area{MARGIN, MARGIN, content_width, exercises_bottom - MARGIN};

  // Full pages share the first page's grid, so their columns line up; a last page with
  // fewer exercises gets the grid that suits their number, so that they fill it rather
  // than stand in a corner of a grid made for more.
  const Grid full = best_grid(first_area, per_page, aspect, space);
  for (int first = 0; first < exercise_count; first += per_page) {
    const Box& area = s.pages.empty() ? first_area : other_area;
    const int count = std::min(per_page, exercise_count - first);
    const Grid g = count == per_page ? full : best_grid(area, count, aspect, space);
    std::vector<ExerciseBoxes> page;
    for (int k = 0; k < count; ++k) page.push_back(exercise_boxes(cell_at(area, g, k, count), g, aspect, space));
    s.pages.push_back(page);
  }
  return s;
}
