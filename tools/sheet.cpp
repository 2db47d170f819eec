// stratoscope-sheet: a printable worksheet of Stratoscope blocks, with its answer key.
//
// Every picture is drawn as the snapshot tool draws it: in the program's own window
// without the panels, through its start-up, scene recording, arrow keys and frame code.
// It needs an X display, as the program does. The PDFs are made in memory and written
// only when both are complete, each whole or not at all and the two together
// (write_files_together), so a refused or failed run leaves no partial file and never a
// new sheet beside an old key.
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "app/answer_check.h"
#include "app/startup.h"
#include "render/renderer.h"
#include "history/exercise_check.h"
#include "tools/history_sheet.h"
#include "tools/option_reader.h"
#include "tools/scene_view.h"
#include "tools/sheet_exercises.h"
#include "tools/sheet_gray.h"
#include "tools/sheet_layout.h"
#include "tools/sheet_pdf.h"
#include "tools/texts.h"

namespace {

const char USAGE[] = R"(Usage: stratoscope-sheet [options] -o FILE

Writes a printable PDF worksheet: Stratoscope blocks in the Stripes mode, each from the
start-up view and turned half round, with answer boxes for the order of events, a colour
legend, and an answer key: each exercise's order, the other orders whose block looks the
same in these pictures (accept them too) with the mode that tells them apart on screen,
and the evidence for the order of each pair of processes. Needs an X display (DISPLAY);
xvfb-run -a will do.

Which exercises (one of --tests, --random, --sequence):
      --tests LIST      the program's Tests by number, comma separated: --tests 3,7,12;
                        a Test named again is kept once, and the tool says so
      --random N        N different Tests drawn at random (1 to 24)
      --seed S          the seed of --random, a whole number 0 to 4294967295; the same
                        N and S give the same sheet. Without it a seed is taken from the
                        clock and printed, so the sheet can be made again.
      --sequence LIST   one exercise with these processes in time order, comma
                        separated, each at most once: s, e, f, v (or sedimentation,
                        erosion, faulting, volcano). Give it again for more exercises.
Generated exercises (instead of the above): blocks of three to six events, each proved
readable from its pictures, with lettered event cards to put in order:
      --histories N     N exercises on each sheet (1 to 40)
      --level LEVEL     easy (three of the four processes), medium (four or five
                        events, a kind may come twice) or hard (six events with a
                        tilt or fold and two sediments). Default: medium.
      --events E        instead of --level: E events each (3 to 6), of the four
                        processes, a kind at most twice
      --folds           with --events: one of them a tilt or a fold
      --students K      K sheets, each with exercises of its own and its number, and
                        one answer key for all of them (1 to 60). Default: 1.
      --seed S          the series, as for --random; the page opens exercise n of the
                        series with #exercise=S&level=LEVEL&n=n. Student k's sheet
                        holds exercises (k-1)*N+1 to k*N.
The page:
      --language LANG   the sheet's and the key's own words in en, es, fr, de or pt,
                        the browser edition's texts.
                        Default: en.
      --title TEXT      the title line. Default: "Reading the rocks", in the language.
      --subtitle TEXT   a class/date line under the title.
      --paper PAPER     a4 or letter. Default: a4.
      --per-page N      exercises on a page, 1 to 6. Default: 4.
      --space           a box under each exercise to sketch in or say what tells the
                        order.
      --print LOOK      colour, or gray for a black-and-white printer: the pictures and
                        the legend in grey, the base rock in wide dark bands and the
                        sediment in thin lines, so the two stay apart. Default: colour.
      --no-test-labels  leave "Stratoscope Test N" off the exercises (the answers of
                        every Test are published); the key still names the Tests.
Files:
  -o, --output FILE     the worksheet.
      --key FILE        the answer key as a PDF of its own; without it the key is the
                        worksheet's last page.
  -h, --help            show this text.

Exit status: 0 done, 1 a picture or file could not be made, 2 bad usage, 3 no X display
(DISPLAY is unset or the display cannot be opened). Each file is written whole or not at
all, and the --key file and the worksheet together: a run that fails leaves both as they
were. A file that cannot be written at all (its directory is missing, a directory stands
in its place) is refused before anything is drawn, as bad usage.
)";

const char PROGRAM[] = "stratoscope-sheet";

// Print resolution the pictures are drawn for; a little above the 200 dpi they must have
// at least, so that rounding never takes one below.
constexpr double TARGET_DPI = 216.0;
constexpr int HALF_ROUND = 40;  // 40 turning steps of 4.5 degrees
constexpr int PICTURE_MARGIN = 4;

