// IP cameras and camera groups of the simulated controller.
#include <algorithm>
#include <cstdint>

#include "ControllerSim.h"
#include "Md5Digest.h"
#include "SimCameras.h"
#include "platform/TextCodec.h"

namespace vela::test {
namespace {

// The camera commands work on one shared SimCameras part: the cameras as JSON objects, the group
// names, and the cameras waiting on the network to be found. RegisterCameraCommands hands the
// handlers to the simulator, which runs them on that part. A handler that answers Fail does so
// before it changes anything, so a refused command leaves the part as it was. Cameras are looked
// up by name, and their ids are worked out from the name. The array below holds the members
// AddOneIpCam stores.
const char* const kCameraMembers[] = {"Group",     "Name",      "TransferMode", "Url",      "Width",
                                      "Height",    "AuxUrl",    "AuxWidth",     "AuxHeight", "AuthMode",
                                      "AuthName",  "AuthPwd"};

// The controller numbers a camera by its name, so the number is a source id of
// the IP-camera kind: 0x1C000000 and the low 24 bits of the RS hash over the
// UTF-16LE bytes of the MD5 hex digest of the name's UTF-16LE bytes.
int CameraIdOf(const std::string& name) {
  const std::string nameBytes = platform::WideToUtf16Le(platform::Utf8ToWide(name));
  const std::string digest = CMd5Digest::HashToHex(nameBytes.data(), static_cast<std::uint32_t>(nameBytes.size()));
  // The digest is plain hex digits, so widening it char by char is exact. Its 32 digits become 64
  // bytes, every second one zero, and the zeros are hashed too.
  const std::string digestBytes = platform::WideToUtf16Le(std::wstring(digest.begin(), digest.end()));
  std::uint32_t hash = 0;
  std::uint32_t factor = 63689;
  // Hash and factor both wrap at 32 bits, as unsigned arithmetic does. The first byte enters
  // unchanged because hash is still 0.
  for (unsigned char byte : digestBytes) {
    hash = hash * factor + byte;
    factor *= 378551;
  }
  // A hash of 0xABCDEF12 gives 0x1CCDEF12. The top byte stays 0x1C, so the result is a positive
  // int.
  return static_cast<int>(0x1C000000u | (hash & 0xFFFFFFu));
}

bool HasGroup(const SimCameras& cameras, const std::string& group) {
  return std::find(cameras.groups.begin(), cameras.groups.end(), group) != cameras.groups.end();
}

Json::Value* FindCamera(SimCameras& cameras, const std::string& name) {
  for (Json::Value& camera : cameras.cameras) {
    if (camera["Name"].asString() == name) return &camera;
  }
  return nullptr;
}

void RegisterCameraCommands(ControllerSim& sim) {
  sim.Register("GetAllIpCam", [](const SimCommand&, SimState& state) {
    Json::Value list(Json::arrayValue);
    for (const Json::Value& camera : state.Part<SimCameras>().cameras) list.append(camera);
    return list;
  });

  sim.Register("GetAllIpCamGroup", [](const SimCommand&, SimState& state) {
    Json::Value list(Json::arrayValue);
    for (const std::string& group : state.Part<SimCameras>().groups) list.append(group);
    return list;
  });

  sim.Register("GetOneIpCam", [](const SimCommand& command, SimState& state) {
    const Json::Value* camera = FindCamera(state.Part<SimCameras>(), TextArg(command.args, "Name"));
    if (!camera) return ControllerSim::Fail("Camera not exist");
    // The reply is a copy, so that "Status" does not end up in the stored camera.
    Json::Value reply = *camera;
    reply["Status"] = "Ok";
    return reply;
  });

  // A camera of a name the controller has already is changed to what was
  // sent: that is how the camera dialog saves a camera it modified.
  sim.Register("AddOneIpCam", [](const SimCommand& command, SimState& state) {
    SimCameras& cameras = state.Part<SimCameras>();
    if (command.args.isMember("Id")) return ControllerSim::Fail("The controller gives the id");
    const std::string name = TextArg(command.args, "Name");
    if (name.empty()) return ControllerSim::Fail("Camera name missing");
    if (!HasGroup(cameras, TextArg(command.args, "Group"))) return ControllerSim::Fail("Camera group not exist");
    Json::Value camera(Json::objectValue);
    // A member that was not sent is stored as null, also when a known camera is changed: its old
    // value is not kept. Members outside the list, such as "Command", are dropped.
    for (const char* member : kCameraMembers) camera[member] = command.args[member];
    camera["Id"] = CameraIdOf(name);
    if (Json::Value* known = FindCamera(cameras, name)) {
      *known = camera;
    } else {
      cameras.cameras.push_back(camera);
    }
    Json::Value reply = ControllerSim::Ok();
    reply["Id"] = camera["Id"];
    return reply;
  });

  sim.Register("FindIpCam", [](const SimCommand& command, SimState& state) {
    if (command.args.get("IsNeedUser", 0).asInt() != 0 && TextArg(command.args, "UserName").empty()) {
      return ControllerSim::Fail("User name missing");
    }
    SimCameras& cameras = state.Part<SimCameras>();
    ++cameras.searches;
    // A found camera gets its id before it is copied to the list. Clearing onNetwork afterwards
    // keeps a second search from adding the same cameras again.
    for (Json::Value& found : cameras.onNetwork) {
      found["Id"] = CameraIdOf(found["Name"].asString());
      cameras.cameras.push_back(found);
    }
    cameras.onNetwork.clear();
    return ControllerSim::Ok();
  });

  sim.Register("RemoveIpCam", [](const SimCommand& command, SimState& state) {
    SimCameras& cameras = state.Part<SimCameras>();
    // The names are all checked before a camera goes, so a list of one known and one unknown name
    // removes nothing. Without a "CamList" there is nothing to walk through and the answer is Ok.
    for (const Json::Value& name : command.args["CamList"]) {
      if (!FindCamera(cameras, name.asString())) return ControllerSim::Fail("Camera not exist");
    }
    for (const Json::Value& name : command.args["CamList"]) {
      std::erase_if(cameras.cameras, [&](const Json::Value& camera) { return camera["Name"] == name; });
    }
    return ControllerSim::Ok();
  });

  sim.Register("AddIpCamGroup", [](const SimCommand& command, SimState& state) {
    SimCameras& cameras = state.Part<SimCameras>();
    const std::string group = TextArg(command.args, "Group");
    if (group.empty()) return ControllerSim::Fail("Group name missing");
    if (HasGroup(cameras, group)) return ControllerSim::Fail("Camera group already exists");
    cameras.groups.push_back(group);
    return ControllerSim::Ok();
  });

  // The cameras of a removed group go back to the default group.
  sim.Register("RemoveIpCamGroup", [](const SimCommand& command, SimState& state) {
    SimCameras& cameras = state.Part<SimCameras>();
    const std::string group = TextArg(command.args, "Group");
    if (group == kDefaultCameraGroup) return ControllerSim::Fail("The default group stays");
    // std::erase removes the group and tells how many entries it took out, so 0 means there was no
    // such group.
    if (std::erase(cameras.groups, group) == 0) return ControllerSim::Fail("Camera group not exist");
    for (Json::Value& camera : cameras.cameras) {
      if (camera["Group"].asString() == group) camera["Group"] = kDefaultCameraGroup;
    }
    return ControllerSim::Ok();
  });

  sim.Register("ChangeIpCamGroup", [](const SimCommand& command, SimState& state) {
    SimCameras& cameras = state.Part<SimCameras>();
    const Json::Value& moves = command.args["CamList"];
    if (!moves.isArray()) return ControllerSim::Fail("CamList missing");
    // This pass only checks: one bad move in the list and no camera changes its group.
    for (const Json::Value& move : moves) {
      if (!FindCamera(cameras, TextArg(move, "Name"))) return ControllerSim::Fail("Camera not exist");
      if (!HasGroup(cameras, TextArg(move, "Group"))) return ControllerSim::Fail("Camera group not exist");
    }
    // Two moves of one camera are applied in order, so the later one wins. The pointer needs no
    // test because the pass above found each camera.
    for (const Json::Value& move : moves) (*FindCamera(cameras, TextArg(move, "Name")))["Group"] = move["Group"];
    return ControllerSim::Ok();
  });
}

// What counts here is the initialiser: it puts the family on the list that a ControllerSim reads
// when it is constructed.
const bool cameraCommandsRegistered = RegisterCommandFamily(&RegisterCameraCommands);

}  // namespace
}  // namespace vela::test
