// The main frame under Xvfb against the simulated controller, after a real
// log-in: the post-log-in load, the ribbon by rights, the keep-alive, change
// of user, the frame's own commands and the wall commands' road through it,
// and the screenshots of it. What each wall command sends is tested in
// commands/ without a display.
#include <gtest/gtest.h>
#include <json/reader.h>
#include <wx/aui/auibook.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include <functional>

#include "CCardManager.h"
#include "COutlookBar.h"
#include "COutputWnd.h"
#include "CWindowManager.h"
#include "CommandIds.h"
#include "FrameCommandIds.h"
#include "FrameRibbon.h"
#include "GlobalHelpers.h"
#include "IpEncPropertyLogic.h"
#include "MainFrameCommandHost.h"
#include "MainFrameFixture.h"
#include "ProgramRestart.h"
#include "RealPointer.h"
#include "SimScreenGroups.h"
#include "SimSystem.h"
#include "SimWindows.h"

using namespace frame_ids;
using vela::test::ScriptedReply;
using vela_test::PumpUntil;

namespace {

// The labels of the categories shown, in order, and the active one's.
std::vector<std::wstring> ShownCategoryLabels(CMainFrame& frame) {
  // Categories are numbered from 1 up to and including kRibbonCategoryCount, so the labels come in
  // the order of those numbers, whatever is hidden between them.
  std::vector<std::wstring> labels;
  for (int c = 1; c <= kRibbonCategoryCount; ++c) {
    const auto category = static_cast<RibbonCategory>(c);
    if (frame.Ribbon().IsCategoryShown(category)) labels.push_back(frame.Ribbon().CategoryLabel(category));
  }
  return labels;
}

std::wstring ActiveCategoryLabel(CMainFrame& frame) {
  return frame.Ribbon().CategoryLabel(frame.Ribbon().ActiveCategory());
}

void Screenshot(CMainFrame& frame, const char* name) {
  // The directory and the slash are joined as literals by the compiler; only the name is added at
  // run time.
  vela_test::SaveScreenshot(&frame, wxString(VELA_TEST_BINARY_DIR "/") + name);
}

// The index of the first request for `command` at or after `from`; -1 when none.
int IndexOf(const std::vector<std::string>& names, const std::string& command, int from = 0) {
  // The size is cast to int so that the index and the -1 result share one signed type. In
  // {"Logout", "Disconnect", "Login"} a search for "Login" gives 2, and a search for "Logout" from
  // 1 gives -1.
  for (int i = from; i < static_cast<int>(names.size()); ++i) {
    if (names[i] == command) return i;
  }
  return -1;
}

}  // namespace

TEST_F(MainFrameTest, PostLoginRequestsComeInOrder) {
  MakeFrame();
  StartSession();
  // The fixture clears the requests after its own log-in, so the list starts with the first one
  // the load sends.
  const std::vector<std::string> expected = {"GetMacAddress",        // the controller's MAC address
                                             "GetScrGroupSettings",  // the screen group
                                             "GetAllIpEnc",         "GetVOList",     "GetViSettings",
                                             "GetActiveVideo",  // encoders, outputs, inputs, active sources
                                             "GetAllModalGroup",    "GetAllModal",  // the modal viewer's lists
                                             "GetScrControl",                       // matrix mode, background, date
                                             "GetCurrModal",                        // the view's title
                                             "GetCurrentModal",                     // the windows on the wall
                                             "GetCaptionParam",     "GetViCustomWH", "GetSubFrameIpAddr"};
  std::vector<std::string> commands;
  for (const std::string& name : RequestNames()) {
    // Files the backgrounds and modals fetch are not commands.
    if (name.rfind("GET /", 0) != 0) commands.push_back(name);
  }
  // Whole lists are compared, so a missing, added, repeated or moved command fails the test.
  EXPECT_EQ(commands, expected);

  // The view of group 0 opened with the modal on the wall in its title, and the panes filled.
  ASSERT_NE(View(), nullptr);
  EXPECT_EQ(frame->Notebook()->GetPageCount(), 1u);
  EXPECT_EQ(View()->ScreenGroup(), 0);
  EXPECT_EQ(View()->main.windowShapesShown, 1);
  EXPECT_EQ(View()->left.windowShapesShown, 1);
  EXPECT_EQ(View()->right.windowShapesShown, 1);
  // No modal on the wall: the group's name alone.
  EXPECT_EQ(frame->Notebook()->GetPageText(0), wxString(L"Screen group 1"));
  // The frame's title is the page's title followed by the program's title with the user's log-in
  // name.
  EXPECT_EQ(frame->GetTitle(), wxString(L"Screen group 1 - VLRemote V1.2.3.4(admin)"));
  EXPECT_EQ(modals.refreshed, (std::vector<int>{0, 0}));
  EXPECT_EQ(frame->ActiveScreenGroup(), 0);
  // StartSession leaves all three timers running, which the keep-alive tests rely on when they
  // look for them stopped.
  for (int timer : {kInputPollTimer, kKeepAliveTimer, kAutoSaveTimer}) EXPECT_TRUE(frame->IsTimerRunning(timer));
  EXPECT_TRUE(frame->HasSubFrames()) << "the simulated controller has sub-frame 2";
}

