// Where a window may stand on a screen and where exactly it ends up: cells
// under a point, the per-cell window limit, snapping, fitting and growing to
// the grid, and making, finding and removing window shapes.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "CCardManager.h"
#include "CWindowManager.h"
#include "GlobalHelpers.h"
#include "RefusedNames.h"
#include "ShellServices.h"

namespace {

// How many cells a size comes to: w / cell, rounded up when the remainder is
// above half a cell.
int RoundedCells(int w, int cell) {
  int n = w / cell;
  if (w % cell > cell / 2) ++n;
  return n;
}

}  // namespace

ShapeList* CWindowManager::ListFor(int g, int s, int kind) {
  if (g != 0) return nullptr;
  switch (kind) {
    case 0:
    case 1:
      return s >= 0 && s < kScreenCount ? &group_.windowShapes[s] : nullptr;
    case 2:
      return &group_.captionShapes;
    case 3:
      return &group_.backgroundShapes;
    default:
      return nullptr;
  }
}

HStrokeWindow* CWindowManager::FindShape(ShapeList& list, int number) {
  for (auto& shape : list) {
    if (number < 0 ? shape->m_bSelected != 0 : shape->m_nWindowId == number) return shape.get();
  }
  return nullptr;
}

// --- cells under points ------------------------------------------------------------------

void CWindowManager::CustomIndexAt(int coordinate, double zoom, int count, const std::array<int, 20>& sizes,
                                   int& index, int& start) const {
  index = 0;
  start = 0;
  if (CustomSize(sizes, 0) * zoom > coordinate) return;
  double running = 0;
  for (int i = 1; i < count; ++i) {
    running = std::trunc(running + CustomSize(sizes, i - 1) * zoom);
    index = i;
    start = static_cast<int>(running);
    if (coordinate >= running && coordinate < running + CustomSize(sizes, i) * zoom) return;
  }
}

void CWindowManager::PointToCell(int g, int x, int y, double zoom, int rows, int cols, int& row, int& col) const {
  if (g != 0) return;
  int start;
  CustomIndexAt(x, zoom, cols, group_.customWidths, col, start);
  CustomIndexAt(y, zoom, rows, group_.customHeights, row, start);
}

void CWindowManager::PointToSubCell(int g, int x, int y, double zoom, int rows, int cols, int splitRows,
                                    int splitCols, int& subRow, int& subCol) const {
  if (g != 0) return;
  splitRows = std::max(splitRows, 1);
  splitCols = std::max(splitCols, 1);
  int col, colStart, row, rowStart;
  CustomIndexAt(x, zoom, cols, group_.customWidths, col, colStart);
  CustomIndexAt(y, zoom, rows, group_.customHeights, row, rowStart);
  // A cell narrower than its split has one sub-cell's width of 0: everything in it is its first.
  const int subWidth = static_cast<int>(std::trunc(GetCustomColWidth(g, col) * zoom / splitCols));
  const int subHeight = static_cast<int>(std::trunc(GetCustomRowHeight(g, row) * zoom / splitRows));
  subCol = (subWidth > 0 ? (x - colStart) / subWidth : 0) + col * splitCols;
  subRow = (subHeight > 0 ? (y - rowStart) / subHeight : 0) + row * splitRows;
}

int CWindowManager::GetSubColX(int g, int k) const {
  if (g != 0) return 0;
  const int split = std::max(GetSplitCols(g, kMainScreen), 1);
  const int c = k / split;
  return SumColWidths(g, c) + GetCustomColWidth(g, c) * (k % split) / split;
}

int CWindowManager::GetSubRowY(int g, int k) const {
  if (g != 0) return 0;
  const int split = std::max(GetSplitRows(g, kMainScreen), 1);
  const int r = k / split;
  return SumRowHeights(g, r) + GetCustomRowHeight(g, r) * (k % split) / split;
}

