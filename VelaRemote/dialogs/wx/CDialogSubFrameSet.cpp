/*
 * Builds one row per sub-frame and carries the values between the controls and logic_. Entry i of
 * exists_, addresses_ and logic_.subFrames is the same frame, so all three must keep the same
 * order. InitControls fills the controls after logic_.Init, and OnOK stores them in logic_ before
 * Apply decides whether the dialog closes.
 */
#include "CDialogSubFrameSet.h"

#include <wx/button.h>
#include <wx/checkbox.h>

#include "DialogLayout.h"
#include "IpAddressCtrl.h"

CDialogSubFrameSet::CDialogSubFrameSet(wxWindow* parent) : VelaDialog(parent, IDD, "Sub frame set") {
  DialogLayout layout(this);
  // For i = 1 the ids are 1200 and 1201 and the label is "Frame 3:".
  for (std::size_t i = 0; i < exists_.size(); ++i) {
    // Each frame's check box and address box have consecutive ids.
    const int checkId = IDC_FRAME2_EXISTS + 2 * static_cast<int>(i);
    exists_[i] = layout.Check(checkId, "Is existed");
    addresses_[i] = new IpAddressCtrl(this, checkId + 1);
    layout.Row(wxString::Format("Frame %d:", static_cast<int>(i) + 2), {addresses_[i], exists_[i]});
    // The address counts only for a frame that exists.
    exists_[i]->Bind(wxEVT_CHECKBOX, [this, i](wxCommandEvent&) { addresses_[i]->Enable(exists_[i]->GetValue()); });
  }
  layout.Buttons({layout.Button(wxID_OK, "OK"), layout.Button(wxID_CANCEL, "Cancel")});
  layout.Finish();
  Bind(wxEVT_BUTTON, &CDialogSubFrameSet::OnOK, this, wxID_OK);
}

void CDialogSubFrameSet::InitControls() {
  logic_.Init();
  for (std::size_t i = 0; i < exists_.size(); ++i) {
    exists_[i]->SetValue(logic_.subFrames[i].exists);
    addresses_[i]->SetAddressText(wxString(logic_.subFrames[i].ip));
    // SetValue raises no wxEVT_CHECKBOX, so the address box is enabled or disabled here as well.
    addresses_[i]->Enable(logic_.subFrames[i].exists);
  }
}

void CDialogSubFrameSet::OnOK(wxCommandEvent&) {
  for (std::size_t i = 0; i < exists_.size(); ++i) {
    logic_.subFrames[i].exists = exists_[i]->GetValue();
    logic_.subFrames[i].ip = addresses_[i]->GetAddressText().ToStdWstring();
  }
  if (logic_.Apply()) Finish(wxID_OK);
}
