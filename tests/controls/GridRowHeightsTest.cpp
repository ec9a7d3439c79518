// Row heights with running totals: after any changes, the totals and the row
// found at a scroll position must be what adding the heights up one by one
// gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "GridRowHeights.h"

namespace {

// The first row from `first` on that starts `offset` below it, added up row by row.
int FirstRowByAdding(const std::vector<unsigned>& heights, int first, int last, long long offset) {
  int row = first;
  for (long long bottom = 0; bottom < offset && row < last;) bottom += heights[row++];
  return row;
}

}  // namespace

TEST(GridRowHeights, TotalsAndRowsAtOffsetsFollowEveryChange) {
  GridRowHeights heights;
  std::vector<unsigned> plain;
  std::mt19937 random(7);
  const auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  // Hidden rows (0) among the others, so that several rows share a top.
  const auto anyHeight = [&pick]() { return static_cast<unsigned>(pick(0, 3) == 0 ? 0 : pick(1, 40)); };

  for (int step = 0; step < 3000; ++step) {
    const int count = static_cast<int>(plain.size());
    switch (pick(0, 5)) {
      case 0:
        if (count > 0) {
          const int row = pick(0, count - 1);
          const unsigned height = anyHeight();
          heights.Set(row, height);
          plain[row] = height;
        }
        break;
      case 1: {
        const int rows = pick(0, 60);
        const unsigned height = anyHeight();
        heights.Resize(rows, height);
        plain.resize(rows, height);
        break;
      }
      case 2: {
        const unsigned height = anyHeight();
        heights.Append(height);
        plain.push_back(height);
        break;
      }
      case 3:
        if (count > 0) {
          const int from = pick(0, count - 1);
          const int to = pick(0, count - 1);
          heights.Move(from, to);
          const unsigned moved = plain[from];
          plain.erase(plain.begin() + from);
          plain.insert(plain.begin() + to, moved);
        }
        break;
      case 4:
        if (count > 0) {
          const int first = pick(0, count - 1);
          std::vector<int> source(count - first);
          for (int k = 0; k < count - first; ++k) source[k] = first + k;
          std::shuffle(source.begin(), source.end(), random);
          heights.Reorder(first, source);
          std::vector<unsigned> reordered = plain;
          for (int k = 0; k < count - first; ++k) reordered[first + k] = plain[source[k]];
          plain = reordered;
        }
        break;
      case 5:
        if (pick(0, 9) == 0) {
          heights.Clear();
          plain.clear();
        }
        break;
    }
    ASSERT_EQ(heights.Count(), static_cast<int>(plain.size()));
    // Asked only now and then, so that several changes pile up between questions.
    if (pick(0, 2) != 0) continue;
    const int rows = heights.Count();
    long long above = 0;
    for (int row = 0; row <= rows; ++row) {
      ASSERT_EQ(heights.Above(row), above) << "step " << step << " row " << row;
      if (row < rows) above += plain[row];
    }
    for (int ask = 0; ask < 20; ++ask) {
      const int first = pick(0, std::max(rows, 1));
      const int last = pick(first - 1, rows);
      if (last >= rows || first > rows) continue;
      const long long offset = pick(-5, static_cast<int>(above) + 5);
      ASSERT_EQ(heights.FirstRowFrom(first, last, offset), FirstRowByAdding(plain, first, last, offset))
          << "step " << step << " rows " << first << ".." << last << " offset " << offset;
    }
  }
}
