// The wall window shape: one per window open on the wall and one per
// background-picture cell. Besides its two defining points (where the view
// draws it) it carries the controller's window identifier, its place in the
// stack, its source, its real rectangle in wall units and an optional picture.
// Drawn with a body text, a title bar while selected or hovered, and the
// title-bar buttons (restore, enlarge, full screen, close), whose rectangles
// the drawing lays out for HitTestSubRect.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HStrokeLine.h"
#include "RasterImage.h"

// The drawing view's title-bar button strips, indexes 0 to 4; an entry whose
// picture could not be loaded is null. Window shapes only read it.
std::array<const CRasterImage*, 5>& TitleBarImageTable();

class HStrokeWindow : public HStrokeLine {
 public:
  static const ShapeClass classHStrokeWindow;

  // Title-bar buttons in m_rcButtons order.
  enum Button { kRestore = 0, kEnlarge = 1, kFullScreen = 2, kClose = 3 };
  // Content modes.
  static constexpr int kContentVideo = 0, kContentUrl = 1, kContentPictureName = 2, kContentPicture = 3;

  HStrokeWindow() { m_nKind = kShapeWindow; }
  ~HStrokeWindow() override;
  const ShapeClass& GetRuntimeClass() const override { return classHStrokeWindow; }

  // Anywhere inside P0-P1.
  bool HitTest(const ShapePoint& point) const override;
  // Drags a rectangle from P0 to the point.
  void TrackTo(ShapeCanvas& canvas, ShapePoint point) override;
  void DrawContent(ShapeCanvas& canvas, bool noFill, bool noDecor) override;
  // What a drawing lays over its displays' bezels, so that it stays
  // readable where a window runs under one: the texts, the title bar with
  // its buttons and the selection frame. Drawn after the shape itself was
  // drawn without them (DrawWithPen with noDecor), with the same noFill.
  // The texts and the title bar stay inside the window and out of
  // `coveredBy`, the rectangles of the windows stacked above it.
  void DrawDecorations(ShapeCanvas& canvas, bool noFill, const std::vector<ShapeRect>& coveredBy = {});

  // 0-3: the first button rectangle holding the point; -1 for none.
  int HitTestSubRect(ShapePoint point) const;
  // Loads a BMP, JPEG, GIF or PNG file (by its extension, any case) as the
  // window's picture, made wholly opaque. False leaves no picture.
  bool LoadPicture(const std::wstring& fileName);
  // The picture format LoadPicture reads a file of that name in (by its
  // extension: BMP, JPEG, GIF, PNG); none for any other.
  static std::optional<unsigned long> PictureFormatOf(const std::wstring& fileName);

  std::int32_t m_nWindowId = 1;
  std::int32_t m_nZIndex = 1;
  std::int32_t m_nSourceId = -1;
  std::int32_t m_nVideoWidth = 0;
  std::int32_t m_nVideoHeight = 0;
  std::int32_t m_nAlpha = 0;
  std::int32_t m_nCardNo = -1;
  std::int32_t m_nPortNo = -1;
  std::wstring m_strName;
  std::wstring m_strPicture;
  std::array<ShapeRect, 4> m_rcButtons{};
  std::int32_t m_bShowButtons = 1;
  std::unique_ptr<CRasterImage> m_pPicture;
  std::int32_t m_nButtonImage = 4;
  std::int32_t m_nContentMode = kContentVideo;
  ShapeRect m_rcReal;
  ShapeRect m_rcRestore;
  std::int32_t m_bFullScreen = 0;
  std::wstring m_strUrl;
  std::int32_t m_nTransferMode = 0;

 private:
  void ReleasePicture();
  // The body text, and while selected or hovered the title bar, its text and buttons.
  void DrawTexts(ShapeCanvas& canvas, bool noFill);
};
