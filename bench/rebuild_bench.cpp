// rebuild_bench: what a rebuild costs and what rebuilding leaves in memory.
//
// Rebuild: for each of the 65 sequences, the rebuild a control action makes (glNewList,
// build_scene, glEndList, in the program's window), against merely copying the lists the
// rebuild leaves (block_list, shifted_list, overlay_list) once and freeing the copies: the
// least any rebuild that allocates its triangles one by one can cost.
//
// Memory: resident set and heap in use after start-up and its first frame, and again after
// 10,000 rebuilds of random sequences (a frame drawn after every hundred).
//
//   rebuild_bench [--rounds N]     both tables (default 15 rounds per sequence)
//   rebuild_bench --profile SEQ N  only N rebuilds of SEQ (codes, as 3,4,1), for a profiler
#include <malloc.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/program_setup.h"
#include "bench/side_by_side.h"

namespace {

struct Memory {
  double resident_mib = 0.0;  // VmRSS
  double peak_mib = 0.0;      // VmHWM
  double heap_mib = 0.0;      // malloc's bytes in use
};

Memory memory_now() {
  Memory m;
  std::ifstream status("/proc/self/status");
  std::string key;
  double kib = 0.0;
  std::string unit;
  while (status >> key) {
    if (key == "VmRSS:" && status >> kib >> unit) m.resident_mib = kib / 1024.0;
    else if (key == "VmHWM:" && status >> kib >> unit) m.peak_mib = kib / 1024.0;
  }
  const struct mallinfo2 info = mallinfo2();
  m.heap_mib = static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
  return m;
}

void draw_one_frame() {
  render_frame();
  glutSwapBuffers();
  glFinish();
}

bool parse_sequence(const char* text, bench::Sequence& out) {
  out = {0, 0, 0, 0};
  int count = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p == ',') continue;
    if (*p < '0' || *p > '9' || count == 4) return false;
    out[count++] = *p - '0';
  }
  return count > 0;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 15;
  bench::Sequence profile_sequence{0, 0, 0, 0};
  int profile_rebuilds = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
      rounds = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--profile") == 0 && i + 2 < argc &&
               parse_sequence(argv[i + 1], profile_sequence)) {
      profile_rebuilds = std::atoi(argv[i + 2]);
      i += 2;
    } else {
      std::fprintf(stderr, "usage: rebuild_bench [--rounds N] [--profile SEQUENCE REBUILDS]\n");
      return 2;
    }
  }
  bench::open_program_window("rebuild_bench");
  draw_one_frame();
  const Memory at_start = memory_now();

  if (profile_rebuilds > 0) {
    const bench::Sequence& s = profile_sequence;
    for (int k = 0; k < profile_rebuilds; ++k) record_scene(s[0], s[1], s[2], s[3]);
    return 0;
  }

  std::printf("Rebuild of each sequence against one copy of the lists it leaves; %d rounds "
              "each, medians.\n\n", rounds);
  struct Row {
    std::string name;
    int triangles;
    bench::Pair pair;
  };
  std::vector<Row> rows;
  {
    bench::Table table({"sequence", "triangles", "rebuild", "copy of its lists", "ratio"});
    for (const bench::Sequence& s : bench::scene_sequences()) {
      record_scene(s[0], s[1], s[2], s[3]);
      const int triangles = bench::triangle_count();
      const bench::Pair p = bench::side_by_side(
          rounds, 2, [&] { record_scene(s[0], s[1], s[2], s[3]); },
          [] {
            TriangleList block(block_list), shifted(shifted_list), overlay(overlay_list);
          });
      rows.push_back({sequence_text(s), triangles, p});
      table.row({rows.back().name, std::to_string(triangles), bench::ms(p.subject),
                 bench::ms(p.baseline), bench::times(p.ratio())});
    }
  }

  std::vector<double> ratios, rebuilds;
  for (const Row& r : rows) ratios.push_back(r.pair.ratio()), rebuilds.push_back(r.pair.subject);
  const auto slowest = std::max_element(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    return a.pair.subject < b.pair.subject;
  });
  const auto farthest = std::max_element(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    return a.pair.ratio() < b.pair.ratio();
  });
  std::printf("\nAll 65 sequences:\n\n");
  {
    bench::Table table({"median rebuild", "slowest", "ratio to the copy: lowest", "median", "highest"});
    table.row({bench::ms(bench::median(rebuilds)),
               bench::ms(slowest->pair.subject) + " (" + slowest->name + ")",
               bench::times(*std::min_element(ratios.begin(), ratios.end())),
               bench::times(bench::median(ratios)),
               bench::times(farthest->pair.ratio()) + " (" + farthest->name + ")"});
  }

  // 10,000 rebuilds: every other one a random scene of its own, the rest four random codes
  // from 0 to 4 (mostly malformed, so their fallbacks), as a student's clicking might give.
  std::mt19937 random(12345);
  const std::vector<bench::Sequence> scenes = bench::scene_sequences();
  std::uniform_int_distribution<size_t> pick_scene(0, scenes.size() - 1);
  std::uniform_int_distribution<int> pick_code(0, 4);
  const int REBUILDS = 10000;
  Memory after_first_thousand;
  for (int k = 0; k < REBUILDS; ++k) {
    bench::Sequence s = scenes[pick_scene(random)];
    if (k % 2 == 1) s = {pick_code(random), pick_code(random), pick_code(random), pick_code(random)};
    record_scene(s[0], s[1], s[2], s[3]);
    if (k % 100 == 99) draw_one_frame();
    if (k + 1 == 1000) {
      record_scene(0, 0, 0, 0);
      draw_one_frame();
      after_first_thousand = memory_now();
    }
  }
  record_scene(0, 0, 0, 0);
  draw_one_frame();
  const Memory after = memory_now();

  std::printf("\nMemory after start-up and after %d rebuilds of random sequences (the empty "
              "scene shown at each point):\n\n", REBUILDS);
  // Mesa keeps what it compiled for the states it has drawn in, and freed heap stays
  // resident: the figure to watch is the step from 1,000 rebuilds to 10,000.
  bench::Table table({"", "after start-up", "after 1,000 rebuilds", "after 10,000", "10,000 / start-up",
                      "10,000 / 1,000"});
  const auto mib = [](double v) { return bench::format("%.1f MiB", v); };
  table.row({"resident (VmRSS)", mib(at_start.resident_mib), mib(after_first_thousand.resident_mib), mib(after.resident_mib),
             bench::times(after.resident_mib / at_start.resident_mib),
             bench::times(after.resident_mib / after_first_thousand.resident_mib)});
  table.row({"heap in use", mib(at_start.heap_mib), mib(after_first_thousand.heap_mib), mib(after.heap_mib),
             bench::times(after.heap_mib / at_start.heap_mib),
             bench::times(after.heap_mib / after_first_thousand.heap_mib)});
  table.row({"peak resident (VmHWM)", mib(at_start.peak_mib), mib(after_first_thousand.peak_mib), mib(after.peak_mib),
             bench::times(after.peak_mib / at_start.peak_mib),
             bench::times(after.peak_mib / after_first_thousand.peak_mib)});
  return 0;
}
