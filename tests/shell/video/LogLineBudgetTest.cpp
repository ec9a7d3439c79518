// The budget of the video libraries' log: a burst goes through, a flood then
// gets one line per interval, and the line after a pause says how many were
// left out.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "LogLineBudget.h"

namespace {

using namespace std::chrono_literals;
using Clock = LogLineBudget::Clock;

struct Write {
  Clock::duration at;  // from the first write
  bool passes;
  int leftOut;  // said by a line that passes
};

struct BudgetCase {
  const char* what;
  int burst;
  std::vector<Write> writes;
};

TEST(LogLineBudget, BurstThenOneLinePerInterval) {
  const BudgetCase cases[] = {
      {"a burst goes through at once", 3, {{0s, true, 0}, {0s, true, 0}, {0s, true, 0}, {0s, false, 0}}},
      {"after the burst one line per second, saying what was left out",
       2,
       {{0s, true, 0}, {0s, true, 0}, {0s, false, 0}, {500ms, false, 0}, {1s, true, 2}, {1s, false, 0}, {2s, true, 1}}},
      {"a quiet spell earns the burst back, no more",
       2,
       {{0s, true, 0}, {0s, true, 0}, {0s, false, 0}, {1h, true, 1}, {1h, true, 0}, {1h, false, 0}}},
      {"time that goes back earns nothing", 1, {{10s, true, 0}, {5s, false, 0}, {10s, false, 0}, {11s, true, 2}}},
  };
  for (const BudgetCase& test : cases) {
    SCOPED_TRACE(test.what);
    LogLineBudget budget(test.burst, 1s);
    const Clock::time_point start{};
    for (std::size_t i = 0; i < test.writes.size(); ++i) {
      const Write& write = test.writes[i];
      int leftOut = -1;
      EXPECT_EQ(budget.Take(start + write.at, leftOut), write.passes) << "write " << i;
      if (write.passes) {
        EXPECT_EQ(leftOut, write.leftOut) << "write " << i;
      }
    }
  }
}

TEST(LogLineBudget, AFloodGrowsNothingButTheCount) {
  LogLineBudget budget(50, 1s);
  const Clock::time_point start{};
  int passed = 0, told = 0, leftOut = 0;
  // A decoder complaining of every frame at 1000 frames a second for a minute.
  for (int ms = 0; ms < 60000; ++ms) {
    if (budget.Take(start + std::chrono::milliseconds(ms), leftOut)) {
      ++passed;
      told += leftOut;
    }
  }
  EXPECT_EQ(passed, 50 + 59);
  ASSERT_TRUE(budget.Take(start + 61s, leftOut));
  EXPECT_EQ(told + leftOut, 60000 - passed) << "every line left out is counted once";
}

}  // namespace
