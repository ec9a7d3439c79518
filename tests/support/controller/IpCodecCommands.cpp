// IP encoders and decoders of the simulated controller.
#include <string>

#include "ControllerSim.h"
#include "SimVideo.h"

namespace vela::test {
namespace {

// SetDecoderGeneral copies these as they come, beside DHCP and UseInternalPort.
const char* const kNetworkMembers[] = {"Gateway", "Mask", "DNS1", "DNS2"};

// The arguments set where the encoder sits, its id, type and address; the other members start the
// same for each encoder, save those derived from the id or the type. SetIpencPara may overwrite
// them later.
Json::Value Encoder(int card, int id, int type, const std::string& address) {
  Json::Value encoder(Json::objectValue);
  encoder["Frame"] = 1;
  encoder["Card"] = card;
  encoder["Sub"] = 1;
  encoder["ID"] = id;
  encoder["Type"] = type;
  // Follows the type: the constructor's encoder 1 has type 1 and gets 1, encoder 2 has type 2 and
  // gets 0.
  encoder["SrcGroup"] = type == 1 ? 1 : 0;
  encoder["EncName"] = "Encoder " + std::to_string(id);
  encoder["DHCP"] = 0;
  encoder["IpAddr"] = address;
  encoder["Gateway"] = "127.0.10.1";
  encoder["Mask"] = "255.255.255.0";
  encoder["DNS1"] = "127.0.10.53";
  encoder["DNS2"] = "";
  encoder["Mode"] = 0;
  encoder["Width"] = 1920;
  encoder["Height"] = 1080;
  encoder["Port"] = 554;
  encoder["SessionID"] = "stream" + std::to_string(id);
  return encoder;
}

// Frame, Card and Sub are the same for each decoder made here, so ViSub alone tells two of them
// apart when SetSubDecoderList looks for one.
Json::Value Decoder(int viSub, const std::string& address) {
  Json::Value decoder(Json::objectValue);
  decoder["Frame"] = 1;
  decoder["Card"] = 2;
  decoder["Sub"] = 1;
  decoder["ViSub"] = viSub;
  decoder["IP"] = address;
  decoder["Name"] = "Decoder " + std::to_string(viSub);
  return decoder;
}

Json::Value Channel(int id, const std::string& name) {
  Json::Value channel(Json::objectValue);
  channel["ChnId"] = id;
  channel["ChnName"] = name;
  channel["ChnUrl"] = "rtsp://127.0.10.21:554/" + name;
  return channel;
}

// The channel count goes into UseDecChns and also sets the length of DecoderChnList, so the two
// agree: with 3 channels the list holds stream0, stream1 and stream2.
Json::Value Detail(int type, const std::string& address, int channels) {
  Json::Value detail(Json::objectValue);
  detail["Type"] = type;
  detail["IP"] = address;
  detail["UseDecChns"] = channels;
  detail["DecPicSize"] = 1;
  detail["SubPicMode"] = type == 1 ? 4 : 0;
  detail["UsedMpChns"] = type == 1 ? 2 : 0;
  detail["DecoderChnList"] = Json::Value(Json::arrayValue);
  for (int i = 0; i < channels; ++i) detail["DecoderChnList"].append(Channel(i, "stream" + std::to_string(i)));
  detail["MpChnList"] = Json::Value(Json::arrayValue);
  for (int i = 0; i < 2; ++i) {
    Json::Value sprite(Json::objectValue);
    sprite["MpChnId"] = i;
    sprite["SubPic"] = i + 1;
    detail["MpChnList"].append(sprite);
  }
  return detail;
}

// The types are compared as well as the values, so the text "1" does not match the number 1. A
// member absent from both sides reads as null twice and counts as the same.
bool SameMembers(const Json::Value& a, const Json::Value& b, std::initializer_list<const char*> members) {
  for (const char* member : members) {
    if (!a.isObject() || !b.isObject() || a[member] != b[member]) return false;
  }
  return true;
}

void RegisterIpCodecCommands(ControllerSim& sim) {
  // The reply is the bare array of encoders, without the Ok object that GetAllDecoder and
  // GetDecoderInfo build on.
  sim.Register("GetAllIpEnc", [](const SimCommand&, SimState& state) { return state.Part<SimIpCodecs>().encoders; });

  sim.Register("SetIpencPara", [](const SimCommand& command, SimState& state) {
    for (Json::Value& encoder : state.Part<SimIpCodecs>().encoders) {
      if (!SameMembers(encoder, command.args, {"ID"})) continue;
      // Where the encoder sits and its stream size are the hardware's.
      for (const std::string& member : command.args.getMemberNames()) {
        // The command's own name is no setting; stored, it would turn up in the next GetAllIpEnc.
        // Members the command leaves out keep their values.
        if (member != "Command") encoder[member] = command.args[member];
      }
      return ControllerSim::Ok();
    }
    return ControllerSim::Fail("Encoder not exist");
  });

  sim.Register("GetAllDecoder", [](const SimCommand&, SimState& state) {
    const SimIpCodecs& codecs = state.Part<SimIpCodecs>();
    Json::Value reply = ControllerSim::Ok();
    // The general settings lie at the top level of the reply, beside the list of decoders, not in
    // an object of their own.
    for (const std::string& member : codecs.decoderGeneral.getMemberNames()) {
      reply[member] = codecs.decoderGeneral[member];
    }
    reply["DecoderList"] = codecs.decoders;
    return reply;
  });

  sim.Register("GetDecoderInfo", [](const SimCommand& command, SimState& state) {
    const auto& details = state.Part<SimIpCodecs>().decoderDetails;
    // The ids are the keys the constructor sets, 0x100 and 0x101, so a client asks for 256 or 257;
    // a ViSub of 1 or 2 finds nothing.
    auto detail = details.find(IntArg(command, "DecoderId"));
    if (detail == details.end()) return ControllerSim::Fail("Decoder not exist");
    Json::Value reply = ControllerSim::Ok();
    for (const std::string& member : detail->second.getMemberNames()) reply[member] = detail->second[member];
    return reply;
  });

  sim.Register("SetDecoderGeneral", [](const SimCommand& command, SimState& state) {
    Json::Value& general = state.Part<SimIpCodecs>().decoderGeneral;
    // Unlike SetIpencPara this replaces all six settings: one the command leaves out is stored as
    // null.
    general["DHCP"] = command.args["DHCP"];
    general["UseInternalPort"] = command.args["UseInternalPort"];
    for (const char* member : kNetworkMembers) general[member] = command.args[member];
    return ControllerSim::Ok();
  });

  sim.Register("SetSubDecoderList", [](const SimCommand& command, SimState& state) {
    for (Json::Value& decoder : state.Part<SimIpCodecs>().decoders) {
      if (!SameMembers(decoder, command.args, {"Frame", "Card", "Sub", "ViSub"})) continue;
      decoder["IP"] = command.args["IP"];
      return ControllerSim::Ok();
    }
    return ControllerSim::Fail("Decoder not exist");
  });
}

// Initialising this constant registers the family with the other statics; the function is local to
// this file, so nothing outside can call it by name.
const bool ipCodecCommandsRegistered = RegisterCommandFamily(&RegisterIpCodecCommands);

}  // namespace

SimIpCodecs::SimIpCodecs() {
  encoders.append(Encoder(3, 1, 1, "127.0.10.21"));
  encoders.append(Encoder(4, 2, 2, "127.0.10.22"));

  decoderGeneral["DHCP"] = 0;
  decoderGeneral["UseInternalPort"] = 1;
  decoderGeneral["Gateway"] = "127.0.10.1";
  decoderGeneral["Mask"] = "255.255.255.0";
  decoderGeneral["DNS1"] = "127.0.10.53";
  decoderGeneral["DNS2"] = "";
  decoders.append(Decoder(1, "127.0.10.31"));
  decoders.append(Decoder(2, "127.0.10.32"));
  // Keyed by the source identifier of the decoder's input (frame 1, card 2).
  decoderDetails[0x100] = Detail(1, "127.0.10.31", 3);
  // The address ties each detail to a decoder above: ViSub 1 goes with 0x100 and ViSub 2 with
  // 0x101.
  decoderDetails[0x101] = Detail(2, "127.0.10.32", 2);
}

}  // namespace vela::test
