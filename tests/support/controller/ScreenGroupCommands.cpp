// Screen-group settings, screen control, brightness and backgrounds of the
// simulated controller. Background pictures are files clients upload to
// "\BGPics\<name>", listed in a group's set file "\BGPics\Background_<n>.ini"
// (section per picture: "VideoName" the uploaded name, "BgPicFileName" where
// the picture came from); "DownloadBG" followed by such a "BgPicFileName"
// serves the picture uploaded under that section's "VideoName".
#include <algorithm>

#include "ControllerSim.h"
#include "SimFiles.h"
#include "SimScreenGroups.h"
#include "platform/IniFile.h"
#include "platform/TextCodec.h"

namespace vela::test {
namespace {

Json::Value Ints(std::initializer_list<int> values) {
  Json::Value array(Json::arrayValue);
  for (int value : values) array.append(value);
  return array;
}

// Group 1 of a new controller: a main screen of 4 x 2 displays and two
// independent screens of one display each; groups 2 to 4 are not in use.
Json::Value DefaultSettings(int group) {
  // Each array below has one slot per screen kind, 0 to 3. In group 1, slot 1 stays zero, so the
  // main screen and slots 2 and 3 are in use.
  Json::Value settings(Json::objectValue);
  settings["Name"] = "Screen group " + std::to_string(group);
  const bool used = group == 1;
  settings["LogCols"] = used ? 4 : 0;
  settings["LogRows"] = used ? 2 : 0;
  settings["Enable"] = used ? Ints({1, 0, 1, 1}) : Ints({0, 0, 0, 0});
  settings["PhyRows"] = used ? Ints({2, 0, 1, 1}) : Ints({0, 0, 0, 0});
  settings["PhyCols"] = used ? Ints({4, 0, 1, 1}) : Ints({0, 0, 0, 0});
  settings["LRBorders"] = Ints({0, 0, 0, 0});
  settings["TBBorders"] = Ints({0, 0, 0, 0});
  settings["DisplayMode"] = Ints({44, 44, 44, 44});
  // Null rather than an empty array: CheckSettings accepts these two as arrays only when the main
  // screen is in the custom display mode, and mode 44 is not that one.
  settings["CustomWidths"] = Json::Value();
  settings["CustomHeights"] = Json::Value();
  // Pixel size of the whole screen: 4 x 1920 = 7680 wide for the main screen, and 2 x 1080 = 2160
  // high on the next line.
  settings["PhyWidth"] = used ? Ints({4 * kSimDisplayWidth, 0, kSimDisplayWidth, kSimDisplayWidth}) : Ints({0, 0, 0, 0});
  settings["PhyHeight"] = used ? Ints({2 * kSimDisplayHeight, 0, kSimDisplayHeight, kSimDisplayHeight}) : Ints({0, 0, 0, 0});
  Json::Value maps(Json::arrayValue);
  // A map starts with its columns and rows, then holds one port per display: 4 and 2 are followed
  // by the eight ports 1 to 8. A screen without displays has null.
  maps.append(used ? Ints({4, 2, 1, 2, 3, 4, 5, 6, 7, 8}) : Json::Value());
  maps.append(Json::Value());
  maps.append(used ? Ints({1, 1, 9}) : Json::Value());
  maps.append(used ? Ints({1, 1, 10}) : Json::Value());
  settings["PortMap"] = maps;
  return settings;
}

// Reads one screen's number and gives 0 when the member is absent, is not an array, is too short
// or holds something other than an int. The const reference matters: reading a missing member
// through it adds nothing to the settings. `screen` must not be negative.
int Slot(const Json::Value& settings, const char* member, int screen) {
  const Json::Value& array = settings[member];
  return array.isArray() && array[screen].isInt() ? array[screen].asInt() : 0;
}

// Cell edges from a count of equal cells or from a list of sizes.
std::vector<int> Starts(int count, int size) {
  // Gives one edge more than there are cells, since SimScreenGrid::Cell reads the edge after its
  // column: 2 cells of 1080 become 0, 1080, 2160.
  std::vector<int> starts{0};
  for (int i = 0; i < count; ++i) starts.push_back(starts.back() + size);
  return starts;
}

// A size that is missing or not an int counts as 0, so the result still has count + 1 edges: sizes
// 1000 and 920 with a count of 3 give 0, 1000, 1920, 1920.
std::vector<int> Starts(const Json::Value& sizes, int count) {
  std::vector<int> starts{0};
  for (int i = 0; i < count; ++i) starts.push_back(starts.back() + (sizes[i].isInt() ? sizes[i].asInt() : 0));
  return starts;
}

const char* const kSettingArrays[] = {"Enable",    "PhyRows",     "PhyCols",  "LRBorders",
                                      "TBBorders", "DisplayMode", "PhyWidth", "PhyHeight"};

// The settings a "SetScrGroupSettings" command carries, or a reason to refuse them.
std::string CheckSettings(const Json::Value& args) {
  // The first rule broken decides the text returned; an empty string means the settings are
  // accepted.
  if (!args["Name"].isString()) return "Name missing";
  for (const char* member : kSettingArrays) {
    const Json::Value& array = args[member];
    if (!array.isArray() || array.size() != 4) return std::string(member) + " must hold four screens";
  }
  // The loop above has made sure that slot 0 exists. Just the main screen's mode is looked at,
  // because ScreenGridOf uses the custom sizes for that screen alone.
  const bool custom = args["DisplayMode"][0].asInt() == kCustomDisplayMode;
  for (const char* member : {"CustomWidths", "CustomHeights"}) {
    // Refuses both mismatches: the custom mode without the arrays, and the arrays in another mode.
    if (custom != args[member].isArray()) return std::string(member) + " only in the custom display mode";
  }
  const Json::Value& maps = args["PortMap"];
  if (!maps.isArray() || maps.size() != 4) return "PortMap must hold four screens";
  for (const Json::Value& map : maps) {
    if (map.isNull()) continue;
    if (!map.isArray() || map.size() < 2) return "PortMap entry without columns and rows";
    // Two leading numbers plus one port per display: a map of 4 columns and 2 rows must hold 2 + 8
    // = 10 entries.
    if (map.size() != 2 + static_cast<unsigned>(map[0].asInt() * map[1].asInt())) return "PortMap entry size";
  }
  return {};
}

std::string OnOff(bool on) { return on ? "On" : "Off"; }

// Answers file requests whose path starts with the prefix; nullopt means that this source has no
// file for the path. Groups are searched from 1 upwards, and the first section with a matching
// origin and an uploaded picture wins.
std::optional<std::string> BackgroundPicture(const std::string& path, SimState& state) {
  static const std::string kPrefix = "DownloadBG";
  if (!path.starts_with(kPrefix)) return std::nullopt;
  // The set file's values are wide strings, so the requested name is converted once here to
  // compare with them.
  const std::wstring source = platform::Utf8ToWide(path.substr(kPrefix.size()));
  const auto& files = state.Part<SimFiles>().byPath;
  for (int group = 1; group <= kSimScreenGroups; ++group) {
    auto set = files.find("\\BGPics\\Background_" + std::to_string(group) + ".ini");
    if (set == files.end()) continue;
    const platform::IniDocument doc = platform::IniDocument::Parse(set->second);
    for (const std::wstring& section : doc.SectionNames()) {
      if (doc.Find(section, L"BgPicFileName") != source) continue;
      auto picture = files.find("\\BGPics\\" + platform::WideToUtf8(doc.Find(section, L"VideoName").value_or(L"")));
      // A matching section whose picture was not uploaded does not end the search; a later section
      // or group may name the same origin.
      if (picture != files.end()) return picture->second;
    }
  }
  return std::nullopt;
}

// The commands name their group argument differently ("GroupId", "ScreenGroup" or "ScrGroup"). The
// fallback -1 lies outside 1 to 4, so a command without a group is refused like one with a wrong
// number.
void RegisterScreenGroupCommands(ControllerSim& sim) {
  sim.AddFileSource(BackgroundPicture);

  sim.Register("GetScrGroupSettings", [](const SimCommand& command, SimState& state) {
    int group = IntArg(command, "GroupId", -1);
    if (!IsSimScreenGroup(group)) return ControllerSim::Fail("Screen group not exist");
    Json::Value reply = ControllerSim::Ok();
    const Json::Value& settings = state.Part<SimScreenGroups>().settings[group];
    for (const auto& name : settings.getMemberNames()) reply[name] = settings[name];
    return reply;
  });

  sim.Register("SetScrGroupSettings", [](const SimCommand& command, SimState& state) {
    int group = IntArg(command, "ScreenGroup", -1);
    if (!IsSimScreenGroup(group)) return ControllerSim::Fail("Screen group not exist");
    // Checked before anything is stored, so a refused command leaves the group's earlier settings
    // as they were.
    std::string refused = CheckSettings(command.args);
    if (!refused.empty()) return ControllerSim::Fail(refused);
    // The new settings replace the old ones as a whole: a member the command leaves out is gone
    // afterwards, not kept from before.
    Json::Value settings = command.args;
    settings.removeMember("Command");
    settings.removeMember("ScreenGroup");
    state.Part<SimScreenGroups>().settings[group] = settings;
    return ControllerSim::Ok();
  });

  sim.Register("GetGroupsSettings", [](const SimCommand&, SimState& state) {
    Json::Value reply = ControllerSim::Ok();
    reply["GroupName"] = Json::Value(Json::arrayValue);
    reply["GroupEnable"] = Json::Value(Json::arrayValue);
    // The map runs in ascending group number, so position 0 of both arrays belongs to group 1. A
    // group counts as enabled by its main screen.
    for (const auto& [group, settings] : state.Part<SimScreenGroups>().settings) {
      reply["GroupName"].append(settings["Name"]);
      reply["GroupEnable"].append(Slot(settings, "Enable", 0));
    }
    return reply;
  });

  sim.Register("ScreenCtrl", [](const SimCommand& command, SimState& state) {
    int group = IntArg(command, "ScreenGroup", -1);
    if (!IsSimScreenGroup(group)) return ControllerSim::Fail("Screen group not exist");
    SimScreenControl& control = state.Part<SimScreenGroups>().control[group];
    const std::string what = command.args.get("Control", "").asString();
    // The outer test has narrowed the text to two values, so comparing with the "on" one gives the
    // new state. The branches below work the same way.
    if (what == "On" || what == "Off") control.screensOn = what == "On";
    else if (what == "BgOn" || what == "BgOff") control.showBgPic = what == "BgOn";
    else if (what == "TimeOn" || what == "TimeOff") control.showDate = what == "TimeOn";
    else if (what == "MatOn" || what == "MatOff") control.matrixMode = what == "MatOn";
    else if (what == "StopOSDOn" || what == "StopOSDOff") control.stopOsd = what == "StopOSDOn" ? 1 : 0;
    else if (what == "SetBrightness") {
      // All five numbers are checked before the write, so an incomplete command changes no
      // brightness.
      for (const char* member : {"ScrType", "ScrIdx", "Red", "Blue", "Green"}) {
        if (!command.args[member].isInt()) return ControllerSim::Fail(std::string(member) + " missing");
      }
      // Keyed by screen and display, so a repeated command overwrites the earlier values. The
      // order is red, blue, green, and "GetScrBrightness" reads the positions back in that order.
      control.brightness[{IntArg(command, "ScrType"), IntArg(command, "ScrIdx")}] = {
          IntArg(command, "Red"), IntArg(command, "Blue"), IntArg(command, "Green")};
    } else {
      return ControllerSim::Fail("Unknown control");
    }
    return ControllerSim::Ok();
  });

  sim.Register("GetScrControl", [](const SimCommand& command, SimState& state) {
    int group = IntArg(command, "ScrGroup", -1);
    if (!IsSimScreenGroup(group)) return ControllerSim::Fail("Screen group not exist");
    const SimScreenControl& control = state.Part<SimScreenGroups>().control[group];
    Json::Value reply = ControllerSim::Ok();
    reply["MatrixMode"] = OnOff(control.matrixMode);
    reply["ShowBgPic"] = OnOff(control.showBgPic);
    reply["ShowDate"] = OnOff(control.showDate);
    reply["StopOSD"] = control.stopOsd;
    return reply;
  });

  sim.Register("GetScrBrightness", [](const SimCommand& command, SimState& state) {
    int group = IntArg(command, "ScrGroup", -1);
    if (!IsSimScreenGroup(group)) return ControllerSim::Fail("Screen group not exist");
    const auto& brightness = state.Part<SimScreenGroups>().control[group].brightness;
    // Looked up with find so that a query adds no entry; a display whose brightness was never set
    // reports 128 for each colour.
    auto found = brightness.find({IntArg(command, "ScrType"), IntArg(command, "ScrIdx")});
    std::array<int, 3> rgb = found == brightness.end() ? std::array<int, 3>{128, 128, 128} : found->second;
    Json::Value reply = ControllerSim::Ok();
    reply["Red"] = rgb[0];
    reply["Blue"] = rgb[1];
    reply["Green"] = rgb[2];
    return reply;
  });

  sim.Register("LoadBGImage", [](const SimCommand& command, SimState& state) {
    int group = IntArg(command, "ScreenGroup", -1);
    if (!IsSimScreenGroup(group)) return ControllerSim::Fail("Screen group not exist");
    // Loading is just counted, and neither the set file nor the pictures are looked at.
    ++state.Part<SimScreenGroups>().control[group].backgroundLoads;
    return ControllerSim::Ok();
  });
}

// Initialising this constant is what registers the family; nothing here reads its value.
const bool screenGroupCommandsRegistered = RegisterCommandFamily(&RegisterScreenGroupCommands);

}  // namespace

// Fills every valid group up front, so the commands can index both maps once the group number has
// passed IsSimScreenGroup.
SimScreenGroups::SimScreenGroups() {
  for (int group = 1; group <= kSimScreenGroups; ++group) {
    settings[group] = DefaultSettings(group);
    control[group] = SimScreenControl();
  }
}

bool IsSimScreenGroup(int group) { return group >= 1 && group <= kSimScreenGroups; }

// Finds the first edge beyond x and steps back one. With edges 0, 1920, 3840, x = 1920 gives
// column 1, as an edge belongs to the cell it starts; x = -5 is clamped to 0 and x = 3840 to 1.
// The grid must not be Empty(), or the clamp would have its upper bound below its lower one.
int SimScreenGrid::ColAt(int x) const {
  auto after = std::upper_bound(colStarts.begin(), colStarts.end(), x);
  return std::clamp(static_cast<int>(after - colStarts.begin()) - 1, 0, Cols() - 1);
}

int SimScreenGrid::RowAt(int y) const {
  auto after = std::upper_bound(rowStarts.begin(), rowStarts.end(), y);
  return std::clamp(static_cast<int>(after - rowStarts.begin()) - 1, 0, Rows() - 1);
}

// Each early return hands back a grid without edges, which callers recognise by Empty().
SimScreenGrid ScreenGridOf(SimState& state, int group, int screenType) {
  SimScreenGrid grid;
  if (!IsSimScreenGroup(group)) return grid;
  // The cloud screen is one display in any valid group, whatever the settings say; it has no slot
  // in their arrays.
  if (screenType == kCloudScreen) {
    grid.colStarts = Starts(1, kSimDisplayWidth);
    grid.rowStarts = Starts(1, kSimDisplayHeight);
    return grid;
  }
  // Keeps the slot index within the four screens; kind 4 ends here too.
  if (screenType < 0 || screenType > 3) return grid;
  const Json::Value& settings = state.Part<SimScreenGroups>().settings[group];
  if (!Slot(settings, "Enable", screenType)) return grid;
  const int cols = Slot(settings, "PhyCols", screenType);
  const int rows = Slot(settings, "PhyRows", screenType);
  if (cols <= 0 || rows <= 0) return grid;
  // Custom sizes are taken as they stand, without borders added.
  if (screenType == 0 && Slot(settings, "DisplayMode", 0) == kCustomDisplayMode) {
    grid.colStarts = Starts(settings["CustomWidths"], cols);
    grid.rowStarts = Starts(settings["CustomHeights"], rows);
  } else {
    // A border lies on both sides of each display: with LRBorders of 10 a column is 1920 + 20 =
    // 1940 wide, so the second one starts at 1940.
    grid.colStarts = Starts(cols, kSimDisplayWidth + 2 * Slot(settings, "LRBorders", screenType));
    grid.rowStarts = Starts(rows, kSimDisplayHeight + 2 * Slot(settings, "TBBorders", screenType));
  }
  return grid;
}

}  // namespace vela::test
