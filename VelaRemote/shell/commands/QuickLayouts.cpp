/*
 * Lays out grids of windows in one step, either over a whole screen of the wall or over a single
 * display. QuickWindow replaces the windows that are there, while QuickTemplate adds to them and
 * so has to find free identifiers. Both reduce the chosen sources to those with a name, compute
 * the rectangles, and build a shape and a controller record for each rectangle, dealing the
 * sources out again from the first when they run short. The records then go to the controller in
 * one call, and the rectangles it answers with are written back into the shapes, matched by window
 * identifier.
 */
#include "QuickLayouts.h"

#include <cstring>
#include <cwchar>
#include <memory>
#include <set>

#include "CCardManager.h"
#include "CIpCamManager.h"
#include "CWindowManager.h"
#include "DataFolder.h"
#include "HStrokeWindow.h"
#include "LibraryRecords.h"
#include "MainFrameNotify.h"
#include "ShellServices.h"

namespace {

// The list of shapes of a category: 2 captions, 3 background pictures, else screen k's windows.
ShapeList* ShapesOf(CWindowManager& windows, int g, int k, int category) {
  // Captions and background pictures belong to the group as a whole, so k matters only for
  // windows. Callers must expect a null list.
  if (category == 2) return windows.GetCaptionShapes(g);
  return category == 3 ? windows.GetBackgroundShapes(g) : windows.GetScreenWindowShapes(g, k);
}

// One source of a quick layout as the controller is told of it.
struct QuickSource {
  SOURCE_ID source;
  // Serves as a pattern: it is copied for each window the source fills, and the copy gets its own
  // WindowId.
  S_WINDOW_PARA record;
  std::wstring name;
  int width = 0;
  int height = 0;
};

// The chosen sources the card manager can name, in their order. One it cannot
// name (an input without a signal) gets no place at all: an empty entry in a
// quick layout makes the controller refuse the whole layout.
std::vector<QuickSource> NamedSources(const WallModel& wall, const std::vector<SOURCE_ID>& sources) {
  std::vector<QuickSource> named;
  for (SOURCE_ID source : sources) {
    QuickSource entry{source, {}, {}};
    std::memset(&entry.record, 0, sizeof entry.record);
    int cardSource = 0;
    // The value -1 marks no source and is dropped before the card manager is asked.
    if (static_cast<int>(source) == -1 ||
        !wall.cards.GetVideoName(source, entry.name, entry.width, entry.height, cardSource)) {
      continue;
    }
    S_WINDOW_PARA& record = entry.record;
    record.Type = cardSource;
    SetFieldText(record.VideoName, entry.name);
    SetFieldText(record.WindowName, entry.name);
    IP_CAM_PARA camera;
    // A camera comes from the card manager as 0 but is sent as Type 1 with its identifier. A
    // source of another kind, or a 0 that is no known camera, keeps cardSource as its Type and a
    // VideoId of 0.
    if (cardSource == 0 && wall.cameras.FindCamera(static_cast<int>(source), camera)) {
      record.Type = 1;
      record.VideoId = static_cast<int>(source);
    } else if (cardSource == 1) {
      record.VideoId = static_cast<int>(source);
    }
    named.push_back(std::move(entry));
  }
  return named;
}

// Each window of a quick layout takes the rectangle the controller answers it
// put the window in; a rectangle it did not name leaves the window as placed.
void TakePlacedRects(CWindowManager& windows, int g, int k, int category, const std::vector<S_WINDOW_PARA>& records,
                     const S_WINDOW_RECT* placed) {
  // Entry i of placed answers records[i], so placed must hold at least as many entries as there
  // are records.
  ShapeList* list = ShapesOf(windows, g, k, category);
  if (!placed || !list) return;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const ShapeRect rect{placed[i].left, placed[i].top, placed[i].right, placed[i].bottom};
    if (rect.Width() <= 0 || rect.Height() <= 0) continue;
    for (auto& shape : *list) {
      // Matched by identifier, not by position: the list may hold older shapes, and a shape
      // refused at the window limit is missing from it. Such a record finds no match and changes
      // nothing.
      if (shape->m_nWindowId == records[i].WindowId) shape->m_rcReal = rect;
    }
  }
}

