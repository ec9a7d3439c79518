/*
 * Answers, from plain values alone, which ribbon pages are shown, what state each command has and
 * which colours a look gives. The functions keep no state, so equal records give equal answers,
 * and comparing records tells a caller whether anything needs updating. Page visibility takes the
 * edit modes as arguments, while command states read them from the record. Matrix mode is handled
 * in two places: the command's state only reports it, and a separate check tells the caller when
 * to switch it off.
 */
#include "RibbonRules.h"

#include <cstring>
#include <tuple>

#include "FrameCommandIds.h"

using namespace frame_ids;

bool operator==(const FrameStateRecord& a, const FrameStateRecord& b) {
  // Compared byte by byte, so new members of the rights structure are covered without a change
  // here, but any padding bytes count too.
  auto sameRights = std::memcmp(&a.rights, &b.rights, sizeof a.rights) == 0;
  auto tie = [](const FrameStateRecord& r) {
    // A field added to the record must be added to this list as well, or two records differing
    // only in it compare equal.
    return std::tie(r.connected, r.ftpDeviceMode, r.created, r.autoSave, r.subFrame, r.look, r.chinese,
                    r.captionLabelsShown, r.groupScreenEnabled, r.groupViewOpen, r.hasMainView, r.groupCustomMode,
                    r.groupMatrixMode, r.groupShowsBackground, r.groupHasLeftScreens, r.groupHasRightScreens,
                    r.leftShown, r.rightShown, r.livePictureOn, r.encoderAddressKnown, r.hasDrawView, r.drawViewKind,
                    r.drawViewMatrixMode, r.backgroundEdit, r.captionEdit, r.captionSelected, r.captionTextMode,
                    r.captionLeftScrollPos);
  };
  return sameRights && tie(a) == tie(b);
}

RibbonCategories ShownCategories(bool connected, const S_USER_ROLE& rights, bool backgroundEdit, bool captionEdit) {
  RibbonCategories result;
  const bool noEdit = !backgroundEdit && !captionEdit;
  auto show = [&result](RibbonCategory category, bool shown) {
    // Categories count from 1 and bits from 0, the same shift that IsShown makes.
    result.shown.set(static_cast<int>(category) - 1, shown);
  };
  show(RibbonCategory::kMainFunction, connected && noEdit);
  // Each edit mode hides the other mode's page, while its own page stays as long as the connection
  // and the user's right allow it.
  show(RibbonCategory::kBackgroundManage, connected && !captionEdit && rights.Background != 0);
  show(RibbonCategory::kSubtitleManage, connected && !backgroundEdit && rights.OsdText != 0);
  show(RibbonCategory::kMaintenance, connected && noEdit);
  show(RibbonCategory::kSystem, noEdit);
  if (backgroundEdit) {
    result.active = RibbonCategory::kBackgroundManage;
  } else if (captionEdit) {
    result.active = RibbonCategory::kSubtitleManage;
  } else {
    // Both choices are shown in this branch: without editing, System is shown regardless of the
    // connection and the main page whenever there is one.
    result.active = connected ? RibbonCategory::kMainFunction : RibbonCategory::kSystem;
  }
  result.outlookShown = connected && noEdit;
  return result;
}

namespace {

CommandState Enabled(bool enabled, bool checked = false) { return {enabled, checked}; }

}  // namespace

