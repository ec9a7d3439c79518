// Modals and modal groups of the simulated controller. A modal is a copy of
// the screen group's windows taken when it is saved and put back on the wall
// when it is loaded. A saved modal leaves a layout file per screen in use,
// ".\Modals\Group<n>\<name>.ziv" (and "_left", "_right" before ".ziv"), as
// clients fetch them; removing the modal removes its layout files and the
// snapshots clients uploaded for it ("\Modals\Group<n>\<name>.jpg" ...).
#include <algorithm>
#include <cstdio>

#include "ControllerSim.h"
#include "SimFiles.h"
#include "SimModals.h"
#include "SimScreenGroups.h"

namespace vela::test {
namespace {

// The modals of the command's screen group, or null for an unknown group.
SimScreenGroupModals* ModalsOf(const SimCommand& command, SimState& state) {
  int group = IntArg(command, "ScreenGroup", -1);
  // The pointer leads into the simulator's state, so what a handler changes through it stays for
  // later commands.
  return IsSimScreenGroup(group) ? &state.Part<SimModals>().byScreenGroup[group] : nullptr;
}

// The pointer leads into the vector of groups, so it holds only until a group is added or removed.
SimModalGroup* FindGroup(SimScreenGroupModals& modals, const std::string& name) {
  auto found = std::find_if(modals.groups.begin(), modals.groups.end(),
                            [&](const SimModalGroup& group) { return group.name == name; });
  return found == modals.groups.end() ? nullptr : &*found;
}

// A name already in the group keeps its place, so saving a modal again neither doubles nor moves
// it.
void Enter(SimModalGroup& group, const std::string& modal) {
  if (std::find(group.modals.begin(), group.modals.end(), modal) == group.modals.end()) group.modals.push_back(modal);
}

// A modal group as "NewModalGroup" and "ModifyModalGroup" send it, or the reason to refuse it.
std::string ReadGroup(const Json::Value& args, const SimScreenGroupModals& modals, SimModalGroup& group) {
  // The group is filled while it is checked, so after a refusal it may be half filled. Callers
  // pass a fresh one and drop it when a reason comes back; an empty string means accepted.
  group.name = TextArg(args, "GroupName");
  if (group.name.empty()) return "Group name missing";
  // A missing play mode reads as -1 and is refused like any other value outside 0 to 3.
  group.playMode = args.get("PlayMode", -1).asInt();
  if (group.playMode < 0 || group.playMode > 3) return "Play mode invalid";
  group.startTime = TextArg(args, "StartTime");
  group.endTime = TextArg(args, "EndTime");
  group.playTime = args.get("PlayTime", 0).asInt();
  group.playDate = TextArg(args, "PlayDate");
  // Without PlayDays the loop has nothing to run over and the group gets no days. One bad entry,
  // such as 7, refuses the whole group.
  for (const Json::Value& day : args["PlayDays"]) {
    if (!day.isInt() || day.asInt() < 0 || day.asInt() > 6) return "Weekday invalid";
    group.playDays.push_back(day.asInt());
  }
  const Json::Value& list = args["ModalList"];
  // No list at all is accepted and gives an empty group; a list of another type, such as a single
  // text, is refused.
  if (!list.isNull() && !list.isArray()) return "ModalList invalid";
  for (const Json::Value& modal : list) {
    // A group may name only modals that are saved. RemoveModal keeps to the same rule by taking
    // the name out of the groups.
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
  // Set to an array before filling, so a group without days is sent with an empty list instead of
  // lacking the member; ModalList likewise.
  value["PlayDays"] = Json::Value(Json::arrayValue);
  for (int day : group.playDays) value["PlayDays"].append(day);
  value["ModalList"] = Json::Value(Json::arrayValue);
  for (const std::string& modal : group.modals) value["ModalList"].append(modal);
  return value;
}

// --- the files of a modal ---------------------------------------------------

constexpr int kModalScreens[] = {0, 2, 3};

// Folder ".\", group 1, name "Night", screen 2 and ".ziv" give ".\Modals\Group1\Night_left.ziv".
// The name goes in as it is; FtpPathOf encodes it for the path clients ask for.
std::string ModalFilePath(const char* folder, int group, const std::string& name, int screen, const char* extension) {
  const char* suffix = screen == 2 ? "_left" : screen == 3 ? "_right" : "";
  return std::string(folder) + "Modals\\Group" + std::to_string(group) + "\\" + name + suffix + extension;
}

// Writes sections of key=value lines ending in CR LF: the screen's basic settings first, then a
// section for each window in the order of the vector.
std::string LayoutFile(SimState& state, int group, int screen, const std::vector<SimWindow>& windows) {
  const SimScreenGrid grid = ScreenGridOf(state, group, screen);
  const Json::Value& modes = state.Part<SimScreenGroups>().settings[group]["DisplayMode"];
  // The setting holds one mode per screen, indexed by the screen's number. When it is no array, is
  // too short or has no integer there, 44 is used.
  const int mode = modes.isArray() && modes[screen].isInt() ? modes[screen].asInt() : 44;
  std::string text = "[BasicSetting]\r\n";
  auto line = [&text](const std::string& key, const std::string& value) { text += key + "=" + value + "\r\n"; };
  line("PhyScreenRows", std::to_string(grid.Empty() ? 0 : grid.Rows()));
  line("PhyScreenCols", std::to_string(grid.Empty() ? 0 : grid.Cols()));
  line("VideoMode", std::to_string(mode));
  // Commands count the groups from 1, the file from 0: group 1 is written as 0.
  line("ScrGroup", std::to_string(group - 1));
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const SimWindow& window = windows[i];
    text += "[Window" + std::to_string(i) + "]\r\n";
    line("WindowIdx", std::to_string(window.id));
    // Counted from 1 while the section names count from 0, so the first window is Window0 with
    // WindowZIdx 1.
    line("WindowZIdx", std::to_string(i + 1));
    line("PenColor", std::to_string(WindowColour(window)));
    line("VideoWidth", std::to_string(window.videoWidth));
    line("VideoHeight", std::to_string(window.videoHeight));
    line("VideoNo", std::to_string(window.videoId));
    // Encoded, so that a line break or an equals sign in the name cannot upset the lines of the
    // file.
    line("VideoName", EncodedText(window.name));
    line("BgPicFileName", "");
    line("URL", EncodedText(window.url));
    // Compares the top six bits, so the line is written for ids from 0x28000000 to 0x2BFFFFFF:
    // 0x28000001 masks to 0x28000000 and passes, 0x2C000000 stays as it is and fails. The cast
    // keeps the comparison unsigned.
    if ((static_cast<unsigned>(window.videoId) & 0xFC000000u) == 0x28000000u) {
      line("TransferMode", std::to_string(window.transferMode));
    }
    line("RealRect", std::to_string(window.rect.left) + " " + std::to_string(window.rect.top) + " " +
                         std::to_string(window.rect.right) + " " + std::to_string(window.rect.bottom));
    line("Alpha", "255");
  }
  return text;
}

// The layout files of the modal's screens in use: the main screen's always.
void LeaveLayoutFiles(const SimCommand& command, SimState& state) {
  const int group = IntArg(command, "ScreenGroup");
  const std::string name = TextArg(command.args, "ModalName");
  // Looking up by index would add an empty modal for an unknown name. ThenFiles calls this only
  // after the command succeeded, and by then the modal is saved.
  const SimGroupWindows& saved = state.Part<SimModals>().byScreenGroup[group].modals[name];
  for (int screen : kModalScreens) {
    // Screen 0 is exempt from this test, so its file is written even when its grid is empty; the
    // rows and columns are then 0.
    if (screen != 0 && ScreenGridOf(state, group, screen).Empty()) continue;
    // A screen in use for which the modal holds no windows still gets a file, with the basic
    // settings alone.
    auto windows = saved.find(screen);
    state.Part<SimFiles>().byPath[ModalFilePath(".\\", group, name, screen, ".ziv")] =
        LayoutFile(state, group, screen, windows == saved.end() ? std::vector<SimWindow>() : windows->second);
  }
}

// Tries all three screens, whether in use or not, since erasing a path that is not there does
// nothing. Layouts are kept under ".\" and snapshots under "\", hence the two folders.
void DropModalFiles(const SimCommand& command, SimState& state) {
  const int group = IntArg(command, "ScreenGroup");
  const std::string name = TextArg(command.args, "ModalName");
  for (int screen : kModalScreens) {
    state.Part<SimFiles>().byPath.erase(ModalFilePath(".\\", group, name, screen, ".ziv"));
    state.Part<SimFiles>().byPath.erase(ModalFilePath("\\", group, name, screen, ".jpg"));
  }
}

// Modal commands: the handler gets the screen group's modals and windows.
using ModalAction = Json::Value (*)(const SimCommand&, SimScreenGroupModals&, SimGroupWindows&);

// Finds the screen group once for all modal commands and refuses an unknown one before the action
// runs. The action is a plain function pointer, so the lambdas given here cannot capture anything.
ControllerSim::Handler OnModals(ModalAction action) {
  return [action](const SimCommand& command, SimState& state) {
    SimScreenGroupModals* modals = ModalsOf(command, state);
    if (!modals) return ControllerSim::Fail("Screen group not exist");
    return action(command, *modals, state.Part<SimWindows>().groups[IntArg(command, "ScreenGroup")]);
  };
}

// What the files of the modal undergo once the command succeeded.
using FileStep = void (*)(const SimCommand&, SimState&);

// The file step needs the state the handler leaves behind, so it runs second, and a refused
// command leaves the files as they were.
ControllerSim::Handler ThenFiles(FileStep files, ControllerSim::Handler handler) {
  return [files, handler](const SimCommand& command, SimState& state) {
    Json::Value reply = handler(command, state);
    if (reply["Status"].asString() == "Ok") files(command, state);
    return reply;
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

  sim.Register("SaveModal",
               ThenFiles(LeaveLayoutFiles,
                         OnModals([](const SimCommand& command, SimScreenGroupModals& modals, SimGroupWindows& wall) {
                           const std::string name = TextArg(command.args, "ModalName");
                           if (name.empty()) return ControllerSim::Fail("Modal name missing");
                           const std::string groupName = TextArg(command.args, "GroupName");
                           SimModalGroup* group = groupName.empty() ? nullptr : FindGroup(modals, groupName);
                           // Without a group name the modal is saved in no group. A name that
                           // matches no group is refused here, before anything is stored, so a
                           // failed save changes nothing.
                           if (!groupName.empty() && !group) return ControllerSim::Fail("Modal group not exist");
                           // A copy, so later changes on the wall do not reach the modal. A modal
                           // already saved under this name is replaced.
                           modals.modals[name] = wall;
                           modals.current = name;
                           if (group) Enter(*group, name);
                           return ControllerSim::Ok();
                         })));

  sim.Register("LoadModal",
               OnModals([](const SimCommand& command, SimScreenGroupModals& modals, SimGroupWindows& wall) {
                 auto modal = modals.modals.find(TextArg(command.args, "ModalName"));
                 if (modal == modals.modals.end()) return ControllerSim::Fail("Modal not exist");
                 // Replaces the windows of the whole screen group, so those the modal does not
                 // hold vanish from the wall. The modal itself stays unchanged and can be loaded
                 // again.
                 wall = modal->second;
                 modals.current = modal->first;
                 return ControllerSim::Ok();
               }));

  sim.Register(
      "RemoveModal",
      ThenFiles(DropModalFiles, OnModals([](const SimCommand& command, SimScreenGroupModals& modals, SimGroupWindows&) {
                  const std::string name = TextArg(command.args, "ModalName");
                  if (modals.modals.erase(name) == 0) return ControllerSim::Fail("Modal not exist");
                  // Taken out of every group, so no group goes on listing a modal that cannot be
                  // loaded.
                  for (SimModalGroup& group : modals.groups) std::erase(group.modals, name);
                  // The windows stay on the wall; only the name of the current modal is cleared,
                  // and GetCurrModal then answers with an empty one.
                  if (modals.current == name) modals.current.clear();
                  return ControllerSim::Ok();
                })));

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
    // Checked after ReadGroup, so a group that is both malformed and already there is refused for
    // its form.
    if (FindGroup(modals, group.name)) return ControllerSim::Fail("Modal group already exists");
    modals.groups.push_back(group);
    return ControllerSim::Ok();
  }));

