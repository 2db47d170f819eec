// Worksheets of generated exercises as a teacher makes them and a reader reads them:
// pdftotext for the cards, sheet numbers and the key, pdftoppm for what each sheet shows.
// The key is checked against each sheet: its letters, read with that sheet's cards, give
// the generator's events in time order.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "history/exercise_check.h"
#include "tests/support/run_command.h"

namespace fs = std::filesystem;

namespace {

class HistorySheet : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("history_sheet_" + std::to_string(getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  CommandResult sheet(const std::string& arguments) const { return run_command(std::string(SHEET_PATH) + " " + arguments); }
  std::string tool(const std::string& command) const {
    const CommandResult r = run_command(command);
    EXPECT_EQ(r.status, 0) << command << "\n" << r.err;
    return r.out;
  }
  std::string page_text(const std::string& pdf, int page) const {
    return tool("pdftotext -layout -f " + std::to_string(page) + " -l " + std::to_string(page) + " " + pdf + " -");
  }
  fs::path dir_;
};

// "A Sedimentation (green)   B Fold ..." after "Exercise n" on a sheet's page: the cards'
// words, in the order dealt.
std::vector<std::string> cards_of(const std::string& line) {
  static const std::regex card("([A-F]) (Sedimentation|Erosion|Faulting|Volcano|Tilt|Fold)( \\(([^)]*)\\))?");
  std::vector<std::string> out;
  for (std::sregex_iterator it(line.begin(), line.end(), card), end; it != end; ++it) {
    EXPECT_EQ((*it)[1].str()[0], static_cast<char>('A' + out.size())) << line;
    out.push_back((*it)[2].str() + ((*it)[4].matched ? " " + (*it)[4].str() : ""));
  }
  return out;
}

TEST_F(HistorySheet, ThirtyStudentsThirtySheetsOneKey) {
  constexpr int STUDENTS = 30, PER_SHEET = 2;
  constexpr std::uint64_t SEED = 7;
  const CommandResult r = sheet("--histories 2 --level easy --students 30 --seed 7 -o " + path("s.pdf") + " --key " +
                                path("k.pdf"));
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string key = tool("pdftotext -layout " + path("k.pdf") + " -");
  tool("pdftoppm -r 24 -gray " + path("s.pdf") + " " + path("page"));
  std::set<std::string> pictures, words;
  for (int student = 1; student <= STUDENTS; ++student) {
    // Two exercises a sheet at two to a page: one page each.
    const std::string text = page_text(path("s.pdf"), student);
    EXPECT_NE(text.find("Sheet " + std::to_string(student) + " of 30"), std::string::npos) << text;
    std::string picture;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      if (std::regex_match(name, std::regex("page-0*" + std::to_string(student) + "\\.pgm"))) picture = file_text(entry.path());
    }
    ASSERT_FALSE(picture.empty()) << "no picture of sheet " << student;
    pictures.insert(picture);
    words.insert(text.substr(text.find("Exercise 1")));
    for (int k = 1; k <= PER_SHEET; ++k) {
      const int number = (student - 1) * PER_SHEET + k;
      const geo::Exercise e = geo::generate_exercise(SEED, number, geo::Difficulty::easy);
      const std::vector<geo::Card> dealt = geo::exercise_cards(e, SEED, number);
      // The cards as the sheet prints them are the generator's, dealt as the page deals.
      std::smatch m;
      const std::regex row("Exercise " + std::to_string(k) + " +([^\\n]*)");
      ASSERT_TRUE(std::regex_search(text, m, row)) << text;
      const std::vector<std::string> cards = cards_of(m[1].str());
      ASSERT_EQ(cards.size(), dealt.size()) << m[1].str();
      // The key's letters for this exercise, read with these cards, are the history's
      // events in time order.
      const std::regex key_row("Sheet " + std::to_string(student) + ", exercise " + std::to_string(k) +
                               " +([A-F](, [A-F])*)");
      ASSERT_TRUE(std::regex_search(key, m, key_row)) << student << " " << k;
      const std::string letters = m[1].str();
      ASSERT_EQ(letters.size(), 3 * e.history.size() - 2) << letters;
      for (std::size_t t = 0; t < e.history.size(); ++t) {
        const int card = letters[3 * t] - 'A';
        EXPECT_EQ(cards[card].substr(0, cards[card].find(' ')), geo::kind_info(e.history[t].kind).label)
            << "sheet " << student << " exercise " << k << " time " << t + 1;
      }
    }
  }
  EXPECT_EQ(static_cast<int>(pictures.size()), STUDENTS) << "sheets that look the same";
  EXPECT_EQ(static_cast<int>(words.size()), STUDENTS) << "sheets with the same cards";
  // One key for all: every sheet's exercises in it once.
  const std::regex key_line("Sheet \\d+, exercise \\d");
  EXPECT_EQ(std::distance(std::sregex_iterator(key.begin(), key.end(), key_line), std::sregex_iterator()),
            STUDENTS * PER_SHEET);
  EXPECT_NE(key.find("series 7, easy"), std::string::npos);
}

// The same options give the same sheets; the key follows the sheets when not apart.
TEST_F(HistorySheet, SameSeedSameSheetsKeyAtTheEnd) {
  for (const char* name : {"a.pdf", "b.pdf"}) {
    const CommandResult r = sheet("--histories 3 --level hard --seed 99 -o " + path(name));
    ASSERT_EQ(r.status, 0) << r.err;
  }
  const std::string a = tool("pdftotext -layout " + path("a.pdf") + " -");
  EXPECT_EQ(a, tool("pdftotext -layout " + path("b.pdf") + " -"));
  EXPECT_NE(a.find("Sheet 1 of 1"), std::string::npos);
  EXPECT_NE(a.find("Answer key for every sheet"), std::string::npos);
  EXPECT_NE(a.find("needs superposition"), std::string::npos);
}

// The key gives a line of evidence for every pair of events whose order shows, in the
// words the page's check uses: a reversed answer's evidence is all in it, and an either-way
// pair has none.
TEST_F(HistorySheet, KeyGivesEvidenceForEveryPair) {
  constexpr std::uint64_t SEED = 99;
  const CommandResult r = sheet("--histories 3 --level hard --seed 99 -o " + path("s.pdf") + " --key " + path("k.pdf"));
  ASSERT_EQ(r.status, 0) << r.err;
  // Lines wrapped and columns spaced out by -layout: one blank between words again.
  const std::string key = std::regex_replace(
      std::regex_replace(tool("pdftotext -layout " + path("k.pdf") + " -"), std::regex("\\s+"), " "),
      std::regex("- "), "-");
  for (int k = 1; k <= 3; ++k) {
    const geo::Exercise e = geo::generate_exercise(SEED, k, geo::Difficulty::hard);
    const std::vector<geo::Card> cards = geo::exercise_cards(e, SEED, k);
    const std::size_t from = key.find("Sheet 1, exercise " + std::to_string(k));
    ASSERT_NE(from, std::string::npos) << k;
    const std::size_t to = key.find("Sheet 1, exercise " + std::to_string(k + 1));
    const std::string block = key.substr(from, to == std::string::npos ? std::string::npos : to - from);
    const int n = static_cast<int>(e.history.size());
    const std::regex pair_line("([A-F]) before ([A-F]): ");
    std::set<std::pair<char, char>> pairs;
    for (std::sregex_iterator it(block.begin(), block.end(), pair_line), end; it != end; ++it)
      pairs.insert({(*it)[1].str()[0], (*it)[2].str()[0]});
    EXPECT_EQ(static_cast<int>(pairs.size()), n * (n - 1) / 2 - static_cast<int>(e.either_order.size())) << block;
    // Everything the page would say to a student who put the cards the other way round.
    std::vector<int> reversed(n);
    for (int t = 0; t < n; ++t) reversed[t] = n - 1 - t;
    const geo::ExerciseMarks marks = geo::judge_exercise(e, cards, reversed);
    ASSERT_FALSE(marks.evidence.empty());
    for (const std::string& sentence : marks.evidence)
      EXPECT_NE(block.find(std::regex_replace(sentence, std::regex("- "), "-")), std::string::npos)
          << sentence << "\n" << block;
    for (const auto& [i, j] : e.either_order) {
      const char a = static_cast<char>('A' + (std::find_if(cards.begin(), cards.end(), [i = i](const geo::Card& c) { return c.event == i; }) - cards.begin()));
      const char b = static_cast<char>('A' + (std::find_if(cards.begin(), cards.end(), [j = j](const geo::Card& c) { return c.event == j; }) - cards.begin()));
      EXPECT_EQ(pairs.count({a, b}), 0u) << a << " " << b;
    }
  }
}

// A series of chosen events: that many cards, one a tilt or a fold, and the key says how
// the page opens the same series.
TEST_F(HistorySheet, ChosenEvents) {
  const CommandResult r = sheet("--histories 2 --events 5 --folds --seed 3 -o " + path("c.pdf"));
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string text = page_text(path("c.pdf"), 1);
  for (int k = 1; k <= 2; ++k) {
    std::smatch m;
    ASSERT_TRUE(std::regex_search(text, m, std::regex("Exercise " + std::to_string(k) + " +([^\\n]*)"))) << text;
    const std::vector<std::string> cards = cards_of(m[1].str());
    EXPECT_EQ(cards.size(), 5u) << m[1].str();
    EXPECT_EQ(std::count_if(cards.begin(), cards.end(), [](const std::string& c) { return c == "Tilt" || c == "Fold"; }), 1)
        << m[1].str();
  }
  const std::string key = page_text(path("c.pdf"), 2);
  EXPECT_NE(key.find("5 events with tilts and folds"), std::string::npos) << key;
  EXPECT_NE(key.find("#exercise=3&events=5&folds=1"), std::string::npos) << key;
}

TEST_F(HistorySheet, RefusedOptions) {
  struct Case {
    const char* arguments;
    const char* message;
  };
  const Case CASES[] = {
      {"--histories 0", "--histories: 0 is out of range: from 1 to 40"},
      {"--histories 2 --level extreme", "--level: 'extreme' is not easy, medium or hard"},
      {"--tests 3 --students 4", "--students: only --histories uses it"},
      {"--histories 2 --tests 3", "give only one of --tests, --random, --sequence and --histories"},
      {"--histories 2 --students 61", "--students: 61 is out of range: from 1 to 60"},
      {"--histories 2 --print gray", "--print: generated exercises are printed in colour only"},
      {"--histories 2 --level hard --events 4", "--events: give --level or --events, not both"},
      {"--histories 2 --folds", "--folds: only --events uses it"},
      {"--histories 2 --events 7", "--events: 7 is out of range: from 3 to 6"},
  };
  for (const Case& c : CASES) {
    const CommandResult r = sheet(std::string(c.arguments) + " -o " + path("x.pdf"));
    EXPECT_EQ(r.status, 2) << c.arguments;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.arguments << "\n" << r.err;
    EXPECT_FALSE(fs::exists(path("x.pdf")));
  }
}

}  // namespace

