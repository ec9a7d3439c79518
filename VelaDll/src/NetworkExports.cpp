// The controller's own address, gateway and mask, and the addresses of its
// sub-frames 2 to 4 (frame 1 is the controller itself).
#include <cstring>
#include <string>

#include "Envelope.h"
#include "VelaDll.h"

using namespace vela;

namespace {

constexpr int kFirstSubFrame = 2;
// Together with kFirstSubFrame this covers frames 2, 3 and 4.
constexpr unsigned kSubFrames = 3;

}  // namespace

VELA_API int Vela_GetServerIpAddr(S_SERVER_IP *ip) {
  return RunCommand([&](std::string& error) {
    Json::Value reply;
    if (!GetAndParse("GetIpAddr", reply) || !CheckStatusKeepMessage(reply, error)) return false;
    // Filled apart from the caller's record, which stays unchanged when the request or its status
    // fails; a null `ip` still reports the outcome.
    S_SERVER_IP read;
    std::memset(&read, 0, sizeof read);
    Utf8ToAnsi(ReadText(reply, "IP"), read.IP);
    Utf8ToAnsi(ReadText(reply, "Gateway"), read.Gateway);
    Utf8ToAnsi(ReadText(reply, "Mask"), read.Mask);
    if (ip) *ip = read;
    return true;
  });
}

VELA_API int Vela_SetServerIpAddr(S_SERVER_IP ip) {
  return RunCommand([&](std::string& error) {
    Json::Value command = NewCommand("SetIpAddr");
    command["IP"] = FieldToUtf8(ip.IP);
    command["Mask"] = FieldToUtf8(ip.Mask);
    command["Gateway"] = FieldToUtf8(ip.Gateway);
    return PostSimpleCommand(command, error);
  });
}

VELA_API int Vela_GetSubFrameIpAddr(S_SUBFRAME_IP *subFrames) {
  return RunCommand([&](std::string& error) {
    Json::Value reply;
    if (!subFrames || !GetAndParse("GetSubFrameIpAddr", reply) || !CheckStatusKeepMessage(reply, error)) {
      return false;
    }
    // Cleared once the status is accepted, so a failed request keeps the caller's values. A list
    // of a length other than three returns false after this point, with the record zeroed.
    std::memset(subFrames, 0, sizeof *subFrames);
    const Json::Value& list = ReadArray(reply, "SubList");
    if (list.size() != kSubFrames) return false;
    for (const Json::Value& element : list) {
      const int frame = ReadInt(element, "Frame");
      // Guards the index below: frames 2 to 4 map to slots 0 to 2, whatever their order in the
      // reply. An entry for another frame is passed over, and a slot that no entry names stays
      // zero.
      if (frame < kFirstSubFrame || frame >= kFirstSubFrame + static_cast<int>(kSubFrames)) continue;
      S_SUBFRAME_ENTRY& entry = subFrames->SubList[frame - kFirstSubFrame];
      entry.Frame = frame;
      entry.Exist = ReadInt(element, "Exist");
      // Without Exist the address is not read and stays empty.
      if (entry.Exist) Utf8ToAnsi(ReadText(element, "IP"), entry.IP);
    }
    return true;
  });
}

// Sends the entries of SubList in their order with the Frame they carry, not one derived from the
// slot. A frame without Exist goes out without an "IP" member.
VELA_API int Vela_SetSubFrameIpAddr(S_SUBFRAME_IP subFrames) {
  return RunCommand([&](std::string& error) {
    Json::Value list(Json::arrayValue);
    for (const S_SUBFRAME_ENTRY& entry : subFrames.SubList) {
      Json::Value element(Json::objectValue);
      element["Frame"] = entry.Frame;
      element["Exist"] = entry.Exist;
      if (entry.Exist) element["IP"] = FieldToUtf8(entry.IP);
      list.append(element);
    }
    Json::Value command = NewCommand("SetSubFrameIpAddr");
    command["SubList"] = list;
    return PostSimpleCommand(command, error);
  });
}
