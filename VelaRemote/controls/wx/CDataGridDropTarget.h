// A grid's drop target: tells the grid what is dragged over it (whether the
// data holds text, the modifier keys, the point) and hands a drop's text to
// it. A header column dragged within its grid travels as a format of its
// own, which only that grid takes and no other program knows.
#pragma once

#include <wx/dataobj.h>
#include <wx/dnd.h>

class CDataGridCore;

class CDataGridDropTarget : public wxDropTarget {
 public:
  // The format of a dragged header column.
  static const wxDataFormat& ColumnFormat();
  // The data of a drag: text, or a column.
  static wxDataObject* MakeData(const std::wstring& text, bool column);

  explicit CDataGridDropTarget(CDataGridCore& grid);

  // What the last drop on a grid of this program did (GridDropEffect), or -1
  // when none has been taken since the last reset. A drag source learns from
  // it whether its texts really arrived: the toolkit reports the effect the
  // target offered while hovering, even when the drop itself was refused.
  static int LastDropEffect() { return lastDropEffect_; }
  static void ResetLastDropEffect() { lastDropEffect_ = -1; }

  wxDragResult OnEnter(wxCoord x, wxCoord y, wxDragResult def) override;
  wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult def) override;
  void OnLeave() override;
  bool OnDrop(wxCoord x, wxCoord y) override;
  wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override;

 private:
  bool OffersText();

  static int lastDropEffect_;

  CDataGridCore& grid_;
  wxTextDataObject* text_;
  wxCustomDataObject* column_;
};
