#include "FramePlacement.h"

#include <algorithm>
#include <cwchar>
#include <string>

#include "ShellServices.h"

namespace {

const wchar_t* const kRectValue = L"MainFrameRect";
const wchar_t* const kMaximizedValue = L"MainFrameMaximized";
// Smaller than this the window is no use; a stored size below it is not taken.
constexpr int kSmallestSide = 200;
// What must stay on the display: a piece of the title bar to take it by.
constexpr int kGrip = 48;

}  // namespace

std::optional<FramePlacement> StoredFramePlacement() {
  const std::wstring text = Shell().GetProfileString(kRectValue, L"");
  FramePlacement placement;
  wchar_t rest = 0;
  if (std::swscanf(text.c_str(), L"%d,%d,%d,%d%lc", &placement.x, &placement.y, &placement.width, &placement.height,
                   &rest) != 4) {
    return std::nullopt;
  }
  if (placement.width < kSmallestSide || placement.height < kSmallestSide) return std::nullopt;
  placement.maximized = Shell().GetProfileInt(kMaximizedValue, 1) != 0;
  return placement;
}

void StoreFramePlacement(const FramePlacement& placement) {
  Shell().WriteProfileString(kRectValue, std::to_wstring(placement.x) + L"," + std::to_wstring(placement.y) + L"," +
                                             std::to_wstring(placement.width) + L"," +
                                             std::to_wstring(placement.height));
  Shell().WriteProfileInt(kMaximizedValue, placement.maximized ? 1 : 0);
}

std::optional<FramePlacement> OpeningPlacement(const std::optional<FramePlacement>& stored,
                                               const FramePlacement& area) {
  if (!stored) return std::nullopt;
  // The top band of the window, where it is taken with the mouse, must meet the area.
  const int left = std::max(stored->x, area.x);
  const int right = std::min(stored->x + stored->width, area.x + area.width);
  const bool topOnArea = stored->y >= area.y && stored->y + kGrip <= area.y + area.height;
  if (right - left < kGrip || !topOnArea) return std::nullopt;
  FramePlacement opening = *stored;
  // Never larger than the area.
  opening.width = std::min(opening.width, area.width);
  opening.height = std::min(opening.height, area.height);
  return opening;
}
