// The log-in dialog: lists the controllers that answer a discovery datagram
// on the LAN, connects to the chosen or typed address, logs in, remembers the
// settings, and can wake the controller. Discovery answers arrive on the
// socket's worker thread and are handed to the user-interface thread; the
// worker never touches a widget and is stopped before the dialog goes away.
#pragma once

#include <wx/dialog.h>

#include <string>

#include "CSocketComm.h"

class IpAddressCtrl;
class wxCheckBox;
class wxListBox;
class wxStaticText;
class wxTextCtrl;

class CDialogHostList : public wxDialog, public CSocketComm {
 public:
  // Control ids of the dialog.
  enum {
    IDD = 1159,
    IDC_USERNAME = 1142,
    IDC_PASSWORD = 1143,
    IDC_MESSAGE = 1144,
    IDC_HOST_LIST = 1160,
    IDC_HOST_IP = 1161,
    IDC_REMEMBER = 1168,
    IDC_AUTO_LOGIN = 1169,
    IDC_POWER_ON = 1170,
  };

  explicit CDialogHostList(wxWindow* parent = nullptr);
  ~CDialogHostList() override;

  // What the caller takes after OK.
  std::wstring GetUserName() const { return userName_; }
  std::wstring GetPassword() const { return password_; }
  std::wstring GetHostText() const { return hostText_; }

  // The message line (red), for tests.
  wxString MessageText() const;

 private:
  void OnData(const std::uint8_t* buffer, int length) override;
  void OnSocketEvent(int, void*) override {}

  void StartDiscovery();
  void LoadSettings();
  void OnOK(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);
  void OnHostSelected(wxCommandEvent& event);
  void OnPowerOn(wxCommandEvent& event);
  void ShowLineMessage(const wxString& text);
  void Finish(int code);

  wxListBox* hostList_ = nullptr;
  IpAddressCtrl* hostAddress_ = nullptr;
  wxTextCtrl* userEdit_ = nullptr;
  wxTextCtrl* passwordEdit_ = nullptr;
  wxCheckBox* remember_ = nullptr;
  wxCheckBox* autoLogin_ = nullptr;
  wxStaticText* message_ = nullptr;

  std::wstring hostText_;
  std::wstring userName_;
  std::wstring password_;
};
