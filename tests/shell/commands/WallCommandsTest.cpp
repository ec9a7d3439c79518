// The wall, its windows and screens: refresh and clear, new windows for
// sources and cameras and from a dragged box, change of source, the quick
// templates and the quick window, clearing a display, stacking, matrix mode
// and the background switch, each checked by the requests the simulated
// controller received and the shapes left.
#include <gtest/gtest.h>

#include "CommandsOnController.h"
#include "FrameCommandIds.h"
#include "LibraryRecords.h"
#include "SimWindows.h"

using namespace vela::test;
using namespace frame_ids;

namespace {

class WallCommands : public CommandsOnController {
 protected:
  // Returns a copy of the windows the controller holds for group 0, whose number there is 1.
  std::vector<SimWindow> ControllerWindows(int screen = 0) {
    return sim.WithState([&](SimState& state) { return state.Part<SimWindows>().groups[1][screen]; });
  }
  // Whether each window shape stands where the controller holds the window of its identifier.
  void ShapesWhereTheControllerHoldsThem() {
    // Goes from the shapes to the controller's windows and not back, so a window held there
    // without a shape goes unnoticed. Such a gap is expected when a template has more places than
    // the display's window limit. A missing window ends this helper, but not the test that called
    // it.
    const std::vector<SimWindow> held = ControllerWindows();
    for (const ShapeSeen& shape : WindowShapes()) {
      SCOPED_TRACE(shape.id);
      const auto window = std::find_if(held.begin(), held.end(), [&](const SimWindow& w) { return w.id == shape.id; });
      ASSERT_NE(window, held.end());
      EXPECT_EQ(shape.rect, (ShapeRect{window->rect.left, window->rect.top, window->rect.right, window->rect.bottom}));
    }
  }
  int LayoutChangedNotices() {
    int count = 0;
    for (const MainFrameNotice& notice : shell.notices) {
      // The payload is the group's number, so notices for groups other than 0 are not counted.
      if (notice.code == MFN_LAYOUT_CHANGED && notice.payload == NoticePayload{std::int64_t{0}}) ++count;
    }
    return count;
  }
};

// A given box is used as it is, even though a cell is selected; without one the window fills the
// selected cell. Both ways move on to the next cell, and each reports one layout change.
TEST_F(WallCommands, NewWindowForASourceOpensItInTheBoxOrTheSelectedCell) {
  frame.view.Main().selectedCell = ShapeRect{960, 540, 1920, 1080};
  commands().NewWindowForSource(DeskSource(2), ShapeRect{100, 200, 900, 700});
  commands().NewWindowForSource(DeskSource(3), std::nullopt);

  const std::vector<Json::Value> sent = ArgsSentFor("NewWindow");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0]["ScreenGroup"], 1);
  EXPECT_EQ(sent[0]["ScreenType"], 0);
  EXPECT_EQ(sent[0]["IsCloudScreen"], 0);
  EXPECT_EQ(sent[0]["Type"], "LocalVideo");
  EXPECT_EQ(sent[0]["VideoId"], static_cast<int>(DeskSource(2)));
  EXPECT_EQ(sent[0]["VideoName"], "Desk 2");
  EXPECT_EQ(sent[0]["WindowName"], "Desk 2");
  EXPECT_EQ(sent[0]["WindowId"], 1);
  EXPECT_EQ(sent[0]["WindowRect"], Ints({100, 200, 900, 700}));
  EXPECT_EQ(sent[1]["WindowId"], 2);
  EXPECT_EQ(sent[1]["WindowRect"], Ints({960, 540, 1920, 1080}));

  EXPECT_EQ(WindowShapes(), (std::vector<ShapeSeen>{{1, static_cast<int>(DeskSource(2)), {100, 200, 900, 700}},
                                                    {2, static_cast<int>(DeskSource(3)), {960, 540, 1920, 1080}}}));
  EXPECT_EQ(wm().GetScreenWindowShapes(0, 0)->front()->m_nAlpha, 256);
  // Repeated openings fill the wall cell after cell.
  EXPECT_EQ(frame.view.Main().nextCellSteps, 2);
  EXPECT_EQ(LayoutChangedNotices(), 2);
}

