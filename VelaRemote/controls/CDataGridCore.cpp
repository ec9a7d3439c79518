// Structure, cells, virtual mode, focus and selection of the grid.
#include "CDataGridCore.h"

#include <algorithm>
#include <new>
#include <numeric>

namespace {

// The values work as bits: GetDefaultCell ORs kFixedRow and kFixedCol into an index into
// defaultCells_, so a cell fixed both ways gets 2 | 1 = 3, which is kFixedBoth. Renumbering them
// would break that lookup.
enum DefaultCellIndex { kNormal = 0, kFixedCol = 1, kFixedRow = 2, kFixedBoth = 3 };

}  // namespace

// The order matters: the default cells and the cell factory must be ready before the counts are
// set, because SetRowCount and SetColumnCount take heights and widths from the default cells and
// build cells through the factory.
CDataGridCore::CDataGridCore(CGridPlatform& platform, int rows, int cols, int fixedRows, int fixedCols)
    : platform_(platform) {
  windowTextColour_ = platform_.SysColour(GridSysColour::kWindowText);
  windowColour_ = platform_.SysColour(GridSysColour::kWindow);
  faceColour_ = platform_.SysColour(GridSysColour::kButtonFace);
  shadowColour_ = platform_.SysColour(GridSysColour::kButtonShadow);
  // Starting equal to the shadow colour is what lets OnSysColorChange tell that the background
  // still follows the system.
  gridBackColour_ = shadowColour_;
  wheelScrollLines_ = platform_.WheelScrollLines();
  cellFactory_ = [] { return std::unique_ptr<CDataGridCellBase>(new CDataGridCell); };

  const GridFont font = platform_.MessageFont();
  for (int i = 0; i < 4; ++i) {
    CDataGridDefaultCell& cell = defaultCells_[i];
    cell.SetGrid(this);
    cell.SetFont(&font);
    cell.SetTextClr(windowTextColour_);
    cell.SetBackClr(i == kNormal ? windowColour_ : faceColour_);
  }
  virtualCell_.SetGrid(this);

  SetRowCount(rows);
  SetColumnCount(cols);
  SetFixedRowCount(fixedRows);
  SetFixedColumnCount(fixedCols);
  selected_.clear();
  previousSelected_.clear();
}

CDataGridCore::~CDataGridCore() {
  // Set first, because clearing the selection looks cells up through GetCell, which in virtual
  // mode would otherwise ask the owner for their contents during destruction.
  destroying_ = true;
  DeleteAllItems();
}

// --- structure -----------------------------------------------------------------------

bool CDataGridCore::SetRowCount(int rows) {
  if (rows == rows_) return true;
  if (rows < 0) return false;
  topLeftCache_ = CCellID();
  // Keeps the fixed count from exceeding the row count, which GetFixedRowHeight and the fixed-cell
  // loops rely on.
  if (rows < fixedRows_) fixedRows_ = rows;
  if (focusCell_.row >= rows) focusCell_ = CCellID();

  bool built = true;
  try {
    if (rows < rows_) {
      if (!virtualMode_) {
        // Rows go from the bottom up, and DestroyCell also takes each selected cell out of
        // selected_. rows_ changes only after the loop.
        for (int row = rows_ - 1; row >= rows; --row) {
          for (int col = 0; col < cols_; ++col) DestroyCell(row, col);
          rowData_.pop_back();
        }
      } else {
        // Virtual mode has no stored cells to destroy, so the selection entries of the removed
        // rows are dropped directly.
        std::erase_if(selected_, [rows](const auto& entry) { return entry.second.row >= rows; });
      }
      rowHeights_.Resize(rows);
      rows_ = rows;
    } else {
      const unsigned height = static_cast<unsigned>(defaultCells_[kNormal].GetHeight());
      // rows_ goes up only after a row's cells and height are both stored, so if memory runs out
      // it still counts complete rows only.
      while (rows_ < rows) {
        if (!virtualMode_) {
          // Each cell made for the column it is shown in, whose fixed look it takes.
          std::vector<std::unique_ptr<CDataGridCellBase>> cells(cols_);
          // CreateCell gets the shown column, but the cell is stored in the physical slot. With
          // colOrder_ {2, 0, 1}, the cell shown in column 0 goes into slot 2.
          for (int col = 0; col < cols_; ++col) cells[colOrder_[col]] = CreateCell(rows_, col);
          rowData_.push_back(std::move(cells));
        }
        rowHeights_.Append(height);
        ++rows_;
      }
    }
    // A successful change of the count puts the row order back to identity, so an order set up in
    // virtual mode has to be built again afterwards.
    rowOrder_.resize(rows_);
    std::iota(rowOrder_.begin(), rowOrder_.end(), 0);
  } catch (const std::bad_alloc&) {
    // The counts describe what was built.
    rowHeights_.Resize(rows_);
    // A row may already have been pushed when adding its height failed; cutting back to rows_
    // removes it.
    if (!virtualMode_) rowData_.resize(rows_);
    WindowReportOutOfMemory();
    built = false;
  }
  SetModified(true);
  ResetScrollBars();
  if (allowDraw_) InvalidateAll();
  return built;
}

