/*
 * Passes the dialog's edits to the camera manager, which owns the list of names; the class has no
 * state of its own. Init has to come first, because it fills the list that the other calls edit.
 */
#include "IpCamGroupLogic.h"

#include "CIpCamManager.h"
#include "DialogFields.h"

const std::vector<std::wstring>& IpCamGroupLogic::Init() {
  CIpCamManager& manager = TheIpCamManager();
  manager.GetGroupNames(manager.EditedGroupNames());
  return Names();
}

bool IpCamGroupLogic::AddGroup(const std::wstring& name) {
  CIpCamManager& manager = TheIpCamManager();
  if (name.empty() || manager.IsEditedGroup(name)) return false;
  // Tested after the duplicates, so a name already listed brings no message.
  if (!CheckFieldFits<sizeof(IP_CAM_PARA::Group)>(name, L"Group name")) return false;
  manager.EditedGroupNames().push_back(name);
  return true;
}

void IpCamGroupLogic::DeleteGroup(const std::wstring& name) { TheIpCamManager().RemoveEditedGroup(name); }

void IpCamGroupLogic::Apply() { TheIpCamManager().SyncGroups(); }

const std::vector<std::wstring>& IpCamGroupLogic::Names() const { return TheIpCamManager().EditedGroupNames(); }
