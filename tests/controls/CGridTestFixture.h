// A grid without a display: fixed system colours, a fixed-pitch font, a fake
// window that records what the grid asks of it (invalidations, scroll bars,
// notices, timers, capture, cursor, sizing line), and a canvas that records
// what is drawn.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CDataGridCore.h"

namespace grid_test {

// Every character is the same width; sizes grow with the point size.
class FixedPitchMeasurer : public CGridMeasurer {
 public:
  // Sizes follow from the point size alone: 9 points gives characters 7 wide and 13 high, 12
  // points gives 9 and 17. Expected positions in tests can be worked out by hand from these, so
  // changing either factor moves them all.
  static int CharWidth(const GridFont& font) { return static_cast<int>(std::lround(font.pointSize * 7 / 9)); }
  static int CharHeight(const GridFont& font) { return static_cast<int>(std::lround(font.pointSize * 13 / 9)); }

  // A line feed counts as one more character here, since nothing is split. Empty text is 0 wide
  // but still a full line high.
  GridSize TextExtent(const GridFont& font, std::wstring_view text) override {
    return {static_cast<int>(text.size()) * CharWidth(font), CharHeight(font)};
  }
  // Lines break at line feeds, and at blanks when a line would be wider than `width`.
  GridSize WrappedTextExtent(const GridFont& font, std::wstring_view text, int width) override {
    // Whole characters that fit: a width of 50 at 9 points gives 7. The floor of one keeps a zero
    // or negative width from reaching the wrapping loop, which could not advance with a negative
    // count.
    const int perLine = std::max(width / CharWidth(font), 1);
    int lines = 0;
    int widest = 0;
    std::size_t start = 0;
    // The test is <= so that the empty piece after a last line feed is measured too: "a\n" makes
    // two lines, and empty text makes one line of width 0.
    while (start <= text.size()) {
      std::size_t end = text.find(L'\n', start);
      if (end == std::wstring_view::npos) end = text.size();
      std::wstring_view line = text.substr(start, end - start);
      // With 7 characters per line, "Card number" is cut at the blank at index 4, leaving
      // "number"; the result is 2 lines and a widest of 6, so 42 x 26 pixels at 9 points. The
      // search for a blank includes index perLine itself, because a blank there follows a line
      // that is exactly full.
      while (static_cast<int>(line.size()) > perLine) {
        std::size_t cut = line.rfind(L' ', perLine);
        // No blank to break at, or only a leading one that would leave an empty line: the line is
        // cut at the full width instead.
        if (cut == std::wstring_view::npos || cut == 0) cut = perLine;
        widest = std::max(widest, static_cast<int>(cut));
        ++lines;
        line = line.substr(std::min(cut + 1, line.size()));
      }
      // Counts what is left after wrapping, or the whole line if it fitted, even when it is empty.
      widest = std::max(widest, static_cast<int>(line.size()));
      ++lines;
      // Steps over the line feed. After the last piece this becomes size + 1, which ends the loop.
      start = end + 1;
    }
    return {widest * CharWidth(font), lines * CharHeight(font)};
  }
};

// All nine values differ, some by only one step from white, so a recorded colour shows which
// system colour was asked for even where two would look the same on a screen.
constexpr GridColour kWindowText = 0x101010;
constexpr GridColour kWindow = 0xFFFFFF;
constexpr GridColour kButtonFace = 0xF0F0F0;
constexpr GridColour kButtonShadow = 0xA0A0A0;
constexpr GridColour kHighlight = 0xC06020;
constexpr GridColour kHighlightText = 0xFFFFFE;
constexpr GridColour k3dHighlight = 0xFFFFFD;
constexpr GridColour k3dLight = 0xE0E0E0;
constexpr GridColour k3dDarkShadow = 0x404040;

// Three of the colours, the font, the wheel lines and the presence of a screen are plain fields,
// so a test can change them while a grid is using the platform; the remaining answers are fixed.
class FakePlatform : public CGridPlatform {
 public:
  GridColour SysColour(GridSysColour which) const override {
    switch (which) {
      case GridSysColour::kWindowText: return windowText;
      case GridSysColour::kWindow: return window;
      case GridSysColour::kButtonFace: return kButtonFace;
      case GridSysColour::kButtonShadow: return buttonShadow;
      case GridSysColour::kHighlight: return kHighlight;
      case GridSysColour::kHighlightText: return kHighlightText;
      case GridSysColour::k3dHighlight: return k3dHighlight;
      case GridSysColour::k3dLight: return k3dLight;
      case GridSysColour::k3dDarkShadow: return k3dDarkShadow;
    }
    return 0;
  }
  GridFont MessageFont() const override { return font; }
  // The measurer belongs to the platform, so the pointer is good only while the platform lives.
  // Clearing hasScreen gives null, the case of having no screen to measure with.
  CGridMeasurer* ScreenMeasurer() override { return hasScreen ? &measurer : nullptr; }
  int WheelScrollLines() const override { return wheelLines; }
  GridSize DragThreshold() const override { return {4, 4}; }
  // The same 15 pixels that TestGrid::WindowClientSize takes off for a shown bar; change the two
  // together.
  GridSize ScrollBarSize() const override { return {15, 15}; }

