#include "CMultiTree.h"

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <algorithm>

#include "WxShapePoint.h"
#include "WxTreeStructure.h"

wxDEFINE_EVENT(EVT_MULTITREE_CLICK, wxTreeEvent);

namespace {

ShapeRect ToShapeRect(const wxRect& rect) { return {rect.x, rect.y, rect.x + rect.width, rect.y + rect.height}; }
wxRect ToWxRect(const ShapeRect& rect) { return {rect.left, rect.top, rect.Width(), rect.Height()}; }

TreeModifiers ModifiersOf(const wxMouseEvent& event) { return {event.ControlDown(), event.ShiftDown()}; }

}  // namespace

// What MultiTreeCore asks of the window. The generic tree keeps the caret in
// m_current; it has no call that sets a selected bit alone, so the bit is
// set through its own selection call, and what that call moves besides (the
// caret, the scroll position) is put back.
class CMultiTree::Host final : public WxTreeStructureOf<MultiTreeHost> {
 public:
  explicit Host(CMultiTree& tree) : WxTreeStructureOf<MultiTreeHost>(tree), tree_(tree) {}

  bool IsSelected(TreeItemHandle item) const override { return tree_.IsSelected(ToTreeItemId(item)); }

  void SetSelected(TreeItemHandle item, bool selected) override {
    const wxTreeItemId id = ToTreeItemId(item);
    if (tree_.IsSelected(id) == selected) return;
    auto* caret = tree_.m_current;
    auto* keyCaret = tree_.m_key_current;
    tree_.changingBit_ = true;
    if (selected) {
      tree_.DoSelectItem(id, false, false);
    } else {
      tree_.SelectItem(id, false);
    }
    tree_.changingBit_ = false;
    tree_.m_current = caret;
    tree_.m_key_current = keyCaret;
  }

  TreeItemHandle Caret() const override { return ToTreeItemHandle(tree_.GetFocusedItem()); }

  bool SetCaret(TreeItemHandle item) override {
    const wxTreeItemId old = tree_.GetFocusedItem();
    tree_.m_current = tree_.m_key_current = static_cast<wxGenericTreeItem*>(item);
    RefreshRow(old);
    RefreshRow(ToTreeItemId(item));
    return true;
  }

  bool GetItemRect(TreeItemHandle item, bool labelOnly, ShapeRect& rect) const override {
    wxRect bounds;
    if (!tree_.GetBoundingRect(ToTreeItemId(item), bounds, labelOnly)) return false;
    rect = ToShapeRect(bounds);
    return true;
  }

  ShapeRect ClientRect() const override {
    const wxSize size = tree_.GetClientSize();
    return {0, 0, size.x, size.y};
  }

  ShapePoint ScrollOffset() const override { return ToShapePoint(tree_.CalcUnscrolledPosition(wxPoint(0, 0))); }

  void ScrollOneLine(int dx, int dy) override {
    // The generic tree scrolls in units of a few pixels; a line is a row.
    int unitX = 0;
    int unitY = 0;
    tree_.GetScrollPixelsPerUnit(&unitX, &unitY);
    int rowHeight = 0;
    if (TreeItemHandle first = FirstRoot()) {
      ShapeRect row;
      if (GetItemRect(first, false, row)) rowHeight = row.Height();
    }
    const int stepY = unitY > 0 ? std::max(1, rowHeight / unitY) : 1;
    const wxPoint start = tree_.GetViewStart();
    tree_.Scroll(start.x + dx, start.y + dy * stepY);
  }

  void EnsureVisible(TreeItemHandle item) override { tree_.EnsureVisible(ToTreeItemId(item)); }

  ShapePoint DragThreshold() const override {
    const int x = wxSystemSettings::GetMetric(wxSYS_DRAG_X, &tree_);
    const int y = wxSystemSettings::GetMetric(wxSYS_DRAG_Y, &tree_);
    return {x > 0 ? x : 4, y > 0 ? y : 4};
  }

