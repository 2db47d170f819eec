// The worksheet tool as a teacher runs it, and its sheets read as a reader reads them:
// pdfinfo for the pages and the paper, pdftotext for the words and where they stand,
// pdfimages for the pictures' resolution and pdftoppm for what the pages show.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/answer_check.h"
#include "app/presets.h"
#include "tests/support/run_command.h"

namespace fs = std::filesystem;

namespace {

// A directory of its own for each test, removed after it.
class SheetTool : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("sheet_test_" + std::to_string(getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "out");
    scratch_ = dir_ / "scratch";
    fs::create_directories(scratch_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path out(const std::string& name) const { return dir_ / "out" / name; }
  std::vector<std::string> files_left() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_ / "out")) names.push_back(entry.path().filename().string());
    return names;
  }
  CommandResult sheet(const std::string& arguments) const {
    return run_command(std::string(SHEET_PATH) + " " + arguments);
  }
  std::string tool(const std::string& command) const {
    const CommandResult r = run_command(command);
    EXPECT_EQ(r.status, 0) << command << "\n" << r.err;
    return r.out;
  }

  int pages(const fs::path& pdf) const {
    std::smatch m;
    const std::string info = tool("pdfinfo " + pdf.string());
    return std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(m[1]) : -1;
  }
  std::string page_size(const fs::path& pdf) const {
    std::smatch m;
    const std::string info = tool("pdfinfo " + pdf.string());
    return std::regex_search(info, m, std::regex("Page size:\\s+([^\\n]*)")) ? m[1].str() : "";
  }
  std::string page_text(const fs::path& pdf, int page) const {
    return tool("pdftotext -layout -f " + std::to_string(page) + " -l " + std::to_string(page) + " " + pdf.string() +
                " -");
  }
  std::string all_text(const fs::path& pdf) const { return tool("pdftotext -layout " + pdf.string() + " -"); }

  fs::path dir_, scratch_;
};

int count_of(const std::string& text, const std::regex& pattern) {
  return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), pattern), std::sregex_iterator()));
}

// The answer row with n blanks, as pdftotext reads it.
std::regex answer_row(int n) {
  std::string p = "oldest \u2192 youngest:";
  for (int k = 1; k <= n; ++k) p += " " + std::to_string(k) + " _{4,}(?!_)";
  return std::regex(p + "(?! \\d)");
}

const char* const WORDS[] = {"", "Sedimentation", "Erosion", "Faulting", "Volcano"};

// What the key must say for the Test: its row of the program's table, in words.
std::string key_words(int test) {
  fill_test_table();
  std::string s = "oldest \u2192 youngest:";
  for (int k = 0; k < 4; ++k) s += " " + std::to_string(k + 1) + " " + WORDS[test_table[test][k]];
  return s;
}

// The key's lines "Exercise n ... oldest → youngest: ..." in order, with any Test number.
struct KeyLine {
  int exercise;
  std::string answer;
  int test;  // 0 if the line names none
};
std::vector<KeyLine> key_lines(const std::string& text) {
  std::vector<KeyLine> lines;
  const std::regex line("Exercise (\\d+)\\s+(oldest \u2192 youngest:(?: \\d [A-Z][a-z]+)+)(?:\\s+Test (\\d+))?");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it)
    lines.push_back({std::stoi((*it)[1]), (*it)[2], (*it)[3].matched ? std::stoi((*it)[3]) : 0});
  return lines;
}

// A word of a page and its box, in points from the top left, as pdftotext -bbox gives it.
struct Word {
  double x0, y0, x1, y1;
  std::string text;
};

struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
};

// The share of pixels in the rectangle (points), on a page rendered at dpi, that are
// yellow as the base rock's stripes, red as the sediment's, the blue of the water over
// white paper, and the grey of the volcanic rock.
struct Colours {
  double yellow = 0, red = 0, water = 0, volcanic = 0;
};
Colours colours_in(const Image& page, double dpi, double x0, double y0, double x1, double y1) {
  const double s = dpi / 72.0;
  int n = 0, yellow = 0, red = 0, water = 0, volcanic = 0;
  for (int y = std::max(0, int(y0 * s)); y < std::min(page.height, int(y1 * s)); ++y)
    for (int x = std::max(0, int(x0 * s)); x < std::min(page.width, int(x1 * s)); ++x) {
      const unsigned char* c = &page.rgb[(static_cast<size_t>(y) * page.width + x) * 3];
      const int r = c[0], g = c[1], b = c[2];
      ++n;
      yellow += r > 200 && g > 200 && b < 100;
      red += r > 200 && g < 100 && b < 100;
      water += b > r + 25 && g > r + 10;
      volcanic += std::abs(r - g) <= 6 && std::abs(g - b) <= 6 && r >= 60 && r <= 100;
    }
  if (n == 0) return {};
  return {double(yellow) / n, double(red) / n, double(water) / n, double(volcanic) / n};
}

