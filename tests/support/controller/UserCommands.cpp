// Users, log-in and the keep-alive of the simulated controller.
#include "ControllerSim.h"
#include "Md5Digest.h"

namespace vela::test {
namespace {

// The rights that are copied from a command one by one. Apart from "ScreenGroup" and "VideoList",
// a member not named here is dropped by RightsFrom without an error.
const char* const kRightMembers[] = {"Role",   "WebSwitch", "WebControl", "ModalManage", "ScreenSetting",
                                     "Background", "OsdText", "VideoInput", "UserManage",  "VideoAuth"};

// Gives the form in which SimUser keeps a password. Digests are compared as text, so a client that
// sends its own must use the same letter case as HashToHex.
std::string Md5Of(const std::string& text) {
  return CMd5Digest::HashToHex(text.data(), static_cast<std::uint32_t>(text.size()));
}

// The rights members of a command, as the controller stores them.
Json::Value RightsFrom(const Json::Value& args) {
  // A right missing from the command stays missing in the result; no default is filled in.
  Json::Value rights(Json::objectValue);
  for (const char* member : kRightMembers) {
    if (args.isMember(member)) rights[member] = args[member];
  }
  if (args.isMember("ScreenGroup")) rights["ScreenGroup"] = args["ScreenGroup"];
  if (args.isMember("VideoList")) rights["VideoList"] = args["VideoList"];
  return rights;
}

// Shared by "Login" and "GetUserRole", so both show the rights alike. "DeviceMode" belongs to the
// controller, not to the user, and is written last.
Json::Value RightsReply(const SimUser& user, int deviceMode) {
  Json::Value reply = ControllerSim::Ok();
  for (const auto& name : user.rights.getMemberNames()) reply[name] = user.rights[name];
  reply["DeviceMode"] = deviceMode;
  return reply;
}

}  // namespace

void ResetUsers(SimUsers& users) {
  // Replacing the whole object also drops the open sessions and sets the session counter back, not
  // just the accounts.
  users = SimUsers();
  SimUser admin;
  admin.passwordMd5 = Md5Of("admin");
  admin.rights["Role"] = 0;
  for (int i = 0; i < 4; ++i) admin.rights["ScreenGroup"].append(1);
  for (const char* member : kRightMembers) {
    // "Role" is skipped to keep the 0 set above; "VideoAuth" gets its 0 after the loop. The other
    // listed rights are set to 1.
    if (std::string(member) != "Role" && std::string(member) != "VideoAuth") admin.rights[member] = 1;
  }
  admin.rights["VideoAuth"] = 0;
  users.users["admin"] = admin;
}

namespace {

void RegisterUserCommands(ControllerSim& sim) {
  sim.Register("Login", [](const SimCommand& command, SimState& state) {
    auto user = state.users.users.find(command.args.get("UserName", "").asString());
    // The password arrives here as a digest and is compared as it is, whereas "ModifyPwd" takes
    // plain text and hashes it. An unknown name and a wrong password give the same message.
    if (user == state.users.users.end() || user->second.passwordMd5 != command.args.get("Password", "").asString()) {
      return ControllerSim::Fail("User name or password error");
    }
    // The counter moves on with each log-in, so one user can hold several sessions at a time. The
    // identifier goes into both sessions and sessionUser, and "Logout" must remove it from both.
    std::string session = "sid-" + std::to_string(state.users.nextSession++);
    state.users.sessions.insert(session);
    state.users.sessionUser[session] = user->first;
    Json::Value reply = RightsReply(user->second, state.users.deviceMode);
    reply["SessionId"] = session;
    return reply;
  });

  sim.Register("Logout", [](const SimCommand& command, SimState& state) {
    // The session is taken from the request header, not from the arguments. Erasing an unknown one
    // does nothing, so logging out twice also succeeds.
    std::string session = command.request->Header("session_id");
    state.users.sessions.erase(session);
    state.users.sessionUser.erase(session);
    return ControllerSim::Ok();
  });

  sim.Register("HeartBeat", [](const SimCommand&, SimState&) { return ControllerSim::Ok(); });

  sim.Register("ModifyPwd", [](const SimCommand& command, SimState& state) {
    auto user = state.users.users.find(command.args.get("UserName", "").asString());
    if (user == state.users.users.end()) return ControllerSim::Fail("User not exist");
    // Both passwords come as plain text and are hashed here, so that the stored value stays
    // comparable with the digest that "Login" receives.
    if (user->second.passwordMd5 != Md5Of(command.args.get("OldPassword", "").asString())) {
      return ControllerSim::Fail("Old password error");
    }
    user->second.passwordMd5 = Md5Of(command.args.get("NewPassword", "").asString());
    return ControllerSim::Ok();
  });

  sim.Register("AddUser", [](const SimCommand& command, SimState& state) {
    std::string name = command.args.get("UserName", "").asString();
    if (name.empty()) return ControllerSim::Fail("User name is empty");
    if (state.users.users.count(name)) return ControllerSim::Fail("User already exists");
    SimUser user;
    // Stored unhashed because the command already carries the digest, as "Login" does. Sending
    // plain text here would create a user whose log-in digest never matches.
    user.passwordMd5 = command.args.get("Password", "").asString();
    user.rights = RightsFrom(command.args);
    state.users.users[name] = user;
    return ControllerSim::Ok();
  });

  sim.Register("DeleteUser", [](const SimCommand& command, SimState& state) {
    if (state.users.users.erase(command.args.get("UserName", "").asString()) == 0) {
      return ControllerSim::Fail("User not exist");
    }
    return ControllerSim::Ok();
  });

  sim.Register("ModifyUserRole", [](const SimCommand& command, SimState& state) {
    auto user = state.users.users.find(command.args.get("UserName", "").asString());
    if (user == state.users.users.end()) return ControllerSim::Fail("User not exist");
    // The rights are replaced, not merged: a right that the command leaves out is gone afterwards.
    user->second.rights = RightsFrom(command.args);
    return ControllerSim::Ok();
  });

  sim.Register("GetAllUsers", [](const SimCommand&, SimState& state) {
    Json::Value reply = ControllerSim::Ok();
    // The array is set before the loop so that the reply holds an empty list, not a missing
    // member, when there are no users.
    reply["UserList"] = Json::Value(Json::arrayValue);
    for (const auto& [name, user] : state.users.users) reply["UserList"].append(name);
    return reply;
  });

  sim.Register("GetUserRole", [](const SimCommand& command, SimState& state) {
    auto user = state.users.users.find(command.args.get("UserName", "").asString());
    if (user == state.users.users.end()) return ControllerSim::Fail("User not exist");
    return RightsReply(user->second, state.users.deviceMode);
  });
}

const bool userCommandsRegistered = RegisterCommandFamily(&RegisterUserCommands);

}  // namespace
}  // namespace vela::test