  void CaptureMouse() override {
    if (!tree_.HasCapture()) tree_.CaptureMouse();
  }
  void ReleaseMouse() override {
    if (tree_.HasCapture()) tree_.ReleaseMouse();
  }
  void StartBandTimer() override { tree_.bandTimer_.Start(kBandTimerMilliseconds); }
  void StopBandTimer() override { tree_.bandTimer_.Stop(); }
  void ShowBand(const ShapeRect* band) override { tree_.ShowBand(band); }
  void TakeFocus() override { tree_.SetFocus(); }
  void UpdateWindow() override { tree_.Update(); }

  bool NotifySelChanging(TreeItemHandle item, bool selecting) override {
    return !tree_.SendTreeEvent(wxEVT_TREE_SEL_CHANGING, ToTreeItemId(item), selecting, wxDefaultPosition);
  }
  void NotifySelChanged(TreeItemHandle item, bool selecting) override {
    tree_.SendTreeEvent(wxEVT_TREE_SEL_CHANGED, ToTreeItemId(item), selecting, wxDefaultPosition);
  }
  void NotifyClick(TreeButton button, TreeItemHandle item, ShapePoint point) override {
    tree_.SendTreeEvent(button == TreeButton::Left ? EVT_MULTITREE_CLICK : wxEVT_TREE_ITEM_RIGHT_CLICK,
                        ToTreeItemId(item), 0, ToWxPoint(point));
  }
  void NotifyBeginDrag(TreeItemHandle item, TreeButton button, ShapePoint point) override {
    tree_.SendTreeEvent(button == TreeButton::Left ? wxEVT_TREE_BEGIN_DRAG : wxEVT_TREE_BEGIN_RDRAG, ToTreeItemId(item),
                        0, ToWxPoint(point));
  }

 private:
  void RefreshRow(const wxTreeItemId& item) {
    wxRect row;
    if (item.IsOk() && tree_.GetBoundingRect(item, row, false)) tree_.RefreshRect(row);
  }

  CMultiTree& tree_;
};

CMultiTree::CMultiTree(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style)
    : wxTreeCtrl(parent, id, position, size, style | wxTR_MULTIPLE),
      host_(std::make_unique<Host>(*this)),
      core_(*host_),
      bandTimer_(this, kBandTimerId) {
  Bind(wxEVT_LEFT_DOWN, &CMultiTree::OnButtonDown, this);
  Bind(wxEVT_RIGHT_DOWN, &CMultiTree::OnButtonDown, this);
  Bind(wxEVT_LEFT_UP, &CMultiTree::OnButtonUp, this);
  Bind(wxEVT_RIGHT_UP, &CMultiTree::OnButtonUp, this);
  Bind(wxEVT_MOTION, &CMultiTree::OnMotion, this);
  Bind(wxEVT_KEY_DOWN, &CMultiTree::OnKeyDown, this);
  Bind(wxEVT_PAINT, &CMultiTree::OnTreePaint, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { core_.OnCaptureLost(); });
  Bind(
      wxEVT_TIMER, [this](wxTimerEvent&) { core_.OnBandTimer(ToShapePoint(ScreenToClient(wxGetMousePosition()))); },
      kBandTimerId);
  Bind(wxEVT_TREE_ITEM_COLLAPSING, [this](wxTreeEvent& event) {
    if (event.GetEventObject() == this) core_.OnCollapsing(ToTreeItemHandle(event.GetItem()));
    event.Skip();
  });
  Bind(wxEVT_TREE_DELETE_ITEM, [this](wxTreeEvent& event) {
    if (event.GetEventObject() == this) {
      core_.OnItemDeleted(ToTreeItemHandle(event.GetItem()));
      OnItemDeleting(event.GetItem());
    }
    event.Skip();
  });
}

CMultiTree::~CMultiTree() {
  bandTimer_.Stop();
  if (HasCapture()) ReleaseMouse();
  // The generic tree deletes its items in its own destructor and tells each
  // deletion to handlers bound here, after the logic they call is gone; so
  // the items go now.
  DeleteAllItems();
}

void CMultiTree::SetMultiSelect(bool on) {
  core_.SetMultiSelect(on);
  SetWindowStyleFlag(on ? GetWindowStyleFlag() | wxTR_MULTIPLE : GetWindowStyleFlag() & ~wxTR_MULTIPLE);
}

