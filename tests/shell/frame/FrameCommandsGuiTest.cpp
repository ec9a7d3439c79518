// The wall commands in the main frame under Xvfb against the simulated
// controller, after a real log-in: the program's own wall views in the
// frame's notebook, ribbon buttons clicked with the X pointer, the commands'
// dialogs answered by the test, the requests checked member by member and
// the wall drawing looked at.
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include "CDebugDialog.h"
#include "CDialogEditText.h"
#include "CDialogModifyPassword.h"
#include "CHDrawView.h"
#include "COutlookBar.h"
#include "CSaveModalDialog.h"
#include "CSelVideoInputDialog.h"
#include "CVelaRemoteView.h"
#include "CWindowManager.h"
#include "DataFolder.h"
#include "FrameCommandIds.h"
#include "FrameGroupPage.h"
#include "FrameRibbon.h"
#include "GlobalHelpers.h"
#include "MainFrameCommandHost.h"
#include "MainFrameFixture.h"
#include "ProgramWindows.h"
#include "RealPointer.h"
#include "RibbonLayoutReader.h"
#include "SimModals.h"
#include "SimScreenGroups.h"
#include "SimSystem.h"
#include "SimWindows.h"

using namespace frame_ids;
using vela_test::PumpUntil;

namespace {

// Tests put this id into sources.selected and expect it back as VideoId, beside the VideoName
// "Desktop".
constexpr int kDesktop = 0x10000001;

// Keeps the values in the order given. Starting from arrayValue makes an empty list compare as an
// empty array instead of JSON null.
Json::Value Ints(std::initializer_list<int> values) {
  Json::Value array(Json::arrayValue);
  for (int v : values) array.append(v);
  return array;
}  // the simulator's active desktop source, "Desktop"

// Gives each test a frame with its wall commands attached, a started session and an emptied
// request record, so a test can count requests from zero. Coordinates in the tests are wall units:
// two displays of 1920 x 1080 each way make a wall of 3840 x 2160, whose bottom right display is
// {1920, 1080, 3840, 2160}.
class FrameCommandsGui : public MainFrameTest {
 protected:
  // The order matters: the simulator's wall is set up before the frame exists and the session
  // starts, so that the session finds the 2 x 2 wall. The commands need the frame to attach to,
  // and the requests are cleared last so that those of the start-up are not counted.
  void SetUp() override {
    MainFrameTest::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone, so without this check
    // the set-up would go on with a half-made fixture.
    if (HasFatalFailure()) return;
    // A 2 x 2 main wall of 1920 x 1080 displays.
    sim.WithState([](vela::test::SimState& state) {
      // The controller's side counts this screen group as 1, as the ScreenGroup member of the
      // requests does, while the frame's side uses slot 0 for the same group.
      Json::Value& settings = state.Part<vela::test::SimScreenGroups>().settings[1];
      settings["PhyCols"][0] = 2;
      settings["PhyRows"][0] = 2;
      settings["LogCols"] = 2;
      settings["LogRows"] = 2;
      settings["DisplayMode"][0] = 22;
      // No sub-frames: they would lock the background and caption tools.
      state.Part<vela::test::SimSystem>().subFrames = Json::Value(Json::arrayValue);
      return 0;
    });
    // MakeGroupPage supplies the page that Page() later casts to FrameGroupPage; with another kind
    // of page the null check below fails.
    MakeFrame(MakeGroupPage);
    AttachFrameCommands(*frame);
    StartSession();
    ASSERT_NE(Page(), nullptr);
    // Pointer clicks and pixel grabs need the view to be really on screen, not merely created.
    ASSERT_TRUE(PumpUntil([this] { return MainDrawView().IsShownOnScreen(); }));
    // The condition is never true, so this runs the event loop for the whole 300 ms. Requests
    // still under way from the start are thereby recorded before the record is cleared, instead of
    // turning up in a test's counts.
    PumpUntil([] { return false; }, std::chrono::milliseconds(300));
    sim.ClearRequests();
  }

  // Null when slot 0 holds no page of this type. SetUp asserts that it does, which is why the
  // helpers below dereference the result without a check.
  FrameGroupPage* Page() const { return dynamic_cast<FrameGroupPage*>(frame->PageInSlot(0)); }
  CHDrawView& MainDrawView() const { return *Page()->GetView()->GetMainDrawView(); }

