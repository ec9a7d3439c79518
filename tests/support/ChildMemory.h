// Runs a piece of work in a child process of its own and reports how far the
// child's resident memory grew while it ran. A decoder that allocates and
// clears gigabytes shows here whoever allocated them (the code under test or a
// library under it), and a runaway cannot take the test program down with it.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

namespace vela::test {

struct ChildOutcome {
  bool ended = false;         // the child ended normally and reported
  bool result = false;        // what the work returned
  long residentGrowthKb = 0;  // peak resident memory over what the child started with
};

namespace detail {

// A "VmRSS:" or "VmHWM:" line of /proc/self/status, in kB.
inline long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::size_t length = std::strlen(field);
  while (std::getline(status, line)) {
    if (line.compare(0, length, field) == 0) return std::stol(line.substr(length));
  }
  return -1;
}

}  // namespace detail

inline ChildOutcome RunInChild(const std::function<bool()>& work) {
  std::fflush(nullptr);
  int channel[2];
  if (pipe(channel) != 0) return {};
  pid_t child = fork();
  if (child < 0) return {};
  if (child == 0) {
    close(channel[0]);
    // The peak so far belongs to the parent: start counting from now.
    std::ofstream("/proc/self/clear_refs") << "5";
    long before = detail::StatusKb("VmRSS:");
    ChildOutcome outcome{true, work(), 0};
    outcome.residentGrowthKb = detail::StatusKb("VmHWM:") - before;
    (void)!write(channel[1], &outcome, sizeof outcome);
    _exit(0);  // no destructors, no test framework, no leak report of the parent's objects
  }
  close(channel[1]);
  ChildOutcome outcome;
  if (read(channel[0], &outcome, sizeof outcome) != static_cast<ssize_t>(sizeof outcome)) outcome = {};
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) outcome.ended = false;
  return outcome;
}

}  // namespace vela::test
