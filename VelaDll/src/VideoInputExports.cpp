// The settings of one input port: read whole, changed piece by piece.
#include <cstring>
#include <string>
#include <string_view>

#include "Envelope.h"
#include "VelaDll.h"
#include "VideoParamReader.h"

using namespace vela;

namespace {

// A change command addressed to one input port, each number counted from 1.
template <class Address>
Json::Value PortCommand(const char* name, const Address& address) {
  // Works for any type with the members Frame, Card, Sub and Port, so the different setting
  // records share it without a common base. The caller adds its own members to the returned
  // command before posting it.
  Json::Value command = NewCommand(name);
  command["Frame"] = address.Frame;
  command["Card"] = address.Card;
  command["Sub"] = address.Sub;
  command["Port"] = address.Port;
  return command;
}

}  // namespace

VELA_API int Vela_GetVideoParam(int videoNo, S_VIDEO_PARAM *param) {
  return RunCommandWithoutError([&] {
    // Without a record to fill, the query isn't sent at all.
    if (!param) return false;
    Json::Value reply;
    if (!GetAndParse("GetViParam&VideoNo=" + std::to_string(videoNo), reply)) return false;
    // The reply is read without a verdict: an error reply leaves the record cleared.
    S_VIDEO_PARAM read;
    // ReadInto assigns only what suits the port's type, so the rest must already be zero: an
    // "IPDec" port gets no Bright or Hue, and other types get no UseDecChns.
    std::memset(&read, 0, sizeof read);
    // True asks for the zoom and phase that only this query carries. A "DVI" port then gets Phase
    // while VGAZoom stays 0; a "VGA" port gets VGAZoom while Phase stays 0.
    PortMembers<Json::Value>(reply).ReadInto(read, true);
    *param = read;
    return true;
  });
}

VELA_API int Vela_SetViName(S_VI_NAME name) {
  return RunCommand([&](std::string& error) {
    Json::Value command = PortCommand("SetViName", name);
    command["VideoName"] = FieldToUtf8(name.VideoName);
    return PostSimpleCommand(command, error);
  });
}

VELA_API int Vela_SetViMode(S_VI_MODE mode) {
  return RunCommand([&](std::string& error) {
    Json::Value command = PortCommand("SetViMode", mode);
    // Sent in both cases, so 0 reaches the controller explicitly, while "Mode" goes along only
    // with a nonzero value.
    command["Manual"] = mode.Manual;
    // An automatic format has no mode to send.
    if (mode.Manual) command["Mode"] = mode.Mode;
    return PostSimpleCommand(command, error);
  });
}

VELA_API int Vela_SetViProperty(S_VI_PROPERTY property) {
  return RunCommand([&](std::string& error) {
    Json::Value command = PortCommand("SetViProperty", property);
    // The four picture values travel together, so a caller changing one must fill in the current
    // values of the others, which Vela_GetVideoParam returns for types other than "IPDec".
    command["Bright"] = property.Bright;
    command["Contrast"] = property.Contrast;
    command["Hue"] = property.Hue;
    command["Sat"] = property.Sat;  // replies name it "Saturation"
    return PostSimpleCommand(command, error);
  });
}

VELA_API int Vela_SetViPhase(int frame, int card, int sub, int port, int phase) {
  return RunCommand([&](std::string& error) {
    // Gives the loose arguments the member names PortCommand reads. The initialisers are matched
    // by position, so their order must follow the declaration.
    struct {
      int Frame, Card, Sub, Port;
    } address{frame, card, sub, port};
    Json::Value command = PortCommand("SetViPhase", address);
    command["Phase"] = phase;
    return PostSimpleCommand(command, error);
  });
}

VELA_API int Vela_SetVgaParam(S_VGA_PARAM vga) {
  return RunCommand([&](std::string& error) {
    Json::Value command = PortCommand("SetVgaParam", vga);
    command["Bright"] = vga.Bright;
    command["Vert"] = vga.Vert;
    command["Horz"] = vga.Horz;
    command["Phase"] = vga.Phase;
    return PostSimpleCommand(command, error);
  });
}

VELA_API int Vela_SetViClip(S_VI_CLIP clip) {
  return RunCommand([&](std::string& error) {
    Json::Value command = PortCommand("SetViClip", clip);
    // The commands name the edges "Left" to "Bottom", while replies call them "LeftClip" to
    // "BottomClip"; the two sets of names aren't interchangeable. All four are sent, so an edge
    // left at 0 is sent as 0.
    command["Left"] = clip.Left;
    command["Top"] = clip.Top;
    command["Right"] = clip.Right;
    command["Bottom"] = clip.Bottom;
    return PostSimpleCommand(command, error);
  });
}
