// The native draw arrays for the WebAssembly comparison (tests/web/draw_identity_test.mjs):
// for every sequence given on the command line (four codes each, as 1,3,4,0), one line of
// its four passes' vertex counts and FNV-1a digests of their bytes, in pass order.
//   draw_dump P1,P2,P3,P4...
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "draw/vertex_arrays.h"
#include "scene/scene_builder.h"

namespace {

std::uint32_t digest(const std::vector<float>& values) {
  std::uint32_t h = 2166136261u;
  const auto* bytes = reinterpret_cast<const unsigned char*>(values.data());
  for (size_t k = 0; k < values.size() * sizeof(float); ++k) h = (h ^ bytes[k]) * 16777619u;
  return h;
}

}  // namespace

int main(int argc, char** argv) {
  set_up_scene_model();
  ConeRecorder cones;
  set_scene_gl(&cones);
  DrawArrays arrays;
  for (int i = 1; i < argc; ++i) {
    int p[4] = {0, 0, 0, 0};
    if (std::sscanf(argv[i], "%d,%d,%d,%d", &p[0], &p[1], &p[2], &p[3]) != 4) {
      std::fprintf(stderr, "draw_dump: not four codes: %s\n", argv[i]);
      return 2;
    }
    cones.reset();
    build_scene(p[0], p[1], p[2], p[3]);
    make_draw_arrays(block_list, shifted_list, overlay_list, stripe_offset, cones, arrays);
    std::printf("%s", argv[i]);
    for (const std::vector<float>& pass : arrays.pass)
      std::printf(" %zu:%08x", pass.size() / FLOATS_PER_VERTEX, static_cast<unsigned>(digest(pass)));
    std::printf("\n");
  }
  return 0;
}
