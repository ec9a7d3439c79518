// Windows on the wall and quick layouts against the simulated controller.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <cstring>
#include <ostream>
#include <set>
#include <tuple>
#include <vector>

#include "ControllerFixture.h"
#include "WindowListing.h"
#include "SimWindows.h"

using namespace vela::test;

namespace {

// Runs the window and quick layout commands of the C interface against a simulated controller.
// Every test logs in first, then issues commands and judges them by the window list read back, by
// the return value together with LastError, or by the JSON requests that the simulator recorded.
// Screen numbers in the calls decide which list a window turns up in: 0 is the main list, 2 the
// left one and 3 the right one. Memory handed out by a successful call goes back through the
// matching Vela_Free function.
constexpr int kCamera = 0x0C000041;
// A second local source, different from kCamera, so that a change of video shows up in the listed
// VideoId.
constexpr int kActiveSource = 0x10000005;
const char kStream[] = "rtsp://127.0.0.1/live";

}  // namespace

class WindowCommands : public ControllerTest {};

// The default wall of group 1: a main screen of 4 x 2 displays of 1920 x 1080
// and one display on each independent screen.
TEST_F(WindowCommands, WindowLifeOnTheWallReadBackAfterEveryStep) {
  LogInAsAdmin();
  // The expected wall. It is edited in step with the commands and compared as a whole, so a side
  // effect on another window or screen fails the test too.
  WallWindows wall;
  EXPECT_EQ(ListWindows(), wall);

  ASSERT_EQ(Vela_NewVelaWindow(1, 0, LocalWindow(1, kCamera, {0, 0, 1920, 1080}), 0), 1) << LastError();
  ASSERT_EQ(Vela_NewVelaWindow(1, 0, StreamWindow(2, kStream, {1920, 0, 3840, 1080}), 0), 1) << LastError();
  ASSERT_EQ(Vela_NewVelaWindow(1, 2, LocalWindow(7, kCamera, {0, 0, 960, 540}), 0), 1) << LastError();
  // A stream window is listed with source 0 and its address, a local window with its source and an
  // empty address. New windows are appended, because the list runs from the bottom of the stack to
  // the top.
  wall.main = {{1, 1, kCamera, "", {0, 0, 1920, 1080}}, {2, 0, 0, kStream, {1920, 0, 3840, 1080}}};
  wall.left = {{7, 1, kCamera, "", {0, 0, 960, 540}}};
  EXPECT_EQ(ListWindows(), wall);

  // A move past the wall's corner is shifted back onto it; the caller learns where.
  S_WINDOW_RECT applied{-1, -1, -1, -1};
  // The rectangle is 2000 x 1100 on a wall of 7680 x 2160. It sticks out by 1320 to the right and
  // 440 below, so it moves back by that much to 5680, 1060 and keeps its size.
  ASSERT_EQ(Vela_MoveVelaWindow(1, 0, 1, S_WINDOW_RECT{7000, 1500, 9000, 2600}, &applied, 1, 1, 0), 1);
  EXPECT_EQ(RectOf(applied), (std::vector<int>{5680, 1060, 7680, 2160}));
  wall.main = {{2, 0, 0, kStream, {1920, 0, 3840, 1080}}, {1, 1, kCamera, "", {5680, 1060, 7680, 2160}}};
  EXPECT_EQ(ListWindows(), wall) << "moved to the top of the stack";

  // Full screen means the whole main screen, 4 x 1920 by 2 x 1080, and not just the display the
  // window is on.
  S_WINDOW_RECT rect{};
  ASSERT_EQ(Vela_FullScreenVelaWindow(1, 0, 1, &rect, 0), 1);
  EXPECT_EQ(RectOf(rect), (std::vector<int>{0, 0, 7680, 2160}));
  wall.main[1].rect = RectOf(rect);
  EXPECT_EQ(ListWindows(), wall);

  // Restoring returns to the rectangle held just before full screen, which is the shifted one and
  // not the one the window was opened with.
  ASSERT_EQ(Vela_RestoreWindow(1, 0, 1, &rect, 0), 1);
  EXPECT_EQ(RectOf(rect), (std::vector<int>{5680, 1060, 7680, 2160}));
  wall.main[1].rect = RectOf(rect);
  EXPECT_EQ(ListWindows(), wall);

  // Enlarging grows the window to the display cells it touches.
  ASSERT_EQ(Vela_EnlargeWindow(1, 0, 1, &rect, 0), 1);
  // The left edge 5680 lies in the third column (3840 to 5760) and the top edge 1060 in the first
  // row (0 to 1080). The window therefore grows to columns 3 and 4 and to both rows.
  EXPECT_EQ(RectOf(rect), (std::vector<int>{3840, 0, 7680, 2160}));
  wall.main[1].rect = RectOf(rect);
  EXPECT_EQ(ListWindows(), wall);

  // With two windows on the screen, moving to the bottom and moving up one step each exchange the
  // pair, so a swap models both commands.
  ASSERT_EQ(Vela_SetWinPos(1, 0, WINDOW_MOVE_BOTTOM, 1, 0), 1);
  std::swap(wall.main[0], wall.main[1]);
  EXPECT_EQ(ListWindows(), wall);
  ASSERT_EQ(Vela_SetWinPos(1, 0, WINDOW_MOVE_UP, 1, 0), 1);
  std::swap(wall.main[0], wall.main[1]);
  EXPECT_EQ(ListWindows(), wall);

  // The 1 x 1 rectangle is a decoy: if ChangeVideo passed it on, the comparison below would see
  // window 2 shrink.
  S_WINDOW_PARA source = LocalWindow(2, kActiveSource, {0, 0, 1, 1});
  ASSERT_EQ(Vela_ChangeVideo(1, 0, source, 0), 1) << LastError();
  wall.main[0] = {2, 1, kActiveSource, "", {1920, 0, 3840, 1080}};
  EXPECT_EQ(ListWindows(), wall) << "a new source keeps the window's place";

  // Display column 2, row 1 holds window 2 only.
  ASSERT_EQ(Vela_ClearScreenWindow(1, 0, 2, 1), 1) << LastError();
  // Window 1 begins at x = 3840, exactly where the cleared display ends. Sharing an edge does not
  // count as being on the display, so window 1 stays.
  wall.main.erase(wall.main.begin());
  EXPECT_EQ(ListWindows(), wall);

  // With -1 for both screen and window the command covers the whole group, so window 7 on the left
  // screen goes as well.
  ASSERT_EQ(Vela_CloseVelaWindow(1, -1, -1, 0), 1) << LastError();
  EXPECT_EQ(ListWindows(), WallWindows{});
}

