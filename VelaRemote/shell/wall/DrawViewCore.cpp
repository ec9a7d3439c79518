// The drawing view's state and the operations the main frame, the main view
// and the dispatcher call: shape lists and modes, zoom, the pending source,
// the selected sub-cell and the selected window.
#include "DrawViewCore.h"

#include <algorithm>

#include "AppState.h"
#include "CCardManager.h"
#include "CWindowManager.h"
#include "ControllerCalls.h"
#include "HStrokeWindow.h"
#include "ShellServices.h"
#include "WallZoom.h"

// A cloud view starts outside matrix mode, so its windows can be edited at once; the other kinds
// start in it, and a click selects only display cells until SetMatrixMode(false).
DrawViewCore::DrawViewCore(int group, int kind, float zoom, DrawViewWindow& window, CWindowManager& windows,
                           CCardManager& cards)
    : group_(group),
      kind_(kind),
      zoom_(zoom),
      window_(window),
      windows_(windows),
      cards_(cards),
      matrixMode_(kind != kCloudScreenKind) {}

DrawViewCore::Mode DrawViewCore::CurrentMode() const {
  if (editCaptions_) return Mode::kCaptions;
  if (editBackgrounds_) return Mode::kBackgrounds;
  return Mode::kWindows;
}

// These numbers tell the window manager which of its lists a call means. 4 is the exception: the
// window manager does not hold that list, so callers handle it themselves.
int DrawViewCore::ListKind() const {
  if (editCaptions_) return 2;
  if (editBackgrounds_) return 3;
  return IsCloud() ? 4 : 0;
}

// Captions are never moved or resized here, whereas background pictures can be even in matrix
// mode.
bool DrawViewCore::Editable() const {
  const Mode mode = CurrentMode();
  return (mode == Mode::kWindows && !matrixMode_) || mode == Mode::kBackgrounds;
}

bool DrawViewCore::Connected() const { return TheAppState().ConnectedFlag != 0; }

// Without a connection this is false, as is RefusedForController, so the wall can still be edited
// offline.
bool DrawViewCore::WaitsForController() const {
  const ControllerCalls& calls = ControllerCalls::Instance();
  return Connected() && (calls.Waiting() || calls.NotAnswering());
}

bool DrawViewCore::RefusedForController() const { return Connected() && !ControllerTakesCommands(); }

void DrawViewCore::Notify(int code, std::int64_t value) const {
  Shell().PostMainFrameNotify(MainFrameNotice{code, value});
}

// The view keeps only the pointer, so the list must outlive its use here; null means nothing to
// show. The three setters clear each other's flags, so at most one edit mode is on.
void DrawViewCore::SetWindowShapes(ShapeList* list) {
  editCaptions_ = false;
  editBackgrounds_ = false;
  list_ = list;
  window_.Invalidate();
}

void DrawViewCore::SetCaptionShapes(ShapeList* list) {
  editCaptions_ = true;
  editBackgrounds_ = false;
  list_ = list;
  window_.Invalidate();
}

void DrawViewCore::SetBackgroundShapes(ShapeList* list) {
  editBackgrounds_ = true;
  editCaptions_ = false;
  list_ = list;
  window_.Invalidate();
}

void DrawViewCore::SetZoom(float zoom) {
  zoom_ = zoom;
  window_.Redraw();
}

// A later pick-up replaces an earlier one. DropPendingSource compares the number with that of the
// drag being released and forgets the source when they differ.
void DrawViewCore::SetPendingSource(SOURCE_ID source, const std::wstring& name, unsigned dragNumber) {
  pending_ = Pending{source, name, dragNumber};
}

void DrawViewCore::ClearSelection() {
  if (list_) {
    for (auto& shape : *list_) shape->m_bSelected = 0;
  }
  selectedCell_ = -1;
  window_.Redraw();
}

