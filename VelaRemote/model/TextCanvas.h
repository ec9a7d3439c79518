// A page of pixels that text is drawn on, for pictures the client renders for
// the controller: rendered captions, video-name labels, display numbers. The
// model decides what goes where; the canvas picks the font and draws. The
// program's canvas draws with wx (vela_model_wx, installed at start-up);
// tests use fakes of known metrics, so the layout is checked without a display.
// Colours are 0x00BBGGRR.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "RasterTypes.h"
#include "ShapeCanvas.h"

// The measures of the selected font, in pixels.
struct TextMetrics {
  int height = 0;            // ascent plus descent
  int averageCharWidth = 0;  // of the font's typical characters
};

class TextCanvas {
 public:
  virtual ~TextCanvas() = default;

  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void Fill(std::uint32_t colour) = 0;

  // A point font of `font.tenthsOfPoint` at the page's resolution and its
  // metrics; nothing when they cannot be read (no text can be laid out then).
  virtual std::optional<TextMetrics> SelectFont(const CanvasFont& font) = 0;
  virtual void SetTextColour(std::uint32_t colour) = 0;
  // Text over the pixels below it (nothing), or on a box of that colour.
  virtual void SetTextBackground(std::optional<std::uint32_t> colour) = 0;

  // How far the pen moves past the character.
  virtual int CharWidth(wchar_t c) = 0;
  // The text with its top-left corner at (x, y).
  virtual void DrawText(int x, int y, std::wstring_view text) = 0;
  // One line in the rectangle: from its top-left corner, or centred both ways;
  // what falls outside is cut off.
  virtual void DrawLine(std::wstring_view text, const ShapeRect& rect, bool centred) = 0;

  // The page as red, green, blue bytes, top row first; valid until the next drawing.
  virtual RasterBitmapPixels Pixels() = 0;
};

// Makes pages; the program installs the wx one at start-up.
using TextCanvasFactory = std::function<std::unique_ptr<TextCanvas>(int width, int height)>;
void InstallTextCanvasFactory(TextCanvasFactory factory);
// A black page of that size; null when no factory is installed or the page cannot be made.
std::unique_ptr<TextCanvas> MakeTextCanvas(int width, int height);
