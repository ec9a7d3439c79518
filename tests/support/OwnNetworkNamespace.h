// Runs a test case again inside a network namespace of its own (unshare -rn),
// where broadcasts and made-up routes reach nothing but this test, or with a
// memory file system of its own (unshare -rm). Use:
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
#include <vector>

namespace vela_test {

inline constexpr char kInsideOwnNetnsMarker[] = "VELA_TEST_IN_OWN_NETNS";

inline bool InsideOwnNetworkNamespace() { return std::getenv(kInsideOwnNetnsMarker) != nullptr; }

inline constexpr char kOwnNetnsRefused[] =
    "unshare -rn is refused here, so no network namespace of our own can be made; this test never sends outside one";

// The test program's own file; empty when it cannot be read.
inline std::string TestProgramPath() {
  char self[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return {};
  self[length] = '\0';
  return self;
}

// The filter that runs the current test case alone.
inline std::string CurrentTestFilter() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::string(test->test_suite_name()) + "." + test->name();
}

// `text` as one word of a shell command.
inline std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs the current test case again in a child process made by `unshare` with
// these options, after the shell command `setUp` ran there, with `marker` in
// its environment; the child's failures fail this test. Skips where unshare
// is refused, telling why.
inline void RerunInOwnNamespaces(const char* options, const char* setUp, const char* marker, const char* refused) {
  if (std::system(("unshare " + std::string(options) + " true >/dev/null 2>&1").c_str()) != 0) GTEST_SKIP() << refused;
  const std::string self = TestProgramPath();
  ASSERT_FALSE(self.empty());
  // Appended piece by piece: g++ 12 sees an overflow in the chained operator+ that is not there.
  std::string command = "unshare ";
  command += options;
  command += " sh -c '";
  command += setUp;
  command += " && exec env ";
  command += marker;
  command += "=1 \"$0\" --gtest_filter=";
  command += CurrentTestFilter();
  command += "' ";
  command += ShellQuoted(self);
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

// Runs the current test case in a child process inside a fresh network
// namespace, with loopback up; the child's failures fail this test.
inline void RerunInOwnNetworkNamespace() {
  RerunInOwnNamespaces("-rn", "ip link set lo up", kInsideOwnNetnsMarker, kOwnNetnsRefused);
}

// Runs the current test case in a child process inside a fresh network
// namespace, as `stage` runs it there: the stage's program and its first
// arguments, which set the namespace up and then run the rest of their
// arguments (the test program), as tools/ scripts stage a try-out. The child's
// failures fail this test.
inline void RerunInOwnNetworkNamespaceThrough(const std::vector<std::string>& stage) {
  if (std::system("unshare -rn true >/dev/null 2>&1") != 0) GTEST_SKIP() << kOwnNetnsRefused;
  const std::string self = TestProgramPath();
  ASSERT_FALSE(self.empty());
  std::string command = "unshare -rn";
  for (const std::string& word : stage) command += " " + ShellQuoted(word);
  command += " env ";
  command += kInsideOwnNetnsMarker;
  command += "=1 " + ShellQuoted(self) + " --gtest_filter=" + CurrentTestFilter();
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

// The same for a test that needs a memory file system (/dev/shm) of its own,
// of this size (as mount's "size=" takes it), to fill or spoil as it likes
// (a mount namespace of its own).
inline constexpr char kOwnMemoryFileSystemMarker[] = "VELA_TEST_WITH_OWN_DEV_SHM";

inline bool WithOwnMemoryFileSystem() { return std::getenv(kOwnMemoryFileSystemMarker) != nullptr; }

inline void RerunWithOwnMemoryFileSystem(const std::string& size) {
  RerunInOwnNamespaces("-rm", ("mount -t tmpfs -o size=" + size + " tmpfs /dev/shm").c_str(),
                       kOwnMemoryFileSystemMarker,
                       "unshare -rm is refused here, so no memory file system of our own can be made; "
                       "this test never fills the one the machine shares");
}

}  // namespace vela_test
