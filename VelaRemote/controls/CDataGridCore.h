// The spreadsheet grid without a toolkit: rows and columns of cells with
// fixed (header) rows at the top and fixed columns at the left, each row and
// column of its own pixel size; the focus cell, the selection, sorting,
// automatic sizing, scrolling, hit testing, the plan of what to paint, and the
// mouse and keyboard as a state machine fed with events and timer ticks.
//
// The window around it (CDataGrid in the wx layer) overrides the Window*
// hooks: client size, invalidation, scroll bars, capture, cursor, timers and
// the notices to the owner. Until it does (and in the constructor and
// destructor) the grid behaves as a grid whose window does not exist. Tests
// override the hooks with a fake window.
//
// Addresses are display rows and columns. Rows are held as arrays of cell
// pointers in display order; columns go through the column-order vector to
// their physical cells and widths. In virtual mode the grid keeps no cells and
// asks its owner for each one; a cell it returns then stays valid until the
// next lookup on the same grid.
//
// User-interface thread only; every scratch object and guard belongs to one grid.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "CDataGridCell.h"
#include "CDataGridDefaultCell.h"
#include "CGridCanvas.h"
#include "CGridNotify.h"
#include "CGridPlatform.h"
#include "CGridPrintCanvas.h"
#include "CGridTypes.h"
#include "CellRange.h"
#include "GridRowHeights.h"

// A comparison of two cells for sorting: negative, zero or positive. Either
// cell may be missing.
using GridCompareFunction = int (*)(const CDataGridCellBase* cell1, const CDataGridCellBase* cell2,
                                    std::intptr_t userWord);
// Virtual mode's comparison: whether row1 sorts before row2 (physical row
// indices; the column is GetVirtualSortColumn()).
using GridVirtualCompare = std::function<bool(int row1, int row2)>;

// One scroll bar as the window shows it: the scrolling size in pixels, the
// visible part of it, and the position.
struct GridScrollBar {
  bool shown = false;
  int range = 0;
  int page = 0;
  int pos = 0;
  friend bool operator==(const GridScrollBar&, const GridScrollBar&) = default;
};

// What one paint draws, in order: background areas, cells pass by pass, then
// the grid lines. Cell rectangles include their last pixel.
struct CGridDrawPlan {
  enum Pass { kCorner = 0, kFixedRows = 1, kFixedCols = 2, kCells = 3 };
  struct Fill {
    GridRect rect;
    GridColour colour;
  };
  struct Cell {
    Pass pass;
    int row;
    int col;
    GridRect rect;
  };
  struct Line {
    GridPoint from;
    GridPoint to;
  };
  std::vector<Fill> backgrounds;
  std::vector<Cell> cells;
  std::vector<Line> lines;
  GridColour lineColour = 0;
  CCellRange visible;
};

class CDataGridCore {
 public:
  static constexpr int kAutoScrollTimer = 513;
  static constexpr int kAutoScrollPeriodMs = 25;
  static constexpr int kResizeCaptureRange = 3;
  static constexpr int kEditControlId = 8;
  static constexpr int kAutoSizeFixedRows = 1;
  static constexpr int kAutoSizeNonFixedRows = 2;

  CDataGridCore(CGridPlatform& platform, int rows = 0, int cols = 0, int fixedRows = 0, int fixedCols = 0);
  virtual ~CDataGridCore();
  CDataGridCore(const CDataGridCore&) = delete;
  CDataGridCore& operator=(const CDataGridCore&) = delete;

  CGridPlatform& Platform() const { return platform_; }

  // --- structure ---------------------------------------------------------------
  bool SetRowCount(int rows);
  bool SetColumnCount(int cols);
  bool SetFixedRowCount(int fixedRows);
  bool SetFixedColumnCount(int fixedCols);
  int GetRowCount() const { return rows_; }
  int GetColumnCount() const { return cols_; }
  int GetFixedRowCount() const { return fixedRows_; }
  int GetFixedColumnCount() const { return fixedCols_; }
  bool DeleteAllItems();

  // False for a row or column out of range or a negative size; no redraw.
  bool SetRowHeight(int row, int height);
  bool SetColumnWidth(int col, int width);
  // -1 out of range.
  int GetRowHeight(int row) const;
  int GetColumnWidth(int col) const;
  int GetFixedRowHeight() const;
  int GetFixedColumnWidth() const;
  int GetVirtualHeight() const;
  int GetVirtualWidth() const;