TEST_F(WallCommands, NothingOpensForAnUnknownSourceOrWithoutACell) {
  // The group bit makes this a node of the source tree that holds sources, not a source that can
  // be shown.
  commands().NewWindowForSource(kSourceGroupNode | 1, ShapeRect{0, 0, 500, 500});
  commands().NewWindowForSource(DeskSource(1), std::nullopt);  // no sub-cell selected
  // Closed after the first two attempts, so that those fail for their own reasons and not for want
  // of a view.
  frame.mainViewOpen = false;
  commands().NewWindowForSource(DeskSource(1), ShapeRect{0, 0, 500, 500});
  EXPECT_TRUE(sim.RequestsFor("NewWindow").empty());
  EXPECT_TRUE(WindowShapes().empty());
  EXPECT_TRUE(shell.notices.empty());
}

// The limit is checked here before the request goes out, so the controller never gets to see the
// seventeenth window. The boxes all lie in the same display, as the limit is counted there and not
// over the whole wall.
TEST_F(WallCommands, AWindowRefusedAtTheDisplaysLimitIsNotSent) {
  for (int i = 0; i < CWindowManager::kWindowsPerCell; ++i) {
    commands().NewWindowForSource(DeskSource(1), ShapeRect{100, 100, 500, 500});
  }
  ASSERT_EQ(sim.RequestsFor("NewWindow").size(), 16u);
  // Drops the notices of the sixteen openings, so that the one left is about the refusal.
  shell.notices.clear();
  commands().NewWindowForSource(DeskSource(1), ShapeRect{100, 100, 500, 500});
  EXPECT_EQ(sim.RequestsFor("NewWindow").size(), 16u);
  EXPECT_EQ(WindowShapes().size(), 16u);
  // The output pane is told why; no layout change is reported.
  ASSERT_EQ(shell.notices.size(), 1u);
  EXPECT_EQ(shell.notices[0].code, MFN_LOG_ERROR);
}

// The edit mode of the view decides which list the new shape joins. A background does not use up a
// cell, so the step to the next one is left out.
TEST_F(WallCommands, EditModesGiveTheShapeItsCategoryAndKeepTheCell) {
  frame.view.Main().mode = FakeDrawView::Mode::kBackgrounds;
  commands().NewWindowForSource(DeskSource(1), ShapeRect{0, 0, 1920, 1080});
  EXPECT_EQ(Shapes(wm().GetBackgroundShapes(0)).size(), 1u);
  EXPECT_TRUE(WindowShapes().empty());
  EXPECT_EQ(frame.view.Main().nextCellSteps, 0);
}

TEST_F(WallCommands, CameraWindowsNeedTheConnectionAndTakeTheCamerasRecord) {
  // Zeroed first, so that fields not set below have a defined value.
  IP_CAM_PARA camera{};
  SetFieldText(camera.Name, L"Gate");
  camera.Id = 0x1C00ABCD;
  camera.Width = 704;
  camera.Height = 576;
  commands().NewWindowForCamera(camera, ShapeRect{0, 0, 704, 576});
  const std::vector<Json::Value> sent = ArgsSentFor("NewWindow");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["Type"], "LocalVideo");
  EXPECT_EQ(sent[0]["VideoId"], 0x1C00ABCD);
  EXPECT_EQ(sent[0]["VideoName"], "Gate");
  EXPECT_EQ(wm().GetScreenWindowShapes(0, 0)->front()->m_nVideoWidth, 704);

  // The new box lies clear of the first window, so nothing but the lost connection can stop the
  // second camera.
  TheAppState().ConnectedFlag = 0;
  commands().NewWindowForCamera(camera, ShapeRect{1920, 0, 2600, 576});
  EXPECT_EQ(sim.RequestsFor("NewWindow").size(), 1u);
  EXPECT_EQ(shell.messages, std::vector<std::wstring>{L"Disconnect from the server, please log in again!"});
}

