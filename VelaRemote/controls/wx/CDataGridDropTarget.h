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

  wxDragResult OnEnter(wxCoord x, wxCoord y, wxDragResult def) override;
  wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult def) override;
  void OnLeave() override;
  bool OnDrop(wxCoord x, wxCoord y) override;
  wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override;

 private:
  bool OffersText();

  CDataGridCore& grid_;
  wxTextDataObject* text_;
  wxCustomDataObject* column_;
};
