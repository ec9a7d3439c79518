// What the session asks of the controller, without a display: the keep-alive's
// answer, the log-out that waits for no controller that stopped answering,
// the main screen group kept when its query fails, the custom input sizes,
// and the sub-frames that exist.
#include "SessionCalls.h"

#include <gtest/gtest.h>

#include <array>
#include <thread>

#include "AppState.h"
#include "CWindowManager.h"
#include "ControllerCalls.h"
#include "ControllerSession.h"
#include "SimScreenGroups.h"
#include "SimSystem.h"
#include "SimVideo.h"

using namespace vela::test;
using namespace std::chrono_literals;

namespace {

class SessionCalls : public ModelOnController {};

TEST_F(SessionCalls, KeepAliveAnsweredOnlyWhenTheControllerAnswers) {
  EXPECT_TRUE(KeepAliveAnswered());
  sim.Script("HeartBeat", ScriptedReply{500});
  EXPECT_FALSE(KeepAliveAnswered());
  EXPECT_EQ(sim.RequestsFor("HeartBeat").size(), 2u);
}

TEST_F(SessionCalls, TheLogOutWaitsForNoControllerThatStoppedAnswering) {
  LogOutUser(L"admin");
  EXPECT_EQ(sim.RequestsFor("Logout").size(), 1u);
  ControllerCalls& calls = ControllerCalls::Instance();
  calls.Run([] {
    std::this_thread::sleep_for(ControllerCalls::kAnswerLate + 100ms);
    return 0;
  });
  ASSERT_TRUE(calls.NotAnswering());
  LogOutUser(L"admin");
  calls.Run([] { return 1; });
  EXPECT_EQ(sim.RequestsFor("Logout").size(), 1u);
}

TEST_F(SessionCalls, AFailedScreenGroupQueryKeepsTheGroup) {
  CWindowManager windows;
  LoadMainScreenGroup(windows);
  ASSERT_EQ(windows.GetGroupName(0), L"Screen group 1");
  sim.WithState([](SimState& state) { state.Part<SimScreenGroups>().settings[1]["Name"] = "Renamed"; });
  sim.Script("GetScrGroupSettings", ScriptedReply{500});
  LoadMainScreenGroup(windows);
  EXPECT_EQ(windows.GetGroupName(0), L"Screen group 1");
  LoadMainScreenGroup(windows);
  EXPECT_EQ(windows.GetGroupName(0), L"Renamed");
  // Without the connection nothing is asked.
  TheAppState().ConnectedFlag = 0;
  sim.ClearRequests();
  LoadMainScreenGroup(windows);
  EXPECT_TRUE(sim.Requests().empty());
}

TEST_F(SessionCalls, OnlyASubFrameThatExistsCounts) {
  // Frames 2 to 4 are always listed; a sub-frame counts when it is said to exist.
  for (int existing : {0, 3}) {
    sim.WithState([existing](SimState& state) { state.Part<SimSystem>().subFrames = SubFrameList(existing); });
    EXPECT_EQ(ControllerHasSubFrames(), existing != 0) << existing;
  }
  sim.Script("GetSubFrameIpAddr", ScriptedReply{500});
  EXPECT_FALSE(ControllerHasSubFrames()) << "a failed query shows none";
}

TEST_F(SessionCalls, TheCustomInputSizesGoIntoTheProgramsStateAndStayWhenTheQueryFails) {
  sim.WithState([](SimState& state) {
    SimVideo& video = state.Part<SimVideo>();
    video.customWidth = 1600;
    video.customHeight = 900;
    video.uhdWidth = 3200;
    video.uhdHeight = 1800;
  });
  AppState state;
  LoadCustomInputSizes(state);
  EXPECT_EQ((std::array{state.viCustomWidth, state.viCustomHeight, state.viUhdCustomWidth, state.viUhdCustomHeight}),
            (std::array{1600, 900, 3200, 1800}));
  sim.Script("GetViCustomWH", ScriptedReply{500});
  LoadCustomInputSizes(state);
  EXPECT_EQ(state.viCustomWidth, 1600);
}

}  // namespace