// The identifiers no shape of a list holds, lowest first. Each is handed out
// once, also when the window manager refuses its shape at a display's window
// limit: the controller still gets a window of its own for it.
class FreeShapeIds {
 public:
  FreeShapeIds(CWindowManager& windows, int g, int k, int category) {
    // The identifiers are gathered once, at the start; without a list, none count as used and
    // numbering begins at 1.
    ShapeList* list = ShapesOf(windows, g, k, category);
    for (std::size_t i = 0; list && i < list->size(); ++i) used_.insert((*list)[i]->m_nWindowId);
  }
  // With 1, 2 and 4 in use, the calls give 3, 5, 6. As next_ only grows, an identifier handed out
  // need not be added to used_.
  int Next() {
    while (used_.count(next_)) ++next_;
    return next_++;
  }

 private:
  std::set<int> used_;
  int next_ = 1;
};

// Offsets of `count` equal parts of `length` from `start`; the last part ends at start + length.
std::vector<int> Splits(int start, int length, int count) {
  // Gives count + 1 edges, so part i runs from edge i to edge i + 1. Division drops the remainder,
  // and the last part takes it: 1000 in 3 parts gives 0, 333, 666, 1000, the last being 334 wide.
  // A count below 1 must be ruled out by the caller.
  std::vector<int> edges;
  const int part = length / count;
  for (int i = 0; i < count; ++i) edges.push_back(start + i * part);
  edges.push_back(start + length);
  return edges;
}

}  // namespace

WindowDescription SourceWindowShape(SOURCE_ID source, const std::wstring& name, const ShapeRect& rect, int videoWidth,
                                    int videoHeight) {
  WindowDescription d;
  d.name = name;
  // The source's snapshot stands in until the wall shows the source.
  d.pictureFile = DataFilePath(DataSubfolder::Snapshots(), DataFileName(L"Video") + static_cast<int>(source) + L".jpg");
  d.sourceId = static_cast<int>(source);
  // The rectangle's edges become a corner and a size. The video size is kept apart from it, since
  // a window need not have the size of its source's picture.
  d.left = rect.left;
  d.top = rect.top;
  d.width = rect.Width();
  d.height = rect.Height();
  d.alpha = 256;
  d.videoWidth = videoWidth;
  d.videoHeight = videoHeight;
  return d;
}

// Gives the rectangle of one display, its index counted row by row from 0, or nothing if the
// screen has no such display. Callers also use that answer as their check of the index.
std::optional<ShapeRect> DisplayRect(const CWindowManager& windows, int g, int k, int index, bool withBorders) {
  const int columns = windows.GetPhyScreenCols(g, k);
  const int rows = windows.GetPhyScreenRows(g, k);
  if (columns < 1 || rows < 1 || index < 0 || index >= columns * rows) return std::nullopt;
  const int column = index % columns;
  const int row = index / columns;
  // In custom mode columns and rows can differ in size, so the edges are sums of those before and
  // not multiples of one size. This applies to screen 0 alone.
  if (k == 0 && windows.IsCustomMode(g)) {
    // Custom displays have no borders.
    const int left = windows.SumColWidths(g, column);
    const int top = windows.SumRowHeights(g, row);
    return ShapeRect{left, top, left + windows.GetCustomColWidth(g, column), top + windows.GetCustomRowHeight(g, row)};
  }
  const int width = windows.GetScreenWidth(g, k, true);
  const int height = windows.GetScreenHeight(g, k, true);
  // With 4 columns of displays 1920 by 1080, index 6 is column 2, row 1, and gives 3840, 1080,
  // 5760, 2160.
  const ShapeRect rect{column * width, row * height, (column + 1) * width, (row + 1) * height};
  if (withBorders) return rect;
  const int bh = windows.GetBorderH(g, k);
  const int bv = windows.GetBorderV(g, k);
  // The border comes off on both sides, so the result is narrower by twice bh and lower by twice
  // bv.
  return ShapeRect{rect.left + bh, rect.top + bv, rect.right - bh, rect.bottom - bv};
}