  sim.Register("ModifyModalGroup",
               OnModals([](const SimCommand& command, SimScreenGroupModals& modals, SimGroupWindows&) {
                 SimModalGroup* old = FindGroup(modals, TextArg(command.args, "OldGroupName"));
                 if (!old) return ControllerSim::Fail("Modal group not exist");
                 // Read into a fresh group, so a refusal leaves the old one untouched. On success
                 // all of it is replaced: a time the command leaves out is not carried over from
                 // the old group.
                 SimModalGroup group;
                 std::string refused = ReadGroup(command.args, modals, group);
                 if (!refused.empty()) return ControllerSim::Fail(refused);
                 // A group that keeps its name finds itself here, which is allowed; only the name
                 // of a different group is a clash. With groups A and B, changing A to A passes
                 // and A to B is refused.
                 SimModalGroup* clash = FindGroup(modals, group.name);
                 if (clash && clash != old) return ControllerSim::Fail("Modal group already exists");
                 *old = group;
                 return ControllerSim::Ok();
               }));

  sim.Register("RemoveModalGroup",
               OnModals([](const SimCommand& command, SimScreenGroupModals& modals, SimGroupWindows&) {
                 const std::string name = TextArg(command.args, "GroupName");
                 if (name == kDefaultModalGroup) return ControllerSim::Fail("The default group stays");
                 // Only the group goes; the modals it listed stay saved, with their files.
                 if (std::erase_if(modals.groups, [&](const SimModalGroup& g) { return g.name == name; }) == 0) {
                   return ControllerSim::Fail("Modal group not exist");
                 }
                 return ControllerSim::Ok();
               }));

