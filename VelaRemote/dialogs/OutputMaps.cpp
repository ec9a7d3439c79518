/*
 * Works on output maps stored as one vector: columns, rows, then one code per display, row by row.
 * MapSizeFits guards both reading and building, so a map with a bad header yields no codes and a
 * bad size yields no map. ControllerOutputs produces codes of the same packing that the label
 * functions unpack.
 */
#include "OutputMaps.h"

#include <algorithm>

#include "CCardManager.h"
#include "GlobalHelpers.h"
#include "SourceId.h"

namespace {

constexpr unsigned kScreenKindTexts[] = {151, 153, 161, 162};
constexpr unsigned kCloudScreenText = 511;
constexpr int kCloudScreen = 5;
// What the fields of a code can carry.
constexpr int kMostPorts = 32;
constexpr int kMostCardSlots = 64;

}  // namespace

std::wstring ScreenKindName(int kind) {
  if (kind >= 0 && kind < kScreenKinds) return LoadResString(kScreenKindTexts[kind]);
  return kind == kCloudScreen ? LoadResString(kCloudScreenText) : std::wstring();
}

bool MapSizeFits(int cols, int rows) {
  // Widened before multiplying so that huge sizes cannot overflow and pass as small ones.
  return cols > 0 && rows > 0 && static_cast<long long>(cols) * rows <= kMaxOutputCodes;
}

OutputMap ResizedOutputMap(int cols, int rows, const OutputMap& from) {
  if (!MapSizeFits(cols, rows)) return {};
  OutputMap map(2 + static_cast<std::size_t>(cols) * rows, -1);
  map[0] = cols;
  map[1] = rows;
  const std::vector<int> codes = MapCodes(from);
  const int fromCols = codes.empty() ? 0 : from[0];
  const int fromRows = codes.empty() ? 0 : from[1];
  for (int r = 0; r < std::min(rows, fromRows); ++r) {
    // Each side is indexed with its own width: going from 3 to 4 columns, row 1 column 0 moves
    // from codes[3] to map[6].
    for (int c = 0; c < std::min(cols, fromCols); ++c) map[2 + r * cols + c] = codes[r * fromCols + c];
  }
  return map;
}

std::vector<int> MapCodes(const OutputMap& map) {
  if (map.size() < 2 || !MapSizeFits(map[0], map[1])) return {};
  const std::size_t cells = static_cast<std::size_t>(map[0]) * map[1];
  // The header may promise more cells than the vector holds; such a map counts as empty.
  if (map.size() < 2 + cells) return {};
  return std::vector<int>(map.begin() + 2, map.begin() + 2 + static_cast<std::ptrdiff_t>(cells));
}

// Flipping the lowest bit works both ways: 6 gives 7 and 7 gives 6.
int PairedOutput(int code) { return code ^ 1; }

bool IsDoublePortOutput(int code) {
  const PortSlot slot = UnpackPortSlot(static_cast<SOURCE_ID>(code));
  return TheCardManager().IsDoublePortCard(slot.frame, slot.card, slot.sub);
}

std::wstring OutputLabel(int code) {
  const PortSlot slot = UnpackPortSlot(static_cast<SOURCE_ID>(code));
  return FormatPortLabel(slot.frame, slot.card, slot.sub, slot.port);
}

std::vector<OutputFrame> ControllerOutputs() {
  std::vector<OutputFrame> frames;
  const S_VO_LIST& list = TheCardManager().VoList();
  for (int f = 0; f < static_cast<int>(std::size(list.FrameVOList)); ++f) {
    const S_VO_FRAME& entry = list.FrameVOList[f];
    if (entry.FrameNO < 1) continue;
    // The frame is numbered by its place in the list, the same index its codes are packed with.
    OutputFrame frame{f + 1, {}};
    for (const S_VO_CARD& card : entry.CardVOList) {
      const int slot = card.CardNO >= 1 ? OutputCardSlot(card.CardNO - 1) : -1;
      if (slot < 0 || slot >= kMostCardSlots) continue;
      OutputCard outputs{FormatPortName(f, slot), {}};
      for (const int number : card.PortVOList) {
        // The list counts ports from 1 and codes from 0, so port 4 is packed as 3.
        if (number < 1 || number > kMostPorts) continue;
        outputs.ports.push_back(static_cast<int>(PackPortSlot({f, slot, 0, number - 1})));
      }
      frame.cards.push_back(std::move(outputs));
    }
    frames.push_back(std::move(frame));
  }
  return frames;
}