bool CMultiTree::SetItemState(const wxTreeItemId& item, unsigned state, unsigned mask) {
  return core_.SetItemState(ToTreeItemHandle(item), state, mask);
}

unsigned CMultiTree::GetItemState(const wxTreeItemId& item, unsigned mask) const {
  return core_.GetItemState(ToTreeItemHandle(item), mask);
}

wxTreeItemId CMultiTree::GetFirstSelectedItem() const { return ToTreeItemId(core_.GetFirstSelectedItem()); }

wxTreeItemId CMultiTree::GetNextSelectedItem(const wxTreeItemId& item) const {
  return ToTreeItemId(core_.GetNextSelectedItem(ToTreeItemHandle(item)));
}

void CMultiTree::GetSelectedList(std::vector<wxTreeItemId>& list) const {
  list.clear();
  for (TreeItemHandle item : core_.GetSelectedList()) list.push_back(ToTreeItemId(item));
}

void CMultiTree::SelectAll(bool select) { core_.SelectAll(select); }

void CMultiTree::SelectAllExcept(bool select, const wxTreeItemId& except) {
  core_.SelectAllExcept(select, ToTreeItemHandle(except));
}

void CMultiTree::SelectRange(const wxTreeItemId& first, const wxTreeItemId& last, bool clearOthers) {
  core_.SelectRange(ToTreeItemHandle(first), ToTreeItemHandle(last), clearOthers);
}

void CMultiTree::SetItemValue(const wxTreeItemId& item, wxUIntPtr value) { SetTreeItemValue(*this, item, value); }

wxUIntPtr CMultiTree::GetItemValue(const wxTreeItemId& item) const { return GetTreeItemValue(*this, item); }

void CMultiTree::EnsureVisible(const wxTreeItemId& item) {
  // Setting a selected bit through the generic tree would scroll to the item; the band must not jump.
  if (!changingBit_) wxTreeCtrl::EnsureVisible(item);
}

bool CMultiTree::TryBefore(wxEvent& event) {
  const wxEventType type = event.GetEventType();
  if (core_.IsMultiSelect() && !notifying_ && event.GetEventObject() == this &&
      (type == wxEVT_TREE_SEL_CHANGING || type == wxEVT_TREE_SEL_CHANGED)) {
    // The generic tree's own notices never reach the parent: while it sets a
    // bit for us they are ours to send, and any selection it would make by
    // itself (a letter typed, a key it handles) is refused, so the
    // selection changes only as MultiTreeCore says.
    if (type == wxEVT_TREE_SEL_CHANGING && !changingBit_) static_cast<wxTreeEvent&>(event).Veto();
    return true;
  }
  return wxTreeCtrl::TryBefore(event);
}

bool CMultiTree::SendTreeEvent(wxEventType type, const wxTreeItemId& item, int value, wxPoint point) {
  wxTreeEvent event(type, this, item);
  event.SetInt(value);
  if (point != wxDefaultPosition) event.SetPoint(point);
  const bool wasNotifying = notifying_;
  notifying_ = true;
  ProcessWindowEvent(event);
  notifying_ = wasNotifying;
  return event.IsAllowed();
}

void CMultiTree::OnButtonDown(wxMouseEvent& event) {
  if (!core_.IsMultiSelect()) {
    event.Skip();
    return;
  }
  int flags = 0;
  const wxTreeItemId item = HitTest(event.GetPosition(), flags);
  TreeHitZone zone = TreeHitZone::Elsewhere;
  if ((flags & wxTREE_HITTEST_ONITEMBUTTON) != 0) {
    zone = TreeHitZone::ExpandButton;
  } else if ((flags & (wxTREE_HITTEST_ONITEMICON | wxTREE_HITTEST_ONITEMLABEL | wxTREE_HITTEST_ONITEMSTATEICON)) != 0) {
    zone = TreeHitZone::Item;
  }
  const TreeButton button = event.GetEventType() == wxEVT_RIGHT_DOWN ? TreeButton::Right : TreeButton::Left;
  if (!core_.OnButtonDown(button, zone, ToTreeItemHandle(item), ToShapePoint(event.GetPosition()),
                          ModifiersOf(event))) {
    event.Skip();
  }
}

