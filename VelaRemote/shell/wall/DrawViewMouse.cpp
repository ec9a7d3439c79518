// The drawing view under the mouse and the keyboard: selecting shapes and
// sub-cells, the four window buttons, moving and resizing a window, dragging
// out the rectangle of a new window or caption, dropping a source on a window,
// swapping two windows' sources with the right button, the full-screen toggle
// of a double click, the context menus, the hint and the cursor. What a
// title-bar button does, and whether a gesture does anything, comes from the
// view's table of gestures (DrawViewGestures.h).
#include <algorithm>
#include <cstring>

#include "CCardManager.h"
#include "CWindowManager.h"
#include "DrawViewCore.h"
#include "DrawViewGestures.h"
#include "GlobalHelpers.h"
#include "HStrokeWindow.h"
#include "LibraryRecords.h"
#include "ShellServices.h"
#include "WallZoom.h"

namespace {

// A dragged-out rectangle becomes a window or caption only when it is wider
// and taller than this, in wall units.
constexpr int kMinNewWidth = 128;
constexpr int kMinNewHeight = 64;
constexpr int kNoButton = 4;

bool Bound(DrawViewGesture gesture) { return IsBound(kDrawViewGestures, gesture); }

// A selected window's middle moves it; its edges and corners resize it.
DrawViewGesture HandleGesture(int handle) {
  return handle == HStrokeTracker::kHitMiddle ? DrawViewGesture::kMove : DrawViewGesture::kResize;
}

ShapeRect BandRect(ShapePoint a, ShapePoint b) { return ShapeRect{a.x, a.y, b.x, b.y}.Normalized(); }

ShapeRect ZoomRect(const ShapeRect& r, float zoom) {
  return {ZoomRound(r.left, zoom), ZoomRound(r.top, zoom), ZoomRound(r.right, zoom), ZoomRound(r.bottom, zoom)};
}

}  // namespace

bool DrawViewCore::Hits(const HStrokeWindow& shape, ShapePoint p) const {
  return shape.m_points.size() >= 2 && shape.HitTest(p);
}

int DrawViewCore::TopmostAt(ShapePoint p) const {
  if (!list_) return -1;
  for (int i = static_cast<int>(list_->size()) - 1; i >= 0; --i) {
    if (Hits(*(*list_)[i], p)) return i;
  }
  return -1;
}

bool DrawViewCore::SelectCellAt(ShapePoint p) {
  int packed = 0;
  if (group_ < 0) {
    selectedCell_ = 0;
    return false;
  }
  if (IsCloud()) {
    const int width = ZoomRound(cards_.GetEncoderWidth(group_), zoom_);
    const int height = ZoomRound(cards_.GetEncoderHeight(group_), zoom_);
    packed = width > 0 && height > 0 ? ((p.y / height) << 8) + p.x / width : 0;
  } else {
    const WallGrid grid = Grid();
    int row = 0;
    int col = 0;
    if (grid.custom) {
      windows_.PointToSubCell(group_, p.x, p.y, zoom_, grid.rows, grid.cols, grid.splitRows, grid.splitCols, row, col);
    } else {
      const int subWidth = grid.cellWidth / grid.splitCols;
      const int subHeight = grid.cellHeight / grid.splitRows;
      // A display narrower than its split (or one not enabled) has sub-cells of no size: the first is taken.
      if (subWidth > 0 && subHeight > 0) {
        row = p.y / subHeight;
        col = p.x / subWidth;
      }
    }
    // A point past the grid's last pixel belongs to its last sub-cell; the packing holds 8 bits of column.
    row = std::clamp(row, 0, std::max(grid.rows * grid.splitRows - 1, 0));
    col = std::clamp(col, 0, std::clamp(grid.cols * grid.splitCols - 1, 0, 0xFF));
    packed = (row << 8) + col;
  }
  const bool changed = packed != selectedCell_;
  selectedCell_ = packed;
  return changed;
}

// --- left press ----------------------------------------------------------------------------

