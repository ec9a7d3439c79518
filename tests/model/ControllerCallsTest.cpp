// The program's calls into the protocol library: each runs on the one worker,
// in the order made and never two at once, while the caller's pump keeps its
// windows going; a call made from inside the pump is not sent. A call that
// lasts past kAnswerLate lets the operator's input through and marks the
// controller as not answering until a call is answered again; meanwhile the
// commands that need the controller are refused with a line of their own.
#include "ControllerCalls.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "AppState.h"
#include "ControllerSession.h"
#include "ControllerSim.h"
#include "FakeShell.h"
#include "GlobalHelpers.h"
#include "LibraryRecords.h"
#include "ModelTestPump.h"
#include "VelaDll.h"

using namespace std::chrono_literals;
using vela::test::ControllerSim;
using vela::test::ScriptedReply;

namespace {

constexpr auto kLate = ControllerCalls::kAnswerLate + 150ms;

// The program's instance with a pump of the test's own; the model tests' pump again after.
struct OwnPump {
  explicit OwnPump(ControllerCalls::Pump pump) { ControllerCalls::Instance().SetPump(std::move(pump)); }
  ~OwnPump() {
    ControllerCalls& calls = ControllerCalls::Instance();
    calls.SetStallObserver(nullptr);
    // Answered at once: the controller counts as answering for the next test.
    calls.Run([] { return 1; });
    InstallModelTestPump();
  }
};

TEST(ControllerCalls, RunOnTheWorkerOneAtATimeInTheOrderMade) {
  ControllerCalls calls;
  calls.SetPump([](bool) {});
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
  FakeShell shell;
  ControllerCalls calls;
  int pumped = 0;
  int nestedResult = -1;
  bool nestedRan = false;
  bool busyInPump = false;
  bool waitingInPump = false;
  calls.SetPump([&](bool) {
    ++pumped;
    busyInPump = calls.Busy();
    waitingInPump = calls.Waiting();
    // A window timer or a click that would talk to the controller now.
    if (pumped == 2) nestedResult = calls.Run([&] { return nestedRan = true, 7; });
  });
  EXPECT_EQ(calls.Run([] {
    std::this_thread::sleep_for(300ms);
    return 1;
  }),
            1);
  EXPECT_GE(pumped, 5) << "every few milliseconds while the call lasted";
  EXPECT_TRUE(busyInPump);
  EXPECT_TRUE(waitingInPump);
  EXPECT_FALSE(calls.Waiting());
  EXPECT_EQ(nestedResult, 0);
  EXPECT_FALSE(nestedRan);
  EXPECT_EQ(calls.Refused(), 1);
  // The operator reads why, at once: the line is handed over, not posted to wait for the call.
  ASSERT_EQ(shell.sentNotices.size(), 1u);
  EXPECT_EQ(shell.sentNotices[0].code, MFN_LOG_ERROR);
  const auto* line = std::get_if<std::wstring>(&shell.sentNotices[0].payload);
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->ends_with(LoadResString(621))) << platform::WideToUtf8(*line);
  // Once the call has ended the next one goes as usual; without a pump the caller makes it.
  calls.SetPump(nullptr);
  const auto caller = std::this_thread::get_id();
  EXPECT_EQ(calls.Run([&] { return std::this_thread::get_id() == caller ? 5 : 6; }), 5);
}

// Until kAnswerLate the pump holds the operator's input; after it, it lets it
// through and the controller counts as not answering until it answers a call.
TEST(ControllerCalls, ALateCallLetsInputThroughAndMarksTheControllerUntilOneIsAnswered) {
  ControllerCalls calls;
  std::vector<std::pair<std::chrono::milliseconds, bool>> pumps;
  std::vector<bool> told;
  const auto started = std::chrono::steady_clock::now();
  calls.SetPump([&](bool answerLate) {
    pumps.emplace_back(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started), answerLate);
  });
  calls.SetStallObserver([&](bool notAnswering) { told.push_back(notAnswering); });
  EXPECT_EQ(calls.Run([] {
    std::this_thread::sleep_for(kLate);
    return 0;
  }),
            0);
  ASSERT_FALSE(pumps.empty());
  EXPECT_FALSE(pumps.front().second) << "input held at first";
  EXPECT_TRUE(pumps.back().second) << "let through once late";
  for (const auto& [when, late] : pumps) {
    if (late) {
      EXPECT_GE(when, ControllerCalls::kAnswerLate);
    }
  }
  EXPECT_TRUE(calls.NotAnswering()) << "a late failure is no answer";
  EXPECT_EQ(told, std::vector<bool>{true});

  struct Case {
    const char* what;
    std::chrono::milliseconds lasts;
    int result;
    bool answering;
  };
  // After each the controller counts as answering or not.
  const Case cases[] = {
      {"a late failure again", kLate, 0, false}, {"a quick failure: an answer, if not the one asked for", 0ms, 0, true},
      {"a late failure", kLate, 0, false},       {"a late success", kLate, 1, true},
      {"a quick success", 0ms, 1, true},
  };
  for (const Case& c : cases) {
    calls.Run([&c] {
      std::this_thread::sleep_for(c.lasts);
      return c.result;
    });
    EXPECT_EQ(!calls.NotAnswering(), c.answering) << c.what;
  }
  EXPECT_EQ(told, (std::vector<bool>{true, false, true, false})) << "told of each change, once";

  // A late failure that the controller answered (a file refused for its size) is an answer.
  const auto lateFailure = [] {
    std::this_thread::sleep_for(kLate);
    return 0;
  };
  calls.Run(lateFailure);
  ASSERT_TRUE(calls.NotAnswering());
  calls.Run(lateFailure, [] { return true; });
  EXPECT_FALSE(calls.NotAnswering());
}

