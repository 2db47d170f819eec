// model_rebuild_probe: the native side of the browser edition's rebuild figure. Builds one
// sequence's scene COUNT times with the model alone (no GL: the volcano's calls are
// dropped, as the browser edition records them) and prints the median seconds of one
// build. bench/web_bench.mjs times the same builds in WebAssembly and takes the ratio.
//   model_rebuild_probe P1,P2,P3,P4 COUNT
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "scene/scene_builder.h"

int main(int argc, char** argv) {
  int p[4] = {0, 0, 0, 0};
  if (argc != 3 || std::sscanf(argv[1], "%d,%d,%d,%d", &p[0], &p[1], &p[2], &p[3]) != 4) {
    std::fprintf(stderr, "usage: model_rebuild_probe P1,P2,P3,P4 COUNT\n");
    return 2;
  }
  const int count = std::max(1, std::atoi(argv[2]));
  set_up_scene_model();
  std::vector<double> seconds;
  for (int k = 0; k < count; ++k) {
    const auto t0 = std::chrono::steady_clock::now();
    build_scene(p[0], p[1], p[2], p[3]);
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(seconds.begin(), seconds.end());
  std::printf("%.9f\n", seconds[seconds.size() / 2]);
  return 0;
}