void DrawViewCore::OnLeftDown(ShapePoint p) {
  if (RefusedForController()) return;
  Activate();
  // The press ends what the hint named: a closed window takes its button with it.
  if (window_.IsHintShown()) window_.HideHint();
  if (!list_) return;
  ShapeList& list = *list_;

  // 1. The buttons of the topmost window under the point.
  const int top = TopmostAt(p);
  if (top >= 0) {
    const int button = list[top]->HitTestSubRect(p);
    if (button >= 0) {
      PressButton(static_cast<std::size_t>(top), button, p);
      return;
    }
  }

  // 2. Selection.
  bool changed = false;
  int noted = -1;
  bool hit = false;
  if (!matrixMode_) {
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
      HStrokeWindow& shape = *list[i];
      if (!hit && Hits(*list[i], p)) {
        hit = true;
        if (!shape.m_bSelected) changed = true;
        shape.m_bSelected = 1;
        noted = shape.m_nWindowId;
      } else {
        shape.m_bSelected = 0;
      }
    }
  }

  // 3. The selected window under the point follows the mouse until the release.
  if (Editable()) {
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
      HStrokeWindow& shape = *list[i];
      if (!shape.m_bSelected || shape.m_points.size() < 2) continue;
      const int code = shape.HitTestHandle(p);
      if (code < 0 || !Bound(HandleGesture(code))) continue;
      shape.m_tracker.m_rect = shape.DefiningRect().Normalized();
      tracking_ = Tracking{&shape, code, p, shape.m_tracker.m_rect, shape.m_tracker.m_rect, changed, noted};
      window_.CaptureMouse();
      window_.Redraw();
      return;
    }
  } else {
    Notify(MFN_WINDOW_SELECTED, 0);
  }

  // 5. Empty place: the sub-cell under the point, and the band of a new window or caption.
  if (matrixMode_ || !hit) {
    if (IsCloud()) {
      window_.Redraw();
      if (noted < 0) Notify(MFN_SHOW_SCREEN_PROPS2, PackPaneTarget(group_, kind_, GetSelectedScreenIndex()));
    } else if (SelectCellAt(p)) {
      window_.Redraw();
      if (noted < 0) Notify(MFN_SHOW_SCREEN_PROPS2, PackPaneTarget(group_, kind_, GetSelectedScreenIndex()));
    }
    const Mode mode = CurrentMode();
    if ((mode == Mode::kCaptions || (mode == Mode::kWindows && Editable())) && Bound(DrawViewGesture::kNewWindow)) {
      window_.CaptureMouse();
      bandStart_ = bandEnd_ = p;
      banding_ = true;
    }
  }
  EndPress(changed, noted);
}

// Steps 6 and 7 of a press: the selected shape goes to the top, and the properties pane hears of the window.
void DrawViewCore::EndPress(bool changed, int notedWindow) {
  if (changed) {
    windows_.MoveWindowToTop(group_, kind_, ListKind(), true);
    if (CurrentMode() == Mode::kWindows) Notify(MFN_LAYOUT_CHANGED, group_);
  }
  if (notedWindow >= 0) Notify(MFN_SHOW_WINDOW_PROPS, PackPaneTarget(group_, kind_, notedWindow));
}