class SheetPages : public SheetTool {
 protected:
  std::vector<Word> words(const fs::path& pdf, int page) const {
    const std::string xml = tool("pdftotext -bbox -f " + std::to_string(page) + " -l " + std::to_string(page) + " " +
                                 pdf.string() + " -");
    std::vector<Word> found;
    const std::regex word(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), word); it != std::sregex_iterator(); ++it)
      found.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4]), (*it)[5]});
    return found;
  }
  Image rendered(const fs::path& pdf, int page, int dpi) const {
    const fs::path stem = scratch_ / "page";
    tool("pdftoppm -png -singlefile -r " + std::to_string(dpi) + " -f " + std::to_string(page) + " -l " +
         std::to_string(page) + " " + pdf.string() + " " + stem.string());
    Image image;
    int channels = 0;
    unsigned char* data = stbi_load((stem.string() + ".png").c_str(), &image.width, &image.height, &channels, 3);
    if (data != nullptr) {
      image.rgb.assign(data, data + static_cast<size_t>(image.width) * image.height * 3);
      stbi_image_free(data);
    }
    fs::remove(stem.string() + ".png");
    return image;
  }
  // The x and y resolution of every picture of the file, from pdfimages -list.
  std::vector<std::pair<int, int>> picture_ppi(const fs::path& pdf) const {
    std::vector<std::pair<int, int>> ppi;
    std::istringstream lines(tool("pdfimages -list " + pdf.string()));
    std::string line;
    while (std::getline(lines, line)) {
      std::istringstream fields(line);
      std::vector<std::string> f;
      for (std::string x; fields >> x;) f.push_back(x);
      if (f.size() >= 14 && f[2] == "image") ppi.push_back({std::stoi(f[12]), std::stoi(f[13])});
    }
    return ppi;
  }

  // The colours of every picture of the page, in the order of the exercises. A picture
  // stands above its caption ("start-up view", "turned half round", centred under it and
  // ended by its last word) and below the nearest text above that (the exercise's heading
  // or the caption of the picture above); it is a little wider than it is high.
  std::vector<Colours> picture_colours(const fs::path& pdf, int page) const {
    const int dpi = 100;
    const Image image = rendered(pdf, page, dpi);
    EXPECT_GT(image.width, 0);
    const std::vector<Word> all = words(pdf, page);
    std::vector<Colours> pictures;
    for (const Word& w : all) {
      if (w.text != "view" && w.text != "round") continue;
      double top = 0;
      for (const Word& v : all)
        if (v.y1 < w.y0 - 1) top = std::max(top, v.y1);
      const double centre = w.text == "view" ? w.x1 - 30 : w.x1 - 38, half_width = (w.y0 - top) * 0.6;
      pictures.push_back(colours_in(image, dpi, centre - half_width, top, centre + half_width, w.y0));
    }
    return pictures;
  }

  // Every picture of the page shows the block: base rock's yellow and, when wanted,
  // sediment's red.
  void expect_blocks_above_captions(const fs::path& pdf, int page, int pictures, bool sediment) const {
    const std::vector<Colours> found = picture_colours(pdf, page);
    EXPECT_EQ(found.size(), static_cast<size_t>(pictures)) << "page " << page;
    for (size_t k = 0; k < found.size(); ++k) {
      EXPECT_GT(found[k].yellow, 0.03) << "page " << page << ", picture " << k + 1;
      if (sediment) {
        EXPECT_GT(found[k].red, 0.01) << "page " << page << ", picture " << k + 1;
      }
    }
  }
};

TEST_F(SheetPages, TestsMakeExercisesInOrderWithAKeyPageThatMatches) {
  const fs::path pdf = out("faults.pdf");
  const CommandResult r = sheet("--tests 3,7,12,18,5 --per-page 4 --title 'Faults and layers' --subtitle 'Class 9b, Friday'"
                      " -o " + pdf.string());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(pages(pdf), 4);  // four exercises, one, the key's two pages
  EXPECT_NE(page_size(pdf).find("(A4)"), std::string::npos) << page_size(pdf);
  EXPECT_NE(tool("pdfinfo " + pdf.string()).find("Title:           Faults and layers\n"), std::string::npos);

  const std::string first = page_text(pdf, 1), second = page_text(pdf, 2), key = page_text(pdf, 3) + page_text(pdf, 4);
  for (const char* words : {"Faults and layers", "Class 9b, Friday", "Name:", "base rock", "sediment", "water",
                            "volcanic rock", "stripes"})
    EXPECT_NE(first.find(words), std::string::npos) << words;
  EXPECT_EQ(second.find("base rock"), std::string::npos) << "the legend is on the first page only";
  for (int n = 1; n <= 4; ++n) EXPECT_NE(first.find("Exercise " + std::to_string(n)), std::string::npos) << n;
  EXPECT_EQ(first.find("Exercise 5"), std::string::npos);
  EXPECT_NE(second.find("Exercise 5"), std::string::npos);
  EXPECT_EQ(count_of(first, answer_row(4)), 4);
  EXPECT_EQ(count_of(second, answer_row(4)), 1);
  EXPECT_NE(second.find("page 2 of 4"), std::string::npos);

  EXPECT_NE(key.find("Answer key"), std::string::npos);
  EXPECT_EQ(count_of(key, answer_row(4)), 0) << "the key has no blanks";
  const std::vector<KeyLine> lines = key_lines(key);
  const int tests[] = {3, 7, 12, 18, 5};
  ASSERT_EQ(lines.size(), 5u) << key;
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(lines[k].exercise, k + 1);
    EXPECT_EQ(lines[k].test, tests[k]);
    EXPECT_EQ(lines[k].answer, key_words(tests[k])) << "exercise " << k + 1;
  }
  expect_blocks_above_captions(pdf, 1, 8, true);
  expect_blocks_above_captions(pdf, 2, 2, true);
  expect_blocks_above_captions(pdf, 3, 0, false);
  for (const auto& [x, y] : picture_ppi(pdf)) EXPECT_GE(std::min(x, y), 200);
  EXPECT_EQ(picture_ppi(pdf).size(), 10u);
  EXPECT_EQ(files_left(), std::vector<std::string>{"faults.pdf"});
}

