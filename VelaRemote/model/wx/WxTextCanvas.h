// A TextCanvas drawn with wx: a 24-bit bitmap in a memory device, fonts
// chosen by face and size through wx (pango and fontconfig, which stand in a
// similar face for one the system lacks), point sizes made pixels at the
// device's resolution.
#pragma once

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>

#include <vector>

#include "TextCanvas.h"

class WxTextCanvas : public TextCanvas {
 public:
  // A black page; check IsOk() (a bitmap that big may not be possible).
  WxTextCanvas(int width, int height);
  ~WxTextCanvas() override;
  WxTextCanvas(const WxTextCanvas&) = delete;
  WxTextCanvas& operator=(const WxTextCanvas&) = delete;

  bool IsOk() const;

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void Fill(std::uint32_t colour) override;
  std::optional<TextMetrics> SelectFont(const CanvasFont& font) override;
  void SetTextColour(std::uint32_t colour) override;
  void SetTextBackground(std::optional<std::uint32_t> colour) override;
  int CharWidth(wchar_t c) override;
  void DrawText(int x, int y, std::wstring_view text) override;
  void DrawLine(std::wstring_view text, const ShapeRect& rect, bool centred) override;
  RasterBitmapPixels Pixels() override;

 private:
  void ApplyTextSettings();

  int width_;
  int height_;
  wxBitmap bitmap_;
  wxMemoryDC dc_;
  wxFont font_;
  wxColour textColour_;
  std::optional<wxColour> textBackground_;
  std::vector<std::uint8_t> rgb_;
};

// Makes the program's caption and label pictures with WxTextCanvas; called once at start-up.
void InstallWxTextCanvas();