bool CWindowManager::GetCellRangeRect(int g, int s, int col, int row, int subCol, int subRow, ShapeRect& out) const {
  if (!ValidScreen(g, s)) return false;
  const int splitCols = std::max(GetSplitCols(g, s), 1);
  const int splitRows = std::max(GetSplitRows(g, s), 1);
  const bool custom = IsCustomMode(g);
  const int pictureWidth = custom ? GetCustomColWidth(g, col) : GetScreenWidth(g, s, false);
  const int pictureHeight = custom ? GetCustomRowHeight(g, row) : GetScreenHeight(g, s, false);
  const int subWidth = pictureWidth / splitCols;
  const int subHeight = pictureHeight / splitRows;
  // The last sub-cell takes what the division left over.
  const int width = subCol == splitCols - 1 ? pictureWidth - subWidth * (splitCols - 1) : subWidth;
  const int height = subRow == splitRows - 1 ? pictureHeight - subHeight * (splitRows - 1) : subHeight;
  int x, y;
  if (custom) {
    x = SumColWidths(g, col) + subWidth * subCol;
    y = SumRowHeights(g, row) + subHeight * subRow;
  } else {
    x = GetBorderH(g, s) + CellWidth(g, s) * col + subWidth * subCol;
    y = GetBorderV(g, s) + CellHeight(g, s) * row + subHeight * subRow;
  }
  out = {x, y, x + width, y + height};
  return true;
}

// --- the per-cell window limit ------------------------------------------------------------

int CWindowManager::CountWindowsOn(int s, const ShapeRect& cell, bool skipSelected) const {
  int count = 0;
  for (const auto& shape : group_.windowShapes[s]) {
    if (skipSelected && shape->m_bSelected) continue;
    const ShapeRect& r = shape->m_rcReal;
    // Touching edges do not overlap.
    if (r.bottom > cell.top && r.top < cell.bottom && r.right > cell.left && r.left < cell.right) ++count;
  }
  return count;
}

void CWindowManager::PostWindowLimitLine() {
  PostLogLine(LoadResString(528) + std::to_wstring(kWindowsPerCell) + L"!");
}

void CWindowManager::PostLogLine(const std::wstring& message) {
  PostErrorLogLine(message, clock_ ? clock_() : std::chrono::system_clock::now());
}

void CWindowManager::PostUnstorablePictureLine(const std::wstring& text) {
  constexpr unsigned kUnstorablePictureText = 577;
  PostLogLine(LoadResString(kUnstorablePictureText) + OnOneLine(text));
}

bool CWindowManager::ExceedsWindowLimit(int g, int s, int left, int top, int width, int height, bool skipSelected) {
  if (!ValidScreen(g, s)) return false;
  // Rectangles typed into the properties pane or read from layout files may hold any numbers.
  const ShapeRect place = PlaceRect(left, top, width, height);
  left = place.left;
  top = place.top;
  width = place.Width();
  height = place.Height();
  const int cols = group_.phyCols[s];
  const int rows = group_.phyRows[s];
  int c0, c1, r0, r1;
  int cw = 0, ch = 0;
  const bool custom = IsCustomGrid(g, s);
  if (custom) {
    PointToCell(g, left, top, 1.0, rows, cols, r0, c0);
    PointToCell(g, left + width, top + height, 1.0, rows, cols, r1, c1);
  } else {
    cw = CellWidth(g, s);
    ch = CellHeight(g, s);
    // A screen without cells (not enabled, or no video mode) holds no windows to count.
    if (cw <= 0 || ch <= 0) return false;
    const int b = GetBorderH(g, s);
    const int bv = GetBorderV(g, s);
    // The border shrinks the window on each side and the one-unit margin keeps
    // a window that only touches a cell out of it.
    c0 = (left + b + 1) / cw;
    c1 = (left - b + width - 1) / cw;
    r0 = (top + bv + 1) / ch;
    r1 = (top - bv + height - 1) / ch;
  }
  // Only cells of the grid are display cells.
  c0 = std::max(c0, 0);
  r0 = std::max(r0, 0);
  c1 = std::min(c1, cols - 1);
  r1 = std::min(r1, rows - 1);
  for (int c = c0; c <= c1; ++c) {
    for (int r = r0; r <= r1; ++r) {
      ShapeRect cell = custom ? GetCustomCellRect(g, r, c) : ShapeRect{c * cw, r * ch, (c + 1) * cw, (r + 1) * ch};
      if (CountWindowsOn(s, cell, skipSelected) >= kWindowsPerCell) {
        PostWindowLimitLine();
        return true;
      }
    }
  }
  return false;
}

// --- snapping, fitting, growing ------------------------------------------------------------

