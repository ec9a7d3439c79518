/*
 * Loads a screen group's settings from the controller into `fields` and `maps_`, passes edits on
 * to the window manager, and merges the result into a record for sending. Init must succeed first,
 * since CollectSettings refuses to work until `loaded_` is set. PortSet and CustomSet run their
 * dialogs through callbacks: the first replaces the output maps, the second only notes that edited
 * custom sizes now count. That note changes which sizes PortSet measures and CollectSettings
 * writes.
 */
#include "ScrGroupSettingLogic.h"

#include <algorithm>

#include "AppState.h"
#include "CWindowManager.h"
#include "DataFolder.h"
#include "DialogFields.h"
#include "GlobalHelpers.h"
#include "LibraryRecords.h"
#include "NameTables.h"
#include "ShellServices.h"

namespace {

constexpr unsigned kCustomResolutionText = 500;
constexpr unsigned kTooManyDisplaysText = 583;
// The smallest custom size that counts as one, and the sizes that stand in
// for a column or row that has none.
constexpr int kSmallestCustomSize = 64;
constexpr int kStandInWidth = 1920;
constexpr int kStandInHeight = 1080;
// Where the smallest custom size starts looking.
constexpr int kWidestColumn = 3840;
constexpr int kHighestRow = 2160;

int Border(int value) { return std::clamp(value, 0, ScrGroupSettingLogic::kBorderMax); }

// Sets `field` to `value`, noting a difference.
void Assign(int& field, int value, int& changed) {
  // The flag is only ever raised here, so one variable can gather the outcome of many calls.
  if (field == value) return;
  field = value;
  changed = 1;
}

// Copies `map` over the block when they differ.
void AssignMap(int (&block)[256], const OutputMap& map, int& changed) {
  // The block holds two size entries and 254 codes. A smaller map overwrites only its own length,
  // and the entries behind it stay as they were.
  if (map.size() > std::size(block)) return;
  if (std::equal(map.begin(), map.end(), block)) return;
  std::copy(map.begin(), map.end(), block);
  changed = 1;
}

// The custom size a column or row of the record goes out with when it holds none.
int StandInSize(int stored, int fallback) { return stored >= kSmallestCustomSize ? stored : fallback; }

}  // namespace

const std::array<int, 11> ScrGroupSettingLogic::kOfferedModes = {
    1, 12, 5, 32, 18, 19, 30, 20, 21, 23, kVideoModeCustom};

std::wstring ScrGroupSettingLogic::ModeName(int mode) {
  if (mode == kVideoModeCustom) return LoadResString(kCustomResolutionText);
  return std::wstring(VideoModeName(mode));
}

bool ScrGroupSettingLogic::Init() {
  if (!RequireConnection()) return false;
  S_SCREEN_PARA record{};
  // Groups count from 0 here and from 1 in the controller call.
  if (!Vela_GetScreenPara(group_ + 1, &record)) return false;
  CWindowManager& manager = TheWindowManager();
  for (int k = 0; k < kScreenKinds; ++k) {
    const int* block = record.PortMap[k];
    // A block claiming more displays than it holds has no map to take.
    if (!MapSizeFits(block[0], block[1])) continue;
    // The two leading entries are copied with the codes: a 4 x 3 map takes 14 values.
    maps_[k].assign(block, block + 2 + block[0] * block[1]);
    manager.SetScreenOutputMap(group_, k, maps_[k].data());
  }
  manager.ResetEditedSizes(group_);
  fields.name = FieldText(record.Name);
  for (int k = 0; k < kScreenKinds; ++k) {
    manager.SetScreenOutputFlag(group_, k, record.Enable[k]);
    manager.SetScreenOutputMode(group_, k, record.DisplayMode[k]);
    // Any nonzero flag becomes 1 in the fields, while the manager receives the value as read.
    // CollectSettings would therefore see a stored 2 as changed.
    fields.enable[k] = record.Enable[k] != 0 ? 1 : 0;
    fields.mode[k] = record.DisplayMode[k];
    fields.phyRows[k] = record.PhyRows[k];
    fields.phyCols[k] = record.PhyCols[k];
  }
  fields.logRows = record.LogRows;
  fields.logCols = record.LogCols;
  fields.mainUpDown = Border(record.TBBorders[kMainScreen]);
  fields.mainLeftRight = Border(record.LRBorders[kMainScreen]);
  // The display-back screen's edits carry its borders the other way round.
  fields.backUpDown = Border(record.LRBorders[1]);
  fields.backLeftRight = Border(record.TBBorders[1]);
  // Applies the rule of ModeChanged to the loaded record, so borders stored alongside a custom
  // mode start as 0.
  if (fields.mode[kMainScreen] == kVideoModeCustom) fields.mainUpDown = fields.mainLeftRight = 0;
  // Set last, so a first Init that fails leaves CollectSettings refusing.
  loaded_ = true;
  return true;
}

