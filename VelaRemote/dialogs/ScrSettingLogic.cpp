/*
 * Tests the output maps and sends changed settings, group by group. Ok makes two passes: the first
 * tests the maps of all groups, the second fetches, collects, sends and stores each group's
 * record. The tests read flags, modes and maps from the window manager and not from the record, so
 * the page must have brought that copy up to date before Ok runs.
 */
#include "ScrSettingLogic.h"

#include "AppState.h"
#include "CWindowManager.h"
#include "DialogFields.h"
#include "DialogTexts.h"
#include "GlobalHelpers.h"
#include "OutputMaps.h"
#include "ShellServices.h"
#include "SourceId.h"

namespace {

constexpr unsigned kSamePortText = 520;
constexpr unsigned k2KBoardIn4KText = 530;
constexpr unsigned k4KBoardIn2KText = 531;
constexpr unsigned kSettingsNotReadText = 584;
constexpr unsigned kScreenSettingsRefusedText = 585;
// "3840*2160_30", the one mode of 4K boards.
constexpr int k4KMode = 41;
// The search of FindOutputInScreens in every screen in use but the one named.
constexpr int kOtherScreens = 3;

void Refuse(const std::wstring& text) { Shell().ShowMessageBox(text, MessageIcon::Warning); }

// "[group-screen] [group-screen]" of two screens.
std::wstring TwoScreens(int g, int s, int g2, int s2) {
  const CWindowManager& manager = TheWindowManager();
  return L"[" + manager.GetGroupName(g) + L"-" + ScreenKindName(s) + L"] [" + manager.GetGroupName(g2) + L"-" +
         ScreenKindName(s2) + L"]";
}

// The codes of the outputs on the screens whose output flag is set.
template <class Visit>
bool EveryOutputInUse(int g, Visit&& visit) {
  const CWindowManager& manager = TheWindowManager();
  for (int s = 0; s < kScreenKinds; ++s) {
    // A screen whose flag is off is treated like one without a map, so outputs still entered there
    // take no part in the tests.
    const OutputMap* map = manager.GetScreenOutputFlag(g, s) ? manager.GetScreenOutputMap(g, s) : nullptr;
    if (map == nullptr) continue;
    for (const int code : MapCodes(*map)) {
      // Negative codes are displays without an output. The first false from visit ends the walk
      // and becomes the result, so the user gets one message and not a series.
      if (code >= 0 && !visit(s, code)) return false;
    }
  }
  return true;
}

}  // namespace

// Walks the group's outputs twice: first for an output that another screen has too, then for a
// sub-card whose two ports feed screens of different modes. The second walk runs only when the
// first found nothing.
bool ScrSettingLogic::OutputsAreConsistent(int g) {
  const CWindowManager& manager = TheWindowManager();
  const bool noneTwice = EveryOutputInUse(g, [&](int s, int code) {
    int g2 = 0, s2 = 0;
    if (!manager.FindOutputInScreens(code, 0, s, g2, s2, kOtherScreens)) return true;
    Refuse(TwoScreens(g, s, g2, s2) + LoadResString(kSamePortText) + L":[" + OutputLabel(code) + L"]");
    return false;
  });
  if (!noneTwice) return false;
  return EveryOutputInUse(g, [&](int s, int code) {
    // Only single-port outputs are compared with the other port of their sub-card. A pair that no
    // other screen uses, or one on a screen of the same mode, lets the walk go on.
    if (IsDoublePortOutput(code)) return true;
    int g2 = 0, s2 = 0;
    if (!manager.FindOutputInScreens(PairedOutput(code), 0, s, g2, s2, kOtherScreens) ||
        manager.GetScreenOutputMode(g2, s2) == manager.GetScreenOutputMode(g, s)) {
      return true;
    }
    const PortSlot slot = UnpackPortSlot(static_cast<SOURCE_ID>(code));
    Refuse(TwoScreens(g, s, g2, s2) + L"[" + FormatPortName(slot.frame, slot.card) + L"]" +
           LoadResString(kModesInconsistentText));
    return false;
  });
}

// Stops at the first output that does not fit: a single-port one in mode 41, a double-port one in
// any other mode. A main screen that is off or has no map passes.
bool ScrSettingLogic::MainOutputsSuitItsMode(int g) {
  const CWindowManager& manager = TheWindowManager();
  const OutputMap* map =
      manager.GetScreenOutputFlag(g, kMainScreen) ? manager.GetScreenOutputMap(g, kMainScreen) : nullptr;
  if (map == nullptr) return true;
  const bool in4KMode = manager.GetScreenOutputMode(g, kMainScreen) == k4KMode;
  for (const int code : MapCodes(*map)) {
    if (code < 0) continue;
    const bool doublePort = IsDoublePortOutput(code);
    if (doublePort && !in4KMode) {
      Refuse(LoadResString(k4KBoardIn2KText));
      return false;
    }
    if (!doublePort && in4KMode) {
      Refuse(LoadResString(k2KBoardIn4KText));
      return false;
    }
  }
  return true;
}

bool ScrSettingLogic::Ok(const Collector& collect) {
  if (!RequireConnection()) return false;
  // These tests cover all groups before the first send, so a failure here cannot leave some groups
  // already set.
  for (int g = 0; g < static_cast<int>(changed_.size()); ++g) {
    if (!OutputsAreConsistent(g)) return false;
  }
  for (int g = 0; g < static_cast<int>(changed_.size()); ++g) {
    // Groups count from 0 here and in the window manager but from 1 in the library's calls, hence
    // g + 1 in both of them.
    S_SCREEN_PARA record{};
    // Without the controller's settings the fields the page does not write would go out as zeros.
    if (!Vela_GetScreenPara(g + 1, &record)) {
      Shell().ShowMessageBox(RefusalText(kSettingsNotReadText), MessageIcon::Error);
      return false;
    }
    int changed = 0;
    if (!collect(record, changed)) return false;
    changed_[g] = changed;
    // An unchanged group is not sent, so the mode test is skipped as well and cannot hold up OK.
    if (!changed) continue;
    if (!MainOutputsSuitItsMode(g)) return false;
    WaitCursor wait;
    if (!Vela_SetScreenPara(g + 1, record)) {
      // GetGroupValue must not report a group whose settings the controller turned down.
      changed_[g] = 0;
      Shell().ShowMessageBox(RefusalText(kScreenSettingsRefusedText), MessageIcon::Error);
      return false;
    }
    TheWindowManager().SetScreenGroup(g, record);
  }
  return true;
}

// A group outside changed_ answers 0, the same as an unchanged one.
int ScrSettingLogic::GetGroupValue(int g) const {
  return g >= 0 && g < static_cast<int>(changed_.size()) ? changed_[g] : 0;
}

// An index beyond the role's array counts as no right.
bool ScrSettingLogic::UserMayOpenGroup(int g) {
  const S_USER_ROLE& role = TheAppState().userRole;
  return g >= 0 && g < static_cast<int>(std::size(role.ScreenGroup)) && role.ScreenGroup[g] != 0;
}
