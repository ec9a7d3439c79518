// Tools of the wall-view tests that need no display: a canvas that records
// what a view draws, and a window that records what the view's logic asks of it.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "DrawViewWindow.h"
#include "ShapeCanvas.h"

namespace wall_test {

// Every figure, line and text drawn, with the pen, colour and font it was drawn with.
class RecordingCanvas : public ShapeCanvas {
 public:
  struct Call {
    std::string what;  // "rectangle", "line", "text", "fill", "image", "band", "clip", "unclip"
    ShapeRect rect;    // a line runs from (left, top) to (right, bottom)
    CanvasPen pen;
    std::wstring text;
    TextLayout layout = TextLayout::kTopLeft;
    std::uint32_t colour = 0;  // of a fill or a text
    CanvasFont font;
  };

  CanvasPen SelectPen(const CanvasPen& next) override { return std::exchange(pen_, next); }
  CanvasBrush SelectBrush(const CanvasBrush& next) override { return std::exchange(brush_, next); }
  CanvasFont SelectFont(const CanvasFont& next) override { return std::exchange(font_, next); }
  std::uint32_t SetTextColour(std::uint32_t next) override { return std::exchange(textColour_, next); }
  void SetTransparentText() override {}
  RasterOp SetRasterOp(RasterOp next) override { return std::exchange(op_, next); }
  void MoveTo(ShapePoint p) override { at_ = p; }
  void LineTo(ShapePoint p) override {
    calls.push_back({"line", {at_.x, at_.y, p.x, p.y}, pen_});
    at_ = p;
  }
  void Rectangle(const ShapeRect& r) override { calls.push_back({"rectangle", r, pen_}); }
  void Ellipse(const ShapeRect& r) override { calls.push_back({"ellipse", r, pen_}); }
  void FillSolidRect(const ShapeRect& r, std::uint32_t colour) override {
    calls.push_back({"fill", r, pen_, {}, TextLayout::kTopLeft, colour});
  }
  void Draw3dRect(const ShapeRect& r, std::uint32_t, std::uint32_t) override { calls.push_back({"frame", r, pen_}); }
  void DrawText(const std::wstring& text, const ShapeRect& r, TextLayout layout) override {
    calls.push_back({"text", r, pen_, text, layout, textColour_, font_});
  }
  void DrawImage(const CRasterImage&, int x, int y, int w, int h) override {
    calls.push_back({"image", {x, y, x + w, y + h}, pen_});
  }
  void DrawDragRect(const ShapeRect& next, const std::optional<ShapeRect>&) override {
    calls.push_back({"band", next, pen_});
  }
  void ClipTo(const std::optional<ShapeRect>& clip) override {
    calls.push_back({clip ? "clip" : "unclip", clip.value_or(ShapeRect{}), pen_});
  }

  std::vector<Call> Named(const std::string& what) const {
    std::vector<Call> found;
    for (const Call& call : calls) {
      if (call.what == what) found.push_back(call);
    }
    return found;
  }
  // Calls of a kind drawn with a pen of this style, width and colour.
  std::vector<Call> WithPen(const std::string& what, CanvasPen pen) const {
    std::vector<Call> found;
    for (const Call& call : Named(what)) {
      if (call.pen == pen) found.push_back(call);
    }
    return found;
  }

  std::vector<Call> calls;

 private:
  CanvasPen pen_;
  CanvasBrush brush_;
  CanvasFont font_;
  std::uint32_t textColour_ = 0;
  RasterOp op_ = RasterOp::kCopy;
  ShapePoint at_;
};

// What the view's logic asked of its window.
class RecordingViewWindow : public DrawViewWindow {
 public:
  void Redraw() override { ++redraws; }
  void Invalidate() override { ++invalidations; }
  void CaptureMouse() override { captured = true; }
  void ReleaseMouse() override { captured = false; }
  bool HasCapture() const override { return captured; }
  void ShowHint(const std::wstring& text, ShapePoint pointer) override {
    hint = text;
    if (!hintShown) hintAt = pointer;
    hintShown = true;
  }
  void HideHint() override { hintShown = false; }
  bool IsHintShown() const override { return hintShown; }
  void SetStatusText(const std::wstring& text) override { status = text; }
  void ShowContextMenu(DrawViewMenu menu) override { menus.push_back(menu); }
  void BeginSourceDrag(SOURCE_ID source, const std::wstring&) override {
    dragShown = true;
    draggedSource = source;
  }
  void MoveSourceDrag() override { ++dragMoves; }
  void EndSourceDrag() override { dragShown = false; }
  bool IsSourceDragShown() const override { return dragShown; }
  void PassEscapeToParent() override { ++escapes; }

  int redraws = 0;
  int invalidations = 0;
  bool captured = false;
  std::wstring hint;
  ShapePoint hintAt;
  bool hintShown = false;
  std::wstring status;
  std::vector<DrawViewMenu> menus;
  bool dragShown = false;
  SOURCE_ID draggedSource = 0;
  int dragMoves = 0;
  int escapes = 0;
};

}  // namespace wall_test
