// A program the test starts as a user would, with variables added to its
// environment and, when given, its standard output and error going to a file;
// ended (SIGTERM, then SIGKILL) when the object goes unless it ended before.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace vela_test {

class ChildProcess {
 public:
  ChildProcess(const std::vector<std::string>& command, const std::vector<std::string>& environment,
               const std::string& outputFile = {}) {
    pid_ = fork();
    if (pid_ == 0) {
      for (const std::string& variable : environment) putenv(const_cast<char*>(variable.c_str()));
      if (!outputFile.empty()) {
        int fd = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) {
          dup2(fd, STDOUT_FILENO);
          dup2(fd, STDERR_FILENO);
          close(fd);
        }
      }
      std::vector<char*> argv;
      for (const std::string& part : command) argv.push_back(const_cast<char*>(part.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() {
    if (pid_ <= 0 || status_) return;
    kill(pid_, SIGTERM);
    if (!WaitForExit(std::chrono::seconds(1))) {
      kill(pid_, SIGKILL);
      WaitForExit(std::chrono::seconds(10));
    }
  }

  pid_t Pid() const { return pid_; }
  bool Running() { return !Reap(); }
  // The wait status (as waitpid gives it) once it has ended within the time.
  std::optional<int> WaitForExit(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!Reap() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return status_;
  }
  // The same, for as long as the program keeps working towards its end: it may
  // spend `idle` at a time neither running nor waiting for a processor (a
  // thread it joins waiting for a socket, say), and `bound` in all. On a
  // loaded machine a program takes many times longer to end than on a quiet
  // one (a sanitizer's leak check, threads joined), but it runs or waits for a
  // processor all along; one that hangs is idle.
  std::optional<int> WaitForExitWhileWorking(std::chrono::seconds idle, std::chrono::seconds bound) {
    const auto start = std::chrono::steady_clock::now();
    auto lastWork = start;
    long long lastTicks = -1;
    while (!Reap()) {
      const auto now = std::chrono::steady_clock::now();
      const long long ticks = ProcessorTicks();
      if (ticks != lastTicks || AnyThreadRunnable()) lastWork = now;
      lastTicks = ticks;
      if (now - start >= bound || now - lastWork >= idle) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return status_;
  }

 private:
  // The processor time its threads took so far, in clock ticks; -1 once it is gone.
  long long ProcessorTicks() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return -1;
    // After the name in parentheses: state, then the fields up to utime (14th) and stime (15th).
    const std::size_t end = line.rfind(')');
    if (end == std::string::npos) return -1;
    std::istringstream fields(line.substr(end + 2));
    std::string field;
    long long ticks = 0;
    for (int number = 3; number <= 15 && fields >> field; ++number) {
      if (number >= 14) ticks += std::atoll(field.c_str());
    }
    return ticks;
  }
  // Whether one of its threads runs or waits for a processor.
  bool AnyThreadRunnable() const {
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid_) + "/task", error)) {
      std::ifstream in(task.path() / "stat");
      std::string line;
      if (!std::getline(in, line)) continue;
      const std::size_t end = line.rfind(')');
      if (end != std::string::npos && end + 2 < line.size() && line[end + 2] == 'R') return true;
    }
    return false;
  }

  bool Reap() {
    if (status_) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
    status_ = status;
    return true;
  }

  pid_t pid_ = -1;
  std::optional<int> status_;
};

}  // namespace vela_test
