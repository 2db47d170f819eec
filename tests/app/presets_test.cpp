#include "app/presets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

TEST(Presets, RowZeroIsEmptyAndEveryOtherRowIsADistinctOrdering) {
  fill_test_table();
  for (ProcessCode code : test_table[0]) EXPECT_EQ(code, 0);
  std::set<std::vector<ProcessCode>> seen;
  for (int row = 1; row < TEST_ROWS; ++row) {
    std::vector<ProcessCode> codes(test_table[row], test_table[row] + 4);
    std::vector<ProcessCode> sorted = codes;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<ProcessCode>{1, 2, 3, 4})) << "row " << row;
    seen.insert(codes);
  }
  EXPECT_EQ(seen.size(), 24u);
}

TEST(Presets, ItemsMapToRows) {
  fill_test_table();
  auto row = [](int r) { return std::vector<ProcessCode>(test_table[r], test_table[r] + 4); };
  EXPECT_EQ(row(4), (std::vector<ProcessCode>{1, 2, 3, 4}));         // Test 4
  EXPECT_EQ(row(demo_row(21)), row(4));                              // Demo "U"
  EXPECT_EQ(row(demo_row(1)), (std::vector<ProcessCode>{4, 3, 1, 2}));  // Demo "A"
  EXPECT_EQ(row(demo_row(24)), (std::vector<ProcessCode>{1, 4, 3, 2}));  // Demo "X"
  EXPECT_EQ(demo_row(0), 0);                                         // "---"
  for (int d = 1; d <= 24; ++d) EXPECT_NE(demo_row(d), d);  // never the same as the test
}

// The list boxes' live variables are plain ints: a value that names no item must select
// the empty row rather than read outside the table.
TEST(Presets, ItemsThatNameNoRowSelectRowZero) {
  for (int item : {-1, 25, 26, -1000, 1 << 30}) {
    EXPECT_EQ(test_row(item), 0) << item;
    EXPECT_EQ(demo_row(item), 0) << item;
  }
  for (int n = 0; n < TEST_ROWS; ++n) EXPECT_EQ(test_row(n), n);
  EXPECT_EQ(demo_row(1), 24);
  EXPECT_EQ(demo_row(24), 1);
}

TEST(Presets, RandomRowIsOneToTwentyFour) {
  for (int r : {0, 23, 24, 32767}) {
    EXPECT_GE(random_row(r), 1);
    EXPECT_LE(random_row(r), 24);
  }
  EXPECT_EQ(random_row(0), 1);
  EXPECT_EQ(random_row(23), 24);
}

}  // namespace
