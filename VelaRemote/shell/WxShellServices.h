// The program's side of ShellServices: wx message boxes, notices posted or
// sent to the main frame (safe from any thread, as MainFrameNotifyEvent), the
// busy cursor, and the settings store standing in for the registry key
// "Corvina Vela Series", base "Settings".
#pragma once

#include <wx/event.h>
#include <wx/weakref.h>

#include <memory>

#include "OpenModalDialogs.h"
#include "ShellServices.h"
#include "platform/SettingsStore.h"

class WxShellServices : public ShellServices {
 public:
  explicit WxShellServices(std::unique_ptr<platform::SettingsStore> settings);

  void ShowMessage(const std::wstring& text) override;
  void ShowMessageBox(const std::wstring& text, MessageIcon icon) override;
  bool AskYesNo(const std::wstring& text, MessageIcon icon) override;
  // Lost when there is no main frame yet, as a message to a missing window is.
  void PostMainFrameNotify(MainFrameNotice notice) override;
  // Handled by the main frame before it returns; lost without a main frame.
  void SendMainFrameNotify(MainFrameNotice notice) override;
  void BeginWaitCursor() override;
  void EndWaitCursor() override;
  int GetProfileInt(std::wstring_view name, int defaultValue) override;
  std::wstring GetProfileString(std::wstring_view name, std::wstring_view defaultValue) override;
  bool WriteProfileInt(std::wstring_view name, int value) override;
  bool WriteProfileString(std::wstring_view name, std::wstring_view value) override;
  bool RemoveProfileValue(std::wstring_view name) override;

  // The window that notices go to; forgotten when it is destroyed.
  void SetMainFrame(wxEvtHandler* frame) { mainFrame_ = frame; }

 private:
  std::unique_ptr<platform::SettingsStore> settings_;
  wxWeakRef<wxEvtHandler> mainFrame_;
  // Message boxes belong to the modal dialog open when they show.
  OpenModalDialogs modalDialogs_;
};

// What the program does while it waits for a call to the controller
// (ControllerCalls.h): it repaints and runs its window timers, and once the
// answer is late (`answerLate`) it takes the operator's input too; the input
// before that, and the events posted meanwhile, wait until the call has ended.
// Nothing outside the event loop (start-up's first log-in).
void KeepWindowsGoingDuringCall(bool answerLate);