// A Spanish sheet: its own words (instructions, name line, legend, captions, answer row,
// footer) and the key's (title, orders, look-alikes, evidence) are the Spanish table's,
// with the geology's Spanish terms, and no English word of the sheet is left.
TEST_F(SheetPages, LanguageGivesTheSheetAndTheKeyInThatLanguage) {
  const fs::path pdf = out("es.pdf");
  const CommandResult r = sheet("--language es --tests 7,11 --space -o " + pdf.string());
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string sheet_text = page_text(pdf, 1), key = page_text(pdf, 2);
  for (const char* words : {"Leer las rocas", "Nombre:", "Sedimentación (S), Erosión (E), Fallamiento (F) y Volcán (V)",
                            "Colores:", "roca de base", "sedimento", "agua", "roca volcánica", "Ejercicio 1",
                            "Ejercicio 2", "Stratoscope, prueba 7", "vista inicial", "girado media vuelta",
                            "¿Qué se lo indica?", "página 1 de 2", "hecho con Stratoscope"})
    EXPECT_NE(sheet_text.find(words), std::string::npos) << words;
  EXPECT_EQ(count_of(sheet_text, std::regex("más antiguo \u2192 más reciente: 1 _+ 2 _+ 3 _+ 4 _+")), 2) << sheet_text;
  EXPECT_NE(key.find("Solucionario"), std::string::npos);
  EXPECT_NE(key.find("más antiguo \u2192 más reciente: 1 Erosión 2 Sedimentación 3 Fallamiento 4 Volcán"),
            std::string::npos) << key;
  EXPECT_NE(key.find("Erosión antes que Sedimentación:"), std::string::npos) << key;
  const std::string key_flat = std::regex_replace(key, std::regex("\\s+"), " ");  // lines wrapped anywhere
  for (const char* term : {"superposición", "discordancia", "relaciones de corte", "horizontalidad original"})
    EXPECT_NE(key_flat.find(term), std::string::npos) << term;
  // The key's look-alikes (Test 11 has one) are named in Spanish, as many as in English.
  const std::regex accept("aceptar también: 1 ");
  const CommandResult english = sheet("--tests 7,11 --space -o " + out("en.pdf").string());
  ASSERT_EQ(english.status, 0) << english.err;
  EXPECT_GE(count_of(key, accept), 1) << key;
  EXPECT_EQ(count_of(all_text(out("en.pdf")), std::regex("accept too: 1 ")), count_of(key, accept));
  const std::regex english_words("\\b(Name|Exercise|Answer key|oldest|youngest|before|start-up view|turned half round|"
                                 "page \\d of|made with|Colours|base rock|sediment|water|accept too)\\b");
  EXPECT_EQ(count_of(sheet_text + key, english_words), 0) << sheet_text << key;
  EXPECT_NE(tool("pdfinfo " + pdf.string()).find("Title:           Leer las rocas\n"), std::string::npos);
}

// In every language the sheet's and the key's words stay on the paper and clear of each
// other: longer words shrink where they must (the instructions, the space's prompt, a
// key's order beside its Test number) rather than run into their neighbours.
TEST_F(SheetPages, EveryLanguageKeepsItsWordsOnThePaperAndApart) {
  for (const char* code : {"en", "es", "fr", "de", "pt"}) {
    const fs::path pdf = out(std::string(code) + ".pdf");
    const CommandResult r = sheet(std::string("--language ") + code + " --tests 11,12 --space --per-page 2 -o " +
                                  pdf.string());
    ASSERT_EQ(r.status, 0) << code << "\n" << r.err;
    for (int page = 1; page <= pages(pdf); ++page) {
      const std::vector<Word> all = words(pdf, page);
      EXPECT_GT(all.size(), 20u) << code << " page " << page;
      for (size_t i = 0; i < all.size(); ++i) {
        const Word& a = all[i];
        EXPECT_TRUE(a.x0 >= 20 && a.x1 <= 595 - 20) << code << " page " << page << ": '" << a.text << "' at " << a.x0
                                                     << ".." << a.x1;
        for (size_t j = i + 1; j < all.size(); ++j) {
          const Word& b = all[j];
          const double across = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
          const double down = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
          const double lower = std::min(a.y1 - a.y0, b.y1 - b.y0);
          EXPECT_FALSE(across > 1 && down > 0.4 * lower)
              << code << " page " << page << ": '" << a.text << "' runs into '" << b.text << "'";
        }
      }
    }
  }
}

// Titles in other scripts are set with a font that has their glyphs (fontconfig's fallback
// where DejaVu has none) and shaped: pdftotext reads the very characters back, which it
// could not from the boxes drawn for a missing glyph, and the title's place has ink.
TEST_F(SheetPages, TitlesInAnyScriptAreDrawnWithAFontThatHasTheirGlyphs) {
  const struct {
    const char* title;
    const char* font;  // a font pdffonts must list
  } cases[] = {
      {"读岩石的历史", "WenQuanYi|Noto Sans CJK|NotoSansCJK"},              // Chinese
      {"قراءة الصخور", "DejaVuSans|Amiri|NotoSansArabic|NotoNaskhArabic"},  // Arabic
      {"चट्टानों को पढ़ना", "NotoSansDevanagari"},  // Hindi
      {"Διαβάζοντας πετρώματα", "DejaVuSans"},  // Greek
  };
  for (const auto& c : cases) {
    const fs::path pdf = out("script.pdf");
    const CommandResult r = sheet(std::string("--tests 3 --title '") + c.title + "' -o " + pdf.string());
    ASSERT_EQ(r.status, 0) << c.title << "\n" << r.err;
    EXPECT_TRUE(std::regex_search(tool("pdffonts " + pdf.string()), std::regex(c.font))) << c.title << "\n"
                                                                                        << tool("pdffonts " + pdf.string());
    // pdftotext writes right-to-left text with direction marks around it; the letters
    // themselves must be there in their order.
    std::string text = page_text(pdf, 1);
    for (const char* mark : {"\u202a", "\u202b", "\u202c", "\u202d", "\u202e"})
      for (size_t at; (at = text.find(mark)) != std::string::npos;) text.erase(at, std::string(mark).size());
    EXPECT_NE(text.find(c.title), std::string::npos) << c.title << "\n" << text.substr(0, 200);
    const Image page = rendered(pdf, 1, 100);
    int ink = 0, n = 0;
    for (int y = 42 * 100 / 72; y < 64 * 100 / 72; ++y)
      for (int x = 42 * 100 / 72; x < 553 * 100 / 72; ++x, ++n) ink += page.rgb[(size_t(y) * page.width + x) * 3] < 128;
    EXPECT_GT(double(ink) / n, 0.01) << c.title << ": no title drawn";
  }
}

