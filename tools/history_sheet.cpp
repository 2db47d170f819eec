/*
 * Generates exercises for every student, draws them as worksheets with pictures from the tool
 * window, and writes the sheets and their answer key as PDF bytes. make_history_sheets runs the
 * steps: exercises first, then a trial picture that gives the page layout and the window size,
 * then the key's page breaks, and last the drawing. The key is paginated before the first page is
 * drawn because the footers print the page total. Key blocks point into the exercises and view_of
 * knows a history by its address, so the exercises must not move or change until the last page is
 * drawn.
 */
#include "tools/history_sheet.h"

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "app/startup.h"
#include "history/exercise_check.h"
#include "render/renderer.h"
#include "tools/history_view.h"
#include "tools/scene_view.h"
#include "tools/sheet_cairo.h"
#include "tools/sheet_pdf.h"
#include "tools/texts.h"

namespace {

constexpr double INK = 0.1, MUTED = 0.4;
constexpr double TARGET_DPI = 216.0;  // as the recipes' sheets: above the 200 dpi wanted
constexpr int HALF_ROUND = 40;
constexpr int PICTURE_MARGIN = 4;
constexpr double KEY_MARGIN = 42.0, KEY_TOP = 96.0, KEY_LINE = 25.0;  // the two rows of an exercise before its evidence


SheetTextLayout layout_of(cairo_t* cr, const std::string& text, double size, bool bold, double width = 0) {
  return sheet_text_layout(cr, text, size, bold, width);
}

double width_of(cairo_t* cr, const std::string& text, double size, bool bold = false) {
  PangoRectangle logical;
  // The temporary layout lives until the end of this statement, so its raw pointer holds for the
  // call. Pango measures in units of 1/1024 point (PANGO_SCALE): a logical width of 20480 comes
  // back as 20.
  pango_layout_get_extents(layout_of(cr, text, size, bold).get(), nullptr, &logical);
  return static_cast<double>(logical.width) / PANGO_SCALE;
}

// Text with its first baseline at y; wrapped at width when width > 0. Returns its height.
double text(cairo_t* cr, double x, double y, const std::string& t, double size, bool bold = false, double width = 0) {
  SheetTextLayout l = layout_of(cr, t, size, bold, width);
  // Pango draws a layout from its top left corner, so the start is moved up by the first line's
  // baseline. With y = 100 and a baseline 9 points below the top, the layout starts at 91.
  cairo_move_to(cr, x, y - static_cast<double>(pango_layout_get_baseline(l.get())) / PANGO_SCALE);
  pango_cairo_show_layout(cr, l.get());
  PangoRectangle logical;
  pango_layout_get_extents(l.get(), nullptr, &logical);
  return static_cast<double>(logical.height) / PANGO_SCALE;
}

void text_right(cairo_t* cr, double right, double y, const std::string& t, double size, bool bold = false) {
  text(cr, right - width_of(cr, t, size, bold), y, t, size, bold);
}

// A fault's or dike's card picture, as the page draws it: the block from above (front
// edge at the bottom), the plane's trace at mid-height, a tick toward its dip.
void trace_square(cairo_t* cr, double x, double y, double size, const geo::Event& e) {
  cairo_save(cr);
  cairo_set_line_width(cr, 0.5);
  grey(cr, 0.35);
  // The frame is stroked before its path becomes the clip, so the outer half of its line is kept.
  // The save and restore around the drawing are what remove the clip again for the caller.
  cairo_rectangle(cr, x, y, size, size);
  cairo_stroke_preserve(cr);
  cairo_clip(cr);
  const double a = e.values[geo::param::STRIKE] * M_PI / 180.0;
  // Unit vectors in the block's (x, z) plane, at right angles to each other. Strike 0 gives along
  // = (0, 1) and dip = (1, 0): with position 0.2 the trace runs up the square at x = 0.7 and the
  // tick reaches x = 0.88. Strike 90 gives along = (1, 0) and dip = (0, -1), a level trace with
  // its tick pointing down.
  const double along[2] = {std::sin(a), std::cos(a)}, dip[2] = {std::cos(a), -std::sin(a)};
  const double p = e.values[geo::param::POSITION];
  const double cx = 0.5 + p * dip[0], cz = 0.5 + p * dip[1];
  auto at = [&](double px, double pz, double& u, double& v) {
    u = x + px * size;
    // Cairo's y grows downward, so z is turned over: z = 0 lands on the square's bottom edge and z
    // = 1 on its top edge.
    v = y + (1 - pz) * size;
  };
  double u, v;
  if (e.kind == geo::EventKind::volcano) grey(cr, 0.2);
  else cairo_set_source_rgb(cr, 0.8, 0, 0);
  cairo_set_line_width(cr, size / 10);
  // Two block widths each way overshoot the square at any strike, as its diagonal is only about
  // 1.41 long. The clip trims the ends at the frame.
  at(cx - 2 * along[0], cz - 2 * along[1], u, v);
  cairo_move_to(cr, u, v);
  at(cx + 2 * along[0], cz + 2 * along[1], u, v);
  cairo_line_to(cr, u, v);
  cairo_stroke(cr);
  at(cx, cz, u, v);
  cairo_move_to(cr, u, v);
  at(cx + 0.18 * dip[0], cz + 0.18 * dip[1], u, v);
  cairo_line_to(cr, u, v);
  cairo_stroke(cr);
  cairo_restore(cr);
}

struct SheetExercise {
  geo::Exercise exercise;
  std::vector<geo::Card> cards;
  int number = 0;  // in the series
};

// The card line: "A Faulting [square]   B Sedimentation (green) ...", as large as fits.
void draw_cards(cairo_t* cr, double x, double y, double right, const SheetExercise& e) {
  // A card's letter is its place in the list, the same rule as key_evidence follows, so reordering
  // the cards changes the sheet and the key together.
  auto piece = [&](const geo::Card& c, int k) {
    const geo::EventKind kind = e.exercise.history[c.event].kind;
    // The :: is needed: inside this namespace the plain name text is the drawing function above,
    // which hides the global one that looks up words by their id.
    const std::string label = ::text(std::string("kind.") + geo::kind_info(kind).word);
    return std::string(1, static_cast<char>('A' + k)) + " " + label + (c.which_id.empty() ? "" : " (" + ::text(c.which_id) + ")");
  };
  // Tries 9 points down to 5 in half steps, which doubles hold exactly, so 5.0 is reached and is
  // drawn even if the line is still too long. The measuring loop must add up the same advances as
  // the drawing loop below it.
  for (double size = 9.0; size >= 5.0; size -= 0.5) {
    const double gap = size * 1.6, square = size * 1.5;
    double w = 0;
    for (std::size_t k = 0; k < e.cards.size(); ++k) {
      w += width_of(cr, piece(e.cards[k], static_cast<int>(k)), size) + gap;
      if (e.cards[k].needs_picture) w += square + size * 0.3;
    }
    // The gap after the last card takes no room. At size 9, labels 60, 80 and 70 wide with one
    // picture need 210 + 2 * 14.4 + 13.5 + 2.7 = 255 points, so they fit when right - x is 260.
    if (w - gap > right - x && size > 5.0) continue;
    double at = x;
    for (std::size_t k = 0; k < e.cards.size(); ++k) {
      grey(cr, INK);
      const std::string t = piece(e.cards[k], static_cast<int>(k));
      text(cr, at, y, t, size);
      at += width_of(cr, t, size);
      if (e.cards[k].needs_picture) {
        at += size * 0.3;
        // Four fifths of the square stand above the baseline, which centres it roughly on the
        // letters: at size 9 that is 10.8 points above and 2.7 below.
        trace_square(cr, at, y - square * 0.8, square, e.exercise.history[e.cards[k].event]);
        at += square;
      }
      at += gap;
    }
    return;
  }
}

// The colours of the blocks on one line, baseline at y: the base rock's stripes, the
// sediments' colours in the alphabet's order, which tells nothing of the order they were
// laid in, volcanic rock and water.
void draw_legend(cairo_t* cr, double x, double y, double width) {
  struct Swatch {
    std::string label;
    double rgb[3];
    bool stripes;
  };
  std::vector<Swatch> swatches = {{::text("sheet.baseRock"), {1, 1, 0}, true}};
  for (int unit : {1, 2, 0, 3}) {  // green, ochre, red, violet
    Swatch sw{::text("sheetHistories.sediment", {{"colour", ::text(std::string("colour.") + geo::sediment_colour_word(unit))}}),
              {},
              false};
    geo::sediment_colour(unit, sw.rgb);
    swatches.push_back(sw);
  }
  swatches.push_back({::text("sheet.volcanicRock"), {0.3, 0.3, 0.3}, false});
  swatches.push_back({::text("sheet.water"), {0.4, 0.7, 0.8}, false});
  // As large as fits the width, up to 8 points: some languages' words are longer.
  double size = 8.0;
  for (;; size -= 0.25) {
    double w = 0;
    // The advance per swatch, which has to match the one in the drawing loop: a 16 point box, 4
    // points of air, the label and 12 points to the next box. Only the label shrinks with the
    // size, so seven swatches take 7 * 32 - 12 = 212 points besides their words; a width of 500
    // leaves 288 for those.
    for (const Swatch& sw : swatches) w += 20 + width_of(cr, sw.label, size) + 12;
    if (w - 12 <= width || size <= 5.0) break;
  }
  double at = x;
  for (const Swatch& sw : swatches) {
    cairo_set_source_rgb(cr, sw.rgb[0], sw.rgb[1], sw.rgb[2]);
    cairo_rectangle(cr, at, y - 8, 16, 9);
    cairo_fill(cr);
    if (sw.stripes) {
      grey(cr, 0.0);
      for (int k = 0; k < 3; ++k) {
        // Black bars 1.5 points thick at 1.5, 4.5 and 7.5 from the top leave yellow bars as thick
        // between them, and the last one ends exactly at the 9 point box's lower edge.
        cairo_rectangle(cr, at, y - 8 + 3 * k + 1.5, 16, 1.5);
        cairo_fill(cr);
      }
    }
    grey(cr, 0.35);
    cairo_set_line_width(cr, 0.5);
    cairo_rectangle(cr, at, y - 8, 16, 9);
    cairo_stroke(cr);
    grey(cr, INK);
    text(cr, at + 20, y, sw.label, size);
    at += 20 + width_of(cr, sw.label, size) + 12;
  }
}

void draw_title_block(cairo_t* cr, const Box& b, const HistorySheets& s, int student) {
  grey(cr, INK);
  const std::string number =
      ::text("sheetHistories.sheetOf", {{"n", std::to_string(student)}, {"of", std::to_string(s.students)}});
  text_right(cr, b.right(), b.y + 20, number, 14, true);
  cairo_save(cr);
  // Cuts a long title 16 points short of the sheet number instead of letting the two overprint.
  // The number is measured at the size and weight it was drawn with; the subtitle is kept clear of
  // the name field in the same way.
  cairo_rectangle(cr, b.x, b.y, b.width - width_of(cr, number, 14, true) - 16, 30);
  cairo_clip(cr);
  text(cr, b.x, b.y + 20, s.words.title, 20, true);
  cairo_restore(cr);
  const std::string name = ::text("sheet.name");
  text_right(cr, b.right(), b.y + 44, name, 11);
  if (!s.words.subtitle.empty()) {
    cairo_save(cr);
    cairo_rectangle(cr, b.x, b.y + 30, b.width - width_of(cr, name, 11) - 16, 20);
    cairo_clip(cr);
    text(cr, b.x, b.y + 44, s.words.subtitle, 11);
    cairo_restore(cr);
  }
  cairo_set_line_width(cr, 0.8);
  cairo_move_to(cr, b.x, b.y + 54);
  cairo_line_to(cr, b.right(), b.y + 54);
  cairo_stroke(cr);
  // The instructions grow downward as they wrap while the legend hangs from the bottom of the box,
  // and neither is checked against the other, so the box must be high enough for the longest
  // translation.
  text(cr, b.x, b.y + 68, ::text("sheetHistories.instructions"), 8.5, false, b.width);
  draw_legend(cr, b.x, b.bottom() - 4, b.width);
}

void draw_footer(cairo_t* cr, const Box& b, const std::string& left, int page, int pages) {
  grey(cr, MUTED);
  const std::string number = ::text("sheet.page", {{"n", std::to_string(page)}, {"pages", std::to_string(pages)}});
  text_right(cr, b.right(), b.bottom() - 2, number, 8);
  text(cr, b.x, b.bottom() - 2, left, 8);
}

// Makes the images of a history once and keeps them for the next call, so asking for both views of
// one block in a row costs one set of images. The cache compares addresses, not contents: a
// history must not be changed or replaced at the same address between calls.
Picture view_of(const geo::History& h, int view) {
  static const geo::History* drawn = nullptr;
  static HistoryImages images;
  if (drawn != &h) {
    images = history_images(h, DISPLAY_STRIPES, -1.0);
    drawn = &h;
  }
  SceneView v;
  v.mode = DISPLAY_STRIPES;
  v.turn = view == 0 ? 0 : HALF_ROUND;
  return trimmed(draw_history_view(images, v), PICTURE_MARGIN);
}

// The key: a block per exercise of every sheet, the sheets one after the other. A block is
// the letters in time order and the either-way pairs, the principles under them, and a
// line of evidence for every pair whose order shows, as the page words it.
constexpr double EVIDENCE_SIZE = 7.5, EVIDENCE_INDENT = 130.0;

// One exercise's entry in the key, with the measurements key_pages took and draw_key advances by.
// The exercise is not owned, and heights runs parallel to evidence.
struct KeyBlock {
  const SheetExercise* exercise;
  int student, index;
  std::vector<std::string> evidence;
  std::vector<double> heights;  // each evidence line's height, wrapped
  double height;
};

// For every pair of events whose order shows, oldest pair first: "C before A: " and the
// evidence for it, in the sheet's language.
std::vector<std::string> key_evidence(const SheetExercise& e) {
  std::vector<std::string> out;
  const int n = static_cast<int>(e.exercise.history.size());
  auto letter = [&](int event) {
    for (std::size_t c = 0; c < e.cards.size(); ++c)
      if (e.cards[c].event == event) return std::string(1, static_cast<char>('A' + c));
    return std::string("?");
  };
  // An event's index is its place in time, so i < j means i is the older one. The either-way pairs
  // must hold the smaller index first to be found here. Four events make six pairs; with one of
  // them either way, five lines come out.
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      const std::pair<int, int> pair{i, j};
      if (std::find(e.exercise.either_order.begin(), e.exercise.either_order.end(), pair) != e.exercise.either_order.end())
        continue;
      out.push_back(::text("sheet.before", {{"earlier", letter(i)},
                                          {"later", letter(j)},
                                          {"evidence", worded(geo::order_evidence_words(e.exercise.history, e.cards, i, j))}}));
    }
  }
  return out;
}

