// The wall shapes: hit tests, handles, drawing onto a canvas, pictures and the archive.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "HStroke.h"
#include "HStrokeEllipse.h"
#include "HStrokeLine.h"
#include "HStrokePoly.h"
#include "HStrokeRect.h"
#include "HStrokeText.h"
#include "HStrokeWindow.h"
#include "ShapeArchive.h"
#include "ShapeCanvas.h"
#include "TempFolder.h"
#include "platform/TextCodec.h"

namespace {

// Checks how the wall shapes answer hit tests, draw themselves, load pictures and pass through an
// archive, with no display needed. MakeShape builds a shape of a chosen kind from two points, and
// RecordingCanvas stands in for the drawing surface by turning drawing calls into a list of named
// records. A test sets the shape's fields directly, draws, then picks records with Named and
// compares rectangles, colours and texts. Records pile up over several drawings, so a test clears
// the list between drawings it wants to judge apart. The archive tests work on plain byte strings,
// which lets them damage or rewrite stored data.
template <class Shape>
std::unique_ptr<Shape> MakeShape(ShapePoint a, ShapePoint b, int penWidth = 2) {
  auto shape = std::make_unique<Shape>();
  shape->AddPoint(a);
  shape->AddPoint(b);
  shape->m_nPenWidth = penWidth;
  return shape;
}

// Records what a shape draws, with the state it was drawn in.
class RecordingCanvas : public ShapeCanvas {
 public:
  // The overrides below fill this by position inside braces, so the order of the members matters
  // and a new one belongs at the end. Members a call leaves out keep their defaults: a line record
  // has colour 0 and an empty text.
  struct Call {
    std::string what;
    ShapeRect rect;
    std::uint32_t colour = 0;
    std::uint32_t second = 0;
    std::wstring text;
    CanvasFont font;
  };

  // Handing back the former pen lets a shape restore it after drawing. The select calls leave no
  // record themselves; a test reads the final state from the members instead.
  CanvasPen SelectPen(const CanvasPen& next) override { return std::exchange(pen, next); }
  CanvasBrush SelectBrush(const CanvasBrush& next) override { return std::exchange(brush, next); }
  CanvasFont SelectFont(const CanvasFont& next) override { return std::exchange(font, next); }
  std::uint32_t SetTextColour(std::uint32_t next) override { return std::exchange(textColour, next); }
  void SetTransparentText() override {}
  RasterOp SetRasterOp(RasterOp next) override { return std::exchange(op, next); }
  // A point is stored as a rectangle without size so that it fits the common record: a move to (3,
  // 4) becomes {3, 4, 3, 4}.
  void MoveTo(ShapePoint p) override { calls.push_back({"move", {p.x, p.y, p.x, p.y}}); }
  void LineTo(ShapePoint p) override { calls.push_back({"line", {p.x, p.y, p.x, p.y}}); }
  void Rectangle(const ShapeRect& r) override { calls.push_back({"rectangle", r}); }
  void Ellipse(const ShapeRect& r) override { calls.push_back({"ellipse", r}); }
  void FillSolidRect(const ShapeRect& r, std::uint32_t colour) override { calls.push_back({"fill", r, colour}); }
  void Draw3dRect(const ShapeRect& r, std::uint32_t a, std::uint32_t b) override {
    calls.push_back({"frame", r, a, b});
  }
  // Copies the text colour and font in force at this moment, so a later change of either does not
  // alter the record. The layout is dropped, and no test here can check it.
  void DrawText(const std::wstring& text, const ShapeRect& r, TextLayout) override {
    calls.push_back({"text", r, textColour, 0, text, font});
  }
  // Turns position and size into edges, to compare like the other records: x 10 with width 20
  // gives a right edge of 30.
  void DrawImage(const CRasterImage&, int x, int y, int w, int h) override {
    calls.push_back({"image", {x, y, x + w, y + h}});
  }
  // The name tells whether there was an older band to erase. The older rectangle itself is not
  // kept.
  void DrawDragRect(const ShapeRect& next, const std::optional<ShapeRect>& previous) override {
    calls.push_back({previous ? "drag" : "first drag", next});
  }
  // An absent rectangle lifts the clip. It is recorded under its own name, so that setting and
  // lifting can be counted separately.
  void ClipTo(const std::optional<ShapeRect>& clip) override {
    calls.push_back({clip ? "clip" : "unclip", clip.value_or(ShapeRect{})});
  }