// A title too long for one line wraps to two, broken between words, inside the margins
// and above the name line; a long subtitle too, above the rule under them.
TEST_F(SheetPages, LongTitlesWrapToTwoLinesOfWholeWords) {
  const std::string title = "Reading the rocks of the valley floor: faults, dikes and the unconformity at the old quarry";
  const std::string subtitle = "Class 9b, Friday the thirteenth, second period after the break, room 214, bring pencils";
  const fs::path pdf = out("long.pdf");
  ASSERT_EQ(sheet("--tests 3 --title '" + title + "' --subtitle '" + subtitle + "' -o " + pdf.string()).status, 0);
  const std::vector<Word> all = words(pdf, 1);
  double name_top = 0;
  for (const Word& w : all)
    if (w.text == "Name:") name_top = w.y0;
  ASSERT_GT(name_top, 0);
  for (const std::string& line : {title, subtitle}) {
    std::istringstream split(line);
    std::vector<std::string> expected;
    for (std::string w; split >> w;) expected.push_back(w);
    // The words in order, from the top of the page, each whole.
    std::vector<const Word*> found;
    size_t next = 0;
    for (const Word& w : all)
      if (next < expected.size() && w.y1 < 42 + 56 && w.text == expected[next]) found.push_back(&w), ++next;
    ASSERT_EQ(found.size(), expected.size()) << line;
    std::vector<double> baselines;
    for (const Word* w : found) {
      EXPECT_LE(w->x1, 595.3 - 42 + 0.5) << w->text << " stands in the margin";
      if (baselines.empty() || std::abs(baselines.back() - w->y1) > 2) baselines.push_back(w->y1);
    }
    EXPECT_EQ(baselines.size(), 2u) << line;
    if (line == title) {
      EXPECT_LT(found.back()->y1, name_top) << "the title runs into the name line";
    }
  }
  // Where the title is repeated on one line (the footer, the key's head) and does not fit,
  // its last words give way to an ellipsis: every word shown is a whole word of it.
  const fs::path key = out("long-key.pdf");
  const std::string longer = title + " near the river bend below the old mill and the new bridge";
  ASSERT_EQ(sheet("--tests 3 --title '" + longer + "' -o " + pdf.string() + " --key " + key.string()).status, 0);
  for (const fs::path& file : {pdf, key}) {
    std::istringstream lines(all_text(file));
    int shortened = 0;
    for (std::string l; std::getline(lines, l);) {
      const size_t at = l.find("Reading the rocks of the valley");
      const size_t dots = l.find("\u2026");
      if (at == std::string::npos || dots == std::string::npos) continue;
      ++shortened;
      const std::string shown = l.substr(at, dots - at);
      EXPECT_EQ(longer.compare(0, shown.size(), shown), 0) << shown;
      EXPECT_EQ(longer[shown.size()], ' ') << "cut inside a word: " << shown;
    }
    EXPECT_GE(shortened, 1) << file;
  }
}

