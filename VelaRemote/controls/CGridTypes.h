// The small value types of the grid control: points, sizes and rectangles in
// client pixels, colours, font descriptions, text formats, cell state bits,
// keys and the mouse modes. None of them knows a toolkit; the wx layer
// converts at its edge.
#pragma once

#include <cstdint>
#include <string>

// A colour as 0x00BBGGRR; kClrDefault means "take the default cell's".
using GridColour = std::uint32_t;
constexpr GridColour kClrDefault = 0xFF000000;

struct GridPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const GridPoint&, const GridPoint&) = default;
};

struct GridSize {
  int cx = 0;
  int cy = 0;
  friend bool operator==(const GridSize&, const GridSize&) = default;
};

// Right and bottom are the first pixels outside, as with any rectangle a
// device fills; a cell's own rectangle is the exception (see CDataGridCore).
struct GridRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool Contains(GridPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  bool Intersects(const GridRect& other) const {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
  GridRect Deflated(int dx, int dy) const { return {left + dx, top + dy, right - dx, bottom - dy}; }
  friend bool operator==(const GridRect&, const GridRect&) = default;
};

// What a cell's text is drawn in. Sizes are points; escapement is in tenths
// of a degree (900 and -900 turn the text on its side).
struct GridFont {
  std::wstring face;
  float pointSize = 9;
  int weight = 400;
  bool italic = false;
  bool underline = false;
  int escapement = 0;
  friend bool operator==(const GridFont&, const GridFont&) = default;
};

// Text formats of a cell, the values of the DrawText flags they stand for.
namespace GridFormat {
constexpr std::uint32_t kLeft = 0x0;
constexpr std::uint32_t kTop = 0x0;
constexpr std::uint32_t kCenter = 0x1;
constexpr std::uint32_t kRight = 0x2;
constexpr std::uint32_t kVCenter = 0x4;
constexpr std::uint32_t kBottom = 0x8;
constexpr std::uint32_t kWordBreak = 0x10;
constexpr std::uint32_t kSingleLine = 0x20;
constexpr std::uint32_t kNoPrefix = 0x800;
constexpr std::uint32_t kEndEllipsis = 0x8000;
// A new default cell's format.
constexpr std::uint32_t kDefault = kVCenter | kNoPrefix | kEndEllipsis;
}  // namespace GridFormat

// The bits of a cell's state word.
enum GridCellState : std::uint32_t {
  kCellFocused = 0x1,
  kCellSelected = 0x2,
  kCellDropHighlighted = 0x4,
  kCellReadOnly = 0x8,
  kCellFixed = 0x10,
  kCellFixedRow = 0x20,
  kCellFixedCol = 0x40,
  kCellModified = 0x80,
};

// The system colours the grid draws with.
enum class GridSysColour {
  kWindowText,
  kWindow,
  kButtonFace,
  kButtonShadow,
  kHighlight,
  kHighlightText,
  k3dHighlight,
  k3dLight,
  k3dDarkShadow,
};

// Grid-line modes.
enum GridLines : int { kGridLinesNone = 0, kGridLinesHorz = 1, kGridLinesVert = 2, kGridLinesBoth = 3 };

// Keys by their virtual-key numbers, which an edit passes on as its last key.
enum GridKey : int {
  kKeyLButton = 1,
  kKeyBack = 8,
  kKeyTab = 9,
  kKeyReturn = 13,
  kKeyEscape = 27,
  kKeyPageUp = 33,
  kKeyPageDown = 34,
  kKeyEnd = 35,
  kKeyHome = 36,
  kKeyLeft = 37,
  kKeyUp = 38,
  kKeyRight = 39,
  kKeyDown = 40,
  kKeyInsert = 45,
  kKeyDelete = 46,
  kKeyA = 'A',
  kKeyC = 'C',
  kKeyV = 'V',
  kKeyX = 'X',
  kKeyNumpadAdd = 0x6B,
  kKeyF2 = 0x71,
};

// An edit that goes on in the next cell after Tab, an arrow or a page key
// ended the previous one is opened with that key and this mark, which tells
// the key apart from the character of the same number ("(" is 40, as is the
// down arrow): a key selects the cell's text, a character replaces it.
constexpr unsigned kEditAfterKey = 0x80000000u;

// What a drop does with the dragged cells.
enum GridDropEffect : int { kDropNone = 0, kDropCopy = 1, kDropMove = 2 };

// Modifier keys held with a key or a click.
enum GridModifier : unsigned { kModNone = 0, kModShift = 1, kModCtrl = 2 };

enum class GridCursor { kArrow, kSizeNS, kSizeWE, kWait };

// What the left button is doing.
enum class GridMouseMode : int {
  kNothing = 0,
  kSelectAll = 1,
  kSelectCols = 2,
  kSelectRows = 3,
  kSelectCells = 4,
  kOverRowDivide = 6,
  kSizingRow = 7,
  kOverColDivide = 8,
  kSizingCol = 9,
  kPrepareEdit = 10,
  kPrepareDrag = 11,
  kDragging = 12,
};

// Scroll requests, as the scroll bars and the keyboard send them.
enum class GridScroll {
  kLineUp,
  kLineDown,
  kPageUp,
  kPageDown,
  kThumbTrack,
  kThumbPosition,
  kTop,
  kBottom,
  kEndScroll
};
