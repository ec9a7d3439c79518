// System, maintenance and network address commands of the simulated controller.
#include <cstdio>

#include "ControllerSim.h"
#include "SimSystem.h"

namespace vela::test {
namespace {

// Collects the values into a JSON array in the order given. An empty list still gives an array
// rather than null, so the empty slot in the SimSystem constructor has a "Ports" member that can
// be iterated.
Json::Value Array(std::initializer_list<Json::Value> values) {
  Json::Value array(Json::arrayValue);
  for (const Json::Value& value : values) array.append(value);
  return array;
}

// Builds a JSON object from name and value pairs. A name given twice keeps the last value, and the
// order of the pairs does not survive, because JsonCpp keeps object members sorted by name.
Json::Value Object(std::initializer_list<std::pair<const char*, Json::Value>> members) {
  Json::Value object(Json::objectValue);
  for (const auto& [name, value] : members) object[name] = value;
  return object;
}

// One entry of the list that "GetVideoModeInfo" returns. The id ties it to the bare numbers in
// displayModes, so a mode added to one list in the constructor belongs in the other as well.
Json::Value VideoMode(int id, const char* name, int width, int height) {
  return Object({{"ModeId", id}, {"ModeName", name}, {"Width", width}, {"Height", height}});
}

// One working power supply; only the temperature differs between supplies, the other readings are
// fixed.
Json::Value Supply(int temperature) {
  return Object({{"Status", "Ok"}, {"PowerStatus", 1}, {"Temperature", temperature}, {"MainFanSpeed", 3000},
                 {"InputVoltage", 220}, {"DCCurrent", 12}, {"InputPower", 350}});
}

// Dotted decimal: four numbers of 0 to 255 and nothing else.
bool IsAddress(const Json::Value& value) {
  // A member that the command lacks reads as null and is refused here too, before asCString, which
  // throws on most other types.
  if (!value.isString()) return false;
  int parts[4];
  char extra;
  // The trailing %c is there to fail. Exactly four conversions means that the text ended after the
  // fourth number; a character left over raises the count to 5, and an address of three numbers
  // stops at 3.
  if (std::sscanf(value.asCString(), "%d.%d.%d.%d%c", &parts[0], &parts[1], &parts[2], &parts[3], &extra) != 4) {
    return false;
  }
  // %d also reads negative numbers and numbers such as 300, so the range needs its own check.
  for (int part : parts) {
    if (part < 0 || part > 255) return false;
  }
  return true;
}

// The serial port members, named alike in commands, in replies and in SimSystem::serial. Two
// commands demand all four and "GetServerStatus" copies them by this list, so a name added here
// becomes mandatory in both setters and needs a default in the constructor.
const char* const kSerialMembers[] = {"ComPort", "ComParity", "ComBaudrate", "ComStopBit"};

// Starts from the plain success reply and lays the members over it, so a member with a name that
// Ok() also uses would replace the one from Ok(). Handlers that return an array or a bare Object
// skip this step.
Json::Value OkWith(const Json::Value& members) {
  Json::Value reply = ControllerSim::Ok();
  for (const auto& name : members.getMemberNames()) reply[name] = members[name];
  return reply;
}

// Adds one handler per command name. The handlers capture nothing: whatever must last between two
// commands lives in the SimSystem part of the state, which is how a "Set" command shows up in the
// later "Get".
void RegisterSystemCommands(ControllerSim& sim) {
  sim.Register("GetVersion", [](const SimCommand&, SimState& state) {
    return Object({{"Version", state.Part<SimSystem>().version}});
  });

  sim.Register("GetMacAddress", [](const SimCommand&, SimState& state) {
    return OkWith(Object({{"Addr", state.Part<SimSystem>().macAddress}}));
  });

  sim.Register("GetDebugInfo", [](const SimCommand& command, SimState&) {
    // The reply echoes the line after a prompt and adds a line "ok", so the input "ver" comes back
    // as "> ver" and "ok" on two lines.
    const std::string line = command.args.get("DebugInfo", "").asString();
    if (line.empty()) return ControllerSim::Fail("Empty debug command");
    return OkWith(Object({{"Info", "> " + line + "\nok"}}));
  });

  sim.Register("ShutDown", [](const SimCommand&, SimState& state) {
    // Only a flag is raised, for a test to look at; the handler itself stops nothing.
    state.Part<SimSystem>().shutDown = true;
    return ControllerSim::Ok();
  });

  sim.Register("RemoveAllSettings", [](const SimCommand&, SimState& state) {
    state.ResetSettings();
    return ControllerSim::Ok();
  });

  sim.Register("GetSystemFontName", [](const SimCommand&, SimState& state) { return state.Part<SimSystem>().fonts; });

  sim.Register("GetComList", [](const SimCommand&, SimState& state) {
    return OkWith(Object({{"List", state.Part<SimSystem>().comPorts}}));
  });

  sim.Register("SetComParam", [](const SimCommand& command, SimState& state) {
    // The members are gathered in a separate object and stored after the loop, so a command that
    // lacks one of them leaves the earlier serial settings whole. The message names the first
    // member that failed.
    Json::Value serial(Json::objectValue);
    for (const char* member : kSerialMembers) {
      if (!command.args[member].isInt()) return ControllerSim::Fail(std::string(member) + " missing");
      serial[member] = command.args[member];
    }
    state.Part<SimSystem>().serial = serial;
    return ControllerSim::Ok();
  });

  sim.Register("GetScreenPowerSwitchInfo", [](const SimCommand&, SimState& state) {
    SimSystem& system = state.Part<SimSystem>();
    // The serial members lie flat in the reply, beside "PowerOff" and "PowerOn", not in an object
    // of their own.
    Json::Value reply = OkWith(system.serial);
    reply["PowerOff"] = system.powerOff;
    reply["PowerOn"] = system.powerOn;
    return reply;
  });

  sim.Register("SetScreenPowerSwitchInfo", [](const SimCommand& command, SimState& state) {
    SimSystem& system = state.Part<SimSystem>();
    // This loop only checks and the next one writes. In a single loop, a command whose third
    // member is missing would already have changed the first two.
    for (const char* member : kSerialMembers) {
      if (!command.args[member].isInt()) return ControllerSim::Fail(std::string(member) + " missing");
    }
    for (const char* member : kSerialMembers) system.serial[member] = command.args[member];
    // A command without "PowerOff" or "PowerOn" does not keep the old value: the default replaces
    // it.
    system.powerOff = command.args.get("PowerOff", "").asString();
    system.powerOn = command.args.get("PowerOn", "").asString();
    return ControllerSim::Ok();
  });

  sim.Register("GetServerStatus", [](const SimCommand&, SimState& state) {
    SimSystem& system = state.Part<SimSystem>();
    Json::Value reply = OkWith(system.serverStatus);
    // The serial settings come from the same object that "SetComParam" and
    // "SetScreenPowerSwitchInfo" write, so a change by either of them is seen here.
    for (const char* member : kSerialMembers) reply[member] = system.serial[member];
    return reply;
  });

  sim.Register("StartServer", [](const SimCommand& command, SimState& state) {
    const std::string name = command.args.get("ServerName", "").asString();
    if (name != "RemoteServer" && name != "MediaServer" && name != "ComServer") {
      return ControllerSim::Fail("Unknown server");
    }
    // Each accepted call adds an entry, so the list keeps the order of the restarts and repeats a
    // server that was started twice.
    state.Part<SimSystem>().restartedServers.push_back(name);
    return ControllerSim::Ok();
  });

  sim.Register("SetFanRpm", [](const SimCommand& command, SimState& state) {
    auto frame = state.Part<SimSystem>().frames.find(IntArg(command, "FrameId", -1));
    if (frame == state.Part<SimSystem>().frames.end()) return ControllerSim::Fail("Frame not exist");
    // Despite its name the argument is a percentage of full speed, 0 to 100. A missing one becomes
    // -1 and fails the range check instead of stopping the fans.
    const int rpm = IntArg(command, "Rpm", -1);
    if (rpm < 0 || rpm > 100) return ControllerSim::Fail("Rpm out of range");
    frame->second.rpmPercent = rpm;
    return ControllerSim::Ok();
  });

  sim.Register("GetPowerStatus", [](const SimCommand&, SimState& state) { return state.Part<SimSystem>().powerSupplies; });

  sim.Register("GetFrameStatus", [](const SimCommand& command, SimState& state) {
    auto frame = state.Part<SimSystem>().frames.find(IntArg(command, "FrameId", -1));
    if (frame == state.Part<SimSystem>().frames.end()) return ControllerSim::Fail("Frame not exist");
    // The reply derives the speed of all three fans from the stored percentage: 50 gives 3000 and
    // 100 gives 6000.
    const int rpm = frame->second.rpmPercent;
    // The fans turn at the share of full speed they were set to.
    Json::Value fans = Object({{"RpmPercent", rpm}, {"Fan1", rpm * 60}, {"Fan2", rpm * 60}, {"Fan3", rpm * 60}});
    return OkWith(Object({{"FanStatus", fans},
                          {"MatrixStatus", frame->second.matrixStatus},
                          {"PortStatus", frame->second.portStatus}}));
  });

  sim.Register("GetDisplayModeList", [](const SimCommand&, SimState& state) {
    return state.Part<SimSystem>().displayModes;
  });
  sim.Register("GetVideoModeInfo", [](const SimCommand&, SimState& state) { return state.Part<SimSystem>().videoModes; });

  sim.Register("GetIpAddr", [](const SimCommand&, SimState& state) { return OkWith(state.Part<SimSystem>().address); });

  sim.Register("SetIpAddr", [](const SimCommand& command, SimState& state) {
    // All three addresses must pass before any is stored, so a bad "Mask" does not leave a new
    // "IP" behind. Each is checked by itself; whether the gateway lies in the network of the mask
    // is not looked at.
    Json::Value address(Json::objectValue);
    for (const char* member : {"IP", "Gateway", "Mask"}) {
      if (!IsAddress(command.args[member])) return ControllerSim::Fail(std::string(member) + " invalid");
      address[member] = command.args[member];
    }
    state.Part<SimSystem>().address = address;
    return ControllerSim::Ok();
  });

  sim.Register("GetSubFrameIpAddr", [](const SimCommand&, SimState& state) {
    return OkWith(Object({{"SubList", state.Part<SimSystem>().subFrames}}));
  });

  sim.Register("SetSubFrameIpAddr", [](const SimCommand& command, SimState& state) {
    const Json::Value& list = command.args["SubList"];
    if (!list.isArray() || list.size() != 3) return ControllerSim::Fail("SubList must hold frames 2 to 4");
    // The position fixes the frame: element 0 must be frame 2, element 1 frame 3 and element 2
    // frame 4. A frame that exists needs a valid address, and one that does not must leave the
    // member out altogether. The list replaces the stored one only after all three have passed.
    for (unsigned i = 0; i < 3; ++i) {
      if (list[i]["Frame"] != static_cast<int>(i) + 2) return ControllerSim::Fail("Frames out of order");
      if (list[i]["Exist"].asInt() != 0 && !IsAddress(list[i]["IP"])) return ControllerSim::Fail("IP invalid");
      if (list[i]["Exist"].asInt() == 0 && list[i].isMember("IP")) return ControllerSim::Fail("IP of a missing frame");
    }
    state.Part<SimSystem>().subFrames = list;
    return ControllerSim::Ok();
  });
}

// The call in the initialiser is what matters: it hands the family over while the constants of
// this file are initialised. The value itself is not read here.
const bool systemCommandsRegistered = RegisterCommandFamily(&RegisterSystemCommands);

}  // namespace

// A new controller: one frame with two matrices, a two-input card in slot 1
// (a signal on its second input only) and an empty slot 2.
Json::Value SubFrameList(int existing) {
  Json::Value list(Json::arrayValue);
  for (int frame : {2, 3, 4}) {
    list.append(Object({{"Frame", frame},
                        {"Exist", frame == existing ? 1 : 0},
                        {"IP", frame == existing ? "127.0.0.10" + std::to_string(frame) : std::string()}}));
  }
  return list;
}

// The state a test starts from. The second power supply reports an error and no readings, so a
// client meets an entry without temperature or fan speed. The absent sub-frames 3 and 4 carry no
// "IP", which is the form "SetSubFrameIpAddr" demands.
SimSystem::SimSystem()
    : version(Array({1, 2, 3, 4})),
      macAddress(Array({0, 26, 43, 60, 77, 94})),
      fonts(Array({"SimSun", "KaiTi", "Arial"})),
      comPorts(Array({"COM1", "COM2"})),
      serial(Object({{"ComPort", 1}, {"ComParity", 0}, {"ComBaudrate", 9600}, {"ComStopBit", 1}})),
      serverStatus(Object({{"RemoteCtrlStatus", "On"}, {"RemoteCtrlPort", 5000}, {"MediaStatus", "Off"}, {"ComStatus", "On"}})),
      powerSupplies(Array({Supply(41), Object({{"Status", "Error"}}), Supply(45)})),
      displayModes(Array({44, 45, 60})),
      videoModes(Array({VideoMode(44, "1920*1080_60", 1920, 1080), VideoMode(45, "1920*1200_60", 1920, 1200),
                        VideoMode(60, "3840*2160_30", 3840, 2160)})),
      address(Object({{"IP", "127.0.0.100"}, {"Gateway", "127.0.0.1"}, {"Mask", "255.0.0.0"}})),
      subFrames(Array({Object({{"Frame", 2}, {"Exist", 1}, {"IP", "127.0.0.102"}}), Object({{"Frame", 3}, {"Exist", 0}}),
                       Object({{"Frame", 4}, {"Exist", 0}})})) {
  // Frame 1 is the only key in frames, so "SetFanRpm" and "GetFrameStatus" refuse other frame
  // numbers until a test adds them.
  SimFrame frame;
  frame.matrixStatus = Array({1, 15});
  frame.portStatus = Array({Object({{"Type", 1}, {"SubId", 1}, {"Ports", Array({44, 7})}}),
                            Object({{"Type", 15}, {"SubId", 1}, {"Ports", Array({})}})});
  frames[1] = frame;
}

}  // namespace vela::test
