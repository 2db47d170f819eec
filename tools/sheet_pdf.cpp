#include "tools/sheet_pdf.h"

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "render/stripe_images.h"
#include "scene/recipes.h"
#include "tools/sheet_cairo.h"
#include "tools/sheet_gray.h"
#include "tools/texts.h"

namespace {

// "oldest → youngest:" before an order, in the sheet's language.
std::string arrow() { return text("sheet.arrow"); }

constexpr double INK = 0.1;    // text and rules: near black
constexpr double MUTED = 0.4;  // captions, footers: grey

// Key page: where the lines start and how far apart they are.
constexpr double KEY_MARGIN = 42.0, KEY_TOP = 96.0, KEY_LINE = 20.0;

// The font text is set in, as set_font left it: DejaVu Sans at a size in points (the PDF's
// units), bold or not. Pango shapes the text (Arabic joined, Devanagari's clusters) and
// fontconfig falls back to another installed font for characters DejaVu has no glyph for.
struct TextStyle {
  double size = 10;
  bool bold = false;
};
TextStyle style;

void set_font(cairo_t*, double size, bool bold) { style = {size, bold}; }

// A layout of text in the current style; with width > 0 it wraps at the places line
// breaking allows within that width.
SheetTextLayout layout_of(cairo_t* cr, const std::string& text, double width = 0) {
  return sheet_text_layout(cr, text, style.size, style.bold, width);
}

double text_width(cairo_t* cr, const std::string& text) {
  PangoRectangle logical;
  pango_layout_get_extents(layout_of(cr, text).get(), nullptr, &logical);
  return static_cast<double>(logical.width) / PANGO_SCALE;
}

// A layout with its first baseline at y, its left edge at x.
void show_layout(cairo_t* cr, double x, double y, PangoLayout* layout) {
  cairo_move_to(cr, x, y - static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE);
  pango_cairo_show_layout(cr, layout);
}

// Text with its baseline at y, starting at x.
void text_at(cairo_t* cr, double x, double y, const std::string& text) {
  show_layout(cr, x, y, layout_of(cr, text).get());
}

// Text at x on baseline y that ends before right: as it is where it fits, else with its
// last words left out for an ellipsis, never cut inside a word (a first word too long
// alone is clipped at right, the one case left).
void text_clipped(cairo_t* cr, double x, double y, double right, const std::string& text) {
  std::string shown = text;
  while (text_width(cr, shown) > right - x) {
    std::string words = shown.size() >= 3 && shown.compare(shown.size() - 3, 3, "\u2026") == 0
                            ? shown.substr(0, shown.size() - 3)
                            : shown;
    const size_t space = words.find_last_of(' ');
    if (space == std::string::npos || space == 0) break;
    shown = words.substr(0, words.find_last_not_of(' ', space) + 1) + "\u2026";
  }
  cairo_save(cr);
  cairo_rectangle(cr, x, y - 40, right - x, 60);
  cairo_clip(cr);
  text_at(cr, x, y, shown);
  cairo_restore(cr);
}

// Whether the wrapped layout keeps to at most max_lines, broken only where line breaking
// allows (between words, between ideographs): never inside a word.
bool wraps_whole(PangoLayout* layout, const std::string& text, int max_lines) {
  const int lines = pango_layout_get_line_count(layout);
  if (lines > max_lines) return false;
  int attr_count = 0;
  const PangoLogAttr* attrs = pango_layout_get_log_attrs_readonly(layout, &attr_count);
  for (int k = 1; k < lines; ++k) {
    const int start = pango_layout_get_line_readonly(layout, k)->start_index;
    const long offset = g_utf8_pointer_to_offset(text.c_str(), text.c_str() + start);
    if (offset >= attr_count || !attrs[offset].is_line_break) return false;
  }
  return true;
}

// The largest size at which text stands in width: on one line from size down to
// wrap_size, then on two lines from wrap_size down to min_size, in half points. 0 when it
// does not fit even so.
struct TextFit {
  double size = 0;
  int lines = 0;
};
TextFit fit_text(const std::string& text, double width, double size, double wrap_size, double min_size, bool bold) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(surface);
  const TextStyle kept = style;
  TextFit fit;
  for (double s = size; s >= min_size && fit.size == 0; s -= 0.5) {
    set_font(cr, s, bold);
    if (text_width(cr, text) <= width) {
      fit = {s, 1};
    } else if (s <= wrap_size) {
      SheetTextLayout wrapped = layout_of(cr, text, width);
      if (wraps_whole(wrapped.get(), text, 2)) fit = {s, 2};
    }
  }
  style = kept;
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return fit;
}