TEST_F(MainFrameTest, OnlyASubFrameThatExistsCounts) {
  // Frames 2 to 4 are always listed; the flag, and the tools that sub-frames lock, follow the ones said to exist.
  const auto subFrames = [this](int existing) {
    sim.WithState([existing](vela::test::SimState& state) {
      state.Part<vela::test::SimSystem>().subFrames = vela::test::SubFrameList(existing);
    });
  };
  subFrames(0);
  MakeFrame();
  StartSession();
  EXPECT_FALSE(frame->HasSubFrames());
  // ShownState tells what the ribbon was last given, so the states have to be updated before they
  // are read.
  frame->UpdateCommandStates();
  EXPECT_TRUE(frame->Ribbon().ShownState(ID_CHECK_SHOW_BG_PIC).enabled);

  subFrames(3);
  // The load reads the sub-frames anew, so the change at the controller shows without another
  // log-in.
  frame->LoadAfterLogin();
  EXPECT_TRUE(frame->HasSubFrames());
  frame->UpdateCommandStates();
  EXPECT_FALSE(frame->Ribbon().ShownState(ID_CHECK_SHOW_BG_PIC).enabled);
  EXPECT_FALSE(frame->Ribbon().ShownState(ID_BACKGROUND_BEGINEDIT).enabled);
}

TEST_F(MainFrameTest, AFailedScreenGroupQueryKeepsTheGroup) {
  MakeFrame();
  StartSession();
  ASSERT_EQ(TheWindowManager().GetGroupName(0), L"Screen group 1");
  // The name changes at the controller before the failing query, so the old name seen afterwards
  // proves that the failure touched nothing. Settings entry 1 is the window manager's group 0.
  sim.WithState(
      [](vela::test::SimState& state) { state.Part<vela::test::SimScreenGroups>().settings[1]["Name"] = "Renamed"; });
  // The scripted failure answers one request. The second load below gets the simulator's real
  // reply.
  sim.Script("GetScrGroupSettings", ScriptedReply{500});
  frame->LoadScreenGroups();
  EXPECT_EQ(TheWindowManager().GetGroupName(0), L"Screen group 1");
  EXPECT_EQ(TheWindowManager().IsScreenEnabled(0, 2), 1);
  frame->LoadScreenGroups();
  EXPECT_EQ(TheWindowManager().GetGroupName(0), L"Renamed");
}

TEST_F(MainFrameTest, CategoriesFollowTheRights) {
  MakeFrame();
  StartSession();
  frame->UpdateCommandStates();
  // The admin has the rights for all five categories; the operator further down lacks the one on
  // backgrounds.
  EXPECT_EQ(ShownCategoryLabels(*frame), (std::vector<std::wstring>{L"Main function", L"Background manage",
                                                                    L"Subtitle manage", L"Maintenance", L"System"}));
  EXPECT_EQ(ActiveCategoryLabel(*frame), L"Main function");
  EXPECT_TRUE(frame->Panes().GetPane("outlook").IsShown());
  Screenshot(*frame, "main-frame-admin.png");

  // Disconnected, only "System" is left, and the outlook bar goes.
  Command(ID_DEV_DISCONNECT);
  // The categories follow the connection at once, without a call to UpdateCommandStates; the
  // enabled states of the buttons are read only after one.
  EXPECT_EQ(ShownCategoryLabels(*frame), (std::vector<std::wstring>{L"System"}));
  EXPECT_EQ(ActiveCategoryLabel(*frame), L"System");
  EXPECT_FALSE(frame->Panes().GetPane("outlook").IsShown());
  frame->UpdateCommandStates();
  EXPECT_TRUE(frame->Ribbon().ShownState(ID_DEV_CONNECT).enabled);
  EXPECT_FALSE(frame->Ribbon().ShownState(ID_DEV_DISCONNECT).enabled);
  Screenshot(*frame, "main-frame-disconnected.png");

  // A user without the right on backgrounds never sees their page.
  nextLogin = LoginDialogResult{host, L"op", L"op"};
  // The frame is already disconnected here, so the change of user also has to work from that
  // state. The fixture gave "op" the right on subtitles but not on backgrounds, which leaves four
  // categories of five.
  Command(ID_BUTTON_CHANGE_USER);
  EXPECT_EQ(ShownCategoryLabels(*frame),
            (std::vector<std::wstring>{L"Main function", L"Subtitle manage", L"Maintenance", L"System"}));
  EXPECT_EQ(ActiveCategoryLabel(*frame), L"Main function");
  Screenshot(*frame, "main-frame-operator.png");
}

