// The drawing view under the X pointer, against the simulated controller:
// moving and resizing windows, their buttons, the double click, the dragged-out
// rectangle of a new window, dropping a source from a viewer's drag, swapping
// sources with the right button, and matrix mode. Every rectangle expected on
// the wire is worked out here from the pixels the pointer moved.
#include <wx/statusbr.h>

#include "GlobalHelpers.h"
#include "SourceDragImage.h"
#include "WallOnScreen.h"
#include "WallZoom.h"

using namespace wall_test;

namespace {

class WallUnderPointer : public WallOnScreen {
 protected:
  void SetUp() override {}

  // A fresh wall with these windows, none of them selected.
  void Wall(const std::vector<OpenWindow>& windows, int zoomRatio = 20) {
    if (frame) TearDown();
    frame = nullptr;
    SetUpWall(windows, zoomRatio);
    ASSERT_FALSE(HasFatalFailure());
    for (auto& shape : *TheWindowManager().GetScreenWindowShapes(0, 0)) shape->m_bSelected = 0;
    main()->Refresh();
    RealPointer::Settle(std::chrono::milliseconds(100));
  }

  wxPoint At(wxPoint client) { return OnScreen(main(), client); }

  // Presses at `from`, moves the pointer by `by` in steps and lets go.
  void Drag(wxPoint from, wxPoint by, int button = wxMOUSE_BTN_LEFT) {
    pointer.MoveTo(At(from));
    pointer.Down(button);
    pointer.GlideTo(At(from), At(from + by));
    pointer.Up(button);
    RealPointer::Settle();
  }

  ShapeRect SentRect(const Json::Value& args) {
    const Json::Value& r = args["WindowRect"];
    return {r[0].asInt(), r[1].asInt(), r[2].asInt(), r[3].asInt()};
  }

  RealPointer pointer;
};

TEST_F(WallUnderPointer, MovingAndResizingSendsTheSnappedRectangleOnce) {
  struct Case {
    const char* name;
    int zoomRatio;
    ShapeRect window;  // wall units
    wxPoint press;     // view pixels
    wxPoint by;
    ShapeRect sent;
  };
  const Case cases[] = {
      // (60, 60)-(220, 160) pixels at 0.2; the body moves by (50, 40) pixels =
      // (250, 200) units, far from every display edge.
      {"a move far from an edge", 20, {300, 300, 1100, 800}, {140, 110}, {50, 40}, {550, 500, 1350, 1000}},
      // 52 pixels to the left bring the left edge to 40 units: within 64 of
      // the picture's edge at 20 (the border), so it goes there; the size stays.
      {"a move near an edge", 20, {300, 300, 1100, 800}, {140, 110}, {-52, 0}, {20, 300, 820, 800}},
      // At 0.35 the window is (105, 105)-(386, 281) pixels. Its top edge moves
      // 20 pixels up: 85 / 0.35 = 242.9, so 243; left and right stay 301 and
      // 1103 although 105 / 0.35 is 300 and 386 / 0.35 is 1102.9.
      {"the top edge at 0.35", 35, {301, 301, 1103, 803}, {245, 107}, {0, -20}, {301, 243, 1103, 803}},
      // Moved by (33, 17) pixels: (138, 122) / 0.35 = (394.3, 348.6); the size
      // stays 802 x 502 where 419 / 0.35 would make the right edge 1197.
      {"a move at 0.35 keeps the size", 35, {301, 301, 1103, 803}, {245, 190}, {33, 17}, {394, 349, 1196, 851}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Wall({{0, 1, c.window}}, c.zoomRatio);
    Drag(c.press, c.by);
    const auto moves = ArgsSentFor("MoveWindow");
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(SentRect(moves[0]), c.sent);
    EXPECT_EQ(moves[0]["WindowId"], 1);
    EXPECT_EQ(moves[0]["SetTopMost"], 1);
    EXPECT_EQ(moves[0]["IsMoving"], 1);
    EXPECT_EQ(moves[0]["IsCloudScreen"], 0);
    // Then the window goes to the top of the stack.
    EXPECT_EQ(CommandsSent(), (std::vector<std::string>{"MoveWindow", "SetWindowPos"}));
    ASSERT_EQ(ArgsSentFor("SetWindowPos").size(), 1u);
    EXPECT_EQ(ArgsSentFor("SetWindowPos")[0]["Type"], "MoveTop");
    // The view keeps the rectangle it snapped, not the one the controller answered.
    const HStrokeWindow& shape = *Window(0, 1);
    EXPECT_EQ(shape.m_rcReal, c.sent);
    const float zoom = c.zoomRatio / 100.0f;
    EXPECT_EQ(shape.DefiningRect(), (ShapeRect{ZoomRound(c.sent.left, zoom), ZoomRound(c.sent.top, zoom),
                                               ZoomRound(c.sent.right, zoom), ZoomRound(c.sent.bottom, zoom)}));
    const std::vector<int> codes = NoticeCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), MFN_LAYOUT_CHANGED), 1);
    EXPECT_EQ(codes.back(), MFN_SHOW_WINDOW_PROPS);
    EXPECT_EQ(UnpackPaneTarget(std::get<std::int64_t>(shell.notices.back().payload)), (PaneTarget{0, 0, 1}));
  }
}

