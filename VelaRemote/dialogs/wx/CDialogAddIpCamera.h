// The add-camera dialog of the IP-camera viewer: adds a network camera to the
// controller, or changes a stored one ("Modify IPCamera"), or shows the sizes
// of a remote-desktop item. It stays open after each "Add" ("Save"); "Close"
// ends it. "Add group" opens the camera-group dialog.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "AddIpCameraLogic.h"
#include "VelaDialog.h"

class wxChoice;
class wxTextCtrl;

class CDialogAddIpCamera : public VelaDialog {
 public:
  enum {
    IDD = 320,
    IDC_GROUP = 324,
    IDC_ADD_GROUP = 325,
    IDC_NAME = 341,
    IDC_TRANSPORT = 342,
    IDC_MAIN_URL = 343,
    IDC_SUB_URL = 344,
    IDC_AUTH = 346,
    IDC_USER_NAME = 347,
    IDC_PASSWORD = 348,
    IDC_ADD = 349,
    IDC_MAIN_WIDTH = 1154,
    IDC_MAIN_HEIGHT = 1155,
    IDC_SUB_WIDTH = 1156,
    IDC_SUB_HEIGHT = 1158,
  };

  // The camera group dialog, run modally: the last text of its new-group-name
  // field after OK, nothing when it was closed otherwise.
  using GroupDialogRunner = std::function<std::optional<std::wstring>()>;

  // `viewer` (the IP-camera viewer, may be null) hears of the cameras added.
  CDialogAddIpCamera(wxWindow* parent, IpCamViewerHooks* viewer = nullptr);

  // Before the dialog is shown: -1 adds a camera, a source id modifies that camera.
  void SetCameraId(int cameraId) { cameraId_ = cameraId; }
  // Replaces the camera group dialog that "Add group" opens.
  void SetGroupDialogRunner(GroupDialogRunner runner) { runGroupDialog_ = std::move(runner); }

 private:
  void InitControls() override;
  void FieldsToControls();
  void ControlsToFields();
  void FillGroups();
  void OnAdd(wxCommandEvent& event);
  void OnAddGroup(wxCommandEvent& event);

  int cameraId_ = -1;
  IpCamViewerHooks* viewer_;
  std::optional<AddIpCameraLogic> logic_;
  GroupDialogRunner runGroupDialog_;

  wxTextCtrl* name_;
  wxChoice* group_;
  wxChoice* transport_;
  wxTextCtrl* mainUrl_;
  wxTextCtrl* mainWidth_;
  wxTextCtrl* mainHeight_;
  wxTextCtrl* subUrl_;
  wxTextCtrl* subWidth_;
  wxTextCtrl* subHeight_;
  wxChoice* auth_;
  wxTextCtrl* userName_;
  wxTextCtrl* password_;
};
