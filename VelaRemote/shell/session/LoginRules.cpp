#include "LoginRules.h"

#include <unistd.h>

#include <cwchar>
#include <iterator>

#include "AppState.h"
#include "GlobalHelpers.h"
#include "ShellServices.h"
#include "TcpConnect.h"

namespace {

// How long start-up and the log-in dialog wait for the controller to accept a connection.
constexpr int kReachTimeoutMs = 2000;

// Whether anything accepts connections at host:80. Opening the library's
// session exchanges nothing yet, so an absent controller would otherwise only
// show as a log-in refused without a reason.
bool ControllerAnswers(const char* host) {
  int fd = ConnectTcp(host, "80", kReachTimeoutMs);
  if (fd < 0) return false;
  close(fd);
  return true;
}

}  // namespace

bool ConnectController(const std::wstring& host) {
  char hostBuffer[16] = {};
  // A text that does not fit its buffer is not cut into another address.
  return WideToMultiByte(host, hostBuffer, sizeof hostBuffer, CP_ACP) && ControllerAnswers(hostBuffer) &&
         Vela_Connect(hostBuffer, 80) == 1;
}

bool LogInUser(const std::wstring& user, const std::wstring& password) {
  char userBuffer[512] = {};
  char passwordBuffer[512] = {};
  if (!WideToMultiByte(user, userBuffer, sizeof userBuffer, CP_ACP) ||
      !WideToMultiByte(password, passwordBuffer, sizeof passwordBuffer, CP_ACP)) {
    return false;
  }
  WaitCursor wait;
  S_USER_ROLE rights{};
  if (Vela_LogIn(userBuffer, passwordBuffer, &rights) != 1) return false;
  TheAppState().TakeLoginRights(rights);
  return true;
}

LoginVerdict ConnectAndLogIn(const std::wstring& host, const std::wstring& user, const std::wstring& password) {
  if (!ConnectController(host)) return LoginVerdict::kConnectFailed;
  return LogInUser(user, password) ? LoginVerdict::kLoggedIn : LoginVerdict::kRefused;
}

bool AutoLogin(const std::wstring& host, const std::wstring& user, const std::wstring& password) {
  LoginVerdict verdict = ConnectAndLogIn(host, user, password);
  if (verdict == LoginVerdict::kConnectFailed) Shell().ShowMessage(LoadResString(201));
  return verdict == LoginVerdict::kLoggedIn;
}

void RecordSession(const std::wstring& host, const std::wstring& user, const std::wstring& password,
                   const std::wstring& localAddress) {
  AppState& state = TheAppState();
  state.loginName = user;
  state.password = password;
  state.ConnectedFlag = 1;
  // Compared as text: "010.0.0.1" is not this PC even if it names the same address.
  state.g_bHostIsLocal = !localAddress.empty() && localAddress == host ? 1 : 0;
}

bool StartupLogin(const std::wstring& localAddress,
                  const std::function<std::optional<LoginDialogResult>()>& runDialog) {
  ShellServices& shell = Shell();
  if (shell.GetProfileInt(L"AutoLogin", 0) != 0) {
    LoginDialogResult stored{shell.GetProfileString(L"HostIp", L""), shell.GetProfileString(L"LoginName", L""),
                             shell.GetProfileString(L"Password", L"")};
    if (AutoLogin(stored.host, stored.user, stored.password)) {
      RecordSession(stored.host, stored.user, stored.password, localAddress);
      return true;
    }
  }
  std::optional<LoginDialogResult> chosen = runDialog();
  if (!chosen) return false;
  RecordSession(chosen->host, chosen->user, chosen->password, localAddress);
  return true;
}

std::wstring MainFrameTitle(const std::wstring& loginName) {
  return L"VLRemote " + GetProgramVersion() + L"(" + loginName + L")";
}

AboutTexts MakeAboutTexts() {
  AboutTexts texts;
  texts.caption = LoadResString(473) + L"VLRemote";
  texts.program = L"VLRemote " + GetProgramVersion();
  if (!RequireConnection()) return texts;
  texts.server = LoadResString(522);
  int version[4] = {};
  if (Vela_GetVersion(version) == 1) {
    wchar_t text[64];
    std::swprintf(text, std::size(text), L"V%d.%d.%d.%d", version[0], version[1], version[2], version[3]);
    texts.server += text;
  }
  texts.showTexts = true;
  return texts;
}
