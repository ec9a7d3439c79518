// What the wall model needs of the program around it, without knowing any
// widget: message boxes, notices posted or sent to the main frame, the wait
// cursor and the program settings (the registry base "Settings"). The program installs
// its implementation at start-up; until then, and in tests that install none,
// a quiet stand-in drops messages and notices (as a message to a main window
// that does not exist yet is lost), answers every question No and every
// setting with its default.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "MainFrameNotify.h"

// The icon of a message box.
enum class MessageIcon { None, Information, Warning, Error, Question };

class ShellServices {
 public:
  virtual ~ShellServices() = default;

  // A modal message box with an OK button and the program's caption.
  virtual void ShowMessage(const std::wstring& text) = 0;
  // The same with an icon, owned by the window the user is working in (a
  // dialog that checks its input keeps the message above it).
  virtual void ShowMessageBox(const std::wstring& text, MessageIcon icon) = 0;
  // A modal question with Yes and No buttons; true for Yes. Closing the box
  // any other way answers No.
  virtual bool AskYesNo(const std::wstring& text, MessageIcon icon) = 0;
  // Queues the notice for the main frame; never waits for it to be handled.
  virtual void PostMainFrameNotify(MainFrameNotice notice) = 0;
  // Hands the notice to the main frame and returns only once the frame has
  // handled it: at once on the user-interface thread, and from any other
  // thread by waiting for the user-interface thread to have handled it. Both
  // this and the post go to the same handler.
  virtual void SendMainFrameNotify(MainFrameNotice notice) = 0;
  virtual void BeginWaitCursor() = 0;
  virtual void EndWaitCursor() = 0;

  virtual int GetProfileInt(std::wstring_view name, int defaultValue) = 0;
  virtual std::wstring GetProfileString(std::wstring_view name, std::wstring_view defaultValue) = 0;
  virtual bool WriteProfileInt(std::wstring_view name, int value) = 0;
  virtual bool WriteProfileString(std::wstring_view name, std::wstring_view value) = 0;
  // Takes the value out of the settings; true when it is gone (or never was).
  virtual bool RemoveProfileValue(std::wstring_view name) = 0;
};

// The installed services, or the quiet stand-in.
ShellServices& Shell();
// Installs `services` (not owned); null goes back to the quiet stand-in.
void InstallShellServices(ShellServices* services);

// The wait cursor for the life of the object.
class WaitCursor {
 public:
  WaitCursor() { Shell().BeginWaitCursor(); }
  ~WaitCursor() { Shell().EndWaitCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// The test that every operation talking to the controller makes first: true
// while connected and the controller takes commands (below); without a
// connection the user is told to log in again (string 503) and the answer is
// false.
bool RequireConnection();

// Whether a command that needs the controller may go now: not while this
// thread waits for a call (the command came in through the input that a
// waiting call lets through, or from a window opened meanwhile), nor while the
// controller is not answering (ControllerCalls.h). Then the output pane says
// the command was not sent, and the answer is false. A command asks before it
// changes anything it would send.
bool ControllerTakesCommands();
// For the commands that begin or end a session (connect, change user,
// disconnect): only that no call waits; the controller not answering is when
// they are wanted. False (and the line) while one waits.
bool NoCallWaiting();
// The line that says so, handled at once (a posted line would wait for the
// call); the same line again within a second is not repeated.
void ReportCommandNotSent();

// Posts MFN_LOG_ERROR with one log line: "[hh:mm:ss:mmm] " of the local time
// followed by `message`, for the "Error" tab of the output pane.
void PostErrorLogLine(std::wstring_view message);
// The same with the time of the line given.
void PostErrorLogLine(std::wstring_view message, std::chrono::system_clock::time_point when);
// Posts MFN_LOG_DEBUG with such a line, for the "Debug" tab: the program's
// own log (what the video libraries say). Any thread may post.
void PostDebugLogLine(std::wstring_view message);

// The log line of a file that did not reach the controller or did not come
// from it: the local path followed by "上传失败！" (upload) or "下载失败！"
// (download), whichever way it travelled, then why.
enum class Transfer { kUpload, kDownload };
void PostTransferFailure(const std::wstring& localPath, Transfer transfer, const std::wstring& why);
// The log line of a download stopped because the file passed the size of any
// real file of its kind (string 573 followed by the local path).
void PostOversizedDownload(const std::wstring& localPath);

// The program setting "Language": 0 English, 1 Chinese.
int ProfileLanguage();