void ScrGroupSettingLogic::EnableChanged(int screen) {
  if (screen < 0 || screen >= kScreenKinds) return;
  // The manager gets the new flag at once, without waiting for CollectSettings.
  TheWindowManager().SetScreenOutputFlag(group_, screen, fields.enable[screen]);
}

void ScrGroupSettingLogic::ModeChanged(int screen) {
  if (screen < 0 || screen >= kScreenKinds) return;
  // Custom columns and rows have no borders.
  if (screen == kMainScreen && fields.mode[screen] == kVideoModeCustom) fields.mainUpDown = fields.mainLeftRight = 0;
  TheWindowManager().SetScreenOutputMode(group_, screen, fields.mode[screen]);
}

bool ScrGroupSettingLogic::IsScreenBoxEnabled(int screen) const {
  // The main screen's own box stays usable, as it is the way to turn the others back on.
  return screen == kMainScreen || fields.enable[kMainScreen] != 0;
}

bool ScrGroupSettingLogic::AreScreenControlsEnabled(int screen) const {
  if (screen < 0 || screen >= kScreenKinds) return false;
  return fields.enable[kMainScreen] != 0 && fields.enable[screen] != 0;
}

bool ScrGroupSettingLogic::AreMainBordersEnabled() const {
  return fields.enable[kMainScreen] != 0 && fields.mode[kMainScreen] != kVideoModeCustom;
}

bool ScrGroupSettingLogic::IsCustomSetShown() const { return fields.mode[kMainScreen] == kVideoModeCustom; }

bool ScrGroupSettingLogic::IsCustomSetEnabled() const { return fields.enable[kMainScreen] != 0 && IsCustomSetShown(); }

void ScrGroupSettingLogic::PortSet(const MapDialogRunner& runMapDialog) {
  const int cols = fields.phyCols[kMainScreen];
  const int rows = fields.phyRows[kMainScreen];
  // Checked before the map dialog opens, because a larger map would not fit the block: 20 x 13
  // needs 260 codes. The product is widened to avoid overflow.
  if (static_cast<long long>(cols) * rows > kMaxOutputCodes) {
    std::wstring text = ReplacePlaceholder(LoadResString(kTooManyDisplaysText), L"{displays}",
                                           std::to_wstring(cols) + L" x " + std::to_wstring(rows));
    Shell().ShowMessageBox(ReplacePlaceholder(text, L"{most}", std::to_wstring(kMaxOutputCodes)), MessageIcon::Warning);
    return;
  }
  if (!RequireConnection()) return;
  WaitCursor wait;
  CWindowManager& manager = TheWindowManager();
  const int custom = fields.mode[kMainScreen] == kVideoModeCustom ? 1 : 0;
  if (custom) {
    // The numbers are drawn for the smallest display; edited sizes of columns
    // or rows that the custom dialog left out count as the stored ones.
    int width = kWidestColumn;
    int height = kHighestRow;
    // Searches for the minimum from the starting size downwards: widths of 1920 and 1280 give
    // 1280, and columns all wider than 3840 still give 3840. At most kCustomSizeCount entries are
    // looked at.
    for (int i = 0; i < std::min(cols, kCustomSizeCount); ++i) {
      width = std::min(width,
                       customConfirmed_ ? manager.GetEditedColWidth(group_, i) : manager.GetCustomColWidth(group_, i));
    }
    for (int i = 0; i < std::min(rows, kCustomSizeCount); ++i) {
      height = std::min(
          height, customConfirmed_ ? manager.GetEditedRowHeight(group_, i) : manager.GetCustomRowHeight(group_, i));
    }
    // Written only in custom mode; otherwise both display calls below use the values the globals
    // already hold.
    g_nVoMinWidth = width;
    g_nVoMinHeight = height;
  }
  if (TheAppState().FTP_TRANSFER_FLAG) manager.MakeDisplayNumberImages();
  // Switched on here and off after the dialog. Every early return lies above this line, so none
  // leaves the display on.
  Vela_ShowVODisplay(1, custom, g_nVoMinWidth, g_nVoMinHeight);

  VoMapRequest request;
  request.group = group_;
  for (int k = 0; k < kScreenKinds; ++k) {
    // The main screen takes part even when disabled. Other disabled screens are marked by a size
    // of -1, though their modes and maps are still passed along.
    const bool used = k == kMainScreen || fields.enable[k] != 0;
    request.cols[k] = used ? fields.phyCols[k] : -1;
    request.rows[k] = used ? fields.phyRows[k] : -1;
    request.modes[k] = fields.mode[k];
  }
  request.maps = maps_;
  // No result means the dialog was cancelled, and the present maps stay.
  if (std::optional<OutputMaps> edited = runMapDialog(request)) {
    maps_ = std::move(*edited);
    for (int k = 0; k < kScreenKinds; ++k) StoreMap(k);
  }
  Vela_ShowVODisplay(0, custom, g_nVoMinWidth, g_nVoMinHeight);
}

