// The window manager against the simulated controller: the screen group, the
// window list and captions it loads, the road of one moved window, the
// stacking moves it reports, and the MAC address and power commands.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <json/reader.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <thread>

#include "ControllerPower.h"
#include "ControllerSession.h"
#include "ControllerSim.h"
#include "ModelTestPump.h"
#include "RasterImage.h"
#include "SimScreenGroups.h"
#include "SimSystem.h"
#include "SimWindows.h"
#include "TempFolder.h"
#include "WallFixture.h"
#include "platform/TextCodec.h"

using namespace vela::test;

namespace {

// Runs the window manager against a simulated controller and compares three views: the manager's
// own shapes and settings, the requests the simulator received, and the simulator's state. The
// fixture logs in, hands the screen parameters to the manager and clears the request log, so a
// test sees its own traffic. Windows are opened by direct controller calls, past the manager, and
// reach it when a test loads the window list. Scripted replies take the place of the simulator's
// answers where a failure or an unexpected rectangle is wanted. IntsOf builds the JSON arrays used
// for settings and for comparing rectangles.
Json::Value IntsOf(std::initializer_list<int> values) {
  Json::Value array(Json::arrayValue);
  for (int v : values) array.append(v);
  return array;
}

// Kept in the unnamed namespace because tests/model/WallOnController.h declares a class of the
// same name. Including that header here would make the name ambiguous in the tests below.
class WallOnController : public WallTest {
 protected:
  void SetUp() override {
    WallTest::SetUp();
    ASSERT_TRUE(sim.Start(80) || sim.Start(8080)) << "no loopback address to listen on";
    // The simulated displays are 1920 x 1080: the mode of that size at 50 Hz.
    sim.WithState([](SimState& state) {
      // Must be set before the screen parameters are fetched below, since the manager works from
      // that fetched copy.
      state.Part<SimScreenGroups>().settings[1]["DisplayMode"] = IntsOf({22, 44, 22, 22});
      return 0;
    });
    LogInAsAdmin(sim);
    // A failed assertion inside the log-in helper ends that helper alone, so the failure has to be
    // asked for here to stop the set-up.
    ASSERT_FALSE(HasFatalFailure());
    S_SCREEN_PARA para;
    ASSERT_EQ(Vela_GetScreenPara(1, &para), 1);
    // The controller counts screen groups from 1 and the manager from 0: group 1 there is group 0
    // here, throughout these tests.
    ASSERT_TRUE(wm().SetScreenGroup(0, para));
    // Drops the requests of the log-in and set-up, so that later counts cover the test's own
    // calls.
    sim.ClearRequests();
  }
  void TearDown() override { Disconnect(sim); }

  // Opens a window on the controller, as another operator would.
  void OpenOnController(int screen, int id, ShapeRect r) {
    S_WINDOW_PARA window;
    std::memset(&window, 0, sizeof window);
    window.Type = 1;
    // The source number and the name are derived from the id, so a test can tell where a value
    // came from: window 5 has source 105 and the name "Input 5".
    window.VideoId = 100 + id;
    window.WindowId = id;
    std::snprintf(window.WindowName, sizeof window.WindowName, "Input %d", id);
    const int edges[4] = {r.left, r.top, r.right, r.bottom};
    std::copy(edges, edges + 4, window.WindowRect);
    ASSERT_EQ(Vela_NewVelaWindow(1, screen, window, 0), 1);
  }

  // Takes a copy out of the simulator's state, so the caller can look at it after WithState has
  // returned.
  std::vector<SimWindow> ControllerWindows(int screen) {
    return sim.WithState([&](SimState& state) { return state.Part<SimWindows>().groups[1][screen]; });
  }

  ControllerSim sim;
  ReadWhileCallsWait drawn_{[this] { return manager_ ? ReadAsDrawn(*manager_) : 0; }};
};

}  // namespace

