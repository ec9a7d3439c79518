// Modals, the window layouts the controller keeps by name per screen group,
// and modal groups, their named and scheduled collections.
#include <algorithm>
#include <cstring>
#include <string>

#include "Envelope.h"
#include "ReplyReaders.h"
#include "VelaDll.h"

using namespace vela;

namespace {

// These two limits must agree with the lengths of PlayDays and ModalList in S_MODAL_GROUP: the
// counts read from a reply are cut to them, and the counts given by a caller are checked against
// them before the arrays are read.
constexpr int kWeekdays = 7;
constexpr int kMostModalsPerGroup = 256;
// The play mode that plays on chosen weekdays.
constexpr int kPlayOnWeekdays = 3;

// "GetCurrModal" with screen group 2 gives "GetCurrModal&ScreenGroup=2".
std::string ScreenGroupQuery(const char* command, int screenGroup) {
  return std::string(command) + "&ScreenGroup=" + std::to_string(screenGroup);
}

// "ScreenGroup" and the names of a modal command, in order.
int PostModalCommand(const char* name, int screenGroup, std::initializer_list<std::pair<const char*, const char*>> texts) {
  // `texts` refers to an array that lives only as long as the caller's full expression, so it has
  // to be used up within this call and never stored.
  return RunCommand([&](std::string& error) {
    Json::Value command = NewCommand(name);
    command["ScreenGroup"] = screenGroup;
    for (const auto& [member, text] : texts) command[member] = AnsiToUtf8(text);
    return PostSimpleCommand(command, error);
  });
}

// One body serves both Json::Value and FlatValue: the reading functions it calls are overloaded
// for the two. A new field must therefore be read with functions that exist for both.
template <class Value>
void FillModalGroup(const Value& element, S_MODAL_GROUP& group) {
  Utf8ToAnsi(ReadTextView(element, "GroupName"), group.GroupName);
  group.PlayMode = ReadInt(element, "PlayMode");
  Utf8ToAnsi(ReadTextView(element, "StartTime"), group.StartTime);
  Utf8ToAnsi(ReadTextView(element, "EndTime"), group.EndTime);
  group.PlayTime = ReadInt(element, "PlayTime");
  Utf8ToAnsi(ReadTextView(element, "PlayDate"), group.PlayDate);
  // Longer lists than the record holds keep their first entries, counted as kept.
  const auto& days = ReadArray(element, "PlayDays");
  // A reply with 9 days gives a count of 7, and ReadIntSlots stops at the end of PlayDays in the
  // same way, so count and slots agree.
  group.PlayDaysCount = static_cast<int>(std::min(ListSize(days), static_cast<unsigned>(kWeekdays)));
  ReadIntSlots(days, group.PlayDays);
  // For a FlatValue, ReadArray returns its children by value; binding them to a const reference
  // keeps them alive to the end of the function.
  const auto& modals = ReadArray(element, "ModalList");
  group.ModalCount = static_cast<int>(std::min(ListSize(modals), static_cast<unsigned>(kMostModalsPerGroup)));
  int i = 0;
  for (const auto& modal : modals) {
    // Tested before the write, as ModalCount was cut above: with 300 modals the loop ends after
    // ModalList[255].
    if (i == group.ModalCount) break;
    Utf8ToAnsi(AsTextView(modal), group.ModalList[i++]);
  }
}

// The status is checked first, so a refused reply leaves `list` and `count` untouched.
template <class Value>
bool ReadModalNamesFrom(const Value& reply, char (**list)[512], int* count, std::string& error) {
  if (!CheckStatusKeepMessage(reply, error)) return false;
  CommitTextList(ReadArray(reply, "ModalList"), list, count);
  return true;
}

template <class Value>
bool ReadModalGroupsFrom(const Value& reply, S_MODAL_GROUP** list, int* count, std::string& error) {
  if (!CheckStatusKeepMessage(reply, error)) return false;
  // The filler is named for the same Value as the reply, since the elements of the list have the
  // reply's type.
  CommitList(ReadArray(reply, "ModalGroups"), list, count, FillModalGroup<Value>);
  return true;
}

// The members of a modal group. A count beyond its record is refused rather
// than read past the record.
bool AddGroupMembers(Json::Value& command, const S_MODAL_GROUP& group, std::string& error) {
  // Checked before any member is added. Only the upper limits need it: a count below zero sends no
  // days and no modals, as the test and the loop below show.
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
  // The days go out for this play mode alone: mode 3 with a count of 2 sends the first two slots,
  // while another mode sends no "PlayDays" whatever the count. The test above zero also keeps the
  // cast to an unsigned size from wrapping.
  if (group.PlayMode == kPlayOnWeekdays && group.PlayDaysCount > 0) {
    command["PlayDays"] = IntArray(group.PlayDays, static_cast<std::size_t>(group.PlayDaysCount));
  }
  // The first append turns this into an array.
  Json::Value modals;  // null for a group without modals
  for (int i = 0; i < group.ModalCount; ++i) modals.append(FieldToUtf8(group.ModalList[i]));
  command["ModalList"] = modals;
  return true;
}

}  // namespace