// The title's and the subtitle's sizes: a line each as large as it fits, then two lines,
// then smaller (see fit_text).
constexpr double TITLE_SIZE = 20, TITLE_WRAP = 14, TITLE_MIN = 8;
constexpr double SUBTITLE_SIZE = 11, SUBTITLE_WRAP = 8, SUBTITLE_MIN = 6;
// The title's room; the subtitle's is what the name line leaves of the line under it.
double subtitle_width(cairo_t* cr, const Box& b);

// Text fitted into width by fit_text, its first baseline at y (one line) or its top at
// top (two lines).
void draw_fitted(cairo_t* cr, const std::string& text, const TextFit& fit, double x, double y, double top,
                 double width, bool bold) {
  if (fit.size == 0 || text.empty()) return;
  set_font(cr, fit.size, bold);
  if (fit.lines == 1) {
    text_at(cr, x, y, text);
    return;
  }
  SheetTextLayout wrapped = layout_of(cr, text, width);
  cairo_move_to(cr, x, top);
  pango_cairo_show_layout(cr, wrapped.get());
}

void text_right(cairo_t* cr, double right, double y, const std::string& text) {
  text_at(cr, right - text_width(cr, text), y, text);
}

void text_centred(cairo_t* cr, double centre, double y, const std::string& text) {
  text_at(cr, centre - text_width(cr, text) / 2, y, text);
}

// A swatch of one of the stripe images: four of its stripes (period texels each) as
// bands, left to right, the way the Stripes mode shades a face with them.
void stripe_swatch(cairo_t* cr, const Box& b, const unsigned char* image, int period = 2) {
  cairo_pattern_t* bands = cairo_pattern_create_linear(b.x, 0, b.right(), 0);
  const int shown = 4 * period;
  for (int k = 0; k < shown; ++k) {
    const unsigned char* t = image + 3 * k;
    cairo_pattern_add_color_stop_rgb(bands, (k + 0.5) / shown, t[0] / 255.0, t[1] / 255.0, t[2] / 255.0);
  }
  cairo_rectangle(cr, b.x, b.y, b.width, b.height);
  cairo_set_source(cr, bands);
  cairo_fill(cr);
  cairo_pattern_destroy(bands);
}

// A swatch of a plain scene colour as it looks on white paper: translucent colours
// blended with white, as the water is drawn over the white background; in grey for a
// black-and-white print.
void colour_swatch(cairo_t* cr, const Box& b, const SceneColor& c, bool gray) {
  cairo_rectangle(cr, b.x, b.y, b.width, b.height);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill_preserve(cr);
  if (gray) {
    const double v = gray_of(static_cast<unsigned char>(c.r * 255 + 0.5), static_cast<unsigned char>(c.g * 255 + 0.5),
                             static_cast<unsigned char>(c.b * 255 + 0.5)) / 255.0;
    cairo_set_source_rgba(cr, v, v, v, c.a);
  } else {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
  }
  cairo_fill(cr);
}

void swatch_frame(cairo_t* cr, const Box& b) {
  cairo_rectangle(cr, b.x, b.y, b.width, b.height);
  grey(cr, MUTED);
  cairo_set_line_width(cr, 0.5);
  cairo_stroke(cr);
}

// The colour legend in one row at the baseline y: a swatch for each rock with its label,
// in the look the pictures have (the program's colours, or the grey-safe strata).
void draw_legend(cairo_t* cr, double x, double y, bool gray) {
  make_stripe_images();
  make_gray_stripe_images();
  set_font(cr, 9.5, true);
  grey(cr, INK);
  text_at(cr, x, y, text("sheet.colours"));
  x += text_width(cr, text("sheet.colours")) + 10;
  set_font(cr, 9.5, false);
  const double w = 22, h = 11;
  const struct {
    const char* label;
    int kind;  // 0 base stripes, 1 sediment stripes, 2 water, 3 volcanic rock
  } items[] = {{"sheet.baseRock", 0}, {"sheet.sediment", 1}, {"sheet.water", 2}, {"sheet.volcanicRock", 3}};
  for (const auto& item : items) {
    const Box b{x, y - h + 1.5, w, h};
    if (item.kind == 0 && gray) stripe_swatch(cr, b, gray_base_stripe_image, GRAY_STRIPE_PERIOD);
    if (item.kind == 1 && gray) stripe_swatch(cr, b, gray_sediment_stripe_image, GRAY_STRIPE_PERIOD);
    if (item.kind == 0 && !gray) stripe_swatch(cr, b, base_stripe_image);
    if (item.kind == 1 && !gray) stripe_swatch(cr, b, sediment_stripe_image);
    if (item.kind == 2) colour_swatch(cr, b, WATER, gray);
    if (item.kind == 3) colour_swatch(cr, b, VOLCANIC_ROCK, gray);
    swatch_frame(cr, b);
    grey(cr, INK);
    const std::string label = text(item.label);
    text_at(cr, x + w + 5, y, label);
    x += w + 5 + text_width(cr, label) + 16;
  }
}