TEST_F(WindowCommands, RefusedCommandsKeepTheMessageAndLeaveTheCallersRecords) {
  LogInAsAdmin();
  ASSERT_EQ(Vela_NewVelaWindow(1, 0, LocalWindow(1, kCamera, {0, 0, 1920, 1080}), 0), 1);
  // The id alone decides: a different rectangle does not make a second window 1 acceptable.
  EXPECT_EQ(Vela_NewVelaWindow(1, 0, LocalWindow(1, kCamera, {0, 0, 960, 540}), 0), 0);
  EXPECT_EQ(LastError(), "Window id 1 already exists");

  // Four different values, so that a refused call that cleared or partly filled the caller's
  // record would be noticed.
  S_WINDOW_RECT kept{1, 2, 3, 4};
  EXPECT_EQ(Vela_MoveVelaWindow(1, 0, 9, S_WINDOW_RECT{0, 0, 10, 10}, &kept, 1, 1, 0), 0);
  EXPECT_EQ(LastError(), "Window not exist");
  EXPECT_EQ(RectOf(kept), (std::vector<int>{1, 2, 3, 4}));
  // Window 1 is not on this screen either, yet the message names the screen: that check comes
  // before the lookup of the window.
  EXPECT_EQ(Vela_RestoreWindow(1, 1, 1, &kept, 0), 0) << "the display-back screen is not in use";
  EXPECT_EQ(LastError(), "Screen not in use");
  EXPECT_EQ(RectOf(kept), (std::vector<int>{1, 2, 3, 4}));

  // A marker address that is never dereferenced. Being neither null nor a real list, it reveals
  // any write to the caller's pointer.
  S_WINDOW_INFO* main = reinterpret_cast<S_WINDOW_INFO*>(0x10);
  int mainCount = -7, leftCount = -7, rightCount = -7;
  S_WINDOW_INFO *left = main, *right = main;
  EXPECT_EQ(Vela_GetWindowList(9, &main, &mainCount, &left, &leftCount, &right, &rightCount), 0);
  EXPECT_EQ(LastError(), "Screen group not exist");
  EXPECT_EQ(std::tie(mainCount, leftCount, rightCount), std::make_tuple(-7, -7, -7));
  EXPECT_EQ(main, reinterpret_cast<S_WINDOW_INFO*>(0x10));
}

