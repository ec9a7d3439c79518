// The screen-group settings page and the screen settings dialog's OK without
// their windows, against the simulated controller: what the page takes from
// the controller and keeps in the window manager, what it writes back, "Port
// set" with the controller's output numbers, and what OK refuses and sends.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "AppState.h"
#include "DialogFields.h"
#include "GlobalHelpers.h"
#include "LibraryRecords.h"
#include "ScrGroupSettingLogic.h"
#include "ScrSettingLogic.h"
#include "ScreenGroupOnController.h"
#include "platform/TextCodec.h"

using vela::test::ScriptedReply;

namespace {

// Each test plays the user: it writes into the page's public fields and then calls the handler a
// control would have called (ModeChanged, EnableChanged, CustomSet, PortSet), because setting a
// field alone leaves the window manager's working copy as it was. OK then reads the settings
// afresh from the controller, has the page write its fields into that record, and tests and sends
// the result. A test therefore has to open a page before it presses OK.
class ScreenSettingsLogic : public ScreenGroupOnController {
 protected:
  // The page opened on the fixture's group.
  ScrGroupSettingLogic& OpenPage() {
    // Opening again destroys the page before it, so a reference from an earlier call must not be
    // used afterwards; the tests that loop over cases take a new one each time round.
    page.emplace(0);
    // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and cannot
    // stand in a function that returns a reference.
    EXPECT_TRUE(page->Init());
    // Drops the requests that opening made, so that later checks see just those caused by the
    // test's own steps.
    sim.ClearRequests();
    return *page;
  }

  // OK of the dialog over the page.
  bool PressOk() {
    // The dialog supplies the record it fetched and the page edits it in place. The callback
    // dereferences the optional page, so one must have been opened.
    return dialog.Ok([this](S_SCREEN_PARA& record, int& changed) { return page->CollectSettings(record, changed); });
  }

  // The members of the ShowVODisplay commands sent, in order.
  std::vector<Json::Value> VoDisplaysShown() const {
    std::vector<Json::Value> shown;
    for (const Json::Value& args : ArgsSentFor("ShowVODisplay")) shown.push_back(WithoutCommand(args));
    return shown;
  }

  // Builds the members expected in one command, as many as that form carries: Shown(0) has "Show"
  // alone, Shown(1, 0) adds "IsCustom" 0, and Shown(1, 1, 800, 700) adds the two smallest sizes as
  // well. The comparisons are exact, so a surplus member fails them too.
  static Json::Value Shown(int show, std::optional<int> custom = std::nullopt, int width = 0, int height = 0) {
    Json::Value members(Json::objectValue);
    members["Show"] = show;
    if (custom) members["IsCustom"] = *custom;
    // Tests presence before value: a command without "IsCustom" and one with "IsCustom" 0 both go
    // without sizes, but the first has no value to read.
    if (custom && *custom) {
      members["MinWidth"] = width;
      members["MinHeight"] = height;
    }
    return members;
  }

