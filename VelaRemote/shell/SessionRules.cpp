/*
 * Apart from the keep-alive counter, which carries its run of failures from one result to the
 * next, the functions here work from their arguments alone. PackPaneTarget and UnpackPaneTarget
 * share one bit layout and must change together.
 */
#include "SessionRules.h"

#include <cwchar>

KeepAliveCounter::Outcome KeepAliveCounter::OnResult(bool success) {
  Outcome outcome;
  if (success) {
    failures_ = 0;
    // Read before the flag is cleared, so only the first success after a failure asks to resume.
    outcome.resumeInputPoll = suspended_;
    suspended_ = false;
  } else {
    ++failures_;
    suspended_ = true;
    outcome.stopInputPoll = true;
  }
  outcome.disconnect = failures_ >= kFailuresToDisconnect;
  return outcome;
}

int ClampQuickCount(const std::wstring& text, int maximum) {
  // Read as the edit's number is: a sign and the digits that follow it.
  const long long value = std::wcstoll(text.c_str(), nullptr, 10);
  // Both limits are tested before the narrowing cast, so a number too large for int still gives
  // the maximum.
  if (value > maximum) return maximum;
  return value < 1 ? 1 : static_cast<int>(value);
}

PaneTarget UnpackPaneTarget(std::int64_t packed) {
  const auto bits = static_cast<std::uint32_t>(packed);
  // The signed byte brings a negative group back: -1, 2, 5 packs to 0xFF020005 and unpacks to the
  // same three.
  return {static_cast<std::int8_t>(bits >> 24), static_cast<int>((bits >> 16) & 0xFF), static_cast<int>(bits & 0xFFFF)};
}

std::int64_t PackPaneTarget(int group, int screen, int item) {
  return static_cast<std::int64_t>((static_cast<std::uint32_t>(group & 0xFF) << 24) |
                                   (static_cast<std::uint32_t>(screen & 0xFF) << 16) |
                                   static_cast<std::uint32_t>(item & 0xFFFF));
}

std::vector<int> OtherSelectableScreens(int screen) {
  switch (screen) {
    case 0: return {2, 3};
    case 2: return {0, 3};
    case 3: return {0, 2};
    default: return {};
  }
}

PreviewRoute PreviewRouteOf(SOURCE_ID id) {
  switch (id >> 26) {
    case 7:
    case 8:
    case 9: return PreviewRoute::kStream;
    case 0:
    case 3:
    case 4:
    case 5: return PreviewRoute::kInput;
    default: return PreviewRoute::kStop;
  }
}
