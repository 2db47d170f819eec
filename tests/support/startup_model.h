// The lattice and noise exactly as start-up leaves them, for tests without a display.
#pragma once

#include <algorithm>

#include "geometry/block_lattice.h"
#include "render/noise_field.h"

// Draws the start-up noise field from a fresh generator and sizes, bounds and fills the
// lattice as start-up does.
inline void set_up_startup_lattice(BlockLattice& lattice) {
  seed_random(1);  // the generator's state before anything has drawn from it
  draw_noise_field();
  lattice.nx = 21;
  lattice.nz = 21;
  lattice.n = 20;
  lattice.allocate_grids();
  lattice.x_min = lattice.y_min = lattice.z_min = 0.0;
  lattice.x_max = lattice.y_max = lattice.z_max = 1.0;
  lattice.reset_coordinates();
  lattice.layer_height = 0.05;
  std::copy(noise_values, noise_values + NOISE_COUNT, lattice.lattice_noise);
  lattice.noise_scale = 1.0f;
}