// For a black-and-white printer the base rock and the sediment stay apart in grey, in the
// pictures and in the legend, where the program's colours come out as much the same dark
// and light bands. Where the rocks stand is read from the same sheet in colour (yellow
// rows are base rock, red ones sediment); the grey print's mean over each rock's rows,
// face by face, must differ by a clear margin, and the legend's swatches too.
TEST_F(SheetPages, GrayPrintKeepsBaseRockAndSedimentApart) {
  const fs::path colour = out("colour.pdf"), gray = out("gray.pdf");
  ASSERT_EQ(sheet("--sequence s --per-page 2 -o " + colour.string()).status, 0);
  ASSERT_EQ(sheet("--sequence s --per-page 2 --print gray -o " + gray.string()).status, 0);
  const int dpi = 100;
  const Image c = rendered(colour, 1, dpi), g = rendered(gray, 1, dpi);
  ASSERT_EQ(c.width, g.width);
  ASSERT_EQ(c.height, g.height);
  auto at = [](const Image& i, int x, int y) { return &i.rgb[(size_t(y) * i.width + x) * 3]; };
  int coloured = 0;
  for (size_t k = 0; k + 2 < g.rgb.size(); k += 3) coloured += g.rgb[k] != g.rgb[k + 1] || g.rgb[k + 1] != g.rgb[k + 2];
  EXPECT_EQ(coloured, 0) << "the grey print has colour";

  // The rows and columns where the colour sheet shows each rock (below the title block).
  struct Range {
    int top = 1 << 30, bottom = -1, left = 1 << 30, right = -1;
    double mean_in(const Image& i, const std::function<const unsigned char*(const Image&, int, int)>& px) const {
      double sum = 0;
      int n = 0;
      for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x, ++n) sum += px(i, x, y)[0];
      return n > 0 ? sum / n : -1;
    }
  } base, sediment;
  // A row of the first picture (the start-up view, above its caption) is the base rock's
  // where it has yellow and neither red nor water, the sediment's where it has red and
  // neither yellow nor water.
  double caption = c.height;
  for (const Word& w : words(colour, 1))
    if (w.text == "start-up") caption = std::min(caption, w.y0 * dpi / 72);
  for (int y = 190 * dpi / 72; y < caption; ++y) {
    int yellow = 0, red = 0, water = 0, left = c.width, right = -1;
    for (int x = 0; x < c.width; ++x) {
      const unsigned char* p = at(c, x, y);
      const bool is_yellow = p[0] > 200 && p[1] > 200 && p[2] < 100, is_red = p[0] > 200 && p[1] < 100 && p[2] < 100;
      yellow += is_yellow, red += is_red, water += p[2] > p[0] + 25 && p[1] > p[0] + 10;
      if (is_yellow || is_red) left = std::min(left, x), right = std::max(right, x);
    }
    Range* r = yellow > 20 && red == 0 && water == 0 ? &base : red > 20 && yellow == 0 && water == 0 ? &sediment : nullptr;
    if (r == nullptr) continue;
    r->top = std::min(r->top, y), r->bottom = std::max(r->bottom, y);
    r->left = std::min(r->left, left), r->right = std::max(r->right, right);
  }
  ASSERT_GE(base.bottom, 0);
  ASSERT_GE(sediment.bottom, 0);
  // The front face of each: its rows, between the columns both rocks span.
  const int left = std::max(base.left, sediment.left) + 3, right = std::min(base.right, sediment.right) - 3;
  base.left = sediment.left = left, base.right = sediment.right = right;
  base.top = std::max(base.top, sediment.bottom + 3);
  const double base_gray = base.mean_in(g, at), sediment_gray = sediment.mean_in(g, at);
  // What a black-and-white printer makes of the colour sheet, for comparison.
  const auto luma = [&](const Image& i, int x, int y) {
    static unsigned char v;
    const unsigned char* p = at(i, x, y);
    v = static_cast<unsigned char>((299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000);
    return &v;
  };
  const double colour_margin = sediment.mean_in(c, luma) - base.mean_in(c, luma);
  EXPECT_GT(sediment_gray - base_gray, 70) << "base rock " << base_gray << ", sediment " << sediment_gray;
  EXPECT_GT(sediment_gray - base_gray, colour_margin + 25) << "no better apart than the colour sheet printed grey ("
                                                           << colour_margin << ")";

  // The legend: each swatch stands left of its label.
  std::map<std::string, double> swatch;
  for (const Word& w : words(gray, 1)) {
    if (w.text != "base" && w.text != "sediment") continue;
    Range r;
    r.left = int((w.x0 - 25) * dpi / 72), r.right = int((w.x0 - 7) * dpi / 72);
    r.top = int((w.y0 + 2) * dpi / 72), r.bottom = int((w.y1 - 2) * dpi / 72);
    swatch[w.text] = r.mean_in(g, at);
  }
  ASSERT_EQ(swatch.size(), 2u);
  EXPECT_GT(swatch["sediment"] - swatch["base"], 80) << swatch["base"] << " " << swatch["sediment"];
}

TEST_F(SheetPages, RandomTestsWithASeedAreTheSameEachTimeAndTheKeyIsAFileOfItsOwn) {
  const fs::path a = out("a.pdf"), a_key = out("a-key.pdf"), b = out("b.pdf"), b_key = out("b-key.pdf");
  ASSERT_EQ(sheet("--random 6 --seed 42 --per-page 6 --paper letter -o " + a.string() + " --key " + a_key.string()).status, 0);
  ASSERT_EQ(sheet("--random 6 --seed 42 --per-page 6 --paper letter -o " + b.string() + " --key " + b_key.string()).status, 0);
  EXPECT_EQ(pages(a), 1);
  EXPECT_EQ(pages(a_key), 2);
  EXPECT_NE(page_size(a).find("(letter)"), std::string::npos) << page_size(a);
  EXPECT_NE(page_size(a_key).find("(letter)"), std::string::npos) << page_size(a_key);
  EXPECT_EQ(all_text(a).find("Answer key"), std::string::npos);
  EXPECT_EQ(count_of(all_text(a), answer_row(4)), 6);

  const std::vector<KeyLine> lines = key_lines(all_text(a_key));
  ASSERT_EQ(lines.size(), 6u);
  std::vector<int> tests;
  for (const KeyLine& line : lines) {
    ASSERT_GE(line.test, 1);
    ASSERT_LE(line.test, 24);
    EXPECT_EQ(line.answer, key_words(line.test));
    for (int seen : tests) EXPECT_NE(seen, line.test) << "a Test drawn twice";
    tests.push_back(line.test);
  }
  EXPECT_NE(all_text(a_key).find("--random 6 --seed 42"), std::string::npos) << "the key tells how to draw them again";
  EXPECT_EQ(all_text(a_key), all_text(b_key));
  EXPECT_EQ(all_text(a), all_text(b));
  expect_blocks_above_captions(a, 1, 12, true);
}

