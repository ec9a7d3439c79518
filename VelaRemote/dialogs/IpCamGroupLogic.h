// What the camera-group dialog does without its window. It edits the camera
// manager's working list of group names, a copy of the groups the controller
// has; only OK applies it (new names are created on the controller, missing
// ones removed), so closing the dialog any other way changes nothing.
#pragma once

#include <string>
#include <vector>

class IpCamGroupLogic {
 public:
  // The working list starts as the controller's groups; returns it.
  const std::vector<std::wstring>& Init();
  // "Add group": true when the name joined the list. An empty name or one
  // already listed is ignored without a word; a name too long for the
  // controller's records is refused with a message.
  bool AddGroup(const std::wstring& name);
  // "Delete group" of a listed name.
  void DeleteGroup(const std::wstring& name);
  // OK.
  void Apply();

  const std::vector<std::wstring>& Names() const;
};
