// The drawing view's mouse and keys without a window, against the simulated
// controller: the drop of a picked-up source, Delete, the close button, the
// restore, full-screen and enlarge buttons, the hint, the context menus,
// matrix mode, the dragged-out rectangle of a new window and the cursors.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

#include "CCardManager.h"
#include "ControllerCalls.h"
#include "ControllerSession.h"
#include "DrawViewCore.h"
#include "GlobalHelpers.h"
#include "HStrokeWindow.h"
#include "HintPlace.h"
#include "SimulatedWall.h"
#include "WallFixture.h"
#include "WallTestSupport.h"

using namespace wall_test;
using vela::test::ArgsOf;

namespace {

// Pixels of the view at its zoom of 0.25 for three windows: 1 at (25, 25)-(225, 175),
// 2 above it at (100, 100)-(350, 250), 3 at (500, 50)-(750, 225).
const std::vector<OpenWindow> kWindows = {
    {0, 1, {100, 100, 900, 700}}, {0, 2, {400, 400, 1400, 1000}, kMediaSource}, {0, 3, {2000, 200, 3000, 900}}};

class DrawViewMouse : public WallTest {
 protected:
  void SetUp() override {
    WallTest::SetUp();
    ASSERT_TRUE(sim.Start(80) || sim.Start(8080)) << "no loopback address to listen on";
    ConfigureSimulatedWall(sim, kWindows);
    LogInAsAdmin(sim);
    ASSERT_FALSE(HasFatalFailure());
    S_SCREEN_PARA para;
    ASSERT_EQ(Vela_GetScreenPara(1, &para), 1);
    ASSERT_TRUE(wm().SetScreenGroup(0, para));
    wm().LoadWindowList(0);
    bool inputs, others;
    cards.LoadActiveVideo(inputs, others);
    core = std::make_unique<DrawViewCore>(0, kMainScreen, 0.25f, window, wm(), cards);
    view().SetWindowShapes(wm().GetScreenWindowShapes(0, 0));
    view().SetMatrixMode(false);
    for (auto& shape : Shapes()) shape->m_bSelected = 0;
    Paint();
    sim.ClearRequests();
    shell_.notices.clear();
  }
  void TearDown() override {
    Disconnect(sim);
    TheAppState() = AppState{};
  }

