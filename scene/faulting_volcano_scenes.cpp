// Scenes that begin with faulting: the block cut by the fault plane x + y = 1.2, the
// hanging wall dropped behind it;
// here followed by volcano.
//
// Each recipe is filled in step by step; until then a sequence shows its first process
// alone.
#include "scene/recipes.h"
#include "scene/scene_builder.h"

void faulting_volcano(SceneBuild& b) { faulting(b); }
void faulting_volcano_sedimentation(SceneBuild& b) { faulting(b); }
void faulting_volcano_sedimentation_erosion(SceneBuild& b) { faulting(b); }
void faulting_volcano_erosion(SceneBuild& b) { faulting(b); }
void faulting_volcano_erosion_sedimentation(SceneBuild& b) { faulting(b); }
