// Timing two things side by side on a shared machine.
//
// The machines the figures come from are shared, so an absolute time says little: every
// figure is a ratio of two medians taken in one run, the two candidates alternating round
// by round, so that whatever else the machine does weighs on both alike.
#pragma once

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace bench {

inline double seconds_now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

inline double median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : 0.5 * (v[m - 1] + v[m]);
}

struct Pair {
  double subject = 0.0;   // median seconds of the thing measured
  double baseline = 0.0;  // median seconds of what it is measured against
  double ratio() const { return baseline > 0.0 ? subject / baseline : 0.0; }
};

// CPU time of the whole process, all its threads (the GL driver's among them).
inline double cpu_seconds_now() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Median wall-clock and CPU seconds of one candidate.
struct Timing {
  double wall = 0.0;
  double cpu = 0.0;
};

// Runs the candidates in turn, `rounds` times each after `warm_up` untimed rounds of all,
// and returns their medians in the same order. Each round starts with the next candidate,
// so none always runs on another's leftovers. `between` runs untimed before every timed
// call (to put state back); it gets the index of the candidate about to run.
inline std::vector<Timing> side_by_side(int rounds, int warm_up,
                                        const std::vector<std::function<void()>>& candidates,
                                        const std::function<void(size_t)>& between = nullptr) {
  const size_t n = candidates.size();
  std::vector<std::vector<double>> wall(n), cpu(n);
  for (int k = 0; k < warm_up + rounds; ++k) {
    for (size_t turn = 0; turn < n; ++turn) {
      const size_t c = (static_cast<size_t>(k) + turn) % n;
      if (between) between(c);
      const double w0 = seconds_now(), c0 = cpu_seconds_now();
      candidates[c]();
      const double dc = cpu_seconds_now() - c0, dw = seconds_now() - w0;
      if (k >= warm_up) wall[c].push_back(dw), cpu[c].push_back(dc);
    }
  }
  std::vector<Timing> out(n);
  for (size_t c = 0; c < n; ++c) out[c] = {median(wall[c]), median(cpu[c])};
  return out;
}

// Two candidates, wall-clock only: the subject against its baseline. `between` gets true
// before the subject, false before the baseline.
inline Pair side_by_side(int rounds, int warm_up, const std::function<void()>& subject,
                         const std::function<void()>& baseline,
                         const std::function<void(bool)>& between = nullptr) {
  const std::vector<Timing> t = side_by_side(
      rounds, warm_up, {subject, baseline},
      between ? std::function<void(size_t)>([&](size_t c) { between(c == 0); }) : nullptr);
  return {t[0].wall, t[1].wall};
}

// A table printed as it is filled, in Markdown so the README can take it as it is.
class Table {
 public:
  explicit Table(std::vector<std::string> headings) : headings_(std::move(headings)) {
    std::string rule = "|";
    std::printf("|");
    for (const std::string& h : headings_) {
      std::printf(" %s |", h.c_str());
      rule += " --- |";
    }
    std::printf("\n%s\n", rule.c_str());
    std::fflush(stdout);
  }
  void row(const std::vector<std::string>& cells) const {
    std::printf("|");
    for (const std::string& c : cells) std::printf(" %s |", c.c_str());
    std::printf("\n");
    std::fflush(stdout);
  }

 private:
  std::vector<std::string> headings_;
};

inline std::string format(const char* fmt, double v) {
  char text[64];
  std::snprintf(text, sizeof text, fmt, v);
  return text;
}
inline std::string ms(double seconds) { return format("%.2f ms", seconds * 1e3); }
inline std::string times(double ratio) { return format("%.2f×", ratio); }

}  // namespace bench
