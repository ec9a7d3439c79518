// Modals and modal groups against the simulated controller, whose modals are
// snapshots of its windows.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ControllerFixture.h"
#include "SimModals.h"
#include "WindowListing.h"

using namespace vela::test;

namespace {

// The same name twice: six UTF-8 bytes as requests carry it, and below it four CP936 bytes as the
// caller passes and receives it.
const char kLobbyUtf8[] = "\xE5\xA4\xA7\xE5\xA0\x82";  // 大堂
const char kLobbyCp936[] = "\xB4\xF3\xCC\xC3";
const char kDefaultGroupCp936[] = "\xC4\xAC\xC8\xCF\xB7\xD6\xD7\xE9";  // 默认分组

// S_MODAL_GROUP is large; tests keep it on the heap.
std::unique_ptr<S_MODAL_GROUP> Group(const char* name, int playMode, std::vector<int> days,
                                     std::vector<const char*> modals) {
  auto group = std::make_unique<S_MODAL_GROUP>();
  std::memset(group.get(), 0, sizeof *group);
  std::strcpy(group->GroupName, name);
  group->PlayMode = playMode;
  std::strcpy(group->StartTime, "08:30:00");
  std::strcpy(group->EndTime, "18:00:00");
  group->PlayTime = 30;
  std::strcpy(group->PlayDate, "05-01-2024");
  // The counts come from the vectors, so a caller may pass at most 7 days and 256 modals. Tests
  // that need a count beyond the record set it afterwards.
  group->PlayDaysCount = static_cast<int>(days.size());
  std::copy(days.begin(), days.end(), group->PlayDays);
  group->ModalCount = static_cast<int>(modals.size());
  for (std::size_t i = 0; i < modals.size(); ++i) std::strcpy(group->ModalList[i], modals[i]);
  return group;
}

// Holds its own copies, so it stays valid after the export's list is freed. Start, end, time and
// date are not part of it and take no part in comparisons.
struct ReadGroup {
  std::string name;
  int playMode;
  std::vector<int> days;
  std::vector<std::string> modals;
  bool operator==(const ReadGroup&) const = default;
};

// Lets a failed comparison print the groups readably instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const ReadGroup& group) {
  out << group.name << " mode " << group.playMode << " days";
  for (int day : group.days) out << ' ' << day;
  out << " modals";
  for (const auto& modal : group.modals) out << ' ' << modal;
  return out;
}

std::vector<ReadGroup> AllGroups(int screenGroup = 1) {
  S_MODAL_GROUP* list = nullptr;
  int count = -1;
  EXPECT_EQ(Vela_GetAllModalGroup(screenGroup, &list, &count), 1);
  std::vector<ReadGroup> groups;
  for (int i = 0; i < count; ++i) {
    // The weekdays are copied from the fixed array by their count; entries beyond PlayDaysCount
    // are not looked at.
    ReadGroup group{list[i].GroupName, list[i].PlayMode, {list[i].PlayDays, list[i].PlayDays + list[i].PlayDaysCount}, {}};
    for (int k = 0; k < list[i].ModalCount; ++k) group.modals.emplace_back(list[i].ModalList[k]);
    groups.push_back(group);
  }
  // With an empty list the pointer is not written, so there is nothing to free.
  if (count > 0) Vela_FreeModalGroupList(list);
  return groups;
}

std::vector<std::string> AllModals(int screenGroup = 1) {
  char(*list)[512] = nullptr;
  int count = -1;
  EXPECT_EQ(Vela_GetAllModals(screenGroup, &list, &count), 1);
  // The list is an array of 512-byte rows. Each row converts to a string that ends at its
  // terminator, and a count of -1 from a failed call gives an empty range.
  std::vector<std::string> names(list, list + (count > 0 ? count : 0));
  if (count > 0) Vela_FreeModalList(list);
  return names;
}

std::string CurrentModal(int screenGroup = 1) {
  char name[512];
  // Without the fill, a call that wrote nothing could pass for an empty name; now the export has
  // to write the terminator itself.
  std::memset(name, 'x', sizeof name);
  EXPECT_EQ(Vela_GetCurrModal(screenGroup, name), 1);
  return name;
}

}  // namespace

class ModalCommands : public ControllerTest {};

