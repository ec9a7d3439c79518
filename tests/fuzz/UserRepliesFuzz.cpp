// Replies to the log-in, user and keep-alive commands.
#include "ReplyFuzz.h"

using vela::fuzz::CallGuarded;

namespace {

const std::vector<std::function<void()>> kCalls = {
    [] { CallGuarded<S_USER_ROLE>([](S_USER_ROLE* role) { return Vela_LogIn("admin", "admin", role); }); },
    [] { CallGuarded<S_USER_ROLE>([](S_USER_ROLE* role) { return Vela_GetUserRole("admin", role); }); },
    [] {
      char(*list)[512] = nullptr;
      int count = 0;
      // The list is walked and released only when the call succeeds with at least one user. Each
      // 512-byte slot may hold up to 511 characters.
      if (Vela_GetAllUsers(&list, &count) && count > 0) {
        for (int i = 0; i < count; ++i) {
          if (strnlen(list[i], 512) >= 512) __builtin_trap();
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
      // Asked after the deletion, so the message is read in the state that command left, whether
      // it worked or not. The pointer must be set even then.
      Vela_GetLastErrorMsg(&message);
      if (strnlen(message, 1024) >= 1024) __builtin_trap();
    },
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return vela::fuzz::RunWithReply(data, size, kCalls);
}
