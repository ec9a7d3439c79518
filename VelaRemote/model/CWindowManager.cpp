// The window manager's record of the screen group: making and destroying it,
// taking the group's settings from the controller and answering for its
// screens, displays and custom grid, and the working copy that the
// screen-group settings dialog edits before it applies it.
#include "CWindowManager.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <cstdlib>

#include "DataFolder.h"
#include "LibraryRecords.h"

namespace {

// What the main screen reports as its size in custom mode, whatever its columns and rows add up
// to.
constexpr int kCustomWidthInCustomMode = 1920;
constexpr int kCustomHeightInCustomMode = 1080;
// A working size below this counts as not edited, which also covers the -1 that marks an empty
// entry.
constexpr int kMinEditedSize = 64;
// This and the row limit are where the searches for the smallest size start, so they are also the
// largest answers those can give.
constexpr int kMaxColWidth = 3840;
constexpr int kMaxRowHeight = 2160;
// The controller's output map block holds 256 ints, so no screen has more displays.
constexpr int kMaxDisplaysPerSide = kMaxOutputCodes;

bool ValidSizeIndex(int i) { return i >= 0 && i < kCustomSizeCount; }


// Sums in 64 bits and clamps at the end, so large sizes cannot wrap around. A count of 0 or less
// gives 0, and one past the table stops at its end: 1920 and 1280 with n = 2 give 3200.
int SumFirst(const std::array<int, 20>& sizes, int n) {
  long long sum = 0;
  for (int i = 0; i < std::min(n, kCustomSizeCount); ++i) sum += sizes[i];
  return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

// With n of 0 or less nothing is looked at and start comes back.
int MinFirst(const std::array<int, 20>& sizes, int n, int start) {
  int smallest = start;
  for (int i = 0; i < n; ++i) smallest = std::min(smallest, CustomSize(sizes, i));
  return smallest;
}

// A display count from the controller: none below 0, no more than an output map can hold.
int DisplayCount(int value) { return std::clamp(value, 0, kMaxDisplaysPerSide); }

// Splits, borders and custom sizes from outside: none below 0, and no larger
// than a wall could use, so that the grid's sums and products stay in range.
constexpr int kMaxSplit = 256;
constexpr int kMaxBorder = 65535;
constexpr int kMaxCustomSize = 65535;
int CheckedSplit(int value) { return std::clamp(value, 0, kMaxSplit); }
int CheckedBorder(int value) { return std::clamp(value, 0, kMaxBorder); }
int CheckedCustomSize(int value) { return std::clamp(value, 0, kMaxCustomSize); }

// The count must already lie within the target's 20 entries, as nothing is checked here. Entries
// past it keep their old values, and a negative size is stored as 0.
void CopyCustomSizes(const int* from, int count, std::array<int, 20>& to) {
  std::transform(from, from + count, to.begin(), CheckedCustomSize);
}

// A video mode from the controller; anything outside the table means "none".
int CheckedVideoMode(int mode) { return mode >= 0 && mode < kVideoModeCount ? mode : kVideoModeNone; }

// {columns, rows, codes} from the start of a map block of `capacity` ints; empty
// when the counts are not positive or the codes would not fit.
OutputMap CopyOutputMap(const int* block, int capacity) {
  if (block == nullptr) return {};
  // Widened before multiplying, so that two huge counts cannot overflow into a product that seems
  // to fit. With a capacity of 10, a map of 4 by 2 fits its 8 codes, and one of 3 by 3 is refused.
  const long long cols = block[0];
  const long long rows = block[1];
  if (cols <= 0 || rows <= 0 || cols * rows > capacity - 2) return {};
  return OutputMap(block, block + 2 + cols * rows);
}

// With set on, value is stored as it is. With set off, value is ignored and the flag flips: any
// non-zero value becomes 0, and 0 becomes 1.
void SetOrToggle(int& flag, bool set, int value) { flag = set ? value : (flag ? 0 : 1); }

}  // namespace

CWindowManager::CWindowManager() {
  editedWidths_.fill(-1);
  editedHeights_.fill(-1);
  // The stored settings of group 0 stand in until SetScreenGroup brings the controller's, and
  // their sizes pass through the same limits.
  const ScreenGroupFileSettings settings = ReadScreenGroupSettings(0);
  CopyCustomSizes(settings.customWidths.data(), kCustomSizeCount, group_.customWidths);
  CopyCustomSizes(settings.customHeights.data(), kCustomSizeCount, group_.customHeights);
  group_.showDate = settings.showDate;
  group_.showBackground = settings.showBackground;
}

CWindowManager::~CWindowManager() = default;

void CWindowManager::SetRandomSource(RandomSource random) { random_ = std::move(random); }

void CWindowManager::SetClock(Clock clock) { clock_ = std::move(clock); }

// --- the screen group from the controller -----------------------------------------

bool CWindowManager::SetScreenGroup(int g, const S_SCREEN_PARA& para) {
  // Group 0 is the one group kept here; throughout the class, methods given another index change
  // nothing and return a neutral value.
  if (g != 0) return false;
  group_.name = FieldText(para.Name);
  group_.splitCols = CheckedSplit(para.LogCols);
  group_.splitRows = CheckedSplit(para.LogRows);
  for (int s = 0; s < kScreenCount; ++s) {
    group_.enable[s] = para.Enable[s];
    group_.phyRows[s] = DisplayCount(para.PhyRows[s]);
    group_.phyCols[s] = DisplayCount(para.PhyCols[s]);
    group_.lrBorder[s] = CheckedBorder(para.LRBorders[s]);
    group_.tbBorder[s] = CheckedBorder(para.TBBorders[s]);
    group_.displayMode[s] = CheckedVideoMode(para.DisplayMode[s]);
  }
  // Has to follow the loop above, since it relies on the checked mode and the clamped counts. In
  // another mode the custom sizes held so far stay as they are.
  if (group_.displayMode[kMainScreen] == kVideoModeCustom) {
    // A screen may have more displays on a side than the size table has entries; the surplus gets
    // no size of its own.
    const int cols = std::min(group_.phyCols[kMainScreen], kCustomSizeCount);
    const int rows = std::min(group_.phyRows[kMainScreen], kCustomSizeCount);
    CopyCustomSizes(para.CustomWidths, cols, group_.customWidths);
    CopyCustomSizes(para.CustomHeights, rows, group_.customHeights);
  }
  for (int s = 0; s < kScreenCount; ++s) {
    OutputMap map = CopyOutputMap(para.PortMap[s], static_cast<int>(std::size(para.PortMap[s])));
    // An unusable map leaves the previous one in force, so a map's own counts can differ from
    // phyCols and phyRows.
    if (!map.empty()) group_.outputMap[s] = std::move(map);
  }
  return true;
}

std::wstring CWindowManager::GetGroupName(int g) const { return g == 0 ? group_.name : std::wstring(); }

int CWindowManager::IsScreenEnabled(int g, int s) const { return ValidScreen(g, s) ? group_.enable[s] : 0; }

int CWindowManager::GetPhyScreenRows(int g, int s) const { return ValidScreen(g, s) ? group_.phyRows[s] : 0; }

int CWindowManager::GetPhyScreenCols(int g, int s) const { return ValidScreen(g, s) ? group_.phyCols[s] : 0; }

int CWindowManager::GetSplitRows(int g, int s) const {
  if (!ValidScreen(g, s)) return 0;
  // The split counts belong to the main screen alone; another valid screen is one undivided cell.
  return s == kMainScreen ? group_.splitRows : 1;
}

int CWindowManager::GetSplitCols(int g, int s) const {
  if (!ValidScreen(g, s)) return 0;
  return s == kMainScreen ? group_.splitCols : 1;
}

int CWindowManager::GetScreenVideoMode(int g, int s) const {
  return ValidScreen(g, s) ? group_.displayMode[s] : kVideoModeNone;
}

bool CWindowManager::IsCustomMode(int g) const {
  return g == 0 && group_.displayMode[kMainScreen] == kVideoModeCustom;
}

int CWindowManager::GetScreenWidth(int g, int s, bool withBorders) const {
  // A disabled screen takes up no room: it reports 0 even when borders are asked for.
  if (!ValidScreen(g, s) || !group_.enable[s]) return 0;
  const int width = (s == kMainScreen && IsCustomMode(g)) ? kCustomWidthInCustomMode
                                                           : VideoModeWidth(group_.displayMode[s]);
  return withBorders ? width + GetBorderH2(g, s) : width;
}

int CWindowManager::GetScreenHeight(int g, int s, bool withBorders) const {
  if (!ValidScreen(g, s) || !group_.enable[s]) return 0;
  const int height = (s == kMainScreen && IsCustomMode(g)) ? kCustomHeightInCustomMode
                                                            : VideoModeHeight(group_.displayMode[s]);
  return withBorders ? height + GetBorderV2(g, s) : height;
}

int CWindowManager::GetBorderH(int g, int s) const {
  // Custom mode is decided by the main screen but removes the borders of every screen in the
  // group.
  if (!ValidScreen(g, s) || IsCustomMode(g)) return 0;
  return group_.lrBorder[s];
}

int CWindowManager::GetBorderV(int g, int s) const {
  if (!ValidScreen(g, s) || IsCustomMode(g)) return 0;
  return group_.tbBorder[s];
}

int CWindowManager::GetCustomColWidth(int g, int i) const { return g == 0 ? CustomSize(group_.customWidths, i) : 0; }

int CWindowManager::GetCustomRowHeight(int g, int i) const { return g == 0 ? CustomSize(group_.customHeights, i) : 0; }

int CWindowManager::SumColWidths(int g, int n) const { return g == 0 ? SumFirst(group_.customWidths, n) : 0; }

int CWindowManager::SumRowHeights(int g, int n) const { return g == 0 ? SumFirst(group_.customHeights, n) : 0; }

int CWindowManager::GetMinColWidth(int g, int n) const {
  return g == 0 ? MinFirst(group_.customWidths, n, kMaxColWidth) : 0;
}

int CWindowManager::GetMinRowHeight(int g, int n) const {
  return g == 0 ? MinFirst(group_.customHeights, n, kMaxRowHeight) : 0;
}

// The corner is the sum of the columns to the left and the rows above: with widths 1920 and 1280,
// column 1 starts at x = 1920. Right and bottom are the corner plus the cell's own size.
ShapeRect CWindowManager::GetCustomCellRect(int g, int row, int col) const {
  const int x = SumColWidths(g, col);
  const int y = SumRowHeights(g, row);
  return {x, y, x + GetCustomColWidth(g, col), y + GetCustomRowHeight(g, row)};
}

bool CWindowManager::GetOutputCell(int g, int s, int cellIndex, int& frame, int& card, int& sub, int& port) const {
  if (!ValidScreen(g, s)) return false;
  const OutputMap& map = group_.outputMap[s];
  // Checked against the map's own counts rather than the screen's. CopyOutputMap has bounded them,
  // so the product cannot overflow or reach past the codes.
  if (map.empty() || cellIndex < 0 || cellIndex >= map[0] * map[1]) return false;
  const int code = map[2 + cellIndex];
  // Caught before unpacking, because -1 has every bit set and would come out as frame 3, card 63,
  // sub 7, port 31. The output arguments stay untouched on failure.
  if (code == -1) return false;
  // Two bits of frame, six of card, three of sub and five of port, from the top down: 17059 is
  // 16384 + 512 + 160 + 3, so frame 1, card 2, sub 5, port 3.
  frame = (code >> 14) & 0x3;
  card = (code >> 8) & 0x3F;
  sub = (code >> 5) & 0x7;
  port = code & 0x1F;
  return true;
}

bool CWindowManager::CellIndexToRowCol(int g, int s, int index, int& col, int& row) const {
  if (!ValidScreen(g, s)) return false;
  const int cols = group_.phyCols[s];
  // With no columns the product is 0 and every index is refused, so the division below cannot be
  // by zero. With 4 columns, index 6 gives row 1, column 2.
  if (index < 0 || index >= group_.phyRows[s] * cols) return false;
  row = index / cols;
  col = index % cols;
  return true;
}

// Hands out the list itself, not a copy: what the caller changes changes the group, and the
// manager keeps ownership.
ShapeList* CWindowManager::GetCaptionShapes(int g) { return g == 0 ? &group_.captionShapes : nullptr; }

ShapeList* CWindowManager::GetBackgroundShapes(int g) { return g == 0 ? &group_.backgroundShapes : nullptr; }

ShapeList* CWindowManager::GetScreenWindowShapes(int g, int s) {
  return ValidScreen(g, s) ? &group_.windowShapes[s] : nullptr;
}

CRasterImage* CWindowManager::GetBackgroundImage(int g) { return g == 0 ? &group_.groupPicture : nullptr; }

CRasterImage* CWindowManager::GetCellBackgroundImage(int g, int i) {
  if (g != 0 || i < 0 || i >= static_cast<int>(group_.cellPictures.size())) return nullptr;
  // The group keeps ownership; an entry that holds no picture gives null, just like an index out
  // of range.
  return group_.cellPictures[i].get();
}

void CWindowManager::SetShowDate(int g, bool set, int value) {
  if (g == 0) SetOrToggle(group_.showDate, set, value);
}

int CWindowManager::GetShowDate(int g) const { return g == 0 ? group_.showDate : 0; }

void CWindowManager::SetMatrixMode(int g, bool set, int value) {
  if (g == 0) SetOrToggle(group_.matrixMode, set, value);
}

int CWindowManager::GetMatrixMode(int g) const { return g == 0 ? group_.matrixMode : 0; }

void CWindowManager::SetShowBackground(int g, bool set, int value) {
  if (g != 0) return;
  SetOrToggle(group_.showBackground, set, value);
  // Set even when the flag ends up with the value it had before.
  group_.backgroundChanged = 1;
}

int CWindowManager::GetShowBackground(int g) const { return g == 0 ? group_.showBackground : 0; }

void CWindowManager::MarkBackgroundChanged(int g) {
  if (g == 0) group_.backgroundChanged = 1;
}

// --- the working copy of the settings dialog ----------------------------------------

void CWindowManager::ResetEditedSizes(int g) {
  if (g != 0) return;
  editedWidths_.fill(-1);
  editedHeights_.fill(-1);
}

namespace {

// Replaces the whole array: entries past the count go back to -1, so nothing of a longer earlier
// edit survives. Null values clear it all. Sizes are stored unchecked and get their limits in
// ApplyEditedSizes.
void SetEdited(std::array<int, 20>& edited, int n, const int* values) {
  const int count = values ? std::clamp(n, 0, kCustomSizeCount) : 0;
  for (int i = 0; i < kCustomSizeCount; ++i) edited[i] = i < count ? values[i] : -1;
}

}  // namespace

void CWindowManager::SetEditedColWidths(int g, int n, const int* values) {
  if (g == 0) SetEdited(editedWidths_, n, values);
}

void CWindowManager::SetEditedRowHeights(int g, int n, const int* values) {
  if (g == 0) SetEdited(editedHeights_, n, values);
}

int CWindowManager::GetEditedColWidth(int g, int i) const {
  if (g != 0 || !ValidSizeIndex(i)) return 0;
  // With 1280 in the group, an edited 50 still gives 1280, and an edited 64 gives 64.
  return editedWidths_[i] >= kMinEditedSize ? editedWidths_[i] : group_.customWidths[i];
}

int CWindowManager::GetEditedRowHeight(int g, int i) const {
  if (g != 0 || !ValidSizeIndex(i)) return 0;
  return editedHeights_[i] >= kMinEditedSize ? editedHeights_[i] : group_.customHeights[i];
}

// Looks through the working entries alone, without falling back on the group's sizes as
// GetEditedColWidth does.
int CWindowManager::GetMinEditedColWidth(int g, int n) const {
  return g == 0 ? MinFirst(editedWidths_, n, kMaxColWidth) : 0;
}

int CWindowManager::GetMinEditedRowHeight(int g, int n) const {
  return g == 0 ? MinFirst(editedHeights_, n, kMaxRowHeight) : 0;
}

// Copies the raw working entries, not what the getters report: one left at -1 would be stored as
// 0, so the first rows heights and cols widths must be filled in beforehand. Sizes beyond those
// counts stay as they were.
void CWindowManager::ApplyEditedSizes(int g, int rows, int cols) {
  if (g != 0) return;
  CopyCustomSizes(editedHeights_.data(), std::clamp(rows, 0, kCustomSizeCount), group_.customHeights);
  CopyCustomSizes(editedWidths_.data(), std::clamp(cols, 0, kCustomSizeCount), group_.customWidths);
}

// Goes to the working copy alone; the group's own enable flags do not change.
void CWindowManager::SetScreenOutputFlag(int g, int s, int value) {
  if (ValidScreen(g, s)) editedScreenFlags_[s] = value;
}

int CWindowManager::GetScreenOutputFlag(int g, int s) const {
  return ValidScreen(g, s) ? editedScreenFlags_[s] : 0;
}

void CWindowManager::SetScreenOutputMode(int g, int s, int value) {
  if (ValidScreen(g, s)) editedOutputModes_[s] = value;
}

int CWindowManager::GetScreenOutputMode(int g, int s) const {
  return ValidScreen(g, s) ? editedOutputModes_[s] : kVideoModeNone;
}

bool CWindowManager::SetScreenOutputMap(int g, int s, const int* map) {
  if (!ValidScreen(g, s) || map == nullptr) return false;
  // The pointer carries no length, so the caller must supply the two counts and all the codes they
  // announce; the capacity only limits how large those counts may be. A refused map leaves the
  // earlier edited one in place.
  OutputMap copy = CopyOutputMap(map, kMaxOutputCodes + 2);
  if (copy.empty()) return false;
  editedOutputMaps_[s] = std::move(copy);
  return true;
}

const OutputMap* CWindowManager::GetScreenOutputMap(int g, int s) const {
  if (!ValidScreen(g, s) || editedOutputMaps_[s].empty()) return nullptr;
  // Points into the working copy, so its contents change with the next SetScreenOutputMap for this
  // screen.
  return &editedOutputMaps_[s];
}

bool CWindowManager::FindOutputInScreens(int code, int flag, int screen, int& outGroup, int& outScreen,
                                         int mode) const {
  // With the main screen switched off in the working copy, no screen is searched, whatever the
  // mode.
  if (!editedScreenFlags_[kMainScreen]) return false;
  for (int t = 0; t < kScreenCount; ++t) {
    const OutputMap& map = editedOutputMaps_[t];
    if (!editedScreenFlags_[t] || map.empty()) continue;
    // Mode 1 searches each enabled screen, mode 2 does so only when flag is set, and mode 3 leaves
    // out the given screen unless flag is set. Any other mode finds nothing.
    const bool search = mode == 1 || (mode == 2 && flag != 0) || (mode == 3 && (flag != 0 || t != screen));
    if (!search) continue;
    // The two leading counts are skipped, or they would pass for codes: in a map of 2, 1, 5, 9 a
    // search for 2 finds nothing. The lowest matching screen wins.
    if (std::find(map.begin() + 2, map.end(), code) != map.end()) {
      outGroup = 0;
      outScreen = t;
      return true;
    }
  }
  return false;
}

CWindowManager& TheWindowManager() {
  // Built on the first call, and just once even if threads race to it; the methods take no lock of
  // their own.
  static CWindowManager manager;
  return manager;
}
