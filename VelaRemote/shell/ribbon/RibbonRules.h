// What the ribbon shows, free of widgets: which categories are shown and
// which is active, and whether each command is enabled and checked, all
// from one plain record of the session and the frame. The frame fills the
// record when it is idle and applies the answers to its ribbon.
#pragma once

#include <array>
#include <bitset>

#include "VelaDll.h"

// Categories in their order in the ribbon; 0 would be the application's own.
enum class RibbonCategory { kMainFunction = 1, kBackgroundManage, kSubtitleManage, kMaintenance, kSystem };
inline constexpr int kRibbonCategoryCount = 5;

struct FrameStateRecord {
  // --- session ---
  bool connected = false;
  bool ftpDeviceMode = false;
  S_USER_ROLE rights{};

  // --- frame ---
  bool created = false;   // set at the end of the frame's creation
  bool autoSave = false;  // the "Auto save" option
  bool subFrame = false;  // the controller reports sub-frames
  int look = 210;         // the current application look (205-219)
  bool chinese = false;   // the interface language the program runs in
  bool captionLabelsShown = false;
  // Screen 0 of each screen group is enabled, and the group's view is open.
  std::array<bool, 4> groupScreenEnabled{};
  std::array<bool, 4> groupViewOpen{};

  // --- the active main view and its screen group ---
  bool hasMainView = false;
  bool groupCustomMode = false;
  bool groupMatrixMode = false;
  bool groupShowsBackground = false;
  bool groupHasLeftScreens = false;
  bool groupHasRightScreens = false;
  bool leftShown = false;
  bool rightShown = false;
  bool livePictureOn = false;        // of the view's main drawing view
  bool encoderAddressKnown = false;  // the card manager can build the group's RTSP address

  // --- the active drawing view ---
  bool hasDrawView = false;
  int drawViewKind = 0;  // SCREEN_KIND
  bool drawViewMatrixMode = false;
  bool backgroundEdit = false;
  bool captionEdit = false;
  // A caption of the active view's group is selected; the current caption's scrolling.
  bool captionSelected = false;
  int captionTextMode = 0;
  int captionLeftScrollPos = 0;

  friend bool operator==(const FrameStateRecord& a, const FrameStateRecord& b);
};

// Categories shown, indexed by category - 1, and the one made active.
struct RibbonCategories {
  std::bitset<kRibbonCategoryCount> shown;
  RibbonCategory active = RibbonCategory::kSystem;
  bool outlookShown = false;

  bool IsShown(RibbonCategory category) const { return shown.test(static_cast<int>(category) - 1); }
  friend bool operator==(const RibbonCategories&, const RibbonCategories&) = default;
};

// From the connection, the user's rights and the two edit modes (the ones of
// the record are not used: callers pass the modes they switch to).
RibbonCategories ShownCategories(bool connected, const S_USER_ROLE& rights, bool backgroundEdit, bool captionEdit);

struct CommandState {
  bool enabled = true;
  bool checked = false;
  friend bool operator==(const CommandState&, const CommandState&) = default;
};

// The state of a command of the frame; a command without rules of its own is
// enabled and not checked.
CommandState CommandStateOf(int id, const FrameStateRecord& state);

// Whether the update of "Matrix model" must switch the group's matrix mode
// off: a custom-mode group cannot be in matrix mode.
bool MatrixModeMustEnd(const FrameStateRecord& state);

// How a look paints the ribbon and docks panes.
enum class LookArt { kPlain, kFlat, kOffice };
struct LookStyle {
  LookArt art = LookArt::kOffice;
  unsigned primary = 0;  // 0xRRGGBB
  unsigned secondary = 0;
  bool smartDocking = true;
  friend bool operator==(const LookStyle&, const LookStyle&) = default;
};

// The look a stored "ApplicationLook" value stands for: 205-219, else the default 210.
int ValidLook(int look);
// The style of a look. 211-214 have no style of their own: they keep the
// Office 2007 colours last chosen (`office2007Style`, one of 215-218).
LookStyle LookStyleOf(int look, int office2007Style);
