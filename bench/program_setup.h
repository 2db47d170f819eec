// What the benchmarks that draw share: the program's own window and start-up, and the 65
// sequences that have a scene of their own.
#pragma once

#include <GL/freeglut.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/process_history.h"
#include "app/startup.h"
#include "draw/vertex_arrays.h"
#include "render/renderer.h"
#include "scene/scene_builder.h"

namespace bench {

// Opens the program's window and runs its start-up as main does, then lets GLUT deliver
// the first reshape, as it does before the first frame. Ends the process with a message
// when there is no X display.
inline void open_program_window(const char* name) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    std::fprintf(stderr, "%s draws in a window and needs an X display: run it through "
                         "scripts/bench.sh, or set DISPLAY.\n", name);
    std::exit(1);
  }
  static std::string argv0 = name;
  static char* argv[] = {argv0.data(), nullptr};
  int argc = 1;
  open_main_window(&argc, argv);
  register_callbacks();
  wait_for_first_reshape();
}

using Sequence = std::array<int, 4>;

// The empty sequence and the 64 well-formed ones, in the order of the codes.
inline std::vector<Sequence> scene_sequences() {
  std::vector<Sequence> out;
  for (int a = 0; a <= 4; ++a)
    for (int b = 0; b <= 4; ++b)
      for (int c = 0; c <= 4; ++c)
        for (int d = 0; d <= 4; ++d)
          if ((a == 0 && b == 0 && c == 0 && d == 0) || is_well_formed(a, b, c, d))
            out.push_back({a, b, c, d});
  return out;
}

// The triangles of the three lists as they are now.
inline int list_triangle_count() { return block_list.size() + shifted_list.size() + overlay_list.size(); }

// The cones of sequence s: its scene built again with a recorder for the scene's GL calls
// in place of the program's sink, which is put back. The lists are left as the build
// leaves them, the same as recording the scene does.
inline int cone_count(const Sequence& s) {
  ConeRecorder recorder;
  SceneGl* program_sink = scene_gl();
  set_scene_gl(&recorder);
  build_scene(s[0], s[1], s[2], s[3]);
  set_scene_gl(program_sink);
  return static_cast<int>(recorder.cones.size());
}

// Every triangle a frame draws of sequence s, once it is the scene: the lists' and the
// cones' (CONE_TRIANGLES each, as glutSolidCone(base, height, 20, 16) draws them, the 20 at
// each apex that have no area included).
inline int drawn_triangle_count(const Sequence& s) { return list_triangle_count() + CONE_TRIANGLES * cone_count(s); }

}  // namespace bench