// "Name: ____": where the student writes a name.
std::string name_line() { return text("sheet.name"); }

double subtitle_width(cairo_t* cr, const Box& b) {
  const TextStyle kept = style;
  set_font(cr, 11, false);
  const double width = b.width - text_width(cr, name_line()) - 16;
  style = kept;
  return width;
}

void draw_title_block(cairo_t* cr, const Box& b, const SheetWords& words, bool gray) {
  grey(cr, INK);
  // The title on one line with its baseline at 20, or on two from the top of the block;
  // the subtitle on the name line's baseline, or on two lines between the title and the
  // rule under them.
  draw_fitted(cr, words.title, fit_text(words.title, b.width, TITLE_SIZE, TITLE_WRAP, TITLE_MIN, true), b.x,
              b.y + 20, b.y, b.width, true);
  set_font(cr, 11, false);
  const double line2 = b.y + 44, name_x = b.right() - text_width(cr, name_line());
  text_at(cr, name_x, line2, name_line());
  const double sub_width = subtitle_width(cr, b);
  draw_fitted(cr, words.subtitle,
              fit_text(words.subtitle, sub_width, SUBTITLE_SIZE, SUBTITLE_WRAP, SUBTITLE_MIN, false), b.x, line2,
              b.y + 35, sub_width, false);

  cairo_set_line_width(cr, 0.8);
  cairo_move_to(cr, b.x, b.y + 54);
  cairo_line_to(cr, b.right(), b.y + 54);
  cairo_stroke(cr);

  // The instructions in three lines as the table breaks them, smaller where a language's
  // lines would be wider than the block.
  const std::string instructions[3] = {text("sheet.instructions1"), text("sheet.instructions2"),
                                       text("sheet.instructions3")};
  double size = 9.5;
  set_font(cr, size, false);
  for (const std::string& line : instructions)
    while (size > 6 && text_width(cr, line) > b.width) set_font(cr, size -= 0.25, false);
  for (int k = 0; k < 3; ++k) text_at(cr, b.x, b.y + 70 + 13 * k, instructions[k]);
  draw_legend(cr, b.x, b.y + 114, gray);
  grey(cr, MUTED);
  const std::string stripes = text("sheet.stripes");
  size = 8.5;
  set_font(cr, size, false);
  while (size > 6 && text_width(cr, stripes) > b.width) set_font(cr, size -= 0.25, false);
  text_at(cr, b.x, b.y + 127, stripes);
}

void draw_footer(cairo_t* cr, const Box& b, const SheetWords& words, int page, int pages) {
  set_font(cr, 8, false);
  grey(cr, MUTED);
  const std::string number = text("sheet.page", {{"n", std::to_string(page)}, {"pages", std::to_string(pages)}});
  text_right(cr, b.right(), b.bottom() - 2, number);
  text_clipped(cr, b.x, b.bottom() - 2, b.right() - text_width(cr, number) - 16,
               text("sheet.madeWith", {{"title", words.title}}));
}

// The longest blank (in underscores, 4 to 12) with which the answer row fits the width
// in the current font.
int blank_length_for(cairo_t* cr, int events, double width) {
  // Stops at 4 even if the row is still too wide; draw_exercise then makes the font smaller.
  int length = 12;
  while (length > 4 && text_width(cr, answer_line(events, length)) > width) --length;
  return length;
}