bool DrawViewCore::PressButton(std::size_t index, int button, ShapePoint) {
  ShapeList& list = *list_;
  HStrokeWindow* shape = list[index].get();
  const int noted = shape->m_nWindowId;
  const Mode mode = CurrentMode();
  const int kind = ListKind();
  bool changed = false;
  const DrawViewGestureBinding* binding = TitleBarButtonBinding(kDrawViewGestures, button);
  // Closing is offered even where nothing else may change.
  if (binding && (binding->gesture == DrawViewGesture::kClose || Editable())) {
    const int previous = TakeSelectedIndex();
    shape->m_bSelected = 1;
    switch (binding->gesture) {
      case DrawViewGesture::kClose: {
        CloseShape(*shape);
        const std::size_t before = list.size();
        RemoveFirstSelected();
        changed = list.size() != before;
        if (previous >= 0 && static_cast<std::size_t>(previous) != index) {
          const std::size_t again = static_cast<std::size_t>(previous) > index && changed ? previous - 1 : previous;
          if (again < list.size()) list[again]->m_bSelected = 1;
          Notify(MFN_WINDOW_SELECTED, 0);
        }
        break;
      }
      case DrawViewGesture::kFullScreen: {
        shape->m_rcRestore = shape->m_rcReal;
        const int id = windows_.GetSelectedShapeId(group_, kind_, kind);
        // Both calls are made: raising the window must not keep it from filling the display.
        const bool raised = windows_.MoveWindowToTop(group_, kind_, kind, false) != 0;
        const bool fitted = windows_.FitWindowToScreen(group_, kind_, kind, -1);
        changed = raised || fitted;
        if (mode == Mode::kWindows && Connected()) {
          S_WINDOW_RECT out{};
          if (Vela_FullScreenVelaWindow(WireGroup(), kind_, id, &out, 0)) TakeAppliedRect(*shape, out);
        }
        shape->m_bFullScreen = 1;
        break;
      }
      case DrawViewGesture::kEnlarge: {
        const int id = windows_.GetSelectedShapeId(group_, kind_, kind);
        const bool raised = windows_.MoveWindowToTop(group_, kind_, kind, false) != 0;
        const bool grown = windows_.EnlargeWindowToCells(group_, kind_, kind, -1);
        changed = raised || grown;
        if (mode == Mode::kWindows && Connected()) {
          S_WINDOW_RECT out{};
          if (Vela_EnlargeWindow(WireGroup(), kind_, id, &out, 0)) TakeAppliedRect(*shape, out);
        }
        break;
      }
      case DrawViewGesture::kRestore: {
        windows_.MoveWindowToTop(group_, kind_, kind, false);
        changed = true;
        const int id = windows_.GetSelectedShapeId(group_, kind_, kind);
        S_WINDOW_RECT out{};
        // The controller puts the window back where it was before it was
        // enlarged or filled the screen: the whole rectangle it answers is
        // taken, not its size alone at the window's present corner.
        if (mode == Mode::kWindows && Connected() && Vela_RestoreWindow(WireGroup(), kind_, id, &out, 0)) {
          TakeAppliedRect(*shape, out);
        }
        // Restored, it no longer fills the screen: the next double click fills it again.
        shape->m_bFullScreen = 0;
        break;
      }
      default: break;  // the other gestures are no buttons'
    }
  }
  window_.Redraw();
  if (mode == Mode::kWindows && changed) Notify(MFN_LAYOUT_CHANGED, group_);
  Notify(MFN_SHOW_WINDOW_PROPS, PackPaneTarget(group_, kind_, noted));
  return changed;
}

// What closing a shape tells the controller and the frame: a caption's name
// goes to the frame and the controller takes the caption down; a window is
// closed on the wall. Background pictures are the view's own.
void DrawViewCore::CloseShape(HStrokeWindow& shape) {
  const Mode mode = CurrentMode();
  if (mode == Mode::kCaptions) {
    Shell().PostMainFrameNotify(MainFrameNotice{MFN_CAPTION_CLOSED, NoticeCaption{shape.m_strName, group_, 0}});
  }
  if (mode == Mode::kWindows && Connected()) {
    const int id = IsCloud() ? shape.m_nWindowId : windows_.GetSelectedShapeId(group_, kind_, ListKind());
    Vela_CloseVelaWindow(WireGroup(), kind_, id, 0);
  }
  if (mode == Mode::kCaptions) {
    const std::wstring name = windows_.GetSelectedCaptionName(group_);
    S_OSD_TEXT text;
    std::memset(&text, 0, sizeof text);
    if (!name.empty() && Connected() && SetFieldText(text.Name, name)) Vela_CloseOsdText(WireGroup(), text);
  }
}

void DrawViewCore::TakeAppliedRect(HStrokeWindow& shape, const S_WINDOW_RECT& applied) const {
  const ShapeRect rect{applied.left, applied.top, applied.right, applied.bottom};
  // A reply that names no rectangle leaves the window where the view put it.
  if (rect.Width() <= 0 || rect.Height() <= 0) return;
  shape.m_rcReal = rect;
  PlaceShape(shape, rect);
  shape.m_tracker.m_rect = shape.DefiningRect().Normalized();
}

void DrawViewCore::RemoveFirstSelected() {
  if (ListKind() != 4) {
    windows_.RemoveWindow(group_, kind_, ListKind(), -1);
    return;
  }
  // A cloud view's list is its own: the window manager does not hold it.
  auto selected = std::find_if(list_->begin(), list_->end(), [](const auto& shape) { return shape->m_bSelected; });
  if (selected == list_->end()) return;
  list_->erase(selected);
  CWindowManager::NormalizeZOrder(*list_);
}