  // Clicks the ribbon element of the command with the X pointer.
  void ClickRibbon(int id) {
    // The page shown is laid out and its buttons enabled once the frame was idle.
    PumpUntil([] { return false; }, std::chrono::milliseconds(300));
    // An ASSERT in this helper ends the helper, not the test: the test is marked as failed but its
    // next lines still run, so the first failure reported is the one to read.
    ASSERT_TRUE(frame->Ribbon().ShownState(id).enabled) << id;
    const wxRect rect = frame->Ribbon().ScreenRectOf(id);
    ASSERT_FALSE(rect.IsEmpty()) << id << " is not on the page shown";
    // Aims at the middle of the element in screen coordinates: a rectangle at (100, 40) of size 32
    // x 20 is clicked at (116, 50).
    pointer.ClickAt(rect.GetPosition() + rect.GetSize() / 2);
    PumpUntil([] { return false; }, std::chrono::milliseconds(200));
  }

  // Posts a notice as a view does, and lets the frame handle it.
  void Post(MainFrameNotice notice) {
    // Posting queues the notice, so nothing has happened yet when the call returns. The pump below
    // lets the frame handle it, and callers can check its effects straight away.
    Shell().PostMainFrameNotify(std::move(notice));
    PumpUntil([] { return false; }, std::chrono::milliseconds(100));
  }

  // Returns the parsed arguments as a copy made at the time of the call. Requests sent later are
  // not in it, so a test that goes on sending has to call this again.
  std::vector<Json::Value> ArgsSentFor(const std::string& command) const {
    std::vector<Json::Value> args;
    for (const vela::test::RecordedRequest& request : sim.RequestsFor(command)) {
      args.push_back(vela::test::ArgsOf(request));
    }
    return args;
  }

  // The screen pixel at a point of the main drawing view given in wall units.
  wxColour WallPixel(int x, int y) {
    // Wall units shrink by the view's zoom: at a zoom of 0.25 the wall point (2400, 1600) is read
    // at pixel (600, 400). The result is truncated, and the point must lie inside the grabbed
    // picture, as no bounds are checked here.
    const float zoom = Page()->GetView()->GetZoom();
    const wxImage picture = vela_test::GrabWindow(&MainDrawView());
    const int px = static_cast<int>(x * zoom), py = static_cast<int>(y * zoom);
    return wxColour(picture.GetRed(px, py), picture.GetGreen(px, py), picture.GetBlue(px, py));
  }

  // The slash is joined to the directory at compile time, so the macro has to be a string literal.
  // The picture is saved for a person to look at; no test compares it.
  void Screenshot(const char* name) { vela_test::SaveScreenshot(frame, wxString(VELA_TEST_BINARY_DIR "/") + name); }

