// The words libvlc and libavformat say of a stream, which quote what a server
// or a stream sent, made one line to show: the first byte of the input is the
// bound, the rest the words. The line is valid UTF-8 without control
// characters, within the bound, and cleaning it again changes nothing.
#include <cstdint>
#include <string>
#include <string_view>

#include "VideoFailure.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t bound = data[0] * 4u;
  const std::string_view words(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string line = CleanLibraryText(words, bound);
  if (line.size() > bound) __builtin_trap();
  for (const char byte : line) {
    const auto value = static_cast<std::uint8_t>(byte);
    if (value < 0x20 || value == 0x7F) __builtin_trap();
  }
  if (CleanLibraryText(line, bound) != line) __builtin_trap();
  // The cause of a failure keeps such a line too.
  const VideoFailure failure = FailureOfLibvlcErrors({{"stream", std::string(words)}});
  if (failure.text.size() > 400 || CleanLibraryText(failure.text) != failure.text) __builtin_trap();
  return 0;
}