// The scripted reply has an empty main list, two windows on the left and no right list at all. An
// empty list and an absent one must give the same result: count 0 and an untouched pointer.
TEST_F(WindowCommands, ListReplyIsReadListByList) {
  LogInAsAdmin();
  sim.Script("GetCurrentModal",
             {.body = R"({"Status":"Ok","MainScrList":[],"LeftScrList":[)"
                      R"({"WindowId":3,"Type":"LocalWindow","VideoId":77,"Url":"ignored","WindowRect":[1,2,3,4,5]},)"
                      R"({"WindowId":4,"Type":"localwindow","VideoId":78,"Url":"rtsp://x","WindowName":")" +
                      std::string(600, 'w') + R"(","WindowRect":[9]}]})"});
  S_WINDOW_INFO* untouched = reinterpret_cast<S_WINDOW_INFO*>(0x10);
  S_WINDOW_INFO *main = untouched, *left = untouched, *right = untouched;
  int mainCount = -1, leftCount = -1, rightCount = -1;
  ASSERT_EQ(Vela_GetWindowList(1, &main, &mainCount, &left, &leftCount, &right, &rightCount), 1);
  // The counts are written even for empty lists, whereas the pointers are not. A caller must go by
  // the count, or set the pointers to null beforehand as ListWindows does.
  EXPECT_EQ(std::tie(mainCount, leftCount, rightCount), std::make_tuple(0, 2, 0));
  EXPECT_EQ(main, untouched);
  EXPECT_EQ(right, untouched);
  ASSERT_NE(left, untouched);
  EXPECT_EQ(left[0].IsLocal, 1);
  EXPECT_EQ(left[0].VideoId, 77);
  EXPECT_STREQ(left[0].Url, "") << "a local window has no address";
  // The reply carries five numbers; the fifth is dropped and does not run into the next field.
  EXPECT_EQ(std::vector<int>(left[0].WindowRect, left[0].WindowRect + 4), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(left[1].IsLocal, 0) << "the type is compared exactly";
  // The reply says 78, but a window that is not local takes its address and leaves the source at
  // 0.
  EXPECT_EQ(left[1].VideoId, 0);
  EXPECT_STREQ(left[1].Url, "rtsp://x");
  // The 600 characters sent are cut to 511, followed by the terminating zero that strlen relies
  // on.
  EXPECT_EQ(std::strlen(left[1].WindowName), 511u);
  EXPECT_EQ(left[1].VideoId, 0) << "the field after the cut name is untouched";
  // A rectangle that is too short is filled up with zeros.
  EXPECT_EQ(std::vector<int>(left[1].WindowRect, left[1].WindowRect + 4), (std::vector<int>{9, 0, 0, 0}));
  // The other two pointers still hold the marker address and must not be freed.
  Vela_FreeWindowList(left);
}

