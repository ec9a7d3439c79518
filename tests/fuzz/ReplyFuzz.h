// Shared by the reply fuzz targets: the first input byte chooses an export, the
// rest is the controller's reply body to every request that export makes.
// Nothing may crash, hang, leak or write past a record, whatever the reply.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Transport.h"
#include "VelaDll.h"

namespace vela::fuzz {

// Calls an export on a record followed by a guard; the export must never touch the guard.
template <class Record>
void CallGuarded(const std::function<int(Record*)>& call) {
  struct Guarded {
    Record record;
    unsigned char guard[64];
  };
  auto guarded = std::make_unique<Guarded>();
  std::memset(guarded.get(), 0x5C, sizeof(Guarded));
  call(&guarded->record);
  for (unsigned char byte : guarded->guard) {
    if (byte != 0x5C) __builtin_trap();
  }
}

// The library's session, opened once; the fake controller answers it, nothing is sent.
inline bool Connected() {
  static const bool connected = Vela_Connect("127.0.0.1", 80) == 1;
  return connected;
}

// Runs calls[data[0]] with data[1..] as every reply.
inline int RunWithReply(const std::uint8_t* data, std::size_t size, const std::vector<std::function<void()>>& calls) {
  if (!Connected() || size == 0 || calls.empty()) return 0;
  std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
  transport::SetFakeControllerForTesting(
      [&body](const char*, const std::string&, const std::string&, std::string& reply) {
        reply = body;
        return true;
      });
  calls[data[0] % calls.size()]();
  return 0;
}

}  // namespace vela::fuzz
