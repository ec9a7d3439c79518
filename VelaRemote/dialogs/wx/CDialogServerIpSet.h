// The server address dialog ("Server ip set"): the controller's own address,
// mask and gateway, set at OK, after which it offers to restart the
// controller; the main frame opens it.
#pragma once

#include "ServerIpSetLogic.h"
#include "VelaDialog.h"

class IpAddressCtrl;

class CDialogServerIpSet : public VelaDialog {
 public:
  enum {
    IDD = 531,
    IDC_IP = 1175,
    IDC_MASK = 1176,
    IDC_GATEWAY = 1197,
  };

  explicit CDialogServerIpSet(wxWindow* parent);

 private:
  void InitControls() override;
  void OnOK(wxCommandEvent& event);

  ServerIpSetLogic logic_;
  IpAddressCtrl* ip_;
  IpAddressCtrl* mask_;
  IpAddressCtrl* gateway_;
};
