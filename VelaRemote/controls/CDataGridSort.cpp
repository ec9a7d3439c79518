// Sorting rows by a column, the two comparisons the grid offers, and what a
// click on a header does.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cwctype>
#include <string>
#include <string_view>
#include <vector>

#include "CDataGridCore.h"

namespace {

// A character as the UTF-16 code units it is stored in on the system the
// texts come from; `units` gets one or two of them.
int Utf16Units(wchar_t c, std::uint16_t units[2]) {
  const auto value = static_cast<std::uint32_t>(c);
  if (value <= 0xFFFF) {
    units[0] = static_cast<std::uint16_t>(value);
    return 1;
  }
  const std::uint32_t offset = value - 0x10000;
  units[0] = static_cast<std::uint16_t>(0xD800 + ((offset >> 10) & 0x3FF));
  units[1] = static_cast<std::uint16_t>(0xDC00 + (offset & 0x3FF));
  return 2;
}

// The order of two texts that differ first at `i`, where one of them has a
// character beyond the basic plane: unit by unit from there.
int CompareUnitsFrom(std::wstring_view text1, std::wstring_view text2, std::size_t i) {
  std::size_t j = i;
  std::uint16_t units1[2] = {0, 0};
  std::uint16_t units2[2] = {0, 0};
  int count1 = 0, count2 = 0, at1 = 0, at2 = 0;
  for (;;) {
    if (at1 == count1) {
      if (i == text1.size()) break;
      count1 = Utf16Units(text1[i++], units1);
      at1 = 0;
    }
    if (at2 == count2) {
      if (j == text2.size()) return 1;
      count2 = Utf16Units(text2[j++], units2);
      at2 = 0;
    }
    if (units1[at1] != units2[at2]) return units1[at1] < units2[at2] ? -1 : 1;
    ++at1;
    ++at2;
  }
  return at2 == count2 && j == text2.size() ? 0 : -1;
}

// Two texts in the order of their UTF-16 code units: -1, 0 or 1. The common
// start compares as it is, and so does a first difference inside the basic
// plane; sorting makes this call for most pairs, so it stays small enough to
// be inlined.
inline int CompareAsUtf16(std::wstring_view text1, std::wstring_view text2) {
  const std::size_t common = std::min(text1.size(), text2.size());
  std::size_t i = 0;
  while (i < common && text1[i] == text2[i]) ++i;
  if (i == common) return text1.size() == text2.size() ? 0 : (text1.size() < text2.size() ? -1 : 1);
  const auto c1 = static_cast<std::uint32_t>(text1[i]);
  const auto c2 = static_cast<std::uint32_t>(text2[i]);
  if (c1 <= 0xFFFF && c2 <= 0xFFFF) return c1 < c2 ? -1 : 1;
  return CompareUnitsFrom(text1, text2, i);
}

// The leading decimal number of a text, as a C-library conversion reads it,
// held at the int limits instead of wrapping.
int LeadingInteger(const std::wstring& text) {
  std::size_t i = 0;
  while (i < text.size() && std::iswspace(static_cast<wint_t>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) negative = text[i++] == L'-';
  long long value = 0;
  for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
    value = value * 10 + (text[i] - L'0');
    if (value > static_cast<long long>(INT_MAX) + 1) {
      value = static_cast<long long>(INT_MAX) + 1;
    }
  }
  if (negative) value = -value;
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// The partition sort the grid sorts its rows by, over keys that stand for
// the rows: the pivot is the middle key and travels with its row, and keys
// that compare equal are never swapped, so rows of equal texts end where this
// order puts them whatever the keys are made of. `compare` answers -1, 0 or
// 1 as the grid's comparison functions do. The smaller part is sorted by
// recursion and the larger by the loop, so the depth stays logarithmic.
template <class Key, class Compare>
void PartitionSort(std::vector<Key>& keys, int low, int high, bool ascending, const Compare& compare) {
  while (low < high) {
    const Key pivot = keys[(low + high) / 2];
    int i = low;
    int j = high;
    while (i <= j) {
      if (ascending) {
        while (i < high && compare(keys[i], pivot) < 0) ++i;
        while (j > low && compare(keys[j], pivot) > 0) --j;
      } else {
        while (i < high && compare(keys[i], pivot) > 0) ++i;
        while (j > low && compare(keys[j], pivot) < 0) --j;
      }
      if (i <= j) {
        if (compare(keys[i], keys[j]) != 0) std::swap(keys[i], keys[j]);
        ++i;
        --j;
      }
    }
    if (j - low < high - i) {
      if (low < j) PartitionSort(keys, low, j, ascending, compare);
      low = i;
    } else {
      if (i < high) PartitionSort(keys, i, high, ascending, compare);
      high = j;
    }
  }
}

// Sorts keys that carry the place of their row among the rows sorted (`row`),
// and answers those places in their new order.
template <class Key, class Compare>
std::vector<int> SortedPlaces(std::vector<Key>& keys, bool ascending, const Compare& compare) {
  PartitionSort(keys, 0, static_cast<int>(keys.size()) - 1, ascending, compare);
  std::vector<int> places;
  places.reserve(keys.size());
  for (const Key& key : keys) places.push_back(key.row);
  return places;
}

// The owner's comparison function, or a built-in one over cells that may be missing.
struct CellKey {
  const CDataGridCellBase* cell;
  int row;
};

std::vector<int> SortedByFunction(const std::vector<const CDataGridCellBase*>& cells, GridCompareFunction compare,
                                  std::intptr_t userWord, bool ascending) {
  std::vector<CellKey> keys;
  keys.reserve(cells.size());
  for (const CDataGridCellBase* cell : cells) keys.push_back({cell, static_cast<int>(keys.size())});
  return SortedPlaces(keys, ascending, [compare, userWord](const CellKey& a, const CellKey& b) {
    return compare(a.cell, b.cell, userWord);
  });
}

// The built-in text comparison without reaching into the cells: each key
// holds where its text is and its first four UTF-16 code units, the first
// highest, so that most comparisons read the keys alone.
struct TextKey {
  std::uint64_t head;  // missing units count 0, which orders a shorter text first
  const wchar_t* text;
  std::size_t length;
  int row;
};

std::vector<int> SortedByText(const std::vector<const CDataGridCellBase*>& cells, bool ascending) {
  std::vector<TextKey> keys;
  keys.reserve(cells.size());
  for (const CDataGridCellBase* cell : cells) {
    const std::wstring& text = cell->GetText();
    std::uint64_t head = 0;
    int units = 0;
    for (std::size_t i = 0; i < text.size() && units < 4; ++i) {
      std::uint16_t pair[2] = {0, 0};
      const int count = Utf16Units(text[i], pair);
      for (int u = 0; u < count && units < 4; ++u, ++units) head = head << 16 | pair[u];
    }
    for (; units < 4; ++units) head <<= 16;
    keys.push_back({head, text.data(), text.size(), static_cast<int>(keys.size())});
  }
  return SortedPlaces(keys, ascending, [](const TextKey& a, const TextKey& b) {
    if (a.head != b.head) return a.head < b.head ? -1 : 1;
    return CompareAsUtf16({a.text, a.length}, {b.text, b.length});
  });
}

// The built-in numeric comparison over each text's number, read once.
struct NumberKey {
  int value;
  int row;
};

std::vector<int> SortedByNumber(const std::vector<const CDataGridCellBase*>& cells, bool ascending) {
  std::vector<NumberKey> keys;
  keys.reserve(cells.size());
  for (const CDataGridCellBase* cell : cells) {
    keys.push_back({LeadingInteger(cell->GetText()), static_cast<int>(keys.size())});
  }
  return SortedPlaces(keys, ascending, [](const NumberKey& a, const NumberKey& b) {
    return a.value < b.value ? -1 : a.value > b.value ? 1 : 0;
  });
}

}  // namespace

int CDataGridCore::pfnCellTextCompare(const CDataGridCellBase* cell1, const CDataGridCellBase* cell2, std::intptr_t) {
  if (!cell1 || !cell2) return 0;
  return CompareAsUtf16(cell1->GetText(), cell2->GetText());
}

int CDataGridCore::pfnCellNumericCompare(const CDataGridCellBase* cell1, const CDataGridCellBase* cell2,
                                         std::intptr_t) {
  if (!cell1 || !cell2) return 0;
  const int value1 = LeadingInteger(cell1->GetText());
  const int value2 = LeadingInteger(cell2->GetText());
  return value1 < value2 ? -1 : value1 > value2 ? 1 : 0;
}

bool CDataGridCore::SortItems(int col, bool ascending, std::intptr_t userWord) {
  if (sortColumn_ >= 0) RedrawCell(0, sortColumn_);
  sortColumn_ = col;
  RedrawCell(0, col);
  ascending_ = ascending;
  previousSelected_.clear();
  SetSelectedRange(-1, -1, -1, -1);
  SetFocusCell(-1, -1);
  return SortItems(compare_ ? compare_ : pfnCellTextCompare, col, ascending, userWord, fixedRows_, -1);
}

bool CDataGridCore::SortItems(GridCompareFunction compare, int col, bool ascending, std::intptr_t userWord, int low,
                              int high) {
  if (col >= cols_) return false;
  if (high == -1) high = rows_ - 1;
  if (high <= low) return false;

  if (virtualMode_) {
    if (!virtualCompare_ || col < 0) return false;
    virtualSortColumn_ = colOrder_[col];
    const auto first = rowOrder_.begin() + std::min(fixedRows_, static_cast<int>(rowOrder_.size()));
    // Descending swaps the arguments: equal rows keep their order both ways.
    if (ascending)
      std::stable_sort(first, rowOrder_.end(), [this](int a, int b) { return virtualCompare_(a, b); });
    else
      std::stable_sort(first, rowOrder_.end(), [this](int a, int b) { return virtualCompare_(b, a); });
    return true;
  }
  // A column without cells makes every comparison a tie, and ties stay where they are.
  if (col < 0 || low < 0 || high >= rows_) return col < 0;
  std::vector<const CDataGridCellBase*> cells;
  cells.reserve(static_cast<std::size_t>(high - low + 1));
  for (int row = low; row <= high; ++row) cells.push_back(rowData_[row][colOrder_[col]].get());
  // The built-in comparisons read each cell once; a missing cell is a tie with
  // every other, which only the comparison functions themselves answer.
  const bool everyCell = std::find(cells.begin(), cells.end(), nullptr) == cells.end();
  std::vector<int> order;
  if (compare == pfnCellTextCompare && everyCell) {
    order = SortedByText(cells, ascending);
  } else if (compare == pfnCellNumericCompare && everyCell) {
    order = SortedByNumber(cells, ascending);
  } else {
    order = SortedByFunction(cells, compare, userWord, ascending);
  }
  for (int& row : order) row += low;
  ReorderRows(low, order);
  // Heights moved with their rows, so the first row in view may have changed.
  topLeftCache_ = CCellID();
  return true;
}

void CDataGridCore::ReorderRows(int first, const std::vector<int>& source) {
  std::vector<std::vector<std::unique_ptr<CDataGridCellBase>>> moved(source.size());
  for (std::size_t k = 0; k < source.size(); ++k) moved[k] = std::move(rowData_[source[k]]);
  std::move(moved.begin(), moved.end(), rowData_.begin() + first);
  rowHeights_.Reorder(first, source);
}

void CDataGridCore::OnFixedRowClick(const CCellID& cell) {
  if (!IsValid(cell)) return;
  if (sortOnClick_) {
    WindowBeginWaitCursor();
    const bool ascending = cell.col == sortColumn_ ? !ascending_ : true;
    SortItems(cell.col, ascending, 0);
    InvalidateAll();
    WindowEndWaitCursor();
  }
  if (fixedRowSelection_) {
    mouseMode_ = cell.col < fixedCols_ ? GridMouseMode::kSelectAll : GridMouseMode::kSelectCols;
    OnSelecting(cell);
  }
}

void CDataGridCore::OnFixedColumnClick(const CCellID& cell) {
  if (!IsValid(cell) || !fixedColumnSelection_) return;
  mouseMode_ = cell.row < fixedRows_ ? GridMouseMode::kSelectAll : GridMouseMode::kSelectRows;
  OnSelecting(cell);
}