// Saves a wall of three windows, clears it and loads it again, then does the same with a smaller
// layout to show that modals are kept apart.
TEST_F(ModalCommands, SavedLayoutComesBackOnTheWall) {
  ASSERT_TRUE(platform::SetAnsiCodePage("CP936"));
  LogInAsAdmin();
  ASSERT_EQ(Vela_NewVelaWindow(1, 0, LocalWindow(1, 0x0C000041, {0, 0, 1920, 1080}), 0), 1);
  ASSERT_EQ(Vela_NewVelaWindow(1, 0, StreamWindow(2, "rtsp://127.0.0.1/a", {1920, 0, 5760, 2160}), 0), 1);
  ASSERT_EQ(Vela_NewVelaWindow(1, 2, LocalWindow(3, 0x0C000042, {0, 0, 960, 540}), 0), 1);
  // Taken before saving, this listing is what the wall must equal after each load of the modal.
  const WallWindows saved = ListWindows();

  // The client saves by entering the modal in a group.
  ASSERT_EQ(Vela_AddModalToGroup(1, kDefaultGroupCp936, kLobbyCp936), 1) << LastError();
  const Json::Value sent = BodyOf(OnlyRequestFor("AddModalToGroup"));
  EXPECT_EQ(sent["ModalName"].asString(), kLobbyUtf8);
  EXPECT_EQ(sent["GroupName"].asString(), kDefaultModalGroup);
  // Nothing saved this modal beforehand: adding an unknown name to a group created it from the
  // current windows and made it the current one.
  EXPECT_EQ(AllModals(), (std::vector<std::string>{kLobbyCp936}));
  EXPECT_EQ(CurrentModal(), kLobbyCp936);

  // With -1 for both numbers the call closes everything, as the empty listing confirms. Otherwise
  // the load could succeed without doing anything.
  ASSERT_EQ(Vela_CloseVelaWindow(1, -1, -1, 0), 1);
  EXPECT_EQ(ListWindows(), WallWindows{});
  ASSERT_EQ(Vela_LoadModal(1, kLobbyCp936), 1) << LastError();
  EXPECT_EQ(ListWindows(), saved);

  // A second layout saved on its own, loaded, then removed.
  ASSERT_EQ(Vela_CloseVelaWindow(1, 0, 2, 0), 1);
  ASSERT_EQ(Vela_SaveModal(1, "small", ""), 1) << LastError();
  EXPECT_EQ(CurrentModal(), "small");
  // Loading the larger layout first makes the wall differ from "small", so the next load has
  // something to change.
  ASSERT_EQ(Vela_LoadModal(1, kLobbyCp936), 1);
  EXPECT_EQ(ListWindows(), saved);
  ASSERT_EQ(Vela_LoadModal(1, "small"), 1);
  // Window 2 was closed before "small" was saved, which leaves one of the two main windows.
  EXPECT_EQ(ListWindows().main.size(), 1u);
  ASSERT_EQ(Vela_RemoveModal(1, "small"), 1);
  // Removing the modal that is current also clears the current name.
  EXPECT_EQ(CurrentModal(), "");
  EXPECT_EQ(Vela_LoadModal(1, "small"), 0);
  EXPECT_EQ(LastError(), "Modal not exist");
  EXPECT_EQ(AllModals(), (std::vector<std::string>{kLobbyCp936}));
  EXPECT_TRUE(AllModals(2).empty()) << "modals belong to their screen group";
}

