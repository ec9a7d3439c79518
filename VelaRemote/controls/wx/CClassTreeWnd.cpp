#include "CClassTreeWnd.h"

#include "WxTreeStructure.h"

CClassTreeWnd::CClassTreeWnd(wxWindow* parent, wxWindowID id, const InputSignalInfo& signals, const wxPoint& position,
                             const wxSize& size, long style)
    : CMultiTree(parent, id, position, size, style), signals_(signals) {
  // The generic tree asks for a tip whenever the pointer comes onto another
  // item and sets or clears it by the answer: the answer is the tip chosen
  // just before, on the same move.
  Bind(wxEVT_TREE_ITEM_GETTOOLTIP, [this](wxTreeEvent& event) {
    if (event.GetEventObject() != this) {
      event.Skip();
      return;
    }
    const wxString tip = GetToolTipText();
    if (tip.empty()) {
      event.Veto();
    } else {
      event.SetToolTip(tip);
    }
  });
  // A right press opens a menu of the item beside the pointer, where the tip
  // would stand over its items: the tip goes, and comes back with the next hover.
  Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent& event) {
    UnsetToolTip();
    tip_.Forget();
    event.Skip();
  });
}

void CClassTreeWnd::OnPointerOver(const wxPoint& point) {
  int flags = 0;
  wxTreeItemId item = HitTest(point, flags);
  if ((flags & (wxTREE_HITTEST_ONITEMICON | wxTREE_HITTEST_ONITEMLABEL | wxTREE_HITTEST_ONITEMSTATEICON)) == 0) {
    item = wxTreeItemId();
  }
  const std::uint32_t source = item.IsOk() ? static_cast<std::uint32_t>(GetItemValue(item)) : 0;
  const SourceTreeTip::Decision decision = tip_.OnHover(ToTreeItemHandle(item), source, signals_);
  if (decision.hide) UnsetToolTip();
  if (decision.show && GetToolTipText() != *decision.show) SetToolTip(*decision.show);
}
