// Sizing rows and columns to what their cells need.
#include <algorithm>

#include "CDataGridCore.h"

namespace {

// The rows an auto-size style covers: the fixed ones, the others, or both.
void AutoSizeRows(int style, int fixedRows, int rows, int& first, int& last) {
  // With 2 fixed rows out of 10, the fixed style gives 0 to 1, the other 2 to 9, and both together
  // 0 to 9. Neither gives 2 to 1, an empty range that the callers' loops skip.
  first = (style & CDataGridCore::kAutoSizeFixedRows) ? 0 : fixedRows;
  last = (style & CDataGridCore::kAutoSizeNonFixedRows) ? rows - 1 : fixedRows - 1;
}

}  // namespace

bool CDataGridCore::AutoSizeColumn(int col, int flags, bool resetScroll) {
  // A hidden column is refused, so sizing to contents does not bring it back.
  if (col < 0 || col >= cols_ || GetColumnWidth(col) == 0) return false;
  int first = 0;
  int last = 0;
  AutoSizeRows(flags ? flags : autoSizeStyle_, fixedRows_, rows_, first, last);
  // The parent is told which cells are about to be read, and the empty range at the end tells it
  // that the reading is over.
  if (virtualMode_) SendCacheHintToParent(CCellRange(first, col, last, col));
  CGridMeasurer* measurer = platform_.ScreenMeasurer();
  int width = 0;
  for (int row = first; row <= last; ++row) {
    if (CDataGridCellBase* cell = GetCell(row, col)) width = std::max(width, cell->GetCellExtent(measurer).cx);
  }
  // Widths are stored under the index that colOrder_ gives, not under the position on the screen.
  colWidths_[colOrder_[col]] = static_cast<unsigned>(width);
  if (virtualMode_) SendCacheHintToParent(CCellRange());
  if (resetScroll) ResetScrollBars();
  return true;
}

bool CDataGridCore::AutoSizeRow(int row, bool resetScroll) {
  if (row < 0 || row >= rows_ || GetRowHeight(row) == 0) return false;
  if (virtualMode_) SendCacheHintToParent(CCellRange(row, 0, row, cols_ - 1));
  CGridMeasurer* measurer = platform_.ScreenMeasurer();
  int height = 0;
  for (int col = 0; col < cols_; ++col) {
    if (CDataGridCellBase* cell = GetCell(row, col)) height = std::max(height, cell->GetCellExtent(measurer).cy);
  }
  rowHeights_.Set(row, static_cast<unsigned>(height));
  if (virtualMode_) SendCacheHintToParent(CCellRange());
  if (resetScroll) ResetScrollBars();
  return true;
}

void CDataGridCore::AutoSizeColumns(int flags) {
  int first = 0;
  int last = 0;
  AutoSizeRows(flags ? flags : autoSizeStyle_, fixedRows_, rows_, first, last);
  if (virtualMode_ && first <= last) SendCacheHintToParent(CCellRange(first, 0, last, cols_ - 1));
  for (int row = first; row <= last; ++row) {
    // Starting from 1 lets a row shrink: a row of 40 with cells of 18 and 22 ends at 22. It cannot
    // be 0, because the loop below takes such rows for hidden and skips them.
    if (GetRowHeight(row) > 0) rowHeights_.Set(row, 1);
  }
  CGridMeasurer* measurer = platform_.ScreenMeasurer();
  for (int col = 0; col < cols_; ++col) {
    if (GetColumnWidth(col) <= 0) continue;
    int width = 0;
    for (int row = first; row <= last; ++row) {
      if (GetRowHeight(row) <= 0) continue;
      CDataGridCellBase* cell = GetCell(row, col);
      if (!cell) continue;
      const GridSize extent = cell->GetCellExtent(measurer);
      width = std::max(width, extent.cx);
      rowHeights_.Set(row, std::max(rowHeights_[row], static_cast<unsigned>(extent.cy)));
    }
    colWidths_[colOrder_[col]] = static_cast<unsigned>(width);
  }
  if (virtualMode_) SendCacheHintToParent(CCellRange());
  ResetScrollBars();
  if (allowDraw_) InvalidateAll();
}

// Sizes the columns only and leaves row heights alone. The scroll bars are reset once at the end
// instead of after each column, and repainting is left to the caller.
void CDataGridCore::AutoSize(int flags) {
  for (int col = 0; col < cols_; ++col) {
    if (GetColumnWidth(col) > 0) AutoSizeColumn(col, flags, false);
  }
  ResetScrollBars();
}
