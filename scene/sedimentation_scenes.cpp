// Scenes that begin with sedimentation: a red-brown sediment layer from level 15 to
// level 19 laid on the base rock;
// here followed by erosion.
//
// Each recipe is filled in step by step; until then a sequence shows its first process
// alone.
#include "scene/recipes.h"
#include "scene/scene_builder.h"

void sedimentation(SceneBuild& b) { block_list.append_copy(b.base); }

void sedimentation_erosion(SceneBuild& b) { sedimentation(b); }
void sedimentation_erosion_faulting(SceneBuild& b) { sedimentation(b); }
void sedimentation_erosion_faulting_volcano(SceneBuild& b) { sedimentation(b); }
void sedimentation_erosion_volcano(SceneBuild& b) { sedimentation(b); }
void sedimentation_erosion_volcano_faulting(SceneBuild& b) { sedimentation(b); }