bool CDataGridCore::SetColumnCount(int cols) {
  if (cols == cols_) return true;
  if (cols < 0) return false;
  topLeftCache_ = CCellID();
  // Cells are removed and added by physical column; the display order starts afresh.
  ResetColumnOrder();
  if (cols < fixedCols_) fixedCols_ = cols;
  // This test needs the order reset above, which has turned the focus column into a physical one.
  // With order {2, 0, 1} and the focus in shown column 0, the focus is now column 2 and is dropped
  // when the count falls to 2.
  if (focusCell_.col >= cols) focusCell_ = CCellID();

  bool built = true;
  try {
    if (cols < cols_) {
      if (!virtualMode_) {
        for (int row = 0; row < rows_; ++row) {
          // DestroyCell cleans up the selection and empties the slot; the resize then removes the
          // slot itself, keeping each row as long as the column count.
          for (int col = cols; col < cols_; ++col) DestroyCell(row, col);
          rowData_[row].resize(cols);
        }
      } else {
        std::erase_if(selected_, [cols](const auto& entry) { return entry.second.col >= cols; });
      }
      colWidths_.resize(cols);
      cols_ = cols;
    } else {
      const unsigned width = static_cast<unsigned>(defaultCells_[kFixedCol].GetWidth());
      while (cols_ < cols) {
        if (!virtualMode_) {
          // The new column is added to each row before cols_ goes up. If memory runs out halfway,
          // some rows are one cell longer than others, and the handler below trims them back to
          // cols_.
          for (int row = 0; row < rows_; ++row) rowData_[row].push_back(CreateCell(row, cols_));
        }
        colWidths_.push_back(width);
        ++cols_;
      }
    }
  } catch (const std::bad_alloc&) {
    if (!virtualMode_) {
      for (auto& cells : rowData_) cells.resize(cols_);
    }
    colWidths_.resize(cols_);
    WindowReportOutOfMemory();
    built = false;
  }
  colOrder_.resize(cols_);
  std::iota(colOrder_.begin(), colOrder_.end(), 0);
  SetModified(true);
  ResetScrollBars();
  if (allowDraw_) InvalidateAll();
  return built;
}

// The selection, the focus and the selection's anchor name cells by the
// column they are shown in: they follow their cells to where the identity
// order shows them, so that no other cell is taken for them. A column that
// comes to stand among the fixed columns, or leaves them, takes the look of
// its new place.
void CDataGridCore::ResetColumnOrder() {
  // Maps a shown column to the physical column behind it, which is also where that column will be
  // shown after the reset.
  const std::vector<int> shownAt = colOrder_;
  // With one fixed column and order {2, 0, 1}, physical column 2 leaves the fixed area and loses
  // the look, physical column 0 enters it and gains the look, and physical column 1 is unfixed
  // before and after, so it is skipped.
  for (int col = 0; col < static_cast<int>(shownAt.size()) && !virtualMode_; ++col) {
    const int physical = shownAt[col];
    const bool fixed = physical < fixedCols_;
    if ((col < fixedCols_) == fixed) continue;
    for (int row = 0; row < rows_; ++row) {
      if (CDataGridCellBase* cell = rowData_[row][physical].get())
        ApplyFixedLook(*cell, fixed, false, row < fixedRows_);
    }
  }
  // Translates a cell address from the shown to the physical column. An address without a column,
  // such as an empty focus, passes through unchanged.
  const auto stored = [&shownAt](CCellID cell) {
    if (cell.col >= 0 && cell.col < static_cast<int>(shownAt.size())) cell.col = shownAt[cell.col];
    return cell;
  };
  // The map keys contain the column, so the maps are rebuilt rather than edited in place. The
  // order is a permutation, so two cells never end up under one key.
  for (CellMap* map : {&selected_, &previousSelected_}) {
    CellMap moved;
    for (const auto& [key, cell] : *map) {
      const CCellID at = stored(cell);
      moved.emplace(CellKey(at.row, at.col), at);
    }
    *map = std::move(moved);
  }
  focusCell_ = stored(focusCell_);
  selectionStart_ = stored(selectionStart_);
  std::iota(colOrder_.begin(), colOrder_.end(), 0);
}

bool CDataGridCore::SetFixedRowCount(int fixedRows) { return SetFixedCount(true, fixedRows); }