  ShapeList& Shapes() { return *wm().GetScreenWindowShapes(0, 0); }
  // Draws the view as its window would, which also lays out the buttons of
  // selected and hovered windows.
  void Paint() {
    RecordingCanvas canvas;
    view().Paint(canvas, 1000, 600, {});
  }
  // Where a button of a window lies once the window is hovered and drawn.
  ShapePoint ButtonOf(int id, int button) {
    HStrokeWindow* shape = Window(0, id);
    shape->SetHot(true);
    Paint();
    const ShapeRect r = shape->m_rcButtons[button];
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  void Click(ShapePoint p) {
    view().OnLeftDown(p);
    view().OnLeftUp(p, 0);
  }
  std::vector<Json::Value> ArgsSentFor(const std::string& command) const {
    std::vector<Json::Value> args;
    for (const auto& request : sim.RequestsFor(command)) args.push_back(ArgsOf(request));
    return args;
  }
  std::vector<int> Selected() {
    std::vector<int> ids;
    for (auto& shape : Shapes()) {
      if (shape->m_bSelected) ids.push_back(shape->m_nWindowId);
    }
    return ids;
  }
  std::vector<int> NoticeCodes() const {
    std::vector<int> codes;
    for (const MainFrameNotice& notice : shell_.notices) codes.push_back(notice.code);
    return codes;
  }

  vela::test::ControllerSim sim;
  CCardManager cards;
  RecordingViewWindow window;
  // Made once the window manager is.
  std::unique_ptr<DrawViewCore> core;
  DrawViewCore& view() { return *core; }
};

TEST_F(DrawViewMouse, PickedUpSourceDropsOnlyFromItsOwnDrag) {
  struct Case {
    const char* name;
    unsigned releasing;  // the drag whose release reaches the view; 0 for a plain release
    bool connected;
    bool sent;
    bool redrawn;  // the selection changed: its release shows it
  };
  const Case cases[] = {
      {"its own drag", 7, true, true, true},
      {"a plain release after a drag that never began", 0, true, false, false},
      {"the release of a later drag", 8, true, false, false},
      {"its own drag, disconnected", 7, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim.ClearRequests();
    shell_.notices.clear();
    shell_.messages.clear();
    TheAppState().ConnectedFlag = c.connected ? 1 : 0;
    Window(0, 2)->m_nSourceId = kMediaSource;
    view().SetPendingSource(kDesktopSource, L"Desktop", 7);
    window.redraws = 0;
    // Over windows 1 and 2: window 2 is higher in the stack.
    view().OnLeftUp({150, 150}, c.releasing);
    EXPECT_FALSE(view().HasPendingSource());
    EXPECT_EQ(window.redraws > 0, c.redrawn);
    const auto sent = ArgsSentFor("ChangeVideo");
    if (c.sent) {
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0]["WindowId"], 2);
      EXPECT_EQ(sent[0]["ScreenGroup"], 1);
      EXPECT_EQ(sent[0]["ScreenType"], 0);
      EXPECT_EQ(sent[0]["Type"], "LocalWindow");
      EXPECT_EQ(sent[0]["VideoId"], kDesktopSource);
      EXPECT_EQ(sent[0]["VideoName"], "Desktop");
      EXPECT_EQ(Window(0, 2)->m_nSourceId, kDesktopSource);
      EXPECT_EQ(Selected(), (std::vector<int>{2}));
      EXPECT_EQ(NoticeCodes(), (std::vector<int>{MFN_LAYOUT_CHANGED}));
    } else {
      EXPECT_TRUE(sent.empty());
      EXPECT_EQ(Window(0, 2)->m_nSourceId, kMediaSource);
      EXPECT_TRUE(shell_.notices.empty());
    }
    EXPECT_EQ(shell_.messages,
              c.connected ? std::vector<std::wstring>{} : std::vector<std::wstring>{LoadResString(503)});
  }
}

TEST_F(DrawViewMouse, ReleaseAfterAForgottenSourceDropsNothing) {
  view().SetPendingSource(kDesktopSource, L"Desktop", 7);
  view().OnLeftUp({600, 100}, 0);  // the drag ended elsewhere; the next click is an ordinary one
  view().OnLeftUp({150, 150}, 7);
  EXPECT_TRUE(sim.RequestsFor("ChangeVideo").empty());
}

TEST_F(DrawViewMouse, DeleteClosesEachSelectedShapeAsItsCloseButton) {
  // Window mode: both windows leave the wall.
  Window(0, 1)->m_bSelected = 1;
  Window(0, 3)->m_bSelected = 1;
  EXPECT_TRUE(view().OnKeyDown(DrawViewKey::kDelete));
  const auto closed = ArgsSentFor("CloseWindow");
  ASSERT_EQ(closed.size(), 2u);
  EXPECT_EQ(closed[0]["WindowId"], 1);
  EXPECT_EQ(closed[1]["WindowId"], 3);
  ASSERT_EQ(Shapes().size(), 1u);
  EXPECT_EQ(Shapes()[0]->m_nWindowId, 2);

  // Captions: each is taken down and its name goes to the frame.
  for (const wchar_t* name : {L"News", L"Weather"}) {
    WindowDescription caption;
    caption.name = name;
    caption.width = 400;
    caption.height = 100;
    ASSERT_TRUE(wm().AddWindow(0, 0, 2, -1, caption));
  }
  view().SetCaptionShapes(wm().GetCaptionShapes(0));
  sim.ClearRequests();
  EXPECT_TRUE(view().OnKeyDown(DrawViewKey::kDelete));
  const auto captions = ArgsSentFor("CloseOsdText");
  ASSERT_EQ(captions.size(), 2u);
  EXPECT_EQ(captions[0]["Name"], "News");
  EXPECT_EQ(captions[1]["Name"], "Weather");
  ASSERT_EQ(shell_.notices.size(), 2u);
  EXPECT_EQ(shell_.notices[1].code, MFN_CAPTION_CLOSED);
  EXPECT_EQ(std::get<NoticeCaption>(shell_.notices[1].payload), (NoticeCaption{L"Weather", 0, 0}));
  EXPECT_TRUE(wm().GetCaptionShapes(0)->empty());

  // Background pictures are the view's own: nothing is sent.
  WindowDescription picture;
  picture.width = picture.height = 500;
  ASSERT_TRUE(wm().AddWindow(0, 0, 3, -1, picture));
  view().SetBackgroundShapes(wm().GetBackgroundShapes(0));
  sim.ClearRequests();
  EXPECT_TRUE(view().OnKeyDown(DrawViewKey::kDelete));
  EXPECT_TRUE(sim.Requests().empty());
  EXPECT_TRUE(wm().GetBackgroundShapes(0)->empty());
}

TEST_F(DrawViewMouse, KeysTheViewTakes) {
  EXPECT_TRUE(view().OnKeyDown(DrawViewKey::kSelectAll));
  EXPECT_EQ(Selected(), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(view().OnKeyDown(DrawViewKey::kEscape));
  EXPECT_EQ(window.escapes, 1);
  EXPECT_FALSE(view().OnKeyDown(DrawViewKey::kOther));
  view().SetWindowShapes(nullptr);
  EXPECT_FALSE(view().OnKeyDown(DrawViewKey::kDelete));
}

TEST_F(DrawViewMouse, CloseButtonSelectsTheWindowSelectedBeforeAgain) {
  struct Case {
    int selectedBefore;  // window id, 0 for none
    int closed;
    std::vector<int> selectedAfter;
    std::vector<int> notices;
  };
  const Case cases[] = {
      {1, 2, {1}, {MFN_WINDOW_SELECTED, MFN_LAYOUT_CHANGED, MFN_SHOW_WINDOW_PROPS}},  // below the closed one
      {3, 1, {3}, {MFN_WINDOW_SELECTED, MFN_LAYOUT_CHANGED, MFN_SHOW_WINDOW_PROPS}},  // above it: one place down
      {0, 3, {}, {MFN_LAYOUT_CHANGED, MFN_SHOW_WINDOW_PROPS}},
      {3, 3, {}, {MFN_LAYOUT_CHANGED, MFN_SHOW_WINDOW_PROPS}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "before " << c.selectedBefore << ", closing " << c.closed);
    TearDown();
    SetUp();
    if (c.selectedBefore) Window(0, c.selectedBefore)->m_bSelected = 1;
    const ShapePoint close = ButtonOf(c.closed, HStrokeWindow::kClose);
    shell_.notices.clear();
    view().OnLeftDown(close);
    EXPECT_EQ(Window(0, c.closed), nullptr);
    const auto sent = ArgsSentFor("CloseWindow");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["WindowId"], c.closed);
    EXPECT_EQ(Selected(), c.selectedAfter);
    EXPECT_EQ(NoticeCodes(), c.notices);
    EXPECT_EQ(std::get<std::int64_t>(shell_.notices.back().payload), c.closed);
  }
}

// Where the controller answers with the rectangle it applied, the window
// takes it, whatever the view worked out by itself: the simulated controller
// fills the whole screen where the view fills one display, restores a window
// where it stood before it grew (not at its corner of the moment), and keeps a
// moved window on the wall.
TEST_F(DrawViewMouse, WindowsTakeTheRectangleTheControllerApplied) {
  struct Case {
    const char* name;
    std::function<void()> act;
    const char* command;
    bool controllerMovedIt;  // the rectangle applied is not the one asked for
  };
  auto press = [&](int button) { return [&, button] { view().OnLeftDown(ButtonOf(3, button)); }; };
  // Window 3 is (500, 50)-(750, 225) in pixels; its body dragged 400 pixels to
  // the right would leave the wall, whose right end is at 1000 / 0.25 = 3840.
  auto dragOffTheWall = [&] {
    Window(0, 3)->m_bSelected = 1;
    view().OnLeftDown({600, 150});
    view().OnMouseMove({1000, 150});
    view().OnLeftUp({1000, 150}, 0);
  };
  auto doubleClick = [&] {
    const ShapeRect r = Window(0, 3)->DefiningRect();
    view().OnLeftDoubleClick({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  };
  const Case cases[] = {
      {"enlarge", press(HStrokeWindow::kEnlarge), "EnlargeWindow", false},
      {"full screen", press(HStrokeWindow::kFullScreen), "FullScreenWindow", false},
      {"restore", press(HStrokeWindow::kRestore), "RestoreWindow", false},
      {"a move the controller keeps on the wall", dragOffTheWall, "MoveWindow", true},
      {"double click to full screen", doubleClick, "FullScreenWindow", false},
      {"double click back", doubleClick, "MoveWindow", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim.ClearRequests();
    c.act();
    ASSERT_EQ(sim.RequestsFor(c.command).size(), 1u);
    const ShapeRect held = HeldWindowRect(sim, 0, 3);
    if (c.controllerMovedIt) {
      const Json::Value asked = ArgsSentFor(c.command)[0]["WindowRect"];
      EXPECT_NE(asked[0].asInt(), held.left) << "the controller kept the window on the wall";
    }
    const HStrokeWindow& shape = *Window(0, 3);
    EXPECT_EQ(shape.m_rcReal, held);
    auto zoomed = [](int units) { return static_cast<int>(std::lround(units * 0.25)); };
    EXPECT_EQ(shape.DefiningRect(),
              (ShapeRect{zoomed(held.left), zoomed(held.top), zoomed(held.right), zoomed(held.bottom)}));
  }
  // The second double click took it out of full screen.
  EXPECT_EQ(Window(0, 3)->m_bFullScreen, 0);
}

TEST_F(DrawViewMouse, ButtonsOtherThanCloseWaitForAnEditableView) {
  view().SetMatrixMode(true);
  const ShapeRect before = Window(0, 3)->m_rcReal;
  view().OnLeftDown(ButtonOf(3, HStrokeWindow::kFullScreen));
  EXPECT_TRUE(sim.Requests().empty());
  EXPECT_EQ(Window(0, 3)->m_rcReal, before);
  EXPECT_EQ(NoticeCodes(), (std::vector<int>{MFN_SHOW_WINDOW_PROPS}));
  view().OnLeftDown(ButtonOf(3, HStrokeWindow::kClose));
  EXPECT_EQ(Window(0, 3), nullptr);
  EXPECT_EQ(sim.RequestsFor("CloseWindow").size(), 1u);
}

TEST_F(DrawViewMouse, HintNamesTheButtonUnderThePointer) {
  const ShapePoint close = ButtonOf(2, HStrokeWindow::kClose);
  const ShapePoint enlarge = ButtonOf(2, HStrokeWindow::kEnlarge);
  view().OnMouseMove(close);
  EXPECT_TRUE(window.hintShown);
  EXPECT_EQ(window.hint, LoadResString(308));
  EXPECT_EQ(window.hintAt, close);
  EXPECT_EQ(Window(0, 2)->m_nButtonImage, HStrokeWindow::kClose);
  EXPECT_EQ(window.status, L"(" + std::to_wstring(close.x) + L"," + std::to_wstring(close.y) + L")");
  view().OnMouseMove(enlarge);
  EXPECT_EQ(window.hint, LoadResString(309));
  EXPECT_EQ(window.hintAt, close);  // an open hint stays where it is
  EXPECT_EQ(Window(0, 2)->m_nButtonImage, HStrokeWindow::kEnlarge);
  view().OnMouseMove({300, 230});  // the body of window 2
  EXPECT_FALSE(window.hintShown);
  EXPECT_EQ(Window(0, 2)->m_nButtonImage, 4);
  EXPECT_TRUE(Window(0, 2)->IsHot());
  EXPECT_FALSE(Window(0, 1)->IsHot());
}

TEST_F(DrawViewMouse, RightClickMenus) {
  struct Case {
    const char* name;
    ShapePoint at;
    bool matrix;
    bool captions;
    std::vector<DrawViewMenu> menus;
    std::vector<int> selected;
  };
  const Case cases[] = {
      {"on a window", {50, 50}, false, false, {DrawViewMenu::kWindow}, {1}},
      {"on the wall", {450, 400}, false, false, {DrawViewMenu::kScreen}, {}},
      {"on the wall in matrix mode", {450, 400}, true, false, {DrawViewMenu::kScreenMatrix}, {}},
      {"editing captions", {50, 50}, false, true, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window.menus.clear();
    for (auto& shape : Shapes()) shape->m_bSelected = 0;
    view().SetMatrixMode(c.matrix);
    if (c.captions) {
      view().SetCaptionShapes(wm().GetCaptionShapes(0));
    } else {
      view().SetWindowShapes(wm().GetScreenWindowShapes(0, 0));
    }
    view().OnRightDown(c.at);
    view().OnRightUp(c.at);
    EXPECT_EQ(window.menus, c.menus);
    EXPECT_EQ(Selected(), c.selected);
    EXPECT_FALSE(window.dragShown);
  }
  EXPECT_TRUE(sim.Requests().empty());
}

TEST_F(DrawViewMouse, MatrixModeClickSelectsTheSubCellAlone) {
  view().SetMatrixMode(true);
  // On window 1, in the second sub-row of the first display: sub-cells are 245 x 137 pixels.
  view().OnLeftDown({150, 150});
  view().OnLeftUp({150, 150}, 0);
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(view().SelectedCell(), 1 << 8);
  EXPECT_EQ(NoticeCodes(), (std::vector<int>{MFN_WINDOW_SELECTED, MFN_SHOW_SCREEN_PROPS2}));
  EXPECT_EQ(UnpackPaneTarget(std::get<std::int64_t>(shell_.notices[1].payload)), (PaneTarget{0, 0, 0}));
  EXPECT_TRUE(sim.Requests().empty());
  EXPECT_FALSE(window.captured);
  // The same sub-cell again: nothing new for the properties pane.
  shell_.notices.clear();
  Click({160, 160});
  EXPECT_EQ(NoticeCodes(), (std::vector<int>{MFN_WINDOW_SELECTED}));
}

TEST_F(DrawViewMouse, DraggedOutRectangleOpensAWindowOnlyWhenLargeEnough) {
  struct Case {
    const char* name;
    bool captions;
    int width, height;  // wall units, at zoom 1
    int code;           // 0: nothing
  };
  const Case cases[] = {
      {"128 x 200", false, 128, 200, 0},
      {"129 x 64", false, 129, 64, 0},
      {"129 x 65", false, 129, 65, MFN_NEW_WINDOW},
      {"129 x 65 of a caption", true, 129, 65, MFN_EDIT_CAPTION},
  };
  DrawViewCore flat(0, kMainScreen, 1.0f, window, wm(), cards);
  flat.SetMatrixMode(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shell_.notices.clear();
    if (c.captions) {
      flat.SetCaptionShapes(wm().GetCaptionShapes(0));
    } else {
      flat.SetWindowShapes(wm().GetScreenWindowShapes(0, 0));
    }
    // From the bottom-right to the top-left, on the empty wall.
    const ShapePoint from{1200 + c.width, 1500 + c.height};
    flat.OnLeftDown(from);
    ASSERT_TRUE(window.captured);
    flat.OnMouseMove({1300, 1600});
    EXPECT_EQ(flat.RubberBand(), (ShapeRect{from.x, from.y, 1300, 1600}.Normalized()));
    flat.OnLeftUp({1200, 1500}, 0);
    EXPECT_FALSE(window.captured);
    EXPECT_FALSE(flat.RubberBand());
    std::vector<MainFrameNotice> rects;
    for (const MainFrameNotice& notice : shell_.notices) {
      if (notice.code == MFN_NEW_WINDOW || notice.code == MFN_EDIT_CAPTION) rects.push_back(notice);
    }
    if (c.code == 0) {
      EXPECT_TRUE(rects.empty());
    } else {
      ASSERT_EQ(rects.size(), 1u);
      EXPECT_EQ(rects[0].code, c.code);
      EXPECT_EQ(std::get<NoticeRect>(rects[0].payload), (NoticeRect{1200, 1500, from.x, from.y}));
    }
  }
}

// A resize moves only the edges dragged: the others stay exactly where the
// controller holds them, though snapping on their own would take them to a
// display's border. Window 3 is (2000, 200)-(3000, 900): its left edge lies 40
// units right of the second display's edge, where the border (20) is in reach.
// A move still snaps every edge.
TEST_F(DrawViewMouse, AResizeLeavesTheEdgesNotDraggedWhereTheControllerHasThem) {
  struct Case {
    const char* name;
    ShapePoint press;  // view pixels at 0.25: the window is (500, 50)-(750, 225)
    ShapePoint by;
    ShapeRect sent;
  };
  const Case cases[] = {
      // 40 pixels = 160 units: the right edge to 2840.
      {"its right edge", {748, 150}, {-40, 0}, {2000, 200, 2840, 900}},
      // The bottom edge 20 pixels up: 820, its other edges as they were.
      {"its bottom edge", {600, 223}, {0, -20}, {2000, 200, 3000, 820}},
      // Right and bottom move; left and top stay.
      {"its bottom-right corner", {748, 223}, {-40, -20}, {2000, 200, 2840, 820}},
      // The left edge 8 pixels right, to 2032, which snapping takes back to the border at 1980.
      {"its left edge near the border", {502, 150}, {8, 0}, {1980, 200, 3000, 900}},
      // Moved 20 pixels right: 80 units, the left edge from 2080 within reach of nothing.
      {"a move", {600, 150}, {20, 0}, {2080, 200, 3080, 900}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Window(0, 3)->m_rcReal = {2000, 200, 3000, 900};
    Window(0, 3)->SetFromRect({500, 50, 750, 225});
    for (auto& shape : Shapes()) shape->m_bSelected = shape->m_nWindowId == 3;
    Paint();
    sim.ClearRequests();
    view().OnLeftDown(c.press);
    view().OnMouseMove({c.press.x + c.by.x, c.press.y + c.by.y});
    view().OnLeftUp({c.press.x + c.by.x, c.press.y + c.by.y}, 0);
    const std::vector<Json::Value> moves = ArgsSentFor("MoveWindow");
    ASSERT_EQ(moves.size(), 1u);
    const Json::Value& r = moves[0]["WindowRect"];
    EXPECT_EQ((ShapeRect{r[0].asInt(), r[1].asInt(), r[2].asInt(), r[3].asInt()}), c.sent);
  }
}

TEST(HintPlace, BesideThePointerAndWholeInThePartInSight) {
  const ShapeRect shown{0, 0, 400, 300};
  struct Case {
    const char* name;
    ShapePoint pointer;
    ShapePoint place;  // for a hint of 80 x 20
  };
  const Case cases[] = {
      {"room below and right", {100, 100}, {110, 120}},
      {"at the right edge: moved left until whole", {380, 100}, {320, 120}},
      {"at the bottom: above the pointer", {100, 290}, {110, 266}},
      {"in the bottom-right corner", {395, 295}, {320, 271}},
  };
  for (const Case& c : cases) EXPECT_EQ(HintPlace(c.pointer, 80, 20, shown), c.place) << c.name;
  // The part in sight of a drawing scrolled partly out of the view.
  EXPECT_EQ(HintPlace({590, 410}, 80, 20, {200, 150, 600, 420}), (ShapePoint{520, 386}));
  // A hint wider than the part in sight keeps to its left.
  EXPECT_EQ(HintPlace({50, 10}, 500, 20, shown), (ShapePoint{0, 30}));
}

TEST_F(DrawViewMouse, CursorsFollowTheHandleUnderThePointer) {
  // Window 3 at (500, 50)-(750, 225), hovered so that its buttons are laid out.
  const ShapePoint close = ButtonOf(3, HStrokeWindow::kClose);
  struct Case {
    ShapePoint at;
    DrawViewCursor cursor;
  };
  const Case cases[] = {
      {{501, 51}, DrawViewCursor::kSizeNWSE},  {{748, 51}, DrawViewCursor::kSizeNESW},
      {{748, 223}, DrawViewCursor::kSizeNWSE}, {{501, 223}, DrawViewCursor::kSizeNESW},
      {{600, 52}, DrawViewCursor::kSizeNS},    {{600, 222}, DrawViewCursor::kSizeNS},
      {{502, 150}, DrawViewCursor::kSizeWE},   {{747, 150}, DrawViewCursor::kSizeWE},
      {{600, 150}, DrawViewCursor::kSizeAll},  {close, DrawViewCursor::kArrow},
      {{450, 400}, DrawViewCursor::kDefault},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(view().CursorAt(c.at), c.cursor) << c.at.x << "," << c.at.y;
  }
}

// While the controller does not answer (or a call waits), each gesture that
// would change the wall, and so send, is refused before it changes anything:
// the window stays, nothing is sent, the output pane says so, and the pointer
// is the busy one. Once the controller answers, the gestures work again.
TEST_F(DrawViewMouse, WhileTheControllerIsNotAnsweringTheViewTakesNoGesture) {
  ControllerCalls& calls = ControllerCalls::Instance();
  // A move begun before the controller stopped answering, released after.
  Window(0, 3)->m_bSelected = 1;
  view().OnLeftDown({600, 150});
  calls.Run([] {
    std::this_thread::sleep_for(ControllerCalls::kAnswerLate + std::chrono::milliseconds(100));
    return 0;
  });
  ASSERT_TRUE(calls.NotAnswering());
  const ShapePoint close = ButtonOf(3, HStrokeWindow::kClose);
  Window(0, 3)->SetHot(false);
  const ShapeRect body3 = Window(0, 3)->DefiningRect();
  struct Case {
    const char* name;
    std::function<void()> act;
  };
  const Case cases[] = {
      {"the release of that move",
       [&] {
         view().OnMouseMove({800, 150});
         view().OnLeftUp({800, 150}, 0);
       }},
      {"a press on a window",
       [&] {
         view().OnLeftDown({150, 150});
       }},
      {"its close button", [&] { view().OnLeftDown(close); }},
      {"a double click",
       [&] {
         view().OnLeftDoubleClick({(body3.left + body3.right) / 2, 150});
       }},
      {"Delete", [&] { view().OnKeyDown(DrawViewKey::kDelete); }},
      {"a right click",
       [&] {
         view().OnRightDown({150, 150});
         view().OnRightUp({150, 150});
       }},
      {"a source dropped from its drag",
       [&] {
         view().SetPendingSource(kDesktopSource, L"Desktop", 7);
         view().OnLeftUp({150, 150}, 7);
       }},
  };
  std::vector<ShapeRect> before;
  for (const auto& shape : Shapes()) before.push_back(shape->m_rcReal);
  sim.ClearRequests();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.act();
    EXPECT_TRUE(sim.Requests().empty());
    std::vector<ShapeRect> now;
    for (const auto& shape : Shapes()) now.push_back(shape->m_rcReal);
    EXPECT_EQ(now, before);
    EXPECT_EQ(Selected(), (std::vector<int>{3})) << "the selection stays";
    EXPECT_EQ(Window(0, 2)->m_nSourceId, kMediaSource);
    EXPECT_TRUE(window.menus.empty());
    EXPECT_FALSE(window.captured);
  }
  EXPECT_EQ(view().CursorAt({600, 150}), DrawViewCursor::kWait);
  EXPECT_EQ(view().CursorAt({450, 400}), DrawViewCursor::kWait);
  // Said in the output pane, at once (one line for a burst of refusals within a second), with
  // why: no call waits any more, the controller is not answering.
  ASSERT_FALSE(shell_.sentNotices.empty());
  EXPECT_EQ(shell_.sentNotices[0].code, MFN_LOG_ERROR);
  EXPECT_TRUE(std::get<std::wstring>(shell_.sentNotices[0].payload).ends_with(LoadResString(622)));

  calls.Run([] { return 1; });
  EXPECT_EQ(view().CursorAt({600, 150}), DrawViewCursor::kSizeAll);
  view().OnLeftDown({600, 150});
  view().OnMouseMove({650, 150});
  view().OnLeftUp({650, 150}, 0);
  EXPECT_EQ(sim.RequestsFor("MoveWindow").size(), 1u) << "a drag goes once the controller answers";
}

}  // namespace