// The key of each exercise: the orders whose pictures look the same, to accept too, with
// the mode that tells them apart on screen, and one line of evidence per pair of processes;
// with --no-test-labels the student's pages name no Test, while the key still does.
TEST_F(SheetPages, TheKeyAcceptsLookAlikesAndGivesEvidencePerPairTheSheetCanHideTheTests) {
  fill_test_table();
  const fs::path pdf = out("alike.pdf"), key = out("alike-key.pdf");
  const int tests[] = {11, 7, 12};
  ASSERT_EQ(sheet("--tests 11,7,12 --no-test-labels -o " + pdf.string() + " --key " + key.string()).status, 0);
  const std::string sheet_text = all_text(pdf), key_text = all_text(key);
  EXPECT_EQ(sheet_text.find("Test"), std::string::npos) << sheet_text;
  const std::vector<KeyLine> heads = key_lines(key_text);
  ASSERT_EQ(heads.size(), 3u);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(heads[k].test, tests[k]);

  // The key's text, exercise by exercise (pdftotext keeps a wrapped line's parts apart:
  // a continuation starts in lower case or with a bracket).
  std::vector<std::string> blocks;
  for (size_t at = key_text.find("Exercise "); at != std::string::npos;) {
    const size_t next = key_text.find("Exercise ", at + 1);
    blocks.push_back(key_text.substr(at, next == std::string::npos ? std::string::npos : next - at));
    at = next;
  }
  ASSERT_EQ(blocks.size(), 3u);
  const char* const words[] = {"", "Sedimentation", "Erosion", "Faulting", "Volcano"};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE("Test " + std::to_string(tests[k]));
    const Order order{test_table[tests[k]][0], test_table[tests[k]][1], test_table[tests[k]][2], test_table[tests[k]][3]};
    // Orders alike in Stripes from every view of the screen's ring are alike in the sheet's two.
    for (const Order& alike : look_alikes(order, 1)) {
      std::string line = "accept too:";
      for (int j = 0; j < 4; ++j) line += " " + std::to_string(j + 1) + " " + words[alike[j]];
      const size_t at = blocks[k].find(line);
      ASSERT_NE(at, std::string::npos) << blocks[k];
      std::string telling;
      for (int m = 0; m < DISPLAY_MODES; ++m)
        if (told_apart(order, alike, m)) telling = display_mode_word(m);
      EXPECT_NE(blocks[k].find("on screen", at), std::string::npos);
      EXPECT_NE(blocks[k].find(telling, at), std::string::npos) << "the mode that tells them apart";
    }
    // One line of evidence per pair, the earlier process first, each naming its principle.
    std::vector<std::pair<int, int>> pairs;
    std::vector<size_t> starts;
    const std::regex evidence("\\b(Sedimentation|Erosion|Faulting|Volcano) before (Sedimentation|Erosion|Faulting|Volcano): ");
    for (auto it = std::sregex_iterator(blocks[k].begin(), blocks[k].end(), evidence); it != std::sregex_iterator(); ++it) {
      int a = 0, b = 0;
      for (int code = 1; code <= 4; ++code) {
        if ((*it)[1] == words[code]) a = code;
        if ((*it)[2] == words[code]) b = code;
      }
      pairs.emplace_back(a, b);
      starts.push_back(static_cast<size_t>(it->position()));
    }
    // A pair that an accepted look-alike puts the other way round is not shown in the
    // sheet's pictures: its line names the mode that shows it on screen.
    for (size_t p = 0; p < pairs.size(); ++p) {
      const std::string line = blocks[k].substr(starts[p], p + 1 < starts.size() ? starts[p + 1] - starts[p] : std::string::npos);
      for (const Order& alike : look_alikes(order, 1)) {
        const auto at = [&](int code) { return std::find(alike.begin(), alike.end(), code) - alike.begin(); };
        if (at(pairs[p].first) < at(pairs[p].second)) continue;
        EXPECT_TRUE(line.find("Transparent") != std::string::npos || line.find("Stripes") != std::string::npos ||
                    line.find("Solid") != std::string::npos)
            << "a look-alike swaps this pair, and the line names no mode: " << line;
      }
    }
    std::vector<std::pair<int, int>> expected;
    for (int i = 0; i < 4; ++i)
      for (int j = i + 1; j < 4; ++j) expected.emplace_back(order[i], order[j]);
    EXPECT_EQ(pairs, expected) << blocks[k];
    EXPECT_NE(blocks[k].find("(cross-cutting relationships)"), std::string::npos);
  }
  // Test 11's block looks the same as Faulting, Erosion, Sedimentation, Volcano until the
  // buried surface is seen through the sediment.
  EXPECT_NE(blocks[0].find("accept too: 1 Faulting 2 Erosion 3 Sedimentation 4 Volcano"), std::string::npos);
  EXPECT_NE(blocks[0].find("Transparent tells them apart"), std::string::npos);
  EXPECT_EQ(blocks[1].find("accept too"), std::string::npos) << "nothing looks like Test 7";
}

TEST_F(SheetPages, ChosenOrdersHaveOneBlankPerEventAndTheirOrderInTheKey) {
  const fs::path pdf = out("orders.pdf");
  ASSERT_EQ(sheet("--sequence s,f,v --sequence e,s --sequence faulting --per-page 3 -o " + pdf.string()).status, 0);
  EXPECT_EQ(pages(pdf), 2);
  const std::string sheet_text = page_text(pdf, 1);
  EXPECT_EQ(count_of(sheet_text, answer_row(3)), 1);
  EXPECT_EQ(count_of(sheet_text, answer_row(2)), 1);
  EXPECT_EQ(count_of(sheet_text, answer_row(1)), 1);
  EXPECT_EQ(sheet_text.find("Test"), std::string::npos) << "chosen orders are no Tests";
  const std::vector<KeyLine> lines = key_lines(page_text(pdf, 2));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].answer, "oldest \u2192 youngest: 1 Sedimentation 2 Faulting 3 Volcano");
  EXPECT_EQ(lines[1].answer, "oldest \u2192 youngest: 1 Erosion 2 Sedimentation");
  EXPECT_EQ(lines[2].answer, "oldest \u2192 youngest: 1 Faulting");
  // Each picture shows its own order: the volcano's dike only in the first exercise,
  // water (sedimentation last) only in the second, no sediment in the third.
  const std::vector<Colours> c = picture_colours(pdf, 1);
  ASSERT_EQ(c.size(), 6u);
  for (size_t k = 0; k < 6; ++k) {
    SCOPED_TRACE("picture " + std::to_string(k + 1));
    const size_t exercise = k / 2;
    EXPECT_GT(c[k].yellow, 0.03);
    EXPECT_EQ(c[k].volcanic > 0.01, exercise == 0) << c[k].volcanic;
    EXPECT_EQ(c[k].water > 0.01, exercise == 1) << c[k].water;
    EXPECT_EQ(c[k].red > 0.01, exercise != 2) << c[k].red;
  }
}