namespace vela {

// Plain overloads over the templates above, so that callers need only the declarations. The
// generic lambdas given to ReadReply pick one by the type of the reply they are called with.
bool ReadModalNames(const Json::Value& reply, char (**list)[512], int* count, std::string& error) {
  return ReadModalNamesFrom(reply, list, count, error);
}
bool ReadModalNames(const FlatValue& reply, char (**list)[512], int* count, std::string& error) {
  return ReadModalNamesFrom(reply, list, count, error);
}
bool ReadModalGroups(const Json::Value& reply, S_MODAL_GROUP** list, int* count, std::string& error) {
  return ReadModalGroupsFrom(reply, list, count, error);
}
bool ReadModalGroups(const FlatValue& reply, S_MODAL_GROUP** list, int* count, std::string& error) {
  return ReadModalGroupsFrom(reply, list, count, error);
}

}  // namespace vela

// --- modals ---

VELA_API int Vela_GetCurrModal(int screenGroup, char *modalName) {
  return RunCommand([&](std::string& error) {
    Json::Value reply;
    if (!GetAndParse(ScreenGroupQuery("GetCurrModal", screenGroup), reply)) return false;
    if (!CheckStatusKeepMessage(reply, error)) return false;
    // The caller's buffer must hold 512 bytes. It is cleared only after the status is accepted, so
    // a failure leaves the former name in place; a null buffer just reports the outcome.
    if (modalName) {
      std::memset(modalName, 0, 512);
      Utf8ToAnsi(ReadText(reply, "Modal"), modalName, 512);
    }
    return true;
  });
}

// The lists of modals and of groups are read flat where the flat reader
// takes them: a large controller lists hundreds of modals in each.
VELA_API int Vela_GetAllModals(int screenGroup, char (**list)[512], int *count) {
  return RunCommand([&](std::string& error) {
    std::string_view body;
    // Null pointers are refused before the request is made, unlike the null buffer of
    // Vela_GetCurrModal.
    if (!list || !count || !GetReply(ScreenGroupQuery("GetAllModal", screenGroup), body)) return false;
    // `body` is a view, and flat texts point into it, so the names have to be copied out within
    // this call.
    return ReadReply(body, [&](const auto& reply) { return ReadModalNames(reply, list, count, error); });
  });
}

// Takes the modal before the group, while Vela_AddModalToGroup and Vela_RemoveModalFromGroup take
// the group first. Both are const char*, so the compiler does not notice a swap.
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
    std::string_view body;
    if (!list || !count || !GetReply(ScreenGroupQuery("GetAllModalGroup", screenGroup), body)) return false;
    return ReadReply(body, [&](const auto& reply) { return ReadModalGroups(reply, list, count, error); });
  });
}

VELA_API int Vela_NewModalGroup(int screenGroup, S_MODAL_GROUP group) {
  return RunCommand([&](std::string& error) {
    Json::Value command = NewCommand("NewModalGroup");
    command["ScreenGroup"] = screenGroup;
    // The && keeps a refused group from being posted; `error` then holds the text set by
    // AddGroupMembers.
    return AddGroupMembers(command, group, error) && PostSimpleCommand(command, error);
  });
}

// Sends two names, "OldGroupName" from the argument and "GroupName" from the record, so the two
// can differ. The record is sent whole, not just what changed.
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