  // Returns copies in drawing order, which stay valid after the list is cleared.
  std::vector<Call> Named(const std::string& what) const {
    std::vector<Call> found;
    for (const Call& call : calls) {
      if (call.what == what) found.push_back(call);
    }
    return found;
  }

  CanvasPen pen;
  CanvasBrush brush;
  CanvasFont font;
  std::uint32_t textColour = 0;
  RasterOp op = RasterOp::kCopy;
  std::vector<Call> calls;
};

}  // namespace

// Walks a table in which a row without a shape tests the shape of the row before it. The order of
// the rows is therefore part of the test: moving such a row changes what it tests.
TEST(WallShapes, HitTestsFollowEachKindsRule) {
  struct Case {
    const char* what;
    std::shared_ptr<HStroke> shape;
    ShapePoint point;
    bool hit;
  };
  auto line = MakeShape<HStrokeLine>({0, 0}, {100, 0});
  auto vertical = MakeShape<HStrokeLine>({50, 0}, {50, 100});
  auto rect = MakeShape<HStrokeRect>({10, 10}, {110, 60});
  // The same rectangle as above with its corners swapped. The hit test does not put the corners in
  // order, so a point that hits the first one misses here.
  auto inverted = MakeShape<HStrokeRect>({110, 60}, {10, 10});
  // Radius 50 around (50, 50), with a pen width of 1 to make the tolerance easy to read: (50, 1)
  // lies 1 unit inside the outline and hits, while (50, 4) lies 4 units inside and misses.
  auto circle = MakeShape<HStrokeEllipse>({0, 0}, {100, 100}, 1);
  auto wide = MakeShape<HStrokeEllipse>({0, 0}, {200, 100}, 1);
  auto poly = std::make_shared<HStrokePoly>();
  // The point (5, 5) lies exactly on the first segment and still misses, while the vertex (10, 10)
  // hits: a polyline is found at its vertices, not along its segments.
  for (ShapePoint p : {ShapePoint{0, 0}, {10, 10}, {20, 0}}) poly->AddPoint(p);
  auto window = MakeShape<HStrokeWindow>({0, 0}, {100, 50});
  auto root = std::make_shared<HStroke>();
  root->AddPoint({0, 0});
  root->AddPoint({10, 10});
  const Case cases[] = {
      {"line between its ends", std::move(line), {50, 1}, true},
      {"line beyond its end", nullptr, {100, 0}, false},
      {"line start point", nullptr, {0, 0}, false},
      {"line too far off", nullptr, {50, 3}, false},
      {"vertical line never", std::move(vertical), {50, 50}, false},
      {"rectangle band", std::move(rect), {12, 30}, true},
      {"rectangle inside the band", nullptr, {60, 30}, false},
      {"rectangle right edge excluded", nullptr, {110, 30}, false},
      {"inverted rectangle never", std::move(inverted), {12, 30}, false},
      {"circle on its outline", std::move(circle), {50, 0}, true},
      {"circle at its centre", nullptr, {50, 50}, false},
      {"circle within four pen widths", nullptr, {50, 1}, true},
      {"circle beyond four pen widths", nullptr, {50, 4}, false},
      {"ellipse at a vertex", std::move(wide), {0, 50}, true},
      {"ellipse top", nullptr, {100, 0}, true},
      {"ellipse centre", nullptr, {100, 50}, false},
      {"polyline vertex", poly, {10, 10}, true},
      {"polyline between vertices", nullptr, {5, 5}, false},
      {"window inside", std::move(window), {99, 49}, true},
      {"window right edge", nullptr, {100, 10}, false},
      {"root never", std::move(root), {5, 5}, false},
  };
  // Starts out null, so the first row must bring a shape. Holding a shared pointer here keeps the
  // shape for the rows that follow.
  std::shared_ptr<HStroke> current;
  for (const Case& c : cases) {
    if (c.shape) current = c.shape;
    EXPECT_EQ(current->HitTest(c.point), c.hit) << c.what;
  }
}

