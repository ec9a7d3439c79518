// The tree inside CColumnTree. It paints its rows itself over what the tree
// draws: each column's part of the row text (the parts are joined by TAB
// characters) in that column, with grid lines between the columns and under
// the rows. A press counts only on an item's first-column text (and on its
// expand button and icon); elsewhere it only takes the focus, so a click in
// another column never selects the row.
#pragma once

#include <wx/treectrl.h>

#include "ColumnTreeLayout.h"

class CColumnTreeChild : public wxTreeCtrl {
 public:
  // `layout` and `formats` belong to the owning CColumnTree and outlive the tree.
  CColumnTreeChild(wxWindow* parent, wxWindowID id, long style, const ColumnTreeLayout& layout,
                   const std::vector<int>& formats);

  // What the owner hands over at each relayout: the first column's width and the scroll offset.
  void SetColumnPlacement(int firstColumnWidth, int offset);
  int GetFirstColumnWidth() const { return firstColumnWidth_; }
  int GetOffset() const { return offset_; }

  // The text of one column of an item (the TAB-separated part), as drawn.
  wxString GetColumnText(const wxTreeItemId& item, int column) const;
  // True when a press at the point counts (see above); the item under it is returned in `item`.
  bool IsPressZone(const wxPoint& point, wxTreeItemId* item = nullptr, int* flags = nullptr) const;

  // The pixels between the left of an item's label and its text.
  static constexpr int kTextIndent = 0;

 private:
  void OnRowsPaint(wxPaintEvent& event);
  void PaintRow(wxDC& dc, const wxTreeItemId& item);
  void OnPress(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);

  const ColumnTreeLayout& layout_;
  const std::vector<int>& formats_;
  int firstColumnWidth_ = 0;
  int offset_ = 0;
};
