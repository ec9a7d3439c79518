// Video inputs, the input tree, active sources, outputs, EDID and custom sizes
// of the simulated controller.
#include <string>

#include "ControllerSim.h"
#include "SimScreenGroups.h"
#include "SimVideo.h"

namespace vela::test {
namespace {

// The source identifier of a card input: frame, card, sub-card and port packed from 0.
int PortId(int frame, int card, int sub, int port) {
  // The port takes bits 0 to 4, the sub-card 5 to 7, the card 8 to 13 and the frame the bits from
  // 14 up. Port 3 of the first sub-card is thus 2, sub-card 2 port 1 is 32, card 2 is 256 and
  // frame 2 is 16384. A port above 32 or a sub-card above 8 would run into the next field and
  // could share an identifier with another input.
  return ((frame - 1) << 14) | ((card - 1) << 8) | ((sub - 1) << 5) | (port - 1);
}

// A full set of port members with neutral values. "FullName" carries the prefix of frame 1
// whatever frame the port is added to, so a caller that fills other frames sets it again. "Port"
// and "Id" are left to AddSimPort.
Json::Value PortSettings(const char* type, const std::string& name, int videoMode) {
  Json::Value port(Json::objectValue);
  port["Type"] = type;
  port["ManualVideoFormat"] = 0;
  port["UseDecChns"] = 0;
  port["Bright"] = 50;
  port["Contrast"] = 50;
  port["Hue"] = 50;
  port["Saturation"] = 50;
  port["VGAZoom"] = 0;
  port["Phase"] = 0;
  port["VideoMode"] = videoMode;
  port["Name"] = name;
  port["FullName"] = "F1-" + name;
  port["LeftClip"] = 0;
  port["RightClip"] = 0;
  port["TopClip"] = 0;
  port["BottomClip"] = 0;
  return port;
}

// The element of `array` whose member `key` is `number`, made when absent.
Json::Value& Numbered(Json::Value& array, const char* key, int number) {
  // A null value has no elements to iterate and turns into an array on append. That lets callers
  // pass a member that does not exist yet, such as the "CardsArray" of a new frame. Elements that
  // are not objects are passed over, since asking them for a member would throw.
  for (Json::Value& element : array) {
    if (element.isObject() && element[key].isInt() && element[key].asInt() == number) return element;
  }
  Json::Value element(Json::objectValue);
  element[key] = number;
  return array.append(element);
}

// The lookup twin of Numbered: it reports a missing element as null and does not add one. The
// pointer leads into the tree itself, so writing through it changes the stored input.
Json::Value* FindNumbered(Json::Value& array, const char* key, int number) {
  if (!array.isArray()) return nullptr;
  for (Json::Value& element : array) {
    if (element.isObject() && element[key].isInt() && element[key].asInt() == number) return &element;
  }
  return nullptr;
}

// Every port object of a "CameraSetting" array; a test may have put members
// of any type into it, and none is added by looking.
template <class Visit>
void ForEachPort(Json::Value& frames, Visit&& visit) {
  // Runs the body on the children of one array member. The tests must stay in this order: isMember
  // throws on a value that is neither object nor null, and operator[] on an absent member would
  // create it.
  auto each = [](Json::Value& parent, const char* key, auto&& body) {
    if (!parent.isObject() || !parent.isMember(key) || !parent[key].isArray()) return;
    for (Json::Value& child : parent[key]) body(child);
  };
  if (!frames.isArray()) return;
  // Walks frame, card, sub-card and port in the order in which they are stored.
  // "GetVideoPreviewUrl" numbers its tiles by this order. The walk cannot be stopped early, so
  // visitors that want the first match must remember that they have it.
  for (Json::Value& frame : frames) {
    each(frame, "CardsArray", [&](Json::Value& card) {
      each(card, "SubCardArray", [&](Json::Value& sub) {
        each(sub, "PortsArray", [&](Json::Value& port) {
          if (port.isObject()) visit(port);
        });
      });
    });
  }
}

Json::Value* AddressedPort(SimVideo& video, const SimCommand& command) {
  return FindSimPort(video, IntArg(command, "Frame"), IntArg(command, "Card"), IntArg(command, "Sub"),
                     IntArg(command, "Port"));
}

// A change of one input port: `apply` copies the command's members into it.
template <class Apply>
ControllerSim::Handler PortChange(Apply apply) {
  // The handler is called long after PortChange has returned, so it holds its own copy of `apply`.
  return [apply](const SimCommand& command, SimState& state) {
    SimVideo& video = state.Part<SimVideo>();
    Json::Value* port = AddressedPort(video, command);
    if (!port) return ControllerSim::Fail("Video input not exist");
    // The arguments are const here, so a member that the command lacks reads as null and is stored
    // as null. An `apply` for which a member is optional has to test for it, as "SetViMode" does
    // with "Mode".
    apply(command.args, *port);
    // Marks the tree as changed until the next SimTreeReply reports and clears it. A command for
    // an unknown port returns earlier and leaves the mark alone.
    video.isChange = 1;
    return ControllerSim::Ok();
  };
}

// "PortMap" of "SetVOMap": four screens, each its columns, rows and one code per display.
bool IsVoMap(const Json::Value& maps) {
  if (!maps.isArray() || maps.size() != 4) return false;
  for (const Json::Value& map : maps) {
    if (!map.isArray() || map.size() < 2 || !map[0].isInt() || !map[1].isInt()) return false;
    // The product is computed in 64 bits, so large column and row counts cannot overflow it. Two
    // columns and two rows need 2 + 4 = 6 elements; with a count of zero or less on either side,
    // only the two counts may be present. The display codes themselves are not checked.
    long long cols = map[0].asInt(), rows = map[1].asInt();
    long long displays = cols > 0 && rows > 0 ? cols * rows : 0;
    if (map.size() != 2 + displays) return false;
  }
  return true;
}

void RegisterVideoCommands(ControllerSim& sim) {
  sim.Register("GetViParam", [](const SimCommand& command, SimState& state) {
    // Addresses the port by its packed identifier, whereas the "SetVi" commands give frame, card,
    // sub-card and port.
    Json::Value* port = FindSimPortById(state.Part<SimVideo>(), IntArg(command, "VideoNo"));
    if (!port) return ControllerSim::Fail("Video not exist");
    Json::Value reply = ControllerSim::Ok();
    // Copies whatever the port holds, including the sampling members that SimTreeReply strips from
    // the tree.
    for (const std::string& member : port->getMemberNames()) reply[member] = (*port)[member];
    return reply;
  });

  sim.Register("SetViName", PortChange([](const Json::Value& args, Json::Value& port) {
                 port["Name"] = args["VideoName"];
               }));
  sim.Register("SetViMode", PortChange([](const Json::Value& args, Json::Value& port) {
                 port["ManualVideoFormat"] = args["Manual"];
                 // The mode is optional: without it the port keeps its old one and only the manual
                 // setting changes.
                 if (args.isMember("Mode")) port["VideoMode"] = args["Mode"];
               }));
  sim.Register("SetViProperty", PortChange([](const Json::Value& args, Json::Value& port) {
                 port["Bright"] = args["Bright"];
                 port["Contrast"] = args["Contrast"];
                 port["Hue"] = args["Hue"];
                 // The command abbreviates the member that the port stores as "Saturation".
                 port["Saturation"] = args["Sat"];
               }));
  sim.Register("SetViPhase", PortChange([](const Json::Value& args, Json::Value& port) {
                 port["Phase"] = args["Phase"];
               }));
  sim.Register("SetVgaParam", PortChange([](const Json::Value& args, Json::Value& port) {
                 port["Bright"] = args["Bright"];
                 // PortSettings does not create "Vert" and "Horz", so a port has them only after
                 // this command or when a test adds them.
                 port["Vert"] = args["Vert"];
                 port["Horz"] = args["Horz"];
                 port["Phase"] = args["Phase"];
               }));
  sim.Register("SetViClip", PortChange([](const Json::Value& args, Json::Value& port) {
                 port["LeftClip"] = args["Left"];
                 port["TopClip"] = args["Top"];
                 port["RightClip"] = args["Right"];
                 port["BottomClip"] = args["Bottom"];
               }));

  sim.Register("GetViSettings", [](const SimCommand&, SimState& state) {
    // Reading the tree has a side effect: it clears the change mark, so a second query without a
    // change in between reports 0.
    return SimTreeReply(state.Part<SimVideo>());
  });

  sim.Register("GetActiveVideo", [](const SimCommand&, SimState& state) {
    return state.Part<SimVideo>().activeSources;
  });

  sim.Register("GetVideoPreviewUrl", [](const SimCommand& command, SimState& state) {
    int id = IntArg(command, "Video");
    const auto& previews = state.Part<SimVideo>().previews;
    // A preview that a test has set for this identifier wins over the mosaic, even when no such
    // port is in the tree.
    if (auto named = previews.find(id); named != previews.end()) {
      Json::Value reply = ControllerSim::Ok();
      reply["URL"] = named->second.url;
      reply["ViPoint"] = named->second.viPoint;
      return reply;
    }
    // The preview mosaic shows the inputs in the order of the tree, from tile 1.
    int tile = 0, found = 0;
    ForEachPort(state.Part<SimVideo>().frames, [&](const Json::Value& port) {
      // Every port takes up a tile, with or without a usable "Id", so the count goes up before the
      // comparison. On the initial tree, identifier 32 is tile 4 and 256 is tile 5. Tiles start at
      // 1, which leaves 0 free to mean not found; if an identifier occurs twice, the first tile
      // counts.
      ++tile;
      if (!found && port["Id"].isInt() && port["Id"].asInt() == id) found = tile;
    });
    if (!found) return ControllerSim::Fail("Video not exist");
    Json::Value reply = ControllerSim::Ok();
    const std::string& mosaic = state.Part<SimVideo>().mosaicUrl;
    reply["URL"] = mosaic.empty() ? "rtsp://127.0.0.1:554/preview/" + std::to_string(id) : mosaic;
    reply["ViPoint"] = found;
    return reply;
  });

  sim.Register("GetVOList", [](const SimCommand&, SimState& state) {
    Json::Value reply = ControllerSim::Ok();
    reply["FrameVOList"] = state.Part<SimVideo>().voFrames;
    return reply;
  });

  // The output maps are part of the screen group's settings.
  sim.Register("SetVOMap", [](const SimCommand& command, SimState& state) {
    int group = IntArg(command, "ScreenGroup", -1);
    if (!IsSimScreenGroup(group)) return ControllerSim::Fail("Screen group not exist");
    // Both checks come before the write, so a refused map leaves the one in the group's settings
    // as it was.
    if (!IsVoMap(command.args["PortMap"])) return ControllerSim::Fail("PortMap error");
    state.Part<SimScreenGroups>().settings[group]["PortMap"] = command.args["PortMap"];
    return ControllerSim::Ok();
  });

  sim.Register("ShowVODisplay", [](const SimCommand& command, SimState& state) {
    // Works on a copy, from which the command name is taken out, so a test sees just the
    // parameters. Each call replaces what the one before it showed.
    Json::Value shown = command.args;
    shown.removeMember("Command");
    state.Part<SimVideo>().voDisplay = shown;
    return ControllerSim::Ok();
  });

  sim.Register("GetViCustomWH", [](const SimCommand&, SimState& state) {
    const SimVideo& video = state.Part<SimVideo>();
    Json::Value reply = ControllerSim::Ok();
    reply["Width"] = video.customWidth;
    reply["Height"] = video.customHeight;
    reply["UhdWidth"] = video.uhdWidth;
    reply["UhdHeight"] = video.uhdHeight;
    return reply;
  });

  sim.Register("SetViCustomWH", [](const SimCommand& command, SimState& state) {
    SimVideo& video = state.Part<SimVideo>();
    int width = IntArg(command, "Width"), height = IntArg(command, "Height");
    // Checked before the pair is chosen, so that neither size is ever half updated or set to zero
    // by this command.
    if (width <= 0 || height <= 0) return ControllerSim::Fail("Custom size error");
    // Type 0 is the pair of the UHD inputs.
    if (IntArg(command, "Type") == 0) {
      video.uhdWidth = width;
      video.uhdHeight = height;
    } else {
      video.customWidth = width;
      video.customHeight = height;
    }
    return ControllerSim::Ok();
  });

  sim.Register("ImportEdid", [](const SimCommand& command, SimState& state) {
    const Json::Value& data = command.args["Data"];
    if (!data.isArray() || data.size() != 128) return ControllerSim::Fail("EDID must be 128 bytes");
    // The bytes are gathered here and stored after the last one has passed, so a bad byte at the
    // end does not destroy the earlier EDID. The count and the range 0 to 255 are checked, the
    // content is not.
    std::vector<int> bytes;
    for (const Json::Value& byte : data) {
      // isInt comes first because asInt throws on a string that is not a number.
      if (!byte.isInt() || byte.asInt() < 0 || byte.asInt() > 255) return ControllerSim::Fail("EDID byte error");
      bytes.push_back(byte.asInt());
    }
    state.Part<SimVideo>().edid = bytes;
    return ControllerSim::Ok();
  });

  sim.Register("PreviewViList", [](const SimCommand& command, SimState& state) {
    // The list is kept as sent, without a check against the tree; a command without it stores
    // null.
    state.Part<SimVideo>().previewList = command.args["VideoList"];
    return ControllerSim::Ok();
  });
}

const bool videoCommandsRegistered = RegisterCommandFamily(&RegisterVideoCommands);

}  // namespace

Json::Value& AddSimPort(SimVideo& video, int frame, int card, int sub, int port, const Json::Value& settings) {
  // Frame, card, sub-card and port are each looked up and made when absent, so ports can be added
  // in any order. Adding the same port again lays the new settings over the old ones and keeps the
  // members that are not named.
  Json::Value& cardObject = Numbered(Numbered(video.frames, "Frame", frame)["CardsArray"], "Card", card);
  if (!cardObject.isMember("CardName")) cardObject["CardName"] = "Input card " + std::to_string(card);
  Json::Value& subObject = Numbered(cardObject["SubCardArray"], "Sub", sub);
  // The missing name marks a new sub-card. A "CardType" set before the first port is added would
  // therefore be overwritten with 1, unless the sub-card has been named as well.
  if (!subObject.isMember("CardName")) {
    subObject["CardName"] = "Sub-card " + std::to_string(sub);
    subObject["CardType"] = 1;
  }
  Json::Value& portObject = Numbered(subObject["PortsArray"], "Port", port);
  for (const std::string& member : settings.getMemberNames()) portObject[member] = settings[member];
  // An "Id" from the settings or from an earlier call is kept, so a test can give a port an
  // identifier that does not follow from its place.
  if (!portObject.isMember("Id")) portObject["Id"] = PortId(frame, card, sub, port);
  return portObject;
}

namespace {

// The element numbered `number` of the array `array` of `parent`, or null.
Json::Value* NumberedChild(Json::Value* parent, const char* array, const char* key, int number) {
  // Accepting a null parent lets the lookups be nested: the first level that is missing turns the
  // whole chain into null. The isMember test keeps operator[] from adding an empty array to the
  // tree.
  if (!parent || !parent->isObject() || !parent->isMember(array)) return nullptr;
  return FindNumbered((*parent)[array], key, number);
}

}  // namespace

Json::Value* FindSimSubCard(SimVideo& video, int frame, int card, int sub) {
  Json::Value* f = FindNumbered(video.frames, "Frame", frame);
  return NumberedChild(NumberedChild(f, "CardsArray", "Card", card), "SubCardArray", "Sub", sub);
}

Json::Value* FindSimPort(SimVideo& video, int frame, int card, int sub, int port) {
  return NumberedChild(FindSimSubCard(video, frame, card, sub), "PortsArray", "Port", port);
}

Json::Value* FindSimPortById(SimVideo& video, int id) {
  Json::Value* found = nullptr;
  ForEachPort(video.frames, [&](Json::Value& port) {
    // The walk goes on to the end, so the test on `found` is what makes the first port win when an
    // identifier occurs twice.
    if (!found && port["Id"].isInt() && port["Id"].asInt() == id) found = &port;
  });
  return found;
}

void FillWholeSimTree(SimVideo& video, std::size_t nameBytes) {
  // Goes through AddSimPort, so ports that are already in the tree get these settings but keep
  // their "Id", and existing cards keep their names and types.
  for (int frame = 1; frame <= kSimFrames; ++frame)
    for (int card = 1; card <= kSimCardsPerFrame; ++card)
      for (int sub = 1; sub <= kSimSubCardsPerCard; ++sub)
        for (int port = 1; port <= kSimPortsPerSubCard; ++port) {
          std::string label = std::to_string(frame) + "-" + std::to_string(card) + "-" + std::to_string(sub) + "-" +
                              std::to_string(port) + " ";
          Json::Value settings = PortSettings(port % 4 == 0 ? "IPDec" : "HDMI", label, 44);
          // The label is padded and then cut to exactly nameBytes: with 10, port 4 of card 2
          // becomes "1-2-1-4 nn". With 5 only "1-2-1" is left, so short lengths no longer tell the
          // ports apart.
          settings["Name"] = (label + std::string(nameBytes, 'n')).substr(0, nameBytes);
          settings["FullName"] = (label + std::string(nameBytes, 'f')).substr(0, nameBytes);
          AddSimPort(video, frame, card, sub, port, settings);
        }
}

Json::Value SimTreeReply(SimVideo& video) {
  Json::Value reply(Json::objectValue);
  // The mark must be copied before the next line clears it, otherwise each reply would report no
  // change.
  reply["IsChange"] = video.isChange;
  video.isChange = 0;
  reply["CVCount"] = video.cvSettings.size();
  reply["CVSettings"] = video.cvSettings;
  reply["CameraSetting"] = video.frames;
  // The tree carries no sampling members; only the single-port query does.
  ForEachPort(reply["CameraSetting"], [](Json::Value& port) {
    for (const char* member : {"VGAZoom", "Phase", "Vert", "Horz"}) port.removeMember(member);
  });
  return reply;
}

// Builds a small tree: on card 1 three ports on sub-card 1 and one on sub-card 2, and on card 2 a
// single decoder. The ports get the identifiers 0, 1, 2, 32 and 256.
SimVideo::SimVideo() {
  AddSimPort(*this, 1, 1, 1, 1, PortSettings("HDMI", "HDMI 1", 44));
  AddSimPort(*this, 1, 1, 1, 2, PortSettings("VGA", "VGA 1", 30));
  AddSimPort(*this, 1, 1, 1, 3, PortSettings("DVI", "DVI 1", 44));
  AddSimPort(*this, 1, 1, 2, 1, PortSettings("UHD", "UHD 1", 50));
  Json::Value decoder = PortSettings("IPDec", "IP decoder 1", 44);
  decoder["UseDecChns"] = 4;
  AddSimPort(*this, 1, 2, 1, 1, decoder);
  // This must follow the AddSimPort call above, which gives a new sub-card the type 1. frames[0]
  // is frame 1, because that frame was added first.
  Numbered(Numbered(frames[0]["CardsArray"], "Card", 2)["SubCardArray"], "Sub", 1)["CardType"] = 9;

  Json::Value cv(Json::objectValue);
  cv["CVRows"] = 1;
  cv["CVCols"] = 2;
  cv["CVId"] = 0x08000001;
  cv["Name"] = "Combined 1";
  // Joins ports 1 and 3 of the first sub-card, identifiers 0 and 2. Their number matches the one
  // row of two columns set above.
  for (int id : {PortId(1, 1, 1, 1), PortId(1, 1, 1, 3)}) {
    Json::Value member(Json::objectValue);
    member["Port"] = id;
    cv["Ports"].append(member);
  }
  cvSettings.append(cv);

  Json::Value desktop(Json::objectValue);
  desktop["Type"] = "Desktop";
  desktop["Name"] = "Desktop";
  // The identifiers of the active sources are not those of ports in this tree, so "GetViParam"
  // does not find them.
  desktop["Id"] = 0x10000001;
  desktop["Mode"] = 44;
  activeSources.append(desktop);
  Json::Value media(Json::objectValue);
  media["Type"] = "Media";
  media["Name"] = "Lobby loop";
  media["Id"] = 0x14000001;
  media["Mode"] = 44;
  media["URL"] = "file:///media/lobby.mp4";
  activeSources.append(media);

  Json::Value outputFrame(Json::objectValue);
  outputFrame["FrameNO"] = 1;
  outputFrame["MatrixMode"].append(0);
  outputFrame["MatrixMode"].append(1);
  for (int card = 1; card <= 2; ++card) {
    Json::Value outputCard(Json::objectValue);
    outputCard["CardNO"] = card;
    // The numbers run on across the cards: card 1 has 1 to 4, card 2 has 5 to 8.
    for (int port = 0; port < 4; ++port) outputCard["PortVOList"].append((card - 1) * 4 + port + 1);
    outputFrame["CardVOList"].append(outputCard);
  }
  voFrames.append(outputFrame);
}

}  // namespace vela::test
