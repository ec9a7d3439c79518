// xclip holding a text on the X clipboard until the object goes: how a test
// puts text there as another program of the desktop would, for a paste.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace vela_test {

class ClipboardOwner {
 public:
  explicit ClipboardOwner(const std::string& text) {
    int input[2];
    if (pipe(input) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(input[0], STDIN_FILENO);
      close(input[0]);
      close(input[1]);
      // It tells of every request it serves; the test has no use for that.
      const int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, STDOUT_FILENO);
      dup2(quiet, STDERR_FILENO);
      // In the foreground, so that the process started is the one that serves and is stopped.
      execlp("xclip", "xclip", "-quiet", "-selection", "clipboard", "-i", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(input[0]);
    if (write(input[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) pid_ = -1;
    close(input[1]);
  }
  ClipboardOwner(const ClipboardOwner&) = delete;
  ClipboardOwner& operator=(const ClipboardOwner&) = delete;
  ~ClipboardOwner() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  bool Started() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};

}  // namespace vela_test
