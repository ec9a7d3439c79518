/*
 * Paints a tree whose item texts hold several TAB-joined columns, and limits which mouse events
 * reach the base tree. On paint the generic tree draws first, then PaintRow covers each row in
 * view from its label rightward and draws the columns by the owner's layout and formats.
 * IsPressZone is the common test for presses and motion, and events outside its zone stop here. A
 * single press on the text is also posted to the window above the column tree. Sideways scrolling
 * is suppressed so that the rows stay under the header.
 */
#include "CColumnTreeChild.h"

#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include "CColumnTree.h"
#include "WxTreeStructure.h"

namespace {

// Room left and right of the texts of the columns after the first.
constexpr int kCellPadding = 6;

}  // namespace

CColumnTreeChild::CColumnTreeChild(wxWindow* parent, wxWindowID id, long style, const ColumnTreeLayout& layout,
                                   const std::vector<int>& formats)
    : wxTreeCtrl(parent, id, wxDefaultPosition, wxDefaultSize, style), layout_(layout), formats_(formats) {
  // The owner scrolls the columns; the tree itself only scrolls its rows.
  ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_DEFAULT);
  Bind(wxEVT_PAINT, &CColumnTreeChild::OnRowsPaint, this);
  Bind(wxEVT_LEFT_DOWN, &CColumnTreeChild::OnPress, this);
  // Double clicks take the same test, so one outside the press zone does not reach the base tree
  // and cannot expand the row.
  Bind(wxEVT_LEFT_DCLICK, &CColumnTreeChild::OnPress, this);
  Bind(wxEVT_MOTION, &CColumnTreeChild::OnMotion, this);
  Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
    // Rows are painted over by the control, so a key that moves the selection repaints them all.
    Refresh();
    event.Skip();
  });
  Bind(wxEVT_MOUSEWHEEL, [](wxMouseEvent& event) {
    // Sideways wheel turns end here; passing them on would let the tree scroll away from its
    // header.
    if (event.GetWheelAxis() == wxMOUSE_WHEEL_VERTICAL) event.Skip();
  });
  for (const wxEventTypeTag<wxScrollWinEvent>& type :
       {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN,
        wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE}) {
    Bind(type, [](wxScrollWinEvent& event) {
      // A horizontal scroll event is swallowed by not being skipped, so only vertical ones reach
      // the tree's own scrolling.
      if (event.GetOrientation() == wxVERTICAL) event.Skip();
    });
  }
  // No tips: the rows draw their columns themselves, and the generic tree's
  // tip of an item (its whole tab-joined text) popped up over the dialog
  // wherever the pointer happened to rest as it opened.
  Bind(wxEVT_TREE_ITEM_GETTOOLTIP, [this](wxTreeEvent& event) {
    if (event.GetEventObject() == this) {
      event.Veto();
    } else {
      event.Skip();
    }
  });
  // Scroll takes -1 as "leave this axis alone", so only the sideways position is reset and the
  // rows stay where they were.
  Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
    // Showing a wide item would scroll it sideways; the columns must stay under the header.
    if (GetViewStart().x != 0) Scroll(0, -1);
    event.Skip();
  });
}

// Only stores the values; the repaint is left to the caller, which refreshes the tree at the end
// of its relayout.
void CColumnTreeChild::SetColumnPlacement(int firstColumnWidth, int offset) {
  firstColumnWidth_ = firstColumnWidth;
  offset_ = offset;
}

wxString CColumnTreeChild::GetColumnText(const wxTreeItemId& item, int column) const {
  // Asking for at least column + 1 parts lets a column beyond the layout be read: column 4 in a
  // three-column layout asks for five. A negative column gives an empty string.
  const std::vector<std::wstring> texts =
      SplitColumnTexts(GetItemText(item).ToStdWstring(), std::max(layout_.ColumnCount(), column + 1));
  return column >= 0 && column < static_cast<int>(texts.size()) ? wxString(texts[column]) : wxString();
}