// Step 4 of a press: the rectangle a window was moved or resized to, back in
// wall units, snapped to the cells and sent; false when the cell limit refused it.
bool DrawViewCore::FinishTracking(Tracking& tracking) {
  HStrokeWindow& shape = *tracking.shape;
  HStrokeTracker& tracker = shape.m_tracker;
  const ShapeRect t = tracker.m_rect.Normalized();
  const ShapeRect real = shape.m_rcReal;
  const int code = tracking.code;
  int left = Unzoom(t.left, zoom_);
  int right = Unzoom(t.right, zoom_);
  int top = Unzoom(t.top, zoom_);
  int bottom = Unzoom(t.bottom, zoom_);
  // A side handle moves one edge: the other pair stays exactly as stored, whatever the zoom's rounding.
  if (code == HStrokeTracker::kHitTop || code == HStrokeTracker::kHitBottom) {
    left = real.left;
    right = real.right;
  }
  if (code == HStrokeTracker::kHitRight || code == HStrokeTracker::kHitLeft) {
    top = real.top;
    bottom = real.bottom;
  }
  // A move keeps the size.
  if (code == HStrokeTracker::kHitMiddle) {
    right = left + real.Width();
    bottom = top + real.Height();
  }
  const Mode mode = CurrentMode();
  if (mode == Mode::kWindows &&
      windows_.ExceedsWindowLimit(group_, kind_, left, top, right - left, bottom - top, true)) {
    tracker.m_rect = tracking.before;
    return false;
  }
  const bool moving = code == HStrokeTracker::kHitMiddle;
  ShapeRect snapped{left, top, right, bottom};
  if (IsCloud()) {
    windows_.SnapWindowRect(group_, *list_, left, top, right, bottom, snapped, -1, moving, false);
  } else {
    windows_.SnapWindowRect(group_, kind_, ListKind(), left, top, right, bottom, snapped, -1, moving, false);
  }
  // Snapping places the edges the operator dragged; an edge of a resize that
  // did not move on the screen stays where the controller has it (snapped on
  // its own, a window the controller holds on a display's edge would move to
  // the display's border).
  if (!moving) {
    const ShapeRect before = tracking.before.Normalized();
    if (t.left == before.left) snapped.left = real.left;
    if (t.right == before.right) snapped.right = real.right;
    if (t.top == before.top) snapped.top = real.top;
    if (t.bottom == before.bottom) snapped.bottom = real.bottom;
  }
  shape.m_rcReal = snapped;
  tracker.m_rect = ZoomRect(snapped, zoom_);
  const int id = IsCloud() ? shape.m_nWindowId : windows_.GetSelectedShapeId(group_, kind_, ListKind());
  shape.SetFromRect(tracker.m_rect);
  if (mode == Mode::kWindows && Connected()) {
    S_WINDOW_RECT out{};
    if (Vela_MoveVelaWindow(WireGroup(), kind_, id,
                            S_WINDOW_RECT{snapped.left, snapped.top, snapped.right, snapped.bottom}, &out, 1, 1, 0)) {
      TakeAppliedRect(shape, out);
    }
  }
  return true;
}

// --- release, move, double click -------------------------------------------------------------

std::optional<ShapeRect> DrawViewCore::RubberBand() const {
  if (!banding_) return std::nullopt;
  return BandRect(bandStart_, bandEnd_);
}

std::optional<ShapeRect> DrawViewCore::TrackingRect() const {
  if (!tracking_) return std::nullopt;
  return tracking_->current;
}

void DrawViewCore::DropGesture() {
  if (tracking_ && InList(tracking_->shape)) tracking_->shape->m_tracker.m_rect = tracking_->before;
  tracking_.reset();
  banding_ = false;
  pending_.reset();
  rightDrag_.reset();
  if (window_.IsSourceDragShown()) window_.EndSourceDrag();
  if (window_.HasCapture()) window_.ReleaseMouse();
  window_.Redraw();
}