  RealPointer pointer;
};

// Answers the source dialog in its multiple mode with the simulator's desktop and media sources.
void ChooseSources(wxDialog* dialog) {
  auto* sources = FindControl<wxListCtrl>(dialog, CSelVideoInputDialog::IDC_SOURCES);
  ASSERT_NE(sources, nullptr);
  // The order counts: tests expect the desktop in the first record and "Lobby loop", id
  // 0x14000001, in the second.
  for (const char* name : {"Desktop", "Lobby loop"}) {
    const long item = sources->FindItem(-1, name);
    ASSERT_GE(item, 0) << name;
    // The second argument is the new state and the third the mask, so just the selected bit of
    // this item is changed.
    sources->SetItemState(item, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  }
  // In the multiple mode the marked sources must first be moved to the chosen ones; OK follows.
  // ChooseSource, for the single mode, has no such step.
  vela_test::Click(dialog, CSelVideoInputDialog::IDC_MOVE);
  vela_test::Click(dialog, wxID_OK);
}

// Answers the source dialog in its single mode with the source of that name.
void ChooseSource(wxDialog* dialog, const wxString& name) {
  auto* sources = FindControl<wxListCtrl>(dialog, CSelVideoInputDialog::IDC_SOURCES);
  ASSERT_NE(sources, nullptr);
  // FindItem searches from the start of the list and gives -1 when the name is missing, hence the
  // check for 0 or more.
  const long item = sources->FindItem(-1, name);
  ASSERT_GE(item, 0) << name;
  sources->SetItemState(item, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  vela_test::Click(dialog, wxID_OK);
}

TEST_F(FrameCommandsGui, ADraggedBoxOpensTheSourceOfTheOutlookPage) {
  sources.selected = kDesktop;
  // Taken before any window exists, at a point inside the bottom right display, to be compared
  // with the same point once the window is drawn.
  const wxColour before = WallPixel(2400, 1600);
  struct Case {
    int page;
    std::size_t windows;  // NewWindow requests so far
  };
  // Video sources, then modals (nothing), then cameras with none selected (nothing).
  for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{2, 1}}) {
    SCOPED_TRACE(c.page);
    // The page selected in the outlook bar decides what the dragged box opens. The requests are
    // not cleared between the turns, so a count that stays at 1 shows that pages 1 and 2 added
    // nothing.
    frame->OutlookBar()->SetSelection(c.page);
    Post({MFN_NEW_WINDOW, NoticeRect{1920, 1080, 3840, 2160}});
    ASSERT_EQ(sim.RequestsFor("NewWindow").size(), c.windows);
  }
  const Json::Value sent = ArgsSentFor("NewWindow")[0];
  EXPECT_EQ(sent["Type"], "LocalVideo");
  EXPECT_EQ(sent["VideoId"], kDesktop);
  EXPECT_EQ(sent["VideoName"], "Desktop");
  // The rectangle travels as left, top, right, bottom and not as a width and height: the box is
  // 1920 wide, yet its third number is 3840.
  EXPECT_EQ(sent["WindowRect"], Ints({1920, 1080, 3840, 2160}));
  // The window is drawn in its display: its colour where the empty wall was.
  MainDrawView().Refresh();
  Screenshot("frame-commands-new-window.png");
  EXPECT_NE(WallPixel(2400, 1600), before);
  EXPECT_EQ(WallPixel(600, 400), WallPixel(300, 800)) << "the other displays stay empty";
}

TEST_F(FrameCommandsGui, ChangeSourceGivesTheSelectedWindowTheChosenSource) {
  sources.selected = kDesktop;
  // No step of the test selects this window; the command below relies on a newly opened window
  // being the selected one.
  Post({MFN_NEW_WINDOW, NoticeRect{0, 0, 1920, 1080}});
  sim.ClearRequests();
  // The answer is registered before the command because the dialog runs inside Command, which
  // returns once it is closed.
  vela_test::WhenModalShown([](wxDialog* dialog) { ChooseSource(dialog, "Lobby loop"); });
  Command(ID_CHANGE_VIDEO_SOURCE);
  const std::vector<Json::Value> sent = ArgsSentFor("ChangeVideo");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["Type"], "LocalWindow");
  EXPECT_EQ(sent[0]["VideoId"], 0x14000001);
  EXPECT_EQ(sent[0]["VideoName"], "Lobby loop");
  EXPECT_EQ(sent[0]["WindowId"], 1);
  // The name is checked in the window manager too, so the program's own shape has to follow the
  // change and not just the request.
  EXPECT_EQ(TheWindowManager().GetScreenWindowShapes(0, 0)->front()->m_strName, L"Lobby loop");
}

TEST_F(FrameCommandsGui, QuickTemplatesAskForSourcesAndSendTheirModes) {
  struct Case {
    int command;
    int wireMode;
    unsigned records;
  };
  // The wire mode is a code of its own and cannot be worked out from the number of windows: 60
  // windows go as mode 4 and 48 as mode 5.
  const Case cases[] = {{ID_TEMPLATE_ONE, 0, 1},      {ID_TEMPLATE_FOUR, 1, 4},   {ID_TEMPLATE_NINE, 2, 9},
                        {ID_TEMPLATE_SIXTEEN, 3, 16}, {ID_TEMPLATE_SIXTY, 4, 60}, {ID_TEMPLATE_FORTY_EIGHT, 5, 48}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // Cleared for each template, so that exactly one request is expected every time.
    sim.ClearRequests();
    vela_test::WhenModalShown([](wxDialog* dialog) { ChooseSources(dialog); });
    Command(c.command);
    const std::vector<Json::Value> sent = ArgsSentFor("OneScreenQuickWindow");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["ScreenGroup"], 1);
    EXPECT_EQ(sent[0]["Mode"], c.wireMode);
    // The number of records follows the template and not the choice: with two sources chosen, the
    // template of nine still sends nine records.
    EXPECT_EQ(sent[0]["WindowList"].size(), c.records);
    EXPECT_EQ(sent[0]["WindowList"][0]["VideoId"], kDesktop);
    if (c.records > 1) {
      EXPECT_EQ(sent[0]["WindowList"][1]["VideoId"], 0x14000001);
    }
  }
}

