// The keep-alive's count of failures and what each result asks of the session.
#include "KeepAliveCounter.h"

#include <gtest/gtest.h>

using Outcome = KeepAliveCounter::Outcome;

TEST(KeepAlive, ThreeFailuresInARowEndTheSession) {
  // Each step: the keep-alive's result and what it asks of the frame.
  const struct {
    bool success;
    Outcome outcome;
    int failures;
  } steps[] = {
      {false, {true, false, false}, 1}, {false, {true, false, false}, 2},
      {true, {false, true, false}, 0},  // the poll comes back, the count starts again
      {true, {false, false, false}, 0}, {false, {true, false, false}, 1},
      {false, {true, false, false}, 2}, {false, {true, false, true}, 3},
  };
  KeepAliveCounter counter;
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(counter.OnResult(steps[i].success), steps[i].outcome);
    EXPECT_EQ(counter.Failures(), steps[i].failures);
  }
}

TEST(KeepAlive, ANewSessionStartsWithoutFailures) {
  KeepAliveCounter counter;
  for (int i = 0; i < 3; ++i) counter.OnResult(false);
  counter.ClearSuspended();
  counter.Reset();
  // One failure after a new log-in is one, not a fourth.
  EXPECT_FALSE(counter.OnResult(false).disconnect);
  EXPECT_EQ(counter.Failures(), 1);
  // After the disconnect cleared the suspension, a success has no poll to resume.
  counter.ClearSuspended();
  EXPECT_FALSE(counter.OnResult(true).resumeInputPoll);
}