TEST_F(WallUnderPointer, SeventeenthWindowInADisplayIsRefused) {
  std::vector<OpenWindow> windows;
  for (int i = 0; i < 16; ++i) windows.push_back({0, i + 1, {100 + 40 * i, 100, 600 + 40 * i, 500}});
  windows.push_back({0, 17, {2100, 100, 2600, 500}});  // in the second display: (420, 20)-(520, 100) pixels
  Wall(windows);
  // Selected first, so that the drag itself changes nothing else.
  pointer.ClickAt(At({470, 60}));
  RealPointer::Settle(std::chrono::milliseconds(1200));  // not a double click
  sim.ClearRequests();
  shell.notices.clear();
  Drag({470, 60}, {-150, 0});  // into the first display, which holds 16 windows
  EXPECT_TRUE(sim.Requests().empty()) << testing::PrintToString(CommandsSent());
  const HStrokeWindow& shape = *Window(0, 17);
  EXPECT_EQ(shape.m_rcReal, (ShapeRect{2100, 100, 2600, 500}));
  EXPECT_EQ(shape.DefiningRect(), (ShapeRect{420, 20, 520, 100}));
  ASSERT_FALSE(shell.notices.empty());
  EXPECT_EQ(shell.notices[0].code, MFN_LOG_ERROR);
  EXPECT_NE(std::get<std::wstring>(shell.notices[0].payload).find(LoadResString(528) + L"16"), std::wstring::npos);
}

// Each button sends its command; the hint names it whole, whatever the
// length of its name, and goes with the click.
TEST_F(WallUnderPointer, EachButtonSendsItsCommand) {
  struct Case {
    int button;
    const char* command;
    int zoomRatio;
  };
  for (const Case& c :
       {Case{HStrokeWindow::kRestore, "RestoreWindow", 20}, Case{HStrokeWindow::kEnlarge, "EnlargeWindow", 20},
        Case{HStrokeWindow::kFullScreen, "FullScreenWindow", 20}, Case{HStrokeWindow::kClose, "CloseWindow", 20},
        Case{HStrokeWindow::kFullScreen, "FullScreenWindow", 100}}) {
    SCOPED_TRACE(testing::Message() << c.command << " at " << c.zoomRatio);
    Wall({{0, 1, {300, 300, 1300, 900}}, {0, 2, {2100, 200, 3000, 900}}}, c.zoomRatio);
    // Over the title bar first: the window shows its buttons and the hint names the one under the pointer.
    const int corner = 300 * c.zoomRatio / 100;
    pointer.MoveTo(At({corner + 40, corner + 10}));
    RealPointer::Settle(std::chrono::milliseconds(100));
    const ShapeRect r = Window(0, 1)->m_rcButtons[c.button];
    const wxPoint button((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    pointer.MoveTo(At(button));
    wxWindow* hint = main()->FindWindow(CHDrawView::kHintId);
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->IsShown());
    EXPECT_EQ(hint->GetLabel(), wxString(LoadResString(std::array<unsigned, 4>{311, 309, 310, 308}[c.button])));
    EXPECT_GE(hint->GetClientSize().x, hint->GetTextExtent(hint->GetLabel()).x + 4) << "the whole name shows";
    EXPECT_TRUE(vela_test::SaveScreenshot(
        frame, std::string(VELA_TEST_BINARY_DIR) + "/wall-button-hint-" + std::to_string(c.zoomRatio) + ".png"));
    pointer.ClickAt(At(button));
    EXPECT_FALSE(hint->IsShown()) << "gone with the click";
    const auto sent = ArgsSentFor(c.command);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["WindowId"], 1);
    EXPECT_EQ(sent[0]["ScreenGroup"], 1);
    EXPECT_EQ(Window(0, 1) == nullptr, c.button == HStrokeWindow::kClose);
  }
}