  // Optional because a page is made for one group and tied to one opening. Its group index counts
  // from 0, so index 0 is the controller's screen group 1.
  std::optional<ScrGroupSettingLogic> page;
  // Keeps the outcome of the last OK for each group: 1 when changed settings were sent, 0 when
  // nothing changed or the controller refused them.
  ScrSettingLogic dialog;
};

TEST_F(ScreenSettingsLogic, OpeningTakesTheControllersSettingsIntoTheFieldsAndTheWorkingCopy) {
  ScrGroupSettingLogic& logic = OpenPage();
  const ScreenGroupFields& fields = logic.fields;
  EXPECT_EQ(fields.name, L"Lobby 大厅");
  EXPECT_EQ(fields.enable, (std::array<int, 4>{1, 1, 0, 0}));
  EXPECT_EQ(fields.mode, (std::array<int, 4>{23, 19, 12, 12}));
  EXPECT_EQ(fields.phyRows, (std::array<int, 4>{2, 1, 1, 1}));
  EXPECT_EQ(fields.phyCols, (std::array<int, 4>{2, 2, 1, 1}));
  EXPECT_EQ(fields.logRows, 3);
  EXPECT_EQ(fields.logCols, 2);
  // Main: up-down is the top-bottom border; the display-back screen's edits carry them the other way round.
  EXPECT_EQ(fields.mainUpDown, 4);
  EXPECT_EQ(fields.mainLeftRight, 3);
  // LRBorders[1] is 5 and TBBorders[1] is 6 in the fixture, so the display-back screen's up-down
  // edit takes its value from the left-right border.
  EXPECT_EQ(fields.backUpDown, 5);
  EXPECT_EQ(fields.backLeftRight, 6);

  const CWindowManager& manager = TheWindowManager();
  // SetUp left the flags at 0 and the modes at 44, values that differ from the group's, so a match
  // here proves that Init wrote them.
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(manager.GetScreenOutputFlag(0, s), fields.enable[s]) << s;
    EXPECT_EQ(manager.GetScreenOutputMode(0, s), fields.mode[s]) << s;
  }
  ASSERT_NE(manager.GetScreenOutputMap(0, 0), nullptr);
  // A map starts with the column count and the row count, then holds one output per display, row
  // by row, with -1 for a display without one. {2, 1, -1, kO1Port4} is thus one row of two
  // displays with the port on the second.
  EXPECT_EQ(*manager.GetScreenOutputMap(0, 0), (OutputMap{2, 2, kO0Port0, -1, -1, -1}));
  EXPECT_EQ(*manager.GetScreenOutputMap(0, 1), (OutputMap{2, 1, -1, kO1Port4}));
  // A screen whose PortMap is null on the controller has no map: a null pointer in the window
  // manager and an empty one in the page.
  EXPECT_EQ(manager.GetScreenOutputMap(0, 2), nullptr);
  EXPECT_EQ(logic.Maps()[0], (OutputMap{2, 2, kO0Port0, -1, -1, -1}));
  EXPECT_TRUE(logic.Maps()[3].empty());
  EXPECT_EQ(ScrGroupSettingLogic::ModeName(42), L"Custom resolution");
  EXPECT_EQ(ScrGroupSettingLogic::ModeName(23), L"1920*1080_60");
}

TEST_F(ScreenSettingsLogic, APageThatDidNotLoadWritesNothing) {
  struct Case {
    const char* what;
    bool connected;
    bool refused;
    std::vector<std::wstring> messages;
  };
  // Without a connection the page itself tells the user; when the controller refuses the settings,
  // Init fails without a message.
  for (const Case& c : {Case{"not connected", false, false, {L"Disconnect from the server, please log in again!"}},
                        Case{"settings refused", true, true, {}}}) {
    shell.messages.clear();
    TheAppState().ConnectedFlag = c.connected ? 1 : 0;
    if (c.refused) sim.Script("GetScrGroupSettings", ScriptedReply{.body = R"({"Status":"Error","Message":"busy"})"});
    // A page of its own instead of OpenPage, which expects Init to succeed.
    ScrGroupSettingLogic logic(0);
    EXPECT_FALSE(logic.Init()) << c.what;
    EXPECT_FALSE(logic.IsLoaded()) << c.what;
    EXPECT_EQ(shell.messages, c.messages) << c.what;
    EXPECT_EQ(TheWindowManager().GetScreenOutputMap(0, 0), nullptr) << c.what;
    // Connected again before collecting, so the 0 from CollectSettings comes from the page not
    // being loaded and not from the missing connection. The scripted refusal answered Init's
    // request, and the fetch below gets the real settings.
    TheAppState().ConnectedFlag = 1;
    S_SCREEN_PARA record = FetchRecord();
    const std::string before = Describe(record);
    // Starts at neither 0 nor 1, so the 0 below shows that CollectSettings sets it even when it
    // writes nothing else.
    int changed = 7;
    EXPECT_EQ(logic.CollectSettings(record, changed), 0) << c.what;
    EXPECT_EQ(changed, 0) << c.what;
    EXPECT_EQ(Describe(record), before) << c.what;
  }
}

