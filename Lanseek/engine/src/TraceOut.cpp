#include "lanseek/TraceOut.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace lanseek {

void TraceOut(const char* format, ...) {
  if (std::getenv("LANSEEK_TRACE") == nullptr) return;
  constexpr char kPrefix[] = "Lanseek: ";
  char line[sizeof kPrefix - 1 + 1024 + 1];
  std::memcpy(line, kPrefix, sizeof kPrefix - 1);
  char* text = line + sizeof kPrefix - 1;
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, 1024, format, args);
  va_end(args);
  // One line per call, whatever line breaks the text carries.
  std::size_t length = std::strlen(text);
  while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r')) --length;
  for (std::size_t i = 0; i < length; ++i) {
    if (text[i] == '\n' || text[i] == '\r') text[i] = ' ';
  }
  text[length++] = '\n';
  // One write, so lines of different threads do not mix.
  ssize_t ignored = write(STDERR_FILENO, line, static_cast<std::size_t>(text + length - line));
  (void)ignored;
}

}  // namespace lanseek