// For every count a page holds, a full page fills it: its lowest answer row stands near
// the foot of the page, and the pictures keep print resolution however small they get.
TEST_F(SheetPages, EveryCountPerPageFillsThePageAtPrintResolution) {
  for (int per_page = 1; per_page <= 6; ++per_page) {
    for (const char* paper : {"a4", "letter"}) {
      SCOPED_TRACE(std::to_string(per_page) + " per page on " + paper);
      const fs::path pdf = out("fill.pdf");
      std::string tests = "1";
      for (int k = 2; k <= per_page; ++k) tests += "," + std::to_string(k);
      ASSERT_EQ(sheet("--tests " + tests + " --per-page " + std::to_string(per_page) + " --paper " + paper +
                      " -o " + pdf.string())
                    .status,
                0);
      EXPECT_NE(page_text(pdf, 1).find("page 1 of"), std::string::npos);
      EXPECT_NE(page_text(pdf, 2).find("Answer key"), std::string::npos) << "one page of exercises, then the key";
      const std::vector<Word> page = words(pdf, 1);
      double page_height = 0, lowest_answer = 0;
      for (const Word& w : page) {
        page_height = std::max(page_height, w.y1);
        if (w.text == "youngest:") lowest_answer = std::max(lowest_answer, w.y1);
      }
      EXPECT_EQ(count_of(page_text(pdf, 1), answer_row(4)), per_page);
      // The footer is the lowest text; the last answer row stands just above it.
      EXPECT_GT(lowest_answer, page_height - 60);
      const auto ppi = picture_ppi(pdf);
      EXPECT_EQ(ppi.size(), static_cast<size_t>(2 * per_page));
      for (const auto& [x, y] : ppi) EXPECT_GE(std::min(x, y), 200);
    }
  }
}

// With --space each exercise has a box under its answer row, the width of its column,
// before the next exercise or the footer; the pictures keep their print resolution.
TEST_F(SheetPages, SpaceGivesEachExerciseABoxUnderItsAnswer) {
  const fs::path pdf = out("space.pdf");
  ASSERT_EQ(sheet("--tests 3,7,12,18,5 --space --per-page 4 -o " + pdf.string()).status, 0);
  for (int page = 1; page <= 2; ++page) {
    const std::vector<Word> all = words(pdf, page);
    std::vector<const Word*> answers, boxes;
    double footer = 0;
    for (const Word& w : all) {
      if (w.text == "youngest:") answers.push_back(&w);
      if (w.text == "tells") boxes.push_back(&w);
      if (w.text == "page") footer = w.y0;
    }
    ASSERT_EQ(answers.size(), page == 1 ? 4u : 1u) << "page " << page;
    ASSERT_EQ(boxes.size(), answers.size()) << "page " << page;
    for (const Word* b : boxes) {
      // Its answer row: the nearest above it in the same column.
      const Word* answer = nullptr;
      for (const Word* a : answers)
        if (a->y1 < b->y0 && std::abs(a->x0 - b->x0) < 120 && (answer == nullptr || a->y1 > answer->y1)) answer = a;
      ASSERT_NE(answer, nullptr) << "a box with no answer row above it, page " << page;
      EXPECT_LT(b->y0 - answer->y1, 20) << "the box is not right under its answer row";
      EXPECT_LT(b->y1 + 30, footer) << "the box has no room before the footer";
    }
  }
  for (const auto& [x, y] : picture_ppi(pdf)) EXPECT_GE(std::min(x, y), 200);
}

// What a repeat leaves is said: a Test named twice is one exercise, where it came first;
// an option given again keeps its last value, and the note names it.
TEST_F(SheetPages, RepeatsAreNamedWithWhatWasKept) {
  const fs::path pdf = out("repeats.pdf");
  const CommandResult r = sheet("--tests 3,7,3 --tests 7 --title 'First' --title 'Second' --paper letter --paper a4 -o " +
                                pdf.string());
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* note : {"--tests: Test 3 given again: kept once, as exercise 1\n",
                           "--tests: Test 7 given again: kept once, as exercise 2\n",
                           "--title given again: kept 'Second'\n", "--paper given again: kept 'a4'\n"})
    EXPECT_NE(r.err.find(note), std::string::npos) << note << "\n" << r.err;
  const std::string text = all_text(pdf);
  EXPECT_NE(text.find("Second"), std::string::npos);
  EXPECT_EQ(text.find("First"), std::string::npos);
  EXPECT_NE(page_size(pdf).find("(A4)"), std::string::npos);
  const std::vector<KeyLine> lines = key_lines(text);
  ASSERT_EQ(lines.size(), 2u) << text;
  EXPECT_EQ(lines[0].test, 3);
  EXPECT_EQ(lines[1].test, 7);
  // Exercises of their own may repeat: every --sequence counts, with no note.
  const CommandResult same = sheet("--sequence s,f --sequence s,f -o " + out("same.pdf").string());
  ASSERT_EQ(same.status, 0) << same.err;
  EXPECT_EQ(same.err, "");
  EXPECT_EQ(key_lines(all_text(out("same.pdf"))).size(), 2u);
}

