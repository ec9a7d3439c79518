#include "AddIpCameraLogic.h"

#include <cstdint>

#include "CIpCamManager.h"
#include "DialogFields.h"
#include "LibraryRecords.h"
#include "ShellServices.h"
#include "SourceId.h"

namespace {

constexpr unsigned kCameraRefusedText = 582;

// The camera of that name in the manager's lists.
std::optional<IP_CAM_PARA> FindCameraNamed(const std::wstring& name) {
  std::vector<IP_CAM_PARA> cameras;
  TheIpCamManager().GetAllCameras(cameras);
  for (const IP_CAM_PARA& camera : cameras) {
    if (FieldText(camera.Name) == name) return camera;
  }
  return std::nullopt;
}

// A choice of two items (data 1 and 2); anything else keeps the first.
int ChoiceOf(int value) { return value == 2 ? 2 : 1; }

}  // namespace

AddIpCameraLogic::AddIpCameraLogic(int cameraId, IpCamViewerHooks* viewer) : cameraId_(cameraId), viewer_(viewer) {}

void AddIpCameraLogic::Init() {
  TheIpCamManager().GetGroupNames(groups_);
  ChooseGroup(L"");
  if (cameraId_ < 0) return;
  const SOURCE_ID id = static_cast<SOURCE_ID>(cameraId_);
  // The camera viewer's remote-desktop items.
  if (SourceKindOf(id) == kSourceActive3) {
    mode_ = Mode::RemoteDesktop;
    return;
  }
  IP_CAM_PARA camera{};
  if (!IsCameraSource(id) || !TheIpCamManager().FindCamera(cameraId_, camera)) return;
  mode_ = Mode::Modify;
  fields.transferMode = ChoiceOf(camera.TransferMode);
  ChooseGroup(FieldText(camera.Group));
  fields.name = FieldText(camera.Name);
  fields.mainUrl = FieldText(camera.Url);
  fields.subUrl = FieldText(camera.AuxUrl);
  fields.mainWidth = camera.Width;
  fields.mainHeight = camera.Height;
  fields.subWidth = camera.AuxWidth;
  fields.subHeight = camera.AuxHeight;
  fields.authMode = ChoiceOf(camera.AuthMode);
  fields.userName = fields.authMode == 2 ? FieldText(camera.AuthName) : L"";
  fields.password = fields.authMode == 2 ? FieldText(camera.AuthPwd) : L"";
}

void AddIpCameraLogic::ChooseGroup(std::wstring_view prefix) {
  const int found = FindEntryStartingWith(groups_, prefix);
  // A prefix no entry begins with leaves the choice as it was.
  if (found >= 0) fields.group = groups_[found];
}

std::optional<IP_CAM_PARA> AddIpCameraLogic::BuildRecord() const {
  IP_CAM_PARA camera{};
  if (!FillField(camera.Name, fields.name, L"Name") || !FillField(camera.Group, fields.group, L"Group") ||
      !FillField(camera.Url, fields.mainUrl, L"Main stream") ||
      !FillField(camera.AuxUrl, fields.subUrl, L"Sub stream")) {
    return std::nullopt;
  }
  camera.AuthMode = ChoiceOf(fields.authMode);
  // Anonymous access sends no credentials, whatever the fields still hold.
  if (camera.AuthMode == 2 && (!FillField(camera.AuthName, fields.userName, L"User name") ||
                               !FillField(camera.AuthPwd, fields.password, L"Password"))) {
    return std::nullopt;
  }
  camera.Id = cameraId_ >= 0 ? cameraId_ : 0;  // never sent: the controller gives the id
  camera.TransferMode = ChoiceOf(fields.transferMode);
  camera.Width = fields.mainWidth;
  camera.Height = fields.mainHeight;
  camera.AuxWidth = fields.subWidth;
  camera.AuxHeight = fields.subHeight;
  return camera;
}

bool AddIpCameraLogic::Apply() {
  const std::optional<IP_CAM_PARA> camera = BuildRecord();
  if (!camera || !RequireConnection()) return false;
  CIpCamManager& manager = TheIpCamManager();
  IP_CAM_PARA stored{};
  const bool renamed = cameraId_ >= 0 && manager.FindCamera(cameraId_, stored) && FieldText(stored.Name) != fields.name;
  if (!manager.AddCamera(*camera)) {
    Shell().ShowMessageBox(RefusalText(kCameraRefusedText), MessageIcon::Error);
    return false;
  }
  // The reloaded list holds the camera with the id the controller gave it.
  const std::optional<IP_CAM_PARA> added = FindCameraNamed(fields.name);
  if (!added) {
    Shell().ShowMessageBox(LoadResString(kCameraRefusedText), MessageIcon::Error);
    return false;
  }
  if (renamed) manager.RemoveCamera(FieldText(stored.Group), FieldText(stored.Name));
  // A camera being modified is from now on the one under its new name.
  if (cameraId_ >= 0) cameraId_ = added->Id;
  // The whole tree again: a rename or a change of group leaves no item of the camera as it was.
  if (viewer_) viewer_->FillTree();
  Shell().PostMainFrameNotify(MainFrameNotice{MFN_REFRESH_INPUTS2, std::int64_t{0}});
  return true;
}

void AddIpCameraLogic::GroupsChanged(const std::wstring& lastNewName) {
  TheIpCamManager().GetGroupNames(groups_);
  fields.group.clear();
  ChooseGroup(lastNewName);
  if (viewer_) viewer_->FillTree();
  // A group removed took its cameras with it: the source list follows.
  Shell().PostMainFrameNotify(MainFrameNotice{MFN_REFRESH_INPUTS2, std::int64_t{0}});
}
