// The heights of a grid's rows, with the running totals that find the row at
// a scroll position without adding up every row above it: a grid of a
// hundred thousand rows scrolled to its end paints as fast as a short one.
// The totals are brought up to date when asked, from the first row whose
// height changed since.
#pragma once

#include <algorithm>
#include <vector>

class GridRowHeights {
 public:
  int Count() const { return static_cast<int>(heights_.size()); }
  unsigned operator[](int row) const { return heights_[row]; }

  void Set(int row, unsigned height) {
    heights_[row] = height;
    Changed(row);
  }
  void Resize(int count, unsigned height = 0) {
    Changed(std::min(count, Count()));
    heights_.resize(count, height);
  }
  void Append(unsigned height) {
    Changed(Count());
    heights_.push_back(height);
  }
  void Clear() { Resize(0); }
  // The height of `from` moves so that it ends at `to`, the rows between closing up.
  void Move(int from, int to);
  // Rows `first` on get the heights that `source` lists, in their order:
  // height k comes from row source[k].
  void Reorder(int first, const std::vector<int>& source);

  // The sum of the heights of the rows before `row` (0 to Count()).
  long long Above(int row) const;
  // The first row from `first` to `last` that starts at least `offset`
  // pixels below the top of `first`; `last` when none does (and `first`
  // when `last` is not past it).
  int FirstRowFrom(int first, int last, long long offset) const;

 private:
  void Changed(int row) { totalsValid_ = std::min(totalsValid_, row); }
  void BringTotalsUpToDate() const;

  std::vector<unsigned> heights_;
  // tops_[r] is the sum of the heights before row r, right for r up to totalsValid_.
  mutable std::vector<long long> tops_{0};
  mutable int totalsValid_ = 0;
};