TEST_F(FrameCommandsGui, QuickWindowPutsOneWindowPerDisplay) {
  // The rows start at 1, so the 2 expected in the request below can come only from the value set
  // in the spin control.
  ASSERT_EQ(frame->QuickWindowRows(), 1);
  wxSpinCtrl* rows = dynamic_cast<wxSpinCtrl*>(frame->Ribbon().Control(ID_QUICK_MODAL_ROW));
  wxSpinCtrl* cols = dynamic_cast<wxSpinCtrl*>(frame->Ribbon().Control(ID_QUICK_MODAL_COL));
  ASSERT_TRUE(rows && cols);
  // SetValue raises no spin event, so the new numbers count only if they are read from the
  // controls themselves.
  rows->SetValue(2);
  cols->SetValue(2);
  vela_test::WhenModalShown([](wxDialog* dialog) { ChooseSources(dialog); });
  ClickRibbon(IDC_QUICK_MODAL);
  ASSERT_TRUE(PumpUntil([this] { return !sim.RequestsFor("FullScreenQuickWindow").empty(); }));
  const Json::Value sent = ArgsSentFor("FullScreenQuickWindow")[0];
  EXPECT_EQ(sent["WindowCols"], 2);
  EXPECT_EQ(sent["WindowRows"], 2);
  ASSERT_EQ(sent["WindowList"].size(), 4u);
  // The two sources in turn.
  const int ids[] = {kDesktop, 0x14000001, kDesktop, 0x14000001};
  // Two sources fill four windows by starting over: windows 0 and 2 show the desktop, 1 and 3 the
  // lobby loop.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(sent["WindowList"][i]["VideoId"], ids[i]) << i;
  const ShapeList& windows = *TheWindowManager().GetScreenWindowShapes(0, 0);
  ASSERT_EQ(windows.size(), 4u);
  // The last of the four windows covers the bottom right display: the wall of 3840 x 2160 divided
  // by 2 columns and 2 rows puts its corner at (1920, 1080).
  EXPECT_EQ(windows[3]->m_rcReal, (ShapeRect{1920, 1080, 3840, 2160}));
  Screenshot("frame-commands-quick-window.png");
}

TEST_F(FrameCommandsGui, EveryButtonOfTheRibbonRunsFromTheOneTable) {
  // The frame's own commands, the dialog commands and the wall commands, each
  // once: a second handler of an identifier would have stopped the frame's
  // making. A button without a handler is one the ribbon never enables (a
  // menu button only opens its menu).
  frame->UpdateCommandStates();
  // Counts the buttons that have a handler. Without the check on it at the end, a layout read as
  // empty would pass, as the loop would have nothing to test.
  int handled = 0;
  for (const RibbonElement* element : AllElements(ProgramRibbonLayout())) {
    const bool raisesCommand = element->kind == RibbonElementKind::kButton ||
                               element->kind == RibbonElementKind::kCheck || element->kind == RibbonElementKind::kRadio;
    // Elements with a negative id and those of other kinds are passed over, since no command is
    // expected of them.
    if (element->id < 0 || !raisesCommand) continue;
    if (frame->Commands().Has(element->id)) {
      ++handled;
    } else {
      EXPECT_FALSE(frame->Ribbon().ShownState(element->id).enabled) << element->id << " has no handler";
    }
  }
  EXPECT_GT(handled, 50) << "the ribbon read";
}

TEST_F(FrameCommandsGui, RefreshClickedReachesTheWireThroughTheWallCommands) {
  ClickRibbon(ID_MODAL_REFRESH);
  const std::vector<Json::Value> sent = ArgsSentFor("RefreshModal");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["ScreenGroup"], 1);
  // A refresh counts as a change of the layout, the same flag that loading a modal sets.
  EXPECT_TRUE(frame->LayoutChanged(0));
}

