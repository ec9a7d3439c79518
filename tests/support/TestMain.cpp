#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// The program's settings and files (ziv.ini, layouts, captions) go under the
// user's data folder; a test program gets a fresh one of its own, so that no
// run sees what an earlier one left and the user's own folder stays untouched.
// Copies of the program it starts (death tests, reruns in a network namespace)
// share its folder. The folder to remove at the end; empty for such a copy.
constexpr char kPrivateHome[] = "VELA_TEST_PRIVATE_HOME";

std::filesystem::path MakePrivateHome() {
  if (std::getenv(kPrivateHome) != nullptr) return {};
  std::string pattern = (std::filesystem::temp_directory_path() / "vela-test-home-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return {};
  const std::filesystem::path home = pattern;
  ::setenv(kPrivateHome, home.c_str(), 1);
  ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  ::unsetenv("VELA_DATA_DIR");
  return home;
}

}  // namespace

int main(int argc, char** argv) {
  // A peer that closes its socket must fail a send, not kill the test program.
  std::signal(SIGPIPE, SIG_IGN);
  const std::filesystem::path home = MakePrivateHome();
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  std::error_code ignored;
  if (!home.empty()) std::filesystem::remove_all(home, ignored);
  return result;
}