void draw_exercise(cairo_t* cr, const ExerciseBoxes& e, int number, const Exercise& exercise,
                   const DrawView& draw_view, bool test_label) {
  grey(cr, INK);
  set_font(cr, 12, true);
  text_at(cr, e.heading.x, e.heading.y + 12, text("sheet.exercise", {{"n", std::to_string(number)}}));
  if (exercise.test != 0 && test_label) {
    set_font(cr, 8.5, false);
    grey(cr, MUTED);
    text_right(cr, e.heading.right(), e.heading.y + 12, text("sheet.testLabel", {{"n", std::to_string(exercise.test)}}));
  }
  const std::string captions[2] = {text("sheet.startView"), text("sheet.turnedView")};
  for (int k = 0; k < 2; ++k) {
    draw_picture(cr, e.views[k], draw_view(exercise, k));
    set_font(cr, 8, false);
    grey(cr, MUTED);
    text_centred(cr, e.captions[k].x + e.captions[k].width / 2, e.captions[k].y + 9, captions[k]);
  }
  grey(cr, INK);
  const int events = exercise.event_count();
  // The row keeps to one line: shorter blanks first, then a smaller size.
  double size = 10.5;
  set_font(cr, size, false);
  int blank = blank_length_for(cr, events, e.answer.width);
  while (size > 7 && text_width(cr, answer_line(events, blank)) > e.answer.width) set_font(cr, size -= 0.5, false);
  text_at(cr, e.answer.x, e.answer.bottom() - 5, answer_line(events, blank));
  if (e.space.height > 0) {
    cairo_rectangle(cr, e.space.x + 0.5, e.space.y + 0.5, e.space.width - 1, e.space.height - 1);
    grey(cr, MUTED);
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
    const std::string prompt = text("sheet.space");
    double prompt_size = 8;
    set_font(cr, prompt_size, false);
    while (prompt_size > 6 && text_width(cr, prompt) > e.space.width - 10) set_font(cr, prompt_size -= 0.25, false);
    text_at(cr, e.space.x + 5, e.space.y + 11, prompt);
  }
}

