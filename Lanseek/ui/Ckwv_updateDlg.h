// The firmware-upgrade dialog: the device address, "select file", a progress
// bar, "Close" and, while an upgrade runs, "Cancel". The upgrade runs on a worker
// thread; its progress and result come back through CallAfter.
#pragma once

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/gauge.h>
#include <wx/textctrl.h>

#include <atomic>
#include <thread>

#include "lanseek/FirmwareUpgrade.h"

class Ckwv_updateDlg : public wxDialog {
 public:
  enum { IDD = 130, IDC_SELECT_FILE = 1009, IDC_ADDRESS = 1010, IDC_CANCEL_UPGRADE = 1011, IDC_PROGRESS = 1012 };

  Ckwv_updateDlg(wxWindow* parent, const wxString& address, const lanseek::UpgradeOptions& options);
  ~Ckwv_updateDlg() override;

  bool UpgradeRunning() const { return worker_.joinable(); }

 private:
  void OnSelectFile(wxCommandEvent& event);
  void OnCancelUpgrade(wxCommandEvent& event);
  void OnClose(wxCommandEvent& event);
  void OnCloseWindow(wxCloseEvent& event);
  void OnUpgradeDone(lanseek::UpgradeStatus status);
  void StopWorker();

  lanseek::UpgradeOptions options_;
  wxTextCtrl* address_ = nullptr;
  wxButton* selectFile_ = nullptr;
  wxButton* cancel_ = nullptr;
  wxGauge* progress_ = nullptr;
  std::atomic<bool> cancelRequested_{false};
  std::thread worker_;
};