TEST_F(MainFrameTest, KeepAliveSurvivesTwoFailuresAndEndsAtTheThird) {
  MakeFrame();
  // The ticks below are called directly, so the test need not wait for the timer and knows which
  // tick meets which scripted reply.
  frame->LoadAfterLogin();
  sim.ClearRequests();

  // Two failures are scripted for three ticks: the first two fail and the third gets the
  // simulator's normal answer.
  sim.Script("HeartBeat", ScriptedReply{500}, 2);
  frame->OnTimerTick(kKeepAliveTimer);
  EXPECT_FALSE(frame->IsTimerRunning(kInputPollTimer)) << "the input poll waits while keep-alives fail";
  EXPECT_TRUE(modals.roundHeld) << "and so does the round";
  frame->OnTimerTick(kKeepAliveTimer);
  frame->OnTimerTick(kKeepAliveTimer);
  EXPECT_EQ(TheAppState().ConnectedFlag, 1);
  // A success sets the count back to zero, so only failures in a row add up. Otherwise the next
  // failure would be the third and end the session too early.
  EXPECT_EQ(frame->KeepAlive().Failures(), 0);
  EXPECT_TRUE(frame->IsTimerRunning(kInputPollTimer)) << "the first success starts the poll again";
  EXPECT_FALSE(modals.roundHeld);
  EXPECT_TRUE(sim.RequestsFor("Logout").empty());

  // With the count at zero it takes all three of these to end the session.
  sim.Script("HeartBeat", ScriptedReply{500}, 3);
  for (int i = 0; i < 3; ++i) frame->OnTimerTick(kKeepAliveTimer);
  EXPECT_EQ(TheAppState().ConnectedFlag, 0);
  // The frame still sends one log-out, though the keep-alives before it failed.
  EXPECT_EQ(sim.RequestsFor("Logout").size(), 1u);
  for (int timer : {kInputPollTimer, kKeepAliveTimer, kAutoSaveTimer}) EXPECT_FALSE(frame->IsTimerRunning(timer));
  EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), wxString(LoadResString(503)));
  EXPECT_EQ(ShownCategoryLabels(*frame), (std::vector<std::wstring>{L"System"}));
  EXPECT_TRUE(shell.messages.empty()) << "the status bar tells, no box waits";

  // A new log-in starts counting afresh: one failure does not end it.
  Command(ID_DEV_CONNECT);
  ASSERT_EQ(TheAppState().ConnectedFlag, 1);
  EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), wxString(LoadResString(100))) << "connected again";
  EXPECT_TRUE(frame->IsTimerRunning(kKeepAliveTimer));
  // Had the count from the lost session been kept, this single failure would be one too many;
  // started afresh, it goes from 0 to 1.
  sim.Script("HeartBeat", ScriptedReply{500}, 1);
  frame->OnTimerTick(kKeepAliveTimer);
  EXPECT_EQ(TheAppState().ConnectedFlag, 1);
  EXPECT_EQ(frame->KeepAlive().Failures(), 1);
}

TEST_F(MainFrameTest, KeepAliveRunsEveryThreeSeconds) {
  MakeFrame();
  frame->StartKeepAliveTimer();
  sim.ClearRequests();
  // Ticks fall at about 3 and 6 seconds and the next at 9, so a wait of 7 seconds holds exactly
  // two, with a second to spare on one side and two on the other.
  PumpUntil([] { return false; }, std::chrono::milliseconds(7000));
  EXPECT_EQ(sim.RequestsFor("HeartBeat").size(), 2u);
}

TEST_F(MainFrameTest, ConnectRefusedShowsLoginFailed) {
  MakeFrame();
  StartSession();
  Command(ID_DEV_DISCONNECT);
  // Connect logs in with the credentials kept in the application state and opens no dialog, so a
  // wrong password is put there while the frame is disconnected.
  TheAppState().password = L"wrong";
  Command(ID_DEV_CONNECT);
  EXPECT_EQ(TheAppState().ConnectedFlag, 0);
  EXPECT_EQ(shell.messages, (std::vector<std::wstring>{L"Login failed!"}));
  // A refused log-in must not start the keep-alive, as there is no session for it to keep.
  EXPECT_FALSE(frame->IsTimerRunning(kKeepAliveTimer));
}