namespace {

// One axis of the uniform grid: position x and size w against cells of size
// `cell` with border `border`, `count` cells, `far` the right (bottom) edge
// the caller asked for.
void SnapUniformAxis(int& x, int& w, int far, int cell, int border, int count, int distance, bool keepSize) {
  if (far <= distance) x = 0;
  const int n = RoundedCells(w, cell);
  if (std::abs(w - n * cell) < distance + 2 * border) w = n * cell - 2 * border;
  if (x >= cell * count - distance) x = (count - 1) * cell;
  const int m = x % cell;
  int delta = 0;
  if (m - border < distance && m > -distance) {
    delta = border - m;
  } else if (cell - m - border < distance) {
    delta = cell - m + border;
  }
  x += delta;
  // A resize keeps the right edge where it was; step 5 snaps it on its own.
  if (!keepSize) w -= delta;
  const int r = (x + w) % cell;
  if (r - border < distance) {
    if (keepSize) {
      x -= r + border;
    } else {
      w -= r + border;
    }
  } else if (cell - r - border < distance) {
    if (keepSize) {
      x += cell - r - border;
    } else {
      w += cell - r - border;
    }
  }
}

// Edges from a view or the properties pane may hold any numbers.
void ClampEdges(int& left, int& top, int& right, int& bottom) {
  left = ClampCoordinate(left);
  top = ClampCoordinate(top);
  right = ClampCoordinate(right);
  bottom = ClampCoordinate(bottom);
}

// Moves an edge onto `start` when it lies closer than `distance`; true when it did.
bool SnapToStart(int& value, int start, int distance) {
  if (std::abs(value - start) < distance) {
    value = start;
    return true;
  }
  return false;
}

}  // namespace

bool CWindowManager::SnapWindowRect(int g, int s, int kind, int left, int top, int right, int bottom, ShapeRect& out,
                                    int number, bool keepSize, bool fine) {
  ShapeList* list = ListFor(g, s, kind);
  HStrokeWindow* shape = list ? FindShape(*list, number) : nullptr;
  if (shape == nullptr) return false;
  const int d = fine ? kFineSnapDistance : kSnapDistance;
  ClampEdges(left, top, right, bottom);
  int x = left, y = top, w = right - left, h = bottom - top;
  // Captions and pictures may be snapped on any screen number; one outside
  // the four has no cells to snap to.
  const int cols = GetPhyScreenCols(g, s);
  const int rows = GetPhyScreenRows(g, s);

  if (IsCustomGrid(g, s)) {
    int rA, cA, rB, cB;
    PointToCell(g, left, top, 1.0, rows, cols, rA, cA);
    PointToCell(g, right, bottom, 1.0, rows, cols, rB, cB);
    const int totalWidth = SumColWidths(g, cols);
    const int totalHeight = SumRowHeights(g, rows);
    if (right <= d) x = 0;
    if (bottom <= d) y = 0;
    if (x >= totalWidth - d) x = totalWidth - w;
    if (y >= totalHeight - d) y = totalHeight - h;
    if (std::abs(w - totalWidth) < d) w = totalWidth;
    if (std::abs(h - totalHeight) < d) h = totalHeight;
    const bool leftSnapped =
        SnapToStart(x, SumColWidths(g, cA), d) || (cA + 1 <= cols && SnapToStart(x, SumColWidths(g, cA + 1), d));
    const bool topSnapped =
        SnapToStart(y, SumRowHeights(g, rA), d) || (rA + 1 <= rows && SnapToStart(y, SumRowHeights(g, rA + 1), d));
    const int e = SumColWidths(g, cB);
    const bool rightSnapped = SnapToStart(right, e, d) || SnapToStart(right, e + GetCustomColWidth(g, cB), d);
    const int f = SumRowHeights(g, rB);
    const bool bottomSnapped = SnapToStart(bottom, f, d) || SnapToStart(bottom, f + GetCustomRowHeight(g, rB), d);
    if (rightSnapped) {
      if (leftSnapped) {
        w = right - x;
      } else {
        x = right - w;
      }
    }
    if (bottomSnapped) {
      if (topSnapped) {
        h = bottom - y;
      } else {
        y = bottom - h;
      }
    }
  } else {
    const int cw = CellWidth(g, s);
    const int ch = CellHeight(g, s);
    // Without cells there is nothing to snap to.
    if (cw > 0 && cols > 0) SnapUniformAxis(x, w, right, cw, GetBorderH(g, s), cols, d, keepSize);
    if (ch > 0 && rows > 0) SnapUniformAxis(y, h, bottom, ch, GetBorderV(g, s), rows, d, keepSize);
  }
  out = {x, y, x + w, y + h};
  shape->m_rcReal = out;
  return true;
}