  // --- cells -------------------------------------------------------------------
  CDataGridCellBase* GetCell(int row, int col);
  bool SetItemText(int row, int col, std::wstring_view text);
  std::wstring GetItemText(int row, int col);
  bool SetItemState(int row, int col, std::uint32_t state);
  std::uint32_t GetItemState(int row, int col);
  // Row and column -1 mean the whole grid.
  void SetModified(bool modified = true, int row = -1, int col = -1);
  bool GetModified() const { return modified_; }
  bool IsCellSelected(int row, int col);
  bool IsCellSelected(const CCellID& cell) { return IsCellSelected(cell.row, cell.col); }
  bool IsCellEditable(int row, int col);
  bool IsCellEditable(const CCellID& cell) { return IsCellEditable(cell.row, cell.col); }
  bool IsCellFixed(int row, int col) const { return row < fixedRows_ || col < fixedCols_; }
  bool IsValid(int row, int col) const { return row >= 0 && row < rows_ && col >= 0 && col < cols_; }
  bool IsValid(const CCellID& cell) const { return IsValid(cell.row, cell.col); }
  bool IsValid(const CCellRange& range) const;
  CDataGridCellBase* GetDefaultCell(bool fixedRow, bool fixedCol);
  const CDataGridCellBase* GetDefaultCell(bool fixedRow, bool fixedCol) const;

  // The class new cells are made of.
  template <class Cell>
  void SetDefaultCellType() {
    static_assert(std::is_base_of_v<CDataGridCellBase, Cell>, "grid cells derive from CDataGridCellBase");
    cellFactory_ = [] { return std::unique_ptr<CDataGridCellBase>(new Cell); };
  }

  // --- virtual mode --------------------------------------------------------------
  // Switching the mode empties the grid.
  void SetVirtualMode(bool virtualMode);
  bool GetVirtualMode() const { return virtualMode_; }
  void SetCallbackFunc(GridCallbackFunction callback, std::intptr_t userWord);
  GridCallbackFunction GetCallbackFunc() const { return callback_; }
  // Keeps the row order in step with the owner's rows after it inserted a
  // row before its row `row` (change >= 1) or removed that row (change < 1).
  virtual void UpdateRowOrder(int row, int change);
  const std::vector<int>& GetRowOrder() const { return rowOrder_; }
  const std::vector<int>& GetColumnOrder() const { return colOrder_; }
  int GetVirtualSortColumn() const { return virtualSortColumn_; }