TEST_F(MainFrameTest, ChangeUserLogsOutDisconnectsAndLogsInAgain) {
  MakeFrame();
  StartSession();
  // Drops the requests of the first session, so the positions below come from the change of user
  // alone.
  sim.ClearRequests();
  // The fixture's log-in callback takes this as the dialog's answer; it logs in itself before it
  // returns.
  nextLogin = LoginDialogResult{host, L"op", L"op"};
  Command(ID_BUTTON_CHANGE_USER);

  const std::vector<std::string> names = RequestNames();
  const int logout = IndexOf(names, "Logout");
  const int disconnect = IndexOf(names, "Disconnect");
  const int login = IndexOf(names, "Login");
  // IndexOf gives -1 for a request that was never sent. With the log-out known to be there, the
  // two comparisons after it also fail if either later request is missing.
  ASSERT_GE(logout, 0);
  EXPECT_GT(disconnect, logout);
  EXPECT_GT(login, disconnect);
  // The session that ends is the old user's, so the log-out has to carry that name and not the new
  // one.
  EXPECT_EQ(vela::test::ArgsOf(sim.RequestsFor("Logout").at(0))["UserName"].asString(), "admin");
  // Only the end is compared, because the title begins with that of the active page.
  EXPECT_TRUE(frame->GetTitle().EndsWith("VLRemote V1.2.3.4(op)")) << frame->GetTitle();
  EXPECT_EQ(TheAppState().loginName, L"op");
  EXPECT_EQ(TheAppState().ConnectedFlag, 1);
  EXPECT_TRUE(frame->IsTimerRunning(kKeepAliveTimer));
  // The search starts at the log-in, so only a load that came after it counts.
  EXPECT_GE(IndexOf(names, "GetScrGroupSettings", login), 0) << "the post-log-in load ran for the new user";
  ASSERT_NE(View(), nullptr);
  // Still one page: the new session must not add a second one for the same group.
  EXPECT_EQ(frame->Notebook()->GetPageCount(), 1u);
}

TEST_F(MainFrameTest, ChangeUserToOneWithoutTheGroupClosesItsView) {
  MakeFrame();
  StartSession();
  ASSERT_NE(View(), nullptr);
  // The rights are taken away before "op" logs in, so that the log-in already brings them. All
  // four screen groups are closed to the user, which leaves no group to open a view for.
  sim.WithState([](vela::test::SimState& state) {
    for (int g = 0; g < 4; ++g) state.users.users["op"].rights["ScreenGroup"][g] = 0;
  });
  nextLogin = LoginDialogResult{host, L"op", L"op"};
  Command(ID_BUTTON_CHANGE_USER);
  EXPECT_EQ(frame->ViewInSlot(0), nullptr);
  EXPECT_EQ(frame->Notebook()->GetPageCount(), 0u);
  // Requests are not cleared in this test, so the one counted here comes from the admin's session.
  EXPECT_TRUE(sim.RequestsFor("GetCurrentModal").size() == 1u) << "no window list for a group the user may not see";
}

TEST_F(MainFrameTest, CancellingTheChangeOfUserEndsTheProgram) {
  MakeFrame();
  StartSession();
  // Without a next log-in the callback returns nothing, as a cancelled dialog does.
  nextLogin.reset();
  Command(ID_BUTTON_CHANGE_USER);
  EXPECT_EQ(loginDialogs, 1);
  // A top-level window is deleted from the event loop, not inside the command, so the weak
  // reference turns null only after some pumping.
  EXPECT_TRUE(PumpUntil([this] { return !frame; }));
  EXPECT_FALSE(sim.RequestsFor("Disconnect").empty());
  // The admin's log-in is not in the list, as the fixture cleared it in SetUp; any entry here
  // would be a new one.
  EXPECT_TRUE(sim.RequestsFor("Login").empty());
}

TEST_F(MainFrameTest, SignalNameSwitchShowsAndHidesTheLabels) {
  MakeFrame();
  AttachFrameCommands(*frame);
  StartSession();
  // The starting state is read, not assumed, and everything below is relative to it. If the labels
  // were shown, the command must send "Hide", leave the switch unchecked and disable the font size
  // button.
  const bool shownBefore = TheCardManager().IsCaptionShown();
  Command(ID_CAP_DISPLAY);
  // Sent() asks only for the members named here and ignores others that the command carries.
  EXPECT_TRUE(Sent("CaptionCtrl", [&] {
    Json::Value members;
    members["Control"] = shownBefore ? "Hide" : "Show";
    return members;
  }()));
  frame->UpdateCommandStates();
  EXPECT_EQ(frame->Ribbon().ShownState(ID_CAP_DISPLAY).checked, !shownBefore);
  EXPECT_EQ(frame->Ribbon().ShownState(ID_CAP_FONTSIZE_INC).enabled, !shownBefore);
}

TEST_F(MainFrameTest, ShutDownSwitchesTheControllerOffThenLogsOut) {
  MakeFrame();
  AttachFrameCommands(*frame);
  StartSession();
  sim.ClearRequests();
  Command(ID_DEV_POWER_OFF);
  const std::vector<std::string> names = RequestNames();
  ASSERT_GE(IndexOf(names, "ShutDown"), 0);
  // The shut-down is known to be at 0 or later, so a missing log-out, at -1, fails here as well.
  EXPECT_GT(IndexOf(names, "Logout"), IndexOf(names, "ShutDown"));
  EXPECT_EQ(TheAppState().ConnectedFlag, 0);
}