TEST_F(WallCommands, ADraggedBoxOpensTheSourceOfTheOutlookPage) {
  struct Case {
    const char* what;
    OutlookPage page;
    int source;
    int camera;
    bool opens;
  };
  // The page picks which selection counts, and -1 means that nothing is selected there. In the
  // third case a source is selected, but on the page not shown, so nothing opens; on the modal
  // page neither selection is used.
  const Case cases[] = {
      {"video source page", OutlookPage::kVideoSources, static_cast<int>(DeskSource(4)), -1, true},
      {"camera page, a source that is no camera", OutlookPage::kCameras, -1, static_cast<int>(DeskSource(4)), true},
      {"camera page, nothing selected", OutlookPage::kCameras, static_cast<int>(DeskSource(4)), -1, false},
      {"modal page", OutlookPage::kModals, static_cast<int>(DeskSource(4)), static_cast<int>(DeskSource(4)), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The windows pile up over the cases, but the requests are cleared, so each count stands for
    // one box alone.
    sim.ClearRequests();
    frame.outlookPage = c.page;
    frame.selectedSource = c.source;
    frame.selectedCamera = c.camera;
    commands().OnNotice({MFN_NEW_WINDOW, NoticeRect{0, 0, 960, 540}});
    const std::vector<Json::Value> sent = ArgsSentFor("NewWindow");
    ASSERT_EQ(sent.size(), c.opens ? 1u : 0u);
    if (c.opens) {
      EXPECT_EQ(sent[0]["VideoId"], static_cast<int>(DeskSource(4)));
      EXPECT_EQ(sent[0]["WindowRect"], Ints({0, 0, 960, 540}));
    }
  }
}

TEST_F(WallCommands, ChangeSourceGivesTheSelectedWindowTheChosenSource) {
  commands().NewWindowForSource(DeskSource(1), ShapeRect{0, 0, 960, 540});
  // The fake view does not follow the model, so the selection is written by hand. Its last number
  // must be the identifier the window above received, 1, or the controller would be told to change
  // a window it does not hold.
  frame.view.Main().selectedWindow = FakeDrawView::Window{{0, 0, 960, 540}, static_cast<int>(DeskSource(1)), 1};
  // Two sources are chosen, but one window can show just one: the first is used and the second
  // passed over.
  frame.chosenSources = std::vector<SOURCE_ID>{DeskSource(3), DeskSource(4)};
  shell.notices.clear();
  Command(ID_CHANGE_VIDEO_SOURCE);

  EXPECT_EQ(frame.sourceDialogs, std::vector<bool>{true});
  const std::vector<Json::Value> sent = ArgsSentFor("ChangeVideo");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["ScreenGroup"], 1);
  EXPECT_EQ(sent[0]["ScreenType"], 0);
  EXPECT_EQ(sent[0]["Type"], "LocalWindow");
  EXPECT_EQ(sent[0]["VideoId"], static_cast<int>(DeskSource(3)));
  EXPECT_EQ(sent[0]["VideoName"], "Desk 3");
  EXPECT_EQ(sent[0]["WindowId"], 1);
  EXPECT_EQ(frame.view.Main().selectedWindow->source, static_cast<int>(DeskSource(3)));
  EXPECT_EQ(frame.view.Main().selectedWindow->name, L"Desk 3");
  EXPECT_EQ(LayoutChangedNotices(), 1);
  // Checked on the controller's side too, as the view's selection alone would not show that the
  // request had been accepted.
  EXPECT_EQ(ControllerWindows().front().videoName, "Desk 3");
}

