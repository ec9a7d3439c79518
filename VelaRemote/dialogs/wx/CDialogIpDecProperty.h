// The decoder dialog ("Decoder set"): the network settings the decoder cards
// share, sent at OK when changed, and a grid of the decoder channels whose
// addresses are sent as soon as they are changed; the ribbon opens it.
#pragma once

#include "IpDecPropertyLogic.h"
#include "VelaDialog.h"

class IpAddressCtrl;
class wxCheckBox;
class wxPropertyGrid;
class wxPropertyGridEvent;

class CDialogIpDecProperty : public VelaDialog {
 public:
  enum {
    IDD = 229,
    IDC_MASK = 231,
    IDC_GATEWAY = 232,
    IDC_DNS1 = 233,
    IDC_DNS2 = 234,
    IDC_DHCP = 235,
    IDC_DECODER_GRID = 236,
    IDC_USE_INTERNAL_PORT = 1162,
  };

  explicit CDialogIpDecProperty(wxWindow* parent);

 private:
  void InitControls() override;
  void FillGrid();
  void OnGridChanged(wxPropertyGridEvent& event);
  void OnOK(wxCommandEvent& event);

  IpDecPropertyLogic logic_;
  wxCheckBox* dhcp_;
  wxCheckBox* useInternalPort_;
  IpAddressCtrl* gateway_;
  IpAddressCtrl* mask_;
  IpAddressCtrl* dns1_;
  IpAddressCtrl* dns2_;
  wxPropertyGrid* grid_;
};
