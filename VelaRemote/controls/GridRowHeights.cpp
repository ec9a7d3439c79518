/*
 * Keeps row heights and running totals built on demand. Changes only lower the mark up to which
 * the totals hold; the queries rebuild from there before they read.
 */
#include "GridRowHeights.h"

void GridRowHeights::Move(int from, int to) {
  const unsigned height = heights_[from];
  heights_.erase(heights_.begin() + from);
  heights_.insert(heights_.begin() + to, height);
  Changed(std::min(from, to));
}

void GridRowHeights::Reorder(int first, const std::vector<int>& source) {
  // Gathered in a copy first, since source may name rows that the writing back overwrites.
  std::vector<unsigned> moved(source.size());
  for (std::size_t k = 0; k < source.size(); ++k) moved[k] = heights_[source[k]];
  std::copy(moved.begin(), moved.end(), heights_.begin() + first);
  Changed(first);
}

void GridRowHeights::BringTotalsUpToDate() const {
  const int count = Count();
  if (totalsValid_ >= count) return;
  tops_.resize(heights_.size() + 1);
  for (int row = totalsValid_; row < count; ++row) tops_[row + 1] = tops_[row] + heights_[row];
  totalsValid_ = count;
}

long long GridRowHeights::Above(int row) const {
  BringTotalsUpToDate();
  return tops_[row];
}

int GridRowHeights::FirstRowFrom(int first, int last, long long offset) const {
  if (last <= first) return first;
  BringTotalsUpToDate();
  // The tops never decrease: the first one far enough down is found by halving.
  const auto begin = tops_.begin() + first;
  const auto end = tops_.begin() + last + 1;
  // Heights 20, 30, 10 give tops 0, 20, 50, 60; from row 0 an offset of 25 finds row 2.
  const auto found = std::lower_bound(begin, end, *begin + offset);
  return found == end ? last : static_cast<int>(found - tops_.begin());
}