  // --- options ------------------------------------------------------------------
  void SetGridLines(int lines) { gridLines_ = lines; }
  int GetGridLines() const { return gridLines_; }
  void SetGridLineColor(GridColour colour) { gridLineColour_ = colour; }
  GridColour GetGridLineColor() const { return gridLineColour_; }
  void SetGridBkColor(GridColour colour) { gridBackColour_ = colour; }
  GridColour GetGridBkColor() const { return gridBackColour_; }
  void SetTitleTipBackClr(GridColour colour) { tipBackColour_ = colour; }
  void SetTitleTipTextClr(GridColour colour) { tipTextColour_ = colour; }
  GridColour GetTitleTipBackClr() const { return tipBackColour_; }
  GridColour GetTitleTipTextClr() const { return tipTextColour_; }
  void SetEditable(bool editable) { editable_ = editable; }
  bool IsEditable() const { return editable_; }
  void EnableDragAndDrop(bool allow) { dragAndDrop_ = allow; }
  bool GetDragAndDrop() const { return dragAndDrop_; }
  void SetListMode(bool listMode) { listMode_ = listMode; }
  bool GetListMode() const { return listMode_; }
  void SetSingleRowSelection(bool single) { singleRowSelection_ = single; }
  bool GetSingleRowSelection() const { return singleRowSelection_; }
  void SetSingleColSelection(bool single) { singleColSelection_ = single; }
  bool GetSingleColSelection() const { return singleColSelection_; }
  void SetRedraw(bool allow, bool resetScrollBars = false);
  bool GetRedraw() const { return allowDraw_; }
  void EnableSelection(bool enable);
  bool IsSelectable() const { return enableSelection_; }
  void SetFixedColumnSelection(bool enable) { fixedColumnSelection_ = enable; }
  bool GetFixedColumnSelection() const { return fixedColumnSelection_; }
  void SetFixedRowSelection(bool enable) { fixedRowSelection_ = enable; }
  bool GetFixedRowSelection() const { return fixedRowSelection_; }
  void SetHeaderSort(bool sortOnClick) { sortOnClick_ = sortOnClick; }
  bool GetHeaderSort() const { return sortOnClick_; }
  void SetHandleTabKey(bool handle) { handleTabKey_ = handle; }
  bool GetHandleTabKey() const { return handleTabKey_; }
  void SetDoubleBuffering(bool buffer) { doubleBuffer_ = buffer; }
  bool GetDoubleBuffering() const { return doubleBuffer_; }
  void EnableTitleTips(bool enable) { titleTips_ = enable; }
  bool GetTitleTips() const { return titleTips_; }
  void SetWysiwygPrinting(bool wysiwyg) { wysiwygPrinting_ = wysiwyg; }
  bool GetWysiwygPrinting() const { return wysiwygPrinting_; }
  void EnableHiddenColUnhide(bool enable) { hiddenColUnhide_ = enable; }
  bool GetHiddenColUnhide() const { return hiddenColUnhide_; }
  void EnableHiddenRowUnhide(bool enable) { hiddenRowUnhide_ = enable; }
  bool GetHiddenRowUnhide() const { return hiddenRowUnhide_; }
  void EnableColumnHide(bool enable) { allowColHide_ = enable; }
  bool GetColumnHide() const { return allowColHide_; }
  void EnableRowHide(bool enable) { allowRowHide_ = enable; }
  bool GetRowHide() const { return allowRowHide_; }
  void SetColumnResize(bool allow) { allowColResize_ = allow; }
  bool GetColumnResize() const { return allowColResize_; }
  void SetRowResize(bool allow) { allowRowResize_ = allow; }
  bool GetRowResize() const { return allowRowResize_; }
  void SetTrackFocusCell(bool track) { trackFocusCell_ = track; }
  bool GetTrackFocusCell() const { return trackFocusCell_; }
  void SetFrameFocusCell(bool frame) { frameFocusCell_ = frame; }
  bool GetFrameFocusCell() const { return frameFocusCell_; }
  void SetAutoSizeStyle(int style) { autoSizeStyle_ = style; }
  int GetAutoSizeStyle() const { return autoSizeStyle_; }
  void SetRowDragOnDrop(bool allow) { rowDragOnDrop_ = allow; }
  bool GetRowDragOnDrop() const { return rowDragOnDrop_; }
  void SetColumnDragging(bool allow) { columnDragging_ = allow; }
  bool GetColumnDragging() const { return columnDragging_; }
  void SetQuitFocusOnTab(bool quit) { quitFocusOnTab_ = quit; }
  bool GetQuitFocusOnTab() const { return quitFocusOnTab_; }
  void SetFixedColumnsInSelection(bool allow) { fixedColsInSelection_ = allow; }
  bool GetFixedColumnsInSelection() const { return fixedColsInSelection_; }
  void SetImageList(const CGridImageList* images) { imageList_ = images; }
  const CGridImageList* GetImageList() const { return imageList_; }
  // Gives every default cell the font, as the window's font does.
  void SetGridFont(const GridFont& font);
  const GridFont& GetGridFont() const { return *defaultCells_[0].GetFont(); }

