// history_redraw_probe: the native side of the Histories panel's redraw figure. Makes
// everything the page draws of one history (four sides and the slice, SIZE x SIZE
// texels each, the top surface on a 65 x 65 grid), once to warm up and then COUNT times, and
// prints the milliseconds of one redraw and the nanoseconds per texel and event (texels:
// the five images' and the surface's stations). bench/history_bench.mjs times the same in
// WebAssembly in headless Chromium and takes the ratio.
//   history_redraw_probe LINK SIZE COUNT
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "history/history_images.h"

int main(int argc, char** argv) {
  geo::History h;
  if (argc != 4 || !geo::history_from_link(argv[1], h) || !geo::check_history(h).empty()) {
    std::fprintf(stderr, "usage: history_redraw_probe LINK SIZE COUNT (a possible history)\n");
    return 2;
  }
  const int size = std::max(2, std::atoi(argv[2]));
  const int count = std::max(1, std::atoi(argv[3]));
  const int height = size;  // square images, as the page asks for
  std::size_t sink = 0;
  auto redraw = [&]() {
    const geo::Prepared p(h);
    for (int f = 0; f < 4; ++f) sink += geo::face_image(p, f, size, height, geo::Look::solid).rgba[0];
    sink += geo::slice_image(p, 1, 0.5, size, height, geo::Look::solid).rgba[0];
    sink += geo::top_surface(p, 65, geo::Look::solid).texture.rgba[0];
  };
  redraw();
  const auto t0 = std::chrono::steady_clock::now();
  for (int k = 0; k < count; ++k) redraw();
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / count;
  const double texels = 5.0 * size * height + 65.0 * 65.0;
  std::printf("%.6f %.3f %zu\n", ms, ms * 1e6 / (texels * h.size()), sink % 2);
  return 0;
}
