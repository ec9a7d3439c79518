// The output map of one screen as a command carries it: the block's columns
// and rows, then the output code of each display, row by row.
#pragma once

#include <json/value.h>

#include <string>

namespace vela {

// One block of S_SCREEN_PARA::PortMap.
using PortMapBlock = int[256];

// The block's columns and rows whatever they are, then the codes of its
// columns x rows displays (none when either is 0 or less). A map larger than
// its block is refused rather than read past it: false, with the reason in
// `error` naming `screen`.
bool PortMapEntry(const PortMapBlock& block, int screen, Json::Value& entry, std::string& error);

}  // namespace vela
