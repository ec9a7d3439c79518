// The modal-group and save-modal dialogs' logic against the simulated
// controller: records read into fields and written back (weekdays as indexes,
// times and dates in their stored forms whatever the locale), the controls of
// each play mode, the interval's range, snapshot names, the checks of both
// OKs, and a group added from the save dialog reaching the controller.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "AppState.h"
#include "LibraryRecords.h"
#include "ModalGroupLogic.h"
#include "ModalsOnController.h"
#include "SaveModalLogic.h"
#include "platform/FileIo.h"

namespace {

// 2026-03-09 14:05:07 local time, a Monday.
std::time_t LocalMoment() {
  std::tm local{};
  local.tm_year = 126;
  local.tm_mon = 2;
  local.tm_mday = 9;
  local.tm_hour = 14;
  local.tm_min = 5;
  local.tm_sec = 7;
  local.tm_isdst = -1;
  return std::mktime(&local);
}

std::vector<int> PlayDaysOf(const S_MODAL_GROUP& group) {
  return std::vector<int>(group.PlayDays, group.PlayDays + std::clamp(group.PlayDaysCount, 0, 7));
}

class ModalGroupLogicTest : public ModalsOnController {};

TEST(ModalGroupTexts, TimesAndDatesReadOnlyInTheirStoredForms) {
  // Whatever the locale says about times and dates, the stored forms stand.
  const char* const old = std::setlocale(LC_TIME, nullptr);
  const std::string kept = old ? old : "C";
  std::setlocale(LC_TIME, "C.UTF-8");

  struct TimeCase {
    const wchar_t* text;
    bool reads;
    TimeOfDay time;
  };
  for (const TimeCase& c : std::vector<TimeCase>{{L"00:00:00", true, {0, 0, 0}},
                                                 {L"23:59:59", true, {23, 59, 59}},
                                                 {L"7:5:3", true, {7, 5, 3}},
                                                 {L"24:00:00", false, {}},
                                                 {L"12:60:00", false, {}},
                                                 {L"12:00", false, {}},
                                                 {L"12:00:00 PM", false, {}},
                                                 {L"12:00:00:00", false, {}},
                                                 {L"", false, {}}}) {
    TimeOfDay time{1, 2, 3};
    EXPECT_EQ(ParseTimeOfDay(c.text, time), c.reads) << c.text;
    EXPECT_EQ(time, (c.reads ? c.time : TimeOfDay{1, 2, 3})) << "left as it was when unread: " << c.text;
  }

  struct DateCase {
    const wchar_t* text;
    bool reads;
    CalendarDate date;
  };
  for (const DateCase& c : std::vector<DateCase>{{L"12-24-2026", true, {2026, 12, 24}},
                                                 {L"02-29-2028", true, {2028, 2, 29}},
                                                 {L"02-29-2026", false, {}},
                                                 {L"02-29-2100", false, {}},
                                                 {L"13-01-2026", false, {}},
                                                 {L"24-12-2026", false, {}},
                                                 {L"2026-12-24", false, {}},
                                                 {L"12/24/2026", false, {}},
                                                 {L"12-24-2026x", false, {}}}) {
    CalendarDate date{1999, 9, 9};
    EXPECT_EQ(ParseCalendarDate(c.text, date), c.reads) << c.text;
    EXPECT_EQ(date, (c.reads ? c.date : CalendarDate{1999, 9, 9})) << c.text;
  }

  EXPECT_EQ(FormatTimeOfDay({7, 5, 3}), L"07:05:03");
  EXPECT_EQ(FormatCalendarDate({2026, 3, 9}), L"03-09-2026");
  std::setlocale(LC_TIME, kept.c_str());
}

TEST(ModalGroupTexts, SnapshotFilesNameTheirModals) {
  struct Case {
    const wchar_t* path;
    const wchar_t* modal;
  };
  for (const Case& c : std::vector<Case>{
           {L"/home/op/.local/share/Aviary-Series/Modals/Group1/Lobby.jpg", L"Lobby"},
           {L"/data/Modals/Group2/大厅.jpg", L"大厅"},
           {L"C:\\Data\\Modals\\Group1\\Hall.jpg", L"Hall"},
           {L"/data/Modals/v1.2.jpg", L"v1.2"},
           {L"/data/my.folder/Night", L"Night"},
           {L"Plain.jpg", L"Plain"},
       }) {
    EXPECT_EQ(ModalGroupLogic::ModalNameOfSnapshot(c.path), c.modal) << c.path;
  }
}

TEST(ModalGroupControls, EachPlayModeUsesItsControlsAndTheIntervalStaysInRange) {
  struct Case {
    int playMode;
    bool weekdays, times, interval, date;
  };
  for (const Case& c : std::vector<Case>{{0, false, false, false, false},
                                         {1, false, true, true, false},
                                         {2, false, true, true, true},
                                         {3, true, true, true, false}}) {
    const PlayModeControls controls = ModalGroupLogic::ControlsFor(c.playMode);
    EXPECT_EQ(controls.weekdays, c.weekdays) << c.playMode;
    EXPECT_EQ(controls.times, c.times) << c.playMode;
    EXPECT_EQ(controls.interval, c.interval) << c.playMode;
    EXPECT_EQ(controls.date, c.date) << c.playMode;
  }
  for (auto [typed, kept] : std::vector<std::pair<int, int>>{
           {0, 5}, {2, 5}, {5, 5}, {10, 10}, {49, 49}, {1000, 1000}, {1200, 1000}, {INT32_MAX, 1000}, {-3, 5}}) {
    EXPECT_EQ(ModalGroupLogic::ClampInterval(typed), kept) << typed;
  }
}

TEST(ModalGroupTexts, NewGroupStartsByHandWithoutWeekdays) {
  const S_MODAL_GROUP group = NewModalGroupRecord(LocalMoment());
  EXPECT_EQ(FieldText(group.GroupName), L"New group");
  EXPECT_EQ(group.PlayMode, 0);
  EXPECT_EQ(FieldText(group.StartTime), L"14:05:07");
  EXPECT_EQ(FieldText(group.EndTime), L"14:05:07");
  EXPECT_EQ(FieldText(group.PlayDate), L"03-09-2026");
  EXPECT_EQ(group.PlayTime, 10);
  EXPECT_EQ(group.PlayDaysCount, 0) << "no weekday chosen, rather than seven Mondays";
  EXPECT_EQ(group.ModalCount, 0);
}

TEST_F(ModalGroupLogicTest, StoredGroupReadsBackAndIsWrittenAsTheControllerReadsIt) {
  ModalGroupLogic logic(GroupNamed(L"Evening"), 0, 1);
  logic.Init();
  EXPECT_EQ(logic.fields.groupName, L"Evening");
  EXPECT_EQ(logic.fields.playMode, 3);
  EXPECT_EQ(logic.fields.startTime, (TimeOfDay{18, 0, 0}));
  EXPECT_EQ(logic.fields.endTime, (TimeOfDay{22, 30, 0}));
  EXPECT_EQ(logic.fields.date, (CalendarDate{2026, 12, 24}));
  EXPECT_EQ(logic.fields.interval, 30);
  EXPECT_EQ(logic.fields.weekdays, (std::array<bool, 7>{true, false, true, false, false, false, false}))
      << "Monday and Wednesday, from the indexes 0 and 2";
  EXPECT_EQ(logic.fields.modals, std::vector<std::wstring>{L"Hall"});
  EXPECT_FALSE(logic.IsNameFixed());

  logic.fields.weekdays = {false, false, false, false, true, false, true};
  logic.fields.startTime = {6, 7, 8};
  logic.fields.date = {2027, 1, 2};
  logic.fields.interval = 3;
  logic.fields.modals = {L"Hall", L"", L"Night"};
  ASSERT_TRUE(logic.Apply());
  const S_MODAL_GROUP& written = logic.Record();
  EXPECT_EQ(PlayDaysOf(written), (std::vector<int>{4, 6})) << "Friday and Sunday";
  EXPECT_EQ(FieldText(written.StartTime), L"06:07:08");
  EXPECT_EQ(FieldText(written.EndTime), L"22:30:00");
  EXPECT_EQ(FieldText(written.PlayDate), L"01-02-2027");
  EXPECT_EQ(written.PlayTime, 5) << "the interval is kept within its range";
  EXPECT_EQ(ModalsOf(written), (std::vector<std::wstring>{L"Hall", L"Night"})) << "an emptied item is no modal";
  EXPECT_TRUE(shell.messages.empty());
  EXPECT_TRUE(sim.Requests().empty()) << "the dialog stores nothing itself";
}

TEST_F(ModalGroupLogicTest, UnreadableRecordsStartFromNowAndKeepWithinTheRecord) {
  S_MODAL_GROUP group = GroupNamed(L"Events");
  std::strcpy(group.StartTime, "6 PM");
  std::strcpy(group.EndTime, "");
  std::strcpy(group.PlayDate, "2026/12/24");
  group.PlayMode = 9;
  group.PlayDaysCount = 12;
  for (int& day : group.PlayDays) day = 9;
  group.PlayDays[6] = 6;
  group.ModalCount = 300;
  ModalGroupLogic logic(group, 0, 1);
  logic.Init(LocalMoment());
  EXPECT_EQ(logic.fields.startTime, (TimeOfDay{14, 5, 7}));
  EXPECT_EQ(logic.fields.endTime, (TimeOfDay{14, 5, 7}));
  EXPECT_EQ(logic.fields.date, (CalendarDate{2026, 3, 9}));
  EXPECT_EQ(logic.fields.playMode, 0);
  EXPECT_EQ(logic.fields.weekdays, (std::array<bool, 7>{false, false, false, false, false, false, true}));
  EXPECT_EQ(logic.fields.modals.size(), 256u);

  // A list longer than the record holds keeps its first 256 names.
  logic.fields.modals.assign(300, L"Hall");
  logic.fields.modals[255] = L"Last kept";
  ASSERT_TRUE(logic.Apply());
  EXPECT_EQ(logic.Record().ModalCount, 256);
  EXPECT_EQ(FieldText(logic.Record().ModalList[255]), L"Last kept");
}

TEST_F(ModalGroupLogicTest, OkRefusesNamesOfOtherGroupsEmptyNamesAndTextsTooLong) {
  // A new group under a name taken: the dialog just stays, without a word.
  ModalGroupLogic fresh(NewModalGroupRecord(), 0, 0);
  fresh.Init();
  fresh.fields.groupName = L"Events";
  EXPECT_FALSE(fresh.Apply());
  EXPECT_EQ(FieldText(fresh.Record().GroupName), L"New group") << "the record is left as it was";
  EXPECT_TRUE(shell.messages.empty());
  fresh.fields.groupName = L"Late";
  EXPECT_TRUE(fresh.Apply());
  EXPECT_EQ(FieldText(fresh.Record().GroupName), L"Late");

  // An edited group keeps its own name, but cannot take another group's.
  ModalGroupLogic edited(GroupNamed(L"Evening"), 0, 1);
  edited.Init();
  EXPECT_TRUE(edited.Apply());
  edited.fields.groupName = L"Events";
  EXPECT_FALSE(edited.Apply());
  EXPECT_TRUE(shell.messages.empty());

  edited.fields.groupName = L"";
  EXPECT_FALSE(edited.Apply());
  EXPECT_EQ(shell.boxes.back(), (FakeShell::Box{L"Name can't empty!", MessageIcon::Error, false}));

  edited.fields.groupName = L"Evening";
  edited.fields.modals = {L"Hall", std::wstring(512, L'm')};
  EXPECT_FALSE(edited.Apply());
  EXPECT_NE(shell.boxes.back().text.find(L"\"Modals\""), std::wstring::npos) << shell.boxes.back().text;
  EXPECT_EQ(ModalsOf(edited.Record()), std::vector<std::wstring>{L"Hall"});
  edited.fields.groupName = std::wstring(300, L'名');  // 600 bytes in the Chinese code page, 900 in UTF-8
  edited.fields.modals = {L"Hall"};
  EXPECT_FALSE(edited.Apply());
  EXPECT_NE(shell.boxes.back().text.find(L"\"Modal group name\""), std::wstring::npos);
  EXPECT_EQ(FieldText(edited.Record().GroupName), L"Evening");
  EXPECT_TRUE(sim.Requests().empty());
}

TEST_F(ModalGroupLogicTest, DefaultGroupKeepsItsNameAndTheListOpensInTheGroupsFolder) {
  ModalGroupLogic logic(GroupNamed(L"Default group"), 0, 1);
  logic.Init();
  EXPECT_TRUE(logic.IsNameFixed());
  EXPECT_EQ(logic.fields.groupName, L"Default group");
  EXPECT_EQ(platform::NativePath(logic.SnapshotFolder()), DataFolder() / "Modals/Group1/");
  EXPECT_EQ(platform::NativePath(ModalGroupLogic(GroupNamed(L"Events"), 1, 1).SnapshotFolder()),
            DataFolder() / "Modals/Group2/");
}

class SaveModalLogicTest : public ModalsOnController {};

TEST_F(SaveModalLogicTest, OffersTheGroupsWithTheLastOneUsedChosen) {
  struct Case {
    const wchar_t* lastGroup;  // null: never set
    int chosen;
  };
  for (const Case& c : std::vector<Case>{{nullptr, 0}, {L"eve", 1}, {L"Events", 2}, {L"Morning", 0}}) {
    if (c.lastGroup) shell.settings[L"LastModalGroup"] = c.lastGroup;
    SaveModalLogic logic(0);
    EXPECT_TRUE(logic.Init());
    EXPECT_EQ(logic.Groups(), (std::vector<std::wstring>{L"Default group", L"Evening", L"Events"}));
    EXPECT_EQ(logic.groupIndex, c.chosen) << (c.lastGroup ? c.lastGroup : L"(unset)");
  }

  // A thumbnail names the modal and chooses the group that lists it; a modal in no group keeps the choice.
  SaveModalLogic logic(0);
  logic.Init();
  logic.ThumbnailChosen(L"Hall");
  EXPECT_EQ(logic.modalName, L"Hall");
  EXPECT_EQ(logic.groupIndex, 1);
  logic.ThumbnailChosen(L"Night");
  EXPECT_EQ(logic.modalName, L"Night");
  EXPECT_EQ(logic.groupIndex, 1);
  logic.ThumbnailChosen(L"Lobby");
  EXPECT_EQ(logic.groupIndex, 0);
  EXPECT_TRUE(shell.messages.empty());
  EXPECT_TRUE(sim.Requests().empty());

  // Without a connection the user is told to log in again and nothing is offered.
  TheAppState().ConnectedFlag = 0;
  SaveModalLogic offline(0);
  EXPECT_FALSE(offline.Init());
  EXPECT_TRUE(offline.Groups().empty());
  EXPECT_EQ(offline.groupIndex, -1);
  EXPECT_EQ(shell.messages, std::vector<std::wstring>{L"Disconnect from the server, please log in again!"});
}

TEST_F(SaveModalLogicTest, OkChecksTheNameAndAsksBeforeReplacingAModal) {
  SaveModalLogic logic(0);
  logic.Init();
  logic.groupIndex = 2;

  struct Refused {
    const wchar_t* typed;
    const wchar_t* message;
  };
  for (const Refused& c : std::vector<Refused>{{L"  \t ", L"Name can't empty!"},
                                               {L"Hall/2", L"Name have special character!"},
                                               {L"a*b", L"Name have special character!"}}) {
    shell.boxes.clear();
    logic.modalName = c.typed;
    EXPECT_FALSE(logic.Apply()) << c.typed;
    EXPECT_EQ(shell.boxes, std::vector<FakeShell::Box>({{c.message, MessageIcon::Error, false}})) << c.typed;
  }
  shell.boxes.clear();
  logic.modalName = std::wstring(256, L'长');  // 512 bytes in the Chinese code page, 768 in UTF-8
  EXPECT_FALSE(logic.Apply());
  ASSERT_EQ(shell.boxes.size(), 1u);
  EXPECT_NE(shell.boxes[0].text.find(L"\"Modal name\""), std::wstring::npos);

  // An existing modal: No keeps the dialog, Yes replaces it.
  shell.boxes.clear();
  logic.modalName = L" Ha ll ";
  shell.answers = {false, true};
  EXPECT_FALSE(logic.Apply());
  EXPECT_EQ(logic.modalName, L"Hall") << "shown without its blanks";
  EXPECT_EQ(shell.boxes, std::vector<FakeShell::Box>(
                             {{L"The modal already exists, do you want to replace it?", MessageIcon::Question, true}}));
  EXPECT_TRUE(logic.Apply());
  EXPECT_EQ(logic.GetModalName(), L"Hall");
  EXPECT_EQ(logic.GetGroupName(), L"Events");

  // A new name is taken without a question.
  shell.boxes.clear();
  logic.modalName = L"Morning 中";
  logic.groupIndex = 0;
  EXPECT_TRUE(logic.Apply());
  EXPECT_EQ(logic.GetModalName(), L"Morning中");
  EXPECT_EQ(logic.GetGroupName(), L"Default group");
  EXPECT_TRUE(shell.boxes.empty());
  EXPECT_TRUE(sim.Requests().empty()) << "the caller saves the modal";
}

TEST_F(SaveModalLogicTest, AddedGroupReachesTheControllerAndReadsBackWithItsWeekdays) {
  SaveModalLogic logic(0);
  logic.Init();
  ModalGroupLogic group(NewModalGroupRecord(LocalMoment()), 0, 0);
  group.Init();
  group.fields.groupName = L"Weekly 周";
  group.fields.playMode = 3;
  group.fields.weekdays = {true, false, true, false, false, false, false};
  group.fields.interval = 45;
  group.fields.endTime = {23, 0, 0};
  group.fields.modals = {L"Lobby", L"Night"};
  ASSERT_TRUE(group.Apply());
  logic.GroupAdded(group.Record());
  EXPECT_EQ(logic.Groups().back(), L"Weekly 周");
  EXPECT_EQ(logic.groupIndex, 3);

  const std::vector<Json::Value> sent = ArgsSentFor("NewModalGroup");
  ASSERT_EQ(sent.size(), 1u);
  Json::Value expected(Json::objectValue);
  expected["Command"] = "NewModalGroup";
  expected["ScreenGroup"] = 1;
  expected["GroupName"] = "Weekly 周";
  expected["PlayMode"] = 3;
  expected["StartTime"] = "14:05:07";
  expected["EndTime"] = "23:00:00";
  expected["PlayTime"] = 45;
  expected["PlayDate"] = "03-09-2026";
  expected["PlayDays"].append(0);
  expected["PlayDays"].append(2);
  expected["ModalList"].append("Lobby");
  expected["ModalList"].append("Night");
  EXPECT_EQ(sent[0].toStyledString(), expected.toStyledString());
  EXPECT_EQ(GroupsOnController(),
            (std::vector<std::string>{vela::test::kDefaultModalGroup, "Evening", "Events", "Weekly 周"}));

  // Read back from the controller, the group shows Monday and Wednesday again.
  TheModalManager().LoadGroups(0);
  ModalGroupLogic reopened(GroupNamed(L"Weekly 周"), 0, 1);
  reopened.Init();
  EXPECT_EQ(reopened.fields.weekdays, (std::array<bool, 7>{true, false, true, false, false, false, false}));
  EXPECT_EQ(reopened.fields.modals, (std::vector<std::wstring>{L"Lobby", L"Night"}));
}

}  // namespace
