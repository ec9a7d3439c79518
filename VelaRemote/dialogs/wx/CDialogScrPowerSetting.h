// The screen power command dialog ("Screen control command"): the serial line
// on which the controller switches the screens and the two command texts it
// sends, fetched when it opens and set at OK; the ribbon opens it.
#pragma once

#include <optional>

#include "ScrPowerSettingLogic.h"
#include "SerialChoiceBoxes.h"
#include "VelaDialog.h"

class wxTextCtrl;

class CDialogScrPowerSetting : public VelaDialog {
 public:
  enum {
    IDD = 222,
    IDC_PORT = 223,
    IDC_BAUD_RATE = 224,
    IDC_PARITY = 225,
    IDC_STOP_BIT = 226,
    IDC_OPEN_COMMAND = 227,
    IDC_CLOSE_COMMAND = 228,
  };

  explicit CDialogScrPowerSetting(wxWindow* parent);

 private:
  void InitControls() override;
  void OnOK(wxCommandEvent& event);

  ScrPowerSettingLogic logic_;
  std::optional<SerialChoiceBoxes> boxes_;
  wxTextCtrl* openCommand_;
  wxTextCtrl* closeCommand_;
};
