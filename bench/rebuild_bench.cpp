// rebuild_bench: what a rebuild costs and what rebuilding leaves in memory.
//
// Rebuild: for each of the 65 sequences, the rebuild a control action makes (glNewList,
// build_scene, glEndList, in the program's window), each right after the rebuild of the
// next sequence in the list so that it meets the caches as a click after another scene
// does, against merely copying the lists the rebuild leaves (block_list, shifted_list,
// overlay_list) once and freeing the copies, in two ways: with the lists' own copy (their
// nodes from the pool the rebuild uses too), and node by node with new and delete, as
// lists without a pool would copy. Triangles are all a frame draws, the cones' included.
//
// Memory: resident set and live heap (malloc's bytes in use, mallinfo2) after start-up
// and its first frame, and again after 1,000 and 10,000 rebuilds of random sequences (a
// frame drawn after every hundred). Every scene is drawn once before the rebuilds start,
// so that what the driver keeps for the largest frame it has drawn is there from the
// first checkpoint on; a leak shows as growth between the checkpoints.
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

// The empty scene, drawn often enough that the frames the driver still holds are all of it.
void show_empty_scene() {
  record_scene(0, 0, 0, 0);
  for (int k = 0; k < 3; ++k) draw_one_frame();
}

// Read from the copies, so that the compiler cannot leave them out.
volatile double copy_sink;

// The lists a rebuild leaves, copied as lists without a pool would copy them: one new per
// node, in reverse order as every list copy goes, then one delete per node.
void copy_node_by_node() {
  Triangle* copies = nullptr;
  for (const TriangleList* list : {&block_list, &shifted_list, &overlay_list}) {
    for (const Triangle* t = list->head(); t != nullptr; t = t->next) {
      Triangle* copy = new Triangle(*t);
      copy->next = copies;
      copies = copy;
    }
  }
  while (copies != nullptr) {
    Triangle* doomed = copies;
    copies = copies->next;
    copy_sink = doomed->p0.x;
    delete doomed;
  }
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

  std::printf("Rebuild of each sequence, each right after another scene's, against one copy "
              "of the lists it leaves, made by the lists themselves and made node by node with "
              "new and delete; triangles with the cones; %d rounds each, medians.\n\n", rounds);
  struct Row {
    std::string name;
    double rebuild, copy, copy_by_new;
  };
  std::vector<Row> rows;
  {
    bench::Table table({"sequence", "triangles", "rebuild", "copy of its lists", "ratio",
                        "copy, one new a node", "ratio"});
    const std::vector<bench::Sequence> sequences = bench::scene_sequences();
    for (size_t i = 0; i < sequences.size(); ++i) {
      const bench::Sequence& s = sequences[i];
      const bench::Sequence& other = sequences[(i + 1) % sequences.size()];
      record_scene(s[0], s[1], s[2], s[3]);
      const int triangles = bench::drawn_triangle_count(s);
      // Each timed rebuild follows the rebuild of another scene, as a click follows the
      // click before: the caches hold what that scene left, not this one hot. The copies
      // always meet this scene's lists, which the rebuild (or the recording above) left.
      const std::vector<bench::Timing> t = bench::side_by_side(
          rounds, 2,
          {[&] { record_scene(s[0], s[1], s[2], s[3]); },
           [] { TriangleList block(block_list), shifted(shifted_list), overlay(overlay_list); },
           copy_node_by_node},
          [&](size_t candidate) {
            if (candidate == 0) record_scene(other[0], other[1], other[2], other[3]);
          });
      rows.push_back({sequence_text(s), t[0].wall, t[1].wall, t[2].wall});
      const Row& r = rows.back();
      table.row({r.name, std::to_string(triangles), bench::ms(r.rebuild), bench::ms(r.copy),
                 bench::times(r.rebuild / r.copy), bench::ms(r.copy_by_new),
                 bench::times(r.rebuild / r.copy_by_new)});
    }
  }

  std::vector<double> rebuilds;
  for (const Row& r : rows) rebuilds.push_back(r.rebuild);
  const auto slowest = std::max_element(rows.begin(), rows.end(),
                                        [](const Row& a, const Row& b) { return a.rebuild < b.rebuild; });
  // Lowest, median and highest ratio of the rebuild to one of the copies, the highest
  // with its sequence.
  const auto ratio_cells = [&](double Row::*copy) {
    std::vector<double> ratios;
    for (const Row& r : rows) ratios.push_back(r.rebuild / (r.*copy));
    const size_t highest = static_cast<size_t>(std::max_element(ratios.begin(), ratios.end()) - ratios.begin());
    return std::vector<std::string>{bench::times(*std::min_element(ratios.begin(), ratios.end())),
                                    bench::times(bench::median(ratios)),
                                    bench::times(ratios[highest]) + " (" + rows[highest].name + ")"};
  };
  std::printf("\nAll 65 sequences:\n\n");
  {
    bench::Table table({"median rebuild", "slowest", "ratio to the copy of its lists", "lowest", "median",
                        "highest"});
    const std::string median_rebuild = bench::ms(bench::median(rebuilds));
    const std::string slowest_cell = bench::ms(slowest->rebuild) + " (" + slowest->name + ")";
    std::vector<std::string> cells = ratio_cells(&Row::copy);
    table.row({median_rebuild, slowest_cell, "by the lists", cells[0], cells[1], cells[2]});
    cells = ratio_cells(&Row::copy_by_new);
    table.row({"", "", "one new a node", cells[0], cells[1], cells[2]});
  }

  // Every scene drawn once, then 10,000 rebuilds: every other one a random scene of its
  // own, the rest four random codes from 0 to 4 (mostly malformed, so their fallbacks), as
  // a student's clicking might give.
  for (const bench::Sequence& s : bench::scene_sequences()) {
    record_scene(s[0], s[1], s[2], s[3]);
    draw_one_frame();
  }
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
      show_empty_scene();
      after_first_thousand = memory_now();
    }
  }
  show_empty_scene();
  const Memory after = memory_now();

  std::printf("\nMemory after start-up, after drawing every scene once and 1,000 rebuilds of random "
              "sequences, and after 10,000 (the empty scene shown at each point):\n\n");
  // Mesa keeps what it compiled for the states it has drawn in, and glibc keeps freed
  // memory resident: the figures that would show a leak are the last column's.
  bench::Table table({"", "after start-up", "after 1,000 rebuilds", "after 10,000", "10,000 / start-up",
                      "10,000 − 1,000"});
  const auto mib = [](double v) { return bench::format("%.1f MiB", v); };
  const auto row = [&](const char* name, double Memory::*field) {
    table.row({name, mib(at_start.*field), mib(after_first_thousand.*field), mib(after.*field),
               bench::times(after.*field / at_start.*field),
               bench::format("%+.2f MiB", after.*field - after_first_thousand.*field)});
  };
  row("resident (VmRSS)", &Memory::resident_mib);
  row("live heap (mallinfo2)", &Memory::heap_mib);
  row("peak resident (VmHWM)", &Memory::peak_mib);
  return 0;
}
