// What every recipe shares: the base block of the build, the colours, and the entry point
// of each of the 64 recipes.
//
// A recipe is a few named steps over the blocks of scene/blocks.h. Shared runs of steps are
// folded into one block, with care: every copy reverses the list it copies and list order
// decides what shows through in the Transparent display mode, so a block serves two
// recipes only where its steps and the order of its copies are the same in both.
#pragma once

#include "geometry/block_lattice.h"
#include "geometry/model_codes.h"
#include "geometry/triangle_list.h"

// What one build owns: the base block, rock up to level 15. Destroyed at the end of the
// build. Every other list a recipe needs belongs to the block that makes it.
// - base() makes the block the first time a recipe asks for it (about half the recipes
//   build their rock otherwise), with the lattice bounds the build was created with, so
//   it is the same box whenever it is asked for; later calls return the same list.
class SceneBuild {
 public:
  SceneBuild();
  SceneBuild(const SceneBuild&) = delete;
  SceneBuild& operator=(const SceneBuild&) = delete;
  TriangleList& base();

 private:
  double bounds_[6];  // x_min, x_max, y_min, y_max, z_min, z_max at creation
  bool base_made_ = false;
  TriangleList base_;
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

// The recipes, one per well-formed sequence, named by their processes in time order. They
// live in scene/ by their first two processes: sedimentation_faulting_scenes.cpp holds
// Sedimentation, Faulting and its continuations; a process's own file (say,
// erosion_scenes.cpp) holds it alone and its pair with the process listed first among the
// others (Erosion, Sedimentation), with their continuations.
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