  // --- geometry -------------------------------------------------------------------
  CCellID GetCellFromPt(GridPoint point, bool allowFixed = true);
  // False for an invalid cell and for a non-fixed cell scrolled out above or left.
  bool GetCellOrigin(int row, int col, GridPoint& origin);
  bool GetCellOrigin(const CCellID& cell, GridPoint& origin) { return GetCellOrigin(cell.row, cell.col, origin); }
  // The rectangle's right and bottom are the cell's last pixels.
  bool GetCellRect(int row, int col, GridRect& rect);
  bool GetCellRect(const CCellID& cell, GridRect& rect) { return GetCellRect(cell.row, cell.col, rect); }
  CCellID GetTopleftNonFixedCell(bool forceRecalculation = false);
  // Rows and columns that start inside the client area, and the area they
  // cover (clipped to the client).
  CCellRange GetVisibleNonFixedCellRange(GridRect* rect = nullptr, bool forceRecalculation = false);
  // Rows and columns that end inside it.
  CCellRange GetUnobstructedNonFixedCellRange(bool forceRecalculation = false);
  bool IsCellVisible(int row, int col);
  bool IsCellVisible(const CCellID& cell) { return IsCellVisible(cell.row, cell.col); }
  void EnsureVisible(int row, int col);
  void EnsureVisible(const CCellID& cell) { EnsureVisible(cell.row, cell.col); }
  // Repaints the cell, at once when `now`; nothing when it is not visible.
  void RedrawCell(int row, int col, bool now = false);
  void RedrawCell(const CCellID& cell, bool now = false) { RedrawCell(cell.row, cell.col, now); }
  void ResetScrollBars();
  const GridScrollBar& GetScrollBar(bool vertical) const { return bars_[vertical ? 1 : 0]; }
  int GetScrollPos32(bool vertical) const { return bars_[vertical ? 1 : 0].pos; }
  // Clamped into the bar's range; clears the top-left cache.
  void SetScrollPos32(bool vertical, int pos);

