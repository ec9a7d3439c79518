/*
 * Keeps a process-wide restart request and replaces the running program with a fresh start of its
 * own file through execv. Open descriptors would survive that, so those above 2 are first marked
 * close-on-exec; if they cannot be listed, no exec is tried.
 */
#include "ProgramRestart.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace {

bool g_restartRequested = false;

}  // namespace

void RequestRestart() { g_restartRequested = true; }
bool RestartRequested() { return g_restartRequested; }
void ClearRestartRequest() { g_restartRequested = false; }

bool CloseDescriptorsOnExec() {
  DIR* folder = opendir("/proc/self/fd");
  if (!folder) return false;
  const int own = dirfd(folder);
  while (dirent* entry = readdir(folder)) {
    char* end = nullptr;
    const long fd = std::strtol(entry->d_name, &end, 10);
    // Passes over "." and "..", which are not numbers, and the descriptor of the listing itself,
    // which closedir closes.
    if (*end != '\0' || end == entry->d_name || fd <= 2 || fd == own) continue;
    const int flags = fcntl(static_cast<int>(fd), F_GETFD);
    if (flags >= 0) fcntl(static_cast<int>(fd), F_SETFD, flags | FD_CLOEXEC);
  }
  closedir(folder);
  return true;
}

void RestartProgram(const std::vector<std::string>& arguments) {
  // Marked rather than closed, so that a failed exec leaves a process that can still end cleanly.
  if (!CloseDescriptorsOnExec()) return;
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  execv("/proc/self/exe", argv.data());
}