// Handles 0 to 3 are the corners, clockwise from the top left, 4 to 7 the edges, clockwise from
// the top, 8 is the inside and -1 a miss. The point (0, 0) touches two edges as well and still
// gives 0, so corners win over edges. The right edge is outside: x 99 can hit, x 100 cannot.
TEST(WallShapes, HandleHitTestOrderAndOutside) {
  auto shape = MakeShape<HStrokeWindow>({0, 0}, {100, 50});
  struct Case {
    ShapePoint point;
    int handle;
  };
  const Case cases[] = {{{-1, 0}, -1}, {{0, 0}, 0},  {{99, 0}, 1},  {{99, 49}, 2}, {{0, 49}, 3},
                        {{50, 2}, 4},  {{97, 25}, 5}, {{50, 47}, 6}, {{2, 25}, 7},  {{50, 25}, 8},
                        {{100, 25}, -1}};
  for (const Case& c : cases) EXPECT_EQ(shape->HitTestHandle(c.point), c.handle) << c.point.x << "," << c.point.y;
  // With swapped corners even the middle of the rectangle counts as outside, so a shape has to be
  // put in order before its handles can be found.
  auto inverted = MakeShape<HStrokeRect>({100, 50}, {0, 0});
  EXPECT_EQ(inverted->HitTestHandle({50, 25}), -1);
}

// Gives a line a single point, so that it has no second corner to work with, and expects an
// exception rather than a read past the end of the points.
TEST(WallShapes, OperationsNeedingTwoPointsRefuseFewer) {
  HStrokeLine line;
  line.AddPoint({1, 1});
  RecordingCanvas canvas;
  EXPECT_THROW(line.HitTest({1, 1}), std::invalid_argument);
  EXPECT_THROW(line.HitTestHandle({1, 1}), std::invalid_argument);
  EXPECT_THROW(line.SetFromRect({0, 0, 1, 1}), std::invalid_argument);
  EXPECT_THROW(line.Draw(canvas), std::invalid_argument);
  // These work with any number of points.
  HStrokeWindow window;
  EXPECT_NO_THROW(window.DrawContent(canvas, false, false));
  HStrokeRect rect;
  EXPECT_NO_THROW(rect.DrawFigure(canvas, 0));
  // The canvas also went to the line's Draw above, so this shows too that the refused drawing
  // recorded nothing before it threw.
  EXPECT_TRUE(canvas.calls.empty());
  HStrokePoly poly;
  EXPECT_NO_THROW(poly.TrackTo(canvas, {3, 3}));
}

// SetFromRect takes over the new edges but keeps which way the line slopes and at which end it
// starts. The rising line starts at the bottom left, so its first point becomes (1, 40), the new
// left and bottom, and its second (30, 2).
TEST(WallShapes, SetFromRectKeepsTheDiagonal) {
  auto falling = MakeShape<HStrokeLine>({0, 0}, {10, 10});
  falling->SetFromRect({1, 2, 30, 40});
  EXPECT_EQ(falling->m_points, (std::vector<ShapePoint>{{1, 2}, {30, 40}}));
  auto rising = MakeShape<HStrokeLine>({0, 10}, {10, 0});
  rising->SetFromRect({1, 2, 30, 40});
  EXPECT_EQ(rising->m_points, (std::vector<ShapePoint>{{1, 40}, {30, 2}}));
}

// The recorded chain is not the C++ one. A line converts to HStroke in the hit test table above,
// yet IsKindOf denies it. Code that asks for HStroke by runtime class finds polylines but misses
// lines, ellipses and windows, so the two ways of asking cannot be swapped for each other.
TEST(WallShapes, RuntimeClassChainsKeepTheRecordedBases) {
  HStrokeLine line;
  HStrokeEllipse ellipse;
  HStrokeRect rect;
  HStrokeWindow window;
  HStrokePoly poly;
  EXPECT_FALSE(line.IsKindOf(HStroke::classHStroke));
  EXPECT_FALSE(ellipse.IsKindOf(HStroke::classHStroke));
  EXPECT_TRUE(ellipse.IsKindOf(kCObjectClass));
  EXPECT_TRUE(rect.IsKindOf(HStrokeLine::classHStrokeLine));
  EXPECT_TRUE(window.IsKindOf(HStrokeLine::classHStrokeLine));
  EXPECT_FALSE(window.IsKindOf(HStroke::classHStroke));
  EXPECT_TRUE(poly.IsKindOf(HStroke::classHStroke));
  EXPECT_EQ(window.m_nKind, 6);
  EXPECT_EQ(FindShapeClass("HStrokeWindow"), &HStrokeWindow::classHStrokeWindow);
  // The lookup by name knows the shape classes but not their common root, although IsKindOf
  // accepts that root.
  EXPECT_EQ(FindShapeClass("CObject"), nullptr);
}