// Compares the names of the members in each request, not their values. Return values are ignored,
// since window 5 is never opened and the request is what counts.
TEST_F(WindowCommands, EachCommandSendsItsOwnMembers) {
  LogInAsAdmin();
  using Members = std::vector<std::string>;
  struct Case {
    const char* what;
    const char* command;
    std::function<void()> call;
    // The comparison depends on order, so the names must be listed alphabetically.
    Members members;
  };
  S_WINDOW_PARA noSource = LocalWindow(5, kCamera, {0, 0, 100, 100});
  // Type 1 is a local source and 0 a stream. With 2 the request carries neither VideoId nor Url,
  // and no Type, but it still sends both names and the rectangle.
  noSource.Type = 2;
  S_WINDOW_RECT rect{};
  // ScreenType is left out when the cloud flag is 1 and when a whole group is closed. A stacking
  // code outside 0 to 3 drops Type but is still sent. ChangeVideo leaves out the window's name and
  // rectangle and the stream's size, all of which NewWindow sends.
  const Case cases[] = {
      {"close one window", "CloseWindow", [] { Vela_CloseVelaWindow(1, 2, 5, 0); },
       {"Command", "IsCloudScreen", "ScreenGroup", "ScreenType", "WindowId"}},
      {"close all windows", "CloseWindow", [] { Vela_CloseVelaWindow(1, -1, -1, 0); },
       {"Command", "IsCloudScreen", "ScreenGroup", "WindowId"}},
      {"close on the cloud screen", "CloseWindow", [] { Vela_CloseVelaWindow(1, 2, 5, 1); },
       {"Command", "IsCloudScreen", "ScreenGroup", "WindowId"}},
      {"unknown stacking code", "SetWindowPos", [] { Vela_SetWinPos(1, 0, 4, 5, 0); },
       {"Command", "IsCloudScreen", "ScreenGroup", "ScreenType", "WindowId"}},
      {"window without a source", "NewWindow", [&] { Vela_NewVelaWindow(1, 0, noSource, 0); },
       {"Command", "IsCloudScreen", "ScreenGroup", "ScreenType", "VideoName", "WindowId", "WindowName", "WindowRect"}},
      {"stream window", "NewWindow", [] { Vela_NewVelaWindow(1, 0, StreamWindow(5, kStream, {0, 0, 9, 9}), 1); },
       {"Command", "IsCloudScreen", "ScreenGroup", "TransferMode", "Type", "Url", "VideoHeight", "VideoName",
        "VideoWidth", "WindowId", "WindowName", "WindowRect"}},
      {"empty window list", "NewWindowList", [] { Vela_NewWindowList(1, 0, nullptr, 0); },
       {"Command", "ScreenGroup", "ScreenType"}},
      {"new stream of a window", "ChangeVideo", [] { Vela_ChangeVideo(1, 0, StreamWindow(5, kStream, {0, 0, 9, 9}), 0); },
       {"Command", "IsCloudScreen", "ScreenGroup", "ScreenType", "TransferMode", "Type", "Url", "VideoName", "WindowId"}},
      {"full screen", "FullScreenWindow", [&] { Vela_FullScreenVelaWindow(1, 3, 5, &rect, 0); },
       {"Command", "IsCloudScreen", "ScreenGroup", "ScreenType", "WindowId"}},
      {"refresh", "RefreshModal", [] { Vela_RefreshModal(2, 1); }, {"Command", "IsCloudScreen", "ScreenGroup"}},
      {"clear a display", "ClearScreenWindow", [] { Vela_ClearScreenWindow(1, 0, 2, 1); },
       {"Command", "ScreenCol", "ScreenGroup", "ScreenRow", "ScreenType"}},
  };
  for (const Case& c : cases) {
    // Drops the login and the earlier cases, so that the lookup by command finds this call's
    // request.
    sim.ClearRequests();
    c.call();
    EXPECT_EQ(MembersSentFor(c.command), c.members) << c.what;
  }

  // The position in this array is the numeric stacking code, so its order must not change.
  const char* const codes[] = {"MoveDown", "MoveUp", "MoveTop", "MoveBottom"};
  for (int code = 0; code < 4; ++code) {
    sim.ClearRequests();
    Vela_SetWinPos(1, 0, code, 5, 0);
    EXPECT_EQ(BodyOf(OnlyRequestFor("SetWindowPos"))["Type"].asString(), codes[code]);
  }
}