// Built afresh on each call, so it follows changes of group, zoom and wall layout; callers take it
// once and reuse it within a method.
WallGrid DrawViewCore::Grid() const { return MakeWallGrid(windows_, cards_, group_, kind_, zoom_); }

// With two displays side by side, each split 2 x 2, the (row, column) order is (0,0), (0,1),
// (1,0), (1,1), then (0,2) on the second display.
void DrawViewCore::SelectNextCell() {
  if (IsCloud()) {
    selectedCell_ = 0;
    window_.Invalidate();
    return;
  }
  const WallGrid grid = Grid();
  const int sr = grid.splitRows;
  const int sc = grid.splitCols;
  int row = selectedCell_ < 0 ? 0 : selectedCell_ >> 8;
  int col = selectedCell_ < 0 ? 0 : selectedCell_ & 0xFF;
  if (col % sc != sc - 1) {
    ++col;
  } else if (row % sr != sr - 1) {
    ++row;
    col -= sc - 1;
  } else if (col / sc < grid.cols - 1) {
    ++col;
    // Back to the top sub-row of the same row of displays.
    row -= sr - 1;
  } else {
    col = 0;
    // The row is a display's last sub-row here, so one more is the first sub-row of the displays
    // below.
    row = row / sr < grid.rows - 1 ? row + 1 : 0;
  }
  selectedCell_ = (row << 8) + col;
  window_.Invalidate();
}

// Division by the split finds the display and the remainder finds the sub-cell in it: with a 2 x 2
// split, row 1, column 3 is display row 0, column 1, and sub-cell row 1, column 1. A cloud view
// has no sub-cells, so its answer is the encoder's whole picture.
bool DrawViewCore::GetSelectedCellRect(ShapeRect& out) const {
  if (group_ < 0) return false;
  if (IsCloud()) {
    out = {0, 0, cards_.GetEncoderWidth(group_), cards_.GetEncoderHeight(group_)};
    return true;
  }
  if (selectedCell_ < 0) return false;
  const WallGrid grid = Grid();
  const int row = selectedCell_ >> 8;
  const int col = selectedCell_ & 0xFF;
  return windows_.GetCellRangeRect(group_, kind_, col / grid.splitCols, row / grid.splitRows, col % grid.splitCols,
                                   row % grid.splitRows, out);
}

int DrawViewCore::GetSelectedScreenIndex() const {
  if (IsCloud()) return 0;
  if (selectedCell_ < 0) return -1;
  const WallGrid grid = Grid();
  // Integer division must come before the multiplication. With a 2 x 2 split and three displays
  // per row, sub-cell row 2, column 3 gives 2 / 2 * 3 + 3 / 2 = 4.
  return (selectedCell_ >> 8) / grid.splitRows * grid.cols + (selectedCell_ & 0xFF) / grid.splitCols;
}

bool DrawViewCore::GetScreenCellRect(int index, ShapeRect& out) const {
  const WallGrid grid = Grid();
  if (grid.cols <= 0 || index < 0 || index >= grid.rows * grid.cols) return false;
  out = grid.ScreenRect(index / grid.cols, index % grid.cols);
  return true;
}

// Hit testing runs from the list's end, the top, so with several shapes selected this returns the
// lowest. The list owns the shape, and the pointer dies with its entry.
HStrokeWindow* DrawViewCore::FirstSelected() const {
  if (!list_) return nullptr;
  for (auto& shape : *list_) {
    if (shape->m_bSelected) return shape.get();
  }
  return nullptr;
}

// Compares addresses without reading the shape, so a pointer kept during a gesture can be checked
// even after its shape was removed.
bool DrawViewCore::InList(const HStrokeWindow* shape) const {
  return list_ && std::any_of(list_->begin(), list_->end(), [&](const auto& entry) { return entry.get() == shape; });
}