// Each case edits the fields and makes the same change by hand in a copy of the fetched record.
// Comparing whole records also catches a field that changed when it should not have.
TEST_F(ScreenSettingsLogic, CollectSettingsWritesWhatThePageShows) {
  struct Case {
    const char* what;
    std::function<void(ScreenGroupFields&)> edit;
    std::function<void(S_SCREEN_PARA&)> expect;  // from the record as fetched
    int changed;
  };
  const Case cases[] = {
      {"nothing changed", [](ScreenGroupFields&) {}, [](S_SCREEN_PARA&) {}, 0},
      {"a new name", [](ScreenGroupFields& f) { f.name = L"Hall 二"; },
       [](S_SCREEN_PARA& r) { ASSERT_TRUE(SetFieldText(r.Name, L"Hall 二")); }, 1},
      {"display-back unchecked keeps its other settings",
       [](ScreenGroupFields& f) {
         // With the screen unchecked, the edits to its mode and border are dropped: the record
         // keeps mode 19 and left-right border 5, and Enable[1] is the one difference.
         f.enable[1] = 0;
         f.mode[1] = 5;
         f.backUpDown = 40;
       },
       [](S_SCREEN_PARA& r) { r.Enable[1] = 0; }, 1},
      {"the independent screens have no borders",
       [](ScreenGroupFields& f) {
         f.enable[2] = 1;
         f.enable[3] = 1;
         f.phyCols[3] = 4;
         f.mode[3] = 30;
       },
       [](S_SCREEN_PARA& r) {
         // The fixture stores borders of 7 for both independent screens. Once in use they are
         // written as 0, although the user edited no border.
         r.Enable[2] = r.Enable[3] = 1;
         r.LRBorders[2] = r.TBBorders[2] = r.LRBorders[3] = r.TBBorders[3] = 0;
         r.PhyCols[3] = 4;
         r.DisplayMode[3] = 30;
       },
       1},
      {"display-back borders go the other way round",
       [](ScreenGroupFields& f) {
         f.mainUpDown = 11;
         f.mainLeftRight = 12;
         f.backUpDown = 21;
         f.backLeftRight = 22;
       },
       [](S_SCREEN_PARA& r) {
         r.TBBorders[0] = 11;
         r.LRBorders[0] = 12;
         // The 21 typed as up-down lands in LRBorders[1] and the 22 typed as left-right in
         // TBBorders[1], the reverse of the main screen above.
         r.LRBorders[1] = 21;
         r.TBBorders[1] = 22;
       },
       1},
      {"counts and split",
       [](ScreenGroupFields& f) {
         f.phyRows[0] = 20;
         f.logCols = 10;
       },
       [](S_SCREEN_PARA& r) {
         r.PhyRows[0] = 20;
         r.LogCols = 10;
       },
       1},
  };
  for (const Case& c : cases) {
    ScrGroupSettingLogic& logic = OpenPage();
    c.edit(logic.fields);
    S_SCREEN_PARA record = FetchRecord();
    S_SCREEN_PARA expected = record;
    c.expect(expected);
    int changed = -1;
    // The return value and the out-parameter say different things: 1 means the page filled in the
    // record, even in the case where changed is 0 because nothing differs.
    EXPECT_EQ(logic.CollectSettings(record, changed), 1) << c.what;
    EXPECT_EQ(changed, c.changed) << c.what;
    EXPECT_EQ(Describe(record), Describe(expected)) << c.what;
  }
}

TEST_F(ScreenSettingsLogic, AModeTheBoxesDoNotOfferGoesBackAsTheControllerGaveIt) {
  Json::Value settings = LobbyWall();
  settings["DisplayMode"][0] = 41;
  settings["PhyRows"][1] = 8;  // more than the display-back box lists
  SetGroupSettings(settings);
  ScrGroupSettingLogic& logic = OpenPage();
  // The field holds the mode number itself, not a position in the box, so a mode that the box
  // cannot select survives opening and collecting. Otherwise opening the dialog and pressing OK
  // would count as a change.
  EXPECT_EQ(logic.fields.mode[0], 41);
  EXPECT_EQ(TheWindowManager().GetScreenOutputMode(0, 0), 41);
  S_SCREEN_PARA record = FetchRecord();
  int changed = -1;
  ASSERT_EQ(logic.CollectSettings(record, changed), 1);
  EXPECT_EQ(changed, 0);
  EXPECT_EQ(record.DisplayMode[0], 41);
  EXPECT_EQ(record.PhyRows[1], 8);
}

