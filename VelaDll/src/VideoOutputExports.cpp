// The output table, the output-to-display maps of a screen group, and the
// identification of the outputs on the wall.
#include <string>

#include "Envelope.h"
#include "PortMap.h"
#include "VelaDll.h"

using namespace vela;

namespace {

constexpr unsigned kFrameSlots = 4;
constexpr unsigned kCardSlots = 16;

// Only what the reply reaches is written: the caller's zeros (or anything
// else it put there) stay in the slots beyond.
void ReadVoFrame(const Json::Value& element, S_VO_FRAME& frame) {
  frame.FrameNO = ReadInt(element, "FrameNO");
  ReadIntSlots(ReadArray(element, "MatrixMode"), frame.MatrixMode);
  const Json::Value& cards = ReadArray(element, "CardVOList");
  for (unsigned i = 0; i < cards.size() && i < kCardSlots; ++i) {
    frame.CardVOList[i].CardNO = ReadInt(cards[i], "CardNO");
    ReadIntSlots(ReadArray(cards[i], "PortVOList"), frame.CardVOList[i].PortVOList);
  }
}

}  // namespace

VELA_API int Vela_GetVOList(S_VO_LIST *list) {
  return RunCommand([&](std::string& error) {
    if (!list) return false;
    Json::Value reply;
    if (!GetAndParse("GetVOList", reply) || !CheckStatusKeepMessage(reply, error)) return false;
    // Read into a copy, so that the caller's table changes only once the whole reply was read.
    S_VO_LIST table = *list;
    const Json::Value& frames = ReadArray(reply, "FrameVOList");
    // Frames land by their position in the reply, not by their number.
    for (unsigned i = 0; i < frames.size() && i < kFrameSlots; ++i) ReadVoFrame(frames[i], table.FrameVOList[i]);
    *list = table;
    return true;
  });
}

VELA_API int Vela_SetVOMap(int screenGroup, S_SCREEN_PARA para) {
  return RunCommand([&](std::string& error) {
    Json::Value command = NewCommand("SetVOMap");
    command["ScreenGroup"] = screenGroup;
    if (!PortMapArray(para.PortMap, EmptyPortMap::kColumnsAndRows, command["PortMap"], error)) return false;
    return PostSimpleCommand(command, error);
  });
}

VELA_API int Vela_ShowVODisplay(int show, int isCustom, int minWidth, int minHeight) {
  return RunCommand([&](std::string& error) {
    Json::Value command = NewCommand("ShowVODisplay");
    command["Show"] = show;
    if (show) {
      command["IsCustom"] = isCustom;
      if (isCustom) {
        command["MinWidth"] = minWidth;
        command["MinHeight"] = minHeight;
      }
    }
    return PostSimpleCommand(command, error);
  });
}