CommandState CommandStateOf(int id, const FrameStateRecord& s) {
  // Editing pictures and captions: a drawing view, and a controller without sub-frames.
  const bool editTools = !s.subFrame && s.hasDrawView;
  // Narrower than editTools: changing a caption's look also needs caption editing to be on and a
  // caption to be selected.
  const bool captionAttributes = editTools && s.captionEdit && s.captionSelected;
  switch (id) {
    // Enabled until the frame's creation has ended; after that it needs auto save off and a
    // drawing view.
    case ID_MODAL_SAVE: return Enabled(!s.created || (!s.autoSave && s.hasDrawView));
    case ID_MODAL_AUTO_SAVE: return Enabled(true, s.autoSave);
    case IDC_QUICK_MODAL:
      return Enabled(!s.created || (s.hasDrawView && s.drawViewKind == 0 && !s.drawViewMatrixMode &&
                                    !s.backgroundEdit && !s.captionEdit));
    case ID_SCREEN_GROUP1:
    case ID_SCREEN_GROUP2:
    case ID_SCREEN_GROUP3:
    case ID_SCREEN_GROUP4: {
      // Turns the command into an array index from 0 to 3, so the identifiers must be consecutive.
      // The button needs both the group's first screen and the user's right to that group; its
      // check mark follows the open view even while it is disabled.
      const int g = id - ID_SCREEN_GROUP1;
      return Enabled(s.groupScreenEnabled[g] && s.rights.ScreenGroup[g] != 0, s.groupViewOpen[g]);
    }
    // A custom-mode group disables the command but leaves the check as it is; MatrixModeMustEnd
    // catches that combination.
    case ID_SCREEN_MATRIX_MODE: return Enabled(s.hasMainView && !s.groupCustomMode && s.connected, s.groupMatrixMode);
    case ID_CHECK_SHOW_BG_PIC: return Enabled(s.hasMainView && !s.subFrame, s.groupShowsBackground);
    case ID_CHECK_SCR_SHOW_SNAPSHOT: return Enabled(s.hasMainView && s.encoderAddressKnown, s.livePictureOn);
    case ID_CHECK_LEFT_SCREEN: return Enabled(s.hasMainView && s.groupHasLeftScreens, s.leftShown);
    case ID_CHECK_RIGHT_SCREEN: return Enabled(s.hasMainView && s.groupHasRightScreens, s.rightShown);
    case ID_STOP_OSD_UNUSED:
    case ID_BUTTON_DEVICE_STATUS: return Enabled(false);
    case ID_BACKGROUND_BEGINEDIT: return Enabled(editTools && !s.backgroundEdit);
    case ID_BACKGROUND_ENDEDIT:
    case ID_BACKGROUND_ADDPIC:
    case ID_BACKGROUND_CLEARPIC: return Enabled(editTools && s.backgroundEdit);
    // Tests the drawing view directly instead of editTools, so cancelling stays possible on a
    // controller with sub-frames.
    case ID_BACKGROUND_CANCEL: return Enabled(s.hasDrawView && s.backgroundEdit);
    case ID_TEXT_BEGINEDIT: return Enabled(editTools && !s.captionEdit);
    // Leaving, importing and clearing need no selected caption: without
    // captions there would be none to select.
    case ID_TEXT_ENDEDIT:
    case ID_TEXT_IMPORT:
    case ID_TEXT_CLEAR: return Enabled(editTools && s.captionEdit);
    case ID_TEXT_EDITTEXT:
    case ID_TEXT_FONT:
    case ID_TEXT_FONTSIZE:
    case ID_TEXT_COLOR:
    case ID_TEXT_BACKGROUND_COLOR:
    case ID_TEXT_BG_INC:
    case ID_TEXT_BG_DEC:
    case ID_TEXT_SCROLL_SPEED: return Enabled(captionAttributes);
    case ID_TEXT_SCROLL_LEFT_ONTOP:
      // Both left-scrolling commands share text mode 1 and differ by position, 0 or 2. In mode 1
      // with any other position neither is checked.
      return Enabled(captionAttributes, s.captionTextMode == 1 && s.captionLeftScrollPos == 0);
    case ID_TEXT_SCROLL_LEFT_BOTTOM:
      return Enabled(captionAttributes, s.captionTextMode == 1 && s.captionLeftScrollPos == 2);
    case ID_TEXT_SCROLL_UP: return Enabled(captionAttributes, s.captionTextMode == 3);
    case ID_CAP_DISPLAY: return Enabled(true, s.captionLabelsShown);
    case IDC_CAP_FONT_NAME:
    case ID_CAP_COLOR:
    case ID_CAP_FONTSIZE_INC:
    case ID_CAP_FONTSIZE_DEC: return Enabled(s.captionLabelsShown);
    case ID_DEV_CONNECT: return Enabled(!s.connected);
    case ID_DEV_DISCONNECT: return Enabled(s.connected);
    case ID_SERVER_ADDRESS: return Enabled(s.ftpDeviceMode);
    case ID_LANGUAGE_CHNSIMPLE: return Enabled(true, s.chinese);
    case ID_LANGUAGE_ENGLISH: return Enabled(true, !s.chinese);
    default: break;
  }
  // The looks are a run of identifiers, tested as a range instead of by cases. At most one is
  // checked, the one equal to the current look.
  if (id >= ID_VIEW_APPLOOK_WIN_2000 && id <= ID_VIEW_APPLOOK_WINDOWS_7) return Enabled(true, s.look == id);
  return Enabled(true);
}

