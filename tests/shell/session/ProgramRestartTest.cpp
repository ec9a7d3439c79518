// What the restart leaves open: marked descriptors close at the next exec.
#include "ProgramRestart.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

TEST(ProgramRestart, OnlyTheStandardDescriptorsSurviveTheExec) {
  // The marking changes the whole process, so a child does it. Its exit code, 10 to 13, names the
  // step that failed.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) _exit(10);
    // Descriptor 77 normally leaves a gap above the pipe ends, so a walk that stopped at the first
    // closed number would miss it.
    const int high = dup2(pipeEnds[0], 77);
    if (!CloseDescriptorsOnExec()) _exit(11);
    for (int fd : {pipeEnds[0], pipeEnds[1], high}) {
      if ((fcntl(fd, F_GETFD) & FD_CLOEXEC) == 0) _exit(12);
    }
    for (int fd : {0, 1, 2}) {
      const int flags = fcntl(fd, F_GETFD);
      // Negative flags mean the descriptor is not open, which is accepted.
      if (flags >= 0 && (flags & FD_CLOEXEC) != 0) _exit(13);
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(ProgramRestart, RequestIsKeptUntilCleared) {
  EXPECT_FALSE(RestartRequested());
  RequestRestart();
  EXPECT_TRUE(RestartRequested());
  ClearRestartRequest();
  EXPECT_FALSE(RestartRequested());
}