// Fills the client-pixel points from wall units and leaves m_rcReal alone. Two points are needed
// because Hits ignores a shape with fewer.
void DrawViewCore::PlaceShape(HStrokeWindow& shape, const ShapeRect& wall) const {
  if (shape.m_points.size() < 2) shape.m_points.resize(2);
  shape.SetFromRect({ZoomRound(wall.left, zoom_), ZoomRound(wall.top, zoom_), ZoomRound(wall.right, zoom_),
                     ZoomRound(wall.bottom, zoom_)});
}

// Changes only the view's shape and makes no controller call. m_rcReal is set first because the
// drawn points are derived from it.
bool DrawViewCore::SetSelectedWindow(int x, int y, int width, int height, int source, const std::wstring& name,
                                     int alpha) {
  HStrokeWindow* shape = CurrentMode() == Mode::kWindows ? FirstSelected() : nullptr;
  if (!shape) return false;
  shape->m_rcReal = PlaceRect(x, y, width, height);
  PlaceShape(*shape, shape->m_rcReal);
  shape->m_nSourceId = source;
  shape->m_strName = name;
  shape->m_nAlpha = alpha;
  window_.Redraw();
  return true;
}

bool DrawViewCore::GetSelectedWindow(int& x, int& y, int& width, int& height, int& source, int& alpha,
                                     int& windowId) const {
  const HStrokeWindow* shape = CurrentMode() == Mode::kWindows ? FirstSelected() : nullptr;
  if (!shape) return false;
  x = shape->m_rcReal.left;
  y = shape->m_rcReal.top;
  width = shape->m_rcReal.Width();
  height = shape->m_rcReal.Height();
  source = shape->m_nSourceId;
  alpha = shape->m_nAlpha;
  windowId = shape->m_nWindowId;
  return true;
}

// Unlike GetSelectedWindow this does not check the mode, so while captions or background pictures
// are edited it answers for the selected one of those.
int DrawViewCore::GetSelectedSourceId() const {
  const HStrokeWindow* shape = FirstSelected();
  return shape ? shape->m_nSourceId : -1;
}

int DrawViewCore::GetSelectedWindowId() const {
  const HStrokeWindow* shape = FirstSelected();
  return shape ? shape->m_nWindowId : -1;
}

// PressButton uses the index to select the earlier window again after another one is closed.
int DrawViewCore::TakeSelectedIndex() {
  int index = -1;
  if (!list_) return index;
  for (std::size_t i = 0; i < list_->size(); ++i) {
    if ((*list_)[i]->m_bSelected) index = static_cast<int>(i);
    (*list_)[i]->m_bSelected = 0;
  }
  return index;
}

void DrawViewCore::KeepShapesOnWall() {
  if (!list_ || group_ < 0) return;
  const WallGrid grid = Grid();
  // Widened before multiplying so that a large wall cannot overflow an int.
  const long long wallWidth = static_cast<long long>(grid.screenWidth) * grid.cols;
  const long long wallHeight = static_cast<long long>(grid.screenHeight) * grid.rows;
  const bool windowMode = CurrentMode() == Mode::kWindows;
  for (auto& shape : *list_) {
    ShapeRect& r = shape->m_rcReal;
    // The size is read before any edge is moved, since r refers to the stored rectangle and its
    // width changes with left.
    const int w = r.Width();
    const int h = r.Height();
    // A window ending at or before 64 units from the wall's left edge returns to it: left -1900
    // with width 1920 ends at 20, so left becomes 0. On the right, two 1920-wide displays make
    // 3840, and a left of 3776 or more moves to 1920, the last display's start.
    if (r.right < 65) r.left = 0;
    if (r.bottom < 65) r.top = 0;
    // A screen without displays has no last column or row to come back to.
    if (grid.cols > 0 && r.left >= wallWidth - 64) r.left = (grid.cols - 1) * grid.screenWidth;
    if (grid.rows > 0 && r.top >= wallHeight - 64) r.top = (grid.rows - 1) * grid.screenHeight;
    r = PlaceRect(r.left, r.top, w, h);
    PlaceShape(*shape, r);
    if (windowMode) shape->m_bShowButtons = 1;
  }
}