// cairo calls this repeatedly as the PDF is produced, and the chunks are appended in the order
// they come. closure is the string given to make_pdf.
cairo_status_t append_to_string(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// One line of the answer key: an exercise's order (with its Test), an order that looks the
// same and must be accepted too, or a line of evidence (a long one wraps onto more).
struct KeyRow {
  enum Kind { ORDER, LOOK_ALIKE, EVIDENCE } kind;
  int exercise;       // 1, 2, ...
  std::string text;
  int test = 0;       // ORDER: the Test it is, 0 for none
  bool continued = false;  // a wrapped line's continuation
};

constexpr double KEY_ALIKE_LINE = 13.0, KEY_EVIDENCE_LINE = 10.5, KEY_GAP = 6.0;
constexpr double KEY_ALIKE_SIZE = 9.0, KEY_EVIDENCE_SIZE = 7.5, KEY_INDENT = 86.0, KEY_CONTINUED = 10.0;

double row_height(const KeyRow& row) {
  switch (row.kind) {
    case KeyRow::ORDER: return KEY_LINE;
    case KeyRow::LOOK_ALIKE: return KEY_ALIKE_LINE;
    case KeyRow::EVIDENCE: return KEY_EVIDENCE_LINE;
  }
  return KEY_LINE;
}

// Breaks text at blanks into lines of at most width characters (a longer word stands
// alone).
std::vector<std::string> wrapped(const std::string& text, size_t width) {
  std::vector<std::string> lines;
  std::string line;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    start = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The key's rows, page by page: an exercise's rows stay on one page where they fit one.
// Wrapping counts characters (DejaVu Sans averages well under 0.56 em) so that the pages
// are known before anything is drawn; a line still too wide is clipped when drawn.
std::vector<std::vector<KeyRow>> key_pages(const Paper& paper, const std::vector<Exercise>& exercises,
                                           const std::vector<KeyNotes>& notes) {
  const double room = paper.height - KEY_TOP - 2 * KEY_MARGIN;
  const size_t evidence_chars =
      static_cast<size_t>((paper.width - 2 * KEY_MARGIN - KEY_INDENT - KEY_CONTINUED) / (0.56 * KEY_EVIDENCE_SIZE));
  const size_t alike_chars =
      static_cast<size_t>((paper.width - 2 * KEY_MARGIN - KEY_INDENT - KEY_CONTINUED) / (0.56 * KEY_ALIKE_SIZE));
  std::vector<std::vector<KeyRow>> pages(1);
  double used = 0;
  for (size_t k = 0; k < exercises.size(); ++k) {
    const int number = static_cast<int>(k) + 1;
    std::vector<KeyRow> rows = {{KeyRow::ORDER, number, answer_in_words(exercises[k]), exercises[k].test}};
    if (k < notes.size()) {
      for (const KeyNotes::LookAlike& a : notes[k].look_alikes) {
        const std::string order = answer_in_words(a.order).substr(arrow().size() + 1);
        const std::string line = a.telling.empty() ? text("sheet.acceptSame", {{"order", order}})
                                 : text(a.telling_count == 1 ? "sheet.acceptOne" : "sheet.acceptMany",
                                        {{"order", order}, {"modes", a.telling}});
        bool first = true;
        for (const std::string& part : wrapped(line, alike_chars)) {
          rows.push_back({KeyRow::LOOK_ALIKE, number, part, 0, !first});
          first = false;
        }
      }
      for (const std::string& line : notes[k].evidence) {
        bool first = true;
        for (const std::string& part : wrapped(line, evidence_chars)) {
          rows.push_back({KeyRow::EVIDENCE, number, part, 0, !first});
          first = false;
        }
      }
    }
    double height = KEY_GAP;
    for (const KeyRow& r : rows) height += row_height(r);
    if (used > 0 && used + height > room) {
      pages.emplace_back();
      used = 0;
    }
    used += height;
    pages.back().insert(pages.back().end(), rows.begin(), rows.end());
  }
  return pages;
}

}  // namespace

std::string answer_line(int events, int blank_length) {
  std::string line = arrow();
  for (int k = 1; k <= events; ++k) line += " " + std::to_string(k) + " " + std::string(blank_length, '_');
  return line;
}

std::string answer_in_words(const Exercise& exercise) {
  std::string line = arrow();
  for (int k = 0; k < exercise.event_count(); ++k)
    line += " " + std::to_string(k + 1) + " " + process_text(exercise.sequence[k]);
  return line;
}

void draw_worksheet(cairo_t* cr, const SheetLayout& layout, const SheetWords& words,
                    const std::vector<Exercise>& exercises, const DrawView& draw_view, int pages_after,
                    bool gray) {
  const int pages = static_cast<int>(layout.pages.size()) + pages_after;
  size_t next = 0;
  for (size_t page = 0; page < layout.pages.size(); ++page) {
    if (page == 0) draw_title_block(cr, layout.title_block, words, gray);
    for (const ExerciseBoxes& boxes : layout.pages[page]) {
      draw_exercise(cr, boxes, static_cast<int>(next) + 1, exercises[next], draw_view, words.test_labels);
      ++next;
    }
    draw_footer(cr, layout.footer, words, static_cast<int>(page) + 1, pages);
    cairo_show_page(cr);
  }
}

int answer_key_pages(const Paper& paper, const std::vector<Exercise>& exercises, const std::vector<KeyNotes>& notes) {
  return static_cast<int>(key_pages(paper, exercises, notes).size());
}

int draw_answer_key(cairo_t* cr, const Paper& paper, const SheetWords& words, const std::vector<Exercise>& exercises,
                    const std::vector<KeyNotes>& notes, int first_page, int total_pages) {
  const std::vector<std::vector<KeyRow>> pages = key_pages(paper, exercises, notes);
  const Box footer{KEY_MARGIN, paper.height - KEY_MARGIN - 14, paper.width - 2 * KEY_MARGIN, 14};
  const double right = paper.width - KEY_MARGIN;
  for (size_t page = 0; page < pages.size(); ++page) {
    grey(cr, INK);
    set_font(cr, 18, true);
    text_at(cr, KEY_MARGIN, KEY_MARGIN + 18, text("sheet.key"));
    set_font(cr, 8.5, false);
    grey(cr, MUTED);
    text_right(cr, right, KEY_MARGIN + 38, words.key_note);
    const double title_right = right - text_width(cr, words.key_note) - 16;
    grey(cr, INK);
    set_font(cr, 11, false);
    text_clipped(cr, KEY_MARGIN, KEY_MARGIN + 38, title_right, words.title);
    cairo_set_line_width(cr, 0.8);
    cairo_move_to(cr, KEY_MARGIN, KEY_MARGIN + 46);
    cairo_line_to(cr, right, KEY_MARGIN + 46);
    cairo_stroke(cr);
    double y = KEY_TOP + KEY_MARGIN - KEY_LINE;
    for (const KeyRow& row : pages[page]) {
      y += row_height(row) + (row.kind == KeyRow::ORDER && &row != &pages[page].front() ? KEY_GAP : 0);
      grey(cr, INK);
      switch (row.kind) {
        case KeyRow::ORDER:
          set_font(cr, 10.5, true);
          text_at(cr, KEY_MARGIN, y, text("sheet.exercise", {{"n", std::to_string(row.exercise)}}));
          {
            // The order stops short of the Test's number: smaller where a language's words
            // are long.
            const std::string test = row.test != 0 ? text("sheet.keyTest", {{"n", std::to_string(row.test)}}) : "";
            set_font(cr, 8.5, false);
            const double room = right - (test.empty() ? 0 : text_width(cr, test) + 10) - KEY_MARGIN - KEY_INDENT;
            double size = 10.5;
            set_font(cr, size, false);
            while (size > 7 && text_width(cr, row.text) > room) set_font(cr, size -= 0.25, false);
            text_at(cr, KEY_MARGIN + KEY_INDENT, y, row.text);
            if (!test.empty()) {
              set_font(cr, 8.5, false);
              grey(cr, MUTED);
              text_right(cr, right, y, test);
            }
          }
          break;
        case KeyRow::LOOK_ALIKE:
          set_font(cr, KEY_ALIKE_SIZE, false);
          text_clipped(cr, KEY_MARGIN + KEY_INDENT + (row.continued ? KEY_CONTINUED : 0), y, right, row.text);
          break;
        case KeyRow::EVIDENCE:
          set_font(cr, KEY_EVIDENCE_SIZE, false);
          grey(cr, MUTED);
          text_clipped(cr, KEY_MARGIN + KEY_INDENT + (row.continued ? KEY_CONTINUED : 0), y, right, row.text);
          break;
      }
    }
    draw_footer(cr, footer, words, first_page + static_cast<int>(page), total_pages);
    cairo_show_page(cr);
  }
  return static_cast<int>(pages.size());
}

bool make_pdf(std::string& out, const Paper& paper, const std::string& title,
               const std::function<void(cairo_t*)>& draw) {
  out.clear();
  // The surface keeps the address of out and writes to it until it is finished.
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(append_to_string, &out, paper.width, paper.height);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "stratoscope-sheet");
  cairo_t* cr = cairo_create(surface);
  draw(cr);
  // A cairo error sticks to the context, so one check here covers all the drawing, but it must be
  // read before the context is destroyed.
  const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  // Finishing writes the rest of the PDF, so write errors can still turn up here and the surface's
  // status is read afterwards. On false, out may hold part of a file.
  cairo_surface_finish(surface);
  const bool written = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return drawn && written;
}