TEST_F(SheetTool, HelpNamesEveryOptionAndWritesNothing) {
  const CommandResult help = sheet("--help");
  EXPECT_EQ(help.status, 0);
  for (const char* option : {"--tests", "--random", "--seed", "--sequence", "--title", "--subtitle", "--paper",
                             "--per-page", "--print", "--space", "--no-test-labels", "--output", "--key", "--help",
                             "--language"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  EXPECT_TRUE(files_left().empty());
}

TEST_F(SheetTool, BadOptionsAreRefusedByNameAndLeaveNoFile) {
  const std::string o = " -o " + out("sheet.pdf").string();
  const struct {
    std::string arguments, option;
  } cases[] = {
      {"--tests 25" + o, "--tests"},
      {"--tests 0" + o, "--tests"},
      {"--tests 3,,7" + o, "--tests"},
      {"--tests three" + o, "--tests"},
      {"--sequence s,s" + o, "--sequence"},
      {"--sequence s,e,f,v,s" + o, "--sequence"},
      {"--sequence rain" + o, "--sequence"},
      {"--sequence ''" + o, "--sequence"},
      {"--random 25" + o, "--random"},
      {"--random 0" + o, "--random"},
      {"--random 3 --seed -1" + o, "--seed"},
      {"--tests 1 --seed 4" + o, "--seed"},
      {"--tests 1 --random 3" + o, "--random"},
      {"--tests 1 --per-page 7" + o, "--per-page"},
      {"--tests 1 --per-page 0" + o, "--per-page"},
      {"--tests 1 --paper a5" + o, "--paper"},
      {"--tests 1", "--output"},
      {"--tests 1 -o " + (dir_ / "missing" / "sheet.pdf").string(), "--output"},
      {"--tests 1 -o " + (dir_ / "out").string(), "--output"},
      {"--tests 1 -o " + (dir_ / "fifo").string(), "--output"},
      {"--tests 1" + o + " --key " + (dir_ / "missing" / "key.pdf").string(), "--key"},
      {"--tests 1" + o + " --key " + out("sheet.pdf").string(), "--key"},
      {"--tests 1 --title \"$(printf '\\377')\"" + o, "--title"},
      {"--tests 1 --subtitle \"$(printf '\\300\\257')\"" + o, "--subtitle"},  // an overlong '/'
      {"--tests 1 --bogus" + o, "--bogus"},
      {"--tests 1 --language xx" + o, "--language: 'xx' is not one of en, es, fr, de, pt"},
      {"--tests 1 --language" , "--language"},
      // A character no installed font has (a private-use one) is named, never a box.
      {"--tests 1 --title \"$(printf 'Rocks \356\200\200')\"" + o, "--title: no installed font can draw U+E000"},
      {"--tests 1 --subtitle \"$(printf '\363\260\200\200 9b')\"" + o, "--subtitle: no installed font can draw U+F0000"},
      {"--tests 1 --title \"$(yes layers | head -n 300 | tr '\\n' ' ')\"" + o, "--title: too long"},
      {"--tests" , "--tests"},
  };
  ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  for (const auto& c : cases) {
    const CommandResult r = sheet(c.arguments);
    EXPECT_EQ(r.status, 2) << c.arguments;
    EXPECT_NE(r.err.find(c.option), std::string::npos) << c.arguments << "\n" << r.err;
    EXPECT_TRUE(files_left().empty()) << c.arguments;
  }
}

// A sheet written through a symbolic link replaces the file the link names; the link stays.
TEST_F(SheetTool, AnOutputThroughALinkReplacesTheFileItNames) {
  std::ofstream(out("week.pdf")) << "last week's sheet";
  fs::create_symlink("week.pdf", out("current.pdf"));
  ASSERT_EQ(sheet("--tests 5 -o " + out("current.pdf").string()).status, 0);
  EXPECT_TRUE(fs::is_symlink(out("current.pdf")));
  EXPECT_EQ(file_text(out("week.pdf")).substr(0, 5), "%PDF-");
  EXPECT_EQ(files_left().size(), 2u);
}

// Sheet and key are replaced together or not at all: when the sheet cannot be written
// after all (here a file size limit it is over and its key is not), the old pair stays, and
// no temporary file is left beside it. Last week's pair is replaced by a run that works.
TEST_F(SheetTool, AFailedWriteLeavesTheOldSheetAndKeyAsAPair) {
  std::ofstream(out("sheet.pdf")) << "last week's sheet";
  std::ofstream(out("key.pdf")) << "last week's key";
  const std::string run = std::string(SHEET_PATH) + " --tests 3,7 -o " + out("sheet.pdf").string() + " --key " +
                          out("key.pdf").string();
  const CommandResult r = run_command("bash -c \"trap '' XFSZ; ulimit -f 100; exec " + run + "\"");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("--output: cannot write"), std::string::npos) << r.err;
  EXPECT_EQ(file_text(out("sheet.pdf")), "last week's sheet");
  EXPECT_EQ(file_text(out("key.pdf")), "last week's key");
  EXPECT_EQ(files_left().size(), 2u);
  ASSERT_EQ(run_command(run).status, 0);
  EXPECT_EQ(file_text(out("sheet.pdf")).substr(0, 5), "%PDF-");
  EXPECT_EQ(file_text(out("key.pdf")).substr(0, 5), "%PDF-");
}

// A run that fails after it has started (here: no X display) leaves nothing either.
TEST_F(SheetTool, AFailedRunLeavesNoFile) {
  const CommandResult r = run_command("env -u DISPLAY " + std::string(SHEET_PATH) + " --tests 1,2 -o " +
                                      out("sheet.pdf").string() + " --key " + out("key.pdf").string());
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find("DISPLAY"), std::string::npos) << r.err;
  EXPECT_TRUE(files_left().empty());
}

}  // namespace