struct Options {
  std::vector<Exercise> exercises;
  bool tests = false, random = false, sequence = false, histories = false;
  int history_count = 0, students = 1;
  geo::Difficulty level = geo::Difficulty::medium;
  int events = 0;
  bool folds = false;
  int random_count = 0;
  unsigned long seed = 0;
  SheetWords words{"", "", ""};
  Paper paper{};
  int per_page = 4;
  bool gray = false, space = false;
  std::string output, key;
};

// Well-formed UTF-8, as cairo wants its text: no stray or missing continuation bytes, no
// overlong forms, no surrogates, nothing above U+10FFFF.
bool is_utf8(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const int follow = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (follow < 0 || i + follow >= text.size()) return false;
    unsigned long code = follow == 0 ? c : c & (0x3F >> follow);
    for (int k = 1; k <= follow; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next >> 6) != 0x2) return false;
      code = code << 6 | (next & 0x3F);
    }
    const unsigned long smallest[] = {0, 0x80, 0x800, 0x10000};
    if (code < smallest[follow] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += 1 + follow;
  }
  return true;
}

// Text for the page: UTF-8, as cairo wants it.
OptionReader::ValueReader page_text(std::string& out) {
  return [&out](const std::string& v) {
    if (!is_utf8(v)) return std::string("the text is not UTF-8");
    out = v;
    return std::string();
  };
}

// The exercises come from one of --tests, --random and --sequence.
std::string one_source(const Options& o) {
  return o.tests + o.random + o.sequence + o.histories > 1
             ? "give only one of --tests, --random, --sequence and --histories"
             : "";
}

Options read_options(OptionReader& options, int argc, char** argv) {
  Options o;
  paper_named("a4", o.paper);
  options.value("--tests", [&](const std::string& v) {
    o.tests = true;
    const std::string problem = one_source(o);
    return problem.empty() ? parse_test_list(v, o.exercises) : problem;
  });
  options.repeatable();
  options.value("--random", [&](const std::string& v) {
    o.random = true;
    const std::string problem = one_source(o);
    long long n = 0;
    if (!problem.empty()) return problem;
    if (const std::string bad = number_problem(v, 1, TEST_COUNT, n); !bad.empty()) return bad;
    o.random_count = static_cast<int>(n);
    return std::string();
  });
  options.number("--seed", 0, 0xFFFFFFFFll, o.seed);
  options.value("--sequence", [&](const std::string& v) {
    o.sequence = true;
    Exercise e;
    const std::string problem = one_source(o);
    const std::string bad = problem.empty() ? parse_process_order(v, e) : problem;
    if (bad.empty()) o.exercises.push_back(e);
    return bad;
  });
  options.repeatable();
  options.value("--language", [](const std::string& v) { return use_language(v); });
  options.value("--histories", [&](const std::string& v) {
    o.histories = true;
    const std::string problem = one_source(o);
    long long n = 0;
    if (!problem.empty()) return problem;
    if (const std::string bad = number_problem(v, 1, 40, n); !bad.empty()) return bad;
    o.history_count = static_cast<int>(n);
    return std::string();
  });
  options.value("--level", [&](const std::string& v) {
    return difficulty_named(v, o.level) ? std::string() : "'" + v + "' is not easy, medium or hard";
  });
  options.number("--events", 3, 6, o.events);
  options.flag("--folds", o.folds);
  options.number("--students", 1, 60, o.students);
  options.value("--title", page_text(o.words.title));
  options.value("--subtitle", page_text(o.words.subtitle));
  options.value("--paper", [&](const std::string& v) {
    return paper_named(v, o.paper) ? std::string() : "'" + v + "' is not a4 or letter";
  });
  options.number("--per-page", MIN_PER_PAGE, MAX_PER_PAGE, o.per_page);
  options.value("--print", [&](const std::string& v) {
    if (v != "colour" && v != "color" && v != "gray" && v != "grey") return "'" + v + "' is not colour or gray";
    o.gray = v == "gray" || v == "grey";
    return std::string();
  });
  options.flag("--space", o.space);
  options.flag("--no-test-labels", [&] { o.words.test_labels = false; });
  options.output("-o --output", o.output);
  options.output("--key", o.key);
  options.read(argc, argv);
  if (!options.given("--title")) o.words.title = text("sheet.title");
  if (options.given("--seed") && !o.random && !o.histories)
    options.refuse("--seed", "only --random and --histories use a seed");
  if (options.given("--level") && options.given("--events")) options.refuse("--events", "give --level or --events, not both");
  if (options.given("--folds") && !options.given("--events")) options.refuse("--folds", "only --events uses it");
  for (const char* name : {"--level", "--students", "--events"})
    if (options.given(name) && !o.histories) options.refuse(name, "only --histories uses it");
  if (o.histories && o.gray) options.refuse("--print", "generated exercises are printed in colour only");
  if (!o.tests && !o.random && !o.sequence && !o.histories)
    options.refuse("", "no exercises: give --tests, --random, --sequence or --histories");
  // Generated exercises: two to a page unless asked, their cards need the width.
  if (o.histories && !options.given("--per-page")) o.per_page = 2;
  if (!options.given("--output")) options.refuse("--output", "give the worksheet's file name");
  std::string about;
  const Box title_block = lay_out_sheet(o.paper, 0, MIN_PER_PAGE, 1.0).title_block;
  if (const std::string problem = words_problem(title_block, o.words, about); !problem.empty())
    options.refuse(about, problem);
  options.check_outputs();
  return o;
}

