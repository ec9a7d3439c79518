// Switching the wall's displays and overlays, the colour brightness of one
// display, and loading the background pictures of a screen group.
#include <string>

#include "Envelope.h"
#include "VelaDll.h"

using namespace vela;

namespace {

// "Control" by SCREEN_CTRL_CODE, from 1.
const char* const kScreenControls[] = {"On",    "Off",    "BgOn",          "BgOff",      "TimeOn",     "TimeOff",
                                       "MatOn", "MatOff", "SetBrightness", "StopOSDOn", "StopOSDOff"};

}  // namespace

VELA_API int Vela_ScreenCtrl(int screenGroup, S_SCREEN_CTRL_PARA para) {
  return RunCommand([&](std::string& error) {
    Json::Value command = NewCommand("ScreenCtrl");
    command["ScreenGroup"] = screenGroup;
    if (para.Control >= SCREEN_CTRL_ON && para.Control <= SCREEN_CTRL_STOP_OSD_OFF) {
      command["Control"] = kScreenControls[para.Control - 1];
    }
    if (para.Control == SCREEN_CTRL_SET_BRIGHTNESS) {
      command["ScrType"] = para.ScrType;
      command["ScrIdx"] = para.ScrIdx;
      command["Red"] = para.Red;
      command["Blue"] = para.Blue;
      command["Green"] = para.Green;
    }
    return PostSimpleCommand(command, error);
  });
}

// The two reads take the reply itself, without a verdict: a reply carrying an
// error instead of the members reads as zeros.
VELA_API int Vela_GetScrControl(int scrGroup, S_SCR_CONTROL *state) {
  return RunCommandWithoutError([&] {
    Json::Value reply;
    if (!GetAndParse("GetScrControl&ScrGroup=" + std::to_string(scrGroup), reply)) return false;
    if (state) {
      *state = S_SCR_CONTROL{OnFlag(reply, "MatrixMode"), OnFlag(reply, "ShowBgPic"), OnFlag(reply, "ShowDate"),
                             ReadInt(reply, "StopOSD")};
    }
    return true;
  });
}

VELA_API int Vela_GetScrBrightness(int scrGroup, int scrType, int scrIdx, int *rgb) {
  return RunCommandWithoutError([&] {
    Json::Value reply;
    if (!GetAndParse("GetScrBrightness&ScrGroup=" + std::to_string(scrGroup) + "&ScrType=" + std::to_string(scrType) +
                         "&ScrIdx=" + std::to_string(scrIdx),
                     reply)) {
      return false;
    }
    if (rgb) {
      rgb[0] = ReadInt(reply, "Red");
      rgb[1] = ReadInt(reply, "Blue");
      rgb[2] = ReadInt(reply, "Green");
    }
    return true;
  });
}

VELA_API int Vela_LoadBGImage(int screenGroup) {
  return RunCommand([&](std::string& error) {
    Json::Value command = NewCommand("LoadBGImage");
    command["ScreenGroup"] = screenGroup;
    return PostSimpleCommand(command, error);
  });
}
