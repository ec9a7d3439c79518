// One copy per program file name.
#include "SingleInstance.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "FakeShell.h"
#include "TempFolder.h"

TEST(SingleInstance, ASecondCopyUnderTheSameNameIsRefused) {
  TempFolder config;
  setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
  FakeShell shell;

  // Another process holds the program's lock until told to go.
  int release[2];
  int ready[2];
  ASSERT_EQ(pipe(release), 0);
  ASSERT_EQ(pipe(ready), 0);
  pid_t other = fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    // The claim lasts as long as held does. The child therefore blocks on the release pipe before
    // it ends, and _exit runs no destructors, so the process ending is what frees the name.
    auto held = ClaimSingleInstance("VelaRemote");
    char byte = held ? 1 : 0;
    (void)!write(ready[1], &byte, 1);
    (void)!read(release[0], &byte, 1);
    _exit(held ? 0 : 1);
  }
  char claimed = 0;
  // Blocks until the child has tried its claim, so the refusal below cannot race with it.
  ASSERT_EQ(read(ready[0], &claimed, 1), 1);
  ASSERT_EQ(claimed, 1);

  EXPECT_EQ(ClaimSingleInstance("VelaRemote"), nullptr);
  EXPECT_EQ(shell.messages, std::vector<std::wstring>{L"Existing procedures are in progress!\n\n"});
  EXPECT_NE(ClaimSingleInstance("VelaRemote-copy"), nullptr) << "another file name may run beside it";

  (void)!write(release[1], "x", 1);
  int status = 0;
  // The child must be gone before the name is claimed again, or the last check could still find it
  // taken.
  waitpid(other, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_NE(ClaimSingleInstance("VelaRemote"), nullptr) << "free again once the first copy ended";
  unsetenv("XDG_CONFIG_HOME");
}
