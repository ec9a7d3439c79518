/*
 * Connects the four serial choice boxes to ComSettingsLogic: InitControls loads the settings and
 * shows them, and OnOK reads the boxes back and applies them.
 */
#include "CDialogComSettings.h"

#include <wx/button.h>
#include <wx/choice.h>

#include "DialogLayout.h"

CDialogComSettings::CDialogComSettings(wxWindow* parent) : VelaDialog(parent, IDD, "COM set") {
  DialogLayout layout(this);
  boxes_.emplace(layout, IDC_PORT, IDC_BAUD_RATE, IDC_STOP_BIT, IDC_PARITY);
  boxes_->port->SetMinSize(wxSize(FromDIP(160), -1));
  layout.Row("Port:", {boxes_->port});
  layout.Row("Baud rate:", {boxes_->baudRate});
  layout.Row("Stop bit:", {boxes_->stopBit});
  layout.Row("Parity check:", {boxes_->parity});
  layout.Buttons({layout.Button(wxID_OK, "OK"), layout.Button(wxID_CANCEL, "Cancel")});
  layout.Finish();
  Bind(wxEVT_BUTTON, &CDialogComSettings::OnOK, this, wxID_OK);
}

void CDialogComSettings::InitControls() {
  logic_.Init();
  // With nothing offered, the boxes are neither filled nor given a selection.
  if (!logic_.Offered()) return;
  // The entries have to exist before Show can select among them.
  boxes_->Fill();
  boxes_->Show(logic_.choices);
}

void CDialogComSettings::OnOK(wxCommandEvent&) {
  logic_.choices = boxes_->Read();
  // When Apply fails, the dialog stays open with the choices as they are.
  if (logic_.Apply()) Finish(wxID_OK);
}
