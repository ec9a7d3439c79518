// The output maps of the screens as a command carries them: each block's
// columns and rows, then the output code of each display, row by row.
#pragma once

#include <json/value.h>

#include <string>

namespace vela {

// The four blocks of S_SCREEN_PARA::PortMap.
using PortMapBlock = int[256];
using PortMapBlocks = PortMapBlock[4];

// What a screen without a map (columns or rows 0 or less) becomes in the array.
enum class EmptyPortMap {
  kColumnsAndRows,  // its columns and rows, whatever they are
  kNull,            // null
};

// The "PortMap" array of a command, one entry per screen in screen order: the
// block's columns and rows, then the codes of its columns x rows displays. A
// map larger than its block is refused rather than read past it: false, with
// the reason in `error` naming the screen.
bool PortMapArray(const PortMapBlocks& blocks, EmptyPortMap empty, Json::Value& maps, std::string& error);

}  // namespace vela
