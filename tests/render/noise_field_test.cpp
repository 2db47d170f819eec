/*
 * Checks the random number generator and the noise array filled from it; both are global state, so
 * each test of drawn values seeds first.
 */
#include "render/noise_field.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The generator is the classic C library one: from state 1 it yields 41, 18467, 6334.
TEST(NoiseField, GeneratorStartsWithTheKnownSequence) {
  seed_random(1);
  EXPECT_EQ(next_random(), 41);
  EXPECT_EQ(next_random(), 18467);
  EXPECT_EQ(next_random(), 6334);
}

TEST(NoiseField, EntryNinetyNineIsDrawnFirstAndTheFieldRepeats) {
  seed_random(1);
  draw_noise_field();
  EXPECT_EQ(noise_values[99], static_cast<float>(41 * 0.05 / 32768));
  EXPECT_EQ(noise_values[98], static_cast<float>(18467 * 0.05 / 32768));
  // Entry 0 takes the hundredth draw, found by replaying the sequence from the same seed.
  EXPECT_EQ(noise_values[0], static_cast<float>(0.05 * [] {
              seed_random(1);
              int r = 0;
              for (int k = 0; k < 100; ++k) r = next_random();
              return r;
            }() / 32768));
  const std::vector<float> first(noise_values, noise_values + NOISE_COUNT);
  for (float v : first) {
    EXPECT_GE(v, 0.0f);
    // The bound is strict: the largest draw, 32767, gives 0.05 * 32767 / 32768.
    EXPECT_LT(v, 0.05f);
  }
  seed_random(1);
  draw_noise_field();
  EXPECT_EQ(std::vector<float>(noise_values, noise_values + NOISE_COUNT), first);
}

TEST(NoiseField, FillNoiseWithNoCountWritesNothing) {
  // No draw gives a negative value, so a write here would show.
  noise_values[0] = -1.0f;
  fill_noise(0, 0.05);
  fill_noise(-3, 0.05);
  EXPECT_EQ(noise_values[0], -1.0f);
}

}  // namespace