// Draws one window three times, as plain, selected and hot, to show which parts each state adds.
// The window is 200 wide for a real width of 800, so the zoom is 200 / 800 = 0.25.
TEST(WallShapes, WindowDrawsBodyTitleBarAndLaysOutButtons) {
  auto window = MakeShape<HStrokeWindow>({100, 50}, {300, 150});
  window->m_rcReal = {0, 0, 800, 400};  // the view shows the wall at a quarter
  window->m_crPenColor = 0x336699;
  window->m_strName = L"Camera 1";
  RecordingCanvas canvas;
  EXPECT_EQ(window->HitTestSubRect({290, 60}), -1);  // nothing laid out before the first drawing

  window->Draw(canvas);  // neither selected nor hot: no title bar
  EXPECT_EQ(canvas.Named("fill").size(), 1u);
  EXPECT_EQ(canvas.Named("fill")[0].colour, 0x336699u);
  ASSERT_EQ(canvas.Named("text").size(), 1u);
  // With no title bar the name stands in the body, 5 units in from the left and top edges: 100 + 5
  // and 50 + 5.
  EXPECT_EQ(canvas.Named("text")[0].rect, (ShapeRect{105, 55, 300, 150}));
  EXPECT_EQ(canvas.Named("text")[0].font.tenthsOfPoint, 125);  // zoom 0.25 of 500
  // The buttons are laid out together with the title bar, so a drawing without the bar still
  // leaves nothing to hit.
  EXPECT_EQ(window->HitTestSubRect({290, 60}), -1);

  canvas.calls.clear();
  window->m_bSelected = 1;
  window->Draw(canvas);
  const auto fills = canvas.Named("fill");
  ASSERT_EQ(fills.size(), 2u);
  // The body is filled before the bar, which puts the bar second. The bar sits 1 unit inside the
  // window and is 18 high: 51 to 69.
  EXPECT_EQ(fills[1].rect, (ShapeRect{101, 51, 299, 69}));
  EXPECT_EQ(fills[1].colour, 0x92795Fu);
  // The name in the title bar alone: not a second time, larger, in the body under it.
  const auto texts = canvas.Named("text");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, L"Camera 1");
  // The title ends at 217 to leave room for the buttons; the first one checked below is hit at x
  // 220.
  EXPECT_EQ(texts[0].rect, (ShapeRect{102, 53, 217, 67}));
  EXPECT_EQ(texts[0].colour, 0xFFFFFFu);
  EXPECT_EQ(texts[0].font.tenthsOfPoint, 100);
  EXPECT_EQ(window->HitTestSubRect({220, 60}), HStrokeWindow::kRestore);
  EXPECT_EQ(window->HitTestSubRect({290, 60}), HStrokeWindow::kClose);
  EXPECT_EQ(window->HitTestSubRect({260, 60}), HStrokeWindow::kFullScreen);
  // Body frame, then the selection frame's three nested frames.
  const auto frames = canvas.Named("frame");
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_EQ(frames[0].colour, 0x852D07u);
  // The selection frame begins on the window's own edge, and its third rectangle is 2 units
  // further in on each side: 100 + 2 on the left, 300 - 2 on the right.
  EXPECT_EQ(frames[1].rect, (ShapeRect{100, 50, 300, 150}));
  EXPECT_EQ(frames[3].rect, (ShapeRect{102, 52, 298, 148}));
  // The canvas is left as it was found.
  EXPECT_EQ(canvas.pen, CanvasPen{});
  EXPECT_EQ(canvas.brush, CanvasBrush{});

  canvas.calls.clear();
  window->m_bSelected = 0;
  window->m_bHot = 1;
  window->DrawContent(canvas, true, false);  // no fill: neither body nor title bar painted
  EXPECT_TRUE(canvas.Named("fill").empty());
  EXPECT_TRUE(canvas.Named("frame").empty());
}

