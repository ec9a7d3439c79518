// What a drawing view draws, back to front: the background and the cells'
// background pictures, the shapes, the bezels, the display lines and port
// labels, the sub-cell lines, the selected sub-cell, the clock, and the band
// the mouse drags.
#include <ctime>

#include "CCardManager.h"
#include "CWindowManager.h"
#include "DrawViewCore.h"
#include "GlobalHelpers.h"
#include "HStrokeWindow.h"
#include "LibraryRecords.h"
#include "ShapeCanvas.h"
#include "WallZoom.h"
#include "platform/TextCodec.h"

namespace {

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
// Red 255, green 133, blue 21.
constexpr std::uint32_t kSelectedCellColour = 0x1585FF;
constexpr int kDottedPen = 2;
const CanvasFont kLabelFont{L"宋体", 80};

void Line(ShapeCanvas& canvas, int x0, int y0, int x1, int y1) {
  canvas.MoveTo({x0, y0});
  canvas.LineTo({x1, y1});
}

// The height of the line a port label takes at the bottom of its display.
constexpr int kLabelLineHeight = 16;

// A label in white, outlined in black, so that it reads on a pale window as on the black wall.
void DrawLabel(ShapeCanvas& canvas, const std::wstring& text, const ShapeRect& line) {
  canvas.SetTextColour(kBlack);
  for (const ShapePoint offset : {ShapePoint{-1, 0}, ShapePoint{1, 0}, ShapePoint{0, -1}, ShapePoint{0, 1}}) {
    canvas.DrawText(text, {line.left + offset.x, line.top + offset.y, line.right + offset.x, line.bottom + offset.y},
                    TextLayout::kSingleLineCentred);
  }
  canvas.SetTextColour(kWhite);
  canvas.DrawText(text, line, TextLayout::kSingleLineCentred);
}

// The local time as the clock shows it.
std::wstring ClockText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char text[128];
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %A %H:%M", &local);
  return platform::AnsiToWide(std::string(text, length));
}

}  // namespace