TEST_F(ScreenSettingsLogic, TheCustomModeTakesTheBordersAwayAndShowsItsButton) {
  ScrGroupSettingLogic& logic = OpenPage();
  EXPECT_FALSE(logic.IsCustomSetShown());
  EXPECT_TRUE(logic.AreMainBordersEnabled());
  // The field comes first, then the handler, which takes the new mode from it. The fixture's main
  // borders of 4 and 3 become 0.
  logic.fields.mode[0] = 42;
  logic.ModeChanged(0);
  EXPECT_EQ(logic.fields.mainUpDown, 0);
  EXPECT_EQ(logic.fields.mainLeftRight, 0);
  EXPECT_EQ(logic.fields.backUpDown, 5) << "only the main screen's borders";
  EXPECT_TRUE(logic.IsCustomSetShown());
  EXPECT_TRUE(logic.IsCustomSetEnabled());
  EXPECT_FALSE(logic.AreMainBordersEnabled());
  EXPECT_EQ(TheWindowManager().GetScreenOutputMode(0, 0), 42);
  // Leaving the custom mode makes the border edits usable again but does not bring back the 4 and
  // 3, so the user has to enter them anew.
  logic.fields.mode[0] = 21;
  logic.ModeChanged(0);
  EXPECT_FALSE(logic.IsCustomSetShown());
  EXPECT_TRUE(logic.AreMainBordersEnabled());
  EXPECT_EQ(logic.fields.mainUpDown, 0) << "the borders stay 0";
  // Screen 2 is not enabled in the fixture, yet its mode still goes to the working copy.
  logic.fields.mode[2] = 5;
  logic.ModeChanged(2);
  EXPECT_EQ(TheWindowManager().GetScreenOutputMode(0, 2), 5);
}

// While the main screen is on, every box can be used and each screen's controls follow its own
// box. With it off, just the main box stays usable and no controls are, but the output flags still
// repeat the boxes: {0, 1, 1, 1} gives the flags 0, 1, 1, 1.
TEST_F(ScreenSettingsLogic, EnableBoxesRuleTheControlsAndTheOutputFlags) {
  struct Case {
    std::array<int, 4> enable;
    std::array<bool, 4> boxes;
    std::array<bool, 4> controls;
    bool customSet;
  };
  const Case cases[] = {
      {{1, 1, 0, 1}, {true, true, true, true}, {true, true, false, true}, true},
      {{0, 1, 1, 1}, {true, false, false, false}, {false, false, false, false}, false},
      {{1, 0, 1, 0}, {true, true, true, true}, {true, false, true, false}, true},
  };
  ScrGroupSettingLogic& logic = OpenPage();
  // In the custom mode, so that the custom button's state in the cases depends on the enable boxes
  // alone.
  logic.fields.mode[0] = 42;
  for (const Case& c : cases) {
    for (int s = 0; s < 4; ++s) {
      logic.fields.enable[s] = c.enable[s];
      logic.EnableChanged(s);
    }
    // Checked after all four boxes are set, because the answer for one screen also depends on the
    // main screen's box.
    for (int s = 0; s < 4; ++s) {
      EXPECT_EQ(logic.IsScreenBoxEnabled(s), c.boxes[s]) << s;
      EXPECT_EQ(logic.AreScreenControlsEnabled(s), c.controls[s]) << s;
      EXPECT_EQ(TheWindowManager().GetScreenOutputFlag(0, s), c.enable[s]) << s;
    }
    EXPECT_EQ(logic.IsCustomSetEnabled(), c.customSet);
  }
}

TEST_F(ScreenSettingsLogic, ConfirmedCustomSizesAreAChangeWithTheEditedSizesInUse) {
  ScrGroupSettingLogic& logic = OpenPage();
  logic.fields.mode[0] = 42;
  logic.ModeChanged(0);
  logic.fields.phyCols[0] = 3;
  int opened = 0;
  // Stands in for the custom-size dialog. It is given the counts as edited on the page, 2 rows and
  // the new 3 columns, leaves its sizes in the window manager, and returns true for OK.
  logic.CustomSet([&](int group, int rows, int cols) {
    ++opened;
    EXPECT_EQ(group, 0);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(cols, 3);
    const int widths[] = {1000, 1200};  // the third column not edited
    const int heights[] = {500, 600};
    TheWindowManager().SetEditedColWidths(0, 2, widths);
    TheWindowManager().SetEditedRowHeights(0, 2, heights);
    return true;
  });
  ASSERT_EQ(opened, 1);
  EXPECT_TRUE(logic.AreCustomSizesConfirmed());
  // Back to the fetched counts and mode: the confirmed sizes alone still make a change.
  logic.fields.mode[0] = 23;
  logic.fields.phyCols[0] = 2;
  S_SCREEN_PARA record = FetchRecord();
  int changed = 0;
  ASSERT_EQ(logic.CollectSettings(record, changed), 1);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(record.CustomWidths[0], 1000);
  EXPECT_EQ(record.CustomWidths[1], 1200);
  EXPECT_EQ(record.CustomWidths[2], 0) << "only the columns in use";
  EXPECT_EQ(record.CustomHeights[1], 600);

  // With three columns the one the custom dialog left out keeps the stored width.
  logic.fields.mode[0] = 42;
  logic.fields.phyCols[0] = 3;
  // Fetched again, since the record above already carries the custom sizes written into it.
  record = FetchRecord();
  ASSERT_EQ(logic.CollectSettings(record, changed), 1);
  EXPECT_EQ(record.CustomWidths[2], TheWindowManager().GetCustomColWidth(0, 2));
  EXPECT_GE(record.CustomWidths[2], 64);
}