bool CDataGridCore::SetFixedColumnCount(int fixedCols) { return SetFixedCount(false, fixedCols); }

// Rows and columns alike: the cells between the old and the new count take
// the look of their new place.
bool CDataGridCore::SetFixedCount(bool rows, int count) {
  // A reference to the count being changed. It keeps the old value until the cells have been
  // restyled, since the loop below needs both the old and the new count.
  int& fixed = rows ? fixedRows_ : fixedCols_;
  if (count == fixed) return true;
  if (count < 0) return false;
  // Cleared before the call below, because SetSelectedRange would otherwise select these
  // remembered cells again. Focus and selection are dropped since the cells they name may become
  // fixed.
  previousSelected_.clear();
  SetSelectedRange(-1, -1, -1, -1);
  SetFocusCell(-1, -1);
  topLeftCache_ = CCellID();
  // Asking for more fixed rows or columns than exist first enlarges the grid. If that fails, the
  // fixed count stays as it was, though the grid may have grown part of the way.
  if (count > (rows ? rows_ : cols_) && !(rows ? SetRowCount(count) : SetColumnCount(count))) return false;

  if (!virtualMode_) {
    const int fixedAcross = rows ? fixedCols_ : fixedRows_;
    const int across = rows ? cols_ : rows_;
    const bool growing = count > fixed;
    // Handles both directions: going from 1 to 3 fixes indexes 1 and 2, and going from 3 to 1
    // releases the same two.
    for (int index = std::min(count, fixed); index < std::max(count, fixed); ++index) {
      for (int other = 0; other < across; ++other) {
        CDataGridCellBase* cell = rows ? GetCell(index, other) : GetCell(other, index);
        // The last argument tells whether the cell also lies in the fixed area of the other
        // direction, as corner cells do.
        if (cell) ApplyFixedLook(*cell, growing, rows, other < fixedAcross);
      }
    }
  }
  fixed = count;
  ResetScrollBars();
  if (allowDraw_) InvalidateAll();
  return true;
}

// Changes the fixed bits of one cell along one direction. It goes by its arguments, not by the
// grid's counts, because SetFixedCount calls it before storing the new count.
void CDataGridCore::ApplyFixedLook(CDataGridCellBase& cell, bool fixed, bool ofRow, bool fixedTheOtherWay) {
  const std::uint32_t bit = ofRow ? kCellFixedRow : kCellFixedCol;
  if (fixed) {
    cell.SetState(cell.GetState() | kCellFixed | bit);
  } else if (fixedTheOtherWay) {
    cell.SetState(cell.GetState() & ~bit);
    // A cell that is still fixed in the other direction keeps its colours.
    return;
  } else {
    cell.SetState(cell.GetState() & ~(kCellFixed | bit));
  }
  // With its own colours unset, the cell takes them from the default cell for its new place.
  // Colours set on the cell earlier are lost here.
  cell.SetTextClr(kClrDefault);
  cell.SetBackClr(kClrDefault);
}

// Empties the grid down to zero rows and columns, fixed ones included, so a caller that fills it
// again must set the four counts anew. The default cells keep their fonts and colours.
bool CDataGridCore::DeleteAllItems() {
  previousSelected_.clear();
  // Runs while the counts and cells still stand, since deselecting looks up each selected cell.
  SetSelectedRange(-1, -1, -1, -1);
  focusCell_ = CCellID();
  selectionStart_ = CCellID();
  rowHeights_.Clear();
  colWidths_.clear();
  if (!virtualMode_) {
    for (int row = 0; row < rows_; ++row) {
      for (int col = 0; col < cols_; ++col) DestroyCell(row, col);
    }
    rowData_.clear();
  }
  // Catches entries left when selection is disabled, in which case SetSelectedRange above returned
  // without doing anything.
  selected_.clear();
  rowOrder_.clear();
  colOrder_.clear();
  rows_ = fixedRows_ = cols_ = fixedCols_ = 0;
  topLeftCache_ = CCellID();
  ResetScrollBars();
  SetModified(true);
  if (allowDraw_) InvalidateAll();
  return true;
}

bool CDataGridCore::SetRowHeight(int row, int height) {
  if (row < 0 || row >= rows_ || height < 0) return false;
  rowHeights_.Set(row, static_cast<unsigned>(height));
  ResetScrollBars();
  return true;
}

bool CDataGridCore::SetColumnWidth(int col, int width) {
  if (col < 0 || col >= cols_ || width < 0) return false;
  // Widths are stored by physical column, so a column keeps its width when the display order
  // changes.
  colWidths_[colOrder_[col]] = static_cast<unsigned>(width);
  ResetScrollBars();
  return true;
}