  GridFont font{L"Fixed", 9};
  bool hasScreen = true;
  int wheelLines = 3;
  GridColour windowText = kWindowText;
  GridColour window = kWindow;
  GridColour buttonShadow = kButtonShadow;
  FixedPitchMeasurer measurer;
};

// Also used as a plain triple elsewhere: edits put the character in `code`, and drawn images put
// index, x and y in the three fields. The defaulted comparison lets whole lists be compared at
// once.
struct Notice {
  int code;
  int row;
  int col;
  friend bool operator==(const Notice&, const Notice&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Notice& n) {
  return out << "{" << n.code << ", " << n.row << ", " << n.col << "}";
}

inline std::ostream& operator<<(std::ostream& out, const CCellID& c) {
  return out << "(" << c.row << ", " << c.col << ")";
}

inline std::ostream& operator<<(std::ostream& out, const CCellRange& r) {
  return out << "(" << r.minRow << ", " << r.minCol << ")-(" << r.maxRow << ", " << r.maxCol << ")";
}

// A window of a given outer size; the scroll bars the grid shows take their
// room from the client area as real ones do.
class TestGrid : public CDataGridCore {
 public:
  // The scroll bars are set up here and not left to the base constructor, because virtual calls
  // made while the base is being built do not reach this class's overrides, and its members do not
  // exist yet.
  TestGrid(FakePlatform& platform, int rows, int cols, int fixedRows, int fixedCols, GridSize window = {400, 300})
      : CDataGridCore(platform, rows, cols, fixedRows, fixedCols), windowSize(window) {
    exists = true;
    ResetScrollBars();
  }
  ~TestGrid() override { exists = false; }

  bool WindowExists() const override { return exists; }
  // The vertical bar narrows the area and the horizontal one shortens it: a 400 x 300 window with
  // both shown leaves 385 x 285.
  GridSize WindowClientSize() const override {
    return {windowSize.cx - (vertical.shown ? 15 : 0), windowSize.cy - (horizontal.shown ? 15 : 0)};
  }
  // A null rectangle stands for the whole window and is only counted.
  void WindowInvalidate(const GridRect* rect) override {
    if (rect)
      invalidated.push_back(*rect);
    else
      ++wholeInvalidations;
  }
  void WindowSetScrollBars(const GridScrollBar& h, const GridScrollBar& v) override {
    horizontal = h;
    vertical = v;
  }
  // The notice is recorded before it is answered, so it is listed whatever the answer. A code
  // without an entry in `answers` gets 0.
  long WindowNotify(int code, int row, int col) override {
    notices.push_back({code, row, col});
    auto answer = answers.find(code);
    return answer == answers.end() ? 0 : answer->second;
  }
  // Shares the list with WindowNotify, which keeps the order between the two kinds. Without a
  // `fill` function, `info` goes back unchanged.
  void WindowGetDispInfo(GV_DISPINFO& info) override {
    notices.push_back({info.code, info.item.row, info.item.col});
    if (fill) fill(info);
  }
  void WindowCacheHint(const CCellRange& range) override { hints.push_back(range); }
  void WindowPostCommand() override { ++commands; }
  // No timer ever fires; the map only shows which ones are running. Setting an id again replaces
  // its period.
  void WindowSetTimer(int id, int periodMs) override { timers[id] = periodMs; }
  void WindowKillTimer(int id) override { timers.erase(id); }
  void WindowCaptureMouse() override { captured = true; }
  void WindowReleaseMouse() override { captured = false; }
  void WindowSetCursor(GridCursor c) override { cursor = c; }
  GridPoint WindowCursorPos() const override { return pointer; }
  // Only the position is kept, not the direction; -1 in sizingLine means that no line is shown.
  void WindowShowSizingLine(bool vertical, int pos) override { sizingLine = pos; }
  void WindowHideSizingLine() override { sizingLine = -1; }
  void WindowNextDialogControl() override { ++nextControl; }
  // Records the request without calling the base, so no edit starts from here. A derived grid that
  // wants the real edit has to call CDataGridCore::OnEditCell itself.
  void OnEditCell(int row, int col, GridPoint point, unsigned character) override {
    edits.push_back({static_cast<int>(character), row, col});
  }
  void OnBeginDrag() override { ++drags; }