void DrawViewCore::OnLeftUp(ShapePoint p, unsigned droppingDrag) {
  // A press taken before the controller stopped answering ends here without effect.
  if ((tracking_ || banding_ || (pending_ && droppingDrag != 0)) && RefusedForController()) {
    DropGesture();
    return;
  }
  if (tracking_) {
    // The release of a move or resize belongs to it alone.
    Tracking tracking = *tracking_;
    tracking_.reset();
    if (window_.HasCapture()) window_.ReleaseMouse();
    bool changed = tracking.changed;
    if (InList(tracking.shape)) {
      tracking.current = tracking.shape->m_tracker.MoveHandle(tracking.code, tracking.start, p);
      if (!(tracking.current == tracking.before)) {
        tracking.shape->m_tracker.m_rect = tracking.current;
        if (FinishTracking(tracking)) changed = true;
      }
    }
    window_.Redraw();
    EndPress(changed, tracking.notedWindow);
    return;
  }
  if (window_.IsSourceDragShown()) window_.EndSourceDrag();
  rightDrag_.reset();
  Activate();
  if (!list_) {
    pending_.reset();
    return;
  }
  if (window_.HasCapture()) {
    if (banding_) {
      const ShapeRect r{Unzoom(bandStart_.x, zoom_), Unzoom(bandStart_.y, zoom_), Unzoom(p.x, zoom_),
                        Unzoom(p.y, zoom_)};
      const ShapeRect n = r.Normalized();
      if (n.Width() > kMinNewWidth && n.Height() > kMinNewHeight) {
        Shell().PostMainFrameNotify(MainFrameNotice{editCaptions_ ? MFN_EDIT_CAPTION : MFN_NEW_WINDOW,
                                                    NoticeRect{n.left, n.top, n.right, n.bottom}});
      }
    }
    banding_ = false;
    window_.ReleaseMouse();
    window_.Redraw();
  }
  DropPendingSource(p, droppingDrag);
}

void DrawViewCore::DropPendingSource(ShapePoint p, unsigned droppingDrag) {
  if (!pending_) return;
  const Pending pending = *pending_;
  pending_.reset();
  // Only the release that ends the source's own drag drops it; any other
  // release (the drag ended elsewhere, or never began) forgets it.
  if (droppingDrag == 0 || droppingDrag != pending.dragNumber) return;
  ShapeList& list = *list_;
  HStrokeWindow* target = nullptr;
  for (auto& shape : list) {
    shape->m_bSelected = 0;
  }
  for (auto& shape : list) {
    if (!Hits(*shape, p)) continue;
    if (!Connected()) {
      window_.Redraw();
      Shell().ShowMessage(LoadResString(503));
      return;
    }
    if (!target || shape->m_nZIndex > target->m_nZIndex) target = shape.get();
  }
  if (target) {
    target->m_bSelected = 1;
    target->m_nSourceId = static_cast<std::int32_t>(pending.source);
    target->m_strName = pending.name;
  }
  // The release that drops draws nothing by itself: the new selection and source show now.
  window_.Redraw();
  if (!target) return;
  std::wstring name;
  int width = 0, height = 0, cardSource = 0;
  if (cards_.GetVideoName(pending.source, name, width, height, cardSource)) {
    SendChangeVideo(*target, pending.source, name);
    if (CurrentMode() == Mode::kWindows) Notify(MFN_LAYOUT_CHANGED, group_);
  }
}

void DrawViewCore::SendChangeVideo(const HStrokeWindow& window, SOURCE_ID source, const std::wstring& name) const {
  S_WINDOW_PARA record;
  std::memset(&record, 0, sizeof record);
  record.Type = 1;
  record.VideoId = static_cast<int>(source);
  SetFieldText(record.VideoName, name);
  record.WindowId = window.m_nWindowId;
  Vela_ChangeVideo(WireGroup(), kind_, record, 0);
}

void DrawViewCore::OnMouseMove(ShapePoint p) {
  if (rightDrag_ && window_.IsSourceDragShown()) window_.MoveSourceDrag();
  wchar_t position[48];
  std::swprintf(position, std::size(position), L"(%d,%d)", p.x, p.y);
  window_.SetStatusText(position);
  if (tracking_) {
    tracking_->current = tracking_->shape->m_tracker.MoveHandle(tracking_->code, tracking_->start, p);
    window_.Redraw();
    return;
  }
  if (window_.HasCapture() && banding_) {
    bandEnd_ = p;
    window_.Redraw();
    return;
  }
  if (!list_) return;
  ShapeList& list = *list_;
  bool redraw = false;
  const int top = TopmostAt(p);
  for (int i = 0; i < static_cast<int>(list.size()); ++i) {
    HStrokeWindow& shape = *list[i];
    const bool hot = i == top;
    if (shape.IsHot() != hot) redraw = true;
    shape.SetHot(hot);
  }
  const int button = top >= 0 ? list[top]->HitTestSubRect(p) : -1;
  for (int i = 0; i < static_cast<int>(list.size()); ++i) {
    HStrokeWindow& shape = *list[i];
    const int hovered = i == top && button >= 0 ? button : kNoButton;
    if (shape.m_nButtonImage != hovered) redraw = true;
    shape.m_nButtonImage = hovered;
  }
  const DrawViewGestureBinding* hinted = button >= 0 ? TitleBarButtonBinding(kDrawViewGestures, button) : nullptr;
  if (hinted) {
    window_.ShowHint(LoadResString(hinted->hintId), p);
  } else if (window_.IsHintShown()) {
    window_.HideHint();
  }
  if (redraw) window_.Redraw();
}

