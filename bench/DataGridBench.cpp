// The grid's row sort against std::sort of the same strings, and a paint at
// the end of a long grid against the same paint at the end of a short one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "CDataGridCore.h"

namespace {

// Rows of the sorted grid and of the long painted one.
constexpr int kRows = 100000;

// Ten-character words of a few letters, so that many share long prefixes.
const std::vector<std::wstring>& Words() {
  // Made on first use and kept. The fixed seed gives the same words in each run, so times can be
  // compared between runs.
  static const std::vector<std::wstring> words = [] {
    std::mt19937 random(7);
    std::vector<std::wstring> made(kRows);
    for (std::wstring& word : made) {
      for (int i = 0; i < 10; ++i) word += static_cast<wchar_t>(L'a' + random() % 6);
    }
    return made;
  }();
  return words;
}

// Stands in for the window system with fixed answers, and is its own measurer, so that no real
// font or screen weighs on the times.
class NoScreen : public CGridPlatform, public CGridMeasurer {
 public:
  GridColour SysColour(GridSysColour) const override { return 0x808080; }
  GridFont MessageFont() const override { return {L"Sans", 9}; }
  CGridMeasurer* ScreenMeasurer() override { return this; }
  int WheelScrollLines() const override { return 3; }
  GridSize DragThreshold() const override { return {4, 4}; }
  GridSize ScrollBarSize() const override { return {15, 15}; }
  // Each character counts as 7 by 13 pixels whatever the font: "cell 10" measures 49 by 13.
  GridSize TextExtent(const GridFont&, std::wstring_view text) override {
    return {static_cast<int>(text.size()) * 7, 13};
  }
  GridSize WrappedTextExtent(const GridFont& font, std::wstring_view text, int) override {
    return TextExtent(font, text);
  }
};

// Counts what a paint would draw.
class CountingCanvas : public CGridCanvas {
 public:
  // The same sizes as NoScreen gives, so that text measures alike in layout and in painting.
  GridSize TextExtent(const GridFont&, std::wstring_view text) override {
    return {static_cast<int>(text.size()) * 7, 13};
  }
  GridSize WrappedTextExtent(const GridFont& font, std::wstring_view text, int) override {
    return TextExtent(font, text);
  }
  // Covers the whole client area of WindowedGrid, so a paint is not cut down to a part of it.
  GridRect ClipBox() const override { return {0, 0, 1000, 700}; }
  void FillRect(const GridRect&, GridColour) override { ++calls; }
  void Line(GridPoint, GridPoint, GridColour) override { ++calls; }
  void DrawText(std::wstring_view text, const GridRect&, std::uint32_t, const GridFont&, GridColour) override {
    calls += static_cast<long>(text.size());
  }
  void DrawImage(const CGridImageList&, int, GridPoint) override { ++calls; }
  long calls = 0;
};

// A grid in a 1000 x 700 window.
class WindowedGrid : public CDataGridCore {
 public:
  WindowedGrid(CGridPlatform& platform, int rows, int cols) : CDataGridCore(platform, rows, cols, 1, 1) {
    // Set only after the base constructor has run: until then virtual calls do not reach the
    // overrides here, so the scroll bars are worked out again now that the window counts as
    // existing.
    shown = true;
    ResetScrollBars();
  }
  bool WindowExists() const override { return shown; }
  GridSize WindowClientSize() const override { return {1000, 700}; }
  bool shown = false;
};

void SortRows_ours(benchmark::State& state) {
  NoScreen platform;
  CDataGridCore grid(platform, kRows + 1, 2, 1, 0);
  for (auto _ : state) {
    state.PauseTiming();
    // Each sort leaves the rows in order, so they are refilled outside the timing. Row 0 is passed
    // over: the words go to rows 1 to 100000.
    for (int row = 0; row < kRows; ++row) grid.GetCell(row + 1, 1)->SetText(Words()[row]);
    state.ResumeTiming();
    grid.SortItems(1, true);
  }
  // After an ascending sort, row 1 must hold the smallest word.
  if (grid.GetItemText(1, 1) != *std::min_element(Words().begin(), Words().end())) state.SkipWithError("not sorted");
}

void SortRows_reference(benchmark::State& state) {
  std::vector<std::wstring> words;
  for (auto _ : state) {
    state.PauseTiming();
    // A new unsorted copy for each pass, outside the timing, or later passes would sort sorted
    // words.
    words = Words();
    state.ResumeTiming();
    std::sort(words.begin(), words.end());
    benchmark::DoNotOptimize(words.data());
  }
}

// Scrolls to the last row and paints, as after a press of Ctrl+End.
void PaintAtTheEnd(benchmark::State& state, int rows) {
  NoScreen platform;
  WindowedGrid grid(platform, rows + 1, 9);
  for (int row = 0; row <= rows; ++row)
    for (int col = 0; col < 9; ++col) grid.SetItemText(row, col, L"cell " + std::to_wstring(row * 9 + col));
  grid.ResetScrollBars();
  for (auto _ : state) {
    // Back to the top first, so that each pass really moves to the end.
    grid.SetScrollPos32(true, 0);
    grid.OnVScroll(GridScroll::kBottom);
    CountingCanvas canvas;
    grid.OnDraw(canvas);
    benchmark::DoNotOptimize(canvas.calls);
  }
}

void Paint_ours(benchmark::State& state) { PaintAtTheEnd(state, kRows); }
// With 100 rows against 100000, times close together mean that the cost of a paint does not grow
// with the rows out of sight.
void Paint_reference(benchmark::State& state) { PaintAtTheEnd(state, 100); }

}  // namespace

BENCHMARK(SortRows_ours)->Name("SortRows/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(SortRows_reference)->Name("SortRows/reference")->Unit(benchmark::kMillisecond);
BENCHMARK(Paint_ours)->Name("PaintAtEnd/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(Paint_reference)->Name("PaintAtEnd/reference")->Unit(benchmark::kMicrosecond);
