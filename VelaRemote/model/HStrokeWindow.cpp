#include "HStrokeWindow.h"

#include <algorithm>
#include <cwctype>

#include "GlobalHelpers.h"
#include "ShapeCanvas.h"
#include "WallPicture.h"
#include "platform/TextCodec.h"

const ShapeClass HStrokeWindow::classHStrokeWindow{"HStrokeWindow", &HStrokeLine::classHStrokeLine, 1,
                                                    &CreateShape<HStrokeWindow>};

namespace {

constexpr wchar_t kWindowFontFace[] = L"宋体";
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kSelectedTitleColour = 0x92795F;
constexpr std::uint32_t kHotTitleColour = 0xC8B9A9;
constexpr std::uint32_t kFrameTopLeft = 0x852D07;
constexpr std::uint32_t kFrameBottomRight = 0xF89870;
// The title bar ends this far below the window's top; the button strip
// begins this far left of its right edge.
constexpr int kTitleBarBottom = 19;
constexpr int kStripLeft = 83;

}  // namespace

std::array<const CRasterImage*, 5>& TitleBarImageTable() {
  static std::array<const CRasterImage*, 5> table{};
  return table;
}

HStrokeWindow::~HStrokeWindow() { ReleasePicture(); }

void HStrokeWindow::ReleasePicture() {
  if (!m_pPicture) return;
  m_pPicture->AlphaDelete();
  m_pPicture->Destroy();
  m_pPicture.reset();
}

bool HStrokeWindow::HitTest(const ShapePoint& point) const { return DefiningRect().Contains(point); }

void HStrokeWindow::TrackTo(ShapeCanvas& canvas, ShapePoint point) {
  if (m_points.empty()) return;
  if (m_points.size() == 1) {
    AddPoint(point);
    canvas.DrawDragRect(DefiningRect(), std::nullopt);
    return;
  }
  const RasterOp previous = canvas.SetRasterOp(RasterOp::kNotXorPen);
  const ShapeRect old = DefiningRect();
  canvas.DrawDragRect({old.left, old.top, point.x, point.y}, old);
  canvas.SetRasterOp(previous);
  AddPoint(point);
}

void HStrokeWindow::DrawContent(ShapeCanvas& canvas, bool noFill, bool noDecor) {
  if (!HasTwoPoints()) return;
  const ShapePoint a = m_points[0];
  const ShapePoint b = m_points[1];
  const ShapeRect r{a.x, a.y, b.x, b.y};

  const CanvasBrush previousBrush = canvas.SelectBrush(m_crPenColor);
  const CanvasPen previousPen = canvas.SelectPen({0, 1, kBlack});
  canvas.SetTransparentText();

  if (m_pPicture && m_nContentMode == kContentPicture) {
    canvas.DrawImage(*m_pPicture, a.x, a.y, r.Width(), r.Height());
  } else if (!noFill) {
    canvas.FillSolidRect(r, m_crPenColor);
  }
  if (!noDecor) DrawTexts(canvas, noFill);
  if (!noFill) canvas.Draw3dRect(r, kFrameTopLeft, kFrameBottomRight);

  canvas.SelectPen(previousPen);
  canvas.SelectBrush(previousBrush);
}

void HStrokeWindow::DrawDecorations(ShapeCanvas& canvas, bool noFill, const std::vector<ShapeRect>& coveredBy) {
  if (!HasTwoPoints()) return;
  canvas.SetTransparentText();
  // Drawn once into each part of the window left in view, clipped to it.
  const std::vector<ShapeRect> shown = RectMinus(DefiningRect(), coveredBy);
  m_rcButtons = {};
  for (const ShapeRect& part : shown) {
    canvas.ClipTo(part);
    DrawTexts(canvas, noFill);
  }
  canvas.ClipTo(std::nullopt);
  if (m_bSelected) m_tracker.DrawFrame(canvas);
}

