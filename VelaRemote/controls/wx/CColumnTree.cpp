/*
 * Combines a header, a tree, a horizontal scroll bar and a spacer, and keeps them aligned. The
 * header's widths are the source: UpdateColumns copies them into the layout, and Relayout has the
 * layout turn the current metrics into rectangles for the children. Column changes, resizing,
 * expanding and collapsing lead to Relayout, and an idle check catches a vertical bar that
 * appeared or vanished in between. The tree holds references to the layout and formats kept here,
 * so it paints from their current values.
 */
#include "CColumnTree.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

#include <algorithm>

#include "WxTreeStructure.h"

wxDEFINE_EVENT(EVT_COLUMNTREE_PRESS, wxTreeEvent);

namespace {

// The header whose column widths the control reads back.
class ColumnHeader final : public wxHeaderCtrlSimple {
 public:
  ColumnHeader(wxWindow* parent, wxWindowID id) : wxHeaderCtrlSimple(parent, id) {}
  // GetColumn is protected in the wxWidgets header, so a subclass is needed to read a width.
  int GetColumnWidth(unsigned int column) const { return GetColumn(column).GetWidth(); }
};

wxRect ToWxRect(const ShapeRect& rect) { return {rect.left, rect.top, rect.Width(), rect.Height()}; }

}  // namespace

CColumnTree::CColumnTree(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long treeStyle)
    : wxPanel(parent, id, position, size, wxTAB_TRAVERSAL | wxBORDER_NONE) {
  // The tree is created first because both headers take their font from it below.
  tree_ = new CColumnTreeChild(this, kTreeId, treeStyle, layout_, formats_);
  header_ = new ColumnHeader(this, kHeaderId);
  spacer_ = new ColumnHeader(this, kSpacerId);
  spacer_->Hide();
  scrollBar_ = new wxScrollBar(this, kScrollBarId, wxDefaultPosition, wxDefaultSize, wxSB_HORIZONTAL);
  scrollBar_->Hide();
  header_->SetFont(tree_->GetFont());
  spacer_->SetFont(tree_->GetFont());
  // The best height depends on the font, so it is measured after SetFont; the value is kept and
  // reused by Metrics.
  headerHeight_ = header_->GetBestSize().y;

  // One handler serves the start, the middle and the end of a resize, so the width limit holds
  // throughout the drag and the rows follow it.
  header_->Bind(wxEVT_HEADER_BEGIN_RESIZE, &CColumnTree::OnHeaderResizing, this);
  header_->Bind(wxEVT_HEADER_RESIZING, &CColumnTree::OnHeaderResizing, this);
  header_->Bind(wxEVT_HEADER_END_RESIZE, &CColumnTree::OnHeaderResizing, this);
  for (const wxEventTypeTag<wxScrollEvent>& type :
       {wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP,
        wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED}) {
    scrollBar_->Bind(type, &CColumnTree::OnScroll, this);
  }
  // Bound only once the children exist, since Relayout uses all four of them.
  Bind(wxEVT_SIZE, [this](wxSizeEvent&) { Relayout(); });
  Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& event) {
    Relayout();
    event.Skip();
  });
  Bind(wxEVT_PAINT, &CColumnTree::OnPaintCorner, this);
  tree_->Bind(wxEVT_TREE_ITEM_EXPANDED, [this](wxTreeEvent& event) {
    Relayout();
    event.Skip();
  });
  tree_->Bind(wxEVT_TREE_ITEM_COLLAPSED, [this](wxTreeEvent& event) {
    Relayout();
    event.Skip();
  });
  // The tree works out its scroll range when it is idle, after items came or went.
  Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
    if (TreeShowsVerticalBar() != verticalBarShown_) Relayout();
    event.Skip();
  });
  UpdateColumns();
}

CColumnTree::~CColumnTree() {
  // The tree paints with the layout and formats held here: it goes before they do.
  DestroyChildren();
}

int CColumnTree::InsertColumn(int column, const wxString& title, int format, int width) {
  // A position out of range is clamped: with three columns, 10 becomes 3 and appends, while -1
  // becomes 0.
  const int index = std::clamp(column, 0, static_cast<int>(header_->GetColumnCount()));
  // formats_ runs parallel to the header's columns, so both inserts must use the same index; the
  // rows take their text alignment from it.
  formats_.insert(formats_.begin() + index, format);
  header_->InsertColumn(wxHeaderColumnSimple(title, width, static_cast<wxAlignment>(format), wxCOL_RESIZABLE),
                        static_cast<unsigned int>(index));
  // The spacer gets a single untitled column of fixed width along with the first real one; the
  // count check keeps later inserts from adding more.
  if (header_->GetColumnCount() > 0 && spacer_->GetColumnCount() == 0) {
    const int barWidth = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    spacer_->AppendColumn(wxHeaderColumnSimple(wxEmptyString, barWidth + 5, wxALIGN_NOT, 0));
  }
  UpdateColumns();
  return index;
}

