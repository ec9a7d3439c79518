#include "CIpCamManager.h"

#include <algorithm>

#include "LibraryRecords.h"
#include "ShellServices.h"

namespace {

// The controller's own name of its ungrouped group, and what an English interface shows.
constexpr wchar_t kControllerUngrouped[] = L"未分组";
constexpr wchar_t kEnglishUngrouped[] = L"No group";

std::wstring ShownGroupName(std::wstring controllerName, int language) {
  return language == 0 && controllerName == kControllerUngrouped ? kEnglishUngrouped : controllerName;
}

// Whatever the transfer mode: the controller never lists a group "No group",
// so a camera sent there under the English name would be refused.
std::wstring ControllerGroupName(std::wstring shownName, int language) {
  return language == 0 && shownName == kEnglishUngrouped ? kControllerUngrouped : shownName;
}

void ToControllerGroup(IP_CAM_PARA& camera, int language) {
  const std::wstring shown = FieldText(camera.Group);
  const std::wstring sent = ControllerGroupName(shown, language);
  if (sent != shown) SetFieldText(camera.Group, sent);
}

// The list queries report nothing useful in their result: a failure leaves the count 0.
std::vector<IP_CAM_PARA> QueryCameraList(int (*query)(IP_CAM_PARA**, int*)) {
  IP_CAM_PARA* list = nullptr;
  int count = 0;
  query(&list, &count);
  std::vector<IP_CAM_PARA> records = TakeList(list, count);
  Vela_FreeIPCList(list);
  return records;
}

bool Contains(const std::vector<std::wstring>& names, const std::wstring& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

void EraseFirst(std::vector<std::wstring>& names, const std::wstring& name) {
  auto found = std::find(names.begin(), names.end(), name);
  if (found != names.end()) names.erase(found);
}

std::vector<IP_CAM_PARA>::iterator FindByName(std::vector<IP_CAM_PARA>& cameras, const std::wstring& name) {
  return std::find_if(cameras.begin(), cameras.end(),
                      [&](const IP_CAM_PARA& camera) { return FieldText(camera.Name) == name; });
}

}  // namespace

CIpCamManager::~CIpCamManager() = default;

void CIpCamManager::LoadAll() {
  if (!RequireConnection()) return;
  knownGroups_.clear();
  camerasByGroup_.clear();
  const int language = ProfileLanguage();
  for (const IP_CAM_PARA& group : QueryCameraList(&Vela_GetAllIpCamGroup)) {
    knownGroups_.push_back(ShownGroupName(FieldText(group.Group), language));
  }
  for (IP_CAM_PARA& camera : QueryCameraList(&Vela_GetAllIpCam)) {
    const std::wstring controllerGroup = FieldText(camera.Group);
    const std::wstring group = ShownGroupName(controllerGroup, language);
    if (group != controllerGroup) SetFieldText(camera.Group, group);
    camerasByGroup_[group].push_back(camera);
  }
}

bool CIpCamManager::FindCamera(int id, IP_CAM_PARA& camera) const {
  for (const auto& [group, cameras] : camerasByGroup_) {
    for (const IP_CAM_PARA& candidate : cameras) {
      if (candidate.Id == id) {
        camera = candidate;
        return true;
      }
    }
  }
  return false;
}

void CIpCamManager::GetAllCameras(std::vector<IP_CAM_PARA>& cameras) const {
  cameras.clear();
  for (const std::wstring& name : knownGroups_) {
    auto group = camerasByGroup_.find(name);
    if (group != camerasByGroup_.end()) cameras.insert(cameras.end(), group->second.begin(), group->second.end());
  }
}

void CIpCamManager::GetGroupNames(std::vector<std::wstring>& names) const { names = knownGroups_; }

bool CIpCamManager::IsKnownGroup(const std::wstring& name) const { return Contains(knownGroups_, name); }

bool CIpCamManager::IsEditedGroup(const std::wstring& name) const { return Contains(editedGroups_, name); }

void CIpCamManager::RemoveEditedGroup(const std::wstring& name) { EraseFirst(editedGroups_, name); }

bool CIpCamManager::AddCamera(IP_CAM_PARA camera) {
  if (!RequireConnection()) return false;
  ToControllerGroup(camera, ProfileLanguage());
  // The reload shows what the controller holds whatever it answered; the caller tells of a refusal.
  const bool added = Vela_AddOneIpCam(&camera) == 1;
  LoadAll();
  return added;
}

void CIpCamManager::RemoveCamera(const std::wstring& group, const std::wstring& name) {
  if (!RequireConnection()) return;
  if (auto cameras = camerasByGroup_.find(group); cameras != camerasByGroup_.end()) {
    auto camera = FindByName(cameras->second, name);
    if (camera != cameras->second.end()) cameras->second.erase(camera);
  }
  // The command reads the names alone. A name too long for the record names no camera the controller has.
  IP_CAM_PARA request{};
  if (!SetFieldText(request.Name, name)) return;
  Vela_RemoveIpCam(&request, 1);
}

void CIpCamManager::ChangeGroup(std::vector<IP_CAM_PARA> cameras, int targetIndex) {
  if (!RequireConnection()) return;
  if (cameras.empty() || targetIndex < 0 || targetIndex >= static_cast<int>(knownGroups_.size())) return;
  const std::wstring target = knownGroups_[targetIndex];
  for (IP_CAM_PARA& camera : cameras) {
    auto group = camerasByGroup_.find(FieldText(camera.Group));
    if (group == camerasByGroup_.end()) continue;
    auto found = FindByName(group->second, FieldText(camera.Name));
    if (found == group->second.end()) continue;
    group->second.erase(found);
    SetFieldText(camera.Group, target);
    camerasByGroup_[target].push_back(camera);
  }
  const int language = ProfileLanguage();
  for (IP_CAM_PARA& camera : cameras) ToControllerGroup(camera, language);
  Vela_ChangeIpCamGroup(cameras.data(), static_cast<int>(cameras.size()));
}

void CIpCamManager::RemoveGroup(const std::wstring& name) {
  if (!RequireConnection()) return;
  camerasByGroup_.erase(name);
  EraseFirst(knownGroups_, name);
  const AnsiName sent(ControllerGroupName(name, ProfileLanguage()));
  if (sent.fits) Vela_RemoveIpCamGroup(sent.bytes);
}

void CIpCamManager::SyncGroups() {
  if (!RequireConnection()) return;
  const int language = ProfileLanguage();
  for (const std::wstring& name : editedGroups_) {
    if (IsKnownGroup(name)) continue;
    // A name the controller's records cannot hold would be a group that never exists there.
    const AnsiName sent(ControllerGroupName(name, language));
    if (!sent.fits) continue;
    knownGroups_.push_back(name);
    Vela_AddIpCamGroup(sent.bytes);
  }
  for (std::size_t i = 0; i < knownGroups_.size();) {
    if (IsEditedGroup(knownGroups_[i])) {
      ++i;
      continue;
    }
    // RemoveGroup erases this very entry (an equal one before it would have gone
    // already), so the next name moves up to index i.
    const std::wstring name = knownGroups_[i];
    RemoveGroup(name);
  }
}

CIpCamManager& TheIpCamManager() {
  static CIpCamManager manager;
  return manager;
}
