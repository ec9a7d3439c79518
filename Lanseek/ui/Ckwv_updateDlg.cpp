/*
 * Runs one firmware upgrade at a time on a worker thread while the window goes on handling input.
 * A joinable worker_ is the mark of an upgrade under way: OnSelectFile starts the thread,
 * OnUpgradeDone joins it on the UI thread when the result arrives, and StopWorker cancels and
 * joins it when the dialog goes away first. The worker touches no control itself; it queues
 * progress and the final status through CallAfter and shares the atomic cancelRequested_ with the
 * UI thread.
 */
#include "Ckwv_updateDlg.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "LanseekPrompts.h"
#include "platform/ThreadGuard.h"

Ckwv_updateDlg::Ckwv_updateDlg(wxWindow* parent, const wxString& address, const lanseek::UpgradeOptions& options)
    : wxDialog(parent, IDD, "Upgrade"), options_(options) {
  address_ = new wxTextCtrl(this, IDC_ADDRESS, address, wxDefaultPosition, wxSize(FromDIP(200), -1));
  selectFile_ = new wxButton(this, IDC_SELECT_FILE, "select file");
  cancel_ = new wxButton(this, IDC_CANCEL_UPGRADE, "Cancel");
  cancel_->Hide();
  // Escape works it too; it stops a running upgrade as "Cancel" does.
  auto* close = new wxButton(this, wxID_CANCEL, "Close");
  progress_ = new wxGauge(this, IDC_PROGRESS, 100, wxDefaultPosition, wxSize(FromDIP(360), -1));

  auto* addressRow = new wxBoxSizer(wxHORIZONTAL);
  addressRow->Add(new wxStaticText(this, wxID_ANY, "IP"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(8));
  addressRow->Add(address_, 1);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(selectFile_, 0, wxRIGHT, FromDIP(8));
  buttons->Add(cancel_, 0);
  buttons->AddStretchSpacer();
  buttons->Add(close, 0);
  auto* layout = new wxBoxSizer(wxVERTICAL);
  layout->Add(addressRow, 0, wxEXPAND | wxALL, FromDIP(12));
  layout->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(12));
  layout->Add(progress_, 0, wxEXPAND | wxALL, FromDIP(12));
  SetSizer(layout);
  SetMinSize(ConvertDialogToPixels(wxSize(316, 180)));
  Fit();

  Bind(wxEVT_BUTTON, &Ckwv_updateDlg::OnSelectFile, this, IDC_SELECT_FILE);
  Bind(wxEVT_BUTTON, &Ckwv_updateDlg::OnCancelUpgrade, this, IDC_CANCEL_UPGRADE);
  Bind(wxEVT_BUTTON, &Ckwv_updateDlg::OnClose, this, wxID_CANCEL);
  Bind(wxEVT_CLOSE_WINDOW, &Ckwv_updateDlg::OnCloseWindow, this);
}

// Destroying a std::thread that is still joinable terminates the program, so the join must come
// before the members go.
Ckwv_updateDlg::~Ckwv_updateDlg() { StopWorker(); }

// Blocks the calling thread until the upgrade has returned. Afterwards worker_ is no longer
// joinable, so a second call, such as the destructor's after OnClose, returns at once.
void Ckwv_updateDlg::StopWorker() {
  if (!worker_.joinable()) return;
  cancelRequested_ = true;
  worker_.join();
}

void Ckwv_updateDlg::OnSelectFile(wxCommandEvent&) {
  // A thread that has finished stays joinable until it is joined, so this also refuses a new start
  // between the worker's end and OnUpgradeDone. Assigning to a joinable std::thread would
  // terminate the program.
  if (worker_.joinable()) return;
  LanseekPrompts& prompts = LanseekPrompts::Current();
  std::string address = address_->GetValue().Trim(true).Trim(false).utf8_string();
  progress_->SetRange(100);
  progress_->SetValue(0);
  if (address.empty()) {
    prompts.ShowMessage(this, lanseek::UpgradeStatusText(lanseek::UpgradeStatus::InvalidAddress),
                        "upgrade Warning", wxOK | wxICON_EXCLAMATION);
    return;
  }
  wxString path = prompts.ChooseFile(this);
  if (path.empty()) return;
  if (prompts.ShowMessage(this, wxString::FromUTF8("Sure use this file upgrade ？"), "upgrade Warning",
                          wxOK | wxCANCEL | wxICON_EXCLAMATION) != wxOK) {
    return;
  }
  // The keys stay with the window while the controls that had them are off:
  // with the focus nowhere, GTK hands Escape to no one.
  cancel_->Show();
  cancel_->Enable();
  Layout();
  cancel_->SetFocus();
  selectFile_->Disable();
  address_->Disable();
  // A cancel from an earlier run leaves the flag true; it must be cleared before the new thread
  // can see it.
  cancelRequested_ = false;
  // The address and the path are copied into the thread, which therefore reads no control.
  // options_ and cancelRequested_ are reached through this, so the dialog has to outlive the
  // thread.
  worker_ = std::thread([this, address, file = path.utf8_string()] {
    // An upgrade that fails in a way nobody foresaw (memory running out) ends
    // as one the device did not take whole, and the window says so.
    lanseek::UpgradeStatus status = lanseek::UpgradeStatus::SendFailed;
    platform::RunGuarded("Lanseek upgrade", [&] {
      status = lanseek::RunFirmwareUpgrade(
          address, file, options_,
          [this](int percent) { CallAfter([this, percent] { progress_->SetValue(percent); }); }, cancelRequested_);
    });
    // The status is captured by value because the thread's local is gone by the time the UI thread
    // runs the queued call.
    platform::RunGuarded("Lanseek upgrade", [&] { CallAfter([this, status] { OnUpgradeDone(status); }); });
  });
}

void Ckwv_updateDlg::OnUpgradeDone(lanseek::UpgradeStatus status) {
  // The worker queued this call as its last act, so the join is short. Joining an already joined
  // thread would throw, hence the test.
  if (worker_.joinable()) worker_.join();
  selectFile_->Enable();
  address_->Enable();
  // The focus moves only after the button is enabled and before "Cancel", which may hold it, is
  // hidden.
  selectFile_->SetFocus();
  cancel_->Hide();
  Layout();
  LanseekPrompts& prompts = LanseekPrompts::Current();
  if (status == lanseek::UpgradeStatus::Ok) {
    prompts.ShowMessage(this, "Upgrade ok", GetTitle(), wxOK);
  } else if (status != lanseek::UpgradeStatus::Cancelled) {
    prompts.ShowMessage(this, wxString("Upgrade failed: ") + lanseek::UpgradeStatusText(status),
                        "upgrade Warning", wxOK | wxICON_ERROR);
  }
}

// Only raises the flag; the controls change back once the worker ends and OnUpgradeDone runs.
void Ckwv_updateDlg::OnCancelUpgrade(wxCommandEvent&) { cancelRequested_ = true; }

void Ckwv_updateDlg::OnClose(wxCommandEvent& event) {
  StopWorker();
  event.Skip();  // the dialog's own handler ends it
}

void Ckwv_updateDlg::OnCloseWindow(wxCloseEvent& event) {
  // Closing ends a running upgrade first: its thread reports to this dialog.
  StopWorker();
  event.Skip();
}
