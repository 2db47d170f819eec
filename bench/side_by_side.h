// Timing two things side by side on a shared machine.
//
// The machines the figures come from are shared, so an absolute time says little: every
// figure is a ratio of two medians taken in one run, the two candidates alternating round
// by round, so that whatever else the machine does weighs on both alike.
#pragma once

#include <algorithm>
#include <chrono>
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

// Runs subject and baseline alternately, `rounds` times each after `warm_up` untimed
// rounds of both, and returns their medians. `between` runs untimed before every timed
// call (to put state back); it gets true before the subject, false before the baseline.
inline Pair side_by_side(int rounds, int warm_up, const std::function<void()>& subject,
                         const std::function<void()>& baseline,
                         const std::function<void(bool)>& between = nullptr) {
  std::vector<double> s, b;
  for (int k = 0; k < warm_up + rounds; ++k) {
    // Alternate which goes first, so neither always runs on the other's leftovers.
    for (int half = 0; half < 2; ++half) {
      const bool run_subject = (k % 2 == 0) == (half == 0);
      if (between) between(run_subject);
      const double t0 = seconds_now();
      (run_subject ? subject : baseline)();
      const double dt = seconds_now() - t0;
      if (k >= warm_up) (run_subject ? s : b).push_back(dt);
    }
  }
  return {median(s), median(b)};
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
