// The log-in rules of start-up and of the log-in dialog, free of widgets:
// connecting and logging in, what a successful log-in records, and the texts
// the program shows around it. The discovery messages live in the model.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "VelaDll.h"

enum class LoginVerdict {
  kLoggedIn,
  kConnectFailed,  // nothing accepts connections at the address, or Vela_Connect refused it
  kRefused,        // the controller refused the log-in (see Vela_GetLastErrorMsg)
};

// Vela_Connect to host (its text in a 16-byte buffer) at port 80, once
// something accepts connections there.
bool ConnectController(const std::wstring& host);
// Vela_LogIn with user and password in 512-byte buffers, under the wait
// cursor. A log-in records the rights (and with them the FTP device mode) in
// the application state.
bool LogInUser(const std::wstring& user, const std::wstring& password);
// Both of the above.
LoginVerdict ConnectAndLogIn(const std::wstring& host, const std::wstring& user, const std::wstring& password);

// The automatic log-in of start-up: a host that cannot be reached is reported
// once ("Connect host error!"); a refused log-in silently falls back to the dialog.
bool AutoLogin(const std::wstring& host, const std::wstring& user, const std::wstring& password);

// After a log-in: records the session in the application state (user,
// password, connected, host-is-local when the host is this PC's address as text).
void RecordSession(const std::wstring& host, const std::wstring& user, const std::wstring& password,
                   const std::wstring& localAddress);

struct LoginDialogResult {
  std::wstring host;
  std::wstring user;
  std::wstring password;
};

// The log-in of start-up: automatic with the stored "HostIp", "LoginName" and
// "Password" when "AutoLogin" is set; otherwise, or when that failed, the
// log-in dialog (`runDialog`, nothing when cancelled). On success the session
// is recorded (RecordSession); false when the dialog was cancelled.
bool StartupLogin(const std::wstring& localAddress, const std::function<std::optional<LoginDialogResult>()>& runDialog);

// "VLRemote V1.2.3.4(admin)".
std::wstring MainFrameTitle(const std::wstring& loginName);

// The texts of the About box.
struct AboutTexts {
  std::wstring caption;    // "About VLRemote"
  std::wstring program;    // "VLRemote V1.2.3.4"
  std::wstring server;     // "Server version: V3.1.0.7"; only the label when the query failed
  bool showTexts = false;  // false without a connection: the box opens empty
};
// Without a connection the user is told to log in again first (string 503).
AboutTexts MakeAboutTexts();
