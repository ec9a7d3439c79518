// Text pages of known measures (FakeTextCanvas) that tell a log what was
// asked of them: the pages made, the fonts and colours chosen, and the lines
// drawn, in order, across every page of a run.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "FakeTextCanvas.h"

struct TextCanvasLog {
  std::vector<std::pair<int, int>> pages;  // width, height
  std::vector<CanvasFont> fonts;
  std::vector<std::uint32_t> textColours;
  std::vector<std::optional<std::uint32_t>> textBackgrounds;
  std::vector<std::wstring> lines;
  std::vector<bool> centred;
};

class RecordingTextCanvas : public FakeTextCanvas {
 public:
  RecordingTextCanvas(int width, int height, TextCanvasLog& log) : FakeTextCanvas(width, height), log_(log) {
    log_.pages.emplace_back(width, height);
  }

  std::optional<TextMetrics> SelectFont(const CanvasFont& font) override {
    log_.fonts.push_back(font);
    return FakeTextCanvas::SelectFont(font);
  }
  void SetTextColour(std::uint32_t colour) override {
    log_.textColours.push_back(colour);
    FakeTextCanvas::SetTextColour(colour);
  }
  void SetTextBackground(std::optional<std::uint32_t> colour) override {
    log_.textBackgrounds.push_back(colour);
    FakeTextCanvas::SetTextBackground(colour);
  }
  void DrawLine(std::wstring_view text, const ShapeRect& rect, bool centred) override {
    log_.lines.emplace_back(text);
    log_.centred.push_back(centred);
    FakeTextCanvas::DrawLine(text, rect, centred);
  }

  // Makes every page of the program a recording one.
  static void Install(TextCanvasLog& log) {
    InstallTextCanvasFactory([&log](int width, int height) -> std::unique_ptr<TextCanvas> {
      return std::make_unique<RecordingTextCanvas>(width, height, log);
    });
  }

 private:
  TextCanvasLog& log_;
};