// A press made the instant the pointer arrives (both in the X server before
// the view reads either) starts the drag: the outline follows the first
// motion, and the release sends the rectangle the pointer moved the window to.
TEST_F(WallUnderPointer, ADragFollowsFromItsFirstMotion) {
  Wall({{0, 1, {300, 300, 1100, 800}}});
  pointer.MoveTo(frame->GetScreenRect().GetBottomRight() + wxPoint(40, 40));
  RealPointer::Settle(std::chrono::milliseconds(100));
  vela_test::PressAt(At({140, 110}));
  // One motion, and no more input to bring it in.
  wxUIActionSimulator().MouseMove(At({190, 150}));
  // The window's (60, 60)-(220, 160) moved by (50, 40).
  const ShapeRect moved{110, 100, 270, 200};
  vela_test::PumpUntil([&] { return main()->Core().TrackingRect() == moved; }, std::chrono::seconds(2));
  ASSERT_TRUE(main()->Core().TrackingRect().has_value()) << "the press began a drag";
  EXPECT_EQ(*main()->Core().TrackingRect(), moved);
  EXPECT_TRUE(vela_test::SaveScreenshot(frame, std::string(VELA_TEST_BINARY_DIR) + "/wall-drag-first-motion.png"));
  pointer.Up();
  RealPointer::Settle();
  const auto moves = ArgsSentFor("MoveWindow");
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(SentRect(moves[0]), (ShapeRect{550, 500, 1350, 1000}));
}