void DrawViewCore::OnMouseLeave() {
  if (window_.HasCapture()) return;
  if (window_.IsHintShown()) window_.HideHint();
  if (!list_) return;
  bool redraw = false;
  for (auto& shape : *list_) {
    redraw = redraw || shape->IsHot() || shape->m_nButtonImage != kNoButton;
    shape->SetHot(false);
    shape->m_nButtonImage = kNoButton;
  }
  if (redraw) window_.Redraw();
}

void DrawViewCore::OnLeftDoubleClick(ShapePoint p) {
  const Mode mode = CurrentMode();
  if (mode == Mode::kCaptions || matrixMode_ || RefusedForController()) return;
  Activate();
  if (!list_) return;
  ShapeList& list = *list_;
  const int top = TopmostAt(p);
  for (int i = 0; i < static_cast<int>(list.size()); ++i) list[i]->m_bSelected = i == top ? 1 : 0;
  if (top < 0 || !Bound(DrawViewGesture::kFullScreenToggle)) return;
  HStrokeWindow& shape = *list[top];
  const int kind = ListKind();
  windows_.MoveWindowToTop(group_, kind_, kind, false);
  if (!shape.m_bFullScreen) {
    shape.m_rcRestore = shape.m_rcReal;
    windows_.FitWindowToScreen(group_, kind_, kind, -1);
    const int id = windows_.GetSelectedShapeId(group_, kind_, kind);
    if (mode == Mode::kWindows && Connected()) {
      S_WINDOW_RECT out{};
      if (Vela_FullScreenVelaWindow(WireGroup(), kind_, id, &out, 0)) TakeAppliedRect(shape, out);
    }
    shape.m_bFullScreen = 1;
  } else {
    shape.m_rcReal = shape.m_rcRestore;
    PlaceShape(shape, shape.m_rcReal);
    shape.m_bFullScreen = 0;
    const int id = windows_.GetSelectedShapeId(group_, kind_, kind);
    if (mode == Mode::kWindows && Connected()) {
      const ShapeRect& r = shape.m_rcReal;
      S_WINDOW_RECT out{};
      if (Vela_MoveVelaWindow(WireGroup(), kind_, id, S_WINDOW_RECT{r.left, r.top, r.right, r.bottom}, &out, 1, 1, 0)) {
        TakeAppliedRect(shape, out);
      }
    }
  }
  window_.Redraw();
  if (mode == Mode::kWindows) Notify(MFN_LAYOUT_CHANGED, group_);
}

// --- right button -------------------------------------------------------------------------------

void DrawViewCore::OnRightDown(ShapePoint p) {
  if (CurrentMode() != Mode::kWindows || !list_ || !Bound(DrawViewGesture::kSwapSources)) return;
  // The release says it, once.
  if (WaitsForController()) return;
  const int top = TopmostAt(p);
  if (top < 0) return;
  HStrokeWindow& origin = *(*list_)[top];
  rightDrag_ = RightDrag{&origin, static_cast<SOURCE_ID>(origin.m_nSourceId), origin.m_strName};
  window_.BeginSourceDrag(rightDrag_->source, rightDrag_->name);
}

void DrawViewCore::OnRightUp(ShapePoint p) {
  if (CurrentMode() == Mode::kWindows && RefusedForController()) {
    DropGesture();
    return;
  }
  if (rightDrag_) {
    const RightDrag drag = *rightDrag_;
    rightDrag_.reset();
    if (window_.IsSourceDragShown()) window_.EndSourceDrag();
    if (list_ && InList(drag.origin) && !Hits(*drag.origin, p)) {
      SwapSources(p, drag);
      return;
    }
  }
  PlainRightRelease(p);
}

