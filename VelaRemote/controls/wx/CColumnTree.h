// A tree whose rows carry several columns under a header, like a report list
// with tree indentation in the first column. The panel holds the header
// (child id 1), the tree (CColumnTreeChild, id 2), its own horizontal scroll
// bar (id 3) that moves header and rows together, and a spacer header (id 4)
// over the tree's vertical scroll bar. An item's text is its column texts
// joined by TAB characters; items are inserted through GetTreeCtrl().
//
// After a left press on an item's first-column text the tree posts
// EVT_COLUMNTREE_PRESS to the parent of the column tree: a wxTreeEvent with
// the item and the press point in the tree's client pixels.
#pragma once

#include <wx/headerctrl.h>
#include <wx/panel.h>
#include <wx/scrolbar.h>

#include <vector>

#include "CColumnTreeChild.h"
#include "ColumnTreeLayout.h"

wxDECLARE_EVENT(EVT_COLUMNTREE_PRESS, wxTreeEvent);

class CColumnTree : public wxPanel {
 public:
  enum ChildId { kHeaderId = 1, kTreeId = 2, kScrollBarId = 3, kSpacerId = 4 };

  CColumnTree(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
              const wxSize& size = wxDefaultSize,
              long treeStyle = wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT);
  ~CColumnTree() override;

  // Inserts a column before `column` (at the end when past it); `format` is
  // its text alignment (wxALIGN_LEFT, wxALIGN_RIGHT, wxALIGN_CENTRE). Answers its index.
  int InsertColumn(int column, const wxString& title, int format = wxALIGN_LEFT, int width = 80);
  // Replaces one column's text of the item, keeping the others.
  void SetItemColumnText(const wxTreeItemId& item, int column, const wxString& text);
  // Depth first from `start` (the first root when not ok) and its later
  // siblings: the first item whose number (SetTreeItemValue) is `value`.
  wxTreeItemId FindItemByData(const wxTreeItemId& start, wxUIntPtr value) const;
  // The item at a point of this control's client area, with the tree's hit flags.
  wxTreeItemId HitTest(const wxPoint& point, int* flags = nullptr) const;

  CColumnTreeChild& GetTreeCtrl() { return *tree_; }
  wxHeaderCtrlSimple& GetHeaderCtrl() { return *header_; }
  const ColumnTreeLayout& GetColumnLayout() const { return layout_; }
  wxScrollBar& GetScrollBar() { return *scrollBar_; }

 private:
  void UpdateColumns();
  void Relayout();
  ColumnTreeMetrics Metrics() const;
  bool TreeShowsVerticalBar() const;
  void OnHeaderResizing(wxHeaderCtrlEvent& event);
  void OnScroll(wxScrollEvent& event);
  void OnPaintCorner(wxPaintEvent& event);

  ColumnTreeLayout layout_;
  std::vector<int> formats_;
  wxHeaderCtrlSimple* header_ = nullptr;
  wxHeaderCtrlSimple* spacer_ = nullptr;
  wxScrollBar* scrollBar_ = nullptr;
  CColumnTreeChild* tree_ = nullptr;
  int headerHeight_ = 0;
  bool cornerShown_ = false;
  ShapeRect corner_;
  // The vertical bar as the last layout found it; a change calls for a new layout.
  bool verticalBarShown_ = false;
  bool relayingOut_ = false;
};
