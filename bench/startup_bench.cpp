// startup_bench: Stratoscope's start-up to its first frame against an empty freeglut
// window's, each a fresh process (first_frame_probe), alternating, and the resident
// memory of each at that frame.
//
//   startup_bench PROBE [--rounds N]   PROBE is the path of first_frame_probe
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/side_by_side.h"

namespace {

// Runs the probe once; its resident set at the first frame, in KiB, or -1.
long run_probe(const char* probe, const char* mode) {
  int out[2];
  if (pipe(out) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    execl(probe, probe, mode, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  std::string text;
  char buffer[64];
  ssize_t got;
  while ((got = read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::atol(text.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: startup_bench PATH_TO_FIRST_FRAME_PROBE [--rounds N]\n");
    return 2;
  }
  const char* probe = argv[1];
  int rounds = 15;
  if (argc == 4 && std::strcmp(argv[2], "--rounds") == 0) rounds = std::atoi(argv[3]);

  std::vector<long> program_kib, empty_kib;
  bool failed = false;
  const bench::Pair p = bench::side_by_side(
      rounds, 2,
      [&] {
        const long kib = run_probe(probe, "program");
        failed = failed || kib < 0;
        program_kib.push_back(kib);
      },
      [&] {
        const long kib = run_probe(probe, "empty");
        failed = failed || kib < 0;
        empty_kib.push_back(kib);
      });
  if (failed) {
    std::fprintf(stderr, "startup_bench: a probe failed (is DISPLAY set?)\n");
    return 1;
  }
  const auto median_mib = [](const std::vector<long>& kib) {
    std::vector<double> v(kib.begin(), kib.end());
    return bench::median(v) / 1024.0;
  };
  const double program_mib = median_mib(program_kib), empty_mib = median_mib(empty_kib);
  std::printf("Start-up to the first frame, each a new process; %d rounds, medians.\n\n", rounds);
  bench::Table table({"", "Stratoscope", "empty freeglut window", "ratio"});
  table.row({"start-up to first frame", bench::ms(p.subject), bench::ms(p.baseline), bench::times(p.ratio())});
  table.row({"resident at first frame", bench::format("%.1f MiB", program_mib),
             bench::format("%.1f MiB", empty_mib), bench::times(program_mib / empty_mib)});
  return 0;
}