// Four ways to change nothing: a cancelled dialog, a node that is no source, an edit mode without
// windows, and no connection. The first two are known after the dialog, so it opens twice; in
// caption edit it is not opened at all.
TEST_F(WallCommands, ChangeSourceDoesNothingWhenItCannot) {
  frame.view.Main().selectedWindow = FakeDrawView::Window{{0, 0, 960, 540}, static_cast<int>(DeskSource(1)), 1};
  frame.chosenSources = std::nullopt;  // cancelled
  commands().ChangeSource();
  frame.chosenSources = std::vector<SOURCE_ID>{kSourceGroupNode | 1};  // no source
  commands().ChangeSource();
  frame.view.Main().mode = FakeDrawView::Mode::kCaptions;
  frame.chosenSources = std::vector<SOURCE_ID>{DeskSource(2)};
  commands().ChangeSource();
  EXPECT_EQ(frame.sourceDialogs.size(), 2u) << "no dialog in caption edit";
  frame.view.Main().mode = FakeDrawView::Mode::kWindows;
  TheAppState().ConnectedFlag = 0;
  commands().ChangeSource();
  EXPECT_TRUE(sim.RequestsFor("ChangeVideo").empty());
  EXPECT_EQ(frame.view.Main().selectedWindow->source, static_cast<int>(DeskSource(1)));
}

// Each template splits the selected display into equal parts and sends one record for each of
// them. The request carries the whole template even where the model keeps fewer shapes.
TEST_F(WallCommands, QuickTemplatesSendTheirModeAndOneRecordPerPlace) {
  SetWall(2, 2);
  struct Case {
    int command;
    int wireMode;
    int records;
    int firstWidth, firstHeight;  // of a 1920 x 1080 display
  };
  // The part sizes give the grids: 192 x 180 makes 10 columns by 6 rows, and 240 x 180 makes 8 by
  // 6. The wire modes do not follow the number of parts, as 60 is mode 4 and 48 is mode 5.
  const Case cases[] = {{ID_TEMPLATE_ONE, 0, 1, 1920, 1080},  {ID_TEMPLATE_FOUR, 1, 4, 960, 540},
                        {ID_TEMPLATE_NINE, 2, 9, 640, 360},   {ID_TEMPLATE_SIXTEEN, 3, 16, 480, 270},
                        {ID_TEMPLATE_SIXTY, 4, 60, 192, 180}, {ID_TEMPLATE_FORTY_EIGHT, 5, 48, 240, 180}};
  frame.chosenSources = std::vector<SOURCE_ID>{DeskSource(1), DeskSource(2), DeskSource(3)};
  // Displays count from 0 along the rows, so 3 is the last of the 2 x 2 wall and starts at 1920,
  // 1080. On the wire its column and row count from 1 and are both 2.
  frame.view.Main().selectedDisplay = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    sim.ClearRequests();
    // Empties the model between the cases; otherwise the identifiers would go on after those
    // already taken instead of starting at 1.
    wm().ClearWindows(0, -1);
    Command(c.command);
    const std::vector<Json::Value> sent = ArgsSentFor("OneScreenQuickWindow");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["ScreenGroup"], 1);
    EXPECT_EQ(sent[0]["ScreenType"], 0);
    EXPECT_EQ(sent[0]["ScreenCol"], 2);
    EXPECT_EQ(sent[0]["ScreenRow"], 2);
    EXPECT_EQ(sent[0]["Mode"], c.wireMode);
    ASSERT_EQ(sent[0]["WindowList"].size(), static_cast<unsigned>(c.records));
    // Sources in turn; identifiers the lowest free ones, also past the
    // display's window limit, which keeps 16 of them here.
    for (int i = 0; i < c.records; ++i) {
      // Three sources go round: places 0, 1 and 2 take Desk 1, 2 and 3, and place 3 starts again
      // with Desk 1.
      EXPECT_EQ(sent[0]["WindowList"][i]["VideoId"], static_cast<int>(DeskSource(1 + i % 3))) << i;
      EXPECT_EQ(sent[0]["WindowList"][i]["WindowId"], i + 1) << i;
    }
    const std::vector<ShapeSeen> shapes = WindowShapes();
    // For 48 or 60 records the model stops at the limit of 16, while smaller templates keep a
    // shape for each record.
    const int kept = std::min(c.records, CWindowManager::kWindowsPerCell);
    ASSERT_EQ(shapes.size(), static_cast<std::size_t>(kept));
    EXPECT_EQ(shapes.front().rect, (ShapeRect{1920, 1080, 1920 + c.firstWidth, 1080 + c.firstHeight}));
    ShapesWhereTheControllerHoldsThem();
  }
  // One step for each template, however many windows it opens.
  EXPECT_EQ(frame.view.Main().nextCellSteps, 6);
}

