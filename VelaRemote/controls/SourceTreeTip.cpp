#include "SourceTreeTip.h"

#include "NameTables.h"

namespace {

constexpr std::uint32_t kKindMask = 0xFC000000;
// The two kinds of a card's input port.
constexpr std::uint32_t kInputPortKind = 0x00000000;
constexpr std::uint32_t kInputPortKind2 = 0x0C000000;
// Modes above this one mean the port has no signal.
constexpr int kLastSignalMode = 43;

}  // namespace

std::optional<std::wstring> SourceTipText(std::uint32_t sourceId, const InputSignalInfo& signals) {
  const std::uint32_t kind = sourceId & kKindMask;
  if (kind != kInputPortKind && kind != kInputPortKind2) return std::nullopt;
  const int mode = signals.GetActiveVideoMode(sourceId);
  if (mode < 0 || mode > kLastSignalMode) return std::nullopt;
  if (mode != kVideoModeCustom) return std::wstring(VideoModeName(mode));
  const int frame = (sourceId >> 14) & 0x3;
  const int card = (sourceId >> 8) & 0x3F;
  const int subCard = (sourceId >> 5) & 0x7;
  const InputSize size = signals.GetCustomInputSize(signals.IsUhdCard(frame, card, subCard));
  return std::to_wstring(size.width) + L"*" + std::to_wstring(size.height);
}

SourceTreeTip::Decision SourceTreeTip::OnHover(TreeItemHandle item, std::uint32_t sourceId,
                                               const InputSignalInfo& signals) {
  Decision decision;
  if (off_) return decision;
  std::optional<std::wstring> text = item ? SourceTipText(sourceId, signals) : std::nullopt;
  if (!text) {
    // A port that lost its signal must not keep the mode it had.
    decision.hide = true;
    described_ = nullptr;
    return decision;
  }
  // A new item starts its tip afresh, so it shows beside the pointer and not where the last one was.
  decision.hide = item != described_;
  decision.show = std::move(text);
  described_ = item;
  return decision;
}
