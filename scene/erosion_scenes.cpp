// Scenes that begin with erosion: the top of the base rock lowered by the noise field;
// here followed by sedimentation.
//
// Each recipe is filled in step by step; until then a sequence shows its first process
// alone.
#include "scene/recipes.h"
#include "scene/scene_builder.h"

void erosion(SceneBuild& b) { block_list.append_copy(b.base); }

void erosion_sedimentation(SceneBuild& b) { erosion(b); }
void erosion_sedimentation_faulting(SceneBuild& b) { erosion(b); }
void erosion_sedimentation_faulting_volcano(SceneBuild& b) { erosion(b); }
void erosion_sedimentation_volcano(SceneBuild& b) { erosion(b); }
void erosion_sedimentation_volcano_faulting(SceneBuild& b) { erosion(b); }
