#include "ListItemClicks.h"

#include <wx/listctrl.h>
#include <wx/renderer.h>

#include <memory>

namespace {

constexpr int kCheckBoxMargin = 5;

// The item under a point of the list's items, its check box left out; wxNOT_FOUND for none.
long ItemAt(wxListCtrl& list, const wxPoint& at) {
  int flags = 0;
  const long item = list.HitTest(at, flags);
  if (item == wxNOT_FOUND || (flags & wxLIST_HITTEST_ONITEM) == 0 || (flags & wxLIST_HITTEST_ONITEMSTATEICON) != 0) {
    return wxNOT_FOUND;
  }
  // The generic list reports its check box as the item: the box stands at the
  // item's left, with a margin of 5 pixels on both sides.
  wxRect row;
  if (list.HasCheckBoxes() && list.GetItemRect(item, row) &&
      at.x < row.x + wxRendererNative::Get().GetCheckBoxSize(&list).x + 2 * kCheckBoxMargin) {
    return wxNOT_FOUND;
  }
  return item;
}

}  // namespace

void BindItemClick(wxListCtrl& list, std::function<void(long item)> onClick) {
  // The generic list (GTK's) shows its items in a window of its own, the
  // largest of its children, which the mouse reaches; other ports in the list.
  wxWindow* items = &list;
  for (wxWindow* child : list.GetChildren()) {
    const wxSize size = child->GetSize(), largest = items == &list ? wxSize() : items->GetSize();
    if (size.x * size.y > largest.x * largest.y) items = child;
  }
  auto pressed = std::make_shared<long>(wxNOT_FOUND);
  items->Bind(wxEVT_LEFT_DOWN, [&list, pressed](wxMouseEvent& event) {
    *pressed = ItemAt(list, event.GetPosition());
    event.Skip();
  });
  items->Bind(wxEVT_LEFT_UP, [&list, pressed, onClick](wxMouseEvent& event) {
    event.Skip();
    const long item = ItemAt(list, event.GetPosition());
    const bool clicked = item != wxNOT_FOUND && item == *pressed;
    *pressed = wxNOT_FOUND;
    if (clicked) list.CallAfter([onClick, item] { onClick(item); });
  });
}