TEST_F(WallCommands, TemplatesStayInsideTheDisplaysBordersAndTheLastPartTakesWhatIsLeft) {
  // Borders of 5 at the left and right and 7 above and below make each display 1930 x 1094 with
  // them. Display 1 therefore starts at 1930, and its picture runs from 1935 to 3855.
  SetWall(2, 1, 5, 7);
  // Borders lie around each 1920 x 1080 display.
  EXPECT_EQ(DisplayRect(wm(), 0, 0, 1, true), (ShapeRect{1930, 0, 3860, 1094}));
  EXPECT_EQ(DisplayRect(wm(), 0, 0, 1, false), (ShapeRect{1935, 7, 3855, 1087}));
  // A wall of 2 x 1 has displays 0 and 1, so 2 has no rectangle.
  EXPECT_FALSE(DisplayRect(wm(), 0, 0, 2, true));
  // 1000 units over 3 parts give 333 and a rest of 1. The first part ends at 5 + 333 = 338; the
  // last starts at 5 + 666 = 671 and runs to the edge at 1005, so it is 334 wide and no strip
  // stays uncovered.
  const std::vector<ShapeRect> rects = QuickTemplateRects({5, 7, 1005, 1007}, 3, 3);
  ASSERT_EQ(rects.size(), 9u);
  EXPECT_EQ(rects[0], (ShapeRect{5, 7, 338, 340}));
  EXPECT_EQ(rects[8], (ShapeRect{671, 673, 1005, 1007}));
  EXPECT_FALSE(QuickTemplateGridOf(3)) << "one record where the controller reads nine";
}

TEST_F(WallCommands, QuickWindowPutsOneWindowPerDisplayWithTheSourcesInTurn) {
  SetWall(2, 2, 10, 20);
  frame.quickColumns = 2;
  frame.quickRows = 2;
  frame.chosenSources = std::vector<SOURCE_ID>{DeskSource(1), DeskSource(2), DeskSource(3)};
  // Takes identifier 1 before the quick window runs. The new windows start at 1 all the same,
  // which shows that the old one was cleared before the identifiers were given out.
  commands().NewWindowForSource(DeskSource(4), ShapeRect{0, 0, 500, 500});  // replaced
  sim.ClearRequests();
  Command(IDC_QUICK_MODAL);

  const std::vector<Json::Value> sent = ArgsSentFor("FullScreenQuickWindow");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["ScreenGroup"], 1);
  EXPECT_EQ(sent[0]["WindowCols"], 2);
  EXPECT_EQ(sent[0]["WindowRows"], 2);
  ASSERT_EQ(sent[0]["WindowList"].size(), 4u);
  // The desk sources have consecutive numbers, so the expected ones can be counted up from this
  // base.
  const int desk = static_cast<int>(DeskSource(0));
  const std::vector<int> expected = {desk + 1, desk + 2, desk + 3, desk + 1};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(sent[0]["WindowList"][i]["VideoId"], expected[i]);
    EXPECT_EQ(sent[0]["WindowList"][i]["WindowId"], i + 1);
    EXPECT_EQ(sent[0]["WindowList"][i]["Type"], "LocalVideo");
  }
  // The rectangles asked for fill the 1920 x 1080 displays inside their
  // borders of 10 and 20; each window then stands where the controller answers
  // it put it.
  EXPECT_EQ(QuickWindowRects(wm(), 0, 0, 2, 2),
            (std::vector<ShapeRect>{
                {10, 20, 1930, 1100}, {1950, 20, 3870, 1100}, {10, 1140, 1930, 2220}, {1950, 1140, 3870, 2220}}));
  std::vector<int> sources;
  for (const ShapeSeen& shape : WindowShapes()) sources.push_back(shape.source);
  EXPECT_EQ(sources, (std::vector<int>{desk + 1, desk + 2, desk + 3, desk + 1}));
  ShapesWhereTheControllerHoldsThem();
  // The quick window asks for the source dialog with false, where changing the source of one
  // window asks with true.
  EXPECT_EQ(frame.sourceDialogs, std::vector<bool>{false});
}