// A button's hint shows whole inside the part of the drawing in sight: at
// the drawing's right edge, and at the view's edge where the drawing runs on
// out of sight.
TEST_F(WallUnderPointer, AButtonsHintStaysInsideTheViewAtItsRightEdge) {
  struct Case {
    const char* name;
    wxSize frameSize;
    ShapeRect window;  // wall units, at 0.2
  };
  const Case cases[] = {
      {"the drawing's right edge", {1400, 900}, {2100, 200, 3920, 900}},
      // The view is about 585 pixels wide; the window ends 550 pixels into the drawing, 30 from its left.
      {"the view's edge, the wall cut off", {600, 400}, {0, 200, 2750, 1000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Wall({{0, 1, c.window}});
    frame->SetSize(c.frameSize);
    RealPointer::Settle(std::chrono::milliseconds(300));
    const ShapeRect drawn = Window(0, 1)->DefiningRect();
    pointer.MoveTo(At({drawn.left + 40, drawn.top + 10}));
    RealPointer::Settle(std::chrono::milliseconds(100));
    const ShapeRect r = Window(0, 1)->m_rcButtons[HStrokeWindow::kEnlarge];
    pointer.MoveTo(At({(r.left + r.right) / 2, (r.top + r.bottom) / 2}));
    wxWindow* hint = main()->FindWindow(CHDrawView::kHintId);
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(hint->IsShown());
    // In the drawing's pixels: its own area, and the main view's client area over it.
    const wxRect inSight =
        wxRect(main()->GetClientSize())
            .Intersect(wxRect(main()->ScreenToClient(view->GetScreenPosition()), view->GetClientSize()));
    const wxRect shown(hint->GetPosition(), hint->GetSize());
    EXPECT_TRUE(inSight.Contains(shown)) << "hint at " << shown.x << "," << shown.y << " " << shown.width << " x "
                                         << shown.height << ", in sight up to " << inSight.GetRight();
    EXPECT_GE(hint->GetClientSize().x, hint->GetTextExtent(hint->GetLabel()).x + 4) << "the whole name shows";
    EXPECT_TRUE(vela_test::SaveScreenshot(
        frame, std::string(VELA_TEST_BINARY_DIR) + "/wall-hint-at-the-edge-" + std::to_string(c.frameSize.x) + ".png"));
    pointer.MoveTo(frame->GetScreenRect().GetBottomRight() + wxPoint(40, 40));
  }
}

TEST_F(WallUnderPointer, SecondDoubleClickSendsTheSavedRectangle) {
  Wall({{0, 1, {300, 300, 1100, 800}}});
  pointer.DoubleClickAt(At({140, 110}));
  ASSERT_EQ(ArgsSentFor("FullScreenWindow").size(), 1u);
  // Where the controller answers it put the window.
  EXPECT_EQ(Window(0, 1)->m_rcReal, HeldWindowRect(sim, 0, 1));
  // Far enough from the first pair that GTK does not count a triple click
  // (a third press within twice the double-click time of the first).
  RealPointer::Settle(std::chrono::milliseconds(1200));
  pointer.DoubleClickAt(At({140, 110}));
  const auto moves = ArgsSentFor("MoveWindow");
  ASSERT_EQ(moves.size(), 1u) << testing::PrintToString(CommandsSent());
  EXPECT_EQ(SentRect(moves[0]), (ShapeRect{300, 300, 1100, 800}));
  EXPECT_EQ(Window(0, 1)->m_rcReal, (ShapeRect{300, 300, 1100, 800}));
  EXPECT_EQ(Window(0, 1)->m_bFullScreen, 0);
}

TEST_F(WallUnderPointer, DraggedOutRectangleBecomesANewWindowOrCaption) {
  // At zoom 1 a pixel is a unit; the view shows the bottom of the wall.
  Wall({}, 100);
  const wxRect visible(wxPoint(0, 0), view->GetClientSize());
  const wxPoint origin = main()->ScreenToClient(view->ClientToScreen(wxPoint(200, visible.GetBottom() - 400)));
  struct Case {
    const char* name;
    bool captions;
    wxPoint by;
    int code;
  };
  const Case cases[] = {
      {"128 x 200", false, {128, 200}, 0},
      {"129 x 65", false, {129, 65}, MFN_NEW_WINDOW},
      {"129 x 65 of a caption", true, {129, 65}, MFN_EDIT_CAPTION},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.captions) {
      main()->SetCaptionShapes(TheWindowManager().GetCaptionShapes(0));
    } else {
      main()->SetWindowShapes(TheWindowManager().GetScreenWindowShapes(0, 0));
    }
    shell.notices.clear();
    Drag(origin, c.by);
    std::vector<MainFrameNotice> rects;
    for (const MainFrameNotice& notice : shell.notices) {
      if (notice.code == MFN_NEW_WINDOW || notice.code == MFN_EDIT_CAPTION) rects.push_back(notice);
    }
    if (c.code == 0) {
      EXPECT_TRUE(rects.empty());
      continue;
    }
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].code, c.code);
    EXPECT_EQ(std::get<NoticeRect>(rects[0].payload),
              (NoticeRect{origin.x, origin.y, origin.x + c.by.x, origin.y + c.by.y}));
  }
  EXPECT_TRUE(sim.RequestsFor("NewWindow").empty());
}

// --- sources ----------------------------------------------------------------------------------

class SourcesUnderPointer : public WallUnderPointer {
 protected:
  // What a viewer does when a source is picked up: the dispatcher hands the
  // source to the drawing view (code 2010), then the drag picture begins.
  bool PickUp(wxPoint screen, SOURCE_ID source, const std::wstring& name, const wxBitmap& picture) {
    pointer.MoveTo(screen);
    pointer.Down();
    main()->SetPendingSource(source, name);
    return SourceDragImage::Get().Begin(frame, picture);
  }
  static wxBitmap Picture() {
    wxBitmap picture(48, 16, 24);
    return picture;
  }
  // A place of the frame outside the views: the status bar.
  wxPoint Elsewhere() { return frame->GetStatusBar()->GetScreenRect().GetTopLeft() + wxPoint(40, 5); }
};

TEST_F(SourcesUnderPointer, DropChangesTheSourceOfTheWindowUnderThePointer) {
  Wall({{0, 1, {300, 300, 1100, 800}, kMediaSource}});
  ASSERT_TRUE(PickUp(Elsewhere(), kDesktopSource, L"Desktop", Picture()));
  pointer.GlideTo(Elsewhere(), At({140, 110}));
  pointer.Up();
  RealPointer::Settle();
  const auto sent = ArgsSentFor("ChangeVideo");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["Type"], "LocalWindow");
  EXPECT_EQ(sent[0]["VideoId"], kDesktopSource);
  EXPECT_EQ(sent[0]["VideoName"], "Desktop");
  EXPECT_EQ(sent[0]["WindowId"], 1);
  EXPECT_EQ(Window(0, 1)->m_nSourceId, kDesktopSource);
  EXPECT_FALSE(main()->Core().HasPendingSource());
}

