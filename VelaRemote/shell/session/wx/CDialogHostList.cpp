/*
 * Runs the log-in dialog: it lists the controllers that answer a discovery request, takes an
 * address, user and password, connects, logs in and keeps the entries in the settings. Answers
 * come in on the socket's worker thread through OnData and reach the list by CallAfter, on the GUI
 * thread. Choosing an entry only fills the address field; the connection is made in OnOK, which
 * closes the dialog when both connecting and logging in succeed and otherwise leaves it open for
 * another try.
 */
#include "CDialogHostList.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdint>
#include <cstdio>

#include "CWindowManager.h"
#include "DialogLayout.h"
#include "DiscoveryMessages.h"
#include "GlobalHelpers.h"
#include "IpAddressCtrl.h"
#include "LibraryRecords.h"
#include "LoginRules.h"
#include "ShellServices.h"

namespace {

// "%d.%d.%d.%d" of the first four numbers of a text ("10.0.0.2 Wall-1" gives "10.0.0.2").
wxString LeadingAddress(const wxString& text) {
  int parts[4];
  if (std::sscanf(text.utf8_str(), "%d.%d.%d.%d", &parts[0], &parts[1], &parts[2], &parts[3]) != 4) return {};
  return wxString::Format("%d.%d.%d.%d", parts[0], parts[1], parts[2], parts[3]);
}

}  // namespace

