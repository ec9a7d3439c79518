// Sorting rows by a column, the two comparisons the grid offers, and what a
// click on a header does.
#include <algorithm>
#include <climits>
#include <cwctype>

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

}  // namespace

int CDataGridCore::pfnCellTextCompare(const CDataGridCellBase* cell1, const CDataGridCellBase* cell2, std::intptr_t) {
  if (!cell1 || !cell2) return 0;
  const std::wstring& text1 = cell1->GetText();
  const std::wstring& text2 = cell2->GetText();
  // The common start compares as it is; from the first difference on, unit by unit.
  const std::size_t common = std::min(text1.size(), text2.size());
  std::size_t i = 0;
  while (i < common && text1[i] == text2[i]) ++i;
  if (i == common) return text1.size() == text2.size() ? 0 : (text1.size() < text2.size() ? -1 : 1);
  const auto c1 = static_cast<std::uint32_t>(text1[i]);
  const auto c2 = static_cast<std::uint32_t>(text2[i]);
  if (c1 <= 0xFFFF && c2 <= 0xFFFF) return c1 < c2 ? -1 : 1;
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
  std::vector<const CDataGridCellBase*> keys(rows_);
  for (int row = low; row <= high; ++row) keys[row] = rowData_[row][colOrder_[col]].get();
  SortRows(compare, keys, ascending, userWord, low, high);
  // Heights moved with their rows, so the first row in view may have changed.
  topLeftCache_ = CCellID();
  return true;
}

void CDataGridCore::SwapRows(std::vector<const CDataGridCellBase*>& keys, int row1, int row2) {
  std::swap(keys[row1], keys[row2]);
  std::swap(rowData_[row1], rowData_[row2]);
  std::swap(rowHeights_[row1], rowHeights_[row2]);
}

// A partition sort around the middle row's cell, which moves with its row.
// Rows that compare equal are never swapped. The smaller part is sorted by
// recursion and the larger by the loop, so the depth stays logarithmic.
void CDataGridCore::SortRows(GridCompareFunction compare, std::vector<const CDataGridCellBase*>& keys, bool ascending,
                             std::intptr_t userWord, int low, int high) {
  while (low < high) {
    const CDataGridCellBase* pivot = keys[(low + high) / 2];
    int i = low;
    int j = high;
    const auto before = [&](int row) {
      const int order = compare(keys[row], pivot, userWord);
      return ascending ? order < 0 : order > 0;
    };
    const auto after = [&](int row) {
      const int order = compare(keys[row], pivot, userWord);
      return ascending ? order > 0 : order < 0;
    };
    while (i <= j) {
      while (i < high && before(i)) ++i;
      while (j > low && after(j)) --j;
      if (i <= j) {
        if (compare(keys[i], keys[j], userWord) != 0) SwapRows(keys, i, j);
        ++i;
        --j;
      }
    }
    if (j - low < high - i) {
      if (low < j) SortRows(compare, keys, ascending, userWord, low, j);
      low = i;
    } else {
      if (i < high) SortRows(compare, keys, ascending, userWord, i, high);
      high = j;
    }
  }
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
