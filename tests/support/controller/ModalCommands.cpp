// Modals and modal groups of the simulated controller. A modal is a copy of
// the screen group's windows taken when it is saved and put back on the wall
// when it is loaded.
#include <algorithm>

#include "ControllerSim.h"
#include "SimModals.h"

namespace vela::test {
namespace {

std::string Text(const Json::Value& args, const char* member) { return args.get(member, "").asString(); }

// The modals of the command's screen group, or null for an unknown group.
SimScreenGroupModals* ModalsOf(const SimCommand& command, SimState& state) {
  int group = IntArg(command, "ScreenGroup", -1);
  return IsSimScreenGroup(group) ? &state.Part<SimModals>().byScreenGroup[group] : nullptr;
}

SimModalGroup* FindGroup(SimScreenGroupModals& modals, const std::string& name) {
  auto found = std::find_if(modals.groups.begin(), modals.groups.end(),
                            [&](const SimModalGroup& group) { return group.name == name; });
  return found == modals.groups.end() ? nullptr : &*found;
}

void Enter(SimModalGroup& group, const std::string& modal) {
  if (std::find(group.modals.begin(), group.modals.end(), modal) == group.modals.end()) group.modals.push_back(modal);
}

// A modal group as "NewModalGroup" and "ModifyModalGroup" send it, or the reason to refuse it.
std::string ReadGroup(const Json::Value& args, const SimScreenGroupModals& modals, SimModalGroup& group) {
  group.name = Text(args, "GroupName");
  if (group.name.empty()) return "Group name missing";
  group.playMode = args.get("PlayMode", -1).asInt();
  if (group.playMode < 0 || group.playMode > 3) return "Play mode invalid";
  group.startTime = Text(args, "StartTime");
  group.endTime = Text(args, "EndTime");
  group.playTime = args.get("PlayTime", 0).asInt();
  group.playDate = Text(args, "PlayDate");
  for (const Json::Value& day : args["PlayDays"]) {
    if (!day.isInt() || day.asInt() < 0 || day.asInt() > 6) return "Weekday invalid";
    group.playDays.push_back(day.asInt());
  }
  const Json::Value& list = args["ModalList"];
  if (!list.isNull() && !list.isArray()) return "ModalList invalid";
  for (const Json::Value& modal : list) {
    if (!modals.modals.count(modal.asString())) return "Modal not exist";
    group.modals.push_back(modal.asString());
  }
  return {};
}

Json::Value GroupValue(const SimModalGroup& group) {
  Json::Value value(Json::objectValue);
  value["GroupName"] = group.name;
  value["PlayMode"] = group.playMode;
  value["StartTime"] = group.startTime;
  value["EndTime"] = group.endTime;
  value["PlayTime"] = group.playTime;
  value["PlayDate"] = group.playDate;
  value["PlayDays"] = Json::Value(Json::arrayValue);
  for (int day : group.playDays) value["PlayDays"].append(day);
  value["ModalList"] = Json::Value(Json::arrayValue);
  for (const std::string& modal : group.modals) value["ModalList"].append(modal);
  return value;
}

// Modal commands: the handler gets the screen group's modals and windows.
using ModalAction = Json::Value (*)(const SimCommand&, SimScreenGroupModals&, SimGroupWindows&);

ControllerSim::Handler OnModals(ModalAction action) {
  return [action](const SimCommand& command, SimState& state) {
    SimScreenGroupModals* modals = ModalsOf(command, state);
    if (!modals) return ControllerSim::Fail("Screen group not exist");
    return action(command, *modals, state.Part<SimWindows>().groups[IntArg(command, "ScreenGroup")]);
  };
}

void RegisterModalCommands(ControllerSim& sim) {
  sim.Register("GetCurrModal", OnModals([](const SimCommand&, SimScreenGroupModals& modals, SimGroupWindows&) {
    Json::Value reply = ControllerSim::Ok();
    reply["Modal"] = modals.current;
    return reply;
  }));

  sim.Register("GetAllModal", OnModals([](const SimCommand&, SimScreenGroupModals& modals, SimGroupWindows&) {
    Json::Value reply = ControllerSim::Ok();
    reply["ModalList"] = Json::Value(Json::arrayValue);
    for (const auto& [name, windows] : modals.modals) reply["ModalList"].append(name);
    return reply;
  }));

  sim.Register("SaveModal", OnModals([](const SimCommand& command, SimScreenGroupModals& modals, SimGroupWindows& wall) {
    const std::string name = Text(command.args, "ModalName");
    if (name.empty()) return ControllerSim::Fail("Modal name missing");
    const std::string groupName = Text(command.args, "GroupName");
    SimModalGroup* group = groupName.empty() ? nullptr : FindGroup(modals, groupName);
    if (!groupName.empty() && !group) return ControllerSim::Fail("Modal group not exist");
    modals.modals[name] = wall;
    modals.current = name;
    if (group) Enter(*group, name);
    return ControllerSim::Ok();
  }));

  sim.Register("LoadModal", OnModals([](const SimCommand& command, SimScreenGroupModals& modals, SimGroupWindows& wall) {
    auto modal = modals.modals.find(Text(command.args, "ModalName"));
    if (modal == modals.modals.end()) return ControllerSim::Fail("Modal not exist");
    wall = modal->second;
    modals.current = modal->first;
    return ControllerSim::Ok();
  }));

  sim.Register("RemoveModal", OnModals([](const SimCommand& command, SimScreenGroupModals& modals, SimGroupWindows&) {
    const std::string name = Text(command.args, "ModalName");
    if (modals.modals.erase(name) == 0) return ControllerSim::Fail("Modal not exist");
    for (SimModalGroup& group : modals.groups) std::erase(group.modals, name);
    if (modals.current == name) modals.current.clear();
    return ControllerSim::Ok();
  }));

  sim.Register("GetAllModalGroup", OnModals([](const SimCommand&, SimScreenGroupModals& modals, SimGroupWindows&) {
    Json::Value reply = ControllerSim::Ok();
    reply["ModalGroups"] = Json::Value(Json::arrayValue);
    for (const SimModalGroup& group : modals.groups) reply["ModalGroups"].append(GroupValue(group));
    return reply;
  }));

  sim.Register("NewModalGroup", OnModals([](const SimCommand& command, SimScreenGroupModals& modals, SimGroupWindows&) {
    SimModalGroup group;
    std::string refused = ReadGroup(command.args, modals, group);
    if (!refused.empty()) return ControllerSim::Fail(refused);
    if (FindGroup(modals, group.name)) return ControllerSim::Fail("Modal group already exists");
    modals.groups.push_back(group);
    return ControllerSim::Ok();
  }));

  sim.Register("ModifyModalGroup",
               OnModals([](const SimCommand& command, SimScreenGroupModals& modals, SimGroupWindows&) {
                 SimModalGroup* old = FindGroup(modals, Text(command.args, "OldGroupName"));
                 if (!old) return ControllerSim::Fail("Modal group not exist");
                 SimModalGroup group;
                 std::string refused = ReadGroup(command.args, modals, group);
                 if (!refused.empty()) return ControllerSim::Fail(refused);
                 SimModalGroup* clash = FindGroup(modals, group.name);
                 if (clash && clash != old) return ControllerSim::Fail("Modal group already exists");
                 *old = group;
                 return ControllerSim::Ok();
               }));

  sim.Register("RemoveModalGroup",
               OnModals([](const SimCommand& command, SimScreenGroupModals& modals, SimGroupWindows&) {
                 const std::string name = Text(command.args, "GroupName");
                 if (name == kDefaultModalGroup) return ControllerSim::Fail("The default group stays");
                 if (std::erase_if(modals.groups, [&](const SimModalGroup& g) { return g.name == name; }) == 0) {
                   return ControllerSim::Fail("Modal group not exist");
                 }
                 return ControllerSim::Ok();
               }));

  sim.Register("RemoveModalFromGroup",
               OnModals([](const SimCommand& command, SimScreenGroupModals& modals, SimGroupWindows&) {
                 SimModalGroup* group = FindGroup(modals, Text(command.args, "GroupName"));
                 if (!group) return ControllerSim::Fail("Modal group not exist");
                 if (std::erase(group->modals, Text(command.args, "ModalName")) == 0) {
                   return ControllerSim::Fail("Modal not in group");
                 }
                 return ControllerSim::Ok();
               }));

  // The client saves a modal by entering it in a group: a name not yet held
  // takes the windows now on the wall.
  sim.Register("AddModalToGroup",
               OnModals([](const SimCommand& command, SimScreenGroupModals& modals, SimGroupWindows& wall) {
                 SimModalGroup* group = FindGroup(modals, Text(command.args, "GroupName"));
                 if (!group) return ControllerSim::Fail("Modal group not exist");
                 const std::string name = Text(command.args, "ModalName");
                 if (name.empty()) return ControllerSim::Fail("Modal name missing");
                 if (!modals.modals.count(name)) {
                   modals.modals[name] = wall;
                   modals.current = name;
                 }
                 Enter(*group, name);
                 return ControllerSim::Ok();
               }));
}

const bool registered = RegisterCommandFamily(&RegisterModalCommands);

}  // namespace
}  // namespace vela::test