  sim.Register("RemoveModalFromGroup",
               OnModals([](const SimCommand& command, SimScreenGroupModals& modals, SimGroupWindows&) {
                 SimModalGroup* group = FindGroup(modals, TextArg(command.args, "GroupName"));
                 if (!group) return ControllerSim::Fail("Modal group not exist");
                 // The modal only leaves this group: it stays saved, stays in other groups and
                 // keeps its files, so this command has no file step.
                 if (std::erase(group->modals, TextArg(command.args, "ModalName")) == 0) {
                   return ControllerSim::Fail("Modal not in group");
                 }
                 return ControllerSim::Ok();
               }));

  // The client saves a modal by entering it in a group: a name not yet held
  // takes the windows now on the wall.
  sim.Register("AddModalToGroup",
               ThenFiles(LeaveLayoutFiles,
                         OnModals([](const SimCommand& command, SimScreenGroupModals& modals, SimGroupWindows& wall) {
                           SimModalGroup* group = FindGroup(modals, TextArg(command.args, "GroupName"));
                           if (!group) return ControllerSim::Fail("Modal group not exist");
                           const std::string name = TextArg(command.args, "ModalName");
                           if (name.empty()) return ControllerSim::Fail("Modal name missing");
                           // A name already held keeps its saved windows and the current modal
                           // does not change, where SaveModal would overwrite it. The layout files
                           // are then written again from the saved windows, not from the wall.
                           if (!modals.modals.count(name)) {
                             modals.modals[name] = wall;
                             modals.current = name;
                           }
                           Enter(*group, name);
                           return ControllerSim::Ok();
                         })));
}

