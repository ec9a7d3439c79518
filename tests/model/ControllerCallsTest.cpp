// The program's calls into the protocol library: each runs on the one worker,
// in the order made and never two at once, while the caller's pump keeps its
// windows going; a call made from inside the pump is not sent.
#include "ControllerCalls.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "ControllerSession.h"
#include "ControllerSim.h"
#include "VelaDll.h"

using namespace std::chrono_literals;
using vela::test::ControllerSim;
using vela::test::ScriptedReply;

namespace {

struct PumpGone {
  ~PumpGone() {
    ControllerCalls::Instance().SetPump(nullptr);
    ControllerCalls::Instance().StopWorker();
  }
};

TEST(ControllerCalls, RunOnTheWorkerOneAtATimeInTheOrderMade) {
  ControllerCalls calls;
  calls.SetPump([] {});
  std::atomic<int> running{0};
  std::atomic<int> overlaps{0};
  std::vector<int> order;
  const auto caller = std::this_thread::get_id();
  auto call = [&](int n) {
    return calls.Run([&, n] {
      if (running++ > 0) ++overlaps;
      EXPECT_NE(std::this_thread::get_id(), caller);
      std::this_thread::sleep_for(2ms);
      order.push_back(n);
      --running;
      return n * 10;
    });
  };
  // Two threads at once: their calls take turns.
  std::thread other([&] {
    for (int n = 100; n < 110; ++n) EXPECT_EQ(call(n), n * 10);
  });
  for (int n = 0; n < 10; ++n) EXPECT_EQ(call(n), n * 10);
  other.join();
  EXPECT_EQ(overlaps.load(), 0);
  ASSERT_EQ(order.size(), 20u);
  std::vector<int> mine;
  for (int n : order) {
    if (n < 100) mine.push_back(n);
  }
  EXPECT_EQ(mine, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9})) << "one caller's calls keep their order";
  EXPECT_FALSE(calls.Busy());
}

TEST(ControllerCalls, ThePumpRunsWhileACallLastsAndCallsFromItAreNotSent) {
  ControllerCalls calls;
  int pumped = 0;
  int nestedResult = -1;
  bool nestedRan = false;
  bool busyInPump = false;
  calls.SetPump([&] {
    ++pumped;
    busyInPump = calls.Busy();
    // A window timer that would talk to the controller now.
    if (pumped == 2) nestedResult = calls.Run([&] { return nestedRan = true, 7; });
  });
  EXPECT_EQ(calls.Run([] {
    std::this_thread::sleep_for(300ms);
    return 1;
  }),
            1);
  EXPECT_GE(pumped, 5) << "every few milliseconds while the call lasted";
  EXPECT_TRUE(busyInPump);
  EXPECT_EQ(nestedResult, 0);
  EXPECT_FALSE(nestedRan);
  EXPECT_EQ(calls.Refused(), 1);
  // Once the call has ended the next one goes as usual; without a pump the caller makes it.
  calls.SetPump(nullptr);
  const auto caller = std::this_thread::get_id();
  EXPECT_EQ(calls.Run([&] { return std::this_thread::get_id() == caller ? 5 : 6; }), 5);
}

// The program's own calls of the library's exports come this way: a command
// that the controller answers late keeps the pump going until it ends.
TEST(ControllerCalls, TheLibrarysExportsGoThroughTheWorker) {
  ControllerSim sim;
  ASSERT_TRUE(sim.Start(80) || sim.Start(8080));
  LogInAsAdmin(sim);
  if (HasFatalFailure()) return;
  PumpGone restore;
  int pumped = 0;
  ControllerCalls::Instance().SetPump([&] { ++pumped; });
  sim.Script("HeartBeat", ScriptedReply{.delay = 400ms});
  EXPECT_EQ(Vela_KeepAlive(), 1);
  EXPECT_GE(pumped, 5);
  Disconnect(sim);
}

}  // namespace