bool CWindowManager::SnapWindowRect(int encoderIndex, ShapeList& list, int left, int top, int right, int bottom,
                                    ShapeRect& out, int number, bool keepSize, bool fine) {
  HStrokeWindow* shape = FindShape(list, number);
  const CCardManager& cards = TheCardManager();
  const int cw = cards.GetEncoderWidth(encoderIndex);
  const int ch = cards.GetEncoderHeight(encoderIndex);
  // Without the encoder's picture there is no cell to snap to.
  if (shape == nullptr || cw <= 0 || ch <= 0) return false;
  const int d = fine ? kFineSnapDistance : kSnapDistance;
  ClampEdges(left, top, right, bottom);
  int x = left, y = top, w = right - left, h = bottom - top;
  SnapUniformAxis(x, w, right, cw, 0, 1, d, keepSize);
  SnapUniformAxis(y, h, bottom, ch, 0, 1, d, keepSize);
  out = {x, y, x + w, y + h};
  shape->m_rcReal = out;
  return true;
}

bool CWindowManager::MoveWindow(int g, int s, int number, const ShapeRect& dragged, bool keepSize, bool setTopMost) {
  ShapeList* list = ListFor(g, s, 0);
  HStrokeWindow* shape = list ? FindShape(*list, number) : nullptr;
  if (shape == nullptr) return false;
  const ShapeRect old = shape->m_rcReal;
  // The window being moved is the selected one and does not count against its own cell.
  shape->m_bSelected = 1;
  const ShapeRect r = ShapeRect{ClampCoordinate(dragged.left), ClampCoordinate(dragged.top),
                                ClampCoordinate(dragged.right), ClampCoordinate(dragged.bottom)}
                          .Normalized();
  if (ExceedsWindowLimit(g, s, r.left, r.top, r.Width(), r.Height(), true)) return false;
  ShapeRect snapped;
  SnapWindowRect(g, s, 0, r.left, r.top, r.right, r.bottom, snapped, shape->m_nWindowId, keepSize, false);
  S_WINDOW_RECT applied{};
  if (!Vela_MoveVelaWindow(g + 1, s, shape->m_nWindowId, {snapped.left, snapped.top, snapped.right, snapped.bottom},
                           &applied, setTopMost ? 1 : 0, 0, 0)) {
    shape->m_rcReal = old;
    return false;
  }
  shape->m_rcReal = {applied.left, applied.top, applied.right, applied.bottom};
  return true;
}

bool CWindowManager::FitWindowToScreen(int g, int s, int kind, int number) {
  ShapeList* list = ListFor(g, s, kind);
  HStrokeWindow* shape = list ? FindShape(*list, number) : nullptr;
  if (shape == nullptr || !ValidScreen(g, s)) return false;
  const int cols = group_.phyCols[s];
  const int rows = group_.phyRows[s];
  ShapeRect r;
  if (IsCustomMode(g)) {
    r = {0, 0, SumColWidths(g, cols), SumRowHeights(g, rows)};
  } else {
    const int b = GetBorderH(g, s);
    const int bv = GetBorderV(g, s);
    r = {b, bv, CellWidth(g, s) * cols - b, CellHeight(g, s) * rows - bv};
  }
  // A screen without displays has nothing to cover.
  if (r.IsEmpty()) return false;
  if (ExceedsWindowLimit(g, s, r.left, r.top, r.Width(), r.Height(), true)) return false;
  shape->m_rcReal = r;
  return true;
}

namespace {

// A value within 16 units below a cell boundary moves onto it.
int PullToBoundary(int value, int cell) {
  const int rest = value % cell;
  return rest > 0 && cell - rest < 16 ? value + cell - rest : value;
}

}  // namespace

