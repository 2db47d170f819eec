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

int demo_row(int demo_item) { return demo_item == 0 ? 0 : TEST_ROWS - demo_item; }

int random_row(int r) { return r % 24 + 1; }