void HStrokeWindow::DrawTexts(ShapeCanvas& canvas, bool noFill) {
  const ShapePoint a = m_points[0];
  const ShapePoint b = m_points[1];
  // The body text follows the drawing's zoom; a window without a real width
  // (not placed yet) is drawn at zoom 1 rather than divided by zero.
  const double realWidth = static_cast<double>(m_rcReal.right) - m_rcReal.left;
  const double zoom = realWidth != 0.0 ? (static_cast<float>(b.x - a.x) / static_cast<float>(realWidth)) : 1.0;
  const CanvasFont bodyFont{kWindowFontFace, FontTenths(zoom * 500.0)};
  const CanvasFont titleFont{kWindowFontFace, 100};
  const CanvasFont previousFont = canvas.SelectFont(bodyFont);

  const bool titleBar = m_bSelected || m_bHot;
  // The title bar shows the name already: the body does not show it a second
  // time, larger, under the bar.
  if (!titleBar || m_nContentMode == kContentPictureName) {
    canvas.SetTextColour(kBlack);
    const std::wstring& body = m_nContentMode == kContentPictureName ? m_strPicture : m_strName;
    const int top = titleBar ? a.y + kTitleBarBottom + 2 : a.y + 5;
    canvas.DrawText(body, {a.x + 5, top, b.x, b.y}, TextLayout::kTopLeft);
  }
  if (titleBar) {
    // Inside the window however small it is drawn.
    const int barBottom = std::min(a.y + kTitleBarBottom, b.y - 1);
    if (!noFill) {
      canvas.FillSolidRect({a.x + 1, a.y + 1, b.x - 1, barBottom},
                           m_bSelected ? kSelectedTitleColour : kHotTitleColour);
    }
    // The buttons only where the whole strip fits inside the window's frame;
    // a window too small for them keeps none to hit.
    const bool buttons = m_bShowButtons && b.x - kStripLeft > a.x + 1 && b.y > a.y + kTitleBarBottom;
    canvas.SetTextColour(kWhite);
    canvas.SelectFont(titleFont);
    canvas.DrawText(m_strName, {a.x + 2, a.y + 3, buttons ? b.x - kStripLeft : b.x - 2, std::min(a.y + 17, barBottom)},
                    TextLayout::kSingleLineCentredEllipsis);
    m_rcButtons = {};
    if (buttons) {
      const auto& table = TitleBarImageTable();
      if (m_nButtonImage >= 0 && m_nButtonImage < static_cast<int>(table.size()) && table[m_nButtonImage] &&
          table[m_nButtonImage]->IsValid()) {
        canvas.DrawImage(*table[m_nButtonImage], b.x - 81, a.y + 1, 80, 16);
      }
      m_rcButtons[kRestore] = {b.x - 83, a.y + 3, b.x - 66, a.y + 19};
      m_rcButtons[kEnlarge] = {b.x - 65, a.y + 3, b.x - 47, a.y + 19};
      m_rcButtons[kFullScreen] = {b.x - 46, a.y + 3, b.x - 28, a.y + 19};
      m_rcButtons[kClose] = {b.x - 30, a.y + 3, b.x - 3, a.y + 19};
    }
  }
  canvas.SelectFont(previousFont);
}

int HStrokeWindow::HitTestSubRect(ShapePoint point) const {
  for (int i = 0; i < static_cast<int>(m_rcButtons.size()); ++i) {
    if (m_rcButtons[i].Contains(point)) return i;
  }
  return -1;
}

std::optional<unsigned long> HStrokeWindow::PictureFormatOf(const std::wstring& fileName) {
  const std::wstring extension = ToLowerString(GetFileExtension(fileName));
  if (extension == L"bmp") return 0;
  if (extension == L"jpg" || extension == L"jpeg") return 2;
  if (extension == L"gif") return 1;
  if (extension == L"png") return 3;
  return std::nullopt;
}

bool HStrokeWindow::LoadPicture(const std::wstring& fileName) {
  const std::optional<unsigned long> knownFormat = PictureFormatOf(fileName);
  if (!knownFormat) return false;
  const unsigned long format = *knownFormat;
  // The path as the code page carries it, as the system opens it.
  char ansiName[256];
  if (!WideToMultiByte(fileName, ansiName, sizeof ansiName, CP_ACP)) return false;
  ReleasePicture();
  auto picture = std::make_unique<CRasterImage>(format);
  if (!LoadWallPicture(*picture, platform::AnsiToWide(ansiName), format) || !picture->IsValid()) return false;
  picture->AlphaDelete();
  picture->AlphaSetMax(255);
  picture->AlphaCreate();
  picture->AlphaSet(255);
  m_pPicture = std::move(picture);
  return true;
}
