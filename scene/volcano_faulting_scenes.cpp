// Scenes that begin with a volcano: a grey dike through the whole depth with three
// cones on it;
// here followed by faulting.
//
// Each recipe is filled in step by step; until then a sequence shows its first process
// alone.
#include "scene/recipes.h"
#include "scene/scene_builder.h"

void volcano_faulting(SceneBuild& b) { volcano(b); }
void volcano_faulting_sedimentation(SceneBuild& b) { volcano(b); }
void volcano_faulting_sedimentation_erosion(SceneBuild& b) { volcano(b); }
void volcano_faulting_erosion(SceneBuild& b) { volcano(b); }
void volcano_faulting_erosion_sedimentation(SceneBuild& b) { volcano(b); }