TEST_F(FrameCommandsGui, MatrixModeClickedTwiceSendsOnThenOff) {
  ClickRibbon(ID_SCREEN_MATRIX_MODE);
  // The same button is clicked again, so the second request depends on the state the first click
  // left behind: on, then off.
  ClickRibbon(ID_SCREEN_MATRIX_MODE);
  const std::vector<Json::Value> sent = ArgsSentFor("ScreenCtrl");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0]["Control"], "MatOn");
  EXPECT_EQ(sent[1]["Control"], "MatOff");
  EXPECT_EQ(sim.RequestsFor("CloseWindow").size(), 2u) << "the wall cleared each time";
  EXPECT_FALSE(MainDrawView().Core().IsMatrixMode());
}

TEST_F(FrameCommandsGui, StackingSendsItsMovesOutsideCaptionEditing) {
  sources.selected = kDesktop;
  Post({MFN_NEW_WINDOW, NoticeRect{0, 0, 1920, 1080}});
  // This window lies wholly inside the first, so the two overlap and their stacking order matters.
  Post({MFN_NEW_WINDOW, NoticeRect{100, 100, 1800, 1000}});
  sim.ClearRequests();
  // The commands run one after another, so the four requests can be matched by position with the
  // list below.
  for (int id : {ID_WINDOW_MOVE_UP, ID_WINDOW_MOVE_DOWN, ID_WINDOW_FRONT, ID_WINDOW_BACK}) Command(id);
  const std::vector<Json::Value> sent = ArgsSentFor("SetWindowPos");
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[0]["Type"], "MoveUp");
  EXPECT_EQ(sent[1]["Type"], "MoveDown");
  EXPECT_EQ(sent[2]["Type"], "MoveTop");
  EXPECT_EQ(sent[3]["Type"], "MoveBottom");

  Command(ID_TEXT_BEGINEDIT);
  // Cleared after caption editing has begun; otherwise the four moves sent above would still be
  // found by the check that nothing was sent.
  sim.ClearRequests();
  Command(ID_WINDOW_FRONT);
  EXPECT_TRUE(sim.RequestsFor("SetWindowPos").empty());
  Command(ID_TEXT_ENDEDIT);
}

TEST_F(FrameCommandsGui, AModalOfTheViewerIsLoadedByItsBareName) {
  // Indexing by the name creates the entry, which gives the simulator a modal "m1" to load.
  sim.WithState([](vela::test::SimState& state) { state.Part<vela::test::SimModals>().byScreenGroup[1].modals["m1"]; });
  // Sent and not posted, so the checks follow without a pump. Folder and extension are both
  // dropped on the way: "x\m1.jpg" is asked for as "m1".
  shell.SendMainFrameNotify({MFN_LOAD_MODAL, std::wstring(L"x\\m1.jpg")});
  const std::vector<Json::Value> sent = ArgsSentFor("LoadModal");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["ModalName"], "m1");
  EXPECT_TRUE(frame->LayoutChanged(0));
  // The tab's position is looked up from the page, as a slot number need not be an index in the
  // notebook.
  const int page = frame->Notebook()->GetPageIndex(Page());
  EXPECT_EQ(frame->Notebook()->GetPageText(page), L"m1 - Screen group 1");
}

