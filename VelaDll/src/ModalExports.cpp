// Modals, the window layouts the controller keeps by name per screen group,
// and modal groups, their named and scheduled collections.
#include <cstring>
#include <string>

#include "Envelope.h"
#include "VelaDll.h"

using namespace vela;

namespace {

constexpr int kWeekdays = 7;
constexpr int kMostModalsPerGroup = 256;
// The play mode that plays on chosen weekdays.
constexpr int kPlayOnWeekdays = 3;

std::string ScreenGroupQuery(const char* command, int screenGroup) {
  return std::string(command) + "&ScreenGroup=" + std::to_string(screenGroup);
}

// "ScreenGroup" and the names of a modal command, in order.
int PostModalCommand(const char* name, int screenGroup, std::initializer_list<std::pair<const char*, const char*>> texts) {
  return RunCommand([&](std::string& error) {
    Json::Value command = NewCommand(name);
    command["ScreenGroup"] = screenGroup;
    for (const auto& [member, text] : texts) command[member] = AnsiToUtf8(text);
    return PostSimpleCommand(command, error);
  });
}

void FillModalGroup(const Json::Value& element, S_MODAL_GROUP& group) {
  Utf8ToAnsi(ReadText(element, "GroupName"), group.GroupName);
  group.PlayMode = ReadInt(element, "PlayMode");
  Utf8ToAnsi(ReadText(element, "StartTime"), group.StartTime);
  Utf8ToAnsi(ReadText(element, "EndTime"), group.EndTime);
  group.PlayTime = ReadInt(element, "PlayTime");
  Utf8ToAnsi(ReadText(element, "PlayDate"), group.PlayDate);
  // Longer lists than the record holds keep their first entries, counted as kept.
  const Json::Value& days = ReadArray(element, "PlayDays");
  group.PlayDaysCount = static_cast<int>(days.size() < kWeekdays ? days.size() : kWeekdays);
  ReadIntSlots(days, group.PlayDays);
  const Json::Value& modals = ReadArray(element, "ModalList");
  group.ModalCount = static_cast<int>(modals.size() < kMostModalsPerGroup ? modals.size() : kMostModalsPerGroup);
  for (int i = 0; i < group.ModalCount; ++i) Utf8ToAnsi(AsText(modals[i]), group.ModalList[i]);
}

// The members of a modal group. A count beyond its record is refused rather
// than read past the record.
bool AddGroupMembers(Json::Value& command, const S_MODAL_GROUP& group, std::string& error) {
  if (group.PlayDaysCount > kWeekdays || group.ModalCount > kMostModalsPerGroup) {
    error = "A modal group holds at most " + std::to_string(kWeekdays) + " weekdays and " +
            std::to_string(kMostModalsPerGroup) + " modals, not " + std::to_string(group.PlayDaysCount) + " and " +
            std::to_string(group.ModalCount);
    return false;
  }
  command["GroupName"] = FieldToUtf8(group.GroupName);
  command["PlayMode"] = group.PlayMode;
  command["StartTime"] = FieldToUtf8(group.StartTime);
  command["EndTime"] = FieldToUtf8(group.EndTime);
  command["PlayTime"] = group.PlayTime;
  command["PlayDate"] = FieldToUtf8(group.PlayDate);
  if (group.PlayMode == kPlayOnWeekdays && group.PlayDaysCount > 0) {
    command["PlayDays"] = IntArray(group.PlayDays, static_cast<std::size_t>(group.PlayDaysCount));
  }
  Json::Value modals;  // null for a group without modals
  for (int i = 0; i < group.ModalCount; ++i) modals.append(FieldToUtf8(group.ModalList[i]));
  command["ModalList"] = modals;
  return true;
}

}  // namespace

// --- modals ---

VELA_API int Vela_GetCurrModal(int screenGroup, char *modalName) {
  return RunCommand([&](std::string& error) {
    Json::Value reply;
    if (!GetAndParse(ScreenGroupQuery("GetCurrModal", screenGroup), reply)) return false;
    if (!CheckStatusKeepMessage(reply, error)) return false;
    if (modalName) {
      std::memset(modalName, 0, 512);
      Utf8ToAnsi(ReadText(reply, "Modal"), modalName, 512);
    }
    return true;
  });
}

VELA_API int Vela_GetAllModals(int screenGroup, char (**list)[512], int *count) {
  return RunCommand([&](std::string& error) {
    Json::Value reply;
    if (!list || !count || !GetAndParse(ScreenGroupQuery("GetAllModal", screenGroup), reply)) return false;
    if (!CheckStatusKeepMessage(reply, error)) return false;
    CommitTextList(ReadArray(reply, "ModalList"), list, count);
    return true;
  });
}

VELA_API int Vela_SaveModal(int screenGroup, const char *modalName, const char *groupName) {
  return PostModalCommand("SaveModal", screenGroup, {{"ModalName", modalName}, {"GroupName", groupName}});
}

VELA_API int Vela_LoadModal(int screenGroup, const char *modalName) {
  return PostModalCommand("LoadModal", screenGroup, {{"ModalName", modalName}});
}

VELA_API int Vela_RemoveModal(int screenGroup, const char *modalName) {
  return PostModalCommand("RemoveModal", screenGroup, {{"ModalName", modalName}});
}

// --- modal groups ---

VELA_API int Vela_GetAllModalGroup(int screenGroup, S_MODAL_GROUP **list, int *count) {
  return RunCommand([&](std::string& error) {
    Json::Value reply;
    if (!list || !count || !GetAndParse(ScreenGroupQuery("GetAllModalGroup", screenGroup), reply)) return false;
    if (!CheckStatusKeepMessage(reply, error)) return false;
    CommitList(ReadArray(reply, "ModalGroups"), list, count, FillModalGroup);
    return true;
  });
}

VELA_API int Vela_NewModalGroup(int screenGroup, S_MODAL_GROUP group) {
  return RunCommand([&](std::string& error) {
    Json::Value command = NewCommand("NewModalGroup");
    command["ScreenGroup"] = screenGroup;
    return AddGroupMembers(command, group, error) && PostSimpleCommand(command, error);
  });
}

VELA_API int Vela_ModifyModalGroup(int screenGroup, const char *oldGroupName, S_MODAL_GROUP group) {
  return RunCommand([&](std::string& error) {
    Json::Value command = NewCommand("ModifyModalGroup");
    command["ScreenGroup"] = screenGroup;
    command["OldGroupName"] = AnsiToUtf8(oldGroupName);
    return AddGroupMembers(command, group, error) && PostSimpleCommand(command, error);
  });
}

VELA_API int Vela_RemoveModalGroup(int screenGroup, const char *groupName) {
  return PostModalCommand("RemoveModalGroup", screenGroup, {{"GroupName", groupName}});
}

VELA_API int Vela_RemoveModalFromGroup(int screenGroup, const char *groupName, const char *modalName) {
  return PostModalCommand("RemoveModalFromGroup", screenGroup, {{"GroupName", groupName}, {"ModalName", modalName}});
}

VELA_API int Vela_AddModalToGroup(int screenGroup, const char *groupName, const char *modalName) {
  return PostModalCommand("AddModalToGroup", screenGroup, {{"GroupName", groupName}, {"ModalName", modalName}});
}