// A grid that does not match the displays is spread evenly over the whole area and runs across the
// borders between them. Just the outermost borders stay free.
TEST_F(WallCommands, QuickWindowGridsEndAtTheAreasEdges) {
  SetWall(2, 1, 10, 20);
  // 3 columns over 2 x 1940 - 20 units: 1286 each, the last one to the area's right edge.
  const std::vector<ShapeRect> rects = QuickWindowRects(wm(), 0, 0, 3, 2);
  ASSERT_EQ(rects.size(), 6u);
  EXPECT_EQ(rects[0], (ShapeRect{10, 20, 1296, 560}));
  // Starts at 10 + 2 x 1286 = 2582 and is 1288 wide, as the last column takes the 2 units left
  // over from the division.
  EXPECT_EQ(rects[2], (ShapeRect{2582, 20, 3870, 560}));
  EXPECT_EQ(rects[5], (ShapeRect{2582, 560, 3870, 1100}));

  SetCustomWall({1000, 1500}, {800});
  // On a wall with displays of unequal width the area is split evenly even when the columns match
  // the displays: 2500 over 2 gives 1250 each, not 1000 and 1500.
  EXPECT_EQ(QuickWindowRects(wm(), 0, 0, 2, 1), (std::vector<ShapeRect>{{0, 0, 1250, 800}, {1250, 0, 2500, 800}}));
}

TEST_F(WallCommands, QuickWindowWithoutSourcesChangesNothing) {
  commands().NewWindowForSource(DeskSource(4), ShapeRect{0, 0, 500, 500});
  sim.ClearRequests();
  // An empty list is a dialog confirmed without a choice, unlike the nullopt of a cancelled one.
  // The command has to see this before it clears the wall, or the existing window would be lost.
  frame.chosenSources = std::vector<SOURCE_ID>{};
  frame.quickColumns = 3;
  commands().QuickModal();
  EXPECT_TRUE(sim.Requests().empty());
  EXPECT_EQ(WindowShapes().size(), 1u);
}

TEST_F(WallCommands, ClearingADisplaySendsItsColumnAndRowAndRemovesItsWindows) {
  // 4 x 2 displays; display 5 is column 2 of row 2.
  commands().NewWindowForSource(DeskSource(1), ShapeRect{1920, 1080, 2500, 1500});
  // This window and the one before lie inside display 5, which spans 1920 to 3840 and 1080 to
  // 2160. The third is in display 0 and must survive.
  commands().NewWindowForSource(DeskSource(2), ShapeRect{3000, 1200, 3800, 2000});
  commands().NewWindowForSource(DeskSource(3), ShapeRect{0, 0, 500, 500});
  sim.ClearRequests();
  shell.notices.clear();
  // Counted from 0 with 4 displays in a row, 5 is column index 1 of row index 1, which goes out as
  // column 2 and row 2.
  frame.view.Main().selectedDisplay = 5;
  Command(ID_CLEAR_SCREEN);

  const std::vector<Json::Value> sent = ArgsSentFor("ClearScreenWindow");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["ScreenGroup"], 1);
  EXPECT_EQ(sent[0]["ScreenType"], 0);
  EXPECT_EQ(sent[0]["ScreenCol"], 2);
  EXPECT_EQ(sent[0]["ScreenRow"], 2);
  ASSERT_EQ(WindowShapes().size(), 1u);
  EXPECT_EQ(WindowShapes()[0].id, 3);
  EXPECT_EQ(LayoutChangedNotices(), 1);

  TheAppState().ConnectedFlag = 0;
  commands().ClearScreen();
  // Still the one request from before, so without a connection nothing more was sent.
  EXPECT_EQ(sim.RequestsFor("ClearScreenWindow").size(), 1u);
}