// Takes one group through creation, change, emptying and removal. The default group stays in front
// throughout, so the group under test is at index 1.
TEST_F(ModalCommands, GroupsAreCreatedModifiedEmptiedAndRemoved) {
  LogInAsAdmin();
  ASSERT_EQ(Vela_NewVelaWindow(1, 0, LocalWindow(1, 0x0C000041, {0, 0, 1920, 1080}), 0), 1);
  ASSERT_EQ(Vela_SaveModal(1, "A", ""), 1);
  ASSERT_EQ(Vela_SaveModal(1, "B", ""), 1);
  // Both modals were saved with an empty group name and so appear in no group, not even the
  // default one.
  EXPECT_EQ(AllGroups(), (std::vector<ReadGroup>{{kDefaultModalGroup, 0, {}, {}}}));

  ASSERT_EQ(Vela_NewModalGroup(1, *Group("Morning", 3, {0, 6}, {"A", "B"})), 1) << LastError();
  Json::Value sent = BodyOf(OnlyRequestFor("NewModalGroup"));
  EXPECT_EQ(sent["PlayDate"].asString(), "05-01-2024");
  EXPECT_EQ(sent["StartTime"].asString(), "08:30:00");
  EXPECT_EQ(sent["PlayTime"].asInt(), 30);
  EXPECT_EQ(AllGroups()[1], (ReadGroup{"Morning", 3, {0, 6}, {"A", "B"}}));
  // The name alone causes the refusal: mode, days and modals all differ from the existing group.
  EXPECT_EQ(Vela_NewModalGroup(1, *Group("Morning", 0, {}, {})), 0);
  EXPECT_EQ(LastError(), "Modal group already exists");

  // Renames the group while changing it: the old name finds it and the record carries the new one.
  // The days 2 and 3 are given on purpose with mode 1, which must drop them.
  ASSERT_EQ(Vela_ModifyModalGroup(1, "Morning", *Group("Evening", 1, {2, 3}, {"B"})), 1) << LastError();
  sent = BodyOf(OnlyRequestFor("ModifyModalGroup"));
  EXPECT_EQ(sent["OldGroupName"].asString(), "Morning");
  EXPECT_FALSE(sent.isMember("PlayDays")) << "weekdays only for play mode 3";
  EXPECT_EQ(AllGroups()[1], (ReadGroup{"Evening", 1, {}, {"B"}}));

  ASSERT_EQ(Vela_AddModalToGroup(1, "Evening", "A"), 1);
  ASSERT_EQ(Vela_RemoveModalFromGroup(1, "Evening", "B"), 1);
  EXPECT_EQ(AllGroups()[1].modals, (std::vector<std::string>{"A"}));
  ASSERT_EQ(Vela_RemoveModalFromGroup(1, "Evening", "A"), 1);
  EXPECT_TRUE(AllGroups()[1].modals.empty());
  // The group exists and so does the modal; the error concerns the membership removed just before.
  EXPECT_EQ(Vela_RemoveModalFromGroup(1, "Evening", "A"), 0);
  EXPECT_EQ(LastError(), "Modal not in group");

  // Emptied through a change as well: no modals travel as null.
  ASSERT_EQ(Vela_AddModalToGroup(1, "Evening", "B"), 1);
  // An earlier ModifyModalGroup is still recorded and would be mixed up with the next one.
  sim.ClearRequests();
  ASSERT_EQ(Vela_ModifyModalGroup(1, "Evening", *Group("Evening", 3, {}, {})), 1) << LastError();
  sent = BodyOf(OnlyRequestFor("ModifyModalGroup"));
  // A missing member would also read as null, so both checks are needed to show that null was
  // really sent.
  EXPECT_TRUE(sent.isMember("ModalList") && sent["ModalList"].isNull());
  EXPECT_FALSE(sent.isMember("PlayDays")) << "no weekdays to send";
  EXPECT_EQ(AllGroups()[1], (ReadGroup{"Evening", 3, {}, {}}));

  ASSERT_EQ(Vela_RemoveModalGroup(1, "Evening"), 1);
  // The one that remains is the default group.
  EXPECT_EQ(AllGroups().size(), 1u);
  EXPECT_EQ(Vela_RemoveModalGroup(1, "Evening"), 0);
  EXPECT_EQ(LastError(), "Modal group not exist");
}

TEST_F(ModalCommands, GroupCountsBeyondTheRecordAreRefusedUnsent) {
  LogInAsAdmin();
  auto days = Group("G", 3, {0, 1, 2, 3, 4, 5, 6}, {});
  // The array holds 7 days, so a count of 8 would read past its end. The call must be refused
  // before the days are copied into a request; 257 modals below is the same case.
  days->PlayDaysCount = 8;
  auto modals = Group("G", 0, {}, {});
  modals->ModalCount = 257;
  EXPECT_EQ(Vela_NewModalGroup(1, *days), 0);
  EXPECT_NE(LastError().find("at most 7 weekdays"), std::string::npos) << LastError();
  EXPECT_EQ(Vela_ModifyModalGroup(1, "G", *modals), 0);
  EXPECT_NE(LastError().find("256 modals"), std::string::npos) << LastError();
  // The refusal comes from the client library: the simulator has seen neither command.
  EXPECT_TRUE(sim.RequestsFor("NewModalGroup").empty());
  EXPECT_TRUE(sim.RequestsFor("ModifyModalGroup").empty());

  // The largest counts the record holds are sent whole.
  auto full = Group("Full", 3, {0, 1, 2, 3, 4, 5, 6}, {});
  full->ModalCount = 256;
  // Names the entries m0 to m255 directly in the record, so that the last one shows whether the
  // list was sent to its end.
  for (int i = 0; i < 256; ++i) std::snprintf(full->ModalList[i], 512, "m%d", i);
  // The result is left unchecked because just the request matters here.
  Vela_NewModalGroup(1, *full);
  const Json::Value sent = BodyOf(OnlyRequestFor("NewModalGroup"));
  EXPECT_EQ(sent["PlayDays"].size(), 7u);
  EXPECT_EQ(sent["ModalList"].size(), 256u);
  EXPECT_EQ(sent["ModalList"][255].asString(), "m255");
}