// Splits the whole wall into columns by rows, listed row by row from the top left. Without usable
// counts or a usable area the list is empty, which QuickWindow takes as a reason to leave the wall
// alone.
std::vector<ShapeRect> QuickWindowRects(const CWindowManager& windows, int g, int k, int columns, int rows) {
  const int screenColumns = windows.GetPhyScreenCols(g, k);
  const int screenRows = windows.GetPhyScreenRows(g, k);
  if (columns < 1 || rows < 1 || screenColumns < 1 || screenRows < 1) return {};
  const bool custom = k == 0 && windows.IsCustomMode(g);
  const int bh = custom ? 0 : windows.GetBorderH(g, k);
  const int bv = custom ? 0 : windows.GetBorderV(g, k);
  const int displayWidth = windows.GetScreenWidth(g, k, true);
  const int displayHeight = windows.GetScreenHeight(g, k, true);
  // Only the outermost borders are left out; those between displays stay in the area, so a window
  // may run across them.
  const int areaWidth = custom ? windows.SumColWidths(g, screenColumns) : screenColumns * displayWidth - 2 * bh;
  const int areaHeight = custom ? windows.SumRowHeights(g, screenRows) : screenRows * displayHeight - 2 * bv;
  if (areaWidth <= 0 || areaHeight <= 0) return {};
  std::vector<int> xs = Splits(bh, areaWidth, columns);
  std::vector<int> ys = Splits(bv, areaHeight, rows);
  // One window per display: each stays inside its display's borders.
  const bool perDisplayColumn = !custom && columns == screenColumns;
  // Columns and rows are judged separately, so a grid may follow the displays one way and split
  // the area evenly the other way.
  const bool perDisplayRow = !custom && rows == screenRows;
  std::vector<ShapeRect> rects;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      ShapeRect rect{xs[c], ys[r], xs[c + 1], ys[r + 1]};
      if (perDisplayColumn) {
        // Two displays 1000 wide with borders of 10 would split evenly into 10 to 1000 and 1000 to
        // 1990; here they become 10 to 990 and 1010 to 1990, clear of the borders in the middle.
        rect.left = c * displayWidth + bh;
        rect.right = rect.left + displayWidth - 2 * bh;
      }
      if (perDisplayRow) {
        rect.top = r * displayHeight + bv;
        rect.bottom = rect.top + displayHeight - 2 * bv;
      }
      rects.push_back(rect);
    }
  }
  return rects;
}

// The parts meet without gaps and cover the display exactly, as the last column and row take what
// the division leaves over.
std::vector<ShapeRect> QuickTemplateRects(const ShapeRect& display, int columns, int rows) {
  if (columns < 1 || rows < 1) return {};
  const std::vector<int> xs = Splits(display.left, display.Width(), columns);
  const std::vector<int> ys = Splits(display.top, display.Height(), rows);
  std::vector<ShapeRect> rects;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) rects.push_back({xs[c], ys[r], xs[c + 1], ys[r + 1]});
  }
  return rects;
}

std::optional<QuickTemplateGrid> QuickTemplateGridOf(int mode) {
  switch (mode) {
    case 0: return QuickTemplateGrid{1, 1, QUICK_WINDOW_1X1};
    case 1: return QuickTemplateGrid{2, 2, QUICK_WINDOW_2X2};
    case 2: return QuickTemplateGrid{3, 3, QUICK_WINDOW_3X3};
    case 4: return QuickTemplateGrid{4, 4, QUICK_WINDOW_4X4};
    case 5: return QuickTemplateGrid{6, 10, QUICK_WINDOW_10X6};
    case 6: return QuickTemplateGrid{6, 8, QUICK_WINDOW_8X6};
    // A mode without a case, such as 3, has no grid, and QuickTemplate then does nothing.
    default: return std::nullopt;
  }
}