CDialogHostList::CDialogHostList(wxWindow* parent)
    : wxDialog(parent, IDD, InLanguage(L"Login"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE) {
  auto* fields = new wxFlexGridSizer(2, wxSize(8, 6));
  fields->AddGrowableCol(1);
  hostList_ = new wxListBox(this, IDC_HOST_LIST, wxDefaultPosition, wxSize(FromDIP(320), FromDIP(120)));
  hostAddress_ = new IpAddressCtrl(this, IDC_HOST_IP);
  userEdit_ = new wxTextCtrl(this, IDC_USERNAME);
  passwordEdit_ = new wxTextCtrl(this, IDC_PASSWORD, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_PASSWORD);
  fields->Add(new wxStaticText(this, wxID_ANY, InLanguage(L"Host IP:")), 0, wxALIGN_CENTER_VERTICAL);
  fields->Add(hostAddress_);
  fields->Add(new wxStaticText(this, wxID_ANY, InLanguage(L"Username:")), 0, wxALIGN_CENTER_VERTICAL);
  fields->Add(userEdit_, 1, wxEXPAND);
  fields->Add(new wxStaticText(this, wxID_ANY, InLanguage(L"Password:")), 0, wxALIGN_CENTER_VERTICAL);
  fields->Add(passwordEdit_, 1, wxEXPAND);

  auto* checks = new wxBoxSizer(wxHORIZONTAL);
  remember_ = new wxCheckBox(this, IDC_REMEMBER, InLanguage(L"Remember"));
  autoLogin_ = new wxCheckBox(this, IDC_AUTO_LOGIN, InLanguage(L"Auto login"));
  checks->Add(remember_, 0, wxRIGHT, 12);
  checks->Add(autoLogin_);

  message_ = new wxStaticText(this, IDC_MESSAGE, wxEmptyString);
  message_->SetForegroundColour(wxColour(255, 0, 0));

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(this, IDC_POWER_ON, InLanguage(L"Remote power on")));
  buttons->AddStretchSpacer();
  buttons->Add(new wxButton(this, wxID_OK, InLanguage(L"OK")), 0, wxRIGHT, 6);
  buttons->Add(new wxButton(this, wxID_CANCEL, InLanguage(L"Cancel")));

  auto* page = new wxBoxSizer(wxVERTICAL);
  page->Add(hostList_, 1, wxEXPAND | wxALL, 10);
  page->Add(fields, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
  page->Add(checks, 0, wxALL, 10);
  page->Add(message_, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
  page->Add(buttons, 0, wxEXPAND | wxALL, 10);
  SetSizerAndFit(page);
  CentreOnScreen();

  // These handlers run before wxDialog's own and do not skip the event, so OK does not close the
  // dialog by itself and a failed log-in can keep it open.
  Bind(wxEVT_BUTTON, &CDialogHostList::OnOK, this, wxID_OK);
  Bind(wxEVT_BUTTON, &CDialogHostList::OnCancel, this, wxID_CANCEL);
  Bind(wxEVT_BUTTON, &CDialogHostList::OnPowerOn, this, IDC_POWER_ON);
  Bind(wxEVT_LISTBOX, &CDialogHostList::OnHostSelected, this, IDC_HOST_LIST);

  // Comes after the controls are made, because an answer may arrive at once and is appended to
  // hostList_.
  StartDiscovery();
  LoadSettings();
}

CDialogHostList::~CDialogHostList() {
  // The worker hands answers to this dialog: it must be gone before the dialog is.
  Stop();
}

wxString CDialogHostList::MessageText() const { return message_->GetLabel(); }

void CDialogHostList::StartDiscovery() {
  SetServerMode(true);
  SetPeerAddressing(true);
  // The order matters: the socket must be open to join the group, and the thread starts last. The
  // first failure skips the remaining steps and is reported, but the dialog still opens, as an
  // address can be typed by hand.
  if (!OpenLocalSocket("5000", AF_INET, SOCK_DGRAM, CSocketComm::kAllowBroadcast) || !JoinDiscoveryGroup() ||
      !StartThread()) {
    Shell().ShowMessage(L"启动5000端口监听服务失败！");
  }
  std::wstring localAddress;
  GetLocalIp(localAddress);
  std::string request = discovery::BuildRequest(localAddress);
  SendDiscovery(reinterpret_cast<const std::uint8_t*>(request.data()), request.size());
}

void CDialogHostList::LoadSettings() {
  ShellServices& shell = Shell();
  std::wstring storedHost = shell.GetProfileString(L"HostIp", L"");
  if (!storedHost.empty()) hostAddress_->SetAddressText(LeadingAddress(storedHost));
  std::wstring user = shell.GetProfileString(L"LoginName", L"admin");
  // ChangeValue sets the text without sending a text event. A name stored as empty is replaced by
  // "admin" too.
  userEdit_->ChangeValue(user.empty() ? L"admin" : user);
  bool remember = shell.GetProfileInt(L"RememberPassword", 0) != 0;
  remember_->SetValue(remember);
  autoLogin_->SetValue(shell.GetProfileInt(L"AutoLogin", 0) != 0);
  if (remember) passwordEdit_->ChangeValue(shell.GetProfileString(L"Password", L""));
}

// Called on the worker thread, so it touches no control itself; a datagram that does not parse as
// an answer is dropped.
void CDialogHostList::OnData(const std::uint8_t* buffer, int length) {
  std::optional<discovery::Answer> answer = discovery::ParseAnswer(buffer, static_cast<std::size_t>(length));
  if (!answer) return;
  // Every answer is an entry of its own, in order of arrival.
  CallAfter([this, entry = *answer] {
    // The client data is the host type itself stored in the pointer's bits, not an address: it
    // must not be followed or freed.
    hostList_->Append(wxString(entry.entryText), reinterpret_cast<void*>(static_cast<std::intptr_t>(entry.hostType)));
  });
}

void CDialogHostList::OnHostSelected(wxCommandEvent&) {
  int selection = hostList_->GetSelection();
  if (selection == wxNOT_FOUND) return;
  wxString entry = hostList_->GetString(selection);
  hostText_ = entry.ToStdWstring();
  hostAddress_->SetAddressText(LeadingAddress(entry));
}

void CDialogHostList::Finish(int code) {
  SetReturnCode(code);  // also when shown without a modal loop
  EndDialog(code);
}

void CDialogHostList::ShowLineMessage(const wxString& text) {
  message_->SetLabel(text);
  // The new text has another size, so the sizers must place the label again.
  Layout();
}

void CDialogHostList::OnOK(wxCommandEvent&) {
  userName_ = userEdit_->GetValue().ToStdWstring();
  password_ = passwordEdit_->GetValue().ToStdWstring();
  wxString address = hostAddress_->GetAddressText();
  hostText_ = address.empty() ? L"0.0.0.0" : address.ToStdWstring();
  LeaveDiscoveryGroup();  // no further answers are taken

  ShellServices& shell = Shell();
  if (hostText_ == L"0.0.0.0") hostText_ = shell.GetProfileString(L"HostIp", L"");
  if (!ConnectController(hostText_)) {
    shell.ShowMessage(LoadResString(201));
    return;
  }
  // Kept as soon as the connection stands, so a refused log-in still remembers the host; the other
  // settings are written only after a log-in that succeeded.
  shell.WriteProfileString(L"HostIp", hostText_);
  if (!LogInUser(userName_, password_)) {
    const std::wstring text = LibraryLastError();
    // The library's own reason is preferred; string 188 is shown when it gives none.
    ShowLineMessage(text.empty() ? wxString(LoadResString(188)) : wxString(text));
    return;
  }
  shell.WriteProfileString(L"LoginName", userName_);
  shell.WriteProfileInt(L"RememberPassword", remember_->GetValue() ? 1 : 0);
  shell.WriteProfileInt(L"AutoLogin", autoLogin_->GetValue() ? 1 : 0);
  // A password no longer to be remembered leaves the disk: automatic log-in would still read it.
  if (remember_->GetValue()) {
    shell.WriteProfileString(L"Password", password_);
  } else {
    shell.RemoveProfileValue(L"Password");
  }
  Finish(wxID_OK);
}

// Writes no settings, so what was stored before stays as it was.
void CDialogHostList::OnCancel(wxCommandEvent&) {
  LeaveDiscoveryGroup();
  Finish(wxID_CANCEL);
}

void CDialogHostList::OnPowerOn(wxCommandEvent&) {
  // Without a MAC address from an earlier log-in the packet would wake nothing.
  CWindowManager& wall = TheWindowManager();
  if (!wall.SetMacAddress(Shell().GetProfileString(L"Mac", L""))) {
    ShowLineMessage(LoadResString(508));
    return;
  }
  // The dialog stays open, so the operator can log in once the controller has started.
  wall.PowerOn();
}
