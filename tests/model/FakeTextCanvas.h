// A text canvas of known measures for layout tests: every character is
// `charWidth` pixels wide (a tab's average as well) and the font
// `fontHeight` high; a drawn character lights its whole cell, so the packed
// rows show exactly where characters went. Pages are black until drawn on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "TextCanvas.h"

class FakeTextCanvas : public TextCanvas {
 public:
  FakeTextCanvas(int width, int height, int charWidth = 10, int fontHeight = 16)
      : width_(width),
        height_(height),
        charWidth_(charWidth),
        fontHeight_(fontHeight),
        rgb_(static_cast<std::size_t>(width) * height * 3, 0) {}

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void Fill(std::uint32_t colour) override {
    for (std::size_t i = 0; i < rgb_.size(); i += 3) SetPixel(i, colour);
    ++fills;
  }
  std::optional<TextMetrics> SelectFont(const CanvasFont& font) override {
    selectedFont = font;
    if (!readableMetrics) return std::nullopt;
    return TextMetrics{fontHeight_, charWidth_};
  }
  void SetTextColour(std::uint32_t colour) override { textColour_ = colour; }
  void SetTextBackground(std::optional<std::uint32_t>) override {}
  int CharWidth(wchar_t) override { return charWidth_; }
  void DrawText(int x, int y, std::wstring_view text) override {
    drawn += text;
    for (int row = std::max(y, 0); row < std::min(y + fontHeight_, height_); ++row) {
      const int right = std::min<int>(x + charWidth_ * static_cast<int>(text.size()), width_);
      for (int col = std::max(x, 0); col < right; ++col) {
        SetPixel((static_cast<std::size_t>(row) * width_ + col) * 3, textColour_);
      }
    }
  }
  void DrawLine(std::wstring_view text, const ShapeRect& rect, bool) override { DrawText(rect.left, rect.top, text); }
  RasterBitmapPixels Pixels() override { return {width_, height_, 24, rgb_.data()}; }

  bool readableMetrics = true;
  std::optional<CanvasFont> selectedFont;
  std::wstring drawn;
  int fills = 0;

 private:
  void SetPixel(std::size_t at, std::uint32_t colour) {
    rgb_[at] = colour & 0xFF;
    rgb_[at + 1] = (colour >> 8) & 0xFF;
    rgb_[at + 2] = (colour >> 16) & 0xFF;
  }

  int width_;
  int height_;
  int charWidth_;
  int fontHeight_;
  std::uint32_t textColour_ = 0;
  std::vector<std::uint8_t> rgb_;
};
