/*
 * Shows three address fields that the logic object fills when the dialog opens and takes back as
 * text at OK.
 */
#include "CDialogServerIpSet.h"

#include <wx/button.h>

#include "DialogLayout.h"
#include "IpAddressCtrl.h"

CDialogServerIpSet::CDialogServerIpSet(wxWindow* parent) : VelaDialog(parent, IDD, "Server ip set") {
  DialogLayout layout(this);
  ip_ = new IpAddressCtrl(this, IDC_IP);
  mask_ = new IpAddressCtrl(this, IDC_MASK);
  gateway_ = new IpAddressCtrl(this, IDC_GATEWAY);
  layout.Row("IP:", {ip_});
  layout.Row("Mask:", {mask_});
  layout.Row("Gateway:", {gateway_});
  layout.Buttons({layout.Button(wxID_OK, "OK"), layout.Button(wxID_CANCEL, "Cancel")});
  layout.Finish();
  Bind(wxEVT_BUTTON, &CDialogServerIpSet::OnOK, this, wxID_OK);
}

void CDialogServerIpSet::InitControls() {
  // The logic must be initialised before its three texts are copied into the fields.
  logic_.Init();
  ip_->SetAddressText(wxString(logic_.ip));
  mask_->SetAddressText(wxString(logic_.mask));
  gateway_->SetAddressText(wxString(logic_.gateway));
}

void CDialogServerIpSet::OnOK(wxCommandEvent&) {
  logic_.ip = ip_->GetAddressText().ToStdWstring();
  logic_.mask = mask_->GetAddressText().ToStdWstring();
  logic_.gateway = gateway_->GetAddressText().ToStdWstring();
  // All three texts are stored before Apply runs, because it takes no arguments. If it returns
  // false, the dialog stays open and the entries remain.
  if (logic_.Apply()) Finish(wxID_OK);
}
