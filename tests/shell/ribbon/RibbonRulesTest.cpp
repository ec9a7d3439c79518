// What the ribbon shows, from the session's record alone: categories by
// rights and edit modes, each command's enabled and checked state, the looks.
#include "RibbonRules.h"

#include <gtest/gtest.h>

#include "FrameCommandIds.h"

using namespace frame_ids;

namespace {

// Value initialisation clears every right first, so a table row has only what is named here.
// Screen group 1, at index 0, is granted whatever the arguments are; a case that needs the right
// for another group has to set it itself, as the "group 2 not enabled" row does.
S_USER_ROLE Rights(bool background, bool osdText) {
  S_USER_ROLE rights{};
  rights.Background = background ? 1 : 0;
  rights.OsdText = osdText ? 1 : 0;
  rights.ScreenGroup[0] = 1;
  return rights;
}

// "MBSTY": which of Main function, Background, Subtitle, maintenance (T) and sYstem are shown.
std::string Shown(const RibbonCategories& categories) {
  // The result has one character per category, in index order, with '-' holding the place of a
  // hidden one. Without the background right that gives "M-STY": index 1 is off and the others
  // keep their positions, so a failed comparison shows which category differs.
  std::string shown;
  // One letter per category, in the order of the bits in the set. A category that is added or
  // moved needs its letter added or moved here too, since the loop runs to kRibbonCategoryCount
  // and not to the length of this array.
  const char letters[] = "MBSTY";
  for (int i = 0; i < kRibbonCategoryCount; ++i) shown += categories.shown.test(i) ? letters[i] : '-';
  return shown;
}

}  // namespace

