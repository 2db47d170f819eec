/*
 * Streams the built scene to an open stdio file as one JSON object, without first building a tree
 * in memory. write_scene_json fixes the order of the members and hands the three triangle lists to
 * triangle_list; both pass their coordinates and sizes through number. The lists, the lattice
 * bounds and stripe_offset are read from shared scene state, so the scene must be built before the
 * call, while the sequence and cones come from the caller. The stream stays open afterwards.
 */
#include "tools/scene_json.h"

#include <cmath>

#include "scene/scene_builder.h"

namespace {

// printf would spell these values inf or nan, which JSON does not allow.
void number(std::FILE* out, double v) {
  if (std::isfinite(v))
    std::fprintf(out, "%.17g", v);
  else
    std::fputs("null", out);
}

// Writes no comma or newline after the closing bracket; the caller places them. The name goes out
// unescaped, so it must need no JSON escaping.
void triangle_list(std::FILE* out, const char* name, const TriangleList& list) {
  std::fprintf(out, "  \"%s\": [", name);
  // Becomes a comma and newline after the first triangle, so no comma trails the last one.
  const char* separator = "\n";
  for (const Triangle* t = list.head(); t != nullptr; t = t->next) {
    std::fprintf(out, "%s    {\"corners\": [", separator);
    const double corners[9] = {t->p0.x, t->p0.y, t->p0.z, t->p1.x, t->p1.y, t->p1.z, t->p2.x, t->p2.y, t->p2.z};
    for (int k = 0; k < 9; ++k) {
      if (k > 0) std::fputs(", ", out);
      number(out, corners[k]);
    }
    std::fputs("], \"r\": ", out);
    number(out, t->r);
    std::fputs(", \"g\": ", out);
    number(out, t->g);
    std::fputs(", \"b\": ", out);
    number(out, t->b);
    std::fputs(", \"a\": ", out);
    number(out, t->a);
    std::fprintf(out, ", \"material\": %d}", static_cast<int>(t->material));
    separator = ",\n";
  }
  std::fputs(list.empty() ? "]" : "\n  ]", out);
}

}  // namespace

void write_scene_json(std::FILE* out, const int (&sequence)[4], const std::vector<ConeShape>& cones) {
  std::fprintf(out, "{\n  \"sequence\": [%d, %d, %d, %d],\n", sequence[0], sequence[1], sequence[2],
               sequence[3]);
  std::fputs("  \"stripe_offset\": ", out);
  number(out, stripe_offset);
  std::fputs(",\n  \"lattice_bounds\": {", out);
  const struct {
    const char* name;
    double value;
  } bounds[6] = {{"x_min", lattice.x_min}, {"x_max", lattice.x_max}, {"y_min", lattice.y_min},
                 {"y_max", lattice.y_max}, {"z_min", lattice.z_min}, {"z_max", lattice.z_max}};
  for (int k = 0; k < 6; ++k) {
    std::fprintf(out, "%s\"%s\": ", k == 0 ? "" : ", ", bounds[k].name);
    number(out, bounds[k].value);
  }
  std::fputs("},\n  \"cones\": [", out);
  for (size_t k = 0; k < cones.size(); ++k) {
    const ConeShape& c = cones[k];
    std::fputs(k == 0 ? "\n    {\"base_centre\": [" : ",\n    {\"base_centre\": [", out);
    number(out, c.x);
    std::fputs(", ", out);
    number(out, c.y);
    std::fputs(", ", out);
    number(out, c.z);
    std::fputs("], \"base_radius\": ", out);
    number(out, c.base);
    std::fputs(", \"height\": ", out);
    number(out, c.height);
    std::fputs("}", out);
  }
  // The comma stands in both branches because block_list always follows.
  std::fputs(cones.empty() ? "],\n" : "\n  ],\n", out);
  triangle_list(out, "block_list", block_list);
  std::fputs(",\n", out);
  triangle_list(out, "shifted_list", shifted_list);
  std::fputs(",\n", out);
  triangle_list(out, "overlay_list", overlay_list);
  std::fputs("\n}\n", out);
}