// A Spanish sheet and key: every word of the tool's own is the Spanish table's, the cards
// and the evidence included, and no English is left but the page's address.
TEST_F(HistorySheet, SpanishSheetAndKeyAreSpanishThroughout) {
  const CommandResult r = sheet("--histories 3 --level hard --seed 99 --language es -o " + path("s.pdf") + " --key " +
                                path("k.pdf"));
  ASSERT_EQ(r.status, 0) << r.err;
  const auto words = [&](const std::string& pdf) {
    const std::string t = std::regex_replace(
        std::regex_replace(tool("pdftotext -layout " + pdf + " -"), std::regex("\\s+"), " "), std::regex("- "), "-");
    return std::regex_replace(t, std::regex("#exercise=[^ )]*"), "#...");
  };
  const std::string sheet_text = words(path("s.pdf")), key = words(path("k.pdf"));
  for (const char* said : {"Hoja 1 de 1", "Nombre: ", "Cada bloque se formó sobre la roca base amarilla y negra",
                           "Ejercicio 3", "vista inicial", "girado media vuelta", "roca base", "sedimento rojo",
                           "roca volcánica", "agua", "hoja 1", "página 1 de"}) {
    EXPECT_NE(sheet_text.find(said), std::string::npos) << said << "\n" << sheet_text;
  }
  for (const char* said : {"Clave de respuestas de todas las hojas", "Hoja 1, ejercicio 3", "requiere superposición",
                           " antes que ", "clave de respuestas", "serie 99, difícil, 1 hoja de 3"}) {
    EXPECT_NE(key.find(said), std::string::npos) << said << "\n" << key;
  }
  // Every card is a Spanish kind, and every evidence line ends with a Spanish principle.
  static const std::regex card("\\b[A-F] (Sedimentación|Erosión|Fallamiento|Volcán|Basculamiento|Pliegue)\\b");
  EXPECT_GE(std::distance(std::sregex_iterator(sheet_text.begin(), sheet_text.end(), card), std::sregex_iterator()), 9);
  static const std::regex line("[A-F] antes que [A-F]: ([^()]*)\\(([^)]*)\\)\\.");
  int lines = 0;
  for (std::sregex_iterator it(key.begin(), key.end(), line), end; it != end; ++it, ++lines) {
    EXPECT_TRUE(std::regex_search((*it)[2].str(), std::regex("^(superposición|relaciones de corte|horizontalidad "
                                                              "original|discordancia)")))
        << (*it)[0];
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>((*it)[1].str()[0]))) << (*it)[0];
  }
  EXPECT_GE(lines, 6) << key;
  static const std::regex english("\\b(the|and|of|before|sheet|sediment|needs|either|exercise|surface|fault|dike|"
                                  "page|key|series|easy|medium|hard|events?)\\b",
                                  std::regex::icase);
  for (const std::string* t : {&sheet_text, &key}) {
    std::smatch m;
    EXPECT_FALSE(std::regex_search(*t, m, english)) << "English \"" << m.str() << "\" in\n" << *t;
  }
}
