// The 24 preset sequences, every ordering of the four processes, and how the "Test: ",
// "Demo: " and "Randomize" controls pick a row.
#pragma once

#include "app/process_history.h"

constexpr int TEST_ROWS = 25;  // row 0 is the empty sequence

extern ProcessCode test_table[TEST_ROWS][4];

// Writes the 25 rows. Called once at start-up.
void fill_test_table();

// The row a "Test: " item selects: item n is row n (0 for "?"). An item outside 0..24
// names no row and selects row 0, so a stray value never reads outside the table.
int test_row(int test_item);

// The row a "Demo: " item selects: 0 for item 0 ("---"), 25 - d for the letter d
// ("A" = 1 is row 24, "X" = 24 is row 1). An item outside 0..24 selects row 0, like "---".
int demo_row(int demo_item);

// The row "Randomize" picks from one generator output r: 1 to 24, never 0.
int random_row(int r);