// Returns -1 for a row that does not exist, because 0 is a height that SetRowHeight accepts.
int CDataGridCore::GetRowHeight(int row) const {
  if (row < 0 || row >= rows_) return -1;
  return static_cast<int>(rowHeights_[row]);
}

int CDataGridCore::GetColumnWidth(int col) const {
  if (col < 0 || col >= cols_) return -1;
  return static_cast<int>(colWidths_[colOrder_[col]]);
}

int CDataGridCore::GetFixedRowHeight() const {
  int height = 0;
  for (int row = 0; row < fixedRows_; ++row) height += GetRowHeight(row);
  return height;
}

int CDataGridCore::GetFixedColumnWidth() const {
  int width = 0;
  for (int col = 0; col < fixedCols_; ++col) width += GetColumnWidth(col);
  return width;
}

int CDataGridCore::GetVirtualHeight() const { return static_cast<int>(rowHeights_.Above(rows_)); }

int CDataGridCore::GetVirtualWidth() const {
  int width = 0;
  for (int col = 0; col < cols_; ++col) width += GetColumnWidth(col);
  return width;
}

// --- cells ----------------------------------------------------------------------------

std::unique_ptr<CDataGridCellBase> CDataGridCore::CreateCell(int row, int col) {
  std::unique_ptr<CDataGridCellBase> cell = cellFactory_();
  // A factory may return no cell. The slot then stays empty and GetCell returns null for it, which
  // is why the loops over cells test each pointer.
  if (!cell) return nullptr;
  cell->SetGrid(this);
  cell->SetCoords(row, col);
  // The fixed bits are added to the state the factory's cell came with, so any bits that it set
  // itself survive.
  std::uint32_t state = cell->GetState();
  if (row < fixedRows_) state |= kCellFixed | kCellFixedRow;
  if (col < fixedCols_) state |= kCellFixed | kCellFixedCol;
  cell->SetState(state);
  cell->SetFormat(GetDefaultCell(row < fixedRows_, col < fixedCols_)->GetFormat());
  return cell;
}

// Here `col` is the physical column, unlike in GetCell. The bounds test makes a slot that was
// never built a harmless no-op.
void CDataGridCore::DestroyCell(int row, int col) {
  if (row >= static_cast<int>(rowData_.size()) || col >= static_cast<int>(rowData_[row].size())) return;
  std::unique_ptr<CDataGridCellBase>& cell = rowData_[row][col];
  if (!cell) return;
  if (cell->IsSelected()) {
    // The selection knows the cell by the column it is shown in.
    const auto shown = std::find(colOrder_.begin(), colOrder_.end(), col);
    selected_.erase(CellKey(row, shown == colOrder_.end() ? col : static_cast<int>(shown - colOrder_.begin())));
  }
  cell->SetState(0);
  cell.reset();
}

// Takes shown coordinates. In virtual mode the result is the one shared virtualCell_, refilled by
// each call, so a caller must finish with it, or copy from it, before asking for another cell.
CDataGridCellBase* CDataGridCore::GetCell(int row, int col) {
  if (!IsValid(row, col)) return nullptr;
  if (!virtualMode_) return rowData_[row][colOrder_[col]].get();

  const bool fixedRow = row < fixedRows_;
  const bool fixedCol = col < fixedCols_;
  // The item is filled from the default cell first, so the owner only has to change the fields
  // that differ.
  const CDataGridCellBase* defaultCell = GetDefaultCell(fixedRow, fixedCol);
  GV_ITEM& item = dispInfo_.item;
  dispInfo_.code = LVN_GETDISPINFO;
  item.row = row;
  item.col = col;
  item.mask = 0xFFFFFFFF;
  item.format = defaultCell->GetFormat();
  item.image = defaultCell->GetImage();
  item.backColour = defaultCell->GetBackClr();
  item.textColour = defaultCell->GetTextClr();
  item.data = defaultCell->GetData();
  item.font = *defaultCell->GetFont();
  item.margin = defaultCell->GetMargin();
  item.text.clear();
  // The fixed bits overlap (0x10 in both), so they are OR'd, never added.
  item.state = 0;
  // With no stored cells, selection and focus live only in selected_ and focusCell_, and the state
  // is put together from them on each call.
  if (selected_.count(CellKey(row, col))) item.state |= kCellSelected;
  if (fixedRow) item.state |= kCellFixed | kCellFixedRow;
  if (fixedCol) item.state |= kCellFixed | kCellFixedCol;
  if (focusCell_ == CCellID(row, col)) item.state |= kCellFocused;

  if (!destroying_) {
    // The owner is asked by its own row and column numbers: with rowOrder_ {2, 0, 1}, shown row 0
    // asks for row 2. The shown coordinates are put back after the call.
    item.row = rowOrder_[row];
    item.col = colOrder_[col];
    // A callback takes precedence; the window is asked only when none is set.
    if (callback_)
      callback_(&dispInfo_, callbackWord_);
    else
      WindowGetDispInfo(dispInfo_);
    item.row = row;
    item.col = col;
  }

  // The state is read back after the owner has answered, so bits that the owner changed reach the
  // cell.
  virtualCell_.SetState(item.state);
  virtualCell_.SetFormat(item.format);
  virtualCell_.SetImage(item.image);
  virtualCell_.SetBackClr(item.backColour);
  virtualCell_.SetTextClr(item.textColour);
  virtualCell_.SetData(item.data);
  virtualCell_.SetFont(&item.font);
  virtualCell_.SetText(item.text);
  virtualCell_.SetGrid(this);
  return &virtualCell_;
}