// The window in the middle is selected, so it has room to move both up and down. The model's list
// runs from bottom to top, which is why its front is the lowest window.
TEST_F(WallCommands, StackingMovesTheSelectedShapeAndTellsTheController) {
  commands().NewWindowForSource(DeskSource(1), ShapeRect{0, 0, 500, 500});
  commands().NewWindowForSource(DeskSource(2), ShapeRect{100, 100, 600, 600});
  commands().NewWindowForSource(DeskSource(3), ShapeRect{200, 200, 700, 700});
  for (auto& shape : *wm().GetScreenWindowShapes(0, 0)) shape->m_bSelected = shape->m_nWindowId == 2;
  sim.ClearRequests();
  // From the order 1, 2, 3 the steps give 1, 3, 2, then 1, 2, 3, then 1, 3, 2 and at last 2, 1, 3.
  for (int command : {ID_WINDOW_MOVE_UP, ID_WINDOW_MOVE_DOWN, ID_WINDOW_FRONT, ID_WINDOW_BACK}) {
    Command(command);
  }
  const std::vector<Json::Value> sent = ArgsSentFor("SetWindowPos");
  ASSERT_EQ(sent.size(), 4u);
  const char* types[] = {"MoveUp", "MoveDown", "MoveTop", "MoveBottom"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(sent[i]["Type"], types[i]);
    EXPECT_EQ(sent[i]["WindowId"], 2);
  }
  EXPECT_EQ(WindowShapes().front().id, 2) << "at the bottom last";

  // The stacking requests are about windows, so in caption edit the controller is told nothing and
  // the count stays at four.
  frame.view.Main().mode = FakeDrawView::Mode::kCaptions;
  Command(ID_WINDOW_FRONT);
  EXPECT_EQ(sim.RequestsFor("SetWindowPos").size(), 4u);
}

TEST_F(WallCommands, RefreshDrawsWhatTheWallShowsAndClearEmptiesIt) {
  // Refresh draws what the wall shows now: the window another operator opened there.
  sim.WithState([](SimState& state) {
    // Written straight into the simulator, so the model here knows nothing of this window until
    // the refresh reads it.
    state.Part<SimWindows>().groups[1][0] = {SimWindow{.id = 4, .name = "w", .videoId = 5, .rect = {0, 0, 1920, 1080}}};
  });
  Command(ID_MODAL_REFRESH);
  ASSERT_EQ(ArgsSentFor("RefreshModal").size(), 1u);
  EXPECT_EQ(ArgsSentFor("RefreshModal")[0]["ScreenGroup"], 1);
  ASSERT_EQ(WindowShapes().size(), 1u);
  EXPECT_EQ(WindowShapes()[0].id, 4);
  EXPECT_EQ(frame.layoutChanged, std::vector<int>{0});
  for (int kind : {0, 2, 3}) EXPECT_EQ(static_cast<FakeDrawView*>(frame.view.DrawView(kind))->redraws, 1) << kind;

  // Clear empties the model's screens too, redraws the three drawing views and marks the layout changed.
  Command(ID_MODAL_CLEAR);
  ASSERT_EQ(ArgsSentFor("CloseWindow").size(), 1u);
  // The identifier -1 stands for all windows of the group.
  EXPECT_EQ(ArgsSentFor("CloseWindow")[0]["WindowId"], -1);
  EXPECT_TRUE(WindowShapes().empty());
  // The count goes on from the refresh above: one redraw for that and one for the clear.
  for (int kind : {0, 2, 3}) EXPECT_EQ(static_cast<FakeDrawView*>(frame.view.DrawView(kind))->redraws, 2) << kind;
  EXPECT_EQ(LayoutChangedNotices(), 1);

  // What the controller refuses leaves the drawing as the wall is, and the output pane says why.
  sim.Script("CloseWindow", {.body = R"({"Status":"Error","Message":"Busy"})"});
  // A window has to be on the drawing first, or a refused clear could not be told from a
  // successful one.
  commands().NewWindowForSource(DeskSource(1), ShapeRect{0, 0, 500, 500});
  Command(ID_MODAL_CLEAR);
  EXPECT_EQ(WindowShapes().size(), 1u);
  EXPECT_EQ(LogLines(), std::vector<std::wstring>{L"Busy"});

  // A refused refresh says why and leaves the drawing.
  sim.Script("RefreshModal", {.body = R"({"Status":"Error","Message":"No modal"})"});
  Command(ID_MODAL_REFRESH);
  EXPECT_EQ(WindowShapes().size(), 1u);
  EXPECT_EQ(LogLines(), (std::vector<std::wstring>{L"Busy", L"No modal"}));
}