// A window drawn too small for the button strip keeps its title bar, its
// title and no button inside its frame; one too low for the bar has the bar
// cut at its bottom. A picture window's file name stays in the body, under the bar.
TEST(WallShapes, TitleBarAndButtonsStayInsideTheWindow) {
  struct Case {
    const char* name;
    ShapePoint a, b;
    int contentMode;
    bool buttons;
    ShapeRect bar;
    std::vector<ShapeRect> texts;
  };
  // In the wide case the title stops 300 - 217 = 83 short of the right edge. At a right edge of
  // 184 that would be 101, left of its start at 102; there the buttons are dropped and the title
  // runs to 182. A window 12 high has its bar and title cut at 61, 1 above its bottom. The file
  // name starts at 71, 2 below the bar.
  const Case cases[] = {
      {"wide enough",
       {100, 50},
       {300, 150},
       HStrokeWindow::kContentVideo,
       true,
       {101, 51, 299, 69},
       {{102, 53, 217, 67}}},
      {"one pixel too narrow",
       {100, 50},
       {184, 150},
       HStrokeWindow::kContentVideo,
       false,
       {101, 51, 183, 69},
       {{102, 53, 182, 67}}},
      {"lower than the bar",
       {100, 50},
       {300, 62},
       HStrokeWindow::kContentVideo,
       false,
       {101, 51, 299, 61},
       {{102, 53, 298, 61}}},
      {"a picture's file name",
       {100, 50},
       {300, 150},
       HStrokeWindow::kContentPictureName,
       true,
       {101, 51, 299, 69},
       {{105, 71, 300, 150}, {102, 53, 217, 67}}},
  };
  // This table is reached through a function and not held by a window, so it is put in its default
  // state once, before any case draws.
  TitleBarImageTable() = {};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto window = MakeShape<HStrokeWindow>(c.a, c.b);
    window->m_rcReal = {0, 0, 800, 400};
    window->m_strName = L"Camera 1";
    window->m_strPicture = L"door.png";
    window->m_nContentMode = c.contentMode;
    window->m_bHot = 1;
    // This rectangle has a width and lies outside the window. If a drawing without buttons left it
    // in place, the loop below would both count it and find it outside.
    window->m_rcButtons[HStrokeWindow::kClose] = {1, 1, 2, 2};  // from an earlier drawing at another size
    RecordingCanvas canvas;
    window->DrawContent(canvas, false, false);
    // The bar is painted over the body, so it is the last fill.
    EXPECT_EQ(canvas.Named("fill").back().rect, c.bar);
    const auto texts = canvas.Named("text");
    ASSERT_EQ(texts.size(), c.texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(texts[i].rect, c.texts[i]) << i;
    const ShapeRect inside{c.a.x, c.a.y, c.b.x, c.b.y};
    int laidOut = 0;
    for (const ShapeRect& button : window->m_rcButtons) {
      // A button that was not laid out has no width and is skipped. The final count is 4 or 0: the
      // strip appears whole or not at all.
      if (button.Width() <= 0) continue;
      ++laidOut;
      EXPECT_TRUE(button.left >= inside.left && button.right <= inside.right && button.bottom <= inside.bottom);
    }
    EXPECT_EQ(laidOut, c.buttons ? 4 : 0);
  }
}

// What the view draws over its bezels: the texts, the title bar and the
// selection frame, nothing of the body.
TEST(WallShapes, DecorationsAreTheTextsTitleBarAndSelectionFrame) {
  auto window = MakeShape<HStrokeWindow>({100, 50}, {300, 150});
  window->m_rcReal = {0, 0, 800, 400};
  window->m_strName = L"Camera 1";
  window->m_bSelected = 1;
  RecordingCanvas canvas;
  // The last argument holds back the decorations. The window is named and selected, yet one fill
  // and no text come out, so that the view can paint in between.
  window->DrawWithPen(canvas, false, true);
  EXPECT_EQ(canvas.Named("fill").size(), 1u) << "the body";
  EXPECT_TRUE(canvas.Named("text").empty());
  canvas.calls.clear();
  window->DrawDecorations(canvas, false);
  ASSERT_EQ(canvas.Named("fill").size(), 1u);
  EXPECT_EQ(canvas.Named("fill")[0].rect, (ShapeRect{101, 51, 299, 69})) << "the title bar";
  EXPECT_EQ(canvas.Named("text").size(), 1u);
  EXPECT_EQ(canvas.Named("frame").size(), 3u) << "the selection frame";
}

