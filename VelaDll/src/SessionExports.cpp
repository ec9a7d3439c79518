// The exports that are not controller commands: the session, the keep-alive,
// file transfer, the last-error text and the list-freeing function.
#include "Envelope.h"
#include "Transport.h"
#include "VelaDll.h"

using namespace vela;

VELA_API int Vela_Connect(const char *host, int port) {
  // Opening a session sends no request: 1 means that the host name was acceptable and the handle
  // was made, not that a controller answered. A port other than 80, 8000, 8080, 8088 or 9000 is
  // replaced by 80.
  return RunCommandWithoutError([&] { return transport::OpenSession(AnsiToUtf8(host), port) == 1; });
}

// Returns 1 in every case, since CloseSession has no other result and an exception, which must not
// reach a C caller, gives the same answer.
VELA_API int Vela_DisConnect(void) {
  try {
    return transport::CloseSession();
  } catch (...) {
    return 1;
  }
}

VELA_API int Vela_KeepAlive(void) {
  return RunCommandWithoutError([] {
    Json::Value reply;
    // A reply that parses but has no status counts as a failed heartbeat.
    return GetAndParse("HeartBeat", reply) && HasStatus(reply) && IsStatusOk(reply);
  });
}

VELA_API void Vela_GetLastErrorMsg(char **msg) {
  // The cast only fits the C signature; the text is const on this side, so callers are to read it
  // and not write to it.
  if (msg) *msg = const_cast<char *>(RefreshLastErrorAnsi());
}

VELA_API int Vela_UploadFile(const char *localPath, const char *remotePath) {
  return RunCommandWithoutError([&] { return transport::UploadFile(localPath, remotePath) == 1; });
}

VELA_API int Vela_DownloadFile(const char *remotePath, const char *localPath) {
  return RunCommandWithoutError([&] { return transport::DownloadFile(remotePath, localPath) == 1; });
}

VELA_API int Vela_DownloadFileWithin(const char* remotePath, const char* localPath, unsigned long long maxBytes,
                                     int* failure) {
  // Starting as refused gives the outcome a defined value even if the transfer throws before it
  // assigns one.
  transport::Download outcome = transport::Download::kRefused;
  const int arrived = RunCommandWithoutError([&] {
    outcome = transport::DownloadFileWithin(remotePath, localPath, maxBytes);
    return outcome == transport::Download::kArrived;
  });
  // On success `*failure` keeps the caller's value, so it means something only after a return of
  // 0.
  if (failure != nullptr && !arrived) {
    *failure = outcome == transport::Download::kTooLarge     ? DOWNLOAD_TOO_LARGE
               : outcome == transport::Download::kNotWritten ? DOWNLOAD_NOT_WRITTEN
                                                             : DOWNLOAD_REFUSED;
  }
  return arrived;
}

// One function under sixteen names: every list is a plain array from the same heap.
VELA_API void Vela_FreeComList(void *list) { FreeList(list); }

// Each alias is a second symbol for the same code, and the attribute needs its target defined in
// this same source file.
#define VELA_FREE_ALIAS(name) \
  VELA_EXTERN_C __attribute__((visibility("default"), alias("Vela_FreeComList"))) void name(void *list);
VELA_FREE_ALIAS(Vela_FreeDecoderList)
VELA_FREE_ALIAS(Vela_FreeDisplayModeList)
VELA_FREE_ALIAS(Vela_FreeFontList)
VELA_FREE_ALIAS(Vela_FreeIPCList)
VELA_FREE_ALIAS(Vela_FreeIpEncList)
VELA_FREE_ALIAS(Vela_FreeModalGroupList)
VELA_FREE_ALIAS(Vela_FreeModalList)
VELA_FREE_ALIAS(Vela_FreeOsdTextList)
VELA_FREE_ALIAS(Vela_FreeOsdTextScrollParaList)
VELA_FREE_ALIAS(Vela_FreeUsersList)
VELA_FREE_ALIAS(Vela_FreeVideoList)
VELA_FREE_ALIAS(Vela_FreeVideoModeList)
VELA_FREE_ALIAS(Vela_FreeVideoTreeList)
VELA_FREE_ALIAS(Vela_FreeWindowList)
VELA_FREE_ALIAS(Vela_FreeWindowRectList)