TEST_F(WindowCommands, MoveIsSentAsTheControllerReadsIt) {
  LogInAsAdmin();
  // The window has to exist on the screen first; otherwise the move would be refused with "Window
  // not exist".
  ASSERT_EQ(Vela_NewVelaWindow(1, 3, LocalWindow(4, kCamera, {0, 0, 1920, 1080}), 0), 1);
  S_WINDOW_RECT applied{};
  ASSERT_EQ(Vela_MoveVelaWindow(1, 3, 4, S_WINDOW_RECT{10, 20, 330, 260}, &applied, 1, 0, 0), 1) << LastError();
  // The body is compared as text, including the tabs, the blank before the line break after
  // "WindowRect" and the final line feed. Another JSON writer or other writer settings would fail
  // here even if the data were equal.
  EXPECT_EQ(OnlyRequestFor("MoveWindow").body,
            "{\n\t\"Command\" : \"MoveWindow\",\n\t\"IsCloudScreen\" : 0,\n\t\"IsMoving\" : 0,\n"
            "\t\"ScreenGroup\" : 1,\n\t\"ScreenType\" : 3,\n\t\"SetTopMost\" : 1,\n\t\"WindowId\" : 4,\n"
            "\t\"WindowRect\" : \n\t[\n\t\t10,\n\t\t20,\n\t\t330,\n\t\t260\n\t]\n}\n");
  EXPECT_EQ(RectOf(applied), (std::vector<int>{10, 20, 330, 260}));
}

TEST_F(WindowCommands, WindowListOpensEveryWindowInOrder) {
  LogInAsAdmin();
  S_WINDOW_PARA windows[] = {LocalWindow(3, kCamera, {0, 0, 960, 540}), StreamWindow(4, kStream, {960, 0, 1920, 540})};
  // Screen 3 is the right screen, which is why the windows are looked up in that list below.
  ASSERT_EQ(Vela_NewWindowList(1, 3, windows, 2), 1) << LastError();
  const Json::Value list = BodyOf(OnlyRequestFor("NewWindowList"))["WindowList"];
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]["WindowId"].asInt(), 3);
  EXPECT_EQ(list[1]["Url"].asString(), kStream);
  EXPECT_EQ(ListWindows().right.size(), 2u);

  // A null array is accepted with count 0, as the empty window list shows, but not with count 2.
  // The request count below stays at 1, so the refusal happens before anything is sent.
  EXPECT_EQ(Vela_NewWindowList(1, 3, nullptr, 2), 0) << "a count without windows is not read";
  EXPECT_NE(LastError(), "");
  EXPECT_EQ(sim.RequestsFor("NewWindowList").size(), 1u);
}

// --- quick layouts ---

class QuickLayouts : public ControllerTest {
 protected:
  // Ids and sources count up together, so windows can be told apart by position. The rectangle is
  // filler that must not reach the controller in a one-screen layout.
  std::vector<S_WINDOW_PARA> Sources(int count) {
    std::vector<S_WINDOW_PARA> windows;
    for (int i = 0; i < count; ++i) windows.push_back(LocalWindow(100 + i, kCamera + i, {1, 2, 3, 4}));
    return windows;
  }
};

