// The language restart of the real program: a driver process made of
// VelaRemote's application object logs in to the simulated controller,
// chooses 简体中文 once, and must come back as the same process, in Chinese,
// logged in again, its main window where it was, without meeting its own
// single-instance lock.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ControllerSim.h"
#include "TempFolder.h"

namespace {

using namespace std::chrono_literals;

// Waits for the child to end; false (and the child killed) when it takes longer than `limit`.
bool WaitForExit(pid_t child, std::chrono::seconds limit, int& status) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(child, &status, WNOHANG) == child) return true;
    std::this_thread::sleep_for(50ms);
  }
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  return false;
}

std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The value of " name=value" in a report line, up to the next blank.
std::string Field(const std::string& line, const std::string& name) {
  const std::size_t at = line.find(" " + name + "=");
  if (at == std::string::npos) return {};
  const std::size_t start = at + name.size() + 2;
  return line.substr(start, line.find(' ', start) - start);
}

}  // namespace

TEST(ProgramRestart, ChineseChosenOnceRestartsTheSameProcessLoggedInInChinese) {
  vela::test::ControllerSim sim;
  ASSERT_TRUE(sim.Start(80)) << "port 80 on a loopback address is needed";
  TempFolder home;
  std::filesystem::create_directories(home / "config/Corvina Vela Series");
  std::ofstream(home / "config/Corvina Vela Series/VelaRemote.ini")
      << "[Settings]\nAutoLogin=1\nHostIp=" << sim.Address() << "\nLoginName=admin\nPassword=admin\nLanguage=0\n";
  const std::filesystem::path report = home / "report.txt";

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("VELA_DRIVER_REPORT", report.c_str(), 1);
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    execl(VELA_RESTART_DRIVER_PROGRAM, VELA_RESTART_DRIVER_PROGRAM, nullptr);
    _exit(127);
  }
  int status = 0;
  ASSERT_TRUE(WaitForExit(child, 120s, status)) << "the driver did not end";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

  const std::vector<std::string> lives = Lines(report);
  ASSERT_EQ(lives.size(), 2u) << ::testing::PrintToString(lives);
  for (const std::string& life : lives) {
    EXPECT_EQ(Field(life, "pid"), std::to_string(child)) << life;
    EXPECT_EQ(Field(life, "started"), "1") << life;
    EXPECT_EQ(Field(life, "messages"), "0") << "no box, and no \"Existing procedures are in progress!\": " << life;
  }
  EXPECT_EQ(Field(lives[0], "category"), "Main_function");
  EXPECT_EQ(Field(lives[1], "category"), "主功能");
  EXPECT_EQ(Field(lives[1], "marker"), "0") << "descriptors above 2 do not outlive the restart";
  EXPECT_EQ(Field(lives[0], "frame"), "30,40,900,640") << "placed as the user left it";
  EXPECT_EQ(Field(lives[1], "frame"), Field(lives[0], "frame")) << "the main window comes back where it was";

  std::ifstream settings(home / "config/Corvina Vela Series/VelaRemote.ini");
  const std::string text((std::istreambuf_iterator<char>(settings)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Language=1"), std::string::npos) << text;
  EXPECT_EQ(sim.RequestsFor("Login").size(), 2u);
  EXPECT_EQ(sim.RequestsFor("Logout").size(), 2u) << "each life logs out as its window closes";
}
