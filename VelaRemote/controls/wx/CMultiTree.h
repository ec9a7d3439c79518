// A tree control in which any number of items can be selected at once (the
// logic is MultiTreeCore's). It takes the mouse and the arrow keys over from
// the tree it derives from, which on GTK is wxWidgets' own generic tree, so
// that only MultiTreeCore changes the selection.
//
// The parent hears, as wxTreeEvents with the control's id:
// - wxEVT_TREE_SEL_CHANGING before each change of an item's selected bit
//   (GetInt() is 1 when the item is being selected; Veto() refuses it) and
//   wxEVT_TREE_SEL_CHANGED after it;
// - EVT_MULTITREE_CLICK after a left click on an item or on empty space, and
//   wxEVT_TREE_ITEM_RIGHT_CLICK after a right one (GetItem() is not ok on
//   empty space; GetPoint() is where the button went down);
// - wxEVT_TREE_BEGIN_DRAG and wxEVT_TREE_BEGIN_RDRAG when a press on an item
//   turns into a drag, with the item and the press point;
// - wxEVT_TREE_ITEM_ACTIVATED on a double click, as the tree sends it.
#pragma once

#include <wx/timer.h>
#include <wx/treectrl.h>

#include <memory>
#include <optional>
#include <vector>

#include "MultiTreeCore.h"

wxDECLARE_EVENT(EVT_MULTITREE_CLICK, wxTreeEvent);

class CMultiTree : public wxTreeCtrl {
 public:
  // The band's timer.
  static constexpr int kBandTimerId = 1;
  static constexpr int kBandTimerMilliseconds = 75;

  CMultiTree(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
             const wxSize& size = wxDefaultSize, long style = wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT);
  ~CMultiTree() override;

  // On at construction; off, the control is a plain single-selection tree.
  void SetMultiSelect(bool on);
  bool IsMultiSelect() const { return core_.IsMultiSelect(); }
  // The band touches whole rows (the default) or only the items' labels.
  void SetBandTouchesLabels(bool on) { core_.SetBandTouchesLabels(on); }

  // Selection and focus bits (kTreeItemSelected, kTreeItemFocused); false when the parent refused.
  using wxTreeCtrl::GetItemState;
  using wxTreeCtrl::SetItemState;
  bool SetItemState(const wxTreeItemId& item, unsigned state, unsigned mask);
  unsigned GetItemState(const wxTreeItemId& item, unsigned mask) const;

  // The selected items among those not hidden in a collapsed branch, in display order.
  wxTreeItemId GetFirstSelectedItem() const;
  wxTreeItemId GetNextSelectedItem(const wxTreeItemId& item) const;
  void GetSelectedList(std::vector<wxTreeItemId>& list) const;
  void SelectAll(bool select);
  void SelectAllExcept(bool select, const wxTreeItemId& except);
  void SelectRange(const wxTreeItemId& first, const wxTreeItemId& last, bool clearOthers);

  // The number an item carries (a source identifier); 0 when none.
  void SetItemValue(const wxTreeItemId& item, wxUIntPtr value);
  wxUIntPtr GetItemValue(const wxTreeItemId& item) const;

  // What the logic is doing now, for whoever needs to know (a drag starter, a test).
  MultiTreeCore::Mode GetMouseMode() const { return core_.GetMode(); }
  std::optional<ShapeRect> GetBand() const { return core_.Band(); }

  void EnsureVisible(const wxTreeItemId& item) override;

 protected:
  // The pointer moved over the tree while no press is running.
  virtual void OnPointerOver(const wxPoint& /*point*/) {}
  // An item is being deleted.
  virtual void OnItemDeleting(const wxTreeItemId& /*item*/) {}

  bool TryBefore(wxEvent& event) override;

 private:
  class Host;
  friend class Host;

  void OnButtonDown(wxMouseEvent& event);
  void OnButtonUp(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnTreePaint(wxPaintEvent& event);
  bool MoveCaretByKey(int keyCode);
  void RefreshBandOutline(const ShapeRect& band);
  void ShowBand(const ShapeRect* band);
  bool SendTreeEvent(wxEventType type, const wxTreeItemId& item, int value, wxPoint point);

  std::unique_ptr<Host> host_;
  MultiTreeCore core_;
  wxTimer bandTimer_;
  std::optional<ShapeRect> shownBand_;
  // Set while the control sends its own notices, so that they pass.
  bool notifying_ = false;
  // Set while a selected bit is changed through the generic tree's own calls.
  bool changingBit_ = false;
};
