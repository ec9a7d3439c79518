/*
 * Runs a Python FTP server script as a child process and gives a test access to its root folder
 * and log. Start() spawns the child and waits on a pipe for its "ready" line; only then is pid_
 * set, which Stop() uses to kill and reap it. The folder belongs to the object and not to the
 * child, so files and log can still be read after Stop(). Log() and Commands() read the log file
 * afresh, from the offset ClearLog() last stored.
 */
#include "FtpTestServer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>

#include "OwnNetworkNamespace.h"

extern char** environ;

namespace vela::test {
namespace {

constexpr char kInterpreter[] = "/usr/bin/python3";
// The exit code that tells a refused port from other failures; the script must use the same
// number.
constexpr int kPortRefusedExit = 13;
constexpr auto kStartTimeout = std::chrono::seconds(20);

// kEnded also stands for a read error and kSilent for a failed poll; Start() kills the child only
// for kSilent.
enum class ReadyState { kReady, kEnded, kSilent };

// Reads the child's output until it says "ready", closes it or the time is up.
ReadyState WaitUntilReady(int fd) {
  // Set once, so that output trickling in without "ready" cannot prolong the wait.
  const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
  std::string output;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Also keeps a negative time from poll(), which would take it as no limit.
    if (left.count() <= 0) return ReadyState::kSilent;
    pollfd waiting{fd, POLLIN, 0};
    const int ready = ::poll(&waiting, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return ReadyState::kSilent;
    char chunk[256];
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return ReadyState::kEnded;
    // One read may hold only part of the line: "rea" and then "dy\n" match only when joined.
    output.append(chunk, static_cast<std::size_t>(got));
    if (output.find("ready\n") != std::string::npos) return ReadyState::kReady;
  }
}

}  // namespace

FtpTestServer::FtpTestServer() : root_(folder_ / "root"), log_(folder_ / "ftp.log") {
  std::filesystem::create_directories(root_);
}

FtpTestServer::~FtpTestServer() { Stop(); }

FtpTestServer::StartResult FtpTestServer::Start(const std::string& address, int port, int throttleBytesPerSecond,
                                                Listing listing) {
  Stop();
  address_ = address;
  int output[2];
  // Both ends close in the child at exec; the copy that adddup2 makes on its standard output lacks
  // the flag and stays open.
  if (::pipe2(output, O_CLOEXEC) != 0) return StartResult::kFailed;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  // These strings need names because argv keeps only pointers into them, which must hold until
  // posix_spawn() returns.
  const std::string script = VELA_FTP_SERVER_SCRIPT;
  const std::string portText = std::to_string(port);
  const std::string throttle = std::to_string(throttleBytesPerSecond);
  const std::string root = root_.string();
  const std::string log = log_.string();
  // -E: the test's environment may name another Python's folders.
  std::vector<const char*> argv = {kInterpreter, "-E",        script.c_str(), address.c_str(), portText.c_str(),
                                   root.c_str(), log.c_str(), "--throttle",   throttle.c_str()};
  if (listing == Listing::kRefused) argv.push_back("--no-listing");
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = ::posix_spawn(&pid, kInterpreter, &actions, nullptr, const_cast<char**>(argv.data()), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(output[1]);
  if (spawned != 0) {
    ::close(output[0]);
    return StartResult::kFailed;
  }
  // The parent's own write end is closed by now; otherwise read() would see no end of file when
  // the child exits early.
  const ReadyState state = WaitUntilReady(output[0]);
  ::close(output[0]);
  if (state == ReadyState::kReady) {
    pid_ = pid;
    return StartResult::kStarted;
  }
  // A server that closed its output is on its way out with its exit code; one that said nothing in time is ended.
  if (state == ReadyState::kSilent) ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child ended by SIGKILL has no exit code, so it counts as kFailed.
  const bool refused = WIFEXITED(status) && WEXITSTATUS(status) == kPortRefusedExit;
  return refused ? StartResult::kPortRefused : StartResult::kFailed;
}

void FtpTestServer::Stop() {
  // Besides sparing a needless call, this keeps -1 from kill(), where it addresses every process
  // we may signal.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  // The system may reuse a reaped pid, so a second Stop() must not signal it.
  pid_ = -1;
}

std::string FtpTestServer::ReadFile(const std::filesystem::path& relative) const {
  // The path must be relative: operator/ drops root_ when its right side is absolute.
  return TempFolder::Read(root_ / relative);
}

bool FtpTestServer::HasFile(const std::filesystem::path& relative) const {
  return std::filesystem::is_regular_file(root_ / relative);
}

void FtpTestServer::PutFile(const std::filesystem::path& relative, std::string_view bytes) const {
  const std::filesystem::path file = root_ / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string FtpTestServer::Log() const { return TempFolder::Read(log_).substr(logStart_); }

std::vector<std::string> FtpTestServer::Commands() const {
  // pyftpdlib logs each received line as "<peer>-[<user>] <- <line>".
  static constexpr std::string_view kReceived = "] <- ";
  std::vector<std::string> commands;
  // Held in a local because each `line` is a view into it.
  const std::string log = Log();
  std::size_t start = 0;
  while (start < log.size()) {
    std::size_t end = log.find('\n', start);
    // A last line without a newline still counts; start then passes the size and ends the loop.
    if (end == std::string::npos) end = log.size();
    const std::string_view line(log.data() + start, end - start);
    const std::size_t mark = line.find(kReceived);
    if (mark != std::string_view::npos) commands.emplace_back(line.substr(mark + kReceived.size()));
    start = end + 1;
  }
  return commands;
}

// Only the offset moves; the file stays as the server writes it.
void FtpTestServer::ClearLog() { logStart_ = TempFolder::Read(log_).size(); }

bool StartFtpServerOrRerun(FtpTestServer& server, const std::string& address) {
  switch (server.Start(address)) {
    case FtpTestServer::StartResult::kStarted: return true;
    case FtpTestServer::StartResult::kPortRefused:
      // Without this check a port refused inside the namespace would start one rerun within
      // another, without end.
      if (vela_test::InsideOwnNetworkNamespace()) {
        ADD_FAILURE() << "port 21 is refused even in a network namespace of our own";
      } else {
        vela_test::RerunInOwnNetworkNamespace();
      }
      return false;
    case FtpTestServer::StartResult::kFailed: break;
  }
  ADD_FAILURE() << "the FTP test server did not start on " << address << ":21 (see its output above)";
  return false;
}

}  // namespace vela::test
