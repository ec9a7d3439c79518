#include "WxShellServices.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/msgdlg.h>
#include <wx/thread.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "MainFrameNotifyEvent.h"
#include "resources/InterfaceTexts.h"

WxShellServices::WxShellServices(std::unique_ptr<platform::SettingsStore> settings) : settings_(std::move(settings)) {
  settings_->SetRegistryBase(L"Settings");
}

namespace {

wxString ButtonText(std::wstring_view english) {
  const std::wstring_view text = resources::InLanguage(english);
  return wxString(text.data(), text.size());
}

long IconStyle(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information: return wxICON_INFORMATION;
    case MessageIcon::Warning: return wxICON_WARNING;
    case MessageIcon::Error: return wxICON_ERROR;
    case MessageIcon::Question: return wxICON_QUESTION;
    case MessageIcon::None: break;
  }
  return wxICON_NONE;
}

// The window the user works in: the modal dialog open now, else the window
// that holds the focus, else the active window, else the main window.
wxWindow* MessageOwner(const OpenModalDialogs& modalDialogs) {
  if (wxWindow* modal = modalDialogs.Innermost()) return modal;
  if (wxWindow* focus = wxWindow::FindFocus()) return wxGetTopLevelParent(focus);
  if (wxWindow* active = wxGetActiveWindow()) return wxGetTopLevelParent(active);
  return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

// A message box in the program's interface language, its buttons included:
// GTK would name them in the language of the system.
int ShowBox(const std::wstring& text, long style, wxWindow* owner) {
  wxMessageDialog box(owner, wxString(text), "VLRemote", style);
  if (style & wxYES_NO) {
    box.SetYesNoLabels(ButtonText(L"Yes"), ButtonText(L"No"));
  } else {
    box.SetOKLabel(ButtonText(L"OK"));
  }
  return box.ShowModal();
}

}  // namespace

void WxShellServices::ShowMessage(const std::wstring& text) {
  // The main window's box, which a modal dialog open now owns in its place.
  wxWindow* modal = modalDialogs_.Innermost();
  ShowBox(text, wxOK | wxCENTRE, modal ? modal : wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
}

void WxShellServices::ShowMessageBox(const std::wstring& text, MessageIcon icon) {
  ShowBox(text, wxOK | wxCENTRE | IconStyle(icon), MessageOwner(modalDialogs_));
}

bool WxShellServices::AskYesNo(const std::wstring& text, MessageIcon icon) {
  return ShowBox(text, wxYES_NO | wxCENTRE | IconStyle(icon), MessageOwner(modalDialogs_)) == wxID_YES;
}

void WxShellServices::PostMainFrameNotify(MainFrameNotice notice) {
  if (mainFrame_) wxQueueEvent(mainFrame_, new MainFrameNotifyEvent(std::move(notice)));
}

void WxShellServices::SendMainFrameNotify(MainFrameNotice notice) {
  if (!mainFrame_) return;
  if (wxThread::IsMain()) {
    MainFrameNotifyEvent event(std::move(notice));
    mainFrame_->ProcessEvent(event);
    return;
  }
  // The queue takes the event; the future outlives it and returns once the
  // handler answered, or once the event was dropped with the frame.
  auto* event = new MainFrameNotifyEvent(std::move(notice));
  std::future<void> answered = event->AwaitAnswer();
  wxQueueEvent(mainFrame_, event);
  answered.wait();
}

void WxShellServices::BeginWaitCursor() { wxBeginBusyCursor(); }
void WxShellServices::EndWaitCursor() { wxEndBusyCursor(); }

int WxShellServices::GetProfileInt(std::wstring_view name, int defaultValue) {
  return settings_->GetInt(name, defaultValue);
}

std::wstring WxShellServices::GetProfileString(std::wstring_view name, std::wstring_view defaultValue) {
  return settings_->GetString(name, defaultValue);
}

bool WxShellServices::WriteProfileInt(std::wstring_view name, int value) { return settings_->WriteInt(name, value); }

bool WxShellServices::WriteProfileString(std::wstring_view name, std::wstring_view value) {
  return settings_->WriteString(name, value);
}

bool WxShellServices::RemoveProfileValue(std::wstring_view name) { return settings_->RemoveValue(name); }

void KeepWindowsGoingDuringCall(bool answerLate) {
  wxEventLoopBase* loop = wxEventLoopBase::GetActive();
  // Only the window's thread runs its loop; another caller just waits.
  if (!wxThread::IsMain() || !loop || loop->IsYielding()) return;
  // Posted events wait: a notice posted by the command that waits is for after
  // its call. The operator's input goes through once the controller is late:
  // what needs no controller is done at once, what needs it is refused
  // (ControllerTakesCommands) rather than held for seconds.
  loop->YieldFor(wxEVT_CATEGORY_UI | wxEVT_CATEGORY_TIMER | (answerLate ? wxEVT_CATEGORY_USER_INPUT : 0));
}