TEST_F(WallOnController, ScreenGroupComesFromTheController) {
  EXPECT_EQ(wm().GetGroupName(0), L"Screen group 1");
  EXPECT_EQ(wm().GetPhyScreenCols(0, 0), 4);
  EXPECT_EQ(wm().GetSplitCols(0, 0), 4);
  EXPECT_EQ(wm().GetScreenWidth(0, 0, true), 1920);
  // The map starts with 4 columns and 2 rows, followed by the 4 x 2 = 8 outputs.
  EXPECT_EQ(wm().Group().outputMap[0], (OutputMap{4, 2, 1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(wm().IsScreenEnabled(0, 1), 0);
}

// Opens windows on the main screen 0 and the side screens 2 and 3, and loads them all with one
// call. The single GetCurrentModal request shows that one answer fills every one of these screens.
TEST_F(WallOnController, LoadWindowListRebuildsTheMainAndSideScreens) {
  OpenOnController(0, 3, {0, 0, 960, 540});
  OpenOnController(0, 5, {1920, 0, 3840, 1080});
  OpenOnController(2, 1, {100, 100, 500, 400});
  OpenOnController(3, 2, {0, 0, 1920, 1080});
  ASSERT_TRUE(Add(0, 9, {0, 0, 10, 10}));  // a stale window the controller no longer has
  wm().LoadWindowList(0);
  struct Case {
    int screen;
    std::vector<int> ids;
  };
  for (const Case& c : {Case{0, {3, 5}}, Case{2, {1}}, Case{3, {2}}}) EXPECT_EQ(IdsOf(c.screen), c.ids);
  const HStrokeWindow& w = *Window(0, 5);
  EXPECT_EQ(w.m_rcReal, (ShapeRect{1920, 0, 3840, 1080}));
  EXPECT_EQ(w.m_strName, L"Input 5");
  EXPECT_EQ(w.m_nSourceId, 105);
  EXPECT_EQ(w.m_nContentMode, 1);  // a controller source
  // The index counts from 1 in stacking order: window 5 is the second on its screen.
  EXPECT_EQ(w.m_nZIndex, 2);
  EXPECT_EQ(sim.RequestsFor("GetCurrentModal").size(), 1u);

  // A failed query leaves the screens empty rather than stale.
  sim.Script("GetCurrentModal", ScriptedReply{500});
  wm().LoadWindowList(0);
  EXPECT_TRUE(IdsOf(0).empty());
  EXPECT_TRUE(IdsOf(2).empty());
}

TEST_F(WallOnController, RoadOfOneMovedWindow) {
  // All 16 windows lie in the first cell of 1920 x 1080; even the last reaches only from 160 to
  // 560. Window 17 starts at 1940, in the next cell, so it does not count towards the first cell's
  // limit of 16.
  for (int id = 1; id <= 16; ++id) OpenOnController(0, id, {10 * id, 10, 400 + 10 * id, 300});
  OpenOnController(0, 17, {1940, 20, 2400, 500});
  wm().LoadWindowList(0);
  Deselect(0);

  // Into the full first cell: refused, with a log line, and nothing is sent.
  EXPECT_FALSE(wm().MoveWindow(0, 0, 17, {500, 500, 900, 900}, true, false));
  ASSERT_EQ(shell_.notices.size(), 1u);
  EXPECT_EQ(std::get<std::wstring>(shell_.notices[0].payload),
            L"[12:34:56:789] The window counts of one screen: 16!");
  EXPECT_EQ(Window(0, 17)->m_rcReal, (ShapeRect{1940, 20, 2400, 500}));
  EXPECT_TRUE(sim.RequestsFor("MoveWindow").empty());

  // Elsewhere: snapped to the cell edges within 64 units, sent, and what the controller applied is kept.
  ASSERT_TRUE(wm().MoveWindow(0, 0, 17, {1950, 1100, 3800, 2150}, false, true));
  const auto moves = sim.RequestsFor("MoveWindow");
  ASSERT_EQ(moves.size(), 1u);
  const Json::Value body = ArgsOf(moves[0]);
  EXPECT_EQ(body["ScreenGroup"].asInt(), 1);
  EXPECT_EQ(body["ScreenType"].asInt(), 0);
  EXPECT_EQ(body["WindowId"].asInt(), 17);
  EXPECT_EQ(body["WindowRect"], IntsOf({1920, 1080, 3840, 2160}));
  EXPECT_EQ(body["SetTopMost"].asInt(), 1);
  EXPECT_EQ(body["IsMoving"].asInt(), 0);
  EXPECT_EQ(Window(0, 17)->m_rcReal, (ShapeRect{1920, 1080, 3840, 2160}));
  EXPECT_EQ(ControllerWindows(0).back().rect, (SimRect{1920, 1080, 3840, 2160}));

  // The controller may place it otherwise: its rectangle is the one the shape takes.
  sim.Script("MoveWindow", ScriptedReply{200, R"({"Status":"Ok","WindowRect":[0,1080,960,1620]})"});
  // The request asks for a place at 3000, 100, but the reply names another. The shape must follow
  // the reply, or the manager and the wall would show different things.
  ASSERT_TRUE(wm().MoveWindow(0, 0, 17, {3000, 100, 3500, 600}, true, false));
  EXPECT_EQ(Window(0, 17)->m_rcReal, (ShapeRect{0, 1080, 960, 1620}));

  // A refusal by the controller keeps the old rectangle.
  sim.Script("MoveWindow", ScriptedReply{200, R"({"Status":"Error","Message":"busy"})"});
  EXPECT_FALSE(wm().MoveWindow(0, 0, 17, {3000, 100, 3500, 600}, true, false));
  EXPECT_EQ(Window(0, 17)->m_rcReal, (ShapeRect{0, 1080, 960, 1620}));
}

TEST_F(WallOnController, ScreenControlAndCaptionsFollowTheController) {
  sim.WithState([](SimState& state) {
    SimScreenControl& control = state.Part<SimScreenGroups>().control[1];
    control.matrixMode = true;
    control.showBgPic = false;
    control.showDate = true;
    control.stopOsd = 1;
    return 0;
  });
  wm().LoadScreenControl(0);
  EXPECT_EQ(wm().GetMatrixMode(0), 1);
  EXPECT_EQ(wm().GetShowBackground(0), 0);
  // Loading a background setting that turned it off also raises this mark of the change.
  EXPECT_EQ(wm().Group().backgroundChanged, 1);
  EXPECT_EQ(wm().GetShowDate(0), 1);
  EXPECT_EQ(wm().Group().stopOsd, 1);

  S_OSD_TEXT text;
  std::memset(&text, 0, sizeof text);
  std::snprintf(text.Name, sizeof text.Name, "News");
  std::snprintf(text.Text, sizeof text.Text, "Hello wall");
  std::snprintf(text.TextColor, sizeof text.TextColor, "FFFFFF");
  std::snprintf(text.BgColor, sizeof text.BgColor, "000000");
  text.ScrollSpeed = 1;
  const int range[4] = {0, 900, 3840, 1000};
  std::copy(range, range + 4, text.ScrRange);
  ASSERT_EQ(Vela_SetOsdText(1, text), 1);
  wm().LoadCurrentOsd(0);
  // The reference is used again after the second load, so loading has to refill this same list and
  // not put another in its place.
  ShapeList& captions = *wm().GetCaptionShapes(0);
  ASSERT_EQ(captions.size(), 1u);
  EXPECT_EQ(captions[0]->m_strName, L"News");
  // A caption keeps its text in the field that holds a file name for a picture window. The content
  // mode 2 tells the two apart.
  EXPECT_EQ(captions[0]->m_strPicture, L"Hello wall");
  EXPECT_EQ(captions[0]->m_rcReal, (ShapeRect{0, 900, 3840, 1000}));
  EXPECT_EQ(captions[0]->m_nContentMode, 2);

  // A caption's text is no file, even where it names one.
  TempFolder outside;
  CRasterImage picture(8, 8, 24);
  // The file really exists and holds a picture, so the null picture below means that no loading
  // was done, not that loading failed.
  ASSERT_TRUE(picture.Save((outside / "mine.jpg").string().c_str(), RASTER_FORMAT_JPG));
  std::snprintf(text.Text, sizeof text.Text, "%s", (outside / "mine.jpg").string().c_str());
  ASSERT_EQ(Vela_SetOsdText(1, text), 1);
  wm().LoadCurrentOsd(0);
  // The second text has the same caption name, so it replaces the first, and loading again does
  // not add to the old list.
  ASSERT_EQ(captions.size(), 1u);
  EXPECT_EQ(captions[0]->m_strPicture, platform::Utf8ToWide((outside / "mine.jpg").string()));
  EXPECT_EQ(captions[0]->m_pPicture, nullptr);
}

// Moves windows in the manager and checks two results: the local order after a move, and the
// commands the controller received. The last window in the list is the topmost.
TEST_F(WallOnController, StackingMovesTellTheControllerAboutTheSelectedWindow) {
  for (int id = 1; id <= 3; ++id) OpenOnController(0, id, {0, 0, 500, 500});
  wm().LoadWindowList(0);
  Deselect(0);
  Window(0, 3)->m_bSelected = 1;
  auto order = [&] {
    std::vector<std::pair<int, int>> idAndIndex;
    for (auto& shape : *wm().GetScreenWindowShapes(0, 0)) idAndIndex.emplace_back(shape->m_nWindowId, shape->m_nZIndex);
    return idAndIndex;
  };
  using Order = std::vector<std::pair<int, int>>;
  // The -1 names no window, so the selected one is meant. The move changes nothing and returns 0,
  // yet a MoveUp still goes out, as the list of sent commands shows.
  EXPECT_EQ(wm().MoveWindowUp(0, 0, 0, -1), 0);  // already on top
  EXPECT_EQ(order(), (Order{{1, 1}, {2, 2}, {3, 3}}));
  EXPECT_EQ(wm().MoveWindowToBottom(0, 0, 0, 3), 1);
  EXPECT_EQ(order(), (Order{{3, 1}, {1, 2}, {2, 3}}));
  EXPECT_EQ(wm().MoveWindowUp(0, 0, 0, -1), 1);
  EXPECT_EQ(order(), (Order{{1, 1}, {3, 2}, {2, 3}}));
  // Moves window 2 locally, while the command sent names the selected window 3. From here the two
  // orders differ until the move to the top.
  EXPECT_EQ(wm().MoveWindowDown(0, 0, 0, 2), 1);
  EXPECT_EQ(order(), (Order{{1, 1}, {2, 2}, {3, 3}}));
  EXPECT_EQ(wm().MoveWindowDown(0, 0, 0, 1), 0);  // already at the bottom
  EXPECT_EQ(wm().MoveWindowToTop(0, 0, 0, false), 1);
  // Of the two moves to the top, which differ in the last argument, one reaches the controller:
  // the list below holds a single MoveTop.
  EXPECT_EQ(wm().MoveWindowToTop(0, 0, 0, true), 1);
  EXPECT_EQ(wm().MoveWindowUp(0, 0, 9, -1), 0);  // no such list: nothing sent

  std::vector<std::pair<std::string, int>> sent;
  for (const RecordedRequest& request : sim.RequestsFor("SetWindowPos")) {
    const Json::Value body = ArgsOf(request);
    EXPECT_EQ(body["ScreenGroup"].asInt(), 1);
    sent.emplace_back(body["Type"].asString(), body["WindowId"].asInt());
  }
  // Every move names the selected window, whichever window it moved.
  EXPECT_EQ(sent, (std::vector<std::pair<std::string, int>>{{"MoveUp", 3},
                                                            {"MoveBottom", 3},
                                                            {"MoveUp", 3},
                                                            {"MoveDown", 3},
                                                            {"MoveDown", 3},
                                                            {"MoveTop", 3}}));
  // The controller's own stack now matches.
  std::vector<int> controllerOrder;
  for (const SimWindow& w : ControllerWindows(0)) controllerOrder.push_back(w.id);
  // The commands applied to window 3 in turn give 1 2 3, 3 1 2, 1 3 2, 3 1 2, 3 1 2 and, after
  // MoveTop, 1 2 3.
  EXPECT_EQ(controllerOrder, (std::vector<int>{1, 2, 3}));
}

TEST_F(WallOnController, MacAddressIsReplacedOnlyByOneThatParses) {
  ASSERT_TRUE(wm().LoadMacAddress());
  // The six numbers are the hexadecimal pairs of the setting: 1A is 26, 2B is 43, 5E is 94.
  EXPECT_EQ(wm().GetMacAddress(), (std::array<int, 6>{0, 26, 43, 60, 77, 94}));
  EXPECT_EQ(shell_.settings[L"Mac"], L"00_1A_2B_3C_4D_5E");

  sim.Script("GetMacAddress", ScriptedReply{500});
  EXPECT_FALSE(wm().LoadMacAddress());
  EXPECT_EQ(shell_.settings[L"Mac"], L"00_1A_2B_3C_4D_5E");
  EXPECT_EQ(wm().GetMacAddress(), (std::array<int, 6>{0, 26, 43, 60, 77, 94}));
  // The pairs must be joined by underscores. With colons the same address is refused, and both the
  // setting and the numbers stay as they were.
  EXPECT_FALSE(wm().SetMacAddress(L"00:1A:2B:3C:4D:5E"));
  EXPECT_EQ(shell_.settings[L"Mac"], L"00_1A_2B_3C_4D_5E");
}

TEST_F(WallOnController, PowerCommandsReportWhetherTheyWereSent) {
  // The controller's power service, on the simulator's own loopback address.
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  // The port stays 0, so the system picks a free one when binding; getsockname reads it back for
  // the manager to use.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  inet_pton(AF_INET, sim.Address().c_str(), &address.sin_addr);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Listening starts before the thread does, so a connection made early waits in the queue until
  // accept takes it.
  ASSERT_EQ(listen(listener, 1), 0);
  socklen_t size = sizeof address;
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
  TheControllerPower().SetPowerCommandPort(std::to_string(ntohs(address.sin_port)));
  shell_.settings[L"HostIp"] = std::wstring(sim.Address().begin(), sim.Address().end());

  std::string received;
  // The service needs its own thread because the power command is sent from this one while the
  // service waits for it.
  std::thread service([&] {
    const int client = accept(listener, nullptr, nullptr);
    char buffer[16];
    const ssize_t got = recv(client, buffer, sizeof buffer, 0);
    if (got > 0) received.assign(buffer, got);
    (void)!send(client, "ok", 2, MSG_NOSIGNAL);
    close(client);
  });
  EXPECT_TRUE(wm().PowerOff());
  // Joining first makes sure the thread has finished writing the received text before it is read
  // here.
  service.join();
  EXPECT_EQ(received, "poweroff");
  close(listener);

  // Nobody listens any more: the failure reaches the caller.
  EXPECT_FALSE(wm().SendPowerCommand(true));
  TheAppState().FTP_TRANSFER_FLAG = 1;
  EXPECT_FALSE(wm().PowerOn());
  // The flag and the port belong to objects shared by the whole process, so both are set back for
  // the tests that follow.
  TheAppState().FTP_TRANSFER_FLAG = 0;
  TheControllerPower().SetPowerCommandPort("8888");
}
