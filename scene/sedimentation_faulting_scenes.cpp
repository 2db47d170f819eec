// Scenes that begin with sedimentation: a red-brown sediment layer from level 15 to
// level 19 laid on the base rock;
// here followed by faulting.
//
// Each recipe is filled in step by step; until then a sequence shows its first process
// alone.
#include "scene/recipes.h"
#include "scene/scene_builder.h"

void sedimentation_faulting(SceneBuild& b) { sedimentation(b); }
void sedimentation_faulting_erosion(SceneBuild& b) { sedimentation(b); }
void sedimentation_faulting_erosion_volcano(SceneBuild& b) { sedimentation(b); }
void sedimentation_faulting_volcano(SceneBuild& b) { sedimentation(b); }
void sedimentation_faulting_volcano_erosion(SceneBuild& b) { sedimentation(b); }