TEST_F(ScreenSettingsLogic, UnconfirmedCustomSizesGoBackAsTheControllerHasThem) {
  Json::Value settings = LobbyWall();
  settings["DisplayMode"][0] = 42;
  settings["PhyCols"][0] = 3;
  settings["CustomWidths"] = JsonInts({1000, 2000});  // none for the third column
  settings["CustomHeights"] = JsonInts({700, 900});
  // The fixture's map is for 2 x 2 displays and would not fit the 2 x 3 set here.
  settings["PortMap"][0] = Json::Value();
  SetGroupSettings(settings);
  ScrGroupSettingLogic& logic = OpenPage();
  logic.fields.name = L"Hall";
  S_SCREEN_PARA record = FetchRecord();
  int changed = 0;
  ASSERT_EQ(logic.CollectSettings(record, changed), 1);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(record.CustomWidths[0], 1000);
  EXPECT_EQ(record.CustomWidths[1], 2000);
  // The controller has two widths for three columns; the gap is filled from the window manager's
  // stored width for column index 2.
  EXPECT_EQ(record.CustomWidths[2], TheWindowManager().GetCustomColWidth(0, 2)) << "never sent as 0";
  EXPECT_EQ(record.CustomHeights[0], 700);
  EXPECT_EQ(record.CustomHeights[1], 900);

  sim.ClearRequests();
  ASSERT_TRUE(PressOk());
  const std::vector<Json::Value> sent = ArgsSentFor("SetScrGroupSettings");
  ASSERT_EQ(sent.size(), 1u);
  // The lists are as long as the counts in use: three widths for three columns, two heights for
  // two rows.
  EXPECT_EQ(sent[0]["CustomWidths"], JsonInts({1000, 2000, TheWindowManager().GetCustomColWidth(0, 2)}));
  EXPECT_EQ(sent[0]["CustomHeights"], JsonInts({700, 900}));
}

TEST_F(ScreenSettingsLogic, PortSetShowsTheOutputNumbersWhileTheMapsAreEdited) {
  ScrGroupSettingLogic& logic = OpenPage();
  // PortSet goes by the page's fields, so the independent screen counts as in use here without
  // EnableChanged being called.
  logic.fields.enable[3] = 1;
  logic.fields.phyCols[3] = 3;
  logic.fields.mode[3] = 30;
  std::optional<VoMapRequest> asked;
  // The callback takes the map dialog's place. Checking the commands inside it proves that the
  // numbers are already on the displays while the maps are edited.
  logic.PortSet([&](const VoMapRequest& request) -> std::optional<OutputMaps> {
    asked = request;
    EXPECT_EQ(VoDisplaysShown(), std::vector<Json::Value>{Shown(1, 0)}) << "shown before the dialog";
    OutputMaps edited = request.maps;
    edited[0] = {2, 2, -1, kO0Port2, kO0Port3, -1};
    edited[3] = {3, 1, kO1Port5, -1, -1};
    return edited;
  });
  ASSERT_TRUE(asked.has_value());
  // A screen not in use is passed with -1 for its columns and rows, as index 2 here, though its
  // mode is still given.
  EXPECT_EQ(asked->cols, (std::array<int, 4>{2, 2, -1, 3}));
  EXPECT_EQ(asked->rows, (std::array<int, 4>{2, 1, -1, 1}));
  EXPECT_EQ(asked->modes, (std::array<int, 4>{23, 19, 12, 30}));
  EXPECT_EQ(asked->maps[1], (OutputMap{2, 1, -1, kO1Port4}));
  EXPECT_EQ(VoDisplaysShown(), (std::vector<Json::Value>{Shown(1, 0), Shown(0)}));
  EXPECT_EQ(logic.Maps()[0], (OutputMap{2, 2, -1, kO0Port2, kO0Port3, -1}));
  // The edited maps go to both the page and the window manager. The copy there matters because OK
  // tests the maps held in the working copy.
  EXPECT_EQ(*TheWindowManager().GetScreenOutputMap(0, 0), logic.Maps()[0]);
  EXPECT_EQ(*TheWindowManager().GetScreenOutputMap(0, 3), (OutputMap{3, 1, kO1Port5, -1, -1}));
  EXPECT_EQ(sim.RequestsFor("SetScrGroupSettings").size(), 0u) << "the page never sends the settings";

  // Cancel: the numbers are hidden again and no map changes.
  sim.ClearRequests();
  logic.PortSet([](const VoMapRequest&) -> std::optional<OutputMaps> { return std::nullopt; });
  EXPECT_EQ(VoDisplaysShown(), (std::vector<Json::Value>{Shown(1, 0), Shown(0)}));
  EXPECT_EQ(logic.Maps()[0], (OutputMap{2, 2, -1, kO0Port2, kO0Port3, -1}));
}