void CMultiTree::OnButtonUp(wxMouseEvent& event) {
  // The generic tree would answer a release with selections and menus of its own.
  if (!core_.OnButtonUp() && !core_.IsMultiSelect()) event.Skip();
}

void CMultiTree::OnMotion(wxMouseEvent& event) {
  if (core_.OnMouseMove(ToShapePoint(event.GetPosition()))) return;
  OnPointerOver(event.GetPosition());
  // A move with a button held after a press the generic tree handled (the
  // expand button) would make it start a drag of its own.
  if (!core_.IsMultiSelect() || !event.Dragging()) event.Skip();
}

void CMultiTree::OnKeyDown(wxKeyEvent& event) {
  TreeKey key = TreeKey::Other;
  switch (event.GetKeyCode()) {
    case WXK_UP:
    case WXK_NUMPAD_UP: key = TreeKey::Up; break;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN: key = TreeKey::Down; break;
    case WXK_ESCAPE: key = TreeKey::Escape; break;
    default: break;
  }
  if (core_.OnKeyDown(key, {event.ControlDown(), event.ShiftDown()})) return;
  if (core_.IsMultiSelect() && MoveCaretByKey(event.GetKeyCode())) return;
  event.Skip();
}

// The other keys that move the caret in a tree. The generic tree would move
// it by selecting, which is refused here, so they are carried out the way a
// plain Up or Down is.
bool CMultiTree::MoveCaretByKey(int keyCode) {
  const wxTreeItemId caret = GetFocusedItem();
  TreeItemHandle target = nullptr;
  switch (keyCode) {
    case WXK_HOME:
    case WXK_NUMPAD_HOME: target = host_->FirstRoot(); break;
    case WXK_END:
    case WXK_NUMPAD_END: target = LastVisible(*host_); break;
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP:
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN: {
      if (!caret.IsOk()) return false;
      const bool down = keyCode == WXK_PAGEDOWN || keyCode == WXK_NUMPAD_PAGEDOWN;
      wxRect row;
      const int rows = GetBoundingRect(caret, row) && row.height > 0 ? std::max(1, GetClientSize().y / row.height) : 1;
      target = ToTreeItemHandle(caret);
      for (int i = 1; i < rows; ++i) {
        TreeItemHandle next = down ? NextVisible(*host_, target) : PrevVisible(*host_, target);
        if (next == nullptr) break;
        target = next;
      }
      break;
    }
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
      // An open branch closes (the generic tree does it); otherwise the caret goes up to the parent.
      if (!caret.IsOk() || (ItemHasChildren(caret) && IsExpanded(caret))) return false;
      target = host_->Parent(ToTreeItemHandle(caret));
      break;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
      // A closed branch opens; an open one hands the caret to its first child.
      if (!caret.IsOk() || !ItemHasChildren(caret) || !IsExpanded(caret)) return false;
      target = host_->FirstChild(ToTreeItemHandle(caret));
      break;
    default: return false;
  }
  if (target != nullptr) core_.MoveCaretTo(target);
  return true;
}

void CMultiTree::OnTreePaint(wxPaintEvent& event) {
  wxGenericTreeCtrl::OnPaint(event);
  if (!shownBand_) return;
  // The band is drawn over the rows on every paint, so rows repainted under it never wipe it out.
  wxPaintDC dc(this);
  dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT), 1));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.DrawRectangle(ToWxRect(*shownBand_));
}

void CMultiTree::RefreshBandOutline(const ShapeRect& band) {
  const wxRect rect = ToWxRect(band);
  RefreshRect(wxRect(rect.x, rect.y, rect.width, 1));
  RefreshRect(wxRect(rect.x, rect.GetBottom(), rect.width, 1));
  RefreshRect(wxRect(rect.x, rect.y, 1, rect.height));
  RefreshRect(wxRect(rect.GetRight(), rect.y, 1, rect.height));
}

void CMultiTree::ShowBand(const ShapeRect* band) {
  if (shownBand_) RefreshBandOutline(*shownBand_);
  if (band == nullptr) {
    shownBand_.reset();
    // Gone from the screen before the tree scrolls what is on it.
    Update();
    return;
  }
  shownBand_ = *band;
  RefreshBandOutline(*band);
}
