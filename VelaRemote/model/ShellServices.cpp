/*
 * Connects the model to its surroundings through one replaceable ShellServices pointer, and builds
 * on it the checks made before controller commands and the lines sent to the output pane. A
 * refused command goes from a check to ReportCommandNotSent, which sends its line synchronously;
 * the other log functions post theirs. All these lines get their time stamp from StampedLogLine,
 * at the moment of the call rather than when the frame shows them.
 */
#include "ShellServices.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "AppState.h"
#include "ControllerCalls.h"
#include "GlobalHelpers.h"

namespace {

class QuietShell final : public ShellServices {
 public:
  void ShowMessage(const std::wstring&) override {}
  void ShowMessageBox(const std::wstring&, MessageIcon) override {}
  bool AskYesNo(const std::wstring&, MessageIcon) override { return false; }
  void PostMainFrameNotify(MainFrameNotice) override {}
  void SendMainFrameNotify(MainFrameNotice) override {}
  void BeginWaitCursor() override {}
  void EndWaitCursor() override {}
  int GetProfileInt(std::wstring_view, int defaultValue) override { return defaultValue; }
  std::wstring GetProfileString(std::wstring_view, std::wstring_view defaultValue) override {
    return std::wstring(defaultValue);
  }
  bool WriteProfileInt(std::wstring_view, int) override { return false; }
  bool WriteProfileString(std::wstring_view, std::wstring_view) override { return false; }
  bool RemoveProfileValue(std::wstring_view) override { return false; }
};

QuietShell g_quietShell;
ShellServices* g_shell = &g_quietShell;

}  // namespace

ShellServices& Shell() { return *g_shell; }

void InstallShellServices(ShellServices* services) { g_shell = services ? services : &g_quietShell; }

bool RequireConnection() {
  // Tested first, so a user without a connection gets the message box and not also a line about an
  // unsent command.
  if (!TheAppState().ConnectedFlag) {
    Shell().ShowMessage(LoadResString(503));
    return false;
  }
  return ControllerTakesCommands();
}

bool ControllerTakesCommands() {
  const ControllerCalls& calls = ControllerCalls::Instance();
  // Both conditions must be clear; NoCallWaiting tests only the first, so a session can still be
  // ended while the controller is silent.
  if (!calls.Waiting() && !calls.NotAnswering()) return true;
  ReportCommandNotSent();
  return false;
}

bool NoCallWaiting() {
  if (!ControllerCalls::Instance().Waiting()) return true;
  ReportCommandNotSent();
  return false;
}

namespace {

// "[hh:mm:ss:mmm] " of the local time, then the message.
std::wstring StampedLogLine(std::wstring_view message, std::chrono::system_clock::time_point now) {
  using namespace std::chrono;
  const std::time_t seconds = system_clock::to_time_t(now);
  // The remainder keeps only the part within the second: 12345 ms gives 345.
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  ::localtime_r(&seconds, &local);
  wchar_t stamp[32];
  std::swprintf(stamp, std::size(stamp), L"[%02d:%02d:%02d:%03d] ", local.tm_hour, local.tm_min, local.tm_sec,
                static_cast<int>(millis));
  std::wstring line = stamp;
  line.append(message);
  return line;
}

}  // namespace

void ReportCommandNotSent() {
  // One click may refuse several calls; the operator reads one line for it.
  thread_local std::chrono::steady_clock::time_point lastReported;
  const auto now = std::chrono::steady_clock::now();
  // A zero time means nothing has been reported yet. The limit covers both reasons together, and a
  // suppressed call does not extend it: of refusals at 0, 0.6 and 1.2 seconds, the first and third
  // are reported.
  if (lastReported.time_since_epoch().count() != 0 && now - lastReported < std::chrono::seconds(1)) return;
  lastReported = now;
  // Refused while a call waits, or else while the controller does not answer.
  const unsigned why = ControllerCalls::Instance().Waiting() ? 621 : 622;
  Shell().SendMainFrameNotify(
      MainFrameNotice{MFN_LOG_ERROR, StampedLogLine(LoadResString(why), std::chrono::system_clock::now())});
}

void PostErrorLogLine(std::wstring_view message) { PostErrorLogLine(message, std::chrono::system_clock::now()); }

void PostErrorLogLine(std::wstring_view message, std::chrono::system_clock::time_point now) {
  // The time is a parameter so that a caller can stamp a line with the moment of the event instead
  // of the moment of posting.
  Shell().PostMainFrameNotify(MainFrameNotice{MFN_LOG_ERROR, StampedLogLine(message, now)});
}

void PostDebugLogLine(std::wstring_view message) {
  Shell().PostMainFrameNotify(
      MainFrameNotice{MFN_LOG_DEBUG, StampedLogLine(message, std::chrono::system_clock::now())});
}

void PostTransferFailure(const std::wstring& localPath, Transfer transfer, const std::wstring& why) {
  // `why` follows the exclamation mark directly, so any separator has to come with it.
  PostErrorLogLine(localPath + (transfer == Transfer::kUpload ? L"上传失败！" : L"下载失败！") + why);
}

void PostOversizedDownload(const std::wstring& localPath) {
  constexpr unsigned kOversizedFileText = 573;
  PostErrorLogLine(LoadResString(kOversizedFileText) + localPath);
}

// Read from the settings at each call, so a changed value takes effect at once; 0 is the answer
// when none is stored.
int ProfileLanguage() { return Shell().GetProfileInt(L"Language", 0); }