void QuickWindow(WallModel wall, int g, int k, int category, int columns, int rows,
                 const std::vector<SOURCE_ID>& sources) {
  const std::vector<QuickSource> named = NamedSources(wall, sources);
  if (named.empty()) return;
  const std::vector<ShapeRect> rects = QuickWindowRects(wall.windows, g, k, columns, rows);
  if (rects.empty()) return;
  // Cleared only now that there are sources and rectangles to fill it: a request that cannot be
  // met leaves the old windows standing. Numbering can then start at 1 again.
  wall.windows.ClearWindows(g, k);
  std::vector<S_WINDOW_PARA> records;
  int nextId = 1;
  for (std::size_t i = 0; i < rects.size(); ++i) {
    // Three sources on four rectangles are dealt as first, second, third, first.
    const QuickSource& source = named[i % named.size()];
    records.push_back(source.record);
    records.back().WindowId = nextId++;
    wall.windows.AddWindow(g, k, category, records.back().WindowId,
                           SourceWindowShape(source.source, source.name, rects[i], source.width, source.height));
  }
  S_WINDOW_RECT* placed = nullptr;
  // The call takes no count of records. There must be columns * rows of them, which holds because
  // a record is kept even when its shape was refused.
  if (Vela_FullScreenQuickWindow(g + 1, k, columns, rows, records.data(), &placed, 0)) {
    TakePlacedRects(wall.windows, g, k, category, records, placed);
  }
  // The list is freed whether or not the call succeeded, and only after TakePlacedRects has copied
  // the numbers out of it.
  Vela_FreeWindowRectList(placed);
  Shell().PostMainFrameNotify({MFN_LAYOUT_CHANGED, std::int64_t{g}});
}

void QuickTemplate(WallModel wall, int g, int k, int category, int mode, int cell,
                   const std::vector<SOURCE_ID>& sources) {
  const std::optional<QuickTemplateGrid> grid = QuickTemplateGridOf(mode);
  // Without borders, so the windows stay within the visible part of the display. An index outside
  // the screen gives no display, and the return below then also keeps the column count used
  // further down from being zero.
  const std::optional<ShapeRect> display = DisplayRect(wall.windows, g, k, cell, false);
  const std::vector<QuickSource> named = NamedSources(wall, sources);
  if (named.empty() || !grid || !display) return;
  const std::vector<ShapeRect> rects = QuickTemplateRects(*display, grid->columns, grid->rows);
  std::vector<S_WINDOW_PARA> records;
  // The other windows of the screen stay, so numbering from 1 could give a new window the
  // identifier of an old one.
  FreeShapeIds freeIds(wall.windows, g, k, category);
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const QuickSource& source = named[i % named.size()];
    records.push_back(source.record);
    records.back().WindowId = freeIds.Next();
    wall.windows.AddWindow(g, k, category, records.back().WindowId,
                           SourceWindowShape(source.source, source.name, rects[i], source.width, source.height));
  }
  const int columns = wall.windows.GetPhyScreenCols(g, k);
  S_WINDOW_RECT* placed = nullptr;
  // The display goes out as column and row counted from 1, as in ClearScreen; cell 0 is column 1,
  // row 1.
  if (Vela_OneScreenQuickWindow(g + 1, k, cell % columns + 1, cell / columns + 1, grid->wireMode, records.data(),
                                &placed)) {
    TakePlacedRects(wall.windows, g, k, category, records, placed);
  }
  Vela_FreeWindowRectList(placed);
  Shell().PostMainFrameNotify({MFN_LAYOUT_CHANGED, std::int64_t{g}});
}

// Turns typed text into a count from 1 to maximum, which must itself be at least 1. With a maximum
// of 8, "12" gives 8, "4x" gives 4, and "-3", "abc" or empty text give 1.
int ClampQuickCount(const std::wstring& text, int maximum) {
  // Read as the edit's number is: a sign and the digits that follow it.
  const long long value = std::wcstoll(text.c_str(), nullptr, 10);
  // Compared as long long before the cast, so a number too large for an int ends at the maximum
  // instead of being cut short.
  if (value > maximum) return maximum;
  return value < 1 ? 1 : static_cast<int>(value);
}
