// The snapshot tool as a user runs it: its options, the pictures it writes and the scene
// it reports, against the model's own build of the same sequence.
#include <gtest/gtest.h>
#include <dirent.h>
#include <stb_image.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "scene/scene_builder.h"
#include "tests/support/run_command.h"
#include "tests/support/scene_checks.h"

namespace {

std::string temp_path(const std::string& name) {
  return ::testing::TempDir() + "snapshot_test_" + std::to_string(getpid()) + "_" + name;
}

// Runs the tool with arguments through the shell; shell_prefix runs first in the same
// shell (a directory change, a limit, a variable).
CommandResult run_snapshot(const std::string& arguments, const std::string& shell_prefix = "") {
  return run_command(shell_prefix + std::string(SNAPSHOT_PATH) + " " + arguments);
}

// The names in a directory, "." and ".." left out.
std::vector<std::string> names_in(const std::string& directory) {
  std::vector<std::string> names;
  if (DIR* d = opendir(directory.c_str())) {
    while (const dirent* e = readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
    closedir(d);
  }
  return names;
}

struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;  // top row first
  const unsigned char* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

Image load_png(const std::string& path) {
  Image image;
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 3);
  if (data == nullptr) return {};
  image.rgb.assign(data, data + static_cast<size_t>(image.width) * image.height * 3);
  stbi_image_free(data);
  return image;
}

Image snapshot(const std::string& name, const std::string& arguments) {
  const std::string path = temp_path(name + ".png");
  const CommandResult r = run_snapshot(arguments + " --png " + path);
  EXPECT_EQ(r.status, 0) << arguments;
  Image image = load_png(path);
  std::remove(path.c_str());
  return image;
}

// Share of pixels that differ between two pictures of the same size.
double differing_share(const Image& a, const Image& b) {
  size_t differ = 0;
  for (size_t i = 0; i < a.rgb.size(); i += 3)
    differ += a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2];
  return static_cast<double>(differ) / (a.rgb.size() / 3);
}

