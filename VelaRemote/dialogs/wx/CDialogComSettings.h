// The serial port dialog ("COM set"): shows the controller's serial port and
// sets it at OK; the ribbon opens it.
#pragma once

#include <optional>

#include "ComSettingsLogic.h"
#include "SerialChoiceBoxes.h"
#include "VelaDialog.h"

class CDialogComSettings : public VelaDialog {
 public:
  enum {
    IDD = 524,
    IDC_PORT = 1146,
    IDC_BAUD_RATE = 1147,
    IDC_STOP_BIT = 1148,
    IDC_PARITY = 1149,
  };

  explicit CDialogComSettings(wxWindow* parent);

 private:
  void InitControls() override;
  void OnOK(wxCommandEvent& event);

  ComSettingsLogic logic_;
  std::optional<SerialChoiceBoxes> boxes_;
};
