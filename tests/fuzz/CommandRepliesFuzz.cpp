// The first byte chooses an export, the rest is the controller's reply body to
// every request that export makes. Nothing may crash, hang, leak or write past
// a record, whatever the reply.
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Transport.h"
#include "VelaDll.h"

namespace {

using Call = std::function<void()>;

template <class Record>
void CheckedCall(const std::function<int(Record*)>& call) {
  // A record with a guard after it: the export must never touch the guard.
  struct Guarded {
    Record record;
    unsigned char guard[64];
  } guarded;
  std::memset(&guarded, 0x5C, sizeof guarded);
  call(&guarded.record);
  for (unsigned char byte : guarded.guard) {
    if (byte != 0x5C) __builtin_trap();
  }
}

const std::vector<Call>& Calls() {
  static const std::vector<Call> calls = {
      [] { CheckedCall<S_USER_ROLE>([](S_USER_ROLE* role) { return Vela_LogIn("admin", "admin", role); }); },
      [] { CheckedCall<S_USER_ROLE>([](S_USER_ROLE* role) { return Vela_GetUserRole("admin", role); }); },
      [] {
        char(*list)[512] = nullptr;
        int count = 0;
        if (Vela_GetAllUsers(&list, &count) && count > 0) {
          for (int i = 0; i < count; ++i) {
            if (std::strlen(list[i]) >= 512) __builtin_trap();
          }
          Vela_FreeUsersList(list);
        }
      },
      [] { Vela_KeepAlive(); },
      [] { Vela_LogOut("admin"); },
      [] { Vela_ModifyPwd("admin", "a", "b"); },
      [] {
        char* message = nullptr;
        Vela_DeleteUser("admin");
        Vela_GetLastErrorMsg(&message);
        if (std::strlen(message) >= 1024) __builtin_trap();
      },
  };
  return calls;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool connected = [] {
    Vela_Connect("127.0.0.1", 80);  // no request leaves: the fake below answers
    return true;
  }();
  (void)connected;
  if (size == 0) return 0;
  std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
  vela::transport::SetFakeControllerForTesting(
      [&body](const char*, const std::string&, const std::string&, std::string& reply) {
        reply = body;
        return true;
      });
  const auto& calls = Calls();
  calls[data[0] % calls.size()]();
  return 0;
}
