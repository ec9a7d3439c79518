// Captions (OSD text) of the simulated controller. It refuses what a
// controller cannot show: colours that are not six upper-case hex digits and
// scroll codes outside its tables.
#include <algorithm>
#include <cctype>

#include "ControllerSim.h"
#include "SimCaptions.h"
#include "SimScreenGroups.h"

namespace vela::test {
namespace {

struct ScrollEntry {
  int id;
  const char* name;
};
const ScrollEntry kScrollDirections[] = {{0, "Left scroll on top"}, {2, "Left scroll on bottom"}, {3, "Roll up"}};
const ScrollEntry kScrollSpeeds[] = {{1, "Static"}, {2, "Slower"}, {3, "Slow"}, {4, "Fast"}, {5, "Faster"}};

template <std::size_t N>
bool InTable(const ScrollEntry (&table)[N], const Json::Value& code) {
  return code.isInt() && std::any_of(std::begin(table), std::end(table),
                                     [&](const ScrollEntry& entry) { return entry.id == code.asInt(); });
}

template <std::size_t N>
Json::Value TableReply(const ScrollEntry (&table)[N]) {
  Json::Value reply(Json::arrayValue);
  for (const ScrollEntry& entry : table) {
    Json::Value element(Json::objectValue);
    element["Id"] = entry.id;
    element["Name"] = entry.name;
    reply.append(element);
  }
  return reply;
}

bool IsColour(const Json::Value& value) {
  if (!value.isString()) return false;
  const std::string text = value.asString();
  return text.size() == 6 && std::all_of(text.begin(), text.end(), [](char c) {
           return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F');
         });
}

std::string CheckCaption(const Json::Value& args) {
  if (args.get("Name", "").asString().empty()) return "Caption name missing";
  if (!IsColour(args["TextColor"]) || !IsColour(args["BgColor"])) return "Colour invalid";
  if (!InTable(kScrollDirections, args["ScrollDir"])) return "Scroll direction invalid";
  if (!InTable(kScrollSpeeds, args["ScrollSpeed"])) return "Scroll speed invalid";
  if (!args["ScrRange"].isArray() || args["ScrRange"].size() != 4) return "Caption range invalid";
  return {};
}

Json::Value* StoredCaption(SimCaptions& captions, const std::string& name) {
  for (Json::Value& caption : captions.stored) {
    if (caption["Name"].asString() == name) return &caption;
  }
  return nullptr;
}

void Show(SimCaptions& captions, int group, const std::string& name) {
  auto& shown = captions.shown[group];
  if (std::find(shown.begin(), shown.end(), name) == shown.end()) shown.push_back(name);
}

void RegisterCaptionCommands(ControllerSim& sim) {
  sim.Register("CaptionCtrl", [](const SimCommand& command, SimState& state) {
    SimCaptions& captions = state.Part<SimCaptions>();
    const std::string control = command.args.get("Control", "").asString();
    if (control == "Show" || control == "Hide") {
      captions.show = control == "Show";
    } else if (control == "SetColor") {
      if (!IsColour(command.args["Color"])) return ControllerSim::Fail("Colour invalid");
      captions.color = command.args["Color"].asString();
    } else if (control == "SetFont") {
      if (!command.args["FontName"].isString()) return ControllerSim::Fail("Font missing");
      captions.fontName = command.args["FontName"].asString();
    } else if (control == "IncSize") {
      ++captions.fontSize;
    } else if (control == "DecSize") {
      captions.fontSize = std::max(1, captions.fontSize - 1);
    } else {
      return ControllerSim::Fail("Unknown control");
    }
    return ControllerSim::Ok();
  });

  sim.Register("GetCaptionParam", [](const SimCommand&, SimState& state) {
    const SimCaptions& captions = state.Part<SimCaptions>();
    Json::Value reply = ControllerSim::Ok();
    reply["Show"] = captions.show ? "On" : "Off";
    reply["Color"] = captions.color;
    reply["FontName"] = captions.fontName;
    reply["FontSize"] = captions.fontSize;
    return reply;
  });

  sim.Register("GetScrollDirection", [](const SimCommand&, SimState&) { return TableReply(kScrollDirections); });
  sim.Register("GetScrollSpeed", [](const SimCommand&, SimState&) { return TableReply(kScrollSpeeds); });

  sim.Register("GetOsdTextList", [](const SimCommand&, SimState& state) {
    Json::Value reply = ControllerSim::Ok();
    reply["List"] = Json::Value(Json::arrayValue);
    for (const Json::Value& caption : state.Part<SimCaptions>().stored) reply["List"].append(caption["Name"]);
    return reply;
  });

  sim.Register("GetCurrentOSD", [](const SimCommand& command, SimState& state) {
    int group = IntArg(command, "ScreenGroup", -1);
    if (!IsSimScreenGroup(group)) return ControllerSim::Fail("Screen group not exist");
    SimCaptions& captions = state.Part<SimCaptions>();
    Json::Value reply = ControllerSim::Ok();
    reply["List"] = Json::Value(Json::arrayValue);
    for (const std::string& name : captions.shown[group]) reply["List"].append(*StoredCaption(captions, name));
    return reply;
  });

  sim.Register("SetOsdText", [](const SimCommand& command, SimState& state) {
    int group = IntArg(command, "ScrGroup", -1);
    if (!IsSimScreenGroup(group)) return ControllerSim::Fail("Screen group not exist");
    std::string refused = CheckCaption(command.args);
    if (!refused.empty()) return ControllerSim::Fail(refused);
    SimCaptions& captions = state.Part<SimCaptions>();
    Json::Value caption = command.args;
    caption.removeMember("Command");
    caption.removeMember("ScrGroup");
    const std::string name = caption["Name"].asString();
    if (Json::Value* stored = StoredCaption(captions, name)) {
      *stored = caption;
    } else {
      captions.stored.push_back(caption);
    }
    Show(captions, group, name);
    return ControllerSim::Ok();
  });

  sim.Register("ImportOsdText", [](const SimCommand& command, SimState& state) {
    int group = IntArg(command, "ScrGroup", -1);
    if (!IsSimScreenGroup(group)) return ControllerSim::Fail("Screen group not exist");
    SimCaptions& captions = state.Part<SimCaptions>();
    const std::string name = command.args.get("Name", "").asString();
    if (!StoredCaption(captions, name)) return ControllerSim::Fail("Caption not exist");
    Show(captions, group, name);
    return ControllerSim::Ok();
  });

  sim.Register("CloseOsdText", [](const SimCommand& command, SimState& state) {
    int group = IntArg(command, "ScrGroup", -1);
    if (!IsSimScreenGroup(group)) return ControllerSim::Fail("Screen group not exist");
    auto& shown = state.Part<SimCaptions>().shown[group];
    auto found = std::find(shown.begin(), shown.end(), command.args.get("Name", "").asString());
    if (found == shown.end()) return ControllerSim::Fail("Caption not shown");
    shown.erase(found);
    return ControllerSim::Ok();
  });

  sim.Register("ClearOsdText", [](const SimCommand& command, SimState& state) {
    int group = IntArg(command, "ScrGroup", -1);
    if (!IsSimScreenGroup(group)) return ControllerSim::Fail("Screen group not exist");
    state.Part<SimCaptions>().shown[group].clear();
    return ControllerSim::Ok();
  });
}

const bool registered = RegisterCommandFamily(&RegisterCaptionCommands);

}  // namespace
}  // namespace vela::test
