// A lattice exactly as start-up leaves it, for kernel tests that want their own copy.
#pragma once

#include "geometry/block_lattice.h"
#include "render/noise_field.h"
#include "scene/scene_builder.h"

inline void set_up_startup_lattice(BlockLattice& out) {
  seed_random(1);  // the generator as it stands when start-up draws the noise
  set_up_scene_model();
  out = lattice;
}