// Registers the commands while the statics are initialised, as the function cannot be reached from
// outside this file.
const bool modalCommandsRegistered = RegisterCommandFamily(&RegisterModalCommands);

}  // namespace

// Keeps ASCII letters and digits, turns each blank into a plus sign and writes every other byte as
// a percent sign with two hex digits: "a/b 1" becomes "a%2Fb+1". A character of several UTF-8
// bytes gives one such group per byte.
std::string EncodedText(const std::string& utf8) {
  std::string out;
  // Read as unsigned: where char is signed, a byte such as 0xC3 would be negative and print as
  // more than two digits.
  for (unsigned char c : utf8) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      out.push_back(static_cast<char>(c));
    } else if (c == ' ' || (c >= '\t' && c <= '\r')) {
      out.push_back('+');
    } else {
      // Just enough for the percent sign, two digits and the closing null.
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

// Turns a path as the simulator stores it into the one used over FTP: ".\Modals\Group1\Day 1.ziv"
// becomes "Modals/Group1/Day+1.ziv". Only the file's name is encoded, not its folders or its
// extension.
std::string FtpPathOf(const std::string& path) {
  // Drops all leading dots and backslashes. A path of nothing else has no first other character,
  // and the minimum then makes the result empty where substr would throw.
  std::string relative = path.substr(std::min(path.find_first_not_of(".\\"), path.size()));
  std::replace(relative.begin(), relative.end(), '\\', '/');
  const std::size_t slash = relative.rfind('/') + 1;  // 0 without a folder
  const std::size_t dot = relative.rfind('.');
  // The dot must come after the last slash, so "Modals/a.b/c" has no extension and is returned
  // without encoding, as is any path containing ".ini".
  const bool encoded = (relative.starts_with("Modals/") || relative.starts_with("Caption/")) &&
                       relative.find(".ini") == std::string::npos && dot != std::string::npos && dot >= slash;
  if (!encoded) return relative;
  // The extension starts at the last dot, so an earlier one belongs to the name and is encoded:
  // "a.b.ziv" becomes "a%2Eb.ziv".
  return relative.substr(0, slash) + EncodedText(relative.substr(slash, dot - slash)) + relative.substr(dot);
}

}  // namespace vela::test