bool MatrixModeMustEnd(const FrameStateRecord& state) {
  return state.hasMainView && state.groupCustomMode && state.groupMatrixMode;
}

int ValidLook(int look) {
  return look >= ID_VIEW_APPLOOK_WIN_2000 && look <= ID_VIEW_APPLOOK_WINDOWS_7 ? look : kDefaultLook;
}

LookStyle LookStyleOf(int look, int office2007Style) {
  // Checking the range first means the default branch sees only valid looks that have no case of
  // their own.
  switch (ValidLook(look)) {
    case ID_VIEW_APPLOOK_WIN_2000: return {LookArt::kPlain, 0xD4D0C8, 0x808080, false};
    case ID_VIEW_APPLOOK_OFF_XP: return {LookArt::kFlat, 0xEEEEE4, 0x316AC5, false};
    case ID_VIEW_APPLOOK_WIN_XP: return {LookArt::kPlain, 0xECE9D8, 0x0A246A, false};
    case ID_VIEW_APPLOOK_OFF_2003: return {LookArt::kOffice, 0xC3DAF9, 0x3B619C, true};
    case ID_VIEW_APPLOOK_VS_2005: return {LookArt::kFlat, 0xEEEDE5, 0x7A96DF, true};
    case ID_VIEW_APPLOOK_VS_2008: return {LookArt::kFlat, 0xE9ECF0, 0x3D5277, true};
    case ID_VIEW_APPLOOK_OFF_2007_BLUE: return {LookArt::kOffice, 0xBFDBFF, 0x15428B, true};
    // Dark enough that the pages it makes carry white labels.
    case ID_VIEW_APPLOOK_OFF_2007_BLACK: return {LookArt::kOffice, 0x303030, 0xFFFFFF, true};
    case ID_VIEW_APPLOOK_OFF_2007_SILVER: return {LookArt::kOffice, 0xD0D4DD, 0x4C535C, true};
    case ID_VIEW_APPLOOK_OFF_2007_AQUA: return {LookArt::kOffice, 0xC4D7E5, 0x1F5078, true};
    case ID_VIEW_APPLOOK_WINDOWS_7: return {LookArt::kOffice, 0xDAE6F3, 0x1E395B, true};
    default: {
      // 211-214: Office 2007 with the style last chosen.
      const bool styleOf2007 =
          office2007Style >= ID_VIEW_APPLOOK_OFF_2007_BLUE && office2007Style <= ID_VIEW_APPLOOK_OFF_2007_AQUA;
      // The look passed on has its own case above, so the call goes one level deep and its 0 is
      // not used. Look 212 with style 217 gives the colours of 217; with a style outside 215-218,
      // such as 0, it gives the blue ones.
      return LookStyleOf(styleOf2007 ? office2007Style : ID_VIEW_APPLOOK_OFF_2007_BLUE, 0);
    }
  }
}