// A window under others draws its texts and title bar once into each part
// of it left in view, clipped to that part; a window wholly covered draws
// none of them, and keeps no button to hit, but still its selection frame.
TEST(WallShapes, DecorationsStayOutOfTheWindowsAbove) {
  auto window = MakeShape<HStrokeWindow>({100, 50}, {300, 150});
  window->m_rcReal = {0, 0, 800, 400};
  window->m_strName = L"Camera 1";
  window->m_bSelected = 1;
  // The first hole takes everything from x 200. The second, put in order, is {0, 100, 200, 150}
  // and takes the lower half of what remains, leaving {100, 50, 200, 100}.
  RecordingCanvas canvas;
  // A window over its right half, another (stored corners reversed) over its bottom left quarter.
  window->DrawDecorations(canvas, false, {{200, 0, 400, 200}, {200, 150, 0, 100}});
  std::vector<ShapeRect> clips;
  int textsInside = 0;
  for (const RecordingCanvas::Call& call : canvas.calls) {
    if (call.what == "clip") clips.push_back(call.rect);
    // A text counts only once a clip has been set; one drawn before the clip would be missed here
    // and make the count fall short.
    if (call.what == "text" && !clips.empty()) ++textsInside;
  }
  EXPECT_EQ(clips, (std::vector<ShapeRect>{{100, 50, 200, 100}})) << "the top left quarter alone";
  EXPECT_EQ(textsInside, 1);
  EXPECT_EQ(canvas.calls.back().what, "frame") << "the selection frame last, unclipped";
  EXPECT_EQ(canvas.Named("unclip").size(), 1u);

  canvas.calls.clear();
  window->DrawDecorations(canvas, false, {{0, 0, 1000, 1000}});
  EXPECT_TRUE(canvas.Named("text").empty());
  EXPECT_TRUE(canvas.Named("clip").empty());
  EXPECT_EQ(canvas.Named("frame").size(), 3u) << "the selection frame";
  // Button rectangles from an earlier drawing must be emptied as well, or a hit test would still
  // find a button that nobody can see.
  for (const ShapeRect& button : window->m_rcButtons) EXPECT_TRUE(button.IsEmpty());
}