double evidence_width(const Paper& paper) { return paper.width - 2 * KEY_MARGIN - EVIDENCE_INDENT; }

// The blocks, measured with pango (a PDF surface that writes nothing), page by page.
std::vector<std::vector<KeyBlock>> key_pages(const HistorySheets& s,
                                             const std::vector<std::vector<SheetExercise>>& sheets) {
  cairo_surface_t* surface = cairo_pdf_surface_create(nullptr, s.paper.width, s.paper.height);
  cairo_t* cr = cairo_create(surface);
  // What the blocks may fill between the heading and the lower margin: a page 842 points high
  // gives 842 - 96 - 84 = 662.
  const double room = s.paper.height - KEY_TOP - 2 * KEY_MARGIN;
  std::vector<std::vector<KeyBlock>> pages(1);
  double used = 0;
  for (std::size_t k = 0; k < sheets.size(); ++k) {
    for (std::size_t i = 0; i < sheets[k].size(); ++i) {
      const SheetExercise& e = sheets[k][i];
      KeyBlock b{&e, static_cast<int>(k) + 1, static_cast<int>(i) + 1, key_evidence(e), {},
                 KEY_LINE};
      for (const std::string& line : b.evidence) {
        // Measured with the size and width draw_key draws with; if one of them changes alone, the
        // blocks overlap or drift apart.
        SheetTextLayout l = layout_of(cr, line, EVIDENCE_SIZE, false, evidence_width(s.paper));
        PangoRectangle logical;
        pango_layout_get_extents(l.get(), nullptr, &logical);
        b.heights.push_back(static_cast<double>(logical.height) / PANGO_SCALE);
        b.height += b.heights.back();
      }
      b.height += 6;  // a gap to the next block
      // A block is never split. With 600 of 662 points used, a block of 25 + 45 + 6 = 76 opens a
      // new page. The test for an empty page lets a block taller than a whole page have one to
      // itself without a blank page before it.
      if (used + b.height > room && !pages.back().empty()) {
        pages.emplace_back();
        used = 0;
      }
      used += b.height;
      pages.back().push_back(std::move(b));
    }
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return pages;
}

void draw_key(cairo_t* cr, const HistorySheets& s, const std::vector<std::vector<KeyBlock>>& pages, int first_page,
              int total_pages) {
  const Box footer{KEY_MARGIN, s.paper.height - KEY_MARGIN - 14, s.paper.width - 2 * KEY_MARGIN, 14};
  const double right = s.paper.width - KEY_MARGIN;
  // Codes from CHOSEN_SERIES up hold a number of events and a folds flag: the offset is twice the
  // number, plus one with folds. An offset of 9 gives "&events=4&folds=1" and 8 gives "&events=4".
  // A negative offset is a difficulty and is named by its words.
  const int chosen = s.series - geo::CHOSEN_SERIES;
  const std::string link = chosen >= 0 ? "&events=" + std::to_string(chosen / 2) + (chosen % 2 ? "&folds=1" : "")
                                       : "&level=" + geo::series_words(s.series);
  const std::string level =
      chosen >= 0 ? ::text(chosen % 2 ? "sheetHistories.eventsFolds" : "sheetHistories.events", {{"n", std::to_string(chosen / 2)}})
                  : ::text("sheetHistories." + geo::series_words(s.series));
  const std::string note = ::text(s.students == 1 ? "sheetHistories.noteOne" : "sheetHistories.noteMany",
                                {{"seed", std::to_string(s.seed)},
                                 {"level", level},
                                 {"sheets", std::to_string(s.students)},
                                 {"exercises", std::to_string(s.histories)},
                                 {"link", "#exercise=" + std::to_string(s.seed) + link + "&n=..."}});
  for (std::size_t page = 0; page < pages.size(); ++page) {
    grey(cr, INK);
    text(cr, KEY_MARGIN, KEY_MARGIN + 18, ::text("sheetHistories.keyHeading"), 18, true);
    text(cr, KEY_MARGIN, KEY_MARGIN + 38, s.words.title, 11);
    grey(cr, MUTED);
    text_right(cr, right, KEY_MARGIN + 38, note, 7.5);
    cairo_set_line_width(cr, 0.8);
    grey(cr, INK);
    cairo_move_to(cr, KEY_MARGIN, KEY_MARGIN + 46);
    cairo_line_to(cr, right, KEY_MARGIN + 46);
    cairo_stroke(cr);
    double y = KEY_TOP + KEY_MARGIN;
    for (const KeyBlock& b : pages[page]) {
      const SheetExercise& e = *b.exercise;
      grey(cr, INK);
      text(cr, KEY_MARGIN, y,
           ::text("sheetHistories.keyLine", {{"n", std::to_string(b.student)}, {"exercise", std::to_string(b.index)}}), 9.5,
           true);
      text(cr, KEY_MARGIN + EVIDENCE_INDENT, y, geo::key_letters(e.exercise, e.cards), 9.5);
      std::string either;
      for (const geo::Words& w : geo::key_either_way_words(e.exercise, e.cards)) either += (either.empty() ? "" : "; ") + worded(w);
      text(cr, KEY_MARGIN + 215, y, either, 9);
      std::string names;
      for (std::size_t p = 0; p < e.exercise.principles.size(); ++p)
        names += (p == 0 ? "" : ", ") + ::text(geo::principle_id(e.exercise.principles[p]));
      const std::string principles = ::text("sheetHistories.needs", {{"principles", names}});
      grey(cr, MUTED);
      text(cr, KEY_MARGIN + EVIDENCE_INDENT, y + 10, principles, 7.5);
      // The heading row at y and the principles at y + 10 fit inside KEY_LINE, which key_pages has
      // counted into the block's height already.
      double at = y + KEY_LINE;
      grey(cr, INK);
      for (std::size_t k = 0; k < b.evidence.size(); ++k) {
        text(cr, KEY_MARGIN + EVIDENCE_INDENT, at, b.evidence[k], EVIDENCE_SIZE, false, evidence_width(s.paper));
        at += b.heights[k];
      }
      y += b.height;
    }
    draw_footer(cr, footer, ::text("sheetHistories.keyFooter", {{"title", s.words.title}}), first_page + static_cast<int>(page), total_pages);
    cairo_show_page(cr);
  }
}

cairo_status_t append_to_string(void* closure, const unsigned char* data, unsigned int length) {
  // The data comes in pieces and may contain zero bytes, so it is appended by length and not as a
  // C string.
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

// Compares with difficulty_word, so the spelling is kept in one place; the match is exact, case
// included. out is left untouched when no word matches. A new level has to be added to this list
// as well as to the switch below.
bool difficulty_named(const std::string& word, geo::Difficulty& out) {
  for (geo::Difficulty d : {geo::Difficulty::easy, geo::Difficulty::medium, geo::Difficulty::hard}) {
    if (word == difficulty_word(d)) {
      out = d;
      return true;
    }
  }
  return false;
}

const char* difficulty_word(geo::Difficulty level) {
  switch (level) {
    case geo::Difficulty::easy: return "easy";
    case geo::Difficulty::medium: return "medium";
    case geo::Difficulty::hard: return "hard";
  }
  return "";
}

// The sheets take consecutive runs of numbers, so no two students share one: with 4 exercises a
// sheet, student 2 has 5 to 8, and student 3's second exercise is 2 * 4 + 2 = 10.
int series_number(const HistorySheets& s, int student, int exercise) { return (student - 1) * s.histories + exercise; }

bool make_history_sheets(const char* program, const HistorySheets& s, std::string& sheets_pdf, std::string* key_pdf) {
  std::vector<std::vector<SheetExercise>> sheets(static_cast<std::size_t>(s.students));
  for (int student = 1; student <= s.students; ++student) {
    for (int k = 1; k <= s.histories; ++k) {
      SheetExercise e;
      e.number = series_number(s, student, k);
      e.exercise = geo::series_exercise(s.seed, e.number, s.series);
      e.cards = geo::exercise_cards(e.exercise, s.seed, e.number);
      sheets[static_cast<std::size_t>(student - 1)].push_back(std::move(e));
    }
  }

  // The window at the program's size first; a picture of the first block gives the shape
  // of every picture, and the window is then sized for the print resolution.
  open_tool_window(program, INITIAL_WINDOW_WIDTH, INITIAL_WINDOW_HEIGHT);
  // Needs at least one student and one exercise. The images made for this picture are still cached
  // when the first exercise is drawn.
  const Picture probe = view_of(sheets[0][0].exercise.history, 0);
  const SheetLayout layout =
      lay_out_sheet(s.paper, s.histories, s.per_page, static_cast<double>(probe.width) / probe.height, s.space);
  double widest = 0;
  for (const auto& page : layout.pages)
    for (const ExerciseBoxes& e : page) widest = std::max(widest, e.views[0].width);
  // Points to inches to pixels, relative to the trial picture: a widest view of 240 points needs
  // 240 / 72 * 216 = 720 pixels, so a trial picture 360 pixels wide asks for a window twice as
  // large. Scaling both sides alike keeps the shape the layout was made for.
  const double scale = widest / 72.0 * TARGET_DPI / probe.width;
  if (!resize_tool_window(static_cast<int>(std::ceil(INITIAL_WINDOW_WIDTH * scale)),
                          static_cast<int>(std::ceil(INITIAL_WINDOW_HEIGHT * scale))))
    return false;

  const int sheet_pages = static_cast<int>(layout.pages.size());
  const std::vector<std::vector<KeyBlock>> key = key_pages(s, sheets);
  const int key_page_count = static_cast<int>(key.size());
  // The key's pages count here only when it follows the sheets in the same PDF; a key of its own
  // is numbered from 1 with its own total.
  const int total = s.students * sheet_pages + (key_pdf ? 0 : key_page_count);

  // Adds to out without clearing it, so the caller should pass an empty string. Cairo keeps its
  // first error, so one check after draw covers all the drawing. Finishing the surface writes the
  // rest of the file, which is why its status is read after that and before the surface is
  // destroyed.
  auto make = [&](std::string& out, const std::string& title, const std::function<void(cairo_t*)>& draw) {
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(append_to_string, &out, s.paper.width, s.paper.height);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "stratoscope-sheet");
    cairo_t* cr = cairo_create(surface);
    draw(cr);
    const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const bool finished = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok && finished;
  };

  const bool sheets_made = make(sheets_pdf, s.words.title, [&](cairo_t* cr) {
    int page_number = 0;
    for (int student = 1; student <= s.students; ++student) {
      const std::vector<SheetExercise>& mine = sheets[static_cast<std::size_t>(student - 1)];
      // Runs on across the pages of one sheet, so the layout must not hold more boxes than the
      // student has exercises.
      std::size_t next = 0;
      for (const auto& page : layout.pages) {
        ++page_number;
        if (&page == &layout.pages.front()) draw_title_block(cr, layout.title_block, s, student);
        for (const ExerciseBoxes& boxes : page) {
          const SheetExercise& e = mine[next];
          grey(cr, INK);
          text(cr, boxes.heading.x, boxes.heading.y + 12, ::text("sheet.exercise", {{"n", std::to_string(next + 1)}}), 12, true);
          draw_cards(cr, boxes.heading.x + 92, boxes.heading.y + 12, boxes.heading.right(), e);
          const std::string captions[2] = {::text("sheet.startView"), ::text("sheet.turnedView")};
          for (int k = 0; k < 2; ++k) {
            draw_picture(cr, boxes.views[k], view_of(e.exercise.history, k));
            grey(cr, MUTED);
            const double w = width_of(cr, captions[k], 8);
            text(cr, boxes.captions[k].x + (boxes.captions[k].width - w) / 2, boxes.captions[k].y + 9, captions[k], 8);
          }
          grey(cr, INK);
          const int events = static_cast<int>(e.cards.size());
          // The blank setting goes down first, from 12 to 4, and only then the type, from 10.5 to
          // 7 points in half steps. A line too wide even then is drawn as it is.
          double size = 10.5;
          int blank = 12;
          while (blank > 4 && width_of(cr, answer_line(events, blank), size) > boxes.answer.width) --blank;
          while (size > 7 && width_of(cr, answer_line(events, blank), size) > boxes.answer.width) size -= 0.5;
          text(cr, boxes.answer.x, boxes.answer.bottom() - 5, answer_line(events, blank), size);
          if (s.space) {
            cairo_set_line_width(cr, 0.5);
            grey(cr, 0.6);
            cairo_rectangle(cr, boxes.space.x, boxes.space.y, boxes.space.width, boxes.space.height);
            cairo_stroke(cr);
          }
          ++next;
        }
        draw_footer(cr, layout.footer,
                    ::text("sheetHistories.sheetFooter", {{"title", s.words.title}, {"n", std::to_string(student)}}),
                    page_number, total);
        cairo_show_page(cr);
      }
    }
    if (!key_pdf) draw_key(cr, s, key, page_number + 1, total);
  });
  const bool key_made = !key_pdf || make(*key_pdf, ::text("sheet.keyTitle", {{"title", s.words.title}}), [&](cairo_t* cr) {
    draw_key(cr, s, key, 1, key_page_count);
  });
  return sheets_made && key_made;
}