bool CDataGridCore::SetItemText(int row, int col, std::wstring_view text) {
  if (virtualMode_) return false;
  CDataGridCellBase* cell = GetCell(row, col);
  if (!cell) return false;
  cell->SetText(text);
  SetModified(true, row, col);
  return true;
}

// The text is returned as a copy, because in virtual mode the next GetCell overwrites the cell it
// came from.
std::wstring CDataGridCore::GetItemText(int row, int col) {
  CDataGridCellBase* cell = GetCell(row, col);
  return cell ? cell->GetText() : std::wstring();
}

// Keeps selected_ in step with the cell's selected bit. Changing that bit with the cell's own
// SetState would leave the two disagreeing.
bool CDataGridCore::SetItemState(int row, int col, std::uint32_t state) {
  CDataGridCellBase* cell = GetCell(row, col);
  if (!cell) return false;
  const bool wasSelected = virtualMode_ ? selected_.count(CellKey(row, col)) > 0 : cell->IsSelected();
  if ((state & kCellSelected) && !wasSelected)
    selected_[CellKey(row, col)] = CCellID(row, col);
  else if (!(state & kCellSelected) && wasSelected)
    selected_.erase(CellKey(row, col));
  // Virtual mode can keep only the selection, recorded just above; there is no stored cell for the
  // other bits. The result is therefore false even if the selection changed.
  if (virtualMode_) return false;
  cell->SetState(state);
  return true;
}

std::uint32_t CDataGridCore::GetItemState(int row, int col) {
  CDataGridCellBase* cell = GetCell(row, col);
  return cell ? cell->GetState() : 0;
}

void CDataGridCore::SetModified(bool modified, int row, int col) {
  // A change to the sort column, or one not tied to a column, removes the sort mark, since the
  // order it stands for may no longer hold.
  if (col < 0 || col == sortColumn_) {
    if (sortColumn_ >= 0) RedrawCell(0, sortColumn_);
    sortColumn_ = -1;
  }
  if (row >= 0 && col >= 0) {
    if (CDataGridCellBase* cell = GetCell(row, col)) {
      const std::uint32_t state = cell->GetState();
      cell->SetState(modified ? state | kCellModified : state & ~kCellModified);
    }
    // Clearing one cell's mark leaves the grid's flag set, because other cells may still be
    // modified.
    if (modified) modified_ = true;
    return;
  }
  modified_ = modified;
  // Clearing the flag for the whole grid also clears it on the stored cells; setting it does not
  // mark them.
  if (!modified_ && !virtualMode_) {
    for (auto& cells : rowData_) {
      for (auto& cell : cells) {
        if (cell) cell->SetState(cell->GetState() & ~kCellModified);
      }
    }
  }
}

bool CDataGridCore::IsCellSelected(int row, int col) {
  if (!enableSelection_) return false;
  // Looking in selected_ spares a request to the owner.
  if (virtualMode_) return selected_.count(CellKey(row, col)) > 0;
  CDataGridCellBase* cell = GetCell(row, col);
  return cell && cell->IsSelected();
}

bool CDataGridCore::IsCellEditable(int row, int col) {
  if (!editable_) return false;
  CDataGridCellBase* cell = GetCell(row, col);
  return cell && !cell->IsReadOnly();
}

bool CDataGridCore::IsValid(const CCellRange& range) const {
  return range.IsValid() && range.maxRow < rows_ && range.maxCol < cols_;
}

CDataGridCellBase* CDataGridCore::GetDefaultCell(bool fixedRow, bool fixedCol) {
  return &defaultCells_[(fixedRow ? kFixedRow : 0) | (fixedCol ? kFixedCol : 0)];
}

const CDataGridCellBase* CDataGridCore::GetDefaultCell(bool fixedRow, bool fixedCol) const {
  return &defaultCells_[(fixedRow ? kFixedRow : 0) | (fixedCol ? kFixedCol : 0)];
}