bool CWindowManager::EnlargeWindowToCells(int g, int s, int kind, int number) {
  ShapeList* list = ListFor(g, s, kind);
  HStrokeWindow* shape = list ? FindShape(*list, number) : nullptr;
  if (shape == nullptr || !ValidScreen(g, s)) return false;
  const ShapeRect old = shape->m_rcReal;
  const int cols = group_.phyCols[s];
  const int rows = group_.phyRows[s];
  const int splitCols = std::max(GetSplitCols(g, s), 1);
  const int splitRows = std::max(GetSplitRows(g, s), 1);
  ShapeRect r;
  if (IsCustomMode(g)) {
    int sr1, sc1, sr2, sc2;
    PointToSubCell(g, old.left + 1, old.top + 1, 1.0, rows, cols, splitRows, splitCols, sr1, sc1);
    PointToSubCell(g, old.right - 1, old.bottom - 1, 1.0, rows, cols, splitRows, splitCols, sr2, sc2);
    // An edge already on a sub-cell edge grows by one more sub-cell.
    if (sc1 > 0 && GetSubColX(g, sc1) == old.left) --sc1;
    if (sr1 > 0 && GetSubRowY(g, sr1) == old.top) --sr1;
    if (sc2 + 1 < cols * splitCols && GetSubColX(g, sc2 + 1) == old.right) ++sc2;
    if (sr2 + 1 < rows * splitRows && GetSubRowY(g, sr2 + 1) == old.bottom) ++sr2;
    ShapeRect first, last;
    GetCellRangeRect(g, s, sc1 / splitCols, sr1 / splitRows, sc1 % splitCols, sr1 % splitRows, first);
    GetCellRangeRect(g, s, sc2 / splitCols, sr2 / splitRows, sc2 % splitCols, sr2 % splitRows, last);
    r = {std::min(first.left, last.left), std::min(first.top, last.top), std::max(first.right, last.right),
         std::max(first.bottom, last.bottom)};
  } else {
    const int cw = CellWidth(g, s);
    const int ch = CellHeight(g, s);
    const int sw = cw / splitCols;
    const int sh = ch / splitRows;
    if (sw <= 0 || sh <= 0) return false;
    const int b = GetBorderH(g, s);
    const int bv = GetBorderV(g, s);
    // Each border is taken once on each side, the same way across and down.
    r.left = PullToBoundary((old.left - b - 1) / sw * sw, cw);
    r.right = std::min(PullToBoundary((b + old.right + sw + 1) / sw * sw, cw), cw * cols);
    r.top = PullToBoundary((old.top - bv - 1) / sh * sh, ch);
    r.bottom = std::min(PullToBoundary((bv + old.bottom + sh + 1) / sh * sh, ch), ch * rows);
    if (r.left % cw == 0) r.left += b;
    if (r.top % ch == 0) r.top += bv;
    if (r.right % cw == 0) r.right -= b;
    if (r.bottom % ch == 0) r.bottom -= bv;
  }
  if (ExceedsWindowLimit(g, s, r.left, r.top, r.Width(), r.Height(), true)) return false;
  shape->m_rcReal = r;
  return true;
}

// --- making, finding and removing shapes -------------------------------------------------

bool CWindowManager::GetFreeShapeId(int g, int s, int kind, int& number) {
  ShapeList* list = ListFor(g, s, kind);
  if (list == nullptr) return false;
  int candidate = 1;
  while (std::any_of(list->begin(), list->end(), [&](const auto& shape) { return shape->m_nWindowId == candidate; })) {
    ++candidate;
  }
  number = candidate;
  return true;
}

int CWindowManager::GetSelectedShapeId(int g, int s, int kind) {
  ShapeList* list = ListFor(g, s, kind);
  HStrokeWindow* shape = list ? FindShape(*list, -1) : nullptr;
  return shape ? shape->m_nWindowId : 0;
}

bool CWindowManager::ReplaceInList(ShapeList& list, int number, std::unique_ptr<HStrokeWindow>& shape) {
  for (auto& slot : list) {
    if (slot->m_nWindowId == number) {
      shape->m_nZIndex = slot->m_nZIndex;
      slot = std::move(shape);
      return true;
    }
  }
  return false;
}

std::uint32_t CWindowManager::RandomWindowColour() {
  // Each channel between 64 and 256 (kept to 8 bits), so windows stand apart from a dark wall.
  std::uint32_t colour = 0;
  for (int i = 0; i < 3; ++i) {
    const int value = random_ ? random_() : std::rand();
    colour = (colour << 8) | static_cast<std::uint32_t>((std::abs(value % 193) + 64) % 256);
  }
  return colour;
}

