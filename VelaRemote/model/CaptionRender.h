// The rendered caption that controllers in FTP device mode scroll across the
// wall (the ".dat" file): the text laid out in lines the caption's width,
// drawn page by page on a TextCanvas 960 pixels high, and packed as
//
//   offset 0     line count C (at most 499), 16-bit little-endian
//   offset 2     the width of each line in pixels (the pen's end rounded up
//                to the next multiple of 6), 16-bit little-endian; a line
//                wider than 65 532 pixels is recorded as 65 532
//   2 + 2C..999  zero
//   offset 1000  the pixel rows of every page, top to bottom, W / 2 bytes a
//                row, then zero bytes up to the caption's length
//
// Pixels take 4 bits, 8 lit and 0 dark, two to a byte with the first in the
// high half; each row goes in groups of 6 pixels whose three bytes are stored
// last first (pixels 4-5, 2-3, 0-1). All of it fits the holder's render
// buffer of 18874368 bytes, which nothing here outgrows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "TextCanvas.h"

inline constexpr std::size_t kCaptionBufferSize = 0x1200000;
inline constexpr std::size_t kCaptionRowsStart = 1000;
inline constexpr int kCaptionPageHeight = 960;
inline constexpr int kCaptionHeaderLines = 499;
// The widest page the drawing layer makes; wider captions are drawn in strips.
inline constexpr int kCaptionMaxWidth = 32766;

// W: the caption rectangle's width cut to a multiple of 6 towards zero;
// negative for a rectangle given right to left.
int CaptionWidth(int left, int right);

struct PlacedChar {
  wchar_t c;
  int x;
  int y;
};

struct CaptionPage {
  std::vector<PlacedChar> drawn;  // characters to draw, with the pen where each goes
  std::vector<int> lineWidths;    // of the lines ended on the page, rounded up
  std::size_t next = 0;           // the first character left for the next page
  int tabStepsLeft = 0;           // steps of a tab the page had no room for, for the next page's first line
  int lines = 0;                  // the page's used height in lines
};

// Lays out one page of `pageHeight` pixels from text[start], after the
// `carriedTabSteps` a tab left from the page before: a carriage return (with
// a line feed right after it) or a line feed ends a line, a tab moves the pen
// four steps of an average character, each ending the line as a character
// would, and a line ends once the pen plus the width of the character just
// drawn passes `width`.
CaptionPage LayoutCaptionPage(std::wstring_view text, std::size_t start, int carriedTabSteps, int width, int lineHeight,
                              int pageHeight, int averageCharWidth, const std::function<int(wchar_t)>& charWidth);

// Rows of `width` pixels packed from `position`: before each run of 24 pixels
// the buffer must have room below its last 12 bytes, else the rest of the
// rows is dropped. The position after the last byte of them.
std::size_t CaptionRowsEnd(std::size_t position, int rows, int width);

// Packs `rows` rows of a strip of `stripWidth` pixels (a multiple of 24 unless
// it is the last strip of the rows), one row every `rowBytes` bytes from
// `position`, every run of 24 pixels whose bytes the rule above lets in. A
// pixel is lit when it is bright; a strip without pixels is dark.
void PackCaptionStrip(const RasterBitmapPixels& strip, int rows, int stripWidth, std::size_t rowBytes,
                      std::uint8_t* bits, std::size_t position);

// The line count and the first 499 line widths (each at most 65 532), then
// zeros up to offset 1000.
void WriteCaptionHeader(std::uint8_t* bits, const std::vector<int>& lineWidths);

struct CaptionRendering {
  int bitsLength = 0;  // bytes of the buffer that form the ".dat" file
  int textLines = 0;   // every line laid out, also past the 499 the header keeps
  int rowHeight = 0;   // pixels a line takes
};

// Renders the text into `bits` (kCaptionBufferSize bytes) on pages of the
// canvas, which must be kCaptionPageHeight high and is used in strips when it
// is narrower than `width`, for a caption `width` x `height` on the wall (both
// signed: the file is padded to 1.25 x width x height when that is larger).
// A width below 6, or a line taller than a page, renders nothing: the header
// then counts no line. Nothing when the canvas cannot read its font's metrics.
std::optional<CaptionRendering> RenderCaption(TextCanvas& canvas, const CanvasFont& font, std::wstring_view text,
                                              int width, int height, std::uint8_t* bits);
