// Scenes that begin with sedimentation: a red-brown sediment layer from level 15 to
// level 19 laid on the base rock;
// here followed by volcano.
//
// Each recipe is filled in step by step; until then a sequence shows its first process
// alone.
#include "scene/recipes.h"
#include "scene/scene_builder.h"

void sedimentation_volcano(SceneBuild& b) { sedimentation(b); }
void sedimentation_volcano_erosion(SceneBuild& b) { sedimentation(b); }
void sedimentation_volcano_erosion_faulting(SceneBuild& b) { sedimentation(b); }
void sedimentation_volcano_faulting(SceneBuild& b) { sedimentation(b); }
void sedimentation_volcano_faulting_erosion(SceneBuild& b) { sedimentation(b); }