bool CColumnTreeChild::IsPressZone(const wxPoint& point, wxTreeItemId* itemOut, int* flagsOut) const {
  int flags = 0;
  const wxTreeItemId item = HitTest(point, flags);
  // The out values are filled before any test, so they are set even when the answer is false, and
  // the item may then be invalid.
  if (itemOut) *itemOut = item;
  if (flagsOut) *flagsOut = flags;
  if (!item.IsOk()) return false;
  if ((flags & (wxTREE_HITTEST_ONITEMBUTTON | wxTREE_HITTEST_ONITEMICON | wxTREE_HITTEST_ONITEMSTATEICON)) != 0) {
    return true;
  }
  wxRect label;
  wxRect row;
  if (!GetBoundingRect(item, label, true) || !GetBoundingRect(item, row, false)) return false;
  // With full-row highlighting the whole row counts, whatever column the point is in.
  if (HasFlag(wxTR_FULL_ROW_HIGHLIGHT)) return row.Contains(point);
  // This is the font choice PaintRow makes, so the measured width matches the text drawn. Only
  // column 0 is measured, because the label rectangle belongs to the whole joined text.
  const wxFont font = GetItemFont(item).IsOk() ? GetItemFont(item) : GetFont();
  int textWidth = 0;
  GetTextExtent(GetColumnText(item, 0), &textWidth, nullptr, nullptr, nullptr, &font);
  const ShapeRect zone =
      layout_.FirstColumnTextZone({label.x, label.y, label.x + label.width, label.y + label.height}, textWidth);
  return zone.Contains({point.x, point.y});
}

void CColumnTreeChild::OnPress(wxMouseEvent& event) {
  wxTreeItemId item;
  int flags = 0;
  // Returning without Skip keeps the base tree from selecting the row, but also from taking the
  // focus, so that is done by hand.
  if (!IsPressZone(event.GetPosition(), &item, &flags)) {
    SetFocus();
    return;
  }
  const int besideText = wxTREE_HITTEST_ONITEMBUTTON | wxTREE_HITTEST_ONITEMICON | wxTREE_HITTEST_ONITEMSTATEICON;
  // Double clicks and presses on the button or icon go straight to the base tree; they neither
  // select here nor announce a press.
  if (event.GetEventType() == wxEVT_LEFT_DOWN && (flags & besideText) == 0) {
    SelectItem(item);
    // The dialog around the column tree starts its own drag from here.
    wxWindow* owner = GetParent();
    if (wxWindow* dialog = owner ? owner->GetParent() : nullptr) {
      // wxQueueEvent takes ownership of the event, so it is not deleted here. It is delivered
      // later from the event loop, after this press has been handled.
      auto* press = new wxTreeEvent(EVT_COLUMNTREE_PRESS, this, item);
      press->SetPoint(event.GetPosition());
      // The event carries the column tree's id and object instead of this child's, so the dialog
      // can bind to the control it created.
      press->SetId(owner->GetId());
      press->SetEventObject(owner);
      wxQueueEvent(dialog->GetEventHandler(), press);
    }
  }
  event.Skip();
}

void CColumnTreeChild::OnMotion(wxMouseEvent& event) {
  // Motion elsewhere is withheld, so the base tree reacts to the pointer only over the zone where
  // a press counts.
  if (IsPressZone(event.GetPosition())) event.Skip();
}

void CColumnTreeChild::OnRowsPaint(wxPaintEvent& event) {
  // Called directly and not through Skip, because the base must have finished drawing before the
  // rows are painted over it.
  wxGenericTreeCtrl::OnPaint(event);
  wxPaintDC dc(this);
  const wxSize client = GetClientSize();
  const WxTreeStructure tree(*this);
  // Display order runs from top to bottom, so rows above the window are passed over and the first
  // one below ends the walk: in a client 200 pixels high, a row at y 200 stops it.
  ForEachVisible(tree, [&](TreeItemHandle handle) {
    wxRect row;
    if (!GetBoundingRect(ToTreeItemId(handle), row, false)) return true;
    if (row.GetBottom() < 0) return true;
    if (row.y >= client.y) return false;
    PaintRow(dc, ToTreeItemId(handle));
    return true;
  });
}