TEST_F(ScreenSettingsLogic, PortSetInTheCustomModeDrawsTheNumbersForTheSmallestDisplay) {
  ScrGroupSettingLogic& logic = OpenPage();
  logic.fields.mode[0] = 42;
  logic.ModeChanged(0);
  logic.CustomSet([](int, int, int) {
    // The smallest size is taken over the displays in use: 800 of 1500 and 800, and 700 of 1000
    // and 700. The 300 belongs to a third column of a two-column screen and must not count.
    const int widths[] = {1500, 800, 300};  // a third column the screen does not use
    const int heights[] = {1000, 700};
    TheWindowManager().SetEditedColWidths(0, 3, widths);
    TheWindowManager().SetEditedRowHeights(0, 2, heights);
    return true;
  });
  logic.PortSet([](const VoMapRequest&) -> std::optional<OutputMaps> { return std::nullopt; });
  EXPECT_EQ(VoDisplaysShown(), (std::vector<Json::Value>{Shown(1, 1, 800, 700), Shown(0)}));
  // SetUp put these globals at 1920 and 1080, so the new values come from this "Port set".
  EXPECT_EQ(g_nVoMinWidth, 800);
  EXPECT_EQ(g_nVoMinHeight, 700);

  // Outside the custom mode the sizes stay what the last custom "Port set" made them.
  sim.ClearRequests();
  logic.fields.mode[0] = 23;
  logic.ModeChanged(0);
  logic.PortSet([](const VoMapRequest&) -> std::optional<OutputMaps> { return std::nullopt; });
  EXPECT_EQ(VoDisplaysShown(), (std::vector<Json::Value>{Shown(1, 0), Shown(0)}));
  EXPECT_EQ(g_nVoMinWidth, 800);
}

TEST_F(ScreenSettingsLogic, PortSetRefusesAMainScreenLargerThanAMapHolds) {
  ScrGroupSettingLogic& logic = OpenPage();
  // 16 x 16 makes 256 displays, two more than the 254 allowed. The refusal comes before the output
  // numbers are shown, so not a single request goes out.
  logic.fields.phyRows[0] = 16;
  logic.fields.phyCols[0] = 16;
  bool opened = false;
  logic.PortSet([&](const VoMapRequest&) -> std::optional<OutputMaps> {
    opened = true;
    return std::nullopt;
  });
  EXPECT_FALSE(opened);
  EXPECT_EQ(shell.messages,
            std::vector<std::wstring>{L"The main screen has 16 x 16 displays; an output map holds at most 254."});
  EXPECT_TRUE(sim.Requests().empty());
}