TEST(SnapshotTool, HelpNamesEveryOptionAndBadUsageIsRefused) {
  const CommandResult help = run_snapshot("--help");
  EXPECT_EQ(help.status, 0);
  for (const char* option : {"--sequence", "--mode", "--turn", "--zoom", "--no-cube", "--size", "--trim", "--png",
                             "--json", "--glb", "--help"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  // The ranges the messages below name, and the exit status of each failure.
  for (const char* text : {"-1000000 to\n                       1000000", "N from -1000000 to 1000000",
                           "each side from 1 to 8192", "1 a file could not be written", "2 bad usage",
                           "3 no X display", "DISPLAY is unset"})
    EXPECT_NE(help.out.find(text), std::string::npos) << text;
  // A usage that cannot be written is an error, and says so.
  const CommandResult full = run_snapshot("--help >/dev/full");
  EXPECT_EQ(full.status, 1);
  EXPECT_NE(full.err.find("the usage could not be written"), std::string::npos) << full.err;

  for (const char* bad : {"", "--bogus -j -", "--mode plaid -j -", "--sequence s,e,f,v,s -j -",
                          "--sequence rain -j -", "--size 640 -j -", "--turn left -j -", "--png"})
    EXPECT_EQ(run_snapshot(bad).status, 2) << "'" << bad << "'";

  // A number out of range is told as such, with the range; a word is not a number.
  const struct {
    const char *arguments, *message;
  } told[] = {
      {"--turn 5000000 -j -", "--turn: 5000000 is out of range: from -1000000 to 1000000"},
      {"--zoom -99999999999999999999 -j -", "--zoom: -99999999999999999999 is out of range: from -1000000 to 1000000"},
      {"--turn left -j -", "--turn: 'left' is not a whole number from -1000000 to 1000000"},
      {"--size 9000x100 -j -", "--size: 9000x100 is out of range: each side from 1 to 8192"},
      {"--size 0x100 -j -", "--size: 0x100 is out of range: each side from 1 to 8192"},
      {"--size 640 -j -", "--size: '640' is not WIDTHxHEIGHT, for example 1024x680"},
      {"--sequence 1,2000000 -j -", "--sequence: process code 2000000 is out of range: from -1000000 to 1000000"},
      {"--sequence rain -j -", "--sequence: 'rain' is not a process"},
      {"-o", "--png: needs a value"},
  };
  for (const auto& t : told) {
    const CommandResult r = run_snapshot(t.arguments);
    EXPECT_EQ(r.status, 2) << t.arguments;
    EXPECT_NE(r.err.find(t.message), std::string::npos) << t.arguments << ": " << r.err;
  }
}

// Two outputs into one file would leave only the second: refused, however the file is
// named, before anything is drawn or written.
TEST(SnapshotTool, TwoOutputsIntoOneFileAreRefused) {
  const std::string directory = temp_path("shared");
  ASSERT_EQ(mkdir(directory.c_str(), 0755), 0);
  const std::string cd = "cd " + directory + " && ";
  for (const std::string& arguments : {std::string("--png x --json x"), std::string("--png x --glb ./x"),
                                       "--json " + directory + "/../" + directory.substr(directory.rfind('/') + 1) + "/x --glb x --png y",
                                       std::string("--png - --json -"), std::string("--glb - --json - ")}) {
    const CommandResult r = run_snapshot(arguments, cd);
    EXPECT_EQ(r.status, 2) << arguments;
    EXPECT_NE(r.err.find("name the same file"), std::string::npos) << arguments << ": " << r.err;
  }
  EXPECT_TRUE(names_in(directory).empty());
  rmdir(directory.c_str());
}

// "-" is standard output for the picture as for the JSON and the model: no file named "-".
TEST(SnapshotTool, DashWritesEveryOutputToStandardOutput) {
  const std::string directory = temp_path("dash");
  ASSERT_EQ(mkdir(directory.c_str(), 0755), 0);
  const struct {
    const char* option;
    std::string starts;
  } outputs[] = {{"--png", "\x89PNG\r\n\x1a\n"}, {"--json", "{\n  \"sequence\""}, {"--glb", "glTF"}};
  for (const auto& o : outputs) {
    const CommandResult r = run_snapshot(std::string(o.option) + " -", "cd " + directory + " && ");
    EXPECT_EQ(r.status, 0) << o.option;
    EXPECT_EQ(r.out.substr(0, o.starts.size()), o.starts) << o.option;
  }
  EXPECT_TRUE(names_in(directory).empty());
  rmdir(directory.c_str());
}

// Without a display the tool says so with a status of its own, not the one for a file
// that could not be written, and what to do: xvfb-run, or DISPLAY.
TEST(SnapshotTool, NoDisplayHasAStatusOfItsOwn) {
  const CommandResult unset = run_snapshot("--json -", "unset DISPLAY; ");
  EXPECT_EQ(unset.status, 3);
  EXPECT_NE(unset.err.find("DISPLAY is unset"), std::string::npos) << unset.err;
  const CommandResult absent = run_snapshot("--json -", "DISPLAY=:9876 ");
  EXPECT_EQ(absent.status, 3);
  EXPECT_NE(absent.err.find("cannot open the X display ':9876'"), std::string::npos) << absent.err;
  for (const CommandResult* r : {&unset, &absent}) {
    EXPECT_NE(r->err.find("xvfb-run -a"), std::string::npos) << r->err;
    EXPECT_NE(r->err.find("set DISPLAY to a running X display"), std::string::npos) << r->err;
  }
}

// Every output that cannot be written is reported by its option and leaves nothing
// behind: no partial file, no temporary file, an existing file as it was. What can be
// seen before drawing (no directory, a directory in the way, a file of /proc, which looks
// regular but whose directory makes no files) is refused as bad usage; what fails in the
// writing (a full device, a file size limit reached in the middle of the file) has exit
// status 1. The size limit stands in for a full disk, which cannot be made without
// mounting one; its signal, which would kill the tool without a word, is the tool's to
// ignore, so the write fails with EFBIG, as a full disk fails it with ENOSPC.
TEST(SnapshotTool, AFailedWriteIsReportedAndLeavesNothingBehind) {
  const std::string directory = temp_path("faults");
  ASSERT_EQ(mkdir(directory.c_str(), 0755), 0);
  const std::string kept = directory + "/kept";
  const struct {
    const char* what;
    std::string prefix, path, told;
    int status;
  } faults[] = {
      {"no such directory", "", directory + "/missing/out", "cannot write '" + directory + "/missing/out': ", 2},
      {"a directory", "", directory, "'" + directory + "' is a directory", 2},
      {"a full device", "", "/dev/full", "cannot write '/dev/full': ", 1},
      {"the file size limit", "ulimit -f 1; ", kept, "cannot write '" + kept + "': File too large", 1},
      {"a file of the kernel's", "", "/proc/version", "cannot write '/proc/version': '/proc' takes no new files", 2},
  };
  for (const char* option : {"--png", "--json", "--glb"})
    for (const auto& f : faults) {
      { std::ofstream(kept) << "the file as it was"; }
      const CommandResult r = run_snapshot(std::string(option) + " " + f.path, f.prefix);
      const std::string what = std::string(option) + ", " + f.what;
      EXPECT_EQ(r.status, f.status) << what;
      EXPECT_NE(r.err.find(std::string(option) + ": " + f.told), std::string::npos) << what << ": " << r.err;
      EXPECT_EQ(file_text(kept), "the file as it was") << what;
      EXPECT_EQ(names_in(directory), std::vector<std::string>{"kept"}) << what;
    }
  std::remove(kept.c_str());
  rmdir(directory.c_str());
}

// With standard output closed, "-" is refused before the display is opened (DISPLAY
// unset shows that: the refusal comes first), and with a display nothing is written into
// the X connection, which would take standard output's number.
TEST(SnapshotTool, ClosedStandardOutputIsRefusedBeforeTheDisplay) {
  for (const char* option : {"--png", "--json", "--glb"})
    for (const char* prefix : {"exec >&-; unset DISPLAY; ", "exec >&-; ", "exec 1</dev/null; "}) {
      const CommandResult r = run_snapshot(std::string(option) + " -", prefix);
      const std::string what = std::string(option) + " after " + prefix;
      EXPECT_EQ(r.status, 2) << what << ": " << r.err;
      EXPECT_NE(r.err.find(std::string(option) + ": standard output is "), std::string::npos) << what << ": " << r.err;
    }
}

// A file that exists is replaced whole and keeps its mode; a new one gets the usual mode.
TEST(SnapshotTool, AWrittenFileReplacesTheOldOneAndKeepsItsMode) {
  const std::string old_file = temp_path("old.json"), new_file = temp_path("new.json");
  { std::ofstream(old_file) << "the file as it was, longer than nothing"; }
  ASSERT_EQ(chmod(old_file.c_str(), 0640), 0);
  ASSERT_EQ(run_snapshot("--json " + old_file + " --glb " + new_file, "umask 022; ").status, 0);
  const nlohmann::json j = nlohmann::json::parse(file_text(old_file), nullptr, false);
  EXPECT_FALSE(j.is_discarded());
  struct stat old_status, new_status;
  ASSERT_EQ(stat(old_file.c_str(), &old_status), 0);
  ASSERT_EQ(stat(new_file.c_str(), &new_status), 0);
  EXPECT_EQ(old_status.st_mode & 0777, 0640u);
  EXPECT_EQ(new_status.st_mode & 0777, 0644u);
  std::remove(old_file.c_str());
  std::remove(new_file.c_str());
}

// The base block in each mode, counted over the whole picture: Solid shows the yellow
// faces opaque, Stripes adds black bands, Transparent lets the white through.
TEST(SnapshotTool, PictureShowsTheBlockInTheModeAsked) {
  struct Counts {
    double opaque_yellow = 0, black_band = 0, blended_yellow = 0;
  };
  auto count = [](const Image& image) {
    Counts c;
    for (size_t i = 0; i < image.rgb.size(); i += 3) {
      const int r = image.rgb[i], g = image.rgb[i + 1], b = image.rgb[i + 2];
      c.opaque_yellow += r == g && b == 0 && r > 40;
      c.black_band += r == g && b == 0 && r < 40;
      c.blended_yellow += r == g && b > 10 && b < 80 && r > b + 100;
    }
    const double pixels = image.rgb.size() / 3.0;
    c.opaque_yellow /= pixels, c.black_band /= pixels, c.blended_yellow /= pixels;
    return c;
  };
  const Image solid = snapshot("solid", "--mode solid");
  ASSERT_EQ(solid.width, 1024);
  ASSERT_EQ(solid.height, 680);
  for (int x : {0, 1023})
    for (int y : {0, 679}) {
      const unsigned char* c = solid.at(x, y);
      EXPECT_TRUE(c[0] == 255 && c[1] == 255 && c[2] == 255) << x << "," << y;
    }
  const Counts s = count(solid), st = count(snapshot("stripes", "-m stripes")), t = count(snapshot("transparent", "-m 2"));
  EXPECT_GT(s.opaque_yellow, 0.2);
  EXPECT_EQ(s.black_band, 0);
  EXPECT_EQ(s.blended_yellow, 0);
  EXPECT_GT(st.black_band, 0.02);
  EXPECT_GT(st.opaque_yellow, 0.1);
  EXPECT_GT(t.blended_yellow, 0.2);
  EXPECT_EQ(t.opaque_yellow, 0);
}

// The square block turned a quarter about its own vertical axis looks as before; an
// eighth turn does not; a quarter either way looks the same. Without the frame: its lines
// are lit with the last normal sent, which turns with the view.
TEST(SnapshotTool, ViewStepsTurnTheBlockAboutItsOwnAxis) {
  const Image straight = snapshot("turn0", "--no-cube");
  const Image eighth = snapshot("turn10", "--no-cube --turn 10");
  const Image quarter = snapshot("turn20", "--no-cube --turn 20");
  const Image back_quarter = snapshot("turn-20", "--no-cube -t -20");
  EXPECT_GT(differing_share(straight, eighth), 0.05);
  EXPECT_LT(differing_share(straight, quarter), 0.001);
  EXPECT_LT(differing_share(quarter, back_quarter), 0.001);
}

// --size sets the picture's size; --trim keeps what was drawn with a 4-pixel white margin.
TEST(SnapshotTool, SizeAndTrim) {
  const Image small = snapshot("small", "--size 400x300");
  EXPECT_EQ(small.width, 400);
  EXPECT_EQ(small.height, 300);
  const Image t = snapshot("trimmed", "--size 400x300 --trim");
  ASSERT_GT(t.width, 0);
  EXPECT_LT(t.width, 400);
  EXPECT_LT(t.height, 300);
  auto white = [&](int x, int y) { return t.at(x, y)[0] == 255 && t.at(x, y)[1] == 255 && t.at(x, y)[2] == 255; };
  bool edge_white = true, inner_drawn[4] = {false, false, false, false};
  for (int x = 0; x < t.width; ++x) {
    edge_white = edge_white && white(x, 0) && white(x, t.height - 1);
    inner_drawn[0] = inner_drawn[0] || !white(x, 4);
    inner_drawn[1] = inner_drawn[1] || !white(x, t.height - 5);
  }
  for (int y = 0; y < t.height; ++y) {
    edge_white = edge_white && white(0, y) && white(t.width - 1, y);
    inner_drawn[2] = inner_drawn[2] || !white(4, y);
    inner_drawn[3] = inner_drawn[3] || !white(t.width - 5, y);
  }
  EXPECT_TRUE(edge_white);
  for (bool drawn : inner_drawn) EXPECT_TRUE(drawn);
}

// The JSON holds exactly what the model's own build of the sequence holds, to the last
// bit, and the cones the display list draws are the cones the build asked for.
TEST(SnapshotTool, JsonIsTheSceneTheModelBuilds) {
  const int sequences[][4] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}, {3, 0, 0, 0}, {4, 0, 0, 0},
                              {1, 3, 4, 0}, {3, 2, 1, 4}, {4, 1, 2, 3}, {4, 1, 2, 7}};
  SceneHarness harness;
  for (const auto& s : sequences) {
    const std::string list = std::to_string(s[0]) + "," + std::to_string(s[1]) + "," + std::to_string(s[2]) +
                             "," + std::to_string(s[3]);
    const CommandResult r = run_snapshot("--sequence " + list + " --json -");
    ASSERT_EQ(r.status, 0) << list;
    const nlohmann::json j = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << list << ": not JSON";
    const SceneResult want = harness.build(s[0], s[1], s[2], s[3]);

    EXPECT_EQ(j["sequence"], nlohmann::json::array({s[0], s[1], s[2], s[3]})) << list;
    EXPECT_EQ(j["stripe_offset"].get<double>(), double(0.15f)) << list;
    const nlohmann::json& b = j["lattice_bounds"];
    EXPECT_EQ((Bounds{b["x_min"], b["x_max"], b["y_min"], b["y_max"], b["z_min"], b["z_max"]}), want.bounds) << list;

    const std::pair<const char*, const std::vector<Triangle>*> lists[] = {
        {"block_list", &want.block}, {"shifted_list", &want.shifted}, {"overlay_list", &want.overlay}};
    for (const auto& [name, triangles] : lists) {
      const nlohmann::json& got = j[name];
      ASSERT_EQ(got.size(), triangles->size()) << list << " " << name;
      int mismatches = 0;
      for (size_t i = 0; i < got.size(); ++i) {
        const Triangle& t = (*triangles)[i];
        const double corners[9] = {t.p0.x, t.p0.y, t.p0.z, t.p1.x, t.p1.y, t.p1.z, t.p2.x, t.p2.y, t.p2.z};
        for (int k = 0; k < 9; ++k) mismatches += got[i]["corners"][k].get<double>() != corners[k];
        mismatches += got[i]["r"].get<double>() != t.r || got[i]["g"].get<double>() != t.g ||
                      got[i]["b"].get<double>() != t.b || got[i]["a"].get<double>() != t.a ||
                      got[i]["material"].get<int>() != t.material;
      }
      EXPECT_EQ(mismatches, 0) << list << " " << name;
    }

    const std::vector<ConeRecord> cones = cones_of(want.calls);
    ASSERT_EQ(j["cones"].size(), cones.size()) << list;
    for (size_t i = 0; i < cones.size(); ++i) {
      const nlohmann::json& c = j["cones"][i];
      EXPECT_NEAR(c["base_centre"][0].get<double>(), cones[i].x, 1e-5) << list << " cone " << i;
      EXPECT_NEAR(c["base_centre"][1].get<double>(), cones[i].y, 1e-5) << list << " cone " << i;
      EXPECT_NEAR(c["base_centre"][2].get<double>(), cones[i].z, 1e-5) << list << " cone " << i;
      EXPECT_NEAR(c["base_radius"].get<double>(), cones[i].base, 1e-5) << list << " cone " << i;
      EXPECT_NEAR(c["height"].get<double>(), cones[i].height, 1e-5) << list << " cone " << i;
    }
  }
}

// Names and initials mean the process codes; both files can be written in one run.
TEST(SnapshotTool, ProcessNamesAndBothOutputsAtOnce) {
  const std::string json = temp_path("both.json"), png = temp_path("both.png");
  ASSERT_EQ(run_snapshot("-s faulting,e,volcano --json " + json + " --png " + png).status, 0);
  EXPECT_GT(load_png(png).width, 0);
  std::FILE* f = std::fopen(json.c_str(), "r");
  ASSERT_NE(f, nullptr);
  std::string text;
  char chunk[1 << 16];
  for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, f)) > 0;) text.append(chunk, got);
  std::fclose(f);
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  ASSERT_FALSE(j.is_discarded());
  EXPECT_EQ(j["sequence"], nlohmann::json::array({3, 2, 4, 0}));
  std::remove(json.c_str());
  std::remove(png.c_str());
}

}  // namespace