  // Only the codes of the notices, in order, and then forgets them.
  std::vector<Notice> TakeNotices() {
    std::vector<Notice> taken;
    // The swap empties the member, so the next call returns only what was notified in between.
    taken.swap(notices);
    return taken;
  }
  void Fill(int first, int last) {
    for (int row = first; row < GetRowCount(); ++row)
      for (int col = 0; col < GetColumnCount(); ++col)
        SetItemText(row, col, std::to_wstring(row) + L"," + std::to_wstring(col));
  }
  // Both loops start at 0, so fixed rows and columns are sized as well.
  void SizeAll(int rowHeight, int colWidth) {
    for (int row = 0; row < GetRowCount(); ++row) SetRowHeight(row, rowHeight);
    for (int col = 0; col < GetColumnCount(); ++col) SetColumnWidth(col, colWidth);
  }
  // The move comes first, as a real pointer arrives before it presses. `pointer` is left alone, so
  // a test that depends on WindowCursorPos must set it separately.
  void Click(GridPoint p, unsigned modifiers = kModNone) {
    OnMouseMove(p, false);
    OnLButtonDown(p, modifiers);
    OnLButtonUp(p);
  }
  void Press(int key, unsigned modifiers = kModNone) { OnKeyDown(key, modifiers); }

  bool exists = false;
  GridSize windowSize;
  GridScrollBar horizontal;
  GridScrollBar vertical;
  std::vector<GridRect> invalidated;
  int wholeInvalidations = 0;
  std::vector<Notice> notices;
  std::map<int, long> answers;
  std::function<void(GV_DISPINFO&)> fill;
  std::vector<CCellRange> hints;
  int commands = 0;
  std::map<int, int> timers;
  bool captured = false;
  GridCursor cursor = GridCursor::kArrow;
  GridPoint pointer;
  int sizingLine = -1;
  int nextControl = 0;
  std::vector<Notice> edits;
  int drags = 0;
};

// Records what is drawn; measures as the fixed-pitch screen does. `Base` is
// the kind of canvas recorded (a screen's or a printer's).
template <class Base>
class BasicRecordingCanvas : public Base {
 public:
  struct FillCall {
    GridRect rect;
    GridColour colour;
  };
  struct LineCall {
    GridPoint from;
    GridPoint to;
    GridColour colour;
  };
  struct TextCall {
    std::wstring text;
    GridRect rect;
    std::uint32_t format;
    GridFont font;
    GridColour colour;
  };

  // The clip is only reported through ClipBox; calls that draw outside it are recorded all the
  // same.
  explicit BasicRecordingCanvas(GridRect clip = {0, 0, 10000, 10000}) : clip_(clip) {}

  GridSize TextExtent(const GridFont& font, std::wstring_view text) override {
    return measurer_.TextExtent(font, text);
  }
  GridSize WrappedTextExtent(const GridFont& font, std::wstring_view text, int width) override {
    return measurer_.WrappedTextExtent(font, text, width);
  }
  GridRect ClipBox() const override { return clip_; }
  void FillRect(const GridRect& rect, GridColour colour) override { fills.push_back({rect, colour}); }
  void Line(GridPoint from, GridPoint to, GridColour colour) override { lines.push_back({from, to, colour}); }
  void DrawText(std::wstring_view text, const GridRect& rect, std::uint32_t format, const GridFont& font,
                GridColour colour) override {
    // The text is copied because the view may refer to a string that is gone by the time the test
    // looks.
    texts.push_back({std::wstring(text), rect, format, font, colour});
  }
  // The image list is not recorded, so the same index from two lists looks alike.
  void DrawImage(const CGridImageList&, int index, GridPoint at) override { images.push_back({index, at.x, at.y}); }

  // Each list keeps its own drawing order, but the order between lists is lost: whether a fill
  // came before a text cannot be told from them.
  std::vector<FillCall> fills;
  std::vector<LineCall> lines;
  std::vector<TextCall> texts;
  std::vector<Notice> images;  // index, x, y

 private:
  GridRect clip_;
  FixedPitchMeasurer measurer_;
};

using RecordingCanvas = BasicRecordingCanvas<CGridCanvas>;

// Four images, so indices 0 to 3. Width and height differ, which makes a mix-up of the two visible
// in positions.
class FakeImageList : public CGridImageList {
 public:
  int GetImageCount() const override { return 4; }
  GridSize GetImageSize() const override { return {16, 15}; }
};

}  // namespace grid_test
