// What the add-camera dialog does without its window: the fields it starts
// with for a new camera, a stored camera or a remote-desktop item, the group
// list it offers, and what "Add" (or "Save") sends.
//
// The controller gives cameras their ids, by name. So a camera is saved by
// adding it under the name typed; a renamed camera loses its old name only
// once the controller's reloaded list holds the new one, and a camera the
// controller refused stays as it was, with the controller's reason shown.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "IpCamViewerHooks.h"
#include "VelaDll.h"

// The dialog's fields.
struct IpCameraFields {
  std::wstring name;
  std::wstring group;
  int transferMode = 1;  // 1 "RTP/UDP", 2 "RTP over RTSP(TCP)"
  std::wstring mainUrl;
  int mainWidth = 0, mainHeight = 0;
  std::wstring subUrl;
  int subWidth = 0, subHeight = 0;
  int authMode = 1;  // 1 anonymous access, 2 identity authentication
  std::wstring userName;
  std::wstring password;
};

class AddIpCameraLogic {
 public:
  enum class Mode {
    Add,            // a new camera
    Modify,         // a stored camera: title "Modify IPCamera", "Add" reads "Save"
    RemoteDesktop,  // an item that only shows its sizes: the camera's controls are disabled
  };

  // `cameraId` below 0 adds a camera; `viewer` may be null.
  AddIpCameraLogic(int cameraId, IpCamViewerHooks* viewer);

  // The groups offered, the fields and the mode, from the camera manager.
  void Init();

  // "Add" or "Save". True when the controller took the camera, the viewer's
  // tree shows the controller's cameras again and the source viewer is told
  // (MFN_REFRESH_INPUTS2); false (a message shown) when a text is too long for
  // its field, there is no connection, or the controller refused.
  bool Apply();

  // After the group dialog ended with OK: the groups offered again, the first
  // one that begins with `lastNewName` chosen, the viewer's tree rebuilt and
  // the source viewer told.
  void GroupsChanged(const std::wstring& lastNewName);

  Mode GetMode() const { return mode_; }
  int CameraId() const { return cameraId_; }
  const std::vector<std::wstring>& Groups() const { return groups_; }
  IpCameraFields fields;

 private:
  void ChooseGroup(std::wstring_view prefix);
  std::optional<IP_CAM_PARA> BuildRecord() const;

  int cameraId_;
  IpCamViewerHooks* viewer_;
  Mode mode_ = Mode::Add;
  std::vector<std::wstring> groups_;
};