TEST_F(ModalCommands, GroupRepliesAreCutToTheRecord) {
  LogInAsAdmin();
  std::string names;
  // Builds 300 quoted names with a comma before each but the first, 44 more than a group record
  // can hold.
  for (int i = 0; i < 300; ++i) names += (i ? ",\"m" : "\"m") + std::to_string(i) + "\"";
  // The first group exceeds each limit: nine days become 7, 300 modals become 256, and the time is
  // cut to 15 characters. The second has an object and a null where lists belong, and both count
  // as empty.
  sim.Script("GetAllModalGroup",
             {.body = R"({"Status":"Ok","ModalGroups":[{"GroupName":"g","PlayDays":[0,1,2,3,4,5,6,0,1],"ModalList":[)" +
                      names + R"(],"StartTime":"08:30:00.000000000000"},{"PlayDays":{"0":1},"ModalList":null}]})"});
  S_MODAL_GROUP* list = nullptr;
  int count = -1;
  ASSERT_EQ(Vela_GetAllModalGroup(1, &list, &count), 1);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(list[0].PlayDaysCount, 7);
  EXPECT_EQ(list[0].ModalCount, 256);
  EXPECT_STREQ(list[0].ModalList[255], "m255");
  EXPECT_STREQ(list[0].StartTime, "08:30:00.000000");
  EXPECT_EQ(list[1].PlayDaysCount, 0);
  EXPECT_EQ(list[1].ModalCount, 0);
  Vela_FreeModalGroupList(list);

  // A marker address that is never dereferenced; it must survive a reply with no groups.
  list = reinterpret_cast<S_MODAL_GROUP*>(0x10);
  count = -1;
  sim.Script("GetAllModalGroup", {.body = R"({"Status":"Ok","ModalGroups":[]})"});
  ASSERT_EQ(Vela_GetAllModalGroup(1, &list, &count), 1);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(list, reinterpret_cast<S_MODAL_GROUP*>(0x10));

  // An Ok status without a name succeeds with an empty name. The next reply has a name but no
  // status, so it fails and the caller's buffer keeps its text.
  sim.Script("GetCurrModal", {.body = R"({"Status":"Ok"})"});
  EXPECT_EQ(CurrentModal(), "");
  char kept[512] = "kept";
  sim.Script("GetCurrModal", {.body = R"({"Message":"no status","Modal":"x"})"});
  EXPECT_EQ(Vela_GetCurrModal(1, kept), 0);
  EXPECT_STREQ(kept, "kept");
}

TEST_F(ModalCommands, AReplyWithoutStatusFailsWithItsMessage) {
  LogInAsAdmin();
  char modal[512] = "kept";
  S_WINDOW_INFO* lists[3] = {};
  int counts[3] = {-1, -1, -1};
  S_MODAL_GROUP* groups = nullptr;
  int groupCount = -1;
  struct Case {
    const char* command;
    std::function<int()> call;
  };
  // Each entry pairs the command name used in the request with a call that sends it. The names can
  // differ from the export: Vela_GetWindowList sends GetCurrentModal, not to be confused with
  // GetCurrModal.
  const Case cases[] = {
      {"GetCurrentModal",
       [&] { return Vela_GetWindowList(1, &lists[0], &counts[0], &lists[1], &counts[1], &lists[2], &counts[2]); }},
      {"GetCurrModal", [&] { return Vela_GetCurrModal(1, modal); }},
      {"LoadModal", [] { return Vela_LoadModal(1, "m"); }},
      {"GetAllModalGroup", [&] { return Vela_GetAllModalGroup(1, &groups, &groupCount); }},
      {"RemoveModalGroup", [] { return Vela_RemoveModalGroup(1, "g"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // Seeds the error text, so that the first failure is seen to replace it. The second then has
    // to clear the text the first one left.
    vela::SetLastErrorText("earlier");
    sim.Script(c.command, {.body = R"({"Message":"Busy, try again"})"});
    EXPECT_EQ(c.call(), 0);
    EXPECT_EQ(LastError(), "Busy, try again");
    // Without a message the failure leaves none.
    sim.Script(c.command, {.body = R"({"Modal":"x"})"});
    EXPECT_EQ(c.call(), 0);
    EXPECT_EQ(LastError(), "");
  }
  // GetCurrModal failed twice, the second time with a name in the reply, and still wrote nothing.
  // The counts show the same for the window and group lists.
  EXPECT_STREQ(modal, "kept");
  EXPECT_EQ(counts[0], -1);
  EXPECT_EQ(groupCount, -1);
}
