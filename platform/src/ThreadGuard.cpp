#include "platform/ThreadGuard.h"

#include <unistd.h>

#include <cstdio>

namespace platform {

void ReportDroppedException(const char* where, const char* what) noexcept {
  char line[512];
  int length = std::snprintf(line, sizeof line, "%s: %s, dropped\n", where, what);
  if (length < 0) return;
  // A longer text is cut; the line still ends as one.
  if (static_cast<std::size_t>(length) >= sizeof line) {
    length = sizeof line - 1;
    line[length - 1] = '\n';
  }
  ssize_t ignored = write(STDERR_FILENO, line, static_cast<std::size_t>(length));
  (void)ignored;
}

}  // namespace platform