// --- virtual mode ----------------------------------------------------------------------

void CDataGridCore::SetVirtualMode(bool virtualMode) {
  if (virtualMode == virtualMode_) return;
  // Must come before the switch: DeleteAllItems frees the stored cells only while the old mode is
  // still in force. The counts are zero afterwards.
  DeleteAllItems();
  virtualMode_ = virtualMode;
}

void CDataGridCore::SetCallbackFunc(GridCallbackFunction callback, std::intptr_t userWord) {
  // Setting a null callback sends later requests to the window again.
  callback_ = callback;
  callbackWord_ = userWord;
}

void CDataGridCore::UpdateRowOrder(int row, int change) {
  if (!virtualMode_ || row < 0) return;
  // rowOrder_ maps shown rows to the owner's rows. For {0, 2, 1, 3} with row 1 and change -1,
  // entry 1 is removed and the larger ones drop by one, giving {0, 1, 2}.
  if (change < 1) {
    // The owner removed its row `row`: its entry goes, the rows after it move up.
    auto removed = std::find(rowOrder_.begin(), rowOrder_.end(), row);
    if (removed != rowOrder_.end()) rowOrder_.erase(removed);
    for (int& entry : rowOrder_) {
      if (entry > row) entry += change;
    }
  } else {
    // The owner inserted before its row `row`: that row and the ones after move down.
    for (int& entry : rowOrder_) {
      if (entry >= row) entry += change;
    }
    // The new row is shown at the position of its own number, or last if the table is shorter. For
    // {2, 0, 1} with row 1 and change 1, the entries become {3, 0, 2} and then {3, 1, 0, 2}.
    rowOrder_.insert(rowOrder_.begin() + std::min(row, static_cast<int>(rowOrder_.size())), row);
  }
}

// --- options -----------------------------------------------------------------------------

void CDataGridCore::SetRedraw(bool allow, bool resetScrollBars) {
  // Changes made while drawing was off skipped their repaint, so turning it back on repaints the
  // whole grid once.
  if (allow && !allowDraw_) InvalidateAll();
  allowDraw_ = allow;
  if (resetScrollBars) ResetScrollBars();
}

void CDataGridCore::EnableSelection(bool enable) {
  previousSelected_.clear();
  // Must run before the flag changes: once selection is disabled, SetSelectedRange returns at once
  // and the old selection would remain.
  SetSelectedRange(-1, -1, -1, -1);
  enableSelection_ = enable;
}

void CDataGridCore::SetGridFont(const GridFont& font) {
  for (CDataGridDefaultCell& cell : defaultCells_) cell.SetFont(&font);
  if (allowDraw_) InvalidateAll();
}

void CDataGridCore::OnSysColorChange() {
  const GridColour windowText = platform_.SysColour(GridSysColour::kWindowText);
  const GridColour window = platform_.SysColour(GridSysColour::kWindow);
  for (CDataGridDefaultCell& cell : defaultCells_) {
    // A default cell follows the new scheme only while it still has the old system colour; a
    // different colour set by the owner stays. The remembered colours are therefore updated after
    // these comparisons.
    if (cell.GetTextClr() == windowTextColour_) cell.SetTextClr(windowText);
    if (cell.GetBackClr() == windowColour_) cell.SetBackClr(window);
  }
  if (gridBackColour_ == shadowColour_) gridBackColour_ = platform_.SysColour(GridSysColour::kButtonShadow);
  windowTextColour_ = windowText;
  windowColour_ = window;
  faceColour_ = platform_.SysColour(GridSysColour::kButtonFace);
  shadowColour_ = platform_.SysColour(GridSysColour::kButtonShadow);
}

// --- focus and selection -------------------------------------------------------------------

void CDataGridCore::RedrawHeadersOf(const CCellID& cell, const CCellID& other) {
  if (!trackFocusCell_ || !IsValid(cell)) return;
  // Headers are redrawn only in the direction that changed. Moving the focus from row 3, column 2
  // to row 3, column 5 redraws the headers of both columns but not the row's.
  if (cell.col != other.col) {
    for (int row = 0; row < fixedRows_; ++row) RedrawCell(row, cell.col);
  }
  if (cell.row != other.row) {
    for (int col = 0; col < fixedCols_; ++col) RedrawCell(cell.row, col);
  }
}

