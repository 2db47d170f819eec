// Scenes that begin with erosion: the top of the base rock lowered by the noise field;
// here followed by faulting.
//
// Each recipe is filled in step by step; until then a sequence shows its first process
// alone.
#include "scene/recipes.h"
#include "scene/scene_builder.h"

void erosion_faulting(SceneBuild& b) { erosion(b); }
void erosion_faulting_sedimentation(SceneBuild& b) { erosion(b); }
void erosion_faulting_sedimentation_volcano(SceneBuild& b) { erosion(b); }
void erosion_faulting_volcano(SceneBuild& b) { erosion(b); }
void erosion_faulting_volcano_sedimentation(SceneBuild& b) { erosion(b); }