void CColumnTree::SetItemColumnText(const wxTreeItemId& item, int column, const wxString& text) {
  if (!item.IsOk() || column < 0 || column >= layout_.ColumnCount()) return;
  const std::wstring rowText = tree_->GetItemText(item).ToStdWstring();
  // An item stores its columns as one string, so changing one of them means rewriting the whole
  // row text.
  tree_->SetItemText(item, ReplaceColumnText(rowText, column, text.ToStdWstring(), layout_.ColumnCount()));
}

wxTreeItemId CColumnTree::FindItemByData(const wxTreeItemId& start, wxUIntPtr value) const {
  return ToTreeItemId(FindItemByValue(WxTreeStructure(*tree_), ToTreeItemHandle(start), value));
}

wxTreeItemId CColumnTree::HitTest(const wxPoint& point, int* flags) const {
  int treeFlags = 0;
  // The tree expects its own client coordinates: with the tree at y 20, a point at y 10 over the
  // header becomes -10.
  const wxTreeItemId item = tree_->HitTest(point - tree_->GetPosition(), treeFlags);
  if (flags) *flags = treeFlags;
  return item;
}

void CColumnTree::UpdateColumns() {
  std::vector<int> widths;
  // The constructor creates header_ as a ColumnHeader, which this cast relies on.
  const auto* header = static_cast<const ColumnHeader*>(header_);
  for (unsigned int column = 0; column < header_->GetColumnCount(); ++column) {
    widths.push_back(header->GetColumnWidth(column));
  }
  layout_.SetColumnWidths(std::move(widths));
  Relayout();
}

bool CColumnTree::TreeShowsVerticalBar() const {
  // The bar is inferred from the scroll numbers: a range of 30 with a thumb of 20 means it shows,
  // while equal values mean everything fits.
  return tree_->GetScrollRange(wxVERTICAL) > tree_->GetScrollThumb(wxVERTICAL);
}

ColumnTreeMetrics CColumnTree::Metrics() const {
  ColumnTreeMetrics metrics;
  const wxSize client = GetClientSize();
  metrics.clientWidth = client.x;
  metrics.clientHeight = client.y;
  metrics.headerHeight = headerHeight_;
  metrics.verticalBarShown = TreeShowsVerticalBar();
  metrics.verticalBarWidth = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
  metrics.horizontalBarHeight = wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, this);
  return metrics;
}

void CColumnTree::Relayout() {
  // Resizing and showing children can raise events that lead back here; the flag makes such nested
  // calls return at once.
  if (relayingOut_) return;
  relayingOut_ = true;
  const ColumnTreeMetrics metrics = Metrics();
  // Records the bar state this layout is built on. If resizing the tree then changes it, the idle
  // handler sees the difference and lays out again.
  verticalBarShown_ = metrics.verticalBarShown;
  const ColumnTreePlacement place = layout_.Place(metrics);
  // Without columns the width list is empty, so 0 is handed over instead of reading its first
  // element.
  tree_->SetColumnPlacement(layout_.ColumnCount() > 0 ? layout_.ColumnWidths()[0] : 0, layout_.Offset());
  header_->SetSize(ToWxRect(place.header));
  spacer_->SetSize(ToWxRect(place.spacer));
  spacer_->Show(place.spacerShown);
  tree_->SetSize(ToWxRect(place.tree));
  // The page value is passed twice, as the thumb size and as the step of a page scroll.
  scrollBar_->SetScrollbar(place.scrollPosition, place.scrollPage, place.scrollRange, place.scrollPage);
  scrollBar_->SetSize(ToWxRect(place.scrollBar));
  scrollBar_->Show(place.scrollBarShown);
  cornerShown_ = place.cornerShown;
  corner_ = place.corner;
  Refresh();
  tree_->Refresh();
  relayingOut_ = false;
}

void CColumnTree::OnHeaderResizing(wxHeaderCtrlEvent& event) {
  // The first column keeps its minimum; what the header then stores is the width allowed.
  event.SetWidth(ColumnTreeLayout::AcceptedWidth(event.GetColumn(), event.GetWidth()));
  event.Skip();
  // Skip lets the header's own handling store the width after this handler returns, so reading the
  // widths back has to wait for the deferred call.
  CallAfter([this] { UpdateColumns(); });
}

void CColumnTree::OnScroll(wxScrollEvent& event) {
  // The scroll bar has already moved its thumb to where the user put it.
  if (layout_.ScrollTo(event.GetPosition(), Metrics())) Relayout();
}

void CColumnTree::OnPaintCorner(wxPaintEvent&) {
  // The paint DC is created even when there is no corner to draw, because a paint handler must
  // make one for the window to count as painted.
  wxPaintDC dc(this);
  if (!cornerShown_) return;
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
  dc.DrawRectangle(ToWxRect(corner_));
}