// The mode is kept both in the view and in the window manager, and each switch clears the wall.
// The second clear is sent although no window is left by then.
TEST_F(WallCommands, MatrixModeTwiceSendsOnThenOffAndLeavesTheWallCleared) {
  commands().NewWindowForSource(DeskSource(1), ShapeRect{0, 0, 500, 500});
  sim.ClearRequests();
  Command(ID_SCREEN_MATRIX_MODE);
  EXPECT_TRUE(frame.view.Main().matrixMode);
  EXPECT_EQ(wm().GetMatrixMode(0), 1);
  Command(ID_SCREEN_MATRIX_MODE);
  EXPECT_FALSE(frame.view.Main().matrixMode);

  const std::vector<Json::Value> sent = ArgsSentFor("ScreenCtrl");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0]["ScreenGroup"], 1);
  EXPECT_EQ(sent[0]["Control"], "MatOn");
  EXPECT_EQ(sent[1]["Control"], "MatOff");
  EXPECT_EQ(ArgsSentFor("CloseWindow").size(), 2u) << "the wall cleared at each switch";
  EXPECT_TRUE(WindowShapes().empty());
  EXPECT_TRUE(ControllerWindows().empty());
}

TEST_F(WallCommands, ShowImageTogglesTheBackgroundAndRefreshesTheWall) {
  // The starting state is read and not assumed, so the expected order of on and off follows from
  // it. Two switches must bring it back.
  const int before = wm().GetShowBackground(0);
  Command(ID_CHECK_SHOW_BG_PIC);
  Command(ID_CHECK_SHOW_BG_PIC);
  const std::vector<Json::Value> sent = ArgsSentFor("ScreenCtrl");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0]["Control"], before ? "BgOff" : "BgOn");
  EXPECT_EQ(sent[1]["Control"], before ? "BgOn" : "BgOff");
  EXPECT_EQ(wm().GetShowBackground(0), before);
  EXPECT_EQ(ArgsSentFor("RefreshModal").size(), 2u) << "the wall refreshed at each switch";
}

TEST_F(WallCommands, WithoutAConnectionTheSwitchesSendNothing) {
  TheAppState().ConnectedFlag = 0;
  // Each command gives its own message, hence three boxes below.
  for (int command : {ID_SCREEN_MATRIX_MODE, ID_CHECK_SHOW_BG_PIC, ID_CLEAR_SCREEN}) Command(command);
  EXPECT_TRUE(sim.Requests().empty());
  EXPECT_EQ(shell.messages.size(), 3u);
}

TEST_F(WallCommands, AdjustBrightnessAsksForTheScreensPropertiesAndZoomGoesToTheView) {
  // The notice carries group, screen and display in one number; for group 0 and screen 0 this is
  // the display's own number, 6.
  frame.view.Main().selectedDisplay = 6;
  Command(ID_ADJUST_BRIGHTNESS);
  ASSERT_EQ(shell.notices.size(), 1u);
  EXPECT_EQ(shell.notices[0].code, MFN_SHOW_SCREEN_PROPS);
  EXPECT_EQ(shell.notices[0].payload, NoticePayload{std::int64_t{6}}) << "group 0, screen 0, display 6";

  EXPECT_TRUE(Command(ID_VIEW_ZOOMIN));
  EXPECT_TRUE(Command(ID_VIEW_ZOOMIN));
  EXPECT_TRUE(Command(ID_VIEW_ZOOMOUT));
  // Two steps in and one out leave one.
  EXPECT_EQ(frame.view.zoom, 1);
  // False tells the caller that the command is not in this table and has to be handled by the
  // frame.
  EXPECT_FALSE(Command(ID_DEV_CONNECT)) << "the frame's own";
}

}  // namespace
