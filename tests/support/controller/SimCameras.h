// IP cameras of the simulated controller and the groups they are kept in.
#pragma once

#include <json/value.h>

#include <string>
#include <vector>

namespace vela::test {

// The group every camera starts in ("No group"); it cannot be removed.
inline constexpr char kDefaultCameraGroup[] = "\xE6\x9C\xAA\xE5\x88\x86\xE7\xBB\x84";  // 未分组

struct SimCameras {
  std::vector<std::string> groups{kDefaultCameraGroup};
  // Cameras with all thirteen members, "Id" given by the controller from the name.
  std::vector<Json::Value> cameras;
  int searches = 0;  // "FindIpCam" commands received
  // Cameras on the network that the controller does not list yet: a search adds them to `cameras`.
  std::vector<Json::Value> onNetwork;
};

}  // namespace vela::test