// A Test named twice is one exercise, where it was named first; the tool says so.
void keep_each_test_once(std::vector<Exercise>& exercises) {
  std::vector<Exercise> kept;
  for (const Exercise& e : exercises) {
    size_t first = 0;
    while (first < kept.size() && kept[first].test != e.test) ++first;
    if (first == kept.size()) {
      kept.push_back(e);
    } else {
      std::fprintf(stderr, "%s: --tests: Test %d given again: kept once, as exercise %zu\n", PROGRAM, e.test,
                   first + 1);
    }
  }
  exercises = kept;
}

Picture draw_exercise_view(const Exercise& exercise, int view) {
  SceneView v;
  for (int k = 0; k < 4; ++k) v.sequence[k] = exercise.sequence[k];
  v.mode = DISPLAY_STRIPES;
  v.turn = view == 0 ? 0 : HALF_ROUND;
  return trimmed(draw_scene_view(v), PICTURE_MARGIN);
}

// The size at which the key's look-alikes are found: small, since the pixel rule asks for
// a share of the picture, not a count of pixels.
constexpr int COMPARE_WIDTH = 320, COMPARE_HEIGHT = 212;

// The sheet's two pictures of every order at the comparison size, drawn when first asked
// for, and whether two orders' pictures look the same by the model's pixel rule.
class PictureComparison {
 public:
  // gray: the pictures as a black-and-white sheet prints them.
  explicit PictureComparison(bool gray) : gray_(gray) {}
  bool alike(const Order& a, const Order& b) {
    for (int view = 0; view < 2; ++view) {
      const std::vector<unsigned char>& x = pixels(a, view);
      const std::vector<unsigned char>& y = pixels(b, view);
      if (drawings_differ(x.data(), y.data(), width_, height_)) return false;
    }
    return true;
  }

 private:
  const std::vector<unsigned char>& pixels(const Order& order, int view) {
    const int key = ((order[0] * 5 + order[1]) * 5 + order[2]) * 5 + order[3];
    std::vector<unsigned char>& rgba = drawn_[key * 2 + view];
    if (!rgba.empty()) return rgba;
    SceneView v;
    for (int k = 0; k < 4; ++k) v.sequence[k] = order[k];
    v.mode = DISPLAY_STRIPES;
    v.turn = view == 0 ? 0 : HALF_ROUND;
    Picture p = draw_scene_view(v);
    if (gray_) make_gray(p);
    width_ = p.width;
    height_ = p.height;
    rgba.assign(static_cast<size_t>(p.width) * p.height * 4, 255);
    for (size_t i = 0; i < static_cast<size_t>(p.width) * p.height; ++i)
      for (int c = 0; c < 3; ++c) rgba[4 * i + c] = p.rgb[3 * i + c];
    return rgba;
  }
  std::map<int, std::vector<unsigned char>> drawn_;
  int width_ = 0, height_ = 0;
  bool gray_;
};

// The key's notes of every exercise, the look-alikes found in the sheet's own pictures
// (drawn at the comparison size, so the window is sized for it first).
std::vector<KeyNotes> key_notes_of(const OptionReader& options, const std::vector<Exercise>& exercises, bool gray) {
  bool any_full = false;
  for (const Exercise& e : exercises) any_full = any_full || e.event_count() == 4;
  if (any_full && !resize_tool_window(COMPARE_WIDTH, COMPARE_HEIGHT))
    options.fail("the window could not be sized to compare the pictures");
  PictureComparison pictures(gray);
  std::vector<KeyNotes> notes;
  for (const Exercise& e : exercises)
    notes.push_back(key_notes(e, [&](const Order& a, const Order& b) { return pictures.alike(a, b); }));
  return notes;
}

// The widest picture box of the sheet.
double widest_view(const SheetLayout& layout) {
  double widest = 0;
  for (const auto& page : layout.pages)
    for (const ExerciseBoxes& e : page) widest = std::max(widest, e.views[0].width);
  return widest;
}