TEST_F(SourcesUnderPointer, DropWhileDisconnectedOnlyTellsTheUser) {
  Wall({{0, 1, {300, 300, 1100, 800}, kMediaSource}});
  TheAppState().ConnectedFlag = 0;
  ASSERT_TRUE(PickUp(Elsewhere(), kDesktopSource, L"Desktop", Picture()));
  pointer.GlideTo(Elsewhere(), At({140, 110}));
  pointer.Up();
  RealPointer::Settle();
  EXPECT_TRUE(sim.Requests().empty());
  EXPECT_EQ(shell.messages, (std::vector<std::wstring>{LoadResString(503)}));
}

TEST_F(SourcesUnderPointer, SourceOfADragThatEndedElsewhereIsNotDroppedByTheNextClick) {
  Wall({{0, 1, {300, 300, 1100, 800}, kMediaSource}});
  // Dropped on the status bar.
  ASSERT_TRUE(PickUp(At({400, 300}), kDesktopSource, L"Desktop", Picture()));
  pointer.GlideTo(At({400, 300}), Elsewhere());
  pointer.Up();
  RealPointer::Settle();
  pointer.ClickAt(At({140, 110}));
  // A drag that never began: there was no picture to show.
  pointer.MoveTo(Elsewhere());
  EXPECT_FALSE(PickUp(Elsewhere(), kDesktopSource, L"Desktop", wxBitmap()));
  pointer.Up();
  pointer.ClickAt(At({150, 120}));
  EXPECT_TRUE(sim.RequestsFor("ChangeVideo").empty());
  EXPECT_EQ(Window(0, 1)->m_nSourceId, kMediaSource);
}

TEST_F(SourcesUnderPointer, RightDragSwapsTwoWindowsSources) {
  // Window 1 shows the desktop, window 2 the media file, window 3 the desktop too.
  Wall({{0, 1, {300, 300, 1100, 800}, kDesktopSource},
        {0, 2, {2100, 300, 2900, 800}, kMediaSource},
        {0, 3, {300, 1400, 1100, 1900}, kDesktopSource}});
  // Onto a window of the same source: passed over, nothing happens.
  Drag({140, 110}, {0, 230}, wxMOUSE_BTN_RIGHT);
  EXPECT_TRUE(sim.Requests().empty());
  Drag({140, 110}, {360, 0}, wxMOUSE_BTN_RIGHT);
  const auto sent = ArgsSentFor("ChangeVideo");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0]["WindowId"], 2);
  EXPECT_EQ(sent[0]["VideoId"], kDesktopSource);
  EXPECT_EQ(sent[1]["WindowId"], 1);
  EXPECT_EQ(sent[1]["VideoId"], kMediaSource);
  EXPECT_EQ(sim.RequestsFor("RefreshModal").size(), 1u);
  EXPECT_EQ(CommandsSent().back(), "RefreshModal");
  EXPECT_EQ(Window(0, 1)->m_nSourceId, kMediaSource);
  EXPECT_EQ(Window(0, 2)->m_nSourceId, kDesktopSource);
  const std::vector<int> codes = NoticeCodes();
  EXPECT_EQ(codes.back(), MFN_LAYOUT_CHANGED);
}

TEST_F(WallUnderPointer, MatrixModeClickPostsTheSubCellAndSelectsNothing) {
  Wall({{0, 1, {300, 300, 1100, 800}}});
  TheWindowManager().SetMatrixMode(0, true, 1);
  HandShapes();
  // On the window, in the second sub-row of the first display (sub-cells of 196 x 110 pixels).
  pointer.ClickAt(At({140, 120}));
  EXPECT_EQ(Window(0, 1)->m_bSelected, 0);
  EXPECT_EQ(main()->Core().SelectedCell(), 1 << 8);
  EXPECT_EQ(NoticeCodes(), (std::vector<int>{MFN_WINDOW_SELECTED, MFN_SHOW_SCREEN_PROPS2}));
  EXPECT_EQ(UnpackPaneTarget(std::get<std::int64_t>(shell.notices[1].payload)), (PaneTarget{0, 0, 0}));
  EXPECT_TRUE(sim.Requests().empty());
}

}  // namespace
