// Percent-encoded names and texts as they come back from the controller. The
// first byte picks the ANSI code page; the rest is the text. Decoding never
// grows the text, and whatever is encoded decodes back to its UTF-8 form.
#include <cstdint>
#include <string>
#include <string_view>

#include "StringCodec.h"
#include "platform/TextCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const char* const kPages[] = {"UTF-8", "CP936", "CP1252"};
  platform::SetAnsiCodePage(kPages[data[0] % 3]);
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  CStringCodec codec;
  if (codec.UrlDecode(text).size() > text.size()) __builtin_trap();
  codec.UrlDecodeToAnsi(text);

  // White space travels as "+", which comes back as a blank.
  std::string expected = codec.AnsiToUtf8(text.substr(0, text.find('\0')));
  for (char& c : expected) {
    if (c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r') c = ' ';
  }
  if (codec.UrlDecode(codec.UrlEncode(text)) != expected) __builtin_trap();
  return 0;
}