void DrawViewCore::SwapSources(ShapePoint p, const RightDrag& drag) {
  ShapeList& list = *list_;
  HStrokeWindow* target = nullptr;
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    HStrokeWindow& shape = **it;
    // Windows that already show the dragged source are passed over.
    if (Hits(shape, p) && static_cast<SOURCE_ID>(shape.m_nSourceId) != drag.source) {
      target = &shape;
      break;
    }
  }
  if (!target) return;
  HStrokeWindow& origin = *drag.origin;
  const SOURCE_ID targetSource = static_cast<SOURCE_ID>(target->m_nSourceId);
  const std::wstring targetName = target->m_strName;
  target->m_bSelected = 1;
  target->m_nSourceId = static_cast<std::int32_t>(drag.source);
  target->m_strName = drag.name;
  if (Connected()) SendChangeVideo(*target, drag.source, drag.name);
  origin.m_nSourceId = static_cast<std::int32_t>(targetSource);
  origin.m_strName = targetName;
  origin.m_bSelected = 0;
  if (Connected()) SendChangeVideo(origin, targetSource, targetName);
  windows_.MoveWindowToTop(group_, kind_, 0, false);
  window_.Redraw();
  if (Connected()) Vela_RefreshModal(WireGroup(), 0);
  Notify(MFN_LAYOUT_CHANGED, group_);
}

void DrawViewCore::PlainRightRelease(ShapePoint p) {
  if (CurrentMode() != Mode::kWindows) return;
  Activate();
  if (SelectCellAt(p)) window_.Redraw();
  const int top = TopmostAt(p);
  if (top >= 0 && list_) {
    ShapeList& list = *list_;
    for (int i = 0; i < static_cast<int>(list.size()); ++i) list[i]->m_bSelected = i == top ? 1 : 0;
    window_.Redraw();
    window_.ShowContextMenu(DrawViewMenu::kWindow);
    return;
  }
  window_.ShowContextMenu(matrixMode_ ? DrawViewMenu::kScreenMatrix : DrawViewMenu::kScreen);
}

void DrawViewCore::OnCaptureLost() {
  if (tracking_) {
    const Tracking tracking = *tracking_;
    tracking_.reset();
    window_.Redraw();
    EndPress(tracking.changed, tracking.notedWindow);
  }
  banding_ = false;
  window_.Redraw();
}

// --- keys and cursor ---------------------------------------------------------------------------

bool DrawViewCore::OnKeyDown(DrawViewKey key) {
  if (!list_) return false;
  switch (key) {
    case DrawViewKey::kEscape: window_.PassEscapeToParent(); return true;
    case DrawViewKey::kDelete:
      if (RefusedForController()) return true;
      // Each selected shape goes as its close button would take it: windows and captions leave the wall too.
      while (HStrokeWindow* shape = FirstSelected()) {
        CloseShape(*shape);
        const std::size_t before = list_->size();
        RemoveFirstSelected();
        if (list_->size() == before) break;
      }
      window_.Redraw();
      return true;
    case DrawViewKey::kSelectAll:
      for (auto& shape : *list_) shape->m_bSelected = 1;
      window_.Redraw();
      return true;
    case DrawViewKey::kOther: break;
  }
  return false;
}

DrawViewCursor DrawViewCore::CursorAt(ShapePoint p) const {
  if (WaitsForController()) return DrawViewCursor::kWait;
  if (!list_) return DrawViewCursor::kDefault;
  for (auto it = list_->rbegin(); it != list_->rend(); ++it) {
    const HStrokeWindow& shape = **it;
    if (shape.m_points.size() < 2) continue;
    const int code = shape.HitTestHandle(p);
    if (code < 0) continue;
    if (shape.HitTestSubRect(p) >= 0) return DrawViewCursor::kArrow;
    switch (code) {
      case HStrokeTracker::kHitTopLeft:
      case HStrokeTracker::kHitBottomRight: return DrawViewCursor::kSizeNWSE;
      case HStrokeTracker::kHitTopRight:
      case HStrokeTracker::kHitBottomLeft: return DrawViewCursor::kSizeNESW;
      case HStrokeTracker::kHitTop:
      case HStrokeTracker::kHitBottom: return DrawViewCursor::kSizeNS;
      case HStrokeTracker::kHitRight:
      case HStrokeTracker::kHitLeft: return DrawViewCursor::kSizeWE;
      default: return DrawViewCursor::kSizeAll;
    }
  }
  return DrawViewCursor::kDefault;
}
