// The camera-group dialog ("IPCAM group edit"): a list of the controller's
// camera groups to which names are added and from which they are deleted;
// OK applies the list to the controller, any other way out changes nothing.
#pragma once

#include <string>

#include "IpCamGroupLogic.h"
#include "VelaDialog.h"

class wxListCtrl;
class wxTextCtrl;

class CDialogIpCamGroupManage : public VelaDialog {
 public:
  enum {
    IDD = 350,
    IDC_NEW_NAME = 351,
    IDC_GROUP_LIST = 352,
    IDC_ADD_GROUP = 353,
    IDC_DELETE_GROUP = 354,
  };

  explicit CDialogIpCamGroupManage(wxWindow* parent);

  // After OK: the last text of the new-group-name field.
  const std::wstring& GetNewGroupName() const { return newGroupName_; }

 private:
  void InitControls() override;
  void OnAddGroup(wxCommandEvent& event);
  void OnDeleteGroup(wxCommandEvent& event);
  void OnOK(wxCommandEvent& event);

  IpCamGroupLogic logic_;
  std::wstring newGroupName_;
  wxTextCtrl* name_;
  wxListCtrl* list_;
};