// Moves the focus and returns the previous one, or the current one if nothing changes. The window
// gets no notice from here.
CCellID CDataGridCore::SetFocusCell(int row, int col) {
  if (CCellID(row, col) == focusCell_) return focusCell_;
  const CCellID previous = focusCell_;
  // A fixed cell cannot take the focus, so with one fixed row, row 0 becomes row 1. The value -1
  // is let through because it means no focus.
  if (row != -1 && row < fixedRows_) row = fixedRows_;
  if (col != -1 && col < fixedCols_) col = fixedCols_;
  // Half an address or one beyond the counts is no focus at all.
  const CCellID next = IsValid(row, col) ? CCellID(row, col) : CCellID();
  // The adjusted address may turn out to be the current focus, which the first test could not see.
  if (next == focusCell_) return focusCell_;

  if (IsValid(previous)) {
    SetItemState(previous.row, previous.col, GetItemState(previous.row, previous.col) & ~kCellFocused);
    // Emptied before the redraw, because in virtual mode GetCell derives the focused bit from
    // focusCell_ and would still report the old cell as focused.
    focusCell_ = CCellID();
    RedrawCell(previous);
    RedrawHeadersOf(previous, next);
  }
  focusCell_ = next;
  if (IsValid(next)) {
    SetItemState(next.row, next.col, GetItemState(next.row, next.col) | kCellFocused);
    RedrawCell(next);
    RedrawHeadersOf(next, previous);
  }
  return previous;
}

void CDataGridCore::RedrawIfVisible(const CCellRange& visible, int row, int col, bool now) {
  // The visible range covers only unfixed cells, so a fixed cell is judged by its other
  // coordinate. With rows 10 to 20 visible and one fixed column, the cell at row 12, column 0 is
  // redrawn and the one at row 30 is not.
  const bool inFixedRows = row < fixedRows_ && col >= visible.minCol && col <= visible.maxCol;
  const bool inFixedCols = col < fixedCols_ && row >= visible.minRow && row <= visible.maxRow;
  if (visible.InRange(row, col) || inFixedRows || inFixedCols) RedrawCell(row, col, now);
}

// Selecting replaces the current selection with previousSelected_ plus the range; with
// `selectCells` false, the range is taken out and the rest stays. A range of -1 values selects
// nothing, so it clears the selection provided that previousSelected_ is empty.
void CDataGridCore::SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol, bool forceRepaint,
                                     bool selectCells) {
  if (!enableSelection_) return;
  const CCellRange visible = GetVisibleNonFixedCellRange();

  // Limits in the fixed rows move to the first unfixed row; -1 stays as it is, so an empty range
  // remains empty.
  if (minRow >= 0 && minRow < fixedRows_) minRow = fixedRows_;
  if (maxRow >= 0 && maxRow < fixedRows_) maxRow = fixedRows_;
  if (!fixedColsInSelection_) {
    if (minCol >= 0 && minCol < fixedCols_) minCol = fixedCols_;
    if (maxCol >= 0 && maxCol < fixedCols_) maxCol = fixedCols_;
  }
  const CCellRange range(minRow, minCol, maxRow, maxCol);

  if (selectCells) {
    // The loop runs over a copy because SetItemState erases entries from selected_ as it goes.
    const CellMap current = selected_;
    for (const auto& [key, cell] : current) {
      // An entry beyond the present counts has no cell to update, so only the entry is removed.
      if (!IsValid(cell)) {
        selected_.erase(key);
        continue;
      }
      SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) & ~kCellSelected);
      // Cells of the new range are drawn when they are selected again below.
      if (!range.InRange(cell)) RedrawIfVisible(visible, cell.row, cell.col, forceRepaint);
    }
  }

  // Cells remembered from an earlier selection are added back, except in list mode with single row
  // selection, where they would leave more than one row selected.
  if (!(listMode_ && singleRowSelection_)) {
    for (const auto& [key, cell] : previousSelected_) {
      if (!IsValid(cell)) continue;
      SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | kCellSelected);
      RedrawIfVisible(visible, cell.row, cell.col, forceRepaint);
    }
  }

  if (IsValid(range)) {
    for (int row = range.minRow; row <= range.maxRow; ++row) {
      for (int col = range.minCol; col <= range.maxCol; ++col) {
        // Cells already in the wanted state are skipped, which saves setting and redrawing them.
        if (IsCellSelected(row, col) == selectCells) continue;
        const std::uint32_t state = GetItemState(row, col);
        SetItemState(row, col, selectCells ? state | kCellSelected : state & ~kCellSelected);
        RedrawIfVisible(visible, row, col, forceRepaint);
      }
    }
  }
  if (forceRepaint) WindowUpdateNow();
}

CCellRange CDataGridCore::GetSelectedCellRange() const {
  // Starts inside out so that the first cell sets all four limits. With nothing selected it is
  // returned that way, minimum above maximum, and callers must allow for that. Otherwise it is a
  // bounding box: cells (1, 4) and (3, 2) give rows 1 to 3 and columns 2 to 4, including cells
  // that are not selected.
  CCellRange range(rows_, cols_, -1, -1);
  for (const auto& [key, cell] : selected_) {
    range.minRow = std::min(range.minRow, cell.row);
    range.minCol = std::min(range.minCol, cell.col);
    range.maxRow = std::max(range.maxRow, cell.row);
    range.maxCol = std::max(range.maxCol, cell.col);
  }
  return range;
}

