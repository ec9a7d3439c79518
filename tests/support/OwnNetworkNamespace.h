// Runs a test case again inside a network namespace of its own (unshare -rn),
// where broadcasts and made-up routes reach nothing but this test. Use:
//   if (!vela_test::InsideOwnNetworkNamespace()) {
//     vela_test::RerunInOwnNetworkNamespace();  // skips where unshare is refused
//     return;
//   }
//   ... the test proper, with `ip` commands allowed ...
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

namespace vela_test {

inline constexpr char kInsideOwnNetnsMarker[] = "VELA_TEST_IN_OWN_NETNS";

inline bool InsideOwnNetworkNamespace() { return std::getenv(kInsideOwnNetnsMarker) != nullptr; }

// Runs the current test case in a child process inside a fresh network
// namespace, with loopback up; the child's failures fail this test.
inline void RerunInOwnNetworkNamespace() {
  if (std::system("unshare -rn true >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "unshare -rn is refused here, so no network namespace of our own can be made; "
                    "this test never sends outside one";
  }
  char self[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(length, 0);
  self[length] = '\0';
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // Appended piece by piece: g++ 12 sees an overflow in the chained operator+ that is not there.
  std::string command = "unshare -rn sh -c 'ip link set lo up && exec env ";
  command += kInsideOwnNetnsMarker;
  command += "=1 \"$0\" --gtest_filter=";
  command += test->test_suite_name();
  command += ".";
  command += test->name();
  command += "' '";
  command += self;
  command += "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

}  // namespace vela_test