void ScrGroupSettingLogic::StoreMap(int screen) {
  // An empty map has no column and row entries to hand over, so the manager keeps what it has.
  if (!maps_[screen].empty()) TheWindowManager().SetScreenOutputMap(group_, screen, maps_[screen].data());
}

void ScrGroupSettingLogic::CustomSet(const CustomDialogRunner& runCustomDialog) {
  // Cancelling leaves an earlier confirmation standing.
  if (runCustomDialog(group_, fields.phyRows[kMainScreen], fields.phyCols[kMainScreen])) {
    customConfirmed_ = CWindowManager::IsValidGroup(group_) ? 1 : 0;
  }
}

// The return value tells whether the record could be filled, and `changed` whether anything in it
// differs. The record passed in serves both as the values compared against and as the result.
int ScrGroupSettingLogic::CollectSettings(S_SCREEN_PARA& record, int& changed) const {
  changed = 0;
  if (!loaded_) return 0;
  if (FieldText(record.Name) != fields.name) {
    // A name too long for the record is refused before anything is written.
    if (!FillField(record.Name, fields.name, L"Name")) return 0;
    changed = 1;
  }
  const CWindowManager& manager = TheWindowManager();
  Assign(record.Enable[kMainScreen], fields.enable[kMainScreen], changed);
  Assign(record.DisplayMode[kMainScreen], fields.mode[kMainScreen], changed);
  Assign(record.PhyCols[kMainScreen], fields.phyCols[kMainScreen], changed);
  Assign(record.PhyRows[kMainScreen], fields.phyRows[kMainScreen], changed);
  Assign(record.LRBorders[kMainScreen], fields.mainLeftRight, changed);
  Assign(record.TBBorders[kMainScreen], fields.mainUpDown, changed);
  // Taken from the record after the new size was assigned, so added columns and rows get sizes
  // too. The clamp keeps the loops within kCustomSizeCount entries.
  const int sizeCols = std::clamp(record.PhyCols[kMainScreen], 0, kCustomSizeCount);
  const int sizeRows = std::clamp(record.PhyRows[kMainScreen], 0, kCustomSizeCount);
  if (customConfirmed_) {
    for (int i = 0; i < sizeRows; ++i) Assign(record.CustomHeights[i], manager.GetEditedRowHeight(group_, i), changed);
    for (int i = 0; i < sizeCols; ++i) Assign(record.CustomWidths[i], manager.GetEditedColWidth(group_, i), changed);
  } else if (record.DisplayMode[kMainScreen] == kVideoModeCustom) {
    // The controller's own sizes go back; a column or row it has none for
    // takes the client's stored one, and never goes out as 0.
    for (int i = 0; i < sizeRows; ++i) {
      if (record.CustomHeights[i] < kSmallestCustomSize)
        record.CustomHeights[i] = StandInSize(manager.GetCustomRowHeight(group_, i), kStandInHeight);
    }
    for (int i = 0; i < sizeCols; ++i) {
      if (record.CustomWidths[i] < kSmallestCustomSize)
        record.CustomWidths[i] = StandInSize(manager.GetCustomColWidth(group_, i), kStandInWidth);
    }
  }
  Assign(record.LogCols, fields.logCols, changed);
  Assign(record.LogRows, fields.logRows, changed);
  // Confirming the custom dialog counts as a change even when every size came back the same.
  if (customConfirmed_) changed = 1;
  // The flag was assigned above, so this tests the new setting; a disabled main screen keeps the
  // map already in the record.
  if (record.Enable[kMainScreen] && !maps_[kMainScreen].empty())
    AssignMap(record.PortMap[kMainScreen], maps_[kMainScreen], changed);

  for (int k = 1; k < kScreenKinds; ++k) {
    Assign(record.Enable[k], fields.enable[k], changed);
    // For a screen being off, only the flag is written. Its mode, size, borders and map in the
    // record stay as they were.
    if (!record.Enable[k]) continue;
    Assign(record.DisplayMode[k], fields.mode[k], changed);
    Assign(record.PhyCols[k], fields.phyCols[k], changed);
    Assign(record.PhyRows[k], fields.phyRows[k], changed);
    // The independent screens have no borders.
    Assign(record.LRBorders[k], k == 1 ? fields.backUpDown : 0, changed);
    // The display-back borders cross over again as in Init: a 12 read from LRBorders[1] into
    // backUpDown returns to LRBorders[1], so an untouched dialog reports no change.
    Assign(record.TBBorders[k], k == 1 ? fields.backLeftRight : 0, changed);
    if (!maps_[k].empty()) AssignMap(record.PortMap[k], maps_[k], changed);
  }
  return 1;
}