TEST(RibbonCategories, FollowConnectionRightsAndEditModes) {
  // The first three flags are the connection and the two rights, the last two the edit modes. The
  // last row has both rights and a background edit but no connection: nothing is shown, "-----",
  // yet the edit's category is still the active one.
  const struct {
    bool connected, background, osdText, backgroundEdit, captionEdit;
    const char* shown;
    RibbonCategory active;
    bool outlook;
  } cases[] = {
      {true, true, true, false, false, "MBSTY", RibbonCategory::kMainFunction, true},
      {true, false, true, false, false, "M-STY", RibbonCategory::kMainFunction, true},
      {true, true, false, false, false, "MB-TY", RibbonCategory::kMainFunction, true},
      {false, true, true, false, false, "----Y", RibbonCategory::kSystem, false},
      // Editing shows the edit's own category and hides what would leave it.
      {true, true, true, true, false, "-B---", RibbonCategory::kBackgroundManage, false},
      {true, true, true, false, true, "--S--", RibbonCategory::kSubtitleManage, false},
      // The edit's category stays hidden without the right; the edit still wins the active one.
      {true, false, true, true, false, "-----", RibbonCategory::kBackgroundManage, false},
      {false, true, true, true, false, "-----", RibbonCategory::kBackgroundManage, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    const RibbonCategories categories =
        ShownCategories(c.connected, Rights(c.background, c.osdText), c.backgroundEdit, c.captionEdit);
    EXPECT_EQ(Shown(categories), c.shown);
    // Checked apart from the shown set because the active category can be one that is hidden, as
    // in the last two rows.
    EXPECT_EQ(categories.active, c.active);
    // Expected only in the rows that are connected with neither edit running; losing the
    // connection or starting an edit hides it.
    EXPECT_EQ(categories.outlookShown, c.outlook);
  }
}

TEST(RibbonCommandStates, FollowTheRecord) {
  // The state each row starts from: connected, frame made, both views present. Fields not set here
  // keep the record's defaults, and rows with an empty change rest on them, such as "Chinese, in
  // English" and "another look".
  FrameStateRecord base;
  base.connected = true;
  base.created = true;
  base.rights = Rights(true, true);
  // A group's button needs both this flag and the user's right. Group 1 has both in the base; the
  // group 2 row grants the right alone, and the button stays disabled because its flag here is
  // false.
  base.groupScreenEnabled = {true, false, false, false};
  base.hasMainView = true;
  base.hasDrawView = true;

  struct Case {
    const char* what;
    int id;
    // A plain function pointer, so the lambdas in the table can't capture anything: a row can
    // change only the record it is handed.
    void (*change)(FrameStateRecord&);
    // Enabled comes first, checked second. The two are independent: "left screen without left
    // screens" expects {false, true}, a disabled button that still shows its check mark.
    CommandState expected;
  };
  // Rows for the same command differ from the base in as little as possible, so a failure points
  // at one rule. The last row covers the fallback: a command without a rule of its own stays
  // enabled and unchecked even when disconnected.
  const Case cases[] = {
      {"save modal with a drawing view", ID_MODAL_SAVE, [](FrameStateRecord&) {}, {true, false}},
      {"save modal while auto-save is on",
       ID_MODAL_SAVE,
       [](FrameStateRecord& s) { s.autoSave = true; },
       {false, false}},
      {"save modal without a drawing view",
       ID_MODAL_SAVE,
       [](FrameStateRecord& s) { s.hasDrawView = false; },
       {false, false}},
      {"save modal before the frame is made",
       ID_MODAL_SAVE,
       [](FrameStateRecord& s) {
         // Auto-save is switched on as well, because it would disable the command once the frame
         // exists. Enabled is therefore expected only because created is false.
         s.created = false;
         s.autoSave = true;
       },
       {true, false}},
      {"auto save checked", ID_MODAL_AUTO_SAVE, [](FrameStateRecord& s) { s.autoSave = true; }, {true, true}},
      {"group 1 open", ID_SCREEN_GROUP1, [](FrameStateRecord& s) { s.groupViewOpen[0] = true; }, {true, true}},
      {"group 1 without the right",
       ID_SCREEN_GROUP1,
       [](FrameStateRecord& s) { s.rights.ScreenGroup[0] = 0; },
       {false, false}},
      {"group 2 not enabled",
       ID_SCREEN_GROUP2,
       [](FrameStateRecord& s) { s.rights.ScreenGroup[1] = 1; },
       {false, false}},
      {"matrix mode on", ID_SCREEN_MATRIX_MODE, [](FrameStateRecord& s) { s.groupMatrixMode = true; }, {true, true}},
      {"matrix mode in custom mode",
       ID_SCREEN_MATRIX_MODE,
       [](FrameStateRecord& s) { s.groupCustomMode = true; },
       {false, false}},
      {"matrix mode disconnected",
       ID_SCREEN_MATRIX_MODE,
       [](FrameStateRecord& s) { s.connected = false; },
       {false, false}},
      {"show image with sub-frames",
       ID_CHECK_SHOW_BG_PIC,
       [](FrameStateRecord& s) { s.subFrame = true; },
       {false, false}},
      {"show image checked",
       ID_CHECK_SHOW_BG_PIC,
       [](FrameStateRecord& s) { s.groupShowsBackground = true; },
       {true, true}},
      {"back picture without an encoder", ID_CHECK_SCR_SHOW_SNAPSHOT, [](FrameStateRecord&) {}, {false, false}},
      {"back picture playing",
       ID_CHECK_SCR_SHOW_SNAPSHOT,
       [](FrameStateRecord& s) {
         // Both fields are needed for {true, true}; the row above leaves them at their defaults
         // and expects the button disabled and unchecked.
         s.encoderAddressKnown = true;
         s.livePictureOn = true;
       },
       {true, true}},
      {"left screen without left screens",
       ID_CHECK_LEFT_SCREEN,
       [](FrameStateRecord& s) { s.leftShown = true; },
       {false, true}},
      {"right screen shown",
       ID_CHECK_RIGHT_SCREEN,
       [](FrameStateRecord& s) {
         // The screens have to exist for the button to be enabled, while the check mark follows
         // whether they are shown. The left screen row above sets only the second and gets a
         // checked but disabled button.
         s.groupHasRightScreens = true;
         s.rightShown = true;
       },
       {true, true}},
      {"stop OSD", ID_STOP_OSD_UNUSED, [](FrameStateRecord&) {}, {false, false}},
      {"device status", ID_BUTTON_DEVICE_STATUS, [](FrameStateRecord&) {}, {false, false}},
      {"background start edit", ID_BACKGROUND_BEGINEDIT, [](FrameStateRecord&) {}, {true, false}},
      {"background start edit while editing",
       ID_BACKGROUND_BEGINEDIT,
       [](FrameStateRecord& s) { s.backgroundEdit = true; },
       {false, false}},
      {"background add picture while editing",
       ID_BACKGROUND_ADDPIC,
       [](FrameStateRecord& s) { s.backgroundEdit = true; },
       {true, false}},
      {"background add picture with sub-frames",
       ID_BACKGROUND_ADDPIC,
       [](FrameStateRecord& s) {
         // The edit has to be on here, since the command is enabled by it in the row above; that
         // leaves the sub-frames as the reason for the disabled result.
         s.backgroundEdit = true;
         s.subFrame = true;
       },
       {false, false}},
      {"background cancel with sub-frames",
       ID_BACKGROUND_CANCEL,
       [](FrameStateRecord& s) {
         // The same two flags that disable adding a picture leave cancel enabled, so a background
         // edit can still be left while sub-frames are on.
         s.backgroundEdit = true;
         s.subFrame = true;
       },
       {true, false}},
      {"background end edit when not editing", ID_BACKGROUND_ENDEDIT, [](FrameStateRecord&) {}, {false, false}},
      {"labels hidden", ID_CAP_FONTSIZE_INC, [](FrameStateRecord&) {}, {false, false}},
      {"labels shown", ID_CAP_DISPLAY, [](FrameStateRecord& s) { s.captionLabelsShown = true; }, {true, true}},
      {"label colour while shown",
       ID_CAP_COLOR,
       [](FrameStateRecord& s) { s.captionLabelsShown = true; },
       {true, false}},
      {"connect while connected", ID_DEV_CONNECT, [](FrameStateRecord&) {}, {false, false}},
      {"disconnect while disconnected",
       ID_DEV_DISCONNECT,
       [](FrameStateRecord& s) { s.connected = false; },
       {false, false}},
      {"server address outside FTP mode", ID_SERVER_ADDRESS, [](FrameStateRecord&) {}, {false, false}},
      {"server address in FTP mode",
       ID_SERVER_ADDRESS,
       [](FrameStateRecord& s) { s.ftpDeviceMode = true; },
       {true, false}},
      {"quick window on the main screen", IDC_QUICK_MODAL, [](FrameStateRecord&) {}, {true, false}},
      {"quick window on a side screen",
       IDC_QUICK_MODAL,
       [](FrameStateRecord& s) { s.drawViewKind = 2; },
       {false, false}},
      {"quick window in matrix mode",
       IDC_QUICK_MODAL,
       [](FrameStateRecord& s) { s.drawViewMatrixMode = true; },
       {false, false}},
      {"quick window while editing captions",
       IDC_QUICK_MODAL,
       [](FrameStateRecord& s) { s.captionEdit = true; },
       {false, false}},
      {"the current look",
       ID_VIEW_APPLOOK_OFF_2007_AQUA,
       [](FrameStateRecord& s) { s.look = ID_VIEW_APPLOOK_OFF_2007_AQUA; },
       {true, true}},
      {"another look", ID_VIEW_APPLOOK_WINDOWS_7, [](FrameStateRecord&) {}, {true, false}},
      {"Chinese, in English", ID_LANGUAGE_CHNSIMPLE, [](FrameStateRecord&) {}, {true, false}},
      {"English, in English", ID_LANGUAGE_ENGLISH, [](FrameStateRecord&) {}, {true, true}},
      {"Chinese, in Chinese", ID_LANGUAGE_CHNSIMPLE, [](FrameStateRecord& s) { s.chinese = true; }, {true, true}},
      {"English, in Chinese", ID_LANGUAGE_ENGLISH, [](FrameStateRecord& s) { s.chinese = true; }, {true, false}},
      {"a command without rules", ID_MODAL_REFRESH, [](FrameStateRecord& s) { s.connected = false; }, {true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each row keeps one row's change from reaching the next, so rows can be
    // added or reordered freely.
    FrameStateRecord state = base;
    c.change(state);
    EXPECT_EQ(CommandStateOf(c.id, state), c.expected);
  }
}

// The steps share one record and build on each other, so their order matters: matrix mode alone
// gives false, custom mode added gives true, and taking the main view away gives false again.
TEST(RibbonCommandStates, MatrixModeEndsOnlyInCustomModeWithAView) {
  FrameStateRecord state;
  state.hasMainView = true;
  state.groupMatrixMode = true;
  EXPECT_FALSE(MatrixModeMustEnd(state));
  state.groupCustomMode = true;
  EXPECT_TRUE(MatrixModeMustEnd(state));
  // Both modes are still on at this point, so the missing view alone turns the answer back to
  // false.
  state.hasMainView = false;
  EXPECT_FALSE(MatrixModeMustEnd(state));
}

TEST(ApplicationLooks, StoredValuesAndStyles) {
  // 205 and 219 are kept as they are, while 204, just below, and 0 are replaced by the default
  // look.
  EXPECT_EQ(ValidLook(205), 205);
  EXPECT_EQ(ValidLook(219), 219);
  EXPECT_EQ(ValidLook(204), ID_VIEW_APPLOOK_VS_2008);
  EXPECT_EQ(ValidLook(0), ID_VIEW_APPLOOK_VS_2008);
  // Only the Office and Windows 7 looks dock smartly apart from 208-210; each 2007 style has its colours.
  EXPECT_FALSE(LookStyleOf(205, 215).smartDocking);
  EXPECT_TRUE(LookStyleOf(210, 215).smartDocking);
  // The second argument is the same in both calls, so the difference in colour can come only from
  // the look itself.
  EXPECT_NE(LookStyleOf(215, 215).primary, LookStyleOf(216, 215).primary);
  // 211-214 keep the 2007 style last chosen.
  EXPECT_EQ(LookStyleOf(212, 217), LookStyleOf(217, 0));
  // With 0 there is no 2007 style to keep, and look 213 then takes the style of 215.
  EXPECT_EQ(LookStyleOf(213, 0), LookStyleOf(215, 0));
}

TEST(RibbonCommandStates, CaptionCommandsFollowTheEditModeAndTheSelectedCaption) {
  FrameStateRecord base;
  base.connected = true;
  base.created = true;
  base.hasMainView = true;
  base.hasDrawView = true;
  // Unlike the base of the first command test, this one is already inside a caption edit with a
  // caption selected, so rows about starting an edit must first switch captionEdit off.
  base.captionEdit = true;
  base.captionSelected = true;
  // The text mode and the scroll position together decide which scroll button is checked. Mode 1
  // with position 2 checks "left at the bottom"; position 0 checks "left on top" instead, and mode
  // 3 checks "up". The unchosen button stays enabled.
  base.captionTextMode = 1;
  base.captionLeftScrollPos = 2;

  struct Case {
    const char* what;
    int id;
    void (*change)(FrameStateRecord&);
    CommandState expected;
  };
  const Case cases[] = {
      {"start edit while editing", ID_TEXT_BEGINEDIT, [](FrameStateRecord&) {}, {false, false}},
      {"start edit outside", ID_TEXT_BEGINEDIT, [](FrameStateRecord& s) { s.captionEdit = false; }, {true, false}},
      {"start edit with sub-frames",
       ID_TEXT_BEGINEDIT,
       [](FrameStateRecord& s) {
         // Start edit is disabled during an edit anyway, so the edit is ended first; otherwise the
         // row would pass without testing the sub-frames.
         s.captionEdit = false;
         s.subFrame = true;
       },
       {false, false}},
      {"start edit without a drawing view",
       ID_TEXT_BEGINEDIT,
       [](FrameStateRecord& s) {
         // Ended for the same reason, which leaves the missing drawing view as the only cause of
         // the disabled state.
         s.captionEdit = false;
         s.hasDrawView = false;
       },
       {false, false}},
      {"font with a selected caption", ID_TEXT_FONT, [](FrameStateRecord&) {}, {true, false}},
      {"font without one", ID_TEXT_FONT, [](FrameStateRecord& s) { s.captionSelected = false; }, {false, false}},
      {"alpha outside editing", ID_TEXT_BG_INC, [](FrameStateRecord& s) { s.captionEdit = false; }, {false, false}},
      // Leaving, importing and clearing need no selection.
      {"end edit without a selection",
       ID_TEXT_ENDEDIT,
       [](FrameStateRecord& s) { s.captionSelected = false; },
       {true, false}},
      {"import without a selection",
       ID_TEXT_IMPORT,
       [](FrameStateRecord& s) { s.captionSelected = false; },
       {true, false}},
      {"clear with sub-frames", ID_TEXT_CLEAR, [](FrameStateRecord& s) { s.subFrame = true; }, {false, false}},
      {"scrolling left at the bottom", ID_TEXT_SCROLL_LEFT_BOTTOM, [](FrameStateRecord&) {}, {true, true}},
      {"scrolling left on top", ID_TEXT_SCROLL_LEFT_ONTOP, [](FrameStateRecord&) {}, {true, false}},
      {"scrolling left on top, chosen",
       ID_TEXT_SCROLL_LEFT_ONTOP,
       [](FrameStateRecord& s) { s.captionLeftScrollPos = 0; },
       {true, true}},
      {"scrolling up", ID_TEXT_SCROLL_UP, [](FrameStateRecord& s) { s.captionTextMode = 3; }, {true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrameStateRecord state = base;
    c.change(state);
    // Enabled and checked are compared together, so a row fails if either one is wrong; the trace
    // above names the row.
    EXPECT_EQ(CommandStateOf(c.id, state), c.expected);
  }
}
