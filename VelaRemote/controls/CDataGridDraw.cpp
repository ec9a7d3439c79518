// Painting: the plan of which cell goes where in which pass, and carrying it
// out on a canvas.
#include <algorithm>

#include "CDataGridCore.h"

namespace {

// One row or column laid along its axis, in pixels. A size of 0 marks a hidden one: it stays in
// the list but gets no cell and no line.
struct Span {
  int index;
  int start;
  int size;
};

}  // namespace

CGridDrawPlan CDataGridCore::PlanDraw(const GridRect& clip) {
  return PlanDraw(clip, WindowClientSize(), GetTopleftNonFixedCell());
}

// The clip only limits which cells are listed; backgrounds, lines and the visible range are
// planned for the whole area.
CGridDrawPlan CDataGridCore::PlanDraw(const GridRect& clip, GridSize area, const CCellID& topLeft) {
  CGridDrawPlan plan;
  plan.lineColour = gridLineColour_;
  const int fixedWidth = GetFixedColumnWidth();
  const int fixedHeight = GetFixedRowHeight();

  // The fixed rows (columns) from 0, then the scrolled ones from the top-left
  // cell until the area ends.
  const auto spans = [this](bool rows, int fixedCount, int first, int count, int fixedSize, int limit,
                            std::vector<Span>& fixed, std::vector<Span>& scrolled) {
    int at = 0;
    for (int index = 0; index < fixedCount; ++index) {
      fixed.push_back({index, at, SizeOf(rows, index)});
      at += SizeOf(rows, index);
    }
    at = fixedSize;
    // The limit is tested before a size is added, so the last row may run past it. With a limit of
    // 100, a fixed size of 20 and rows of 30, rows start at 20, 50 and 80; the end, 110, is
    // returned as 100.
    for (int index = std::max(first, fixedCount); index < count && at < limit; ++index) {
      scrolled.push_back({index, at, SizeOf(rows, index)});
      at += SizeOf(rows, index);
    }
    return std::min(at, limit);
  };
  std::vector<Span> fixedRows, rows, fixedCols, cols;
  const int cellsBottom = spans(true, fixedRows_, topLeft.row, rows_, fixedHeight, area.cy, fixedRows, rows);
  const int cellsRight = spans(false, fixedCols_, topLeft.col, cols_, fixedWidth, area.cx, fixedCols, cols);
  if (!rows.empty() && !cols.empty())
    plan.visible = CCellRange(rows.front().index, cols.front().index, rows.back().index, cols.back().index);

  const auto background = [&plan](GridRect rect, GridColour colour) {
    if (!rect.IsEmpty()) plan.backgrounds.push_back({rect, colour});
  };
  const int cornerRight = std::min(fixedWidth, cellsRight);
  const int cornerBottom = std::min(fixedHeight, cellsBottom);
  background({0, 0, cornerRight, cornerBottom}, GetDefaultCell(true, true)->GetBackClr());
  background({fixedWidth, 0, cellsRight, cornerBottom}, GetDefaultCell(true, false)->GetBackClr());
  background({0, fixedHeight, cornerRight, cellsBottom}, GetDefaultCell(false, true)->GetBackClr());
  background({fixedWidth, fixedHeight, cellsRight, cellsBottom}, GetDefaultCell(false, false)->GetBackClr());
  // The strip on the right takes the full height and the one below stops at cellsRight, so the two
  // don't overlap.
  background({cellsRight, 0, area.cx, area.cy}, gridBackColour_);
  background({0, cellsBottom, cellsRight, area.cy}, gridBackColour_);

  const auto pass = [&plan, &clip](CGridDrawPlan::Pass which, const std::vector<Span>& rowSpans,
                                   const std::vector<Span>& colSpans) {
    for (const Span& row : rowSpans) {
      // Ends are exclusive: a row from 20 with size 30 covers 20 to 49 and is skipped when the
      // clip starts at 50.
      if (row.size == 0 || row.start >= clip.bottom || row.start + row.size <= clip.top) continue;
      for (const Span& col : colSpans) {
        if (col.size == 0 || col.start >= clip.right || col.start + col.size <= clip.left) continue;
        plan.cells.push_back(
            {which, row.index, col.index, {col.start, row.start, col.start + col.size - 1, row.start + row.size - 1}});
      }
    }
  };
  pass(CGridDrawPlan::kCorner, fixedRows, fixedCols);
  pass(CGridDrawPlan::kFixedRows, fixedRows, cols);
  pass(CGridDrawPlan::kFixedCols, rows, fixedCols);
  pass(CGridDrawPlan::kCells, rows, cols);

  // Lines run only over the scrolled part, on the last pixel of each column or row. A column at 50
  // with size 20 has its line at x = 69, the right edge given in its cell rectangle.
  if (gridLines_ & kGridLinesVert) {
    for (const Span& col : cols) {
      if (col.size == 0) continue;
      const int x = col.start + col.size - 1;
      plan.lines.push_back({{x, fixedHeight}, {x, cellsBottom}});
    }
  }
  if (gridLines_ & kGridLinesHorz) {
    for (const Span& row : rows) {
      if (row.size == 0) continue;
      const int y = row.start + row.size - 1;
      plan.lines.push_back({{fixedWidth, y}, {cellsRight, y}});
    }
  }
  return plan;
}

void CDataGridCore::OnDraw(CGridCanvas& canvas) {
  if (!allowDraw_) return;
  const GridRect clip = canvas.ClipBox();
  if (clip.IsEmpty()) return;
  // In virtual mode the owner is told the whole visible range, not just the clipped part, before
  // the cells are fetched for drawing.
  if (virtualMode_) SendCacheHintToParent(GetVisibleNonFixedCellRange());
  const CGridDrawPlan plan = PlanDraw(clip);
  // Backgrounds go first, then cells, then lines, so that the lines stay on top of what the cells
  // paint.
  for (const CGridDrawPlan::Fill& fill : plan.backgrounds) canvas.FillRect(fill.rect, fill.colour);
  for (const CGridDrawPlan::Cell& item : plan.cells) {
    if (CDataGridCellBase* cell = GetCell(item.row, item.col)) cell->Draw(canvas, item.row, item.col, item.rect, false);
  }
  for (const CGridDrawPlan::Line& line : plan.lines) canvas.Line(line.from, line.to, plan.lineColour);
  if (virtualMode_) SendCacheHintToParent(CCellRange());
}
