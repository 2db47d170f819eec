/*
 * Checks the process stack as a last-in, first-out list of codes in which 0 means no process, and
 * the text that names a sequence. Each test builds its own data, so they can run in any order.
 */
#include "app/process_history.h"

#include <gtest/gtest.h>

namespace {

TEST(ProcessStack, NewStackIsEmptyAndPopReturnsZero) {
  ProcessStack stack;
  EXPECT_TRUE(stack.empty());
  EXPECT_EQ(stack.size(), 0);
  // Starts at 0 so that an unused place is not mistaken for a stored code.
  for (ProcessCode v = 0; v <= 4; ++v) EXPECT_FALSE(stack.contains(v));
  EXPECT_EQ(stack.pop(), 0);
  EXPECT_EQ(stack.top(), 0);
  EXPECT_TRUE(stack.empty());
}

TEST(ProcessStack, PushPopTopContains) {
  ProcessStack stack;
  stack.push(2);
  stack.push(4);
  EXPECT_EQ(stack.top(), 4);
  EXPECT_EQ(stack.size(), 2);
  EXPECT_TRUE(stack.contains(2));
  EXPECT_FALSE(stack.contains(3));
  EXPECT_EQ(stack.pop(), 4);
  EXPECT_EQ(stack.top(), 2);
  EXPECT_EQ(stack.size(), 1);
  stack.push(2);  // repeats are the caller's business
  EXPECT_EQ(stack.size(), 2);
}

TEST(ProcessStack, ClearThenPushStartsAFreshStack) {
  ProcessStack stack;
  for (ProcessCode v : {1, 2, 3, 4}) stack.push(v);
  stack.clear();
  EXPECT_EQ(stack.size(), 0);
  stack.push(3);
  EXPECT_EQ(stack.size(), 1);
  EXPECT_EQ(stack.top(), 3);
}

TEST(ProcessStack, OldestFirstIsTheSceneArgumentOrder) {
  ProcessStack stack;
  ProcessCode sequence[4];
  // The array starts uninitialised, so even an empty stack must write the 0 read next.
  stack.oldest_first(sequence);
  EXPECT_EQ(sequence[0], 0);
  stack.push(1);
  stack.push(3);
  // Pushing 1 then 3 must give 1, 3, 0, 0: the reverse of pop order, padded with zeros.
  stack.oldest_first(sequence);
  EXPECT_EQ(sequence[0], 1);
  EXPECT_EQ(sequence[1], 3);
  EXPECT_EQ(sequence[2], 0);
  EXPECT_EQ(sequence[3], 0);
}

// Malformed sequences must stay distinguishable in messages: a zero inside the sequence
// and codes that are no process keep their place; only trailing zeros go.
TEST(SequenceText, InitialsNumbersAndTrailingZeros) {
  // {1, 0, 0, 2} keeps both zeros because 2 follows them, while {1, 3, 4, 0} loses its last.
  const struct {
    std::array<ProcessCode, 4> sequence;
    const char* text;
  } cases[] = {
      {{0, 0, 0, 0}, "none"},     {{1, 0, 0, 0}, "S"},       {{1, 3, 4, 0}, "S,F,V"},
      {{2, 4, 3, 1}, "E,V,F,S"},  {{0, 1, 0, 0}, "0,S"},     {{1, 0, 0, 2}, "S,0,0,E"},
      {{4, 1, 2, 7}, "V,S,E,7"},  {{-1, 0, 0, 0}, "-1"},     {{5, 99, 0, 0}, "5,99"},
  };
  for (const auto& c : cases) EXPECT_EQ(sequence_text(c.sequence), c.text);
}

}  // namespace