// Generated exercises: the sheets of every student and the one key.
int history_main(const OptionReader& options, Options& o, const char* program) {
  if (!options.given("--seed")) {
    o.seed = static_cast<unsigned long>(std::time(nullptr)) & 0xFFFFFFFFul;
    std::fprintf(stderr, "%s: drew the exercises with --seed %lu\n", PROGRAM, o.seed);
  }
  HistorySheets s;
  s.histories = o.history_count;
  s.students = o.students;
  s.seed = o.seed;
  s.series = o.events > 0 ? geo::series_code(o.events, o.folds) : static_cast<int>(o.level);
  s.words = o.words;
  s.paper = o.paper;
  s.per_page = o.per_page;
  s.space = o.space;
  require_display(PROGRAM);
  const bool key_apart = options.given("--key");
  std::string sheets_pdf, key_pdf;
  if (!make_history_sheets(program, s, sheets_pdf, key_apart ? &key_pdf : nullptr))
    options.fail("the pictures or the PDF could not be made");
  if (!key_apart) return options.write("--output", sheets_pdf) ? 0 : WRITE_STATUS;
  return options.write_together({{"--key", &key_pdf}, {"--output", &sheets_pdf}}) ? 0 : WRITE_STATUS;
}

}  // namespace

int main(int argc, char** argv) {
  OptionReader options(PROGRAM, USAGE);
  Options o = read_options(options, argc, argv);
  if (o.tests) keep_each_test_once(o.exercises);
  if (o.random) {
    if (!options.given("--seed")) {
      o.seed = static_cast<unsigned long>(std::time(nullptr)) & 0xFFFFFFFFul;
      std::fprintf(stderr, "%s: drew the Tests with --seed %lu\n", PROGRAM, o.seed);
    }
    o.exercises = random_tests(o.random_count, static_cast<std::uint32_t>(o.seed));
    o.words.key_note = text("sheet.drawnWith", {{"n", std::to_string(o.random_count)}, {"seed", std::to_string(o.seed)}});
  }

  if (o.histories) return history_main(options, o, argv[0]);

  require_display(PROGRAM);
  // The window opens at the program's size; a picture of the bare block gives the shape
  // of every picture, and the window is then sized for the print resolution.
  open_tool_window(argv[0], INITIAL_WINDOW_WIDTH, INITIAL_WINDOW_HEIGHT);
  if (o.gray) load_gray_stripe_textures();
  const std::vector<KeyNotes> notes = key_notes_of(options, o.exercises, o.gray);
  if (!resize_tool_window(INITIAL_WINDOW_WIDTH, INITIAL_WINDOW_HEIGHT))
    options.fail("the window could not be sized for the pictures");
  const Picture probe = draw_exercise_view(Exercise{}, 0);
  const SheetLayout layout = lay_out_sheet(o.paper, static_cast<int>(o.exercises.size()), o.per_page,
                                           static_cast<double>(probe.width) / probe.height, o.space);
  const double scale = widest_view(layout) / 72.0 * TARGET_DPI / probe.width;
  if (!resize_tool_window(static_cast<int>(std::ceil(INITIAL_WINDOW_WIDTH * scale)),
                          static_cast<int>(std::ceil(INITIAL_WINDOW_HEIGHT * scale))))
    options.fail("the window could not be sized for the pictures");

  const int sheet_pages = static_cast<int>(layout.pages.size());
  const int key_pages = answer_key_pages(o.paper, o.exercises, notes);
  const bool key_apart = options.given("--key");
  std::string sheet_pdf, key_pdf;
  const bool sheet_made = make_pdf(sheet_pdf, o.paper, o.words.title, [&](cairo_t* cr) {
    const DrawView view = [&](const Exercise& e, int k) {
      Picture p = draw_exercise_view(e, k);
      if (o.gray) make_gray(p);
      return p;
    };
    draw_worksheet(cr, layout, o.words, o.exercises, view, key_apart ? 0 : key_pages, o.gray);
    if (!key_apart) draw_answer_key(cr, o.paper, o.words, o.exercises, notes, sheet_pages + 1, sheet_pages + key_pages);
  });
  const std::string key_title = text("sheet.keyTitle", {{"title", o.words.title}});
  const bool key_made = !key_apart || make_pdf(key_pdf, o.paper, key_title, [&](cairo_t* cr) {
    draw_answer_key(cr, o.paper, o.words, o.exercises, notes, 1, key_pages);
  });
  if (!sheet_made || !key_made) options.fail("cairo could not make the PDF");

  // Both or neither: a failed run never leaves a new sheet beside an old key, or the
  // other way round.
  if (!key_apart) return options.write("--output", sheet_pdf) ? 0 : WRITE_STATUS;
  return options.write_together({{"--key", &key_pdf}, {"--output", &sheet_pdf}}) ? 0 : WRITE_STATUS;
}