TEST_F(QuickLayouts, EachModeFillsOneDisplayWithItsGrid) {
  LogInAsAdmin();
  // Number of windows in the grid, indexed by mode.
  const int expected[] = {1, 4, 9, 16, 60, 48};
  for (int mode = 0; mode <= 5; ++mode) {
    sim.ClearRequests();
    // The call takes no length and reads as many windows as the mode needs, so the array must be
    // large enough for the biggest grid, 60.
    std::vector<S_WINDOW_PARA> windows = Sources(60);
    S_WINDOW_RECT* rects = nullptr;
    ASSERT_EQ(Vela_OneScreenQuickWindow(1, 0, 2, 2, mode, windows.data(), &rects), 1) << mode << LastError();
    const Json::Value sent = BodyOf(OnlyRequestFor("OneScreenQuickWindow"));
    ASSERT_EQ(sent["WindowList"].size(), static_cast<unsigned>(expected[mode])) << mode;
    for (const Json::Value& window : sent["WindowList"]) EXPECT_FALSE(window.isMember("WindowRect")) << mode;
    EXPECT_EQ(sent["Mode"].asInt(), mode);

    // The grid covers display column 2, row 2 and nothing else.
    const std::vector<Shown> shown = ListWindows().main;
    // Nothing is closed between the modes, so an exact count also proves that a new layout
    // replaces the previous one: 48 windows after 60, not 108.
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(expected[mode])) << mode;
    for (int i = 0; i < expected[mode]; ++i) {
      // The returned rectangles are in the order of the windows, so index i means the same window
      // in both lists.
      EXPECT_EQ(RectOf(rects[i]), shown[i].rect) << "mode " << mode << " window " << i;
      EXPECT_GE(rects[i].left, 1920);
      EXPECT_LE(rects[i].right, 3840);
      EXPECT_GE(rects[i].top, 1080);
    }
    EXPECT_EQ(RectOf(rects[expected[mode] - 1]).back(), 2160) << "the last row reaches the display's edge";
    Vela_FreeWindowRectList(rects);
  }
}

TEST_F(QuickLayouts, UnknownModeSendsNothing) {
  LogInAsAdmin();
  std::vector<S_WINDOW_PARA> windows = Sources(60);
  // The first value past the last mode, the first below zero, and the extreme a careless range
  // check or array index might let through.
  for (int mode : {6, -1, INT_MIN}) {
    Vela_CloseVelaWindow(99, -1, -1, 0);  // leaves a message behind
    ASSERT_NE(LastError(), "");
    S_WINDOW_RECT* rects = reinterpret_cast<S_WINDOW_RECT*>(0x10);
    EXPECT_EQ(Vela_OneScreenQuickWindow(1, 0, 1, 1, mode, windows.data(), &rects), 0) << mode;
    // An unknown mode clears the message and sets no new one. A return of 0 with an empty message
    // is therefore possible here, unlike with the refused grids of Vela_FullScreenQuickWindow.
    EXPECT_EQ(LastError(), "") << mode;
    EXPECT_EQ(rects, reinterpret_cast<S_WINDOW_RECT*>(0x10));
  }
  EXPECT_TRUE(sim.RequestsFor("OneScreenQuickWindow").empty());
}

TEST_F(QuickLayouts, WholeScreenGridReplacesTheScreensWindows) {
  LogInAsAdmin();
  // This window must vanish: the list below has exactly six entries and starts with id 100.
  ASSERT_EQ(Vela_NewVelaWindow(1, 0, LocalWindow(1, kCamera, {0, 0, 1920, 1080}), 0), 1);
  std::vector<S_WINDOW_PARA> windows = Sources(6);
  S_WINDOW_RECT* rects = nullptr;
  ASSERT_EQ(Vela_FullScreenQuickWindow(1, 0, 3, 2, windows.data(), &rects, 0), 1) << LastError();
  const Json::Value sent = BodyOf(OnlyRequestFor("FullScreenQuickWindow"));
  EXPECT_EQ(sent["WindowList"].size(), 6u);
  EXPECT_EQ(sent["ScreenType"].asInt(), 0);
  const std::vector<Shown> shown = ListWindows().main;
  ASSERT_EQ(shown.size(), 6u);
  EXPECT_EQ(shown[0].id, 100);
  // Three columns over 7680 are 2560 wide and two rows over 2160 are 1080 high; the sixth window
  // ends in the far corner.
  EXPECT_EQ(RectOf(rects[0]), (std::vector<int>{0, 0, 2560, 1080}));
  EXPECT_EQ(RectOf(rects[5]), (std::vector<int>{5120, 1080, 7680, 2160}));
  Vela_FreeWindowRectList(rects);

  sim.ClearRequests();
  // The pointer still holds the freed address until this call overwrites it. ASSERT leaves the
  // test if the call fails, which keeps the old array from being freed twice.
  ASSERT_EQ(Vela_FullScreenQuickWindow(1, 0, 2, 1, windows.data(), &rects, 1), 1) << LastError();
  EXPECT_FALSE(BodyOf(OnlyRequestFor("FullScreenQuickWindow")).isMember("ScreenType"));
  Vela_FreeWindowRectList(rects);
}

