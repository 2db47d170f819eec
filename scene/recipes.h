// What every recipe shares: the lists local to one build, the blocks of steps several
// recipe groups use, and the entry point of each of the 64 recipes.
//
// A recipe is a short list of steps over the kernel operations and the named blocks; the
// order of every copy matters (list order decides what shows through in the Transparent
// display mode), so recipes are written step by step, never folded together.
#pragma once

#include "geometry/block_lattice.h"
#include "geometry/model_codes.h"
#include "geometry/plane_ops.h"
#include "geometry/triangle_list.h"

// The lists and point arrays local to one build. They start empty and are destroyed at the
// end of the build; the names follow the recipes' own notation.
struct SceneBuild {
  TriangleList base;  // the base block of the prologue: rock up to level 15
  TriangleList L1, L2, L3, L4, L5, L6, L7;
  SectionPoints P1{}, P2{}, P3{}, P4{};
};

// A lattice generator: &BlockLattice::make_box or &BlockLattice::make_rough_box.
using BoxMaker = void (BlockLattice::*)(int x0, int x1, int y0, int y1, int z0, int z1,
                                        TriangleList& out);

// Colours of the recipes, as set_color arguments.
struct SceneColor {
  double r, g, b, a;
  int material;
};
constexpr SceneColor BASE_ROCK{1.0, 1.0, 0.0, 0.7, MATERIAL_BASE};
// Sediment; drawn a little denser where nothing cuts or wears it after it was laid.
constexpr SceneColor SEDIMENT{0.65, 0.16, 0.16, 0.7, MATERIAL_SEDIMENT};
constexpr SceneColor SEDIMENT_DENSE{0.65, 0.16, 0.16, 0.8, MATERIAL_SEDIMENT};
constexpr SceneColor VOLCANIC_ROCK{0.3, 0.3, 0.3, 1.0, MATERIAL_PLAIN};
constexpr SceneColor WATER{0.4, 0.7, 0.8, 0.5, MATERIAL_PLAIN};

inline void set_color(TriangleList& list, const SceneColor& c) {
  list.set_color(c.r, c.g, c.b, c.a, c.material);
}

// Standing water: a translucent box from level y0 to y1 in overlay_list, built with
// y_max = t (1.0001 or 1.0002) so that it clears the sediment below; y_max is 1.0 after.
void water_layer(double t, int y0, int y1);

// A vertical grey wall one x station wide (x0..x0+1) through the whole depth, up to level
// `top`, built with the bounds widened (z_lo..z_hi, y_min -0.0001, y_max y_top) so that
// its faces clear the rock around it; into build.L4 (empty on entry), then block_list.
// The widened bounds stay set: the recipe restores them.
void volcanic_dike(SceneBuild& build, BoxMaker box, int x0, int top, double z_lo, double z_hi,
                   double y_top);

// Three grey cones on the dike's top at x = X, recorded as GL calls: at z 0.075, 0.5 and
// 0.928 on heights y1, y2 and y3, apex up. Every transformation is undone after its cone.
void volcano_cones(double x, double y1, double y2, double y3);
inline void volcano_cones(double x, double y) { volcano_cones(x, y, y, y); }

// Back to the default z and y bounds (0..1).
void restore_bounds();

// The strip of the fault plane between the trace of the last rough top (section_list) and
// the straight line at (x, y) on the plane, sampled at the trace's depths: the trace is
// sorted into build.P1, the line written into build.P2, and the two stitched into out
// (appended; colour left to the caller).
// - Only the entries section_points wrote are read, the last discarded candidate included
//   when it sits right after the kept points; the result reports what it found.
SectionCount trace_strip(SceneBuild& build, double x, double y, TriangleList& out);

