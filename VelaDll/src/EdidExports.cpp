// The display description the inputs announce (a whole EDID block, or just the
// custom sizes of ordinary and UHD inputs), and a preview of several inputs
// arranged in a grid.
#include <cstdint>
#include <string>

#include "Envelope.h"
#include "VelaDll.h"

using namespace vela;

VELA_API int Vela_ImportEdid(S_EDID_BLOCK block) {
  return RunCommand([&](std::string& error) {
    Json::Value command = NewCommand("ImportEdid");
    Json::Value data(Json::arrayValue);
    // Bytes travel as 0 to 255, never as negative numbers.
    for (unsigned char byte : block.Data) data.append(static_cast<int>(byte));
    command["Data"] = data;
    return PostSimpleCommand(command, error);
  });
}

VELA_API int Vela_GetViCustomWH(int *width, int *height, int *uhdWidth, int *uhdHeight) {
  return RunCommand([&](std::string& error) {
    if (!width || !height || !uhdWidth || !uhdHeight) return false;
    Json::Value reply;
    if (!GetAndParse("GetViCustomWH", reply) || !CheckStatusKeepMessage(reply, error)) return false;
    *width = ReadInt(reply, "Width");
    *height = ReadInt(reply, "Height");
    *uhdWidth = ReadInt(reply, "UhdWidth");
    *uhdHeight = ReadInt(reply, "UhdHeight");
    return true;
  });
}

VELA_API int Vela_SetViCustomWH(int type, int width, int height) {
  return RunCommand([&](std::string& error) {
    Json::Value command = NewCommand("SetViCustomWH");
    command["Type"] = type;
    command["Width"] = width;
    command["Height"] = height;
    return PostSimpleCommand(command, error);
  });
}

VELA_API int Vela_PreviewViList(int cols, int rows, const int *videoIds) {
  return RunCommand([&](std::string& error) {
    Json::Value command = NewCommand("PreviewViList");
    command["Cols"] = cols;
    command["Rows"] = rows;
    const std::int64_t tiles = static_cast<std::int64_t>(cols) * rows;
    if (tiles > 0) {
      // The caller's array holds one source per tile, row by row.
      if (!videoIds) return false;
      Json::Value list(Json::arrayValue);
      for (std::int64_t i = 0; i < tiles; ++i) {
        Json::Value tile(Json::objectValue);
        tile["VideoId"] = videoIds[i];
        list.append(tile);
      }
      command["VideoList"] = list;
    }
    return PostSimpleCommand(command, error);
  });
}
