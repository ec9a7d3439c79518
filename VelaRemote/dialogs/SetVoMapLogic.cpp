/*
 * Edits copies of a group's output maps, one vector per screen kind: columns at index 0, rows at
 * 1, then the output codes row by row, with -1 for a display without one. The cell methods work on
 * the map that shown_ selects. BeginDrag makes all the checks and remembers the code, and Drop
 * writes it without checking again, so the checks hold for the screen that was shown when the drag
 * began.
 */
#include "SetVoMapLogic.h"

#include <algorithm>

#include "CWindowManager.h"
#include "DialogTexts.h"
#include "GlobalHelpers.h"
#include "ShellServices.h"
#include "SourceId.h"

namespace {

constexpr unsigned kPortText = 107;
constexpr unsigned kCardNumberText = 124;
constexpr unsigned kGroupText = 165;
constexpr unsigned kPortInOtherGroupText = 517;
// The search of FindOutputInScreens in every screen in use.
constexpr int kEveryScreen = 1;

// Searches the codes alone, because the column and row counts at the front of the vector could
// equal a code.
bool Holds(const OutputMap& map, int code) {
  const std::vector<int> codes = MapCodes(map);
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace

SetVoMapLogic::SetVoMapLogic(const VoMapRequest& request) : group_(request.group), modes_(request.modes) {
  RequireConnection();
  for (int k = 0; k < kScreenKinds; ++k) maps_[k] = ResizedOutputMap(request.cols[k], request.rows[k], request.maps[k]);
  const std::vector<std::pair<int, std::wstring>> offered = Displays();
  // With no map at all shown_ stays 0, where Cols and Rows answer 0 for the empty map, so every
  // cell then counts as outside.
  if (!offered.empty()) shown_ = offered.front().first;
}

std::vector<std::pair<int, std::wstring>> SetVoMapLogic::Displays() const {
  std::vector<std::pair<int, std::wstring>> displays;
  for (int k = 0; k < kScreenKinds; ++k) {
    if (!maps_[k].empty()) displays.emplace_back(k, ScreenKindName(k));
  }
  return displays;
}

bool SetVoMapLogic::ShowKind(int kind) {
  if (kind < 0 || kind >= kScreenKinds || maps_[kind].empty()) return false;
  shown_ = kind;
  return true;
}

int SetVoMapLogic::Cols() const { return maps_[shown_].empty() ? 0 : maps_[shown_][0]; }

int SetVoMapLogic::Rows() const { return maps_[shown_].empty() ? 0 : maps_[shown_][1]; }

// With 3 columns and 2 rows the last cell (1, 2) is at 2 + 1 * 3 + 2 = 7, the end of a vector of
// 8.
int SetVoMapLogic::CellIndex(int row, int col) const {
  if (row < 0 || col < 0 || row >= Rows() || col >= Cols()) return -1;
  return 2 + row * Cols() + col;
}

int SetVoMapLogic::CodeAt(int row, int col) const {
  const int index = CellIndex(row, col);
  return index < 0 ? -1 : maps_[shown_][index];
}

// For port 1 of sub 1 a single-port output shows 1 + 4 * 1 = 5 and a double-port one (1 + 1) * 2 =
// 4.
int SetVoMapLogic::PortNumber(int code) {
  const PortSlot slot = UnpackPortSlot(static_cast<SOURCE_ID>(code));
  return IsDoublePortOutput(code) ? (slot.port + slot.sub) * 2 : slot.port + 4 * slot.sub;
}

std::wstring SetVoMapLogic::PortName(int code) { return LoadResString(kPortText) + std::to_wstring(PortNumber(code)); }

std::wstring SetVoMapLogic::CellText(int row, int col) const {
  const int code = CodeAt(row, col);
  if (code < 0) return {};
  const PortSlot slot = UnpackPortSlot(static_cast<SOURCE_ID>(code));
  return LoadResString(kCardNumberText) + L":" + FormatPortName(slot.frame, slot.card) + L"\n" +
         LoadResString(kPortText) + L":" + std::to_wstring(PortNumber(code));
}

// Looks in the edited copies, so the answer follows each Drop and Clear before the caller or the
// window manager knows of them.
std::wstring SetVoMapLogic::PlaceOf(int code) const {
  for (int k = 0; k < kScreenKinds; ++k) {
    if (Holds(maps_[k], code)) return PlaceName(k);
  }
  return {};
}

std::wstring SetVoMapLogic::PlaceName(int kind) const {
  return LoadResString(kGroupText) + std::to_wstring(group_ + 1) + L" " + ScreenKindName(kind);
}

std::vector<std::wstring> SetVoMapLogic::PlaceNames() const {
  std::vector<std::wstring> names;
  for (const auto& [kind, name] : Displays()) names.push_back(PlaceName(kind));
  return names;
}

// Only screens of another mode are searched, so a pair on the shown screen, or on one of the same
// mode, is no obstacle.
bool SetVoMapLogic::PairInOtherMode(int code) const {
  if (IsDoublePortOutput(code)) return false;
  const int pair = PairedOutput(code);
  for (int k = 0; k < kScreenKinds; ++k) {
    if (modes_[k] != modes_[shown_] && Holds(maps_[k], pair)) return true;
  }
  return false;
}

bool SetVoMapLogic::BeginDrag(std::uint32_t rowValue) {
  // A press that is refused thus also ends a drag begun earlier.
  dragging_ = false;
  // Frame and card rows only group the ports.
  if (SourceKindOf(rowValue) != kSourceInput) return false;
  const int code = static_cast<int>(rowValue);
  if (PairInOtherMode(code)) {
    Shell().ShowMessageBox(LoadResString(kModesInconsistentText), MessageIcon::Warning);
    return false;
  }
  int g2 = 0, s2 = 0;
  const CWindowManager& manager = TheWindowManager();
  // This search reads the window manager's maps, not the copies. A find in the dialog's own group
  // is allowed, since Drop moves the output within the group.
  if (manager.FindOutputInScreens(code, 0, shown_, g2, s2, kEveryScreen) && g2 != group_) {
    Shell().ShowMessageBox(LoadResString(kPortInOtherGroupText) + manager.GetGroupName(g2) + L"[" + ScreenKindName(s2) +
                               L"] [" + ScreenKindName(shown_) + L"]",
                           MessageIcon::Warning);
    return false;
  }
  dragging_ = true;
  dragged_ = code;
  return true;
}

bool SetVoMapLogic::Drop(int row, int col) {
  if (!dragging_) return false;
  dragging_ = false;
  const int index = CellIndex(row, col);
  if (index < 0) return false;
  // The output is taken out everywhere before it is placed. In the reverse order the replacement
  // would also wipe the cell just written.
  for (OutputMap& map : maps_) {
    if (map.empty()) continue;
    // The + 2 keeps the column and row counts out of the replacement, as one of them could equal
    // the dragged code.
    std::replace(map.begin() + 2, map.end(), dragged_, -1);
  }
  // An output that fed this display before is overwritten and then feeds none.
  maps_[shown_][index] = dragged_;
  return true;
}

bool SetVoMapLogic::Clear(int row, int col) {
  const int index = CellIndex(row, col);
  // The index is tested first, because -1 must not reach the vector.
  if (index < 0 || maps_[shown_][index] < 0) return false;
  maps_[shown_][index] = -1;
  return true;
}