TEST_F(MainFrameTest, LanguageChangeClosesTheFrameForARestartOnlyWhenItChanges) {
  MakeFrame();
  StartSession();
  Command(ID_LANGUAGE_ENGLISH);
  // Gives a close that was queued by mistake 200 ms to happen; without the wait the check would
  // pass too early.
  PumpUntil([] { return false; }, std::chrono::milliseconds(200));
  // Fatal on purpose, since the next command goes through the frame.
  ASSERT_TRUE(frame);
  EXPECT_FALSE(RestartRequested());

  Command(ID_LANGUAGE_CHNSIMPLE);
  // The choice is stored before the frame is gone, so a restarted program can read it.
  EXPECT_EQ(shell.GetProfileInt(L"Language", 0), 1);
  EXPECT_TRUE(PumpUntil([this] { return !frame; }));
  EXPECT_TRUE(RestartRequested());
  EXPECT_EQ(sim.RequestsFor("Logout").size(), 1u) << "the session ends with the frame";
  // The restart request outlives the frame, so it is cleared here to keep later tests from finding
  // it set.
  ClearRestartRequest();
}

TEST_F(MainFrameTest, LooksAreStoredAndChecked) {
  MakeFrame();
  Command(ID_VIEW_APPLOOK_OFF_2007_BLACK);
  // The stored value is the command's own id, which is also how the ribbon knows which look to
  // check.
  EXPECT_EQ(shell.GetProfileInt(L"ApplicationLook", 0), ID_VIEW_APPLOOK_OFF_2007_BLACK);
  frame->UpdateCommandStates();
  EXPECT_TRUE(frame->Ribbon().ShownState(ID_VIEW_APPLOOK_OFF_2007_BLACK).checked);
  EXPECT_FALSE(frame->Ribbon().ShownState(ID_VIEW_APPLOOK_OFF_2007_BLUE).checked);
  Screenshot(*frame, "main-frame-black.png");
  // Waits until the first frame is really gone. The shell and its settings file stay, so the
  // second frame can only know the look from there.
  CloseFrame();

  // The next frame starts in the stored look.
  MakeFrame();
  frame->UpdateCommandStates();
  EXPECT_TRUE(frame->Ribbon().ShownState(ID_VIEW_APPLOOK_OFF_2007_BLACK).checked);
}

TEST_F(MainFrameTest, AutoSaveOptionIsStoredAndDisablesSaveModal) {
  MakeFrame();
  StartSession();
  frame->UpdateCommandStates();
  EXPECT_TRUE(frame->Ribbon().ShownState(ID_MODAL_SAVE).enabled);
  Command(ID_MODAL_AUTO_SAVE);
  // The option starts switched off in the test's own new settings, so one command turns it on.
  EXPECT_TRUE(frame->AutoSaveOption());
  EXPECT_EQ(shell.GetProfileInt(L"AutoSave", 0), 1);
  frame->UpdateCommandStates();
  // Saving by hand is closed off while auto-save is on, so the two buttons have to be updated
  // together.
  EXPECT_FALSE(frame->Ribbon().ShownState(ID_MODAL_SAVE).enabled);
  EXPECT_TRUE(frame->Ribbon().ShownState(ID_MODAL_AUTO_SAVE).checked);
}

TEST_F(MainFrameTest, SideScreensAndLivePictureActOnTheActiveView) {
  MakeFrame();
  StartSession();
  Command(ID_CHECK_LEFT_SCREEN);
  EXPECT_TRUE(View()->leftShown);
  Command(ID_CHECK_RIGHT_SCREEN);
  // Two clicks on the same side bring it back to hidden, which shows that the command toggles.
  Command(ID_CHECK_RIGHT_SCREEN);
  EXPECT_FALSE(View()->rightShown);
  frame->UpdateCommandStates();
  // The two values are enabled and checked, in that order.
  EXPECT_EQ(frame->Ribbon().ShownState(ID_CHECK_LEFT_SCREEN), (CommandState{true, true}));

  Command(ID_CHECK_SCR_SHOW_SNAPSHOT);
  EXPECT_TRUE(View()->main.liveVideo);
  // The encoder dialog stops the group's picture through the frame: the background switch flips with it.
  const int showBackground = TheWindowManager().GetShowBackground(0);
  frame->StopGroupPreview(0);
  EXPECT_FALSE(View()->main.liveVideo);
  EXPECT_NE(TheWindowManager().GetShowBackground(0), showBackground);
  // The switch has two positions, so a second flip would bring back the value from the start. That
  // it still differs shows that the second stop did nothing.
  frame->StopGroupPreview(0);
  EXPECT_NE(TheWindowManager().GetShowBackground(0), showBackground) << "nothing plays: nothing changes";
}