// A controller on this PC keeps its layouts in the program's data folder: a
// modal saved there by another operator is recalled from its file in place
// and drawn on the view's scale.
TEST_F(FrameCommandsGui, OnThisPcARecalledModalIsDrawnFromTheSharedDataFolder) {
  // Set before the folders are created, so that they are made under the test's own home.
  const ScopedEnv data("VELA_DATA_DIR", (home / "data").c_str());
  CreateDataFolders();
  // The simulator writes its files where the program reads its own, which is what a controller on
  // the same PC amounts to.
  sim.KeepFilesIn(home / "data");
  TheAppState().g_bHostIsLocal = 1;
  // The bottom right display's window saved as "Evening"; then the wall is cleared.
  sim.WithState([](vela::test::SimState& state) {
    state.Part<vela::test::SimWindows>().groups[1][0] = {
        vela::test::SimWindow{.id = 9, .name = "w", .videoId = 5, .rect = {1920, 1080, 3840, 2160}}};
  });
  Json::Value save(Json::objectValue);
  save["Command"] = "SaveModal";
  save["ScreenGroup"] = 1;
  save["ModalName"] = "Evening";
  // Run carries out the command in the simulator itself, without the frame, so the program has not
  // seen this modal being saved.
  ASSERT_EQ(sim.Run(save)["Status"].asString(), "Ok");
  ASSERT_TRUE(std::filesystem::exists(home / "data" / "Modals" / "Group1" / "Evening.ziv"));
  // With the wall emptied, a window with id 9 in the view afterwards must come from the recalled
  // modal.
  sim.WithState([](vela::test::SimState& state) { state.Part<vela::test::SimWindows>().groups[1][0].clear(); });
  sim.ClearRequests();

  Post({MFN_LOAD_MODAL, std::wstring(L"Evening")});
  EXPECT_EQ(RequestNames(), std::vector<std::string>{"LoadModal"}) << "the file is read where it is";
  const ShapeList* shapes = MainDrawView().Core().Shapes();
  ASSERT_TRUE(shapes && shapes->size() == 1u);
  EXPECT_EQ(shapes->front()->m_nWindowId, 9);
  ShapeRect display;
  // Cells are counted from 0, row by row: in two columns, cell 3 is row 1, column 1, the bottom
  // right display.
  ASSERT_TRUE(MainDrawView().GetScreenCellRect(3, display));
  // For a window's shape, point 0 is compared with the display's left and top and point 1 with its
  // right and bottom. These are drawn coordinates, already scaled, so a difference of up to 2 from
  // rounding is allowed.
  const ShapePoint a = shapes->front()->m_points[0], b = shapes->front()->m_points[1];
  for (const auto& [drawn, cell] : {std::pair{a.x, display.left}, std::pair{a.y, display.top},
                                    std::pair{b.x, display.right}, std::pair{b.y, display.bottom}}) {
    EXPECT_NEAR(drawn, cell, 2) << "the window covers the bottom right display as drawn";
  }
  Screenshot("frame-commands-recalled-on-this-pc.png");
}

TEST_F(FrameCommandsGui, SavingIntoTheDefaultGroupSendsTheControllersNameAndOnlyASuccessIsCalledOne) {
  // Makes an answer for the save dialog that differs in the modal's name alone. The captured
  // pointer outlives the dialog because the callers pass string literals.
  auto save = [](const char* modal) {
    return [modal](wxDialog* dialog) {
      FindControl<wxTextCtrl>(dialog, CSaveModalDialog::IDC_NAME)->SetValue(modal);
      ASSERT_TRUE(FindControl<wxChoice>(dialog, CSaveModalDialog::IDC_GROUP)->SetStringSelection("Default group"));
      vela_test::Click(dialog, wxID_OK);
    };
  };
  vela_test::WhenModalShown(save("m1"));
  Command(ID_MODAL_SAVE);
  const std::vector<Json::Value> sent = ArgsSentFor("AddModalToGroup");
  ASSERT_EQ(sent.size(), 1u);
  // The dialog offers the group under its English label, but the request must carry the
  // controller's own name for it.
  EXPECT_EQ(sent[0]["GroupName"], "默认分组");
  EXPECT_EQ(sent[0]["ModalName"], "m1");
  EXPECT_EQ(shell.messages, std::vector<std::wstring>{L"\"m1\" Save success!"});

  // Emptied so that the comparison below covers the second save alone and would also catch a
  // success message shown beside the error.
  shell.messages.clear();
  // Scripts a refusal for this command, built by the simulator's own reply functions so that it
  // has the form of a real one.
  sim.Script(
      "AddModalToGroup",
      {.body = vela::test::ControllerSim::RenderReply(vela::test::ControllerSim::Fail("Modal group not exist"))});
  vela_test::WhenModalShown(save("m2"));
  Command(ID_MODAL_SAVE);
  EXPECT_EQ(shell.messages, std::vector<std::wstring>{L"Modal group not exist"});
}

