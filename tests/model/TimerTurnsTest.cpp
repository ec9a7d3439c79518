// A window's timer ticks against the calls to the controller: a tick that
// meets a call is held and taken once after it, never lost, one turn for each
// timer however often it ticked meanwhile; while the controller does not
// answer only the timer that finds out when it is back takes its turns.
#include "TimerTurns.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>
#include <thread>
#include <vector>

#include "ControllerCalls.h"
#include "ModelTestPump.h"

using namespace std::chrono_literals;

namespace {

constexpr int kPoll = 1;
constexpr int kKeepAlive = 2;
constexpr int kRound = 5;

// The program's calls with a pump that plays the window's timers while a call
// lasts; the model tests' pump again after, and a controller that answers.
class TimerTurnsTest : public ::testing::Test {
 protected:
  ~TimerTurnsTest() override {
    ControllerCalls::Instance().Run([] { return 1; });
  }

  // A call of the controller that lasts `lasts` and ends with `result`; `inCall`
  // runs once from the pump, as the window's timers would tick meanwhile.
  static int Call(std::chrono::milliseconds lasts, int result, const std::function<void()>& inCall) {
    bool ticked = false;
    ControllerCalls::Instance().SetPump([&](bool) {
      if (!ticked) inCall();
      ticked = true;
    });
    const int answer = ControllerCalls::Instance().Run([&] {
      std::this_thread::sleep_for(lasts);
      return result;
    });
    // The pump reads this call's locals: the model tests' own again.
    InstallModelTestPump();
    return answer;
  }

  std::vector<int> taken;
  std::set<int> running{kPoll, kKeepAlive, kRound};
  TimerTurns turns{[this](int id) { taken.push_back(id); }, [this](int id) { return running.count(id) != 0; },
                   kKeepAlive};
};

TEST_F(TimerTurnsTest, ATickThatMeetsACallIsTakenOnceAfterIt) {
  turns.OnTick(kRound);
  EXPECT_EQ(taken, std::vector<int>{kRound}) << "no call out: at once";

  taken.clear();
  Call(30ms, 1, [&] {
    // The round ticks twice and the poll once while the call lasts; the
    // window goes idle meanwhile too.
    turns.OnTick(kRound);
    turns.OnTick(kPoll);
    turns.OnTick(kRound);
    turns.TakeHeldTurns();
  });
  EXPECT_TRUE(taken.empty()) << "nothing while the call lasted";
  turns.TakeHeldTurns();
  EXPECT_EQ(taken, (std::vector<int>{kPoll, kRound})) << "each timer once, after the call";
  turns.TakeHeldTurns();
  EXPECT_EQ(taken.size(), 2u) << "taken once";

  // A timer stopped while its tick was held takes no turn.
  taken.clear();
  Call(10ms, 1, [&] {
    turns.OnTick(kRound);
    turns.OnTick(kPoll);
  });
  running.erase(kRound);
  turns.TakeHeldTurns();
  EXPECT_EQ(taken, std::vector<int>{kPoll});
}

TEST_F(TimerTurnsTest, WhileTheControllerDoesNotAnswerOnlyTheKeepAliveTakesItsTurn) {
  // The ticks came during a call that got no answer in time.
  Call(ControllerCalls::kAnswerLate + 100ms, 0, [&] {
    for (int id : {kPoll, kKeepAlive, kRound}) turns.OnTick(id);
  });
  ASSERT_TRUE(ControllerCalls::Instance().NotAnswering());
  turns.TakeHeldTurns();
  EXPECT_EQ(taken, std::vector<int>{kKeepAlive}) << "held turns skipped but the keep-alive's";
  taken.clear();
  for (int id : {kPoll, kKeepAlive, kRound}) turns.OnTick(id);
  EXPECT_EQ(taken, std::vector<int>{kKeepAlive});

  // Answered again: every timer takes its turns.
  ControllerCalls::Instance().Run([] { return 1; });
  taken.clear();
  for (int id : {kPoll, kKeepAlive, kRound}) turns.OnTick(id);
  EXPECT_EQ(taken, (std::vector<int>{kPoll, kKeepAlive, kRound}));
}

// A turn that runs the event loop (a message box): a tick of the same window
// meanwhile is dropped, and turns held from before wait for the turn's end.
TEST_F(TimerTurnsTest, ATurnIsNeverEnteredTwiceAndAStoppedWindowTakesNone) {
  std::vector<int> order;
  TimerTurns nested(
      [&](int id) {
        order.push_back(id);
        if (id == kRound) {
          Call(10ms, 1, [&] { nested.OnTick(kPoll); });
          nested.OnTick(kRound);
          nested.TakeHeldTurns();
          order.push_back(-id);
        }
      },
      [](int) { return true; });
  nested.OnTick(kRound);
  EXPECT_EQ(order, (std::vector<int>{kRound, -kRound})) << "nothing inside the round's turn";
  nested.TakeHeldTurns();
  EXPECT_EQ(order, (std::vector<int>{kRound, -kRound, kPoll})) << "the poll held during the turn's call, after it";

  Call(10ms, 1, [&] { turns.OnTick(kRound); });
  turns.Stop();
  turns.TakeHeldTurns();
  turns.OnTick(kKeepAlive);
  EXPECT_TRUE(taken.empty());
}

}  // namespace