TEST_F(MainFrameTest, TheEncoderDialogWorksThroughTheFrame) {
  MakeFrame();
  StartSession();
  Command(ID_CHECK_SCR_SHOW_SNAPSHOT);
  ASSERT_TRUE(View()->main.liveVideo);
  // The controller's first encoder sends group 1 back to the wall; disabled, its picture in the view stops.
  IpEncPropertyLogic encoders(frame);
  encoders.Init();
  // These two conditions have to hold for the rest to mean anything: only an encoder that sends
  // the group's picture back can stop it when disabled. Its source group 1 is view 0 of the frame.
  ASSERT_EQ(encoders.fields.type, IpEncPropertyLogic::kDisplayBack);
  ASSERT_EQ(encoders.fields.srcGroup, 1);
  encoders.TypeChanged(IpEncPropertyLogic::kDisabled);
  // Save() reaches the view through the frame it was given, which stops the group's picture as
  // StopGroupPreview does.
  ASSERT_TRUE(encoders.Save());
  EXPECT_FALSE(View()->main.liveVideo);
  EXPECT_FALSE(wxIsBusy()) << "the busy flag ends with the save";

  frame->SetBusyFlag();
  EXPECT_TRUE(wxIsBusy());
  frame->ClearBusyFlag();
  // The flag is set once and cleared twice. wxWidgets asserts when a busy cursor ends that was
  // never begun, so the frame has to ignore the second clear.
  frame->ClearBusyFlag();
  EXPECT_FALSE(wxIsBusy()) << "a second clear is harmless";
  frame->StopPreview();
  EXPECT_EQ(preview.calls, (std::vector<std::string>{"stop"}));
}

TEST_F(MainFrameTest, RibbonButtonsAnswerTheRealPointer) {
  MakeFrame();
  AttachFrameCommands(*frame);
  StartSession();
  // Real clicks go to whatever window lies on top at that point, so the frame is raised first.
  frame->Raise();
  frame->UpdateCommandStates();
  RealPointer pointer;
  RealPointer::Settle(std::chrono::milliseconds(300));

  // No window, tool or ribbon button of the frame carries an id wx refuses:
  // the commands' numbers reach wx only as the ids that stand for them.
  std::function<void(wxWindow*)> walk = [&](wxWindow* window) {
    EXPECT_LT(window->GetId(), 0x7fff) << window->GetClassInfo()->GetClassName();
    // Tools are not windows of their own and never appear among the children, so each bar is asked
    // for them; the same goes for the ribbon's buttons.
    if (auto* tools = dynamic_cast<wxToolBar*>(window)) {
      for (std::size_t i = 0; i < tools->GetToolsCount(); ++i) {
        EXPECT_LT(tools->GetToolByPos(static_cast<int>(i))->GetId(), 0x7fff);
      }
    }
    if (auto* buttons = dynamic_cast<wxRibbonButtonBar*>(window)) {
      for (std::size_t i = 0; i < buttons->GetButtonCount(); ++i) {
        EXPECT_TRUE(IsIdWxTakes(buttons->GetItemId(buttons->GetItem(i))));
      }
    }
    for (wxWindow* child : window->GetChildren()) walk(child);
  };
  walk(frame);

  // Enabled pictures keep their colour, disabled ones are greyed: Group1 against Group2.
  const wxImage ribbon = vela_test::GrabWindow(frame->Ribbon().Bar());
  // The image starts at the bar's corner while the buttons' rectangles are in screen coordinates,
  // so this origin is subtracted before a pixel is read.
  const wxPoint barOrigin = frame->Ribbon().Bar()->GetScreenPosition();
  const wxRect group1 = frame->Ribbon().ScreenRectOf(ID_SCREEN_GROUP1);
  const wxRect group2 = frame->Ribbon().ScreenRectOf(ID_SCREEN_GROUP2);
  ASSERT_FALSE(group1.IsEmpty());
  // For a button 40 pixels wide at (100, 10) within the bar, the pixel read is (120, 24): half the
  // width across, and 4 + 16 - 6 = 14 down.
  const auto blueness = [&](const wxRect& button) {
    // The picture's centre: the button's top part holds the 32-pixel picture.
    const wxPoint at = wxPoint(button.x + button.width / 2, button.y + 4 + 16 - 6) - barOrigin;
    // A grey pixel has equal red and blue and gives 0, while a blue picture gives a large
    // difference. That is why the limits can lie as far apart as 60 and 30.
    return ribbon.GetBlue(at.x, at.y) - ribbon.GetRed(at.x, at.y);
  };
  EXPECT_GT(blueness(group1), 60) << PixelText(ribbon, group1.GetPosition() - barOrigin);
  EXPECT_LT(blueness(group2), 30);

  sim.ClearRequests();
  const wxRect refresh = frame->Ribbon().ScreenRectOf(ID_MODAL_REFRESH);
  ASSERT_FALSE(refresh.IsEmpty());
  // The click goes through the window system to the button's middle, so it also proves that the
  // button's place, its id and the command behind it belong together.
  pointer.ClickAt(refresh.GetPosition() + refresh.GetSize() / 2);
  EXPECT_EQ(sim.RequestsFor("RefreshModal").size(), 1u);

  const wxRect autoSave = frame->Ribbon().ScreenRectOf(ID_MODAL_AUTO_SAVE);
  pointer.ClickAt(autoSave.GetPosition() + autoSave.GetSize() / 2);
  EXPECT_TRUE(frame->AutoSaveOption());

  // Disconnected only "System" is left: its "Connect" logs in again.
  Command(ID_DEV_DISCONNECT);
  // The ribbon lays itself out anew after the disconnect, so the button's rectangle is asked for
  // only once that has settled.
  RealPointer::Settle(std::chrono::milliseconds(200));
  const wxRect connect = frame->Ribbon().ScreenRectOf(ID_DEV_CONNECT);
  ASSERT_FALSE(connect.IsEmpty());
  sim.ClearRequests();
  // Taken before the click, so that only layouts caused by the new log-in count.
  const int layouts = View()->layouts;
  pointer.ClickAt(connect.GetPosition() + connect.GetSize() / 2);
  EXPECT_EQ(sim.RequestsFor("Login").size(), 1u);
  EXPECT_EQ(TheAppState().ConnectedFlag, 1);
  // The windows just read from the controller are drawn, not left to a repaint
  // that may have passed while the controller was asked.
  EXPECT_GT(View()->layouts, layouts);
}

