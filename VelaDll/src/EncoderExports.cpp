// The IP encoder cards: their list with stream and network settings, and the
// change of one encoder's settings.
#include <string>

#include "Envelope.h"
#include "NetworkMembers.h"
#include "ReplyReaders.h"
#include "VelaDll.h"

using namespace vela;

namespace {

template <class Value>
void ReadEncoderFrom(const Value& element, IP_ENC_PARA& encoder) {
  encoder.Frame = ReadInt(element, "Frame");
  encoder.Card = ReadInt(element, "Card");
  encoder.Sub = ReadInt(element, "Sub");
  encoder.ID = ReadInt(element, "ID");
  encoder.Type = ReadInt(element, "Type");
  encoder.SrcGroup = ReadInt(element, "SrcGroup");
  Utf8ToAnsi(ReadTextView(element, "EncName"), encoder.EncName);
  Utf8ToAnsi(ReadTextView(element, "IpAddr"), encoder.IpAddr);
  ReadNetworkMembers(element, encoder);
  encoder.Mode = ReadInt(element, "Mode");
  encoder.Width = ReadInt(element, "Width");
  encoder.Height = ReadInt(element, "Height");
  encoder.Port = ReadInt(element, "Port");
  Utf8ToAnsi(ReadTextView(element, "SessionID"), encoder.SessionID);
}

// The encoder type whose source group can be set.
constexpr int kTypeWithSourceGroup = 1;

}  // namespace

namespace vela {

void ReadEncoder(const Json::Value& element, IP_ENC_PARA& encoder) { ReadEncoderFrom(element, encoder); }
void ReadEncoder(const FlatValue& element, IP_ENC_PARA& encoder) { ReadEncoderFrom(element, encoder); }

}  // namespace vela

VELA_API int Vela_GetAllIpEnc(IP_ENC_PARA **list, int *count) {
  // Read flat where it can be, as the other lists of a log-in.
  return RunCommandWithoutError([&] {
    return GetBareList("GetAllIpEnc", list, count,
                       [](const auto& element, IP_ENC_PARA& encoder) { ReadEncoder(element, encoder); });
  });
}

VELA_API int Vela_SetEncoderPara(IP_ENC_PARA encoder) {
  return RunCommand([&](std::string& error) {
    // The controller finds the encoder by its "ID"; where it sits and its stream size are not changed here.
    Json::Value command = NewCommand("SetIpencPara");
    command["ID"] = encoder.ID;
    command["Type"] = encoder.Type;
    if (encoder.Type == kTypeWithSourceGroup) command["SrcGroup"] = encoder.SrcGroup;
    command["EncName"] = FieldToUtf8(encoder.EncName);
    command["IpAddr"] = FieldToUtf8(encoder.IpAddr);
    AddNetworkMembers(command, encoder);
    command["Mode"] = encoder.Mode;
    command["Port"] = encoder.Port;
    command["SessionID"] = FieldToUtf8(encoder.SessionID);
    return PostSimpleCommand(command, error);
  });
}
