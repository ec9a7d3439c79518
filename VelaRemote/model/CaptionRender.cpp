#include "CaptionRender.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kWidthStep = 6;
constexpr int kPixelsPerRun = 24;
constexpr std::size_t kBytesPerRun = kPixelsPerRun / 2;
// A run of 24 pixels (12 bytes) starts only below this offset, and pages are
// drawn only while the output stays below the one after it.
constexpr std::size_t kLastRunStart = 0x11FFFF4;
constexpr std::size_t kLastPageStart = 0x11FFFFF;
constexpr int kTabSteps = 4;
constexpr int kLineGap = 4;
// The widest line the header's 16-bit fields hold in steps of 6: a wider line
// is recorded as this rather than wrapped to a small width.
constexpr int kWidestRecordedLine = 0xFFFF / kWidthStep * kWidthStep;

int RoundedWidth(int x) { return (x / kWidthStep + 1) * kWidthStep; }

bool IsLit(const std::uint8_t* rgb) { return rgb[0] + rgb[1] + rgb[2] >= 3 * 128; }

void Put16(std::uint8_t* at, int value) {
  at[0] = static_cast<std::uint8_t>(value & 0xFF);
  at[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

}  // namespace

int CaptionWidth(int left, int right) {
  // Signed: a rectangle given right to left has a negative width. The
  // difference of any two ints fits in 64 bits.
  const long long width = (static_cast<long long>(right) - left) / kWidthStep * kWidthStep;
  return static_cast<int>(std::clamp<long long>(width, -0x7FFFFFFA, 0x7FFFFFFA));
}

CaptionPage LayoutCaptionPage(std::wstring_view text, std::size_t start, int carriedTabSteps, int width, int lineHeight,
                              int pageHeight, int averageCharWidth, const std::function<int(wchar_t)>& charWidth) {
  CaptionPage page;
  int x = 0;
  int y = 0;
  auto endLine = [&] {
    page.lineWidths.push_back(RoundedWidth(x));
    y += lineHeight;
    x = 0;
  };
  auto fits = [&] { return y + lineHeight <= pageHeight; };
  // Blank steps of a tab, each ending the line as a character would; the
  // steps the page has no room for are left for the next page.
  auto tabSteps = [&](int steps) {
    for (; steps > 0 && fits(); --steps) {
      x += averageCharWidth;
      if (x + averageCharWidth > width) endLine();
    }
    return steps;
  };
  page.tabStepsLeft = tabSteps(carriedTabSteps);
  std::size_t i = start;
  while (i < text.size() && fits()) {
    const wchar_t c = text[i++];
    if (c == L'\t') {
      page.tabStepsLeft = tabSteps(kTabSteps);
    } else if (c == L'\r') {
      endLine();
      if (i < text.size() && text[i] == L'\n') ++i;
    } else if (c == L'\n') {
      endLine();
    } else {
      page.drawn.push_back({c, x, y});
      const int advance = charWidth(c);
      x += advance;
      if (x + advance > width) endLine();
    }
  }
  if (x != 0) endLine();
  page.next = i;
  page.lines = lineHeight > 0 ? y / lineHeight : 0;
  return page;
}

std::size_t CaptionRowsEnd(std::size_t position, int rows, int width) {
  const std::size_t rowBytes = static_cast<std::size_t>(std::max(width, 0) / kWidthStep * kWidthStep) / 2;
  for (int row = 0; row < rows; ++row, position += rowBytes) {
    // The first run that would start too late ends the page.
    for (std::size_t run = 0; run < rowBytes; run += kBytesPerRun) {
      if (position + run >= kLastRunStart) return position + run;
    }
  }
  return position;
}

void PackCaptionStrip(const RasterBitmapPixels& strip, int rows, int stripWidth, std::size_t rowBytes,
                      std::uint8_t* bits, std::size_t position) {
  rows = static_cast<int>(std::min<long>(rows, strip.height));
  stripWidth = static_cast<int>(std::min<long>(stripWidth, strip.width)) / kWidthStep * kWidthStep;
  for (int row = 0; row < rows; ++row, position += rowBytes) {
    const std::uint8_t* pixels = strip.rgb ? strip.rgb + static_cast<std::size_t>(row) * strip.width * 3 : nullptr;
    std::size_t at = position;
    for (int run = 0; run < stripWidth; run += kPixelsPerRun) {
      if (at >= kLastRunStart) return;
      const int runEnd = std::min(run + kPixelsPerRun, stripWidth);
      for (int group = run; group < runEnd; group += kWidthStep) {
        for (int pair = 2; pair >= 0; --pair) {
          const std::uint8_t* first = pixels ? pixels + (group + 2 * pair) * 3 : nullptr;
          const bool lit = first && IsLit(first);
          const bool secondLit = first && IsLit(first + 3);
          bits[at++] = static_cast<std::uint8_t>((lit ? 0x80 : 0) | (secondLit ? 0x08 : 0));
        }
      }
    }
  }
}

void WriteCaptionHeader(std::uint8_t* bits, const std::vector<int>& lineWidths) {
  const int count = std::min<int>(static_cast<int>(lineWidths.size()), kCaptionHeaderLines);
  Put16(bits, count);
  for (int i = 0; i < count; ++i) Put16(bits + 2 + 2 * i, std::min(lineWidths[i], kWidestRecordedLine));
  std::memset(bits + 2 + 2 * count, 0, kCaptionRowsStart - 2 - 2 * count);
}

std::optional<CaptionRendering> RenderCaption(TextCanvas& canvas, const CanvasFont& font, std::wstring_view text,
                                              int width, int height, std::uint8_t* bits) {
  const std::optional<TextMetrics> metrics = canvas.SelectFont(font);
  if (!metrics) return std::nullopt;
  canvas.SetTextColour(0xFFFFFF);
  canvas.SetTextBackground(std::nullopt);
  const int lineHeight = metrics->height + kLineGap;
  const auto charWidth = [&canvas](wchar_t c) { return canvas.CharWidth(c); };

  CaptionRendering result;
  result.rowHeight = lineHeight;
  std::vector<int> lineWidths;
  std::size_t position = kCaptionRowsStart;
  // A caption wider than the canvas is drawn in strips of whole runs of 24 pixels.
  const int stripWidth = width <= canvas.Width() ? width : canvas.Width() / kPixelsPerRun * kPixelsPerRun;
  const bool drawable =
      width >= kWidthStep && stripWidth >= kWidthStep && canvas.Height() >= kCaptionPageHeight && lineHeight > 0;
  const std::size_t rowBytes = static_cast<std::size_t>(drawable ? width : 0) / 2;
  std::size_t next = 0;
  int tabSteps = 0;
  while (drawable && (next < text.size() || tabSteps > 0) && position < kLastPageStart) {
    const CaptionPage page = LayoutCaptionPage(text, next, tabSteps, width, lineHeight, kCaptionPageHeight,
                                               metrics->averageCharWidth, charWidth);
    // A line taller than a page: nothing will ever fit.
    if (page.next == next && page.tabStepsLeft == tabSteps) break;
    result.textLines += page.lines;
    lineWidths.insert(lineWidths.end(), page.lineWidths.begin(), page.lineWidths.end());
    next = page.next;
    tabSteps = page.tabStepsLeft;
    if (position >= kLastRunStart) continue;  // the buffer is full: text is still counted, not drawn
    const int rows = std::min(page.lines * lineHeight, kCaptionPageHeight);
    for (int left = 0; left < width && position + left / 2 < kLastRunStart; left += stripWidth) {
      canvas.Fill(0);
      for (const PlacedChar& placed : page.drawn) {
        canvas.DrawText(placed.x - left, placed.y, std::wstring_view(&placed.c, 1));
      }
      PackCaptionStrip(canvas.Pixels(), rows, std::min(stripWidth, width - left), rowBytes, bits, position + left / 2);
    }
    position = CaptionRowsEnd(position, rows, width);
  }
  // Padded to the length the rectangle asks for, from its signed sides.
  const double wanted = 1.25 * width * height;
  const std::size_t filled = wanted > 0 ? static_cast<std::size_t>(std::min(wanted, double(kLastPageStart))) : 0;
  const std::size_t length = std::max(position, filled);
  std::memset(bits + position, 0, length - position);
  WriteCaptionHeader(bits, lineWidths);
  result.bitsLength = static_cast<int>(length);
  return result;
}
