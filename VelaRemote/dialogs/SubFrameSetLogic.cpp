/*
 * Carries the sub-frame table between the controller and the `subFrames` array. Init files each
 * entry it reads by frame number; Apply checks the addresses, builds a fresh table from the array
 * and sends it in one call. Both use the same offset, so frame 2 is index 0 and frame 4 is index
 * 2.
 */
#include "SubFrameSetLogic.h"

#include <optional>

#include "CWindowManager.h"
#include "DialogFields.h"
#include "DialogTexts.h"
#include "GlobalHelpers.h"
#include "LibraryRecords.h"
#include "ShellServices.h"
#include "VelaDll.h"

namespace {

constexpr int kFirstSubFrame = 2;
constexpr unsigned kRestartAfterSetText = 527;

}  // namespace

void SubFrameSetLogic::Init() {
  S_SUBFRAME_IP table{};
  if (!Vela_GetSubFrameIpAddr(&table)) return;
  for (const S_SUBFRAME_ENTRY& entry : table.SubList) {
    const int index = entry.Frame - kFirstSubFrame;
    // Frame 0 gives index -2 and frame 5 gives 3; both are skipped, as neither has a place in the
    // array.
    if (index < 0 || index >= static_cast<int>(subFrames.size())) continue;
    subFrames[index].exists = entry.Exist != 0;
    subFrames[index].ip = AddressForBox(FieldText(entry.IP));
  }
}

bool SubFrameSetLogic::Apply() {
  if (!RequireConnection()) return false;
  S_SUBFRAME_IP table{};
  for (std::size_t i = 0; i < subFrames.size(); ++i) {
    S_SUBFRAME_ENTRY& entry = table.SubList[i];
    entry.Frame = kFirstSubFrame + static_cast<int>(i);
    entry.Exist = subFrames[i].exists ? 1 : 0;
    // The box of a sub-frame that does not exist is disabled: what it holds is not asked for.
    const std::optional<std::wstring> ip =
        subFrames[i].exists ? CheckAddressBox(subFrames[i].ip) : AddressBoxText(subFrames[i].ip);
    if (subFrames[i].exists && !ip) return false;
    // Only a sub-frame marked as not existing can reach this line without an address.
    SetFieldText(entry.IP, ip.value_or(L"0.0.0.0"));
  }
  if (!Vela_SetSubFrameIpAddr(table)) {
    Shell().ShowMessageBox(RefusalText(kSettingsRefusedText), MessageIcon::Error);
    return false;
  }
  if (Shell().AskYesNo(LoadResString(kRestartAfterSetText), MessageIcon::Question)) TheWindowManager().PowerOn();
  return true;
}
