#include "CaptionRender.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kWidthStep = 6;
constexpr int kPixelsPerRun = 24;
// A run of 24 pixels (12 bytes) starts only below this offset, and pages are
// drawn only while the output stays below the one after it.
constexpr std::size_t kLastRunStart = 0x11FFFF4;
constexpr std::size_t kLastPageStart = 0x11FFFFF;
constexpr int kTabSteps = 4;
constexpr int kLineGap = 4;

int RoundedWidth(int x) { return (x / kWidthStep + 1) * kWidthStep; }

bool IsLit(const std::uint8_t* rgb) { return rgb[0] + rgb[1] + rgb[2] >= 3 * 128; }

void Put16(std::uint8_t* at, int value) {
  at[0] = static_cast<std::uint8_t>(value & 0xFF);
  at[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

}  // namespace

int CaptionWidth(int left, int right) {
  // A rectangle turned round has no width; the difference of any two ints fits in 64 bits.
  const long long width = (static_cast<long long>(right) - left) / kWidthStep * kWidthStep;
  return static_cast<int>(std::clamp<long long>(width, 0, 0x7FFFFFFA));
}

CaptionPage LayoutCaptionPage(std::wstring_view text, std::size_t start, int width, int lineHeight, int pageHeight,
                              int averageCharWidth, const std::function<int(wchar_t)>& charWidth) {
  CaptionPage page;
  int x = 0;
  int y = 0;
  auto endLine = [&] {
    page.lineWidths.push_back(RoundedWidth(x));
    y += lineHeight;
    x = 0;
  };
  auto fits = [&] { return y + lineHeight <= pageHeight; };
  std::size_t i = start;
  while (i < text.size() && fits()) {
    const wchar_t c = text[i++];
    if (c == L'\t') {
      // Four blank steps, each ending the line as a character would; none runs off the page.
      for (int step = 0; step < kTabSteps && fits(); ++step) {
        x += averageCharWidth;
        if (x + averageCharWidth > width) endLine();
      }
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

std::size_t PackCaptionRows(const RasterBitmapPixels& page, int rows, int width, std::uint8_t* bits,
                            std::size_t position) {
  if (!page.rgb) return position;
  rows = static_cast<int>(std::min<long>(rows, page.height));
  width = static_cast<int>(std::min<long>(width, page.width)) / kWidthStep * kWidthStep;
  for (int row = 0; row < rows; ++row) {
    const std::uint8_t* pixels = page.rgb + static_cast<std::size_t>(row) * page.width * 3;
    for (int run = 0; run < width; run += kPixelsPerRun) {
      if (position >= kLastRunStart) return position;
      const int runEnd = std::min(run + kPixelsPerRun, width);
      for (int group = run; group < runEnd; group += kWidthStep) {
        for (int pair = 2; pair >= 0; --pair) {
          const std::uint8_t* first = pixels + (group + 2 * pair) * 3;
          bits[position++] = static_cast<std::uint8_t>((IsLit(first) ? 0x80 : 0) | (IsLit(first + 3) ? 0x08 : 0));
        }
      }
    }
  }
  return position;
}

void WriteCaptionHeader(std::uint8_t* bits, const std::vector<int>& lineWidths) {
  const int count = std::min<int>(static_cast<int>(lineWidths.size()), kCaptionHeaderLines);
  Put16(bits, count);
  for (int i = 0; i < count; ++i) Put16(bits + 2 + 2 * i, lineWidths[i]);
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
  const bool drawable = width >= kWidthStep && width <= std::min(canvas.Width(), kCaptionMaxWidth) &&
                        canvas.Height() >= kCaptionPageHeight && lineHeight > 0;
  std::size_t next = 0;
  while (drawable && next < text.size() && position < kLastPageStart) {
    canvas.Fill(0);
    const CaptionPage page =
        LayoutCaptionPage(text, next, width, lineHeight, kCaptionPageHeight, metrics->averageCharWidth, charWidth);
    // A line taller than a page: nothing will ever fit.
    if (page.next == next) break;
    result.textLines += page.lines;
    lineWidths.insert(lineWidths.end(), page.lineWidths.begin(), page.lineWidths.end());
    next = page.next;
    if (position >= kLastRunStart) continue;  // the buffer is full: text is still counted, not drawn
    for (const PlacedChar& placed : page.drawn) canvas.DrawText(placed.x, placed.y, std::wstring_view(&placed.c, 1));
    position =
        PackCaptionRows(canvas.Pixels(), std::min(page.lines * lineHeight, kCaptionPageHeight), width, bits, position);
  }
  const double wanted = 1.25 * width * height;
  const std::size_t filled = wanted > 0 ? static_cast<std::size_t>(std::min(wanted, double(kLastPageStart))) : 0;
  const std::size_t length = std::max(position, filled);
  std::memset(bits + position, 0, length - position);
  WriteCaptionHeader(bits, lineWidths);
  result.bitsLength = static_cast<int>(length);
  return result;
}
