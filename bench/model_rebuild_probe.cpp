// model_rebuild_probe: the native side of the browser edition's rebuild figure. Builds one
// sequence's scene once to warm up, then COUNT times in a row with the model alone (no GL:
// the volcano's calls are dropped, as the browser edition records them), and prints the
// seconds of one build, the batch's time over COUNT. bench/web_bench.mjs times a batch of
// the same builds in WebAssembly the same way (the page's clock counts in steps of 0.1 ms,
// half a build, so single builds cannot be timed there) and takes the ratio.
//   model_rebuild_probe P1,P2,P3,P4 COUNT
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "scene/scene_builder.h"

int main(int argc, char** argv) {
  int p[4] = {0, 0, 0, 0};
  if (argc != 3 || std::sscanf(argv[1], "%d,%d,%d,%d", &p[0], &p[1], &p[2], &p[3]) != 4) {
    std::fprintf(stderr, "usage: model_rebuild_probe P1,P2,P3,P4 COUNT\n");
    return 2;
  }
  const int count = std::max(1, std::atoi(argv[2]));
  set_up_scene_model();
  build_scene(p[0], p[1], p[2], p[3]);
  const auto t0 = std::chrono::steady_clock::now();
  for (int k = 0; k < count; ++k) build_scene(p[0], p[1], p[2], p[3]);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("%.9f\n", seconds / count);
  return 0;
}
