// startup_bench: Stratoscope's start-up against an empty freeglut window's, each a fresh
// process (first_frame_probe), alternating: the time until the main window's first frame
// is on the screen and until all windows are (the main window and both panels; for the
// empty window, its one window), and the resident memory of each then.
//
//   startup_bench PROBE [--rounds N]   PROBE is the path of first_frame_probe
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "bench/side_by_side.h"

namespace {

long long now_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// What one start-up took, from just before the fork.
struct Startup {
  double main_drawn_s = 0.0;
  double all_drawn_s = 0.0;
  double resident_mib = 0.0;
};

// Runs the probe once; false if it failed.
bool run_probe(const char* probe, const char* mode, Startup* out) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return false;
  const long long forked_ns = now_ns();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipe_fds[1], 1);
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    execl(probe, probe, mode, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipe_fds[1]);
  std::string text;
  char buffer[128];
  ssize_t got;
  while ((got = read(pipe_fds[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
  close(pipe_fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  long long main_ns = 0, all_ns = 0;
  long kib = -1;
  std::istringstream line(text);
  if (!(line >> main_ns >> all_ns >> kib)) return false;
  *out = {1e-9 * static_cast<double>(main_ns - forked_ns), 1e-9 * static_cast<double>(all_ns - forked_ns),
          static_cast<double>(kib) / 1024.0};
  return true;
}

// Medians of each figure.
Startup medians(const std::vector<Startup>& runs) {
  std::vector<double> main_drawn, all_drawn, resident;
  for (const Startup& s : runs) {
    main_drawn.push_back(s.main_drawn_s);
    all_drawn.push_back(s.all_drawn_s);
    resident.push_back(s.resident_mib);
  }
  return {bench::median(main_drawn), bench::median(all_drawn), bench::median(resident)};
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

  std::vector<Startup> program_runs, empty_runs;
  bool failed = false;
  const auto run = [&](const char* mode, std::vector<Startup>& runs) {
    Startup s;
    failed = !run_probe(probe, mode, &s) || failed;
    runs.push_back(s);
  };
  // side_by_side for the alternation; the times it takes include each process's exit.
  bench::side_by_side(rounds, 2, [&] { run("program", program_runs); }, [&] { run("empty", empty_runs); });
  if (failed) {
    std::fprintf(stderr, "startup_bench: a probe failed (is DISPLAY set?)\n");
    return 1;
  }
  // The warm-up rounds' runs are left out.
  program_runs.erase(program_runs.begin(), program_runs.begin() + 2);
  empty_runs.erase(empty_runs.begin(), empty_runs.begin() + 2);
  const Startup program = medians(program_runs), empty = medians(empty_runs);
  std::printf("Start-up until windows are drawn on the screen, each a new process, against an empty "
              "freeglut window drawn on the screen; %d rounds, medians.\n\n", rounds);
  bench::Table table({"", "Stratoscope", "empty freeglut window", "ratio"});
  table.row({"main window's first frame", bench::ms(program.main_drawn_s), bench::ms(empty.all_drawn_s),
             bench::times(program.main_drawn_s / empty.all_drawn_s)});
  table.row({"all windows drawn (main window and both panels)", bench::ms(program.all_drawn_s),
             bench::ms(empty.all_drawn_s), bench::times(program.all_drawn_s / empty.all_drawn_s)});
  table.row({"resident when all are drawn", bench::format("%.1f MiB", program.resident_mib),
             bench::format("%.1f MiB", empty.resident_mib), bench::times(program.resident_mib / empty.resident_mib)});
  return 0;
}