std::string undrawable_characters(const std::string& text) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(surface);
  const TextStyle kept = style;
  set_font(cr, 12, false);
  std::string missing;
  if (pango_layout_get_unknown_glyphs_count(layout_of(cr, text).get()) > 0) {
    // Which characters: each alone, so that the message names them.
    for (const char* p = text.c_str(); *p != 0; p = g_utf8_next_char(p)) {
      const gunichar c = g_utf8_get_char(p);
      const std::string one(p, static_cast<size_t>(g_utf8_next_char(p) - p));
      if (g_unichar_isspace(c) || missing.find(one) != std::string::npos) continue;
      if (pango_layout_get_unknown_glyphs_count(layout_of(cr, one).get()) == 0) continue;
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
      missing += (missing.empty() ? "" : ", ") + std::string(code) + " '" + one + "'";
    }
  }
  style = kept;
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return missing;
}

std::string words_problem(const Box& title_block, const SheetWords& words, std::string& option) {
  for (const auto& [name, text] : {std::pair<const char*, const std::string*>{"--title", &words.title},
                                   {"--subtitle", &words.subtitle}}) {
    option = name;
    if (const std::string missing = undrawable_characters(*text); !missing.empty())
      return "no installed font can draw " + missing;
  }
  option = "--title";
  if (fit_text(words.title, title_block.width, TITLE_SIZE, TITLE_WRAP, TITLE_MIN, true).size == 0)
    return "too long for two lines of the page; shorten it";
  option = "--subtitle";
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(surface);
  const double width = subtitle_width(cr, title_block);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  if (!words.subtitle.empty() &&
      fit_text(words.subtitle, width, SUBTITLE_SIZE, SUBTITLE_WRAP, SUBTITLE_MIN, false).size == 0)
    return "too long for two lines of the page; shorten it";
  option.clear();
  return "";
}