std::vector<CCellID> CDataGridCore::GetSelectedCells() const {
  std::vector<CCellID> cells;
  cells.reserve(selected_.size());
  for (const auto& [key, cell] : selected_) cells.push_back(cell);
  // Callers get the cells row by row and left to right, whatever order selected_ holds them in.
  std::sort(cells.begin(), cells.end(),
            [](const CCellID& a, const CCellID& b) { return a.row != b.row ? a.row < b.row : a.col < b.col; });
  return cells;
}

void CDataGridCore::SelectAllCells() {
  if (!enableSelection_) return;
  SetSelectedRange(fixedRows_, fixedCols_, rows_ - 1, cols_ - 1);
}

void CDataGridCore::SelectColumns(CCellID cell, bool forceRepaint, bool selectCells) {
  if (!enableSelection_ || !IsValid(cell) || cell.col < fixedCols_) return;
  // In single column mode the anchor is ignored. Otherwise the range runs from the anchor to this
  // column in either direction: anchor 5 and column 2 select columns 2 to 5.
  if (singleColSelection_)
    SetSelectedRange(fixedRows_, cell.col, rows_ - 1, cell.col, forceRepaint, selectCells);
  else
    SetSelectedRange(fixedRows_, std::min(selectionStart_.col, cell.col), rows_ - 1,
                     std::max(selectionStart_.col, cell.col), forceRepaint, selectCells);
}

void CDataGridCore::SelectRows(CCellID cell, bool forceRepaint, bool selectCells) {
  if (!enableSelection_ || !IsValid(cell) || cell.row < fixedRows_) return;
  const int firstCol = fixedColsInSelection_ ? 0 : fixedCols_;
  // Single row selection counts only in list mode; without it the range still stretches from the
  // anchor.
  if (listMode_ && singleRowSelection_)
    SetSelectedRange(cell.row, firstCol, cell.row, cols_ - 1, forceRepaint, selectCells);
  else
    SetSelectedRange(std::min(selectionStart_.row, cell.row), firstCol, std::max(selectionStart_.row, cell.row),
                     cols_ - 1, forceRepaint, selectCells);
}

void CDataGridCore::SelectCells(CCellID cell, bool forceRepaint, bool selectCells) {
  if (!enableSelection_ || !IsValid(cell) || cell.row < fixedRows_ || cell.col < fixedCols_) return;
  SetSelectedRange(std::min(selectionStart_.row, cell.row), std::min(selectionStart_.col, cell.col),
                   std::max(selectionStart_.row, cell.row), std::max(selectionStart_.col, cell.col), forceRepaint,
                   selectCells);
}

void CDataGridCore::OnSelecting(const CCellID& cell) {
  switch (mouseMode_) {
    case GridMouseMode::kSelectAll: SelectAllCells(); break;
    case GridMouseMode::kSelectCols: SelectColumns(cell); break;
    case GridMouseMode::kSelectRows: SelectRows(cell); break;
    case GridMouseMode::kSelectCells: SelectCells(cell); break;
    default: break;
  }
}

void CDataGridCore::OnEditSelectAll() {
  // The answer to this notice is not used, so the parent cannot stop the selection here. It names
  // the cell last pressed, while the closing notice names the focus cell.
  SendMessageToParent(leftClickDownCell_.row, leftClickDownCell_.col, LVN_ITEMCHANGING);
  SelectAllCells();
  SendMessageToParent(focusCell_.row, focusCell_.col, LVN_ITEMCHANGED);
}

bool CDataGridCore::CanPaste(bool clipboardHasText) {
  // The focus is checked first, so the read-only state is asked only of a cell that exists.
  return IsValid(focusCell_) && editable_ && !(GetItemState(focusCell_.row, focusCell_.col) & kCellReadOnly) &&
         clipboardHasText;
}

// --- notices ------------------------------------------------------------------------------------

long CDataGridCore::SendMessageToParent(int row, int col, int code) {
  // Without a window the result is 0, which a caller cannot tell from a parent that answered 0.
  if (!WindowExists()) return 0;
  return WindowNotify(code, row, col);
}

void CDataGridCore::SendCacheHintToParent(const CCellRange& range) {
  if (WindowExists()) WindowCacheHint(range);
}

void CDataGridCore::InvalidateAll() {
  // The counts and options can change while there is no window, and then there is nothing to
  // repaint.
  if (WindowExists()) WindowInvalidate(nullptr);
}