  // --- selection and focus --------------------------------------------------------
  CCellID SetFocusCell(int row, int col);
  CCellID SetFocusCell(const CCellID& cell) { return SetFocusCell(cell.row, cell.col); }
  CCellID GetFocusCell() const { return focusCell_; }
  void SetFocusCellAtPoint(GridPoint point) { SetFocusCell(GetCellFromPt(point, false)); }
  void SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol, bool forceRepaint = false,
                        bool selectCells = true);
  void SetSelectedRange(const CCellRange& range, bool forceRepaint = false, bool selectCells = true) {
    SetSelectedRange(range.minRow, range.minCol, range.maxRow, range.maxCol, forceRepaint, selectCells);
  }
  CCellRange GetSelectedCellRange() const;
  int GetSelectedCount() const { return static_cast<int>(selected_.size()); }
  std::vector<CCellID> GetSelectedCells() const;
  void SelectAllCells();
  void SelectColumns(CCellID cell, bool forceRepaint = false, bool selectCells = true);
  void SelectRows(CCellID cell, bool forceRepaint = false, bool selectCells = true);
  void SelectCells(CCellID cell, bool forceRepaint = false, bool selectCells = true);
  void OnSelecting(const CCellID& cell);
  CCellID GetSelectionStart() const { return selectionStart_; }

  // --- sorting ---------------------------------------------------------------------
  // Null goes back to the text comparison.
  void SetCompareFunction(GridCompareFunction compare) { compare_ = compare; }
  GridCompareFunction GetCompareFunction() const { return compare_; }
  void SetVirtualCompare(GridVirtualCompare compare) { virtualCompare_ = std::move(compare); }
  bool SortItems(int col, bool ascending, std::intptr_t userWord = 0);
  // Rows low..high (-1: the last row) by the function.
  bool SortItems(GridCompareFunction compare, int col, bool ascending, std::intptr_t userWord, int low = 0,
                 int high = -1);
  int GetSortColumn() const { return sortColumn_; }
  bool GetSortAscending() const { return ascending_; }
  static int pfnCellTextCompare(const CDataGridCellBase* cell1, const CDataGridCellBase* cell2, std::intptr_t);
  static int pfnCellNumericCompare(const CDataGridCellBase* cell1, const CDataGridCellBase* cell2, std::intptr_t);

  // --- sizing ----------------------------------------------------------------------
  // Flags 0: the auto-size style.
  bool AutoSizeColumn(int col, int flags = 0, bool resetScroll = true);
  bool AutoSizeRow(int row, bool resetScroll = true);
  void AutoSizeColumns(int flags = 0);
  void AutoSize(int flags = 0);

  // --- drawing -----------------------------------------------------------------------
  // What a paint of the client area draws inside `clip`.
  CGridDrawPlan PlanDraw(const GridRect& clip);
  // The same for an area of any size whose first scrolled cell is `topLeft`
  // (a printed page starts where the previous one ended).
  CGridDrawPlan PlanDraw(const GridRect& clip, GridSize area, const CCellID& topLeft);
  virtual void OnDraw(CGridCanvas& canvas);

  // --- notices ------------------------------------------------------------------------
  // The owner's answer; 0 when there is no window.
  long SendMessageToParent(int row, int col, int code);
  void SendCacheHintToParent(const CCellRange& range);

  // --- the user -------------------------------------------------------------------------
  void OnVScroll(GridScroll code, int thumbPos = 0);
  void OnHScroll(GridScroll code, int thumbPos = 0);
  // One notch is 120.
  void OnMouseWheel(int delta);
  // The cursor the window shows over the point.
  void OnSetCursor(GridPoint point);
  void OnMouseMove(GridPoint point, bool leftButtonDown);
  void OnLButtonDown(GridPoint point, unsigned modifiers);
  void OnLButtonUp(GridPoint point);
  void OnLButtonDblClk(GridPoint point);
  void OnRButtonUp(GridPoint point);
  void OnTimer(int id);
  // The mouse capture went to another window.
  void OnCaptureChanged();
  void OnKeyDown(int key, unsigned modifiers);
  void OnChar(unsigned character, unsigned modifiers);
  // Whether Tab belongs to the grid rather than to dialog navigation.
  bool WantsTabKey(bool ctrlHeld) const { return handleTabKey_ && !ctrlHeld; }
  void OnSize();
  void OnSysColorChange();

  GridMouseMode GetMouseMode() const { return mouseMode_; }
  CCellID GetLeftClickDownCell() const { return leftClickDownCell_; }
  int GetDraggedColumn() const { return draggedColumn_; }

  // --- edit commands ---------------------------------------------------------------------
  virtual void OnEditSelectAll();
  bool CanSelectAll() const { return enableSelection_; }
  bool CanCopy() const { return GetSelectedCount() > 0; }
  bool CanCut() const { return editable_ && GetSelectedCount() > 0; }
  bool CanPaste(bool clipboardHasText);

  // --- editing ----------------------------------------------------------------------------
  // Edits go through the owner: a negative answer to LVN_BEGINLABELEDIT
  // forbids one, to LVN_ENDLABELEDIT refuses its result, which then leaves
  // the cell's text and marks as they were.
  //
  // Opens the in-place editor over the cell; `character` is the key that
  // opened it (see CGridInPlaceEditCore).
  virtual void OnEditCell(int row, int col, GridPoint point, unsigned character);
  // Takes an edited text, with the owner's consent.
  virtual void OnEndEditCell(int row, int col, std::wstring_view text);
  virtual bool ValidateEdit(int row, int col, std::wstring_view text);
  virtual void EndEditing();
  // The in-place editor ended with `lastKey`: its text is taken and, after
  // Tab or a page or arrow key, the focus moves on and the edit goes on there.
  void OnEditorEnded(int row, int col, std::wstring_view text, int lastKey, unsigned modifiers);
  // A text change as an edit makes it (asked, validated and marked modified);
  // whether the cell holds the text afterwards.
  bool SetItemTextValidated(int row, int col, std::wstring_view text);

  // --- the clipboard ------------------------------------------------------------------------
  // Texts of a row are separated by tabs and rows by CR LF, hidden rows and
  // columns left out; unselected cells of the selected range are empty texts.
  virtual void CutSelectedText();
  // The selected range as that text; none without a selection.
  virtual std::optional<std::wstring> CopyTextFromGrid();
  // Writes lines to rows and fields (split at tabs, or at commas in a line
  // without tabs) to columns from the cell on, each trimmed and applied as an
  // edit; false when nothing can be pasted there.
  virtual bool PasteTextToGrid(int row, int col, std::wstring_view text, bool selectPasted);
  virtual void OnEditCut();
  virtual void OnEditCopy();
  virtual void OnEditPaste();

  // --- drag and drop ------------------------------------------------------------------------
  // Starts dragging the selected texts, or the column whose header was
  // pressed; returns when the drag is over.
  virtual void OnBeginDrag();
  // A drag over the grid, from itself or from elsewhere: the effect it would
  // have (GridDropEffect). `offersText` says whether the dragged data holds
  // text; a drop hands that text over.
  virtual int OnDragEnter(bool offersText, unsigned modifiers, GridPoint point);
  virtual int OnDragOver(bool offersText, unsigned modifiers, GridPoint point);
  virtual void OnDragLeave();
  virtual bool OnDrop(const std::wstring& text, int effect, GridPoint point);
  CCellID GetDragOverCell() const { return dragOverCell_; }
  // Whether this grid's own drag is running.
  bool IsDragging() const { return ownDrag_; }

  // --- printing -----------------------------------------------------------------------------
  // The print operations in the order a print job calls them: the layout
  // once, each page, and the end. Pages run across the column pages first.
  virtual void OnBeginPrinting(CGridPrintCanvas& canvas, GridPrintInfo& info);
  virtual void OnPrint(CGridPrintCanvas& canvas, GridPrintInfo& info);
  virtual void OnEndPrinting(CGridPrintCanvas& canvas, GridPrintInfo& info);
  // The fixed rows atop the page, from `top`; gives the y below them.
  virtual int PrintColumnHeadings(CGridPrintCanvas& canvas, int top);
  // The row's cells of the columns first..last from `left` and `top`,
  // clipped at `limit` below and at the page's right; gives the x after them.
  virtual int PrintRowCells(CGridPrintCanvas& canvas, int row, int firstCol, int lastCol, int left, int top, int limit);
  // The row's fixed cells at the page's left; gives the x after them.
  virtual int PrintRowButtons(CGridPrintCanvas& canvas, int row, int top, int limit);
  virtual void PrintHeader(CGridPrintCanvas& canvas, const GridRect& band, GridPrintInfo& info);
  virtual void PrintFooter(CGridPrintCanvas& canvas, const GridRect& band, GridPrintInfo& info);
  void SetPrintLayout(const GridPrintLayout& layout) { printLayout_ = layout; }
  const GridPrintLayout& GetPrintLayout() const { return printLayout_; }
  // The print font, and its average character width and height on the screen.
  const GridFont& GetPrintFont() const { return printFont_; }
  GridSize GetPrintCharSize() const { return printCharSize_; }
  // The logical page (screen pixels), and the first rows and columns of the
  // row pages and column pages, as OnBeginPrinting laid them out.
  GridSize GetPrintPageSize() const { return printPage_; }
  const std::vector<int>& GetPrintRowPages() const { return printRowPages_; }
  const std::vector<int>& GetPrintColumnPages() const { return printColumnPages_; }

  virtual void OnFixedColumnClick(const CCellID& cell);
  virtual void OnFixedRowClick(const CCellID& cell);

  // --- the window ---------------------------------------------------------------------------
  virtual bool WindowExists() const { return false; }
  virtual GridSize WindowClientSize() const { return {}; }
  // Null: the whole client area. Right and bottom excluded.
  virtual void WindowInvalidate(const GridRect* rect) {}
  // Paints what is invalid now rather than when the window is next idle.
  virtual void WindowUpdateNow() {}
  virtual void WindowSetScrollBars(const GridScrollBar& horizontal, const GridScrollBar& vertical) {}
  // The room a shown vertical (cx) and horizontal (cy) scroll bar takes from the client area.
  virtual GridSize WindowScrollBarSize() const { return platform_.ScrollBarSize(); }
  virtual long WindowNotify(int code, int row, int col) { return 0; }
  virtual void WindowGetDispInfo(GV_DISPINFO& info) {}
  virtual void WindowCacheHint(const CCellRange& range) {}
  // Queued, not sent: the owner sees it after the click is over.
  virtual void WindowPostCommand() {}
  virtual void WindowSetTimer(int id, int periodMs) {}
  virtual void WindowKillTimer(int id) {}
  virtual void WindowCaptureMouse() {}
  virtual void WindowReleaseMouse() {}
  virtual void WindowSetCursor(GridCursor cursor) {}
  virtual void WindowTakeFocus() {}
  // Where the pointer is now, in client coordinates.
  virtual GridPoint WindowCursorPos() const { return lastMousePoint_; }
  // A two-pixel line across the client area at `pos` (a column divider when
  // vertical), replacing the one shown before.
  virtual void WindowShowSizingLine(bool vertical, int pos) {}
  virtual void WindowHideSizingLine() {}
  virtual void WindowBeginWaitCursor() {}
  virtual void WindowEndWaitCursor() {}
  // Moves the keyboard focus to the next control of the dialog.
  virtual void WindowNextDialogControl() {}
  virtual void WindowReportOutOfMemory() {}
  virtual void WindowShowTitleTip(const GridRect& textRect, const std::wstring& text, const GridRect& hoverRect,
                                  const GridFont& font) {}
  virtual void WindowHideTitleTip() {}
  // LVN_ENDLABELEDIT with the text the cell is to take; the owner's answer.
  virtual long WindowNotifyEndEdit(int row, int col, std::wstring_view text) {
    return WindowNotify(LVN_ENDLABELEDIT, row, col);
  }
  virtual void WindowSetClipboardText(const std::wstring& text) {}
  // None when the clipboard holds no text.
  virtual std::optional<std::wstring> WindowGetClipboardText() { return std::nullopt; }
  // Runs a drag of the text (or, for a column, of the column alone) until it
  // is dropped or given up; the effect of the drop (GridDropEffect).
  virtual int WindowDoDragDrop(const std::wstring& text, bool column) { return kDropNone; }
  // The title of the window the grid sits in, and the program's name, for
  // the header of printed pages.
  virtual std::wstring WindowParentTitle() const { return {}; }
  virtual std::wstring WindowAppTitle() const { return {}; }
  // An in-place editor over the cell; null when none can be opened.
  virtual CGridEditWindow* WindowCreateEditor(int row, int col, const GridRect& rect, std::uint32_t alignment, int id,
                                              const std::wstring& text, unsigned character) {
    return nullptr;
  }

 protected:
  virtual std::unique_ptr<CDataGridCellBase> CreateCell(int row, int col);
  // `col` is a physical column.
  virtual void DestroyCell(int row, int col);

  bool IsDestroying() const { return destroying_; }

 private:
  // Selection map key: the full row and column.
  static std::uint64_t CellKey(int row, int col) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(col)) << 32) | static_cast<std::uint32_t>(row);
  }
  using CellMap = std::unordered_map<std::uint64_t, CCellID>;

  bool SetFixedCount(bool rows, int count);
  // A cell that becomes fixed (of a row, or of a column) gains the fixed bits
  // and loses its own colours; one that stops being fixed loses them, but
  // keeps the bits and colours of a fixed line the other way.
  static void ApplyFixedLook(CDataGridCellBase& cell, bool fixed, bool ofRow, bool fixedTheOtherWay);
  // The identity column order, the cells named by shown column moved along.
  void ResetColumnOrder();
  void RedrawHeadersOf(const CCellID& cell, const CCellID& other);
  void RedrawIfVisible(const CCellRange& visible, int row, int col, bool now);
  void InvalidateAll();
  // Rows `first` on become the rows that `source` lists, in its order, with their heights.
  void ReorderRows(int first, const std::vector<int>& source);
  void Scroll(bool vertical, GridScroll code, int thumbPos);
  int ScrollLimit(bool vertical) const { return bars_[vertical ? 1 : 0].shown ? scrollMax_[vertical ? 1 : 0] : 0; }
  bool MouseOverResizeArea(GridPoint point, bool columns);
  void StartSizing(GridPoint point, bool columns);
  int ResizeTarget(GridPoint point, bool columns, bool allowHidden);
  GridPoint ClampToSizingSpan(GridPoint point) const;
  GridPoint RelativeToCell(const CCellID& cell, GridPoint point);
  void MoveFocusByKey(const CCellID& next, int key, unsigned modifiers, bool wrapped);
  int NextVisible(bool rows, int from, int step, int limitLow) const;
  int SizeOf(bool rows, int index) const { return rows ? GetRowHeight(index) : GetColumnWidth(index); }
  void OfferTitleTip(const CCellID& cell);
  bool ApplyEditedText(int row, int col, std::wstring_view text);
  bool PasteText(int row, int col, std::wstring_view text, bool selectPasted, std::vector<CCellID>* written);
  void SetDropHighlight(const CCellID& cell, bool on);
  bool MovesRowsOnDrop() const { return rowDragOnDrop_ && ownDrag_; }
  bool DropColumn(GridPoint point);
  bool DropRow(int from, int to);
  // The first non-fixed row (column) of each page, walking the sizes against
  // the room a page has.
  std::vector<int> PageStarts(bool rows, int room) const;

  CGridPlatform& platform_;

  // Colours.
  GridColour gridLineColour_ = 0xC0C0C0;
  GridColour gridBackColour_;
  GridColour windowTextColour_;
  GridColour windowColour_;
  GridColour faceColour_;
  GridColour shadowColour_;
  GridColour tipBackColour_ = kClrDefault;
  GridColour tipTextColour_ = kClrDefault;

  bool virtualMode_ = false;
  GridCallbackFunction callback_ = nullptr;
  std::intptr_t callbackWord_ = 0;

  int gridLines_ = kGridLinesBoth;
  bool editable_ = true;
  bool modified_ = false;
  bool dragAndDrop_ = false;
  bool listMode_ = false;
  bool singleRowSelection_ = false;
  bool singleColSelection_ = false;
  bool allowDraw_ = true;
  bool enableSelection_ = true;
  bool fixedColumnSelection_ = true;
  bool fixedRowSelection_ = true;
  bool sortOnClick_ = false;
  bool handleTabKey_ = true;
  bool doubleBuffer_ = true;
  bool titleTips_ = true;
  bool wysiwygPrinting_ = false;
  bool hiddenColUnhide_ = true;
  bool hiddenRowUnhide_ = true;
  bool allowColHide_ = true;
  bool allowRowHide_ = true;
  bool allowColResize_ = true;
  bool allowRowResize_ = true;
  bool trackFocusCell_ = true;
  bool frameFocusCell_ = true;
  int autoSizeStyle_ = kAutoSizeFixedRows | kAutoSizeNonFixedRows;

  int rows_ = 0;
  int fixedRows_ = 0;
  int cols_ = 0;
  int fixedCols_ = 0;
  GridRowHeights rowHeights_;
  std::vector<unsigned> colWidths_;  // by physical column

  std::function<std::unique_ptr<CDataGridCellBase>()> cellFactory_;
  // Normal, fixed column, fixed row, fixed row and column.
  CDataGridDefaultCell defaultCells_[4];
  const CGridImageList* imageList_ = nullptr;
  std::vector<std::vector<std::unique_ptr<CDataGridCellBase>>> rowData_;

  // Scrolling.
  CCellID topLeftCache_;
  GridScrollBar bars_[2];  // horizontal, vertical
  int scrollMax_[2] = {0, 0};

  // The mouse.
  GridMouseMode mouseMode_ = GridMouseMode::kNothing;
  bool leftButtonDown_ = false;
  GridPoint leftClickDownPoint_;
  GridPoint lastMousePoint_;
  CCellID leftClickDownCell_;
  CCellID selectionStart_;
  CCellID focusCell_;
  bool timerRunning_ = false;
  int wheelScrollLines_ = 3;
  // While sizing: the row or column sized and its leading edge.
  int sizingIndex_ = -1;
  int sizingEdge_ = 0;

  CellMap selected_;
  CellMap previousSelected_;

  int sortColumn_ = -1;
  bool ascending_ = true;
  GridCompareFunction compare_ = nullptr;
  GridVirtualCompare virtualCompare_;
  int virtualSortColumn_ = -1;

  int draggedColumn_ = -1;
  std::vector<int> rowOrder_;
  std::vector<int> colOrder_;
  bool rowDragOnDrop_ = true;
  int lastPressedRow_ = -1;
  bool destroying_ = false;
  bool columnDragging_ = false;
  bool quitFocusOnTab_ = false;
  bool fixedColsInSelection_ = false;

  // Drag and drop: the cell under a drag, and while this grid's own drag
  // runs, the cells it took its texts from and whether it dropped on itself.
  CCellID dragOverCell_;
  bool ownDrag_ = false;
  bool droppedOnSelf_ = false;
  std::vector<CCellID> dragSourceCells_;

  // Printing: the layout, the font and what OnBeginPrinting measured, and
  // the edges of the page being printed (logical units).
  GridPrintLayout printLayout_;
  GridFont printFont_;
  GridSize printCharSize_;
  GridSize printPage_;
  std::vector<int> printRowPages_;
  std::vector<int> printColumnPages_;
  int printPageCols_[2] = {0, -1};
  int printBodyBottom_ = 0;
  int printRight_ = 0;

  // Virtual mode's scratch record and cell, and the guard of OnSize.
  GV_DISPINFO dispInfo_;
  CDataGridCell virtualCell_;
  bool sizing_ = false;
};
