// The base of every grid cell: the state word, and drawing, measuring and the
// mouse and editing hooks written once in terms of the accessors that each
// cell class supplies. A cell whose own format, colours, font or margin are
// unset takes them from the grid's default cell for its fixed-ness.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "CGridCanvas.h"
#include "CGridNotify.h"
#include "CGridPrintCanvas.h"
#include "CGridTypes.h"

class CDataGridCore;

class CDataGridCellBase {
 public:
  CDataGridCellBase() = default;
  virtual ~CDataGridCellBase() = default;
  CDataGridCellBase(const CDataGridCellBase&) = delete;
  // Copies text, image, data, state, format, colours, font and margin through
  // the other cell's getters and this cell's setters (so a default cell keeps
  // its own state and data).
  CDataGridCellBase& operator=(const CDataGridCellBase& other);

  virtual void SetText(std::wstring_view text) = 0;
  virtual void SetImage(int image) = 0;
  virtual void SetData(std::uint32_t data) = 0;
  virtual void SetState(std::uint32_t state) { state_ = state; }
  virtual void SetFormat(std::uint32_t format) = 0;
  virtual void SetTextClr(GridColour colour) = 0;
  virtual void SetBackClr(GridColour colour) = 0;
  // Null removes the cell's own font.
  virtual void SetFont(const GridFont* font) = 0;
  virtual void SetMargin(unsigned margin) = 0;
  virtual void SetGrid(CDataGridCore* grid) = 0;
  // For cell classes that want to know where they sit.
  virtual void SetCoords(int row, int col) {}

  virtual const std::wstring& GetText() const = 0;
  virtual std::wstring GetTipText() const { return GetText(); }
  virtual int GetImage() const = 0;
  virtual std::uint32_t GetData() const = 0;
  virtual std::uint32_t GetState() const { return state_; }
  virtual std::uint32_t GetFormat() const = 0;
  virtual GridColour GetTextClr() const = 0;
  virtual GridColour GetBackClr() const = 0;
  // Null only for a cell without a font of its own and without a grid.
  virtual const GridFont* GetFont() const = 0;
  virtual CDataGridCore* GetGrid() const = 0;
  virtual CGridEditWindow* GetEditWnd() const = 0;
  virtual unsigned GetMargin() const = 0;
  // The grid's default cell chosen by this cell's fixed-row and fixed-column bits.
  virtual CDataGridCellBase* GetDefaultCell() const;
  virtual bool IsDefaultFont() const = 0;
  virtual bool IsEditing() const = 0;

  virtual bool IsFocused() const { return GetState() & kCellFocused; }
  virtual bool IsFixed() const { return GetState() & kCellFixed; }
  virtual bool IsFixedCol() const { return GetState() & kCellFixedCol; }
  virtual bool IsFixedRow() const { return GetState() & kCellFixedRow; }
  virtual bool IsSelected() const { return GetState() & kCellSelected; }
  virtual bool IsReadOnly() const { return GetState() & kCellReadOnly; }
  virtual bool IsModified() const { return GetState() & kCellModified; }
  virtual bool IsDropHighlighted() const { return GetState() & kCellDropHighlighted; }

  virtual void Reset() { state_ = 0; }

  // Draws the cell into `rect`, whose right and bottom are the cell's last
  // pixels. False without a grid or for an empty rectangle.
  virtual bool Draw(CGridCanvas& canvas, int row, int col, GridRect rect, bool eraseBackground);
  // The part of `rect` left for the text beside the cell's image.
  virtual bool GetTextRect(GridRect& rect);
  virtual bool GetTipTextRect(GridRect& rect) { return GetTextRect(rect); }
  // The size the text needs with the margins; the default cell's size when
  // there is no text or nothing to measure with (null: the grid's screen).
  virtual GridSize GetTextExtent(std::wstring_view text, CGridMeasurer* measurer = nullptr);
  // The size the whole cell needs: text, image and the one-pixel border.
  virtual GridSize GetCellExtent(CGridMeasurer* measurer);

  // Prints the cell into `rect` (right and bottom its last pixels) as the
  // grid's print layout asks: with or without its colours, and on a black
  // and white printer with text darkened so that light colours still show.
  virtual bool PrintCell(CGridPrintCanvas& canvas, int row, int col, GridRect rect);

  // Editing: only cells that can hold text edit.
  virtual bool Edit(int row, int col, const GridRect& rect, GridPoint point, int id, unsigned character) {
    return false;
  }
  virtual bool ValidateEdit(std::wstring_view text) { return true; }
  virtual void EndEdit() {}
  virtual void OnEndEdit() {}

  // Mouse hooks for derived cell classes; points are relative to the cell's origin.
  virtual void OnMouseEnter() {}
  virtual void OnMouseOver() {}
  virtual void OnMouseLeave() {}
  virtual void OnClick(GridPoint point) {}
  virtual void OnClickDown(GridPoint point) {}
  virtual void OnRClick(GridPoint point) {}
  virtual void OnDblClick(GridPoint point) {}
  // The cursor to show over the cell.
  virtual GridCursor OnSetCursor() { return GridCursor::kArrow; }

 protected:
  bool ShowsImage() const;
  // The raised edge of a fixed cell; the rectangle shrinks inside it.
  void DrawRaisedBorder(CGridCanvas& canvas, GridRect& rect, bool sunken);

 private:
  void DrawSortMark(CGridCanvas& canvas, const GridFont& font, const GridRect& cell, GridRect& rect);

  std::uint32_t state_ = 0;
};