TEST_F(FrameCommandsGui, CaptionEditingShowsItsCategoryAndPausesTheInputPoll) {
  // Checked first, so that the stopped timer below is known to be the work of the command.
  ASSERT_TRUE(frame->IsTimerRunning(kInputPollTimer));
  Command(ID_TEXT_BEGINEDIT);
  EXPECT_TRUE(MainDrawView().IsEditingCaptions());
  EXPECT_FALSE(frame->IsTimerRunning(kInputPollTimer));
  EXPECT_EQ(frame->Ribbon().ActiveCategory(), RibbonCategory::kSubtitleManage);
  EXPECT_FALSE(frame->Ribbon().IsCategoryShown(RibbonCategory::kMainFunction));
  // Entering the mode asks the controller once for the captions on the wall.
  EXPECT_EQ(sim.RequestsFor("GetCurrentOSD").size(), 1u);
  // Buttons are otherwise enabled or disabled when the frame is idle; updating by hand makes the
  // states below current.
  frame->UpdateCommandStates();
  EXPECT_FALSE(frame->Ribbon().ShownState(ID_TEXT_BEGINEDIT).enabled);
  EXPECT_FALSE(frame->Ribbon().ShownState(ID_TEXT_FONT).enabled) << "no caption selected";
  Screenshot("frame-commands-caption-edit.png");

  ClickRibbon(ID_TEXT_ENDEDIT);
  EXPECT_FALSE(MainDrawView().IsEditingCaptions());
  EXPECT_TRUE(frame->IsTimerRunning(kInputPollTimer));
  EXPECT_EQ(frame->Ribbon().ActiveCategory(), RibbonCategory::kMainFunction);
}

// A new caption is the one the ribbon shows and changes, also beside one
// already on the wall; its size box is typed in as well as picked from, and
// shows a size its list lacks.
TEST_F(FrameCommandsGui, TheRibbonsSizeBoxShowsAndSetsTheNewCaptionsSize) {
  // The caption's files go into a data folder of the test's own.
  const ScopedEnv data("VELA_DATA_DIR", (home / "data").c_str());
  CreateDataFolders();
  // Puts a caption of size 24 on the simulated wall before editing begins. Its size and name
  // differ from the new caption's, so a mix-up of the two would show.
  Json::Value shown(Json::objectValue);
  shown["Command"] = "SetOsdText";
  shown["ScrGroup"] = 1;
  shown["Name"] = "Welcome";
  shown["Text"] = "Welcome to the lobby";
  shown["TextColor"] = "FFFF00";
  shown["BgColor"] = "000080";
  shown["ScrollDir"] = 0;
  shown["ScrollSpeed"] = 3;
  shown["FontSize"] = 24;
  shown["ScrRange"] = Ints({0, 0, 1920, 120});
  ASSERT_EQ(sim.Run(shown)["Status"].asString(), "Ok");
  Command(ID_TEXT_BEGINEDIT);
  vela_test::WhenModalShown([](wxDialog* dialog) {
    FindControl<wxTextCtrl>(dialog, CDialogEditText::IDC_NAME)->ChangeValue("Notice");
    FindControl<wxTextCtrl>(dialog, CDialogEditText::IDC_CONTENT)->ChangeValue("Doors close at six");
    FindControl<wxComboBox>(dialog, CDialogEditText::IDC_SIZE)->ChangeValue("30");
    vela_test::Click(dialog, wxID_OK);
  });
  // The dialog opens while this notice is being handled, so its answer had to be registered
  // before.
  Post({MFN_EDIT_CAPTION, NoticeRect{100, 1200, 1800, 2000}});
  std::vector<Json::Value> sent = ArgsSentFor("SetOsdText");
  ASSERT_EQ(sent.size(), 1u) << ::testing::PrintToString(shell.messages);
  EXPECT_EQ(sent[0]["FontSize"].asInt(), 30);
  auto* size = dynamic_cast<wxComboBox*>(frame->Ribbon().Control(ID_TEXT_FONTSIZE));
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(size->GetValue().ToStdString(), "30") << "the new caption's size, though the list lacks it";

  for (const char* typed : {"48", "33"}) {
    SCOPED_TRACE(typed);
    size->ChangeValue(typed);
    // ChangeValue raises no event, so the command a user's input would cause is run by hand.
    Command(ID_TEXT_FONTSIZE);
    sent = ArgsSentFor("SetOsdText");
    // The requests pile up over the loop, so the last one belongs to the size just typed.
    EXPECT_EQ(sent.back()["FontSize"].asInt(), std::atoi(typed));
    // The name shows that the change went to the new caption and not to "Welcome", which is on the
    // wall as well.
    EXPECT_EQ(sent.back()["Name"].asString(), "Notice");
  }
}

