#include "CListCtrlExtra.h"

#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/settings.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Never part of an icon or a label: what shows through is cut away.
const wxColour kMaskColour(255, 0, 255);
// Room round the label.
constexpr int kLabelMargin = 2;

}  // namespace

CListCtrlExtra::CListCtrlExtra(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style)
    : wxListCtrl(parent, id, position, size, style) {
  // The pointer's events reach the window that shows the items: the list's
  // child (it has no header in the list and icon views the viewer uses).
  for (wxWindow* child : GetChildren()) {
    child->Bind(wxEVT_LEFT_DOWN, &CListCtrlExtra::OnPointer, this);
    child->Bind(wxEVT_LEFT_UP, &CListCtrlExtra::OnPointer, this);
    child->Bind(wxEVT_MOTION, &CListCtrlExtra::OnPointer, this);
  }
}

void CListCtrlExtra::OnPointer(wxMouseEvent& event) {
  if (event.LeftDown()) {
    int flags = 0;
    pressedItem_ = HitTest(event.GetPosition(), flags);
    pressedAt_ = event.GetPosition();
    dragBegun_ = false;
  } else if (event.LeftUp()) {
    pressedItem_ = -1;
  } else if (event.Dragging() && event.LeftIsDown()) {
    // The list's own drag counting never sees these moves.
    const wxPoint moved = event.GetPosition() - pressedAt_;
    if (pressedItem_ >= 0 && !dragBegun_ &&
        (std::abs(moved.x) > wxSystemSettings::GetMetric(wxSYS_DRAG_X, this) ||
         std::abs(moved.y) > wxSystemSettings::GetMetric(wxSYS_DRAG_Y, this))) {
      dragBegun_ = true;
      wxListEvent begin(wxEVT_LIST_BEGIN_DRAG, GetId());
      begin.SetEventObject(this);
      begin.m_itemIndex = pressedItem_;
      begin.m_pointDrag = pressedAt_;
      GetEventHandler()->ProcessEvent(begin);
    }
    return;
  }
  event.Skip();
}

wxBitmap CListCtrlExtra::CreateDragPicture(long item) const {
  if (item < 0 || item >= GetItemCount()) return wxBitmap();
  const bool iconView = HasFlag(wxLC_ICON);
  wxImageList* images = GetImageList(iconView ? wxIMAGE_LIST_NORMAL : wxIMAGE_LIST_SMALL);
  wxListItem info;
  info.SetId(item);
  info.SetMask(wxLIST_MASK_IMAGE | wxLIST_MASK_TEXT);
  GetItem(info);
  const int image = info.GetImage();
  const bool hasIcon = images != nullptr && image >= 0 && image < images->GetImageCount();
  wxSize icon(0, 0);
  if (hasIcon) images->GetSize(image, icon.x, icon.y);

  const wxString label = info.GetText();
  const wxSize text = GetTextExtent(label.empty() ? wxString(" ") : label);
  const wxSize box(text.x + 2 * kLabelMargin, text.y + 2 * kLabelMargin);

  // Icon view puts the label under the icon, the other views beside it.
  const wxSize size =
      iconView ? wxSize(std::max(icon.x, box.x), icon.y + box.y) : wxSize(icon.x + box.x, std::max(icon.y, box.y));
  const wxPoint iconAt = iconView ? wxPoint((size.x - icon.x) / 2, 0) : wxPoint(0, (size.y - icon.y) / 2);
  const wxPoint boxAt = iconView ? wxPoint((size.x - box.x) / 2, icon.y) : wxPoint(icon.x, (size.y - box.y) / 2);

  wxBitmap picture(size, 24);
  wxMemoryDC dc(picture);
  dc.SetBackground(wxBrush(kMaskColour));
  dc.Clear();
  if (hasIcon) images->Draw(image, dc, iconAt.x, iconAt.y, wxIMAGELIST_DRAW_TRANSPARENT);
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
  dc.DrawRectangle(wxRect(boxAt, box));
  dc.SetFont(GetFont());
  dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT));
  dc.DrawText(label, boxAt.x + kLabelMargin, boxAt.y + kLabelMargin);
  dc.SelectObject(wxNullBitmap);
  picture.SetMask(new wxMask(picture, kMaskColour));
  return picture;
}
