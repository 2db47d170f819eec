// Scenes that begin with faulting: the block cut by the fault plane x + y = 1.2, the
// hanging wall dropped behind it;
// here followed by erosion.
//
// Each recipe is filled in step by step; until then a sequence shows its first process
// alone.
#include "scene/recipes.h"
#include "scene/scene_builder.h"

void faulting_erosion(SceneBuild& b) { faulting(b); }
void faulting_erosion_sedimentation(SceneBuild& b) { faulting(b); }
void faulting_erosion_sedimentation_volcano(SceneBuild& b) { faulting(b); }
void faulting_erosion_volcano(SceneBuild& b) { faulting(b); }
void faulting_erosion_volcano_sedimentation(SceneBuild& b) { faulting(b); }