TEST_F(MainFrameTest, ARibbonToggleShowsTheStateItsClickLeft) {
  MakeFrame();
  StartSession();
  frame->Raise();
  frame->UpdateCommandStates();
  RealPointer pointer;
  const wxRect left = frame->Ribbon().ScreenRectOf(ID_CHECK_LEFT_SCREEN);
  ASSERT_FALSE(left.IsEmpty());
  // Enabled and not checked: the side starts hidden, and the picture taken as `off` shows that
  // state.
  ASSERT_EQ(frame->Ribbon().ShownState(ID_CHECK_LEFT_SCREEN), (CommandState{true, false}));
  // The button as drawn, the pointer away from it.
  const wxPoint away = frame->Notebook()->GetScreenRect().GetBottomRight() - wxPoint(20, 20);
  // The pointer is moved off the button first, since a button under the pointer is drawn
  // highlighted and two pictures of the same state would differ. The wait lets the repaint finish,
  // and the cut leaves just this button's part of the bar.
  const auto drawn = [&] {
    pointer.MoveTo(away);
    PumpUntil([] { return false; }, std::chrono::milliseconds(300));
    const wxPoint origin = frame->Ribbon().Bar()->GetScreenPosition();
    return vela_test::GrabWindow(frame->Ribbon().Bar())
        .GetSubImage(wxRect(left.GetPosition() - origin, left.GetSize()));
  };
  // The sizes are compared first, so the byte comparison cannot run past the second image. An
  // image has three bytes a pixel: 40 by 60 gives 7200.
  const auto same = [](const wxImage& a, const wxImage& b) {
    return a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
  };
  const wxImage off = drawn();

  // A click that changes nothing: the button still shows the side hidden.
  View()->leftFixed = true;
  // A ribbon toggle flips by itself when clicked, whether or not the command did anything, so the
  // frame has to set it back to the view's state.
  pointer.ClickAt(left.GetPosition() + left.GetSize() / 2);
  EXPECT_FALSE(View()->leftShown);
  EXPECT_TRUE(same(drawn(), off)) << "the button shows the side hidden";

  // A click that shows the side: the button is drawn pressed.
  View()->leftFixed = false;
  pointer.ClickAt(left.GetPosition() + left.GetSize() / 2);
  EXPECT_TRUE(View()->leftShown);
  // Compared with the same `off` picture as before, which also shows that the comparison can tell
  // the two states apart.
  EXPECT_FALSE(same(drawn(), off)) << "the button shows the side shown";
  EXPECT_EQ(frame->Ribbon().ShownState(ID_CHECK_LEFT_SCREEN), (CommandState{true, true}));
}

TEST_F(MainFrameTest, PanesComeBackAsTheyWereAtTheNextLogIn) {
  MakeFrame();
  StartSession();
  // The operator closed the output pane and looks at the preview.
  frame->ShowPane("output", false);
  frame->ShowPreviewPane();
  // The panes are hidden by the disconnect, so their state from just before has to be remembered
  // for the next log-in.
  Command(ID_DEV_DISCONNECT);
  EXPECT_FALSE(frame->IsPaneShown("properties"));
  EXPECT_FALSE(frame->IsPaneShown("output"));
  Command(ID_DEV_CONNECT);
  EXPECT_TRUE(frame->IsPreviewPaneVisible());
  // The output pane stays closed because the operator had closed it, not because the disconnect
  // hid it.
  EXPECT_FALSE(frame->IsPaneShown("output"));

  // So too after a change of user; the output pane shown this time, the properties in front.
  frame->ShowPane("output", true);
  frame->ShowPropertiesPane();
  nextLogin = LoginDialogResult{host, L"op", L"op"};
  Command(ID_BUTTON_CHANGE_USER);
  EXPECT_TRUE(frame->IsPaneShown("output"));
  EXPECT_TRUE(frame->IsPropertiesPaneVisible());

  // A second disconnect, the frame already logged out, changes nothing of what comes back.
  Command(ID_DEV_DISCONNECT);
  // The panes are already hidden at this point. If their state were remembered again now, the
  // log-in below would bring back nothing.
  Command(ID_DEV_DISCONNECT);
  Command(ID_DEV_CONNECT);
  EXPECT_TRUE(frame->IsPaneShown("output"));
  EXPECT_TRUE(frame->IsPropertiesPaneVisible());
}