// The recipes, one per well-formed sequence, named by their processes in time order.
// Sedimentation first.
void sedimentation(SceneBuild& b);
void sedimentation_erosion(SceneBuild& b);
void sedimentation_erosion_faulting(SceneBuild& b);
void sedimentation_erosion_faulting_volcano(SceneBuild& b);
void sedimentation_erosion_volcano(SceneBuild& b);
void sedimentation_erosion_volcano_faulting(SceneBuild& b);
void sedimentation_faulting(SceneBuild& b);
void sedimentation_faulting_erosion(SceneBuild& b);
void sedimentation_faulting_erosion_volcano(SceneBuild& b);
void sedimentation_faulting_volcano(SceneBuild& b);
void sedimentation_faulting_volcano_erosion(SceneBuild& b);
void sedimentation_volcano(SceneBuild& b);
void sedimentation_volcano_faulting(SceneBuild& b);
void sedimentation_volcano_faulting_erosion(SceneBuild& b);
void sedimentation_volcano_erosion(SceneBuild& b);
void sedimentation_volcano_erosion_faulting(SceneBuild& b);
// Erosion first.
void erosion(SceneBuild& b);
void erosion_sedimentation(SceneBuild& b);
void erosion_sedimentation_faulting(SceneBuild& b);
void erosion_sedimentation_faulting_volcano(SceneBuild& b);
void erosion_sedimentation_volcano(SceneBuild& b);
void erosion_sedimentation_volcano_faulting(SceneBuild& b);
void erosion_faulting(SceneBuild& b);
void erosion_faulting_sedimentation(SceneBuild& b);
void erosion_faulting_sedimentation_volcano(SceneBuild& b);
void erosion_faulting_volcano(SceneBuild& b);
void erosion_faulting_volcano_sedimentation(SceneBuild& b);
void erosion_volcano(SceneBuild& b);
void erosion_volcano_sedimentation(SceneBuild& b);
void erosion_volcano_sedimentation_faulting(SceneBuild& b);
void erosion_volcano_faulting(SceneBuild& b);
void erosion_volcano_faulting_sedimentation(SceneBuild& b);
// Faulting first.
void faulting(SceneBuild& b);
void faulting_sedimentation(SceneBuild& b);
void faulting_sedimentation_erosion(SceneBuild& b);
void faulting_sedimentation_erosion_volcano(SceneBuild& b);
void faulting_sedimentation_volcano(SceneBuild& b);
void faulting_sedimentation_volcano_erosion(SceneBuild& b);
void faulting_erosion(SceneBuild& b);
void faulting_erosion_sedimentation(SceneBuild& b);
void faulting_erosion_sedimentation_volcano(SceneBuild& b);
void faulting_erosion_volcano(SceneBuild& b);
void faulting_erosion_volcano_sedimentation(SceneBuild& b);
void faulting_volcano(SceneBuild& b);
void faulting_volcano_sedimentation(SceneBuild& b);
void faulting_volcano_sedimentation_erosion(SceneBuild& b);
void faulting_volcano_erosion(SceneBuild& b);
void faulting_volcano_erosion_sedimentation(SceneBuild& b);
// Volcano first.
void volcano(SceneBuild& b);
void volcano_sedimentation(SceneBuild& b);
void volcano_sedimentation_erosion(SceneBuild& b);
void volcano_sedimentation_erosion_faulting(SceneBuild& b);
void volcano_sedimentation_faulting(SceneBuild& b);
void volcano_sedimentation_faulting_erosion(SceneBuild& b);
void volcano_erosion(SceneBuild& b);
void volcano_erosion_sedimentation(SceneBuild& b);
void volcano_erosion_sedimentation_faulting(SceneBuild& b);
void volcano_erosion_faulting(SceneBuild& b);
void volcano_erosion_faulting_sedimentation(SceneBuild& b);
void volcano_faulting(SceneBuild& b);
void volcano_faulting_sedimentation(SceneBuild& b);
void volcano_faulting_sedimentation_erosion(SceneBuild& b);
void volcano_faulting_erosion(SceneBuild& b);
void volcano_faulting_erosion_sedimentation(SceneBuild& b);
