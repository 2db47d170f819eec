// The worksheet's layout over every paper, count a page and number of exercises: what a
// reader would see as overlapping, cut off or misshapen, checked on the boxes themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/sheet_layout.h"

namespace {

// Width over height: a picture 125.6 points wide is 100 high.
constexpr double ASPECT = 1.256;  // about the shape of the trimmed block picture

bool inside(const Box& inner, const Box& outer) {
  // The slack absorbs rounding in summed coordinates; a box flush with the outer edge counts as
  // inside.
  const double e = 1e-6;
  return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.right() <= outer.right() + e &&
         inner.bottom() <= outer.bottom() + e;
}

// Boxes overlap only if they share ground on both axes by more than the slack. Neighbours that
// just touch pass: with a ending at x = 10 and b starting there, 10 < 10 - e is false.
bool overlap(const Box& a, const Box& b) {
  const double e = 1e-6;
  return a.x < b.right() - e && b.x < a.right() - e && a.y < b.bottom() - e && b.y < a.bottom() - e;
}

std::string name(const Box& b) {
  return "(" + std::to_string(b.x) + ", " + std::to_string(b.y) + ", " + std::to_string(b.width) + " x " +
         std::to_string(b.height) + ")";
}

TEST(SheetLayout, BoxesStayOnTheirPageApartFromEachOtherAndKeepThePictureShape) {
  for (const char* paper_name : {"a4", "letter"}) {
    Paper paper{};
    ASSERT_TRUE(paper_named(paper_name, paper));
    const Box page{0, 0, paper.width, paper.height};
    for (bool space : {false, true})
    for (int per_page = MIN_PER_PAGE; per_page <= MAX_PER_PAGE; ++per_page)
      for (int count = 1; count <= 13; ++count) {
        SCOPED_TRACE(std::string(paper_name) + ", " + std::to_string(per_page) + " a page, " +
                     std::to_string(count) + " exercises" + (space ? ", with space" : ""));
        const SheetLayout s = lay_out_sheet(paper, count, per_page, ASPECT, space);
        ASSERT_EQ(s.pages.size(), static_cast<size_t>((count + per_page - 1) / per_page));
        EXPECT_TRUE(inside(s.title_block, page));
        EXPECT_TRUE(inside(s.footer, page));
        size_t placed = 0;
        for (size_t p = 0; p < s.pages.size(); ++p) {
          const auto& cells = s.pages[p];
          placed += cells.size();
          EXPECT_LE(cells.size(), static_cast<size_t>(per_page));
          for (size_t k = 0; k < cells.size(); ++k) {
            const ExerciseBoxes& e = cells[k];
            EXPECT_TRUE(inside(e.cell, page)) << name(e.cell);
            EXPECT_FALSE(overlap(e.cell, s.footer)) << name(e.cell);
            if (p == 0) {
              EXPECT_FALSE(overlap(e.cell, s.title_block)) << name(e.cell);
            }
            // The answer row holds its shortest form on one line.
            EXPECT_GE(e.cell.width, 240.0);
            for (const Box* part : {&e.heading, &e.views[0], &e.views[1], &e.captions[0], &e.captions[1], &e.answer})
              EXPECT_TRUE(inside(*part, e.cell)) << name(*part) << " in " << name(e.cell);
            // The box to reason in: under the answer row, the cell's width, room for a sketch.
            if (space) {
              EXPECT_TRUE(inside(e.space, e.cell)) << name(e.space);
              EXPECT_GE(e.space.y, e.answer.bottom());
              EXPECT_GE(e.space.height, 40.0);  // two lines of writing at least
              EXPECT_DOUBLE_EQ(e.space.width, e.cell.width);
            } else {
              EXPECT_EQ(e.space.height, 0.0);
            }
            const Box* parts[] = {&e.heading, &e.views[0], &e.views[1], &e.answer, &e.space};
            for (const Box* a : parts)
              for (const Box* b : parts) {
                if (a == b) continue;
                EXPECT_FALSE(overlap(*a, *b)) << name(*a) << " and " << name(*b);
              }
            for (int v = 0; v < 2; ++v) {
              EXPECT_GT(e.views[v].width, 72.0) << "a picture under an inch wide";
              EXPECT_NEAR(e.views[v].width / e.views[v].height, ASPECT, 1e-9);
              EXPECT_FALSE(overlap(e.captions[v], e.views[0]) || overlap(e.captions[v], e.views[1]));
              EXPECT_FALSE(overlap(e.captions[v], e.answer));
            }
            for (size_t j = 0; j < k; ++j) EXPECT_FALSE(overlap(e.cell, cells[j].cell)) << k << " and " << j;
          }
          // No hole: every row of cells stands centred between the margins.
          for (const ExerciseBoxes& e : cells) {
            double left = e.cell.x, right = e.cell.right();
            for (const ExerciseBoxes& f : cells)
              if (std::abs(f.cell.y - e.cell.y) < 1e-6) left = std::min(left, f.cell.x), right = std::max(right, f.cell.right());
            EXPECT_NEAR((left + right) / 2, paper.width / 2, 1e-6) << "row at " << e.cell.y;
          }
          // No lone small cell: the exercises of a last page that is not full have
          // pictures at least as large as a full page's.
          if (p > 0 && cells.size() < static_cast<size_t>(per_page) && s.pages[0].size() == static_cast<size_t>(per_page)) {
            EXPECT_GE(cells[0].views[0].width, s.pages[0][0].views[0].width - 1e-6);
          }
        }
        EXPECT_EQ(placed, static_cast<size_t>(count));
      }
  }
}

TEST(SheetLayout, OnlyA4AndLetterArePapers) {
  Paper paper{};
  ASSERT_TRUE(paper_named("a4", paper));
  // Points to millimetres, at 72 points and 25.4 mm to the inch: a width near 595.28 points gives
  // 210. A4 is defined in millimetres, hence the tolerance, while letter is exact at 612 by 792
  // points.
  EXPECT_NEAR(paper.width / 72 * 25.4, 210.0, 0.01);
  EXPECT_NEAR(paper.height / 72 * 25.4, 297.0, 0.01);
  ASSERT_TRUE(paper_named("letter", paper));
  EXPECT_DOUBLE_EQ(paper.width, 8.5 * 72);
  EXPECT_DOUBLE_EQ(paper.height, 11.0 * 72);
  // Names are matched with their case, so "A4" is refused although "a4" is known.
  for (const char* other : {"A4", "a5", "legal", ""}) EXPECT_FALSE(paper_named(other, paper)) << other;
}

}  // namespace
