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
// The narrowest cell whose answer row stays on one line with its shortest blanks.
constexpr double MIN_CELL_WIDTH = 240.0;

// How the two pictures stand in a cell.
enum class Arrangement { kSideBySide, kStacked };

struct Grid {
  int columns, rows;
  Arrangement arrangement;
};

// The room each of the two pictures has in a cell of the given size (with its caption).
Box picture_room(const Box& cell, Arrangement a, int which) {
  const double top = cell.y + HEADING;
  const double room_height = cell.height - HEADING - ANSWER;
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

Box cell_at(const Box& area, const Grid& g, int index) {
  const int column = index % g.columns, row = index / g.columns;
  Box c;
  c.width = (area.width - (g.columns - 1) * CELL_GAP) / g.columns;
  c.height = (area.height - (g.rows - 1) * CELL_GAP) / g.rows;
  c.x = area.x + column * (c.width + CELL_GAP);
  c.y = area.y + row * (c.height + CELL_GAP);
  return c;
}

ExerciseBoxes exercise_boxes(const Box& cell, const Grid& g, double aspect) {
  ExerciseBoxes e;
  e.cell = cell;
  e.heading = {cell.x, cell.y, cell.width, HEADING};
  for (int k = 0; k < 2; ++k) {
    const Box room = picture_room(cell, g.arrangement, k);
    e.views[k] = fitted(room, aspect);
    e.captions[k] = {room.x, e.views[k].bottom(), room.width, CAPTION};
  }
  e.answer = {cell.x, cell.bottom() - ANSWER, cell.width, ANSWER};
  return e;
}

// The grid that gives the largest pictures in the area, per_page cells in it.
Grid best_grid(const Box& area, int per_page, double aspect) {
  Grid best{1, per_page, Arrangement::kSideBySide};
  double best_width = -1;
  for (int columns = 1; columns <= 3 && columns <= per_page; ++columns)
    for (Arrangement a : {Arrangement::kSideBySide, Arrangement::kStacked}) {
      const Grid g{columns, (per_page + columns - 1) / columns, a};
      if (cell_at(area, g, 0).width < MIN_CELL_WIDTH) continue;
      const double width = fitted(picture_room(cell_at(area, g, 0), a, 0), aspect).width;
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

SheetLayout lay_out_sheet(const Paper& paper, int exercise_count, int per_page, double aspect) {
  SheetLayout s;
  const double content_width = paper.width - 2 * MARGIN;
  s.title_block = {MARGIN, MARGIN, content_width, TITLE_BLOCK};
  s.footer = {MARGIN, paper.height - MARGIN - FOOTER, content_width, FOOTER};
  const double exercises_bottom = s.footer.y - CELL_GAP;
  const Box first_area{MARGIN, s.title_block.bottom() + CELL_GAP, content_width,
                       exercises_bottom - s.title_block.bottom() - CELL_GAP};
  const Box other_area{MARGIN, MARGIN, content_width, exercises_bottom - MARGIN};

  const Grid g = best_grid(first_area, per_page, aspect);
  for (int first = 0; first < exercise_count; first += per_page) {
    const Box& area = s.pages.empty() ? first_area : other_area;
    std::vector<ExerciseBoxes> page;
    for (int k = 0; k < per_page && first + k < exercise_count; ++k)
      page.push_back(exercise_boxes(cell_at(area, g, k), g, aspect));
    s.pages.push_back(page);
  }
  return s;
}
