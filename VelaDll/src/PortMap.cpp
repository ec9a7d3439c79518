/*
 * Builds a command's "PortMap" array from the four fixed 256-int blocks. PortMapArray walks the
 * screens in order and appends either null or the entry that PortMapEntry cuts from a block. The
 * first block that claims too many displays ends the walk with false, leaving the earlier entries
 * in `maps`.
 */
#include "PortMap.h"

#include <cstdint>

#include "Envelope.h"

namespace vela {
namespace {

// A block holds its columns and rows, then one code per display.
constexpr std::int64_t kMostDisplaysPerMap = sizeof(PortMapBlock) / sizeof(int) - 2;

bool PortMapEntry(const PortMapBlock& block, int screen, Json::Value& entry, std::string& error) {
  const int cols = block[0];
  const int rows = block[1];
  // The product is taken in 64 bits, since 65536 x 65536 would overflow an int. A block has room
  // for 254 codes, so 16 x 15 = 240 passes and 16 x 16 = 256 is refused.
  const std::int64_t displays = cols > 0 && rows > 0 ? static_cast<std::int64_t>(cols) * rows : 0;
  if (displays > kMostDisplaysPerMap) {
    error = "The output map of screen " + std::to_string(screen) + " has " + std::to_string(cols) + " x " +
            std::to_string(rows) + " displays; at most " + std::to_string(kMostDisplaysPerMap) + " fit";
    return false;
  }
  entry = IntArray(block, static_cast<std::size_t>(2 + displays));
  return true;
}

}  // namespace

bool PortMapArray(const PortMapBlocks& blocks, EmptyPortMap empty, Json::Value& maps, std::string& error) {
  maps = Json::Value(Json::arrayValue);
  for (int screen = 0; screen < 4; ++screen) {
    const PortMapBlock& block = blocks[screen];
    Json::Value entry;
    if (empty == EmptyPortMap::kNull && (block[0] <= 0 || block[1] <= 0)) {
      entry = Json::Value();
    } else if (!PortMapEntry(block, screen, entry, error)) {
      return false;
    }
    maps.append(entry);
  }
  return true;
}

}  // namespace vela