bool CWindowManager::AddWindow(int g, int s, int kind, int number, const WindowDescription& d) {
  ShapeList* list = ListFor(g, s, kind);
  if (list == nullptr) return false;
  if (ExceedsWindowLimit(g, s, d.left, d.top, d.width, d.height, false)) return false;
  auto shape = std::make_unique<HStrokeWindow>();
  shape->m_nPenStyle = 0;
  shape->m_nPenWidth = 1;
  shape->m_nKind = kShapeWindow;
  if (number < 0) GetFreeShapeId(g, s, kind, number);
  shape->m_nWindowId = number;
  shape->m_crPenColor = RandomWindowColour();
  shape->m_nZIndex = static_cast<int>(list->size()) + 1;
  shape->m_strName = d.name;
  shape->m_strPicture = d.pictureFile;
  shape->m_nSourceId = d.sourceId;
  shape->m_nAlpha = d.alpha;
  shape->m_nVideoWidth = d.videoWidth;
  shape->m_nVideoHeight = d.videoHeight;
  // A caption's "picture" is its text (the controller's, when the wall's
  // captions are read back), never a file to open.
  if (!d.pictureFile.empty() && kind != HStrokeWindow::kContentPictureName) shape->LoadPicture(d.pictureFile);
  shape->m_nContentMode = kind;
  if (kind == 1) {
    shape->m_strUrl = d.url;
    shape->m_nTransferMode = d.transferMode;
  }
  const ShapeRect place = PlaceRect(d.left, d.top, d.width, d.height);
  shape->AddPoint({place.left, place.top});
  shape->AddPoint({place.right, place.bottom});
  shape->m_tracker.m_rect = place;
  shape->m_rcReal = place;
  shape->m_bSelected = 1;
  if ((kind == 0 || kind == 1) && ReplaceInList(*list, number, shape)) return true;
  list->push_back(std::move(shape));
  return true;
}

bool CWindowManager::ReplaceShapeById(int g, int s, int number, std::unique_ptr<HStrokeWindow> shape) {
  if (!ValidScreen(g, s) || !shape) return false;
  return ReplaceInList(group_.windowShapes[s], number, shape);  // when false, the new shape is deleted
}

bool CWindowManager::RemoveWindow(int g, int s, int kind, int number) {
  ShapeList* list = ListFor(g, s, kind);
  HStrokeWindow* shape = list ? FindShape(*list, number) : nullptr;
  if (shape == nullptr) return false;
  std::erase_if(*list, [&](const auto& entry) { return entry.get() == shape; });
  NormalizeZOrder(*list);
  return true;
}

HStrokeWindow* CWindowManager::FindWindowById(int number, int& g, int& s) {
  for (int screen = 0; screen < kScreenCount; ++screen) {
    for (auto& shape : group_.windowShapes[screen]) {
      if (shape->m_nWindowId == number) {
        g = 0;
        s = screen;
        return shape.get();
      }
    }
  }
  return nullptr;
}

int CWindowManager::RemoveWindowsInRect(int g, int s, const ShapeRect& rect) {
  if (!ValidScreen(g, s)) return 0;
  return static_cast<int>(std::erase_if(group_.windowShapes[s], [&](const auto& shape) {
    // The rectangle on the wall: the drawn points are at the zoom of the view that placed them.
    return shape->m_rcReal.Intersects(rect);
  }));
}

bool CWindowManager::CaptionIntersects(int g, const ShapeRect& rect) const {
  if (g != 0) return false;
  return std::any_of(group_.captionShapes.begin(), group_.captionShapes.end(),
                     [&](const auto& caption) { return caption->m_rcReal.Intersects(rect); });
}

std::wstring CWindowManager::GetSelectedCaptionName(int g) const {
  if (g != 0) return {};
  for (const auto& caption : group_.captionShapes) {
    if (caption->m_bSelected) return caption->m_strName;
  }
  return {};
}

void CWindowManager::SetSelectedCaptionsText(int g, const std::wstring& text) {
  if (g != 0) return;
  for (auto& caption : group_.captionShapes) {
    if (caption->m_bSelected) caption->m_strPicture = text;
  }
}
