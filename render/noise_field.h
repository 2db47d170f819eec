// The program's one pseudo-random generator and the noise field drawn from it.
//
// The generator is a 32-bit linear congruential generator started at state 1; nothing
// seeds it before start-up draws the noise, so the noise, and every rough surface made
// from it, is the same on every run. "Randomize" reseeds it later; that does not change
// the noise already drawn.
#pragma once

#include <cstdint>

#include "geometry/model_codes.h"

// Relief values in [0, 0.05 * 32767 / 32768]; the lattice keeps its own copy.
extern float noise_values[NOISE_COUNT];

// state = state * 214013 + 2531011 (mod 2^32).
void seed_random(std::uint32_t seed);
// The next output, (state >> 16) & 0x7FFF: 0 to 32767.
int next_random();

// For i = count-1 down to 0: noise_values[i] = next_random() * scale / 32768, computed in
// double and stored as float. A count of 0 or less writes nothing; count is limited to
// NOISE_COUNT.
void fill_noise(int count, double scale);

// The start-up order: noise_values[99] from the first output, then fill_noise(99, 0.05)
// for entries 98 down to 0.
void draw_noise_field();
