// The sub-frame dialog ("Sub frame set"): whether sub-frames 2, 3 and 4 exist
// and at which address each is reached, set at OK, after which it offers to
// restart the controller; the main frame opens it.
#pragma once

#include <array>

#include "SubFrameSetLogic.h"
#include "VelaDialog.h"

class IpAddressCtrl;
class wxCheckBox;

class CDialogSubFrameSet : public VelaDialog {
 public:
  enum {
    IDD = 532,
    IDC_FRAME2_EXISTS = 1198,
    IDC_FRAME2_IP = 1199,
    IDC_FRAME3_EXISTS = 1200,
    IDC_FRAME3_IP = 1201,
    IDC_FRAME4_EXISTS = 1202,
    IDC_FRAME4_IP = 1203,
  };

  explicit CDialogSubFrameSet(wxWindow* parent);

 private:
  void InitControls() override;
  void OnOK(wxCommandEvent& event);

  SubFrameSetLogic logic_;
  std::array<wxCheckBox*, 3> exists_{};
  std::array<IpAddressCtrl*, 3> addresses_{};
};
