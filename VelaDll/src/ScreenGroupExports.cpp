// Screen-group settings: the grid, the screens with their displays, borders,
// video modes and custom sizes, and the map of outputs to displays; and the
// names and enable flags of all screen groups.
#include <cstring>
#include <string>

#include "Envelope.h"
#include "PortMap.h"
#include "VelaDll.h"

using namespace vela;

namespace {

// The display mode of the main screen that takes custom column widths and row heights.
constexpr int kCustomDisplayMode = 42;
constexpr std::size_t kCustomSizeSlots = 20;

struct ScreenArray {
  const char* member;
  int (S_SCREEN_PARA::*slots)[4];
};
// In the order the settings reply is read.
const ScreenArray kScreenArrays[] = {
    {"PhyWidth", &S_SCREEN_PARA::PhyWidth},   {"PhyHeight", &S_SCREEN_PARA::PhyHeight},
    {"Enable", &S_SCREEN_PARA::Enable},       {"PhyRows", &S_SCREEN_PARA::PhyRows},
    {"PhyCols", &S_SCREEN_PARA::PhyCols},     {"LRBorders", &S_SCREEN_PARA::LRBorders},
    {"TBBorders", &S_SCREEN_PARA::TBBorders}, {"DisplayMode", &S_SCREEN_PARA::DisplayMode},
};

S_SCREEN_PARA ScreenParaFromReply(const Json::Value& reply) {
  S_SCREEN_PARA para;
  std::memset(&para, 0, sizeof para);
  Utf8ToAnsi(ReadText(reply, "Name"), para.Name);
  para.LogCols = ReadInt(reply, "LogCols");
  para.LogRows = ReadInt(reply, "LogRows");
  for (const ScreenArray& array : kScreenArrays) ReadIntSlots(ReadArray(reply, array.member), para.*array.slots);
  // Custom sizes mean something only in the custom mode, whatever the reply holds.
  if (para.DisplayMode[0] == kCustomDisplayMode) {
    ReadIntSlots(ReadArray(reply, "CustomWidths"), para.CustomWidths);
    ReadIntSlots(ReadArray(reply, "CustomHeights"), para.CustomHeights);
  }
  for (auto& block : para.PortMap) {
    for (int& code : block) code = -1;
  }
  const Json::Value& maps = ReadArray(reply, "PortMap");
  for (unsigned screen = 0; screen < maps.size() && screen < 4; ++screen) {
    ReadIntSlots(maps[screen], para.PortMap[screen]);
  }
  return para;
}

// The first n custom sizes, n from the screen's columns or rows; a negative
// count sends none.
Json::Value CustomSizes(const int (&sizes)[kCustomSizeSlots], int count) {
  std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
  return IntArray(sizes, n < kCustomSizeSlots ? n : kCustomSizeSlots);
}

}  // namespace

VELA_API int Vela_GetScreenPara(int screenGroup, S_SCREEN_PARA *para) {
  return RunCommand([&](std::string& error) {
    Json::Value reply;
    if (!GetAndParse("GetScrGroupSettings&GroupId=" + std::to_string(screenGroup), reply)) return false;
    if (!CheckStatusKeepMessage(reply, error)) return false;
    S_SCREEN_PARA read = ScreenParaFromReply(reply);
    if (para) *para = read;
    return true;
  });
}

VELA_API int Vela_SetScreenPara(int screenGroup, S_SCREEN_PARA para) {
  return RunCommand([&](std::string& error) {
    Json::Value command = NewCommand("SetScrGroupSettings");
    command["ScreenGroup"] = screenGroup;
    command["Name"] = FieldToUtf8(para.Name);
    command["LogCols"] = para.LogCols;
    command["LogRows"] = para.LogRows;
    for (const ScreenArray& array : kScreenArrays) command[array.member] = IntArray(para.*array.slots);
    const bool custom = para.DisplayMode[0] == kCustomDisplayMode;
    command["CustomWidths"] = custom ? CustomSizes(para.CustomWidths, para.PhyCols[0]) : Json::Value();
    command["CustomHeights"] = custom ? CustomSizes(para.CustomHeights, para.PhyRows[0]) : Json::Value();
    if (!PortMapArray(para.PortMap, EmptyPortMap::kNull, command["PortMap"], error)) return false;
    return PostSimpleCommand(command, error);
  });
}

VELA_API int Vela_GetGroupsSettings(S_GROUPS_SETTINGS *settings) {
  return RunCommand([&](std::string& error) {
    Json::Value reply;
    if (!GetAndParse("GetGroupsSettings", reply) || !CheckStatusKeepMessage(reply, error)) return false;
    S_GROUPS_SETTINGS read;
    std::memset(&read, 0, sizeof read);
    const Json::Value& names = ReadArray(reply, "GroupName");
    for (unsigned i = 0; i < names.size() && i < 4; ++i) Utf8ToAnsi(AsText(names[i]), read.GroupName[i]);
    ReadIntSlots(ReadArray(reply, "GroupEnable"), read.GroupEnable);
    if (settings) *settings = read;
    return true;
  });
}