TEST_F(ScreenSettingsLogic, OkSendsTheWholeRecordOnlyWhenSomethingChanged) {
  ScrGroupSettingLogic& logic = OpenPage();
  // OK with nothing edited still succeeds and lets the dialog close; the group value of 0 tells
  // that nothing was sent.
  ASSERT_TRUE(PressOk());
  EXPECT_EQ(dialog.GetGroupValue(0), 0);
  EXPECT_TRUE(sim.RequestsFor("SetScrGroupSettings").empty());

  const Json::Value before = SettingsOnController();
  logic.fields.name = L"Hall 二";
  ASSERT_TRUE(PressOk());
  EXPECT_EQ(dialog.GetGroupValue(0), 1);
  EXPECT_EQ(dialog.GetGroupValue(1), 0);
  const std::vector<Json::Value> sent = ArgsSentFor("SetScrGroupSettings");
  ASSERT_EQ(sent.size(), 1u);
  Json::Value expected = before;
  expected["Name"] = "Hall 二";
  EXPECT_EQ(WithoutCommand(sent[0]).toStyledString(), expected.toStyledString());
  // After a successful send the window manager's group takes the new name as well.
  EXPECT_EQ(TheWindowManager().GetGroupName(0), L"Hall 二");
  EXPECT_TRUE(shell.messages.empty());
}

TEST_F(ScreenSettingsLogic, OkRefusesOutputMapsThatCannotWork) {
  struct Case {
    const char* what;
    std::function<void()> arrange;  // on the working copy, after the page opened
    std::wstring message;
  };
  const Case cases[] = {
      {"one output on two screens",
       [] {
         // The main screen already has kO0Port0 on its first display.
         const int back[] = {2, 1, kO0Port0, -1};
         TheWindowManager().SetScreenOutputMap(0, 1, back);
       },
       L"[Lobby 大厅-Main screen] [Lobby 大厅-Display back screen]set the same port:[O0:Port0]"},
      {"the ports of a sub-card in two modes",
       [] {
         // Ports 0 and 1 form a pair that must share one mode, but the main screen's port 0 runs
         // in mode 23 and this port 1 would run in mode 19.
         const int back[] = {2, 1, kO0Port1, -1};
         TheWindowManager().SetScreenOutputMap(0, 1, back);
       },
       L"[Lobby 大厅-Main screen] [Lobby 大厅-Display back screen][O0]The mode of selected sub ccard are "
       L"inconsistent!"},
      {"ports 2 and 3 pair as well",
       [] {
         // The same clash one pair further on: port 3 in mode 23 on the main screen, port 2 in
         // mode 19 on the display-back screen.
         const int main[] = {2, 2, kO0Port3, -1, -1, -1};
         const int back[] = {2, 1, kO0Port2, -1};
         TheWindowManager().SetScreenOutputMap(0, 0, main);
         TheWindowManager().SetScreenOutputMap(0, 1, back);
       },
       L"[Lobby 大厅-Main screen] [Lobby 大厅-Display back screen][O0]The mode of selected sub ccard are "
       L"inconsistent!"},
      {"a 2K board in the 4K mode, once something changed", [] { TheWindowManager().SetScreenOutputMode(0, 0, 41); },
       L"2K board cannot be set to 4K resolution!"},
  };
  for (const Case& c : cases) {
    shell.messages.clear();
    // Opening the page loads the controller's modes and maps into the working copy again, which
    // undoes the case before. For the same reason arrange has to run after it.
    ScrGroupSettingLogic& logic = OpenPage();
    // The 4K test is made just when the settings differ, so the last case needs an edit to reach
    // it.
    logic.fields.name = L"Hall";
    c.arrange();
    EXPECT_FALSE(PressOk()) << c.what;
    EXPECT_EQ(shell.messages, std::vector<std::wstring>{c.message}) << c.what;
    EXPECT_TRUE(sim.RequestsFor("SetScrGroupSettings").empty()) << c.what;
  }
}

TEST_F(ScreenSettingsLogic, OutputsOfAScreenOutOfUseAreNotTested) {
  ScrGroupSettingLogic& logic = OpenPage();
  // Both outputs would be refused on a screen in use: port 0 is also on the main screen, and port
  // 1 pairs with it in another mode.
  const int back[] = {2, 1, kO0Port0, kO0Port1};
  TheWindowManager().SetScreenOutputMap(0, 1, back);
  logic.fields.enable[1] = 0;
  // Carries the unchecked box into the window manager's output flag; the field alone would leave
  // the flag at 1.
  logic.EnableChanged(1);
  ASSERT_TRUE(PressOk()) << ::testing::PrintToString(shell.messages);
  EXPECT_EQ(dialog.GetGroupValue(0), 1);
  EXPECT_EQ(SettingsOnController()["Enable"], JsonInts({1, 0, 0, 0}));

  // The 4K test runs only on a change: the main screen in mode 41 as fetched passes.
  Json::Value settings = LobbyWall();
  settings["DisplayMode"][0] = 41;
  SetGroupSettings(settings);
  OpenPage();
  ASSERT_TRUE(PressOk());
  EXPECT_EQ(dialog.GetGroupValue(0), 0);
}