void DrawViewCore::Paint(ShapeCanvas& canvas, int clientWidth, int clientHeight, const DrawViewPaintFlags& flags) {
  canvas.FillSolidRect({0, 0, clientWidth, clientHeight}, kBlack);
  if (group_ < 0) return;
  const WallGrid grid = Grid();
  const ShapeRect whole{0, 0, grid.totalWidth, grid.totalHeight};

  // Background.
  if (!flags.videoOn && kind_ == kMainScreen) {
    if (!editCaptions_ && !editBackgrounds_) {
      for (int r = 0; r < grid.rows; ++r) {
        for (int c = 0; c < grid.cols; ++c) {
          const CRasterImage* picture = windows_.GetCellBackgroundImage(group_, r * grid.cols + c);
          if (!picture || !picture->IsValid()) continue;
          ShapeRect cell = grid.ScreenRect(r, c);
          if (grid.custom) {
            const ShapeRect wall = windows_.GetCustomCellRect(group_, r, c);
            cell = {ZoomRound(wall.left, zoom_), ZoomRound(wall.top, zoom_), ZoomRound(wall.right, zoom_),
                    ZoomRound(wall.bottom, zoom_)};
          }
          canvas.DrawImage(*picture, cell.left, cell.top, cell.Width(), cell.Height());
        }
      }
    }
  } else if (!flags.videoOn && !IsCloud()) {
    const CRasterImage* picture = windows_.GetBackgroundImage(group_);
    if (picture && picture->IsValid()) canvas.DrawImage(*picture, 0, 0, whole.Width(), whole.Height());
  }

  // Shapes, later ones on top; their texts and title bars come over the bezels, below.
  KeepShapesOnWall();
  if (list_) {
    for (auto& shape : *list_) shape->DrawWithPen(canvas, flags.videoOn, true);
  }

  // The windows' texts, title bars and selection frames, over the bezels and
  // the lines; below the selected sub-cell's frame. A window's texts stay
  // under the windows stacked above it.
  auto drawDecorations = [&] {
    if (!list_ || flags.refresh) return;
    std::vector<ShapeRect> areas;
    for (const auto& shape : *list_) areas.push_back(shape->m_points.size() >= 2 ? shape->DefiningRect() : ShapeRect{});
    for (std::size_t i = 0; i < list_->size(); ++i) {
      (*list_)[i]->DrawDecorations(canvas, flags.videoOn,
                                   {areas.begin() + static_cast<std::ptrdiff_t>(i) + 1, areas.end()});
    }
    canvas.SelectBrush(std::nullopt);
  };

  canvas.SelectBrush(std::nullopt);
  if (IsCloud()) {
    canvas.SelectPen({0, 1, kWhite});
    canvas.Rectangle(whole);
    Line(canvas, whole.right, 0, whole.right, whole.bottom);
    Line(canvas, 0, whole.bottom, whole.right + 1, whole.bottom);
    IP_ENC_PARA encoder{};
    if (cards_.GetEncoder(encoder, group_)) {
      canvas.SetTransparentText();
      canvas.SetTextColour(kWhite);
      canvas.SelectFont(kLabelFont);
      canvas.DrawText(FieldText(encoder.EncName), {0, 0, whole.right, whole.bottom + 20},
                      TextLayout::kSingleLineCentred);
    }
    drawDecorations();
    if (!flags.snapshot) {
      canvas.SelectPen({0, 2, kSelectedCellColour});
      canvas.Rectangle({1, 1, whole.right + 1, whole.bottom + 1});
    }
  } else {
    // Bezels: the border of every display painted over the windows.
    canvas.SelectPen({0, 1, kBlack});
    if (grid.custom) {
      for (int r = 0; r < grid.rows; ++r) {
        for (int c = 0; c < grid.cols; ++c) canvas.Rectangle(grid.ScreenRect(r, c));
      }
    } else {
      const int bh = ZoomRound(windows_.GetBorderH(group_, kind_), zoom_);
      const int bv = ZoomRound(windows_.GetBorderV(group_, kind_), zoom_);
      const int m = std::max(bh, bv);
      for (int r = 0; r < grid.rows; ++r) {
        for (int c = 0; c < grid.cols; ++c) {
          const ShapeRect screen = grid.ScreenRect(r, c);
          ShapeRect band{screen.left + bh, screen.top + bv, screen.right - bh, screen.bottom - bv};
          for (int i = 0; i <= m; ++i) {
            canvas.Rectangle(band);
            if (i < bh) {
              --band.left;
              ++band.right;
            }
            if (i < bv) {
              --band.top;
              ++band.bottom;
            }
          }
        }
      }
    }
    canvas.SelectPen({0, 1, kWhite});
    canvas.Rectangle(whole);
    if (!flags.playing) {
      for (int c = 1; c < grid.cols; ++c) Line(canvas, grid.colEdges[c], 0, grid.colEdges[c], grid.totalHeight);
      for (int r = 1; r < grid.rows; ++r) Line(canvas, 0, grid.rowEdges[r], grid.totalWidth, grid.rowEdges[r]);
      canvas.SetTransparentText();
      canvas.SelectFont(kLabelFont);
      // Along the bottom of each display, inside its bezel: the windows' titles are at their tops.
      const int bezel = grid.custom ? 0 : ZoomRound(windows_.GetBorderV(group_, kind_), zoom_);
      for (int r = 0; r < grid.rows; ++r) {
        for (int c = 0; c < grid.cols; ++c) {
          int frame, card, sub, port;
          if (!windows_.GetOutputCell(group_, kind_, r * grid.cols + c, frame, card, sub, port)) continue;
          const ShapeRect cell = grid.ScreenRect(r, c);
          const ShapeRect line{cell.left, cell.bottom - bezel - kLabelLineHeight, cell.right, cell.bottom - bezel};
          DrawLabel(canvas, FormatPortLabel(frame, card, sub, port), line);
        }
      }
    }
    canvas.SelectPen({kDottedPen, 1, kWhite});
    if (grid.splitCols > 1) {
      for (int c = 0; c < grid.cols; ++c) {
        const int step = grid.custom
                             ? static_cast<int>(std::lround(static_cast<float>(windows_.GetCustomColWidth(group_, c)) *
                                                            zoom_ / static_cast<float>(grid.splitCols)))
                             : grid.cellWidth / grid.splitCols;
        for (int k = 1; k < grid.splitCols; ++k) {
          const int x = grid.colEdges[c] + k * step;
          Line(canvas, x, 0, x, grid.totalHeight);
        }
      }
    }
    if (grid.splitRows > 1) {
      for (int r = 0; r < grid.rows; ++r) {
        const int step = grid.custom
                             ? static_cast<int>(std::lround(static_cast<float>(windows_.GetCustomRowHeight(group_, r)) *
                                                            zoom_ / static_cast<float>(grid.splitRows)))
                             : grid.cellHeight / grid.splitRows;
        for (int k = 1; k < grid.splitRows; ++k) {
          const int y = grid.rowEdges[r] + k * step;
          Line(canvas, 0, y, grid.totalWidth, y);
        }
      }
    }
    drawDecorations();
    ShapeRect cell;
    if (!flags.snapshot && !flags.refresh && GetSelectedCellRect(cell)) {
      canvas.SelectPen({0, 2, kSelectedCellColour});
      canvas.Rectangle({ZoomRound(cell.left, zoom_) + 1, ZoomRound(cell.top, zoom_) + 1,
                        ZoomRound(cell.right, zoom_) + 1, ZoomRound(cell.bottom, zoom_) + 1});
    }
  }

  if (windows_.GetShowDate(group_) && !flags.snapshot && !IsCloud()) {
    canvas.SetTransparentText();
    canvas.SetTextColour(kWhite);
    canvas.SelectFont(kLabelFont);
    canvas.DrawText(ClockText(), {0, 0, clientWidth, clientHeight}, TextLayout::kSingleLineBottomLeft);
  }

  // The band the mouse drags: a new window's rectangle, or where a moved window would go.
  if (std::optional<ShapeRect> band = RubberBand()) HStrokeTracker::DrawBand(canvas, *band);
  if (std::optional<ShapeRect> tracked = TrackingRect()) HStrokeTracker::DrawBand(canvas, *tracked);
}
