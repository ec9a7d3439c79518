// Datagrams on the discovery port: any bytes, from anyone on the LAN. They are
// read without fault; an answer always becomes "<address> <name>" for the list.
#include <cstdint>

#include "DiscoveryMessages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::optional<discovery::Answer> answer = discovery::ParseAnswer(data, size);
  if (answer && answer->entryText.find(L' ') == std::wstring::npos) __builtin_trap();
  return 0;
}