// What RectMinus leaves of an area, point by point on a small grid, against
// the plain rule: a point of the area that no hole holds. The parts never overlap.
TEST(WallShapes, RectMinusLeavesWhatNoHoleCovers) {
  struct Case {
    const char* what;
    ShapeRect area;
    std::vector<ShapeRect> holes;
    std::size_t parts;
  };
  // The number of parts pins down how the area is cut, not just what is left. A hole in the middle
  // leaves 4 parts, one on each side of it, and a hole right across leaves 2. Two opposite
  // quarters taken from a square leave the other 2.
  const Case cases[] = {
      {"no hole", {2, 2, 10, 8}, {}, 1},
      {"a hole beside", {2, 2, 10, 8}, {{10, 2, 12, 8}}, 1},
      {"a hole over all", {2, 2, 10, 8}, {{0, 0, 12, 12}}, 0},
      {"a hole inside", {2, 2, 10, 8}, {{4, 4, 6, 6}}, 4},
      {"a hole over a corner", {2, 2, 10, 8}, {{8, 6, 12, 12}}, 2},
      {"a hole across", {2, 2, 10, 8}, {{0, 4, 12, 5}}, 2},
      {"corners reversed", {10, 8, 2, 2}, {{6, 6, 4, 4}}, 4},
      {"two holes", {0, 0, 12, 12}, {{0, 0, 6, 6}, {6, 6, 12, 12}}, 2},
      {"an empty area", {5, 5, 5, 9}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<ShapeRect> parts = RectMinus(c.area, c.holes);
    EXPECT_EQ(parts.size(), c.parts);
    // The grid runs from -1 to 13, beyond the largest rectangle's edge at 12, so a part reaching
    // outside the area is caught too.
    for (int y = -1; y < 14; ++y) {
      for (int x = -1; x < 14; ++x) {
        const ShapePoint p{x, y};
        bool left = c.area.Normalized().Contains(p);
        for (const ShapeRect& hole : c.holes) left = left && !hole.Normalized().Contains(p);
        int holding = 0;
        // The parts are used without putting their corners in order, so RectMinus must return them
        // ordered even for a reversed area. A count of 2 would mean an overlap; parts that share
        // an edge pass because Contains leaves out one of the two sides.
        for (const ShapeRect& part : parts) holding += part.Contains(p) ? 1 : 0;
        EXPECT_EQ(holding, left ? 1 : 0) << x << "," << y;
      }
    }
  }
}

// The real rectangle is left without a width, which could not serve as a divisor for the zoom. The
// font then keeps its full size of 500, against 125 at a zoom of 0.25.
TEST(WallShapes, WindowWithoutRealWidthDrawsAtZoomOne) {
  auto window = MakeShape<HStrokeWindow>({0, 0}, {200, 100});
  RecordingCanvas canvas;
  window->DrawContent(canvas, false, false);
  ASSERT_EQ(canvas.Named("text").size(), 1u);
  EXPECT_EQ(canvas.Named("text")[0].font.tenthsOfPoint, 500);
}

// A window dragged from (10, 10) ends at the latest point. The first call has no older band to
// erase, and the recorded name shows that.
TEST(WallShapes, RubberBandsEraseTheOldBandAndDrawTheNew) {
  RecordingCanvas canvas;
  HStrokeWindow window;
  window.AddPoint({10, 10});
  window.TrackTo(canvas, {50, 40});
  window.TrackTo(canvas, {60, 70});
  ASSERT_EQ(canvas.calls.size(), 2u);
  EXPECT_EQ(canvas.calls[0].what, "first drag");
  EXPECT_EQ(canvas.calls[1].rect, (ShapeRect{10, 10, 60, 70}));
  EXPECT_EQ(window.m_points.back(), (ShapePoint{60, 70}));

  HStrokePoly poly;
  // The polyline starts without points, so the first call enters its point twice, as the start and
  // as the moving end. Later calls append one point each: three calls give four points.
  for (ShapePoint p : {ShapePoint{0, 0}, {5, 5}, {9, 2}}) poly.TrackTo(canvas, p);
  EXPECT_EQ(poly.m_points, (std::vector<ShapePoint>{{0, 0}, {0, 0}, {5, 5}, {9, 2}}));
}

TEST(WallShapes, PicturesLoadByExtensionInAnyCase) {
  TempFolder folder;
  CRasterImage picture(4, 3, 24);
  const std::string png = (folder / "pic.png").string();
  ASSERT_TRUE(picture.Save(png.c_str(), 3));
  // The copies hold the same bytes under other names, so the name alone decides which of them
  // load. This needs a file system that tells upper from lower case; on another, PIC.PNG would be
  // the existing file and copy_file would throw.
  std::filesystem::copy_file(png, folder / "PIC.PNG");
  std::filesystem::copy_file(png, folder / "pic.tif");
  std::filesystem::copy_file(png, folder / "nodot");
  struct Case {
    std::string name;
    bool loads;
  };
  const Case cases[] = {{"pic.png", true},  {"PIC.PNG", true},   {"pic.tif", false},
                        {"nodot", false},   {"missing.png", false}};
  for (const Case& c : cases) {
    HStrokeWindow window;
    EXPECT_EQ(window.LoadPicture(platform::AnsiToWide((folder / c.name).string())), c.loads) << c.name;
    EXPECT_EQ(window.m_pPicture != nullptr, c.loads) << c.name;
    if (c.loads) {
      EXPECT_EQ(window.m_pPicture->GetWidth(), 4);
      // The picture was saved without setting any alpha, so loading must add the channel, and
      // fully opaque at 255.
      EXPECT_TRUE(window.m_pPicture->HasAlpha());
      EXPECT_EQ(window.m_pPicture->AlphaGet(1, 1), 255);
    }
  }
  HStrokeWindow window;
  EXPECT_FALSE(window.LoadPicture(std::wstring(300, L'a') + L".png"));  // the name does not fit
}

// Stores a list with a gap, a long polyline and two lines, and reads it back in one go. Positions
// must survive, so the null entry comes back as null at index 3 instead of closing the gap.
TEST(WallShapes, ArchiveRoundTripKeepsKindsPointsAndTexts) {
  auto line = MakeShape<HStrokeLine>({1, 2}, {3, 4}, 5);
  line->m_crPenColor = 0x123456;
  auto text = MakeShape<HStrokeText>({0, 0}, {9, 9});
  text->m_strText = L"Wall 墙 ✓";
  auto poly = std::make_unique<HStrokePoly>();
  // The largest 16-bit number is 65535, so 70000 points force the longer form of the count.
  for (int i = 0; i < 70000; ++i) poly->AddPoint({i, -i});  // past the 16-bit count form
  auto window = MakeShape<HStrokeWindow>({10, 20}, {30, 40}, 1);
  window->m_nWindowId = 7;
  window->m_strName = L"kept only in memory";
  auto second = MakeShape<HStrokeLine>({7, 7}, {8, 8});

  ShapeArchive out;
  StoreShapes(out, {line.get(), text.get(), poly.get(), nullptr, window.get(), second.get()});
  ShapeArchive in(out.Bytes());
  auto shapes = LoadShapes(in);
  EXPECT_TRUE(in.AtEnd());
  ASSERT_EQ(shapes.size(), 6u);
  EXPECT_EQ(&shapes[0]->GetRuntimeClass(), &HStrokeLine::classHStrokeLine);
  EXPECT_EQ(shapes[0]->m_nPenWidth, 5);
  EXPECT_EQ(shapes[0]->m_crPenColor, 0x123456u);
  EXPECT_EQ(shapes[0]->m_points, line->m_points);
  EXPECT_EQ(dynamic_cast<HStrokeText&>(*shapes[1]).m_strText, text->m_strText);
  EXPECT_EQ(shapes[2]->m_points.size(), 70000u);
  EXPECT_EQ(shapes[2]->m_points.back(), (ShapePoint{69999, -69999}));
  EXPECT_EQ(shapes[3], nullptr);
  auto& restored = dynamic_cast<HStrokeWindow&>(*shapes[4]);
  EXPECT_EQ(restored.m_nKind, 6);
  EXPECT_EQ(restored.m_points, window->m_points);
  // The stored window had the id 7; the restored one shows the 1 it was constructed with.
  EXPECT_EQ(restored.m_nWindowId, 1);  // window fields are not kept
  EXPECT_TRUE(restored.m_strName.empty());
  EXPECT_EQ(shapes[5]->m_points, second->m_points);
  // The line's class is recorded by name once and then by its tag.
  const std::string& bytes = out.Bytes();
  // The first and the last match are the same place, so the name occurs once although two lines
  // were stored.
  EXPECT_EQ(bytes.find("HStrokeLine"), bytes.rfind("HStrokeLine"));
}

TEST(WallShapes, ArchiveReadsEightBitStringsInTheAnsiCodePage) {
  ASSERT_TRUE(platform::SetAnsiCodePage("CP1252"));
  ShapeArchive out;
  HStrokeText empty;
  out.WriteObject(&empty);
  std::string bytes = out.Bytes();
  // Replace the stored empty UTF-16 string (marker, word, length 0) by the 8-bit "Café".
  bytes.resize(bytes.size() - 4);
  // The length 4 is followed by four characters, 5 bytes in all. The literal is split because C, a
  // and f are hexadecimal digits and would otherwise be read as part of the escape.
  bytes += std::string("\x04" "Caf\xE9", 5);
  ShapeArchive in(bytes);
  auto shape = in.ReadObject();
  // The code page is shared by the whole process, so it is reset as soon as the text has been
  // read.
  platform::SetAnsiCodePage("");
  EXPECT_EQ(dynamic_cast<HStrokeText&>(*shape).m_strText, L"Café");
}

// Starts from one sound archive and spoils a single thing per case, so that each error can be
// traced to its cause.
TEST(WallShapes, DamagedArchivesRaiseArchiveErrors) {
  HStrokeLine line;
  line.AddPoint({1, 1});
  ShapeArchive out;
  out.WriteObject(&line);
  const std::string good = out.Bytes();
  std::string unknownClass = good;
  // The replacement has the same 11 characters, so the recorded length still fits and only the
  // name is wrong.
  unknownClass.replace(unknownClass.find("HStrokeLine"), 11, "HStrokeLinX");
  std::string badSchema = good;
  badSchema[2] = 2;
  // The last 10 bytes are the 2-byte count and one point of 8 bytes. In their place come the mark
  // of the long form and the count 0x7FFFFFFF, with no points behind it. The reader has to refuse
  // this rather than make room for so many points.
  std::string hugeCount = good.substr(0, good.size() - 10) + std::string("\xFF\xFF\xFF\xFF\xFF\x7F", 6);
  const std::pair<const char*, std::string> cases[] = {
      {"cut short", good.substr(0, good.size() - 1)},
      {"unknown class", unknownClass},
      {"other schema", badSchema},
      {"count beyond the bytes", hugeCount},
      {"class tag never recorded", std::string("\x01\x80", 2)},
      {"object reference", std::string("\x01\x00", 2)},
  };
  for (const auto& [what, bytes] : cases) {
    ShapeArchive in(bytes);
    EXPECT_THROW(in.ReadObject(), ArchiveError) << what;
  }
}