TEST_F(ScreenSettingsLogic, OkSendsNothingWhenTheSettingsCannotBeReadOrAreRefused) {
  ScrGroupSettingLogic& logic = OpenPage();
  logic.fields.name = L"Hall";
  // Refuses the read that OK begins with. The controller's own text reaches the user and nothing
  // is sent.
  sim.Script("GetScrGroupSettings", ScriptedReply{.body = R"({"Status":"Error","Message":"Group busy"})"});
  EXPECT_FALSE(PressOk());
  EXPECT_EQ(shell.messages, std::vector<std::wstring>{L"Group busy"});
  EXPECT_TRUE(sim.RequestsFor("SetScrGroupSettings").empty());

  shell.messages.clear();
  // This time the read succeeds and the send is refused, so the group value stays 0 and the old
  // name remains on the controller and in the window manager.
  sim.Script("SetScrGroupSettings", ScriptedReply{.body = R"({"Status":"Error","Message":"Wall locked"})"});
  EXPECT_FALSE(PressOk());
  EXPECT_EQ(shell.messages, std::vector<std::wstring>{L"Wall locked"});
  EXPECT_EQ(dialog.GetGroupValue(0), 0);
  EXPECT_EQ(SettingsOnController()["Name"], "Lobby 大厅");
  EXPECT_NE(TheWindowManager().GetGroupName(0), L"Hall") << "the window manager keeps its group";

  shell.messages.clear();
  // With the simulated controller stopped there is no reply to quote, so the user gets a fixed
  // text instead.
  sim.Stop();
  EXPECT_FALSE(PressOk());
  EXPECT_EQ(shell.messages,
            std::vector<std::wstring>{L"The screen group settings could not be read from the controller."});
}

TEST_F(ScreenSettingsLogic, OkWithoutAConnectionAsksToLogInAgain) {
  OpenPage().fields.name = L"Hall";
  // The connection is lost after the page has loaded. OK checks for it first, before any request
  // goes out.
  TheAppState().ConnectedFlag = 0;
  EXPECT_FALSE(PressOk());
  // The flag is shared program state, so it is put back before the checks.
  TheAppState().ConnectedFlag = 1;
  EXPECT_EQ(shell.messages, std::vector<std::wstring>{L"Disconnect from the server, please log in again!"});
  EXPECT_TRUE(sim.Requests().empty());
}

TEST_F(ScreenSettingsLogic, AMainScreenLargerThanAMapHoldsIsNeverReadOrWrittenPastItsBlock) {
  Json::Value settings = LobbyWall();
  settings["PhyRows"][0] = 16;
  settings["PhyCols"][0] = 16;
  Json::Value map = JsonInts({16, 16});
  // Even cells hold the port and odd cells -1. With the two counts in front the map has 258
  // entries, more than a map of 254 displays takes up.
  for (int cell = 0; cell < 256; ++cell) map.append(cell % 2 ? -1 : kO1Port5);
  settings["PortMap"][0] = map;
  SetGroupSettings(settings);
  ScrGroupSettingLogic& logic = OpenPage();
  // The page and the window manager take no map at all rather than a shortened one.
  EXPECT_TRUE(logic.Maps()[0].empty());
  EXPECT_EQ(TheWindowManager().GetScreenOutputMap(0, 0), nullptr);
  logic.fields.name = L"Hall";
  S_SCREEN_PARA record = FetchRecord();
  int changed = 0;
  ASSERT_EQ(logic.CollectSettings(record, changed), 1);
  // Entry 254 is cell 252 after the two counts, an even cell, so it holds the port. Collecting
  // left the block untouched although the page has no map for this screen.
  EXPECT_EQ(record.PortMap[0][254], kO1Port5) << "the block as the library filled it";
  // The library will not send a block it cannot hold; the user hears why.
  EXPECT_FALSE(PressOk());
  ASSERT_EQ(shell.messages.size(), 1u);
  EXPECT_NE(shell.messages[0].find(L"16 x 16"), std::wstring::npos) << platform::WideToUtf8(shell.messages[0]);
  EXPECT_TRUE(sim.RequestsFor("SetScrGroupSettings").empty());
}

}  // namespace
