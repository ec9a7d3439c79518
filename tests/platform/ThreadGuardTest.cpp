// Whatever a guarded body throws stays on its thread: the thread ends as it
// would have, the caller learns that the body did not finish, and standard
// error has one line saying where and what.
#include "platform/ThreadGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

const std::string thrownText(2000, 'x');

struct Case {
  const char* what;
  void (*body)();
  bool finished;
  std::string line;  // what standard error gets
};

}  // namespace

TEST(ThreadGuard, NothingThrownLeavesTheThread) {
  const Case cases[] = {
      {"returns", [] {}, true, ""},
      {"memory runs out", [] { throw std::bad_alloc(); }, false, "reader: std::bad_alloc, dropped\n"},
      {"a library error", [] { throw std::runtime_error("Exceeded stackLimit"); }, false,
       "reader: Exceeded stackLimit, dropped\n"},
      {"no std::exception", [] { throw 42; }, false, "reader: an exception of unknown type, dropped\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool finished = !c.finished;
    ::testing::internal::CaptureStderr();
    std::thread thread([&] { finished = platform::RunGuarded("reader", c.body); });
    thread.join();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line);
    EXPECT_EQ(finished, c.finished);
  }

  // A text longer than a line is cut, and the line still ends.
  ::testing::internal::CaptureStderr();
  std::thread thread([] { platform::RunGuarded("reader", [] { throw std::runtime_error(thrownText); }); });
  thread.join();
  std::string line = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(line.rfind("reader: xxx", 0), 0u) << line;
  EXPECT_LT(line.size(), thrownText.size());
  EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
  EXPECT_EQ(line.back(), '\n');
}
