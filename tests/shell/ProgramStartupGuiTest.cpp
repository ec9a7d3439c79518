// VelaRemote started as a user starts it, inside a network namespace of the
// test's own with the simulated controller on 127.0.0.1:80: its windows are
// found on the X display by their titles.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "OwnNetworkNamespace.h"
#include "TempFolder.h"

namespace {

using namespace std::chrono_literals;
using vela_test::ChildProcess;

std::string CommandOutput(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    pclose(pipe);
  }
  return output;
}

// How many windows of the display have a title that ends in this one (the
// main window's title follows the title of the view in front).
int WindowsTitled(const std::string& title) {
  std::string tree = CommandOutput("xwininfo -root -tree 2>/dev/null");
  std::string needle = title + "\":";
  int count = 0;
  for (std::size_t at = tree.find(needle); at != std::string::npos; at = tree.find(needle, at + 1)) ++count;
  return count;
}

bool WaitForWindows(const std::string& title, int count, std::chrono::seconds timeout = 20s) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (WindowsTitled(title) < count) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(100ms);
  }
  return true;
}

// The id of the first window of that title, for a screenshot.
std::string WindowId(const std::string& title) {
  std::string tree = CommandOutput("xwininfo -root -tree 2>/dev/null");
  std::size_t at = tree.find(title + "\":");
  if (at == std::string::npos) return {};
  std::size_t start = tree.rfind("0x", at);
  return tree.substr(start, tree.find(' ', start) - start);
}

const std::string kMainTitle = "VLRemote V1.2.3.4(admin)";

}  // namespace

TEST(ProgramStartup, StoredLogInOpensTheMainWindowAndASecondCopyIsRefused) {
  if (!vela_test::InsideOwnNetworkNamespace()) {
    vela_test::RerunInOwnNetworkNamespace();
    return;
  }
  TempFolder home;
  std::filesystem::create_directories(home / "config/Corvina Vela Series");
  std::ofstream(home / "config/Corvina Vela Series/VelaRemote.ini")
      << "[Settings]\nAutoLogin=1\nHostIp=127.0.0.1\nLoginName=admin\nPassword=admin\n";
  // A copy of the program under another file name.
  std::filesystem::copy_file(VELA_REMOTE_PROGRAM, home / "VelaRemoteCopy");
  const std::vector<std::string> environment = {
      "XDG_CONFIG_HOME=" + (home / "config").string(), "XDG_DATA_HOME=" + (home / "data").string(),
      "ASAN_OPTIONS=detect_leaks=0"};

  // What a crashed copy left half done in the program's folders, long ago,
  // beside one just made and one a running process (this one) still writes.
  const std::filesystem::path data = home / "data/Aviary-Series";
  std::filesystem::create_directories(data / "Modals/Group1");
  const std::vector<std::filesystem::path> stale = {data / "Modals/Group1/.tmp.999999.3",
                                                    data / "Modals/Group1/m 1.ziv.fetched",
                                                    home / "config/Corvina Vela Series/.tmp.999999.4"};
  const std::filesystem::path fresh = data / "Modals/Group1/m 2.ziv.fetched";
  const std::filesystem::path held = data / (".tmp." + std::to_string(::getpid()) + ".1");
  const timespec longAgo[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
  for (const std::filesystem::path& file : {stale[0], stale[1], stale[2], fresh, held}) {
    std::ofstream(file) << "half";
    if (file != fresh) ::utimensat(AT_FDCWD, file.c_str(), longAgo, 0);
  }
  const int holding = ::open(held.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(holding, LOCK_EX), 0);

  ChildProcess simulator({VELA_CONTROLLER_SIM_PROGRAM, "--address", "127.0.0.1", "--port", "80"}, {});
  std::this_thread::sleep_for(300ms);
  ChildProcess first({VELA_REMOTE_PROGRAM}, environment);
  ASSERT_TRUE(WaitForWindows(kMainTitle, 1)) << CommandOutput("xwininfo -root -tree");
  for (const std::filesystem::path& file : stale) EXPECT_FALSE(std::filesystem::exists(file)) << file;
  EXPECT_TRUE(std::filesystem::exists(fresh)) << "maybe another copy's work in progress";
  EXPECT_TRUE(std::filesystem::exists(held)) << "a running process's work in progress";
  ::close(holding);
  std::this_thread::sleep_for(1500ms);  // drawn once
  CommandOutput("import -window " + WindowId(kMainTitle) + " " VELA_TEST_BINARY_DIR "/main-window.png");
  EXPECT_TRUE(std::filesystem::exists(home / "data/Aviary-Series/Modals/Group1")) << "the data folder was made";

  // The same program again: its message box, and no second main window.
  ChildProcess second({VELA_REMOTE_PROGRAM}, environment);
  ASSERT_TRUE(WaitForWindows("VLRemote", 1)) << CommandOutput("xwininfo -root -tree");
  EXPECT_EQ(WindowsTitled(kMainTitle), 1);
  EXPECT_TRUE(second.Running()) << "waiting for the user to read the box";

  // Under another file name it starts and logs in beside the first.
  ChildProcess copy({(home / "VelaRemoteCopy").string()}, environment);
  EXPECT_TRUE(WaitForWindows(kMainTitle, 2)) << CommandOutput("xwininfo -root -tree");
}