TEST_F(FrameCommandsGui, BackgroundsAreAppliedOnEndEditAndNotOnCancel) {
  Command(ID_BACKGROUND_BEGINEDIT);
  EXPECT_TRUE(MainDrawView().IsEditingBackgrounds());
  ClickRibbon(ID_BACKGROUND_ENDEDIT);
  // The picture is applied once, on leaving the mode with End edit; the second half checks that
  // Cancel sends no such request.
  EXPECT_EQ(sim.RequestsFor("LoadBGImage").size(), 1u);
  EXPECT_FALSE(MainDrawView().IsEditingBackgrounds());

  Command(ID_BACKGROUND_BEGINEDIT);
  // What entering the mode sent may mention backgrounds, so it is cleared before Cancel is
  // watched.
  sim.ClearRequests();
  ClickRibbon(ID_BACKGROUND_CANCEL);
  // The keep-alive and the input poll may speak meanwhile; no picture, set or apply may.
  for (const vela::test::RecordedRequest& request : sim.Requests())
    EXPECT_EQ((request.target + request.body).find("BG"), std::string::npos)
        << "Cancel sent " << request.target << " " << request.body;
  EXPECT_FALSE(MainDrawView().IsEditingBackgrounds());
  EXPECT_TRUE(frame->IsTimerRunning(kInputPollTimer));
}

TEST_F(FrameCommandsGui, ThePasswordChangesOnlyWithTheRightOldOne) {
  // The new password and its confirmation are equal in both rounds, so the old password alone
  // decides the outcome.
  auto answer = [](const char* old) {
    return [old](wxDialog* dialog) {
      FindControl<wxTextCtrl>(dialog, CDialogModifyPassword::IDC_OLD_PASSWORD)->SetValue(old);
      FindControl<wxTextCtrl>(dialog, CDialogModifyPassword::IDC_NEW_PASSWORD)->SetValue("n1");
      FindControl<wxTextCtrl>(dialog, CDialogModifyPassword::IDC_CONFIRM_PASSWORD)->SetValue("n1");
      vela_test::Click(dialog, wxID_OK);
    };
  };
  vela_test::WhenModalShown(answer("wrong"));
  Command(ID_SETTING_PASSWORD);
  EXPECT_EQ(shell.messages, std::vector<std::wstring>{L"Old password error!"});
  // The wrong password is turned down in the program, without a request to the controller.
  EXPECT_TRUE(sim.RequestsFor("ModifyPwd").empty());

  vela_test::WhenModalShown(answer("admin"));
  Command(ID_SETTING_PASSWORD);
  const std::vector<Json::Value> sent = ArgsSentFor("ModifyPwd");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["UserName"], "admin");
  EXPECT_EQ(sent[0]["NewPassword"], "n1");
  // The program's stored password must follow the change, as the next check of an old password
  // would otherwise use the former one.
  EXPECT_EQ(TheAppState().password, L"n1");
}

TEST_F(FrameCommandsGui, CommandsWithoutTheirRightOpenNoDialog) {
  // The rights are taken away after the log-in, so the commands must look at them when they run.
  TheAppState().userRole.ScreenSetting = 0;
  TheAppState().userRole.UserManage = 0;
  Command(ID_SETTING_SCREEN);
  Command(ID_BUTTON_USER_MANAGE);
  EXPECT_EQ(shell.messages, (std::vector<std::wstring>{L"No operation permissions!", L"No operation permissions!"}));
  // Goes through the windows still open at the top level; the cast gives null for the frame, so
  // any dialog found is one that a command opened.
  for (wxWindow* window : wxTopLevelWindows) EXPECT_EQ(dynamic_cast<wxDialog*>(window), nullptr);
}

TEST_F(FrameCommandsGui, TheDebugConsoleIsMadeOnceAndShownAgain) {
  Command(ID_BUTTON_DEBUG);
  CDebugDialog* console = dynamic_cast<CDebugDialog*>(wxWindow::FindWindowById(CDebugDialog::IDD));
  ASSERT_NE(console, nullptr);
  EXPECT_TRUE(PumpUntil([console] { return console->IsShown(); }));
  // Hidden and not destroyed, so the second command has an existing window to find; the same
  // pointer below proves that it was reused.
  console->Hide();
  Command(ID_BUTTON_DEBUG);
  EXPECT_EQ(wxWindow::FindWindowById(CDebugDialog::IDD), console);
  EXPECT_TRUE(console->IsShown());
}

}  // namespace
