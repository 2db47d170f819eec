/*
 * Steps one shared integer state and scales its outputs into a global table from the highest index
 * down, so call order decides which entry gets which value.
 */
#include "render/noise_field.h"

float noise_values[NOISE_COUNT];

namespace {
std::uint32_t random_state = 1;
}

void seed_random(std::uint32_t seed) { random_state = seed; }

int next_random() {
  // Unsigned overflow wraps, which supplies the modulus.
  random_state = random_state * 214013u + 2531011u;
  return static_cast<int>((random_state >> 16) & 0x7FFFu);
}

void fill_noise(int count, double scale) {
  if (count > NOISE_COUNT) count = NOISE_COUNT;
  for (int i = count - 1; i >= 0; --i)
    noise_values[i] = static_cast<float>(next_random() * scale / 32768);
}

void draw_noise_field() {
  noise_values[NOISE_COUNT - 1] = static_cast<float>(next_random() * 0.05 / 32768);
  fill_noise(NOISE_COUNT - 1, 0.05);
}
