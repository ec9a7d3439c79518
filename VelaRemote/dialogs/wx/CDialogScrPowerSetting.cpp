/*
 * Shows the serial line's settings and the two power commands. The logic object supplies them when
 * the dialog opens and takes them back at OK, where its Apply decides whether the dialog closes.
 */
#include "CDialogScrPowerSetting.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "DialogLayout.h"

CDialogScrPowerSetting::CDialogScrPowerSetting(wxWindow* parent) : VelaDialog(parent, IDD, "Screen control command") {
  DialogLayout layout(this);
  // The choice boxes need the layout, which exists only in this constructor, so they are built
  // here in place. Later uses dereference boxes_ without a test and rely on this line.
  boxes_.emplace(layout, IDC_PORT, IDC_BAUD_RATE, IDC_STOP_BIT, IDC_PARITY);
  openCommand_ = layout.Edit(IDC_OPEN_COMMAND);
  closeCommand_ = layout.Edit(IDC_CLOSE_COMMAND);
  openCommand_->SetMinSize(wxSize(FromDIP(280), -1));
  layout.Row("Port:", {boxes_->port});
  layout.Row("Baud rate:", {boxes_->baudRate});
  layout.Row("Parity check:", {boxes_->parity});
  layout.Row("Stop bit:", {boxes_->stopBit});
  layout.Row("Open command:", {openCommand_});
  layout.Row("Close command:", {closeCommand_});
  layout.Row("", {new wxStaticText(this, wxID_ANY, "Example:0x21 0x45 0xac 0x5d 0x6e")});
  layout.Buttons({layout.Button(wxID_OK, "OK"), layout.Button(wxID_CANCEL, "Cancel")});
  layout.Finish();
  Bind(wxEVT_BUTTON, &CDialogScrPowerSetting::OnOK, this, wxID_OK);
}

void CDialogScrPowerSetting::InitControls() {
  boxes_->Fill();
  // Init has to come before the lines below, which show the choices and texts held by the logic.
  logic_.Init();
  boxes_->Show(logic_.choices);
  openCommand_->ChangeValue(wxString(logic_.powerOn));
  closeCommand_->ChangeValue(wxString(logic_.powerOff));
}

void CDialogScrPowerSetting::OnOK(wxCommandEvent&) {
  logic_.choices = boxes_->Read();
  logic_.powerOn = ControlText(openCommand_);
  logic_.powerOff = ControlText(closeCommand_);
  if (logic_.Apply()) Finish(wxID_OK);
}
