/*
 * Fills the preset table and maps list items and random numbers to its row numbers, by arithmetic
 * that never reads the table.
 */
#include "app/presets.h"

ProcessCode test_table[TEST_ROWS][4];

void fill_test_table() {
  static const ProcessCode rows[TEST_ROWS][4] = {
      {0, 0, 0, 0},
      {1, 4, 3, 2}, {1, 4, 2, 3}, {1, 2, 4, 3}, {1, 2, 3, 4}, {1, 3, 2, 4}, {1, 3, 4, 2},
      {2, 1, 3, 4}, {2, 1, 4, 3}, {2, 4, 1, 3}, {2, 4, 3, 1}, {2, 3, 1, 4}, {2, 3, 4, 1},
      {3, 1, 2, 4}, {3, 1, 4, 2}, {3, 4, 2, 1}, {3, 4, 1, 2}, {3, 2, 1, 4}, {3, 2, 4, 1},
      {4, 1, 3, 2}, {4, 1, 2, 3}, {4, 2, 1, 3}, {4, 2, 3, 1}, {4, 3, 2, 1}, {4, 3, 1, 2},
  };
  for (int row = 0; row < TEST_ROWS; ++row)
    for (int k = 0; k < 4; ++k) test_table[row][k] = rows[row][k];
}

namespace {

bool names_a_row(int item) { return item >= 0 && item < TEST_ROWS; }

}  // namespace

int test_row(int test_item) { return names_a_row(test_item) ? test_item : 0; }

int demo_row(int demo_item) {
  // Item 3 gives row 25 - 3 = 22. Item 0 is tested apart because 25 would be one past the last
  // row.
  return names_a_row(demo_item) && demo_item != 0 ? TEST_ROWS - demo_item : 0;
}

// Needs r >= 0, as a negative r leaves a negative remainder; 47 gives 23 + 1 = 24.
int random_row(int r) { return r % 24 + 1; }