TEST_F(MainFrameTest, TheViewBroughtToTheFrontSetsTheRibbonOutlookBarAndModalViewer) {
  MakeFrame();
  StartSession();
  // Opens the group with index 1 in a second page and brings it to the front, so that going back
  // to the first tab is a real change.
  Command(ID_SCREEN_GROUP2);
  ASSERT_NE(View(1), nullptr);
  // Group 1's view in front; group 0's view edits captions.
  View(0)->main.captionEdit = true;
  frame->Raise();
  RealPointer pointer;
  RealPointer::Settle(std::chrono::milliseconds(300));
  // The tabs are drawn by a child window of the notebook, which is found by its type. Hidden ones
  // are passed over, since they have no tabs to click.
  wxAuiTabCtrl* tabs = nullptr;
  for (wxWindow* child : frame->Notebook()->GetChildren()) {
    if (auto* found = dynamic_cast<wxAuiTabCtrl*>(child); found && found->IsShown()) tabs = found;
  }
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->GetPageCount(), 2u);
  // The rectangle of a tab is relative to the tab control, so its middle is turned into screen
  // coordinates for the pointer.
  const auto clickTab = [&](std::size_t index) {
    const wxRect tab = tabs->GetPage(index).rect;
    pointer.ClickAt(tabs->ClientToScreen(tab.GetPosition() + tab.GetSize() / 2));
    RealPointer::Settle(std::chrono::milliseconds(200));
  };

  // Drops the refreshes made while the two views opened; from here on each tab click should add
  // one entry.
  modals.refreshed.clear();
  clickTab(0);
  // The change of page comes through the event loop, so the active view is waited for and not read
  // right after the click.
  ASSERT_TRUE(PumpUntil([&] { return frame->GetActiveMainView() == frame->ViewInSlot(0); }));
  EXPECT_EQ(ShownCategoryLabels(*frame), std::vector<std::wstring>{L"Subtitle manage"});
  EXPECT_FALSE(frame->IsPaneShown("outlook")) << "the outlook bar goes while captions are edited";
  EXPECT_EQ(modals.refreshed, std::vector<int>{0});
  EXPECT_EQ(frame->ActiveScreenGroup(), 0);

  clickTab(1);
  ASSERT_TRUE(PumpUntil([&] { return frame->GetActiveMainView() == frame->ViewInSlot(1); }));
  // The first view is still editing captions, but only the view in front decides, so all five
  // categories are back.
  EXPECT_EQ(ShownCategoryLabels(*frame).size(), 5u);
  EXPECT_TRUE(frame->IsPaneShown("outlook"));
  // One refresh for each change of tab, with the index of the group that came to the front.
  EXPECT_EQ(modals.refreshed, (std::vector<int>{0, 1}));
  EXPECT_EQ(frame->ActiveScreenGroup(), 1);
}

TEST_F(MainFrameTest, AViewThatEditsCannotBeClosed) {
  MakeFrame();
  StartSession();
  // Asks the frame's close handler and returns its answer. No page is removed by the event itself,
  // so the second try still finds the view in slot 0.
  const auto tryClose = [this] {
    wxAuiNotebookEvent close(wxEVT_AUINOTEBOOK_PAGE_CLOSE, frame->Notebook()->GetId());
    close.SetSelection(0);
    close.SetEventObject(frame->Notebook());
    frame->Notebook()->GetEventHandler()->ProcessEvent(close);
    return close.IsAllowed();
  };
  View()->main.captionEdit = true;
  EXPECT_FALSE(tryClose());
  // The refusal is told to the user once, in the same words as for captions edited in a real page.
  EXPECT_EQ(shell.messages, (std::vector<std::wstring>{LoadResString(169)}));
  View()->main.captionEdit = false;
  // The end of editing is enough to allow closing; nothing of the refusal is kept.
  EXPECT_TRUE(tryClose());
}

TEST_F(MainFrameTest, ChineseInterfaceLabelsTheRibbonAndPanes) {
  // Set before the frame is made, so the labels are built in this language from the start.
  resources::SetInterfaceLanguage(resources::Language::Chinese);
  MakeFrame();
  StartSession();
  EXPECT_EQ(ShownCategoryLabels(*frame),
            (std::vector<std::wstring>{L"主功能", L"背景管理", L"字幕管理", L"维护", L"系统"}));
  // The ribbon, the outlook bar and the panes' captions each get their texts separately, so one
  // label of each kind is checked.
  EXPECT_EQ(frame->OutlookBar()->GetPageText(0), wxString(L"视频输入源"));
  EXPECT_EQ(frame->Panes().GetPane("output").caption, wxString(L"输出"));
  Screenshot(*frame, "main-frame-chinese.png");
  CloseFrame();
  // The language holds for the whole process, so it is set back for the tests that follow. The
  // checks above are EXPECTs, which carry on after a failure, so a wrong label does not keep the
  // test from getting here.
  resources::SetInterfaceLanguage(resources::Language::English);
}