TEST_F(QuickLayouts, GridsTheCallerCannotHoldAreRefusedUnsent) {
  LogInAsAdmin();
  std::vector<S_WINDOW_PARA> windows = Sources(4);
  struct Case {
    int cols, rows;
    S_WINDOW_PARA* windows;
  };
  // Four windows stand behind the pointer, so grids such as 31 x 1 must be turned down before the
  // array is read.
  const Case refused[] = {
      {-2, -3, windows.data()},         // two negatives would make six
      {31, 1, windows.data()},          // wider than any quick grid
      {1, 21, windows.data()},
      {INT_MAX, INT_MAX, windows.data()},  // no int holds the product
      {2, 2, nullptr},
  };
  for (const Case& c : refused) {
    S_WINDOW_RECT* rects = reinterpret_cast<S_WINDOW_RECT*>(0x10);
    EXPECT_EQ(Vela_FullScreenQuickWindow(1, 0, c.cols, c.rows, c.windows, &rects, 0), 0) << c.cols << "x" << c.rows;
    EXPECT_NE(LastError(), "") << c.cols << "x" << c.rows;
    EXPECT_EQ(rects, reinterpret_cast<S_WINDOW_RECT*>(0x10));
  }
  EXPECT_TRUE(sim.RequestsFor("FullScreenQuickWindow").empty());

  // A grid without windows is sent without a list.
  S_WINDOW_RECT* rects = nullptr;
  // Zero columns make a grid of no windows, so the null array is never needed and the request
  // still goes out.
  Vela_FullScreenQuickWindow(1, 0, 0, 5, nullptr, &rects, 0);
  EXPECT_FALSE(BodyOf(OnlyRequestFor("FullScreenQuickWindow")).isMember("WindowList"));
}

TEST_F(QuickLayouts, RectanglesComeOnePerWindowSent) {
  LogInAsAdmin();
  std::vector<S_WINDOW_PARA> windows = Sources(4);
  struct Case {
    const char* reply;
    std::vector<int> lastRect;
  };
  // The array is sized by the four windows sent, not by the reply. Missing entries read as zeros,
  // even with no RectList at all, and a fifth entry is ignored.
  const Case cases[] = {
      {R"({"Status":"Ok","RectList":[{"WindowRect":[1,1,2,2]}]})", {0, 0, 0, 0}},
      {R"({"Status":"Ok"})", {0, 0, 0, 0}},
      {R"({"Status":"Ok","RectList":[{},{},{},{"WindowRect":[4,4,8,8]},{"WindowRect":[5,5,9,9]}]})", {4, 4, 8, 8}},
  };
  for (const Case& c : cases) {
    sim.Script("OneScreenQuickWindow", {.body = c.reply});
    S_WINDOW_RECT* rects = nullptr;
    ASSERT_EQ(Vela_OneScreenQuickWindow(1, 0, 1, 1, QUICK_WINDOW_2X2, windows.data(), &rects), 1) << c.reply;
    ASSERT_NE(rects, nullptr);
    EXPECT_EQ(RectOf(rects[3]), c.lastRect) << c.reply;
    Vela_FreeWindowRectList(rects);
  }
  sim.Script("OneScreenQuickWindow", {.body = R"({"Status":"Error","Message":"busy","RectList":[]})"});
  S_WINDOW_RECT* rects = reinterpret_cast<S_WINDOW_RECT*>(0x10);
  // The status decides: a RectList in an error reply does not make the caller's pointer change.
  EXPECT_EQ(Vela_OneScreenQuickWindow(1, 0, 1, 1, QUICK_WINDOW_2X2, windows.data(), &rects), 0);
  EXPECT_EQ(LastError(), "busy");
  EXPECT_EQ(rects, reinterpret_cast<S_WINDOW_RECT*>(0x10));
}