// What the operator's commands find while a call waits or the controller is
// not answering: nothing goes, and a line says why, once for a burst.
TEST(ControllerCalls, CommandsAreRefusedWhileACallWaitsAndWhileTheControllerIsNotAnswering) {
  FakeShell shell;
  TheAppState().ConnectedFlag = 1;
  ControllerCalls& calls = ControllerCalls::Instance();
  struct Seen {
    bool takes = true;
    bool connection = true;
    bool sessionMayGo = true;
    std::wstring lastError;
  };
  Seen inPump;
  bool asked = false;
  OwnPump pump([&](bool answerLate) {
    if (!answerLate || asked) return;
    asked = true;
    inPump = {ControllerTakesCommands(), RequireConnection(), NoCallWaiting(), LibraryLastError()};
  });
  calls.Run([] {
    std::this_thread::sleep_for(kLate);
    return 0;
  });
  ASSERT_TRUE(asked);
  EXPECT_FALSE(inPump.takes);
  EXPECT_FALSE(inPump.connection);
  EXPECT_FALSE(inPump.sessionMayGo);
  EXPECT_EQ(inPump.lastError, LoadResString(621)) << "the library's own text belongs to the call still out";
  EXPECT_EQ(shell.sentNotices.size(), 1u) << "three refusals within a second: one line";
  EXPECT_TRUE(shell.messages.empty()) << "no message box while a call waits";

  // Between calls, with the controller still not answering.
  EXPECT_TRUE(calls.NotAnswering());
  EXPECT_FALSE(ControllerTakesCommands());
  EXPECT_FALSE(RequireConnection());
  EXPECT_TRUE(NoCallWaiting()) << "connecting again is what the operator wants now";

  calls.Run([] { return 1; });
  EXPECT_TRUE(ControllerTakesCommands());
  EXPECT_TRUE(RequireConnection());
  TheAppState().ConnectedFlag = 0;
}

// A failed call always says why: the controller's reason, else that it
// refused without one, else that it did not answer in time; and a command not
// sent while the controller does not answer says that. The library's text
// stays empty where the controller gave none, as the callers with words of
// their own for that case expect.
TEST(ControllerCalls, AFailedCallSaysWhy) {
  ControllerSim sim;
  ASSERT_TRUE(sim.Start(80) || sim.Start(8080));
  LogInAsAdmin(sim);
  if (HasFatalFailure()) return;
  FakeShell shell;
  using Fault = vela::test::HttpResponse::Fault;
  struct Case {
    const char* what;
    ScriptedReply reply;
    std::wstring why;
    std::wstring libraryText;
  };
  const Case cases[] = {
      {"the controller's reason", ScriptedReply{.body = R"({"Status":"Error","Message":"Modal not exist"})"},
       L"Modal not exist", L"Modal not exist"},
      {"a reply that says only that it failed", ScriptedReply{.body = R"({"Status":"Error"})"}, LoadResString(624),
       L""},
      {"the connection closed at once", ScriptedReply{.fault = Fault::kCloseBeforeReply}, LoadResString(624), L""},
      {"no answer in time", ScriptedReply{.fault = Fault::kCloseBeforeReply, .delay = kLate}, LoadResString(623),
       LoadResString(623)},
      {"the controller's reason again", ScriptedReply{.body = R"({"Status":"Error","Message":"Modal not exist"})"},
       L"Modal not exist", L"Modal not exist"},
  };
  for (const Case& c : cases) {
    // Each time: the transport tries a closed connection again once.
    sim.ClearScripts();
    sim.Script("LoadModal", c.reply, -1);
    EXPECT_EQ(Vela_LoadModal(1, "Morning"), 0) << c.what;
    EXPECT_EQ(LastFailureReason(), c.why) << c.what;
    EXPECT_EQ(LibraryLastError(), c.libraryText) << c.what;
  }

  // Not answering, and no call out: the command is not sent, and the line says why.
  sim.ClearScripts();
  sim.Script("LoadModal", ScriptedReply{.fault = Fault::kCloseBeforeReply, .delay = kLate}, -1);
  Vela_LoadModal(1, "Morning");
  ASSERT_TRUE(ControllerCalls::Instance().NotAnswering());
  EXPECT_FALSE(ControllerTakesCommands());
  ASSERT_EQ(shell.sentNotices.size(), 1u);
  const auto* line = std::get_if<std::wstring>(&shell.sentNotices[0].payload);
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->ends_with(LoadResString(622))) << platform::WideToUtf8(*line);
  sim.ClearScripts();
  ControllerCalls::Instance().Run([] { return 1; });
  Disconnect(sim);
}

// The program's own calls of the library's exports come this way: a command
// that the controller answers late keeps the pump going until it ends.
TEST(ControllerCalls, TheLibrarysExportsGoThroughTheWorker) {
  ControllerSim sim;
  ASSERT_TRUE(sim.Start(80) || sim.Start(8080));
  LogInAsAdmin(sim);
  if (HasFatalFailure()) return;
  int pumped = 0;
  OwnPump pump([&](bool) { ++pumped; });
  ControllerCalls::Instance().SetPumpPeriod(15ms);
  sim.Script("HeartBeat", ScriptedReply{.delay = 400ms});
  EXPECT_EQ(Vela_KeepAlive(), 1);
  EXPECT_GE(pumped, 5);
  Disconnect(sim);
}

}  // namespace
