// The tools' one command-line reader: how whole numbers are read, which outputs are
// refused before anything is drawn, and the wording and status of each refusal.
#include "tools/option_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

TEST(ReadNumber, DecimalDigitsWithAnOptionalMinusWithinTheRange) {
  const struct {
    const char* text;
    Number answer;
    long long value;
  } cases[] = {
      {"0", Number::WHOLE, 0},
      {"-7", Number::WHOLE, -7},
      {"10", Number::WHOLE, 10},  // the upper end is in the range
      {"-10", Number::WHOLE, -10},
      {"007", Number::WHOLE, 7},
      {"11", Number::OUT_OF_RANGE, 0},
      {"-11", Number::OUT_OF_RANGE, 0},
      // Past 64 bits strtoll clamps; the clamped value must not pass for a number.
      {"99999999999999999999", Number::OUT_OF_RANGE, 0},
      {"-99999999999999999999", Number::OUT_OF_RANGE, 0},
      {"", Number::NOT_A_NUMBER, 0},
      {"-", Number::NOT_A_NUMBER, 0},
      {"+3", Number::NOT_A_NUMBER, 0},
      {" 3", Number::NOT_A_NUMBER, 0},
      {"3 ", Number::NOT_A_NUMBER, 0},
      {"0x1", Number::NOT_A_NUMBER, 0},
      {"1e1", Number::NOT_A_NUMBER, 0},
      {"--3", Number::NOT_A_NUMBER, 0},
      {"three", Number::NOT_A_NUMBER, 0},
  };
  for (const auto& c : cases) {
    long long out = 12345;
    EXPECT_EQ(read_number(c.text, -10, 10, out), c.answer) << "'" << c.text << "'";
    EXPECT_EQ(out, c.answer == Number::WHOLE ? c.value : 12345) << "'" << c.text << "'";
  }
  long long out = 0;
  EXPECT_EQ(read_number("4294967295", 0, 0xFFFFFFFFll, out), Number::WHOLE);
  EXPECT_EQ(out, 4294967295ll);
  EXPECT_EQ(number_problem("5", 1, 4, out), "5 is out of range: from 1 to 4");
  EXPECT_EQ(number_problem("x", 1, 4, out), "'x' is not a whole number from 1 to 4");
  EXPECT_EQ(number_problem("4", 1, 4, out), "");
}

// Refused: what no tool could write. Kept: a new file in a writable directory, an existing
// one, one through a link, a device, standard output.
TEST(UnwritableOutput, RefusesOnlyWhatCannotBeWritten) {
  const std::string dir = ::testing::TempDir() + "option_reader_" + std::to_string(getpid());
  ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
  ASSERT_EQ(mkdir((dir + "/locked").c_str(), 0555), 0);
  ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
  { std::ofstream(dir + "/old") << "kept"; }
  ASSERT_EQ(symlink("old", (dir + "/link").c_str()), 0);
  const bool root = geteuid() == 0;  // root writes into a directory without write bits
  const struct {
    std::string path, problem;
  } cases[] = {
      {"-", ""},
      {"/dev/null", ""},
      {dir + "/new", ""},
      {dir + "/old", ""},
      {dir + "/link", ""},
      {dir, "'" + dir + "' is a directory"},
      {dir + "/", "'" + dir + "/' is a directory"},
      {dir + "/fifo", "'" + dir + "/fifo' is not a regular file"},
      {dir + "/missing/new", "cannot write '" + dir + "/missing/new': No such file or directory"},
      {dir + "/locked/new", root ? "" : "cannot write '" + dir + "/locked/new': Permission denied"},
      {"", "'' is not a file name"},
  };
  for (const auto& c : cases) EXPECT_EQ(unwritable_output(c.path), c.problem) << "'" << c.path << "'";
  // The probe files it makes are gone again, and the existing file is as it was.
  std::set<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) left.insert(entry.path().filename().string());
  EXPECT_EQ(left, (std::set<std::string>{"fifo", "link", "locked", "old"}));
  std::ifstream old(dir + "/old");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "kept");
  std::filesystem::remove_all(dir);
}

// A tool's options as a tool declares them; read() ends the process on bad usage, so each
// case runs in a death test of its own.
struct Declared {
  int turn = 0;
  bool trim = false;
  std::string png, json, mode;
  OptionReader options{"tool", "Usage: tool\n"};
  Declared() {
    options.number("-t --turn", -5, 5, turn);
    options.flag("--trim", trim);
    options.value("-m --mode", [this](const std::string& v) {
      mode = v;
      return v == "solid" ? std::string() : "'" + v + "' is not a display mode";
    });
    options.output("-o --png", png);
    options.output("-j --json", json);
  }
  void read(std::vector<const char*> args) {
    args.insert(args.begin(), "tool");
    options.read(static_cast<int>(args.size()), const_cast<char**>(args.data()));
    options.check_outputs();
  }
};

TEST(OptionReader, ReadsShortAndLongNamesAndDashAsAValue) {
  Declared d;
  d.read({"--turn", "-5", "--trim", "-m", "solid", "-o", "-", "--json", "/dev/null"});
  EXPECT_EQ(d.turn, -5);
  EXPECT_TRUE(d.trim);
  EXPECT_EQ(d.mode, "solid");
  EXPECT_EQ(d.png, "-");
  EXPECT_TRUE(d.options.given("--json"));
  EXPECT_FALSE(Declared().options.given("--json"));
}

TEST(OptionReaderDeathTest, BadUsageIsToldByTheLongNameWithStatusTwo) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct {
    std::vector<const char*> args;
    const char* message;
  } cases[] = {
      {{"--bogus"}, "tool: unknown option '--bogus'\nTry 'tool --help'.\n"},
      {{"-t"}, "tool: --turn: needs a value\n"},
      {{"-t", "6"}, "tool: --turn: 6 is out of range: from -5 to 5\n"},
      {{"--turn", "left"}, "tool: --turn: 'left' is not a whole number from -5 to 5\n"},
      {{"-m", "plaid"}, "tool: --mode: 'plaid' is not a display mode\n"},
      {{"-o", "x", "-j", "./x"}, "tool: --png and --json name the same file './x'\n"},
      {{"-o", "-", "-j", "-"}, "tool: --png and --json name the same file '-'\n"},
      {{"-j", "/"}, "tool: --json: '/' is a directory\n"},
  };
  for (const auto& c : cases)
    EXPECT_EXIT(Declared().read(c.args), ::testing::ExitedWithCode(USAGE_STATUS), c.message) << c.message;
  EXPECT_EXIT(Declared().read({"--trim", "--help"}), ::testing::ExitedWithCode(0), "");
}

TEST(OptionReader, AFailedWriteNamesTheOptionAndTheFile) {
  Declared d;
  d.read({"--png", "/dev/full"});
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(d.options.write("--png", "bytes"));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "tool: --png: cannot write '/dev/full': No space left on device\n");
}

}  // namespace
