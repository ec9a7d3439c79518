// The encoder dialog ("Encoder set"): the controller's IP encoders in a list,
// one shown at a time; "Save" sends the shown encoder's settings and keeps
// the dialog open, "Cancel" ends it. The ribbon opens it with the main frame,
// whose busy flag and previews a change reaches.
#pragma once

#include "IpEncPropertyLogic.h"
#include "VelaDialog.h"

class IpAddressCtrl;
class wxCheckBox;
class wxChoice;
class wxListCtrl;
class wxTextCtrl;

class CDialogIpEncProperty : public VelaDialog {
 public:
  enum {
    IDD = 528,
    IDC_SESSION_ID = 345,
    IDC_ENCODER_LIST = 1171,
    IDC_DHCP = 1172,
    IDC_NAME = 1173,
    IDC_IP = 1175,
    IDC_MASK = 1176,
    IDC_GATEWAY = 1177,
    IDC_DNS1 = 1178,
    IDC_DNS2 = 1179,
    IDC_DISPLAY_TYPE = 1180,
    IDC_GROUP = 1181,
    IDC_VIDEO_FORMAT = 1182,
    IDC_PORT = 1183,
  };

  // `frame` (the main frame; may be null) hears of the busy flag and the previews to stop.
  CDialogIpEncProperty(wxWindow* parent, IpEncFrameHooks* frame);

 private:
  void InitControls() override;
  void FillList();
  void FieldsToControls();
  void ControlsToFields();
  void ShowGroupBox();
  void OnSave(wxCommandEvent& event);

  IpEncPropertyLogic logic_;
  wxListCtrl* encoders_;
  wxTextCtrl* name_;
  wxChoice* displayType_;
  wxChoice* group_;
  wxCheckBox* dhcp_;
  IpAddressCtrl* ip_;
  IpAddressCtrl* gateway_;
  IpAddressCtrl* mask_;
  IpAddressCtrl* dns1_;
  IpAddressCtrl* dns2_;
  wxChoice* videoFormat_;
  wxTextCtrl* port_;
  wxTextCtrl* sessionId_;
};
