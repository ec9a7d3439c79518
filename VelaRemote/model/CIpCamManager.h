// The client's mirror of the IP cameras the controller knows and of the groups
// they are sorted into: loaded after log-in and whenever the camera tree is
// refilled, looked up by source id when a window shows a camera, and changed by
// the camera viewer and the camera dialogs, each change sent to the controller
// at once. The local change stands whatever the controller answers; the next
// LoadAll brings the controller's view back.
//
// The controller calls its group of ungrouped cameras "未分组". With the
// setting "Language" 0 (English) the client shows and keys that group as
// "No group" and turns the name back whenever it sends it to the controller.
//
// Names are compared whole and case-sensitive as wide texts; the ANSI fields of
// the records are decoded with the ANSI code page first, so the rules hold
// under any page. Operations that reach the controller first check the
// connection and, without one, tell the user (string 503) and change nothing.
//
// User-interface thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "VelaDll.h"

class CIpCamManager {
 public:
  CIpCamManager() = default;
  virtual ~CIpCamManager();
  CIpCamManager(const CIpCamManager&) = delete;
  CIpCamManager& operator=(const CIpCamManager&) = delete;

  // Replaces the group names and the cameras with the controller's. A failed
  // query leaves them empty and shows nothing.
  void LoadAll();

  // The first camera, in group order, whose Id is `id`.
  bool FindCamera(int id, IP_CAM_PARA& camera) const;
  // The cameras of every known group, group by group in the known order.
  void GetAllCameras(std::vector<IP_CAM_PARA>& cameras) const;
  // The groups as the controller last listed them, in its order.
  void GetGroupNames(std::vector<std::wstring>& names) const;
  bool IsKnownGroup(const std::wstring& name) const;

  // The working list of group names that the camera-group dialog copies from
  // GetGroupNames, edits and then applies with SyncGroups.
  std::vector<std::wstring>& EditedGroupNames() { return editedGroups_; }
  bool IsEditedGroup(const std::wstring& name) const;
  // Takes the first equal name out of the working list.
  void RemoveEditedGroup(const std::wstring& name);

  // Sends the camera to the controller, which gives it its id, and reloads
  // everything. False when there is no connection or the controller refused
  // the camera; its reason is then the library's last error.
  bool AddCamera(IP_CAM_PARA camera);
  // Erases the first camera of that name in that group and asks the controller
  // to remove the camera of that name, also when no local one matched.
  void RemoveCamera(const std::wstring& group, const std::wstring& name);
  // Moves each listed camera (found by its Group and Name) to the end of the
  // known group at `targetIndex`; a camera not found stays and keeps its
  // Group. All of them are sent to the controller. An index outside the
  // known groups moves nothing and sends nothing.
  void ChangeGroup(std::vector<IP_CAM_PARA> cameras, int targetIndex);
  // Forgets the group with its cameras and removes it on the controller.
  void RemoveGroup(const std::wstring& name);
  // Applies the working list: each new name is created on the controller, each
  // known group missing from the list is removed.
  void SyncGroups();

 private:
  // The map's order is that of the names' characters.
  std::map<std::wstring, std::vector<IP_CAM_PARA>> camerasByGroup_;
  std::vector<std::wstring> knownGroups_;
  std::vector<std::wstring> editedGroups_;
};

// The one camera manager of the process.
CIpCamManager& TheIpCamManager();
