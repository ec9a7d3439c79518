// Captions (OSD text) of the simulated controller. It refuses what a
// controller cannot show: colours that are not six upper-case hex digits and
// scroll codes outside its tables. Each stored caption N is also served as the
// files "\Caption\N.txt" (its text, UTF-16LE after FF FE) and
// "\Caption\N.cap" (its properties in section "CapProperty", UTF-16LE too).
#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <utility>

#include "ControllerSim.h"
#include "SimCaptions.h"
#include "SimScreenGroups.h"

namespace vela::test {
namespace {

// The caption commands keep their data in a SimCaptions part: a caption is stored once under its
// name, and a screen group has a list of the names it shows. SetOsdText checks a caption, stores
// it and shows it; ImportOsdText shows one already stored. CloseOsdText and ClearOsdText take
// names off a group's list but leave the stored captions. GetCurrentOSD turns the names back into
// captions, and CaptionFile builds a caption's files from the stored JSON when they are asked for.
// The two scroll tables serve both the checks and the table replies.
struct ScrollEntry {
  int id;
  const char* name;
};
// The ids have a gap: 1 is no direction and is refused. CaptionProperties depends on these
// numbers, so a new entry needs a look there too.
const ScrollEntry kScrollDirections[] = {{0, "Left scroll on top"}, {2, "Left scroll on bottom"}, {3, "Roll up"}};
const ScrollEntry kScrollSpeeds[] = {{1, "Static"}, {2, "Slower"}, {3, "Slow"}, {4, "Fast"}, {5, "Faster"}};

// A code has to be a JSON integer. The text "2", which is what a GET parameter gives, is refused;
// testing isInt first also keeps asInt from throwing.
template <std::size_t N>
bool InTable(const ScrollEntry (&table)[N], const Json::Value& code) {
  return code.isInt() && std::any_of(std::begin(table), std::end(table),
                                     [&](const ScrollEntry& entry) { return entry.id == code.asInt(); });
}

// The reply is a bare array of Id and Name pairs, with no "Status" member around it.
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

// "FF8800" passes, while "ff8800" and "#FF8800" do not. ColourValue relies on this check, because
// std::stoul throws on text that does not start with a number.
bool IsColour(const Json::Value& value) {
  if (!value.isString()) return false;
  const std::string text = value.asString();
  return text.size() == 6 && std::all_of(text.begin(), text.end(), [](char c) {
           return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F');
         });
}

// Returns the reason for a refusal, or an empty string when the caption may be stored; the first
// failing test gives the message. CaptionProperties later reads four range entries and both
// colours without testing for them again.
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

// A name already in the group's list keeps its place and is not added twice, so one CloseOsdText
// is enough to take it off.
void Show(SimCaptions& captions, int group, const std::string& name) {
  auto& shown = captions.shown[group];
  if (std::find(shown.begin(), shown.end(), name) == shown.end()) shown.push_back(name);
}

// UTF-16LE of UTF-8 text; a byte that starts no character stands for itself.
std::string Utf16Le(const std::string& utf8) {
  std::string out;
  auto put = [&out](unsigned unit) {
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>(unit >> 8));
  };
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte tells the character's length. A stray continuation byte (0x80 to 0xBF) counts
    // as length 1, so it is passed on as its own value and the loop still advances.
    const int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // The mask keeps the lead byte's payload bits; for length 3 it is 0x7F >> 3 = 0x0F. The bytes
    // E2 82 AC give 0x2, then 0x82, then 0x20AC, which is written as AC 20.
    unsigned code = length == 1 ? lead : lead & (0x7F >> length);
    // The size test lets a character cut off at the end of the text end with the bytes there are,
    // without reading past them.
    for (int k = 1; k < length && i + k < utf8.size(); ++k) code = (code << 6) | (utf8[i + k] & 0x3F);
    i += length;
    // A character above 0xFFFF takes two units. 0x1F600 less 0x10000 is 0xF600: its upper ten
    // bits, 0x3D, give D83D and its lower ten, 0x200, give DE00.
    if (code >= 0x10000) {
      put(0xD800 + ((code - 0x10000) >> 10));
      put(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      put(code);
    }
  }
  return out;
}

// "RRGGBB" as the decimal of a colour 0x00BBGGRR.
std::string ColourValue(const std::string& hex) {
  const unsigned long rgb = std::stoul(hex, nullptr, 16);
  // Red and blue change places and green stays: "FF8000" becomes 0x0080FF and is written as 33023.
  return std::to_string(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
}

std::string CaptionProperties(const Json::Value& caption) {
  const int direction = caption["ScrollDir"].asInt();
  const Json::Value& range = caption["ScrRange"];
  // Members read with a default may be missing from the caption and become 0 or empty text. Speeds
  // 1 to 5 are written as 0 to 4. Direction 3 gives TextMode 3 and LeftScrollPos 0; directions 0
  // and 2 give TextMode 1 and are written to LeftScrollPos as they are.
  const std::pair<const char*, std::string> keys[] = {
      {"CapName", caption["Name"].asString()},
      {"Left", std::to_string(range[0].asInt())},
      {"Top", std::to_string(range[1].asInt())},
      {"Right", std::to_string(range[2].asInt())},
      {"Bottom", std::to_string(range[3].asInt())},
      {"TextColor", ColourValue(caption["TextColor"].asString())},
      {"BGColor", ColourValue(caption["BgColor"].asString())},
      {"BGAlpha", std::to_string(caption.get("Alpha", 0).asInt())},
      {"FontName", caption.get("FontName", "").asString()},
      {"FontSize", std::to_string(caption.get("FontSize", 0).asInt())},
      {"TopPostion", std::to_string(caption.get("TopPostion", 0).asInt())},
      {"ScrollSpeed", std::to_string(caption["ScrollSpeed"].asInt() - 1)},
      {"TextMode", direction == 3 ? "3" : "1"},
      {"LeftScrollPos", std::to_string(direction == 3 ? 0 : direction)},
      {"TextLines", std::to_string(caption.get("TextLine", 0).asInt())},
      {"RowHeight", std::to_string(caption.get("RowHeight", 0).asInt())},
  };
  std::string text = "[CapProperty]\r\n";
  for (const auto& [key, value] : keys) text += std::string(key) + "=" + value + "\r\n";
  return text;
}

// "\Caption\<name>.txt" and ".cap" of a stored caption.
std::optional<std::string> CaptionFile(const std::string& path, SimState& state) {
  static const std::string kFolder = "\\Caption\\";
  // The shortest path let through has 13 characters: 9 for the folder and 4 for the extension.
  // This keeps the unsigned lengths below from wrapping under zero.
  if (path.size() < kFolder.size() + 4 || path.compare(0, kFolder.size(), kFolder) != 0) return std::nullopt;
  const std::string extension = path.substr(path.size() - 4);
  // "\Caption\News.cap" has 17 characters, so the name is the 17 - 9 - 4 = 4 characters after the
  // folder, "News".
  const Json::Value* caption =
      StoredCaption(state.Part<SimCaptions>(), path.substr(kFolder.size(), path.size() - kFolder.size() - 4));
  if (!caption) return std::nullopt;
  const std::string mark = "\xFF\xFE";
  if (extension == ".txt") return mark + Utf16Le((*caption)["Text"].asString());
  if (extension == ".cap") return mark + Utf16Le(CaptionProperties(*caption));
  return std::nullopt;
}

void RegisterCaptionCommands(ControllerSim& sim) {
  sim.AddFileSource(CaptionFile);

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
      // At size 1 the size stays as it is and the command still answers Ok.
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
    // This command names its group "ScreenGroup", while the ones below use "ScrGroup".
    int group = IntArg(command, "ScreenGroup", -1);
    if (!IsSimScreenGroup(group)) return ControllerSim::Fail("Screen group not exist");
    SimCaptions& captions = state.Part<SimCaptions>();
    Json::Value reply = ControllerSim::Ok();
    reply["List"] = Json::Value(Json::arrayValue);
    // The pointer is used without a test, so a shown name must belong to a stored caption.
    // SetOsdText and ImportOsdText keep to that by calling Show after the caption is stored or
    // found. A handler that deleted stored captions would have to take their names off the lists
    // first.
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
    // These two members belong to the request and not to the caption; left in, GetCurrentOSD would
    // send them back.
    caption.removeMember("Command");
    caption.removeMember("ScrGroup");
    const std::string name = caption["Name"].asString();
    // A caption of the same name is replaced whole. Other groups that show it get the new content
    // too, since their lists hold just the name.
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
    // Clearing a group that shows nothing is Ok, whereas closing a caption that is not shown
    // fails.
    state.Part<SimCaptions>().shown[group].clear();
    return ControllerSim::Ok();
  });
}

const bool captionCommandsRegistered = RegisterCommandFamily(&RegisterCaptionCommands);

}  // namespace
}  // namespace vela::test