void CColumnTreeChild::PaintRow(wxDC& dc, const wxTreeItemId& item) {
  wxRect row;
  wxRect label;
  GetBoundingRect(item, row, false);
  GetBoundingRect(item, label, true);
  // Clears to the wider of columns and window, so joined text past the last column goes too:
  // columns of 300 in a window of 500 clear up to 500.
  const int right = std::max(layout_.TotalWidth(), GetClientSize().x);
  const wxColour rowColour = wxSystemSettings::GetColour(IsEnabled() ? wxSYS_COLOUR_WINDOW : wxSYS_COLOUR_BTNFACE);

  // The tree drew the whole joined text from the label on; the row is drawn afresh over it.
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(rowColour));
  dc.DrawRectangle(label.x, row.y, right - label.x, row.height);

  // The -1 leaves the grid line's pixel free. A deeply indented label can start past the column's
  // edge: edge 100 and label 120 would give -21, so the width is held at 0.
  const wxRect first(label.x, row.y, std::max(0, layout_.ColumnRight(0) - 1 - label.x), row.height);
  wxColour textColour =
      GetItemTextColour(item).IsOk() ? GetItemTextColour(item) : wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
  if (!IsEnabled()) textColour = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
  // Only the first column's text shows the selection.
  wxColour firstTextColour = textColour;
  if (IsSelected(item)) {
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(HasFocus() ? wxSYS_COLOUR_HIGHLIGHT : wxSYS_COLOUR_BTNSHADOW)));
    dc.DrawRectangle(first);
    if (HasFocus()) firstTextColour = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
  }
  if (HasFocus() && GetFocusedItem() == item) wxRendererNative::Get().DrawFocusRect(this, dc, first);

  // Grid lines: right of every column and under the row.
  dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
  for (int column = 0; column < layout_.ColumnCount(); ++column) {
    // The line takes the column's last pixel: a right edge of 100 draws at x 99.
    const int x = layout_.ColumnRight(column) - 1;
    dc.DrawLine(x, row.y, x, row.y + row.height);
  }
  dc.DrawLine(0, row.GetBottom(), layout_.TotalWidth(), row.GetBottom());

  dc.SetFont(GetItemFont(item).IsOk() ? GetItemFont(item) : GetFont());
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  // The loop below indexes this list by column without a check, so the split has to yield at least
  // one part per column.
  const std::vector<std::wstring> texts = SplitColumnTexts(GetItemText(item).ToStdWstring(), layout_.ColumnCount());
  for (int column = 0; column < layout_.ColumnCount(); ++column) {
    wxRect cell;
    int alignment = wxALIGN_LEFT;
    if (column == 0) {
      // The text stops two pixels short of the column's edge, clear of the grid line: label 40 and
      // edge 100 leave a width of 58.
      cell = wxRect(label.x + kTextIndent, row.y, layout_.ColumnRight(0) - 2 - label.x - kTextIndent, row.height);
    } else {
      // Padding comes off both sides: a column from 100 to 180 gets a cell starting at 106, 68
      // wide.
      cell = wxRect(layout_.ColumnLeft(column) + kCellPadding, row.y,
                    layout_.ColumnRight(column) - layout_.ColumnLeft(column) - 2 * kCellPadding, row.height);
      // A column without a format stays left-aligned. The mask keeps only horizontal bits, so a
      // stored vertical flag cannot clash with the centring added when drawing.
      if (column < static_cast<int>(formats_.size()))
        alignment = formats_[column] & (wxALIGN_RIGHT | wxALIGN_CENTRE_HORIZONTAL);
    }
    // A later column 12 pixels wide or less has no room left after padding and is skipped.
    if (cell.width <= 0 || texts[column].empty()) continue;
    dc.SetTextForeground(column == 0 ? firstTextColour : textColour);
    // Ellipsize measures with the DC's current font, so the font must be set before this loop.
    const wxString shown = wxControl::Ellipsize(texts[column], dc, wxELLIPSIZE_END, cell.width, wxELLIPSIZE_FLAGS_NONE);
    dc.DrawLabel(shown, cell, alignment | wxALIGN_CENTRE_VERTICAL);
  }
}
