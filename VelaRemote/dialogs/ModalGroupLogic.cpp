/*
 * Turns a modal group record into editable dialog fields and back. Init fills `fields` from the
 * private record, the window edits them, and Apply builds a new record from them, replacing the
 * old one only once every check has passed. Init has to run before Apply, otherwise Apply writes
 * the fields' defaults over the record's values. The parse and format functions are inverse pairs,
 * so a time or date written by Apply reads back unchanged at the next Init.
 */
#include "ModalGroupLogic.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <memory>

#include "CModalManager.h"
#include "DialogFields.h"
#include "DialogTexts.h"
#include "GlobalHelpers.h"
#include "LibraryRecords.h"
#include "ModalFiles.h"
#include "ShellServices.h"

namespace {

constexpr unsigned kDefaultGroupText = 166;
constexpr unsigned kNewGroupText = 256;

// `count` numbers of one or more digits each, `separator` between them and
// nothing else around.
bool ParseNumbers(std::wstring_view text, wchar_t separator, int* numbers, int count) {
  std::size_t at = 0;
  for (int i = 0; i < count; ++i) {
    if (i > 0) {
      if (at >= text.size() || text[at] != separator) return false;
      ++at;
    }
    const std::size_t start = at;
    int value = 0;
    // Six digits at most keep the value within 999999, so it cannot overflow an int. A seventh
    // digit is left unread and fails the separator or end check.
    while (at < text.size() && text[at] >= L'0' && text[at] <= L'9' && at - start < 6) {
      value = value * 10 + (text[at] - L'0');
      ++at;
    }
    // A missing number is refused: in "12::30" the second one has no digits.
    if (at == start) return false;
    numbers[i] = value;
  }
  return at == text.size();
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Century years are leap only when divisible by 400: 2000 has 29 days in February, 1900 has 28.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

std::tm LocalTime(std::time_t when) {
  std::tm local{};
  ::localtime_r(&when, &local);
  return local;
}

TimeOfDay TimeOf(const std::tm& local) { return {local.tm_hour, local.tm_min, local.tm_sec}; }
// tm counts years from 1900 and months from 0, so tm_year 126 and tm_mon 1 mean February 2026.
CalendarDate DateOf(const std::tm& local) { return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday}; }

}  // namespace

std::wstring FormatTimeOfDay(const TimeOfDay& time) {
  wchar_t text[32];
  std::swprintf(text, 32, L"%02d:%02d:%02d", time.hour, time.minute, time.second);
  return text;
}

std::wstring FormatCalendarDate(const CalendarDate& date) {
  wchar_t text[32];
  std::swprintf(text, 32, L"%02d-%02d-%04d", date.month, date.day, date.year);
  return text;
}

bool ParseTimeOfDay(std::wstring_view text, TimeOfDay& time) {
  int parts[3];
  // Lower bounds need no check because the parser accepts no sign. On failure `time` is left
  // untouched.
  if (!ParseNumbers(text, L':', parts, 3) || parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return false;
  time = {parts[0], parts[1], parts[2]};
  return true;
}

bool ParseCalendarDate(std::wstring_view text, CalendarDate& date) {
  int parts[3];
  if (!ParseNumbers(text, L'-', parts, 3)) return false;
  const int month = parts[0], day = parts[1], year = parts[2];
  // The month is checked before DaysInMonth, which uses it as an array index. 02-30-2026 fails
  // because that February has 28 days.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return false;
  date = {year, month, day};
  return true;
}

S_MODAL_GROUP NewModalGroupRecord(std::time_t now) {
  S_MODAL_GROUP group;
  // Zeroing supplies the rest of the defaults: play mode 0, no weekdays and no modals. It also
  // leaves no random bytes behind the texts.
  std::memset(&group, 0, sizeof group);
  SetFieldText(group.GroupName, LoadResString(kNewGroupText));
  const std::tm local = LocalTime(now);
  SetFieldText(group.StartTime, FormatTimeOfDay(TimeOf(local)));
  SetFieldText(group.EndTime, FormatTimeOfDay(TimeOf(local)));
  SetFieldText(group.PlayDate, FormatCalendarDate(DateOf(local)));
  group.PlayTime = 10;
  return group;
}

ModalGroupLogic::ModalGroupLogic(const S_MODAL_GROUP& record, int screenGroup, int editFlag)
    : record_(record), screenGroup_(screenGroup), editFlag_(editFlag) {}

void ModalGroupLogic::Init(std::time_t now) {
  const std::tm local = LocalTime(now);
  fields.groupName = FieldText(record_.GroupName);
  // A play mode this dialog does not know plays by hand.
  fields.playMode = record_.PlayMode >= 0 && record_.PlayMode <= 3 ? record_.PlayMode : 0;
  fields.interval = record_.PlayTime;
  // Each of the three values falls back on its own, so one unreadable time does not discard the
  // others.
  if (!ParseTimeOfDay(FieldText(record_.StartTime), fields.startTime)) fields.startTime = TimeOf(local);
  if (!ParseTimeOfDay(FieldText(record_.EndTime), fields.endTime)) fields.endTime = TimeOf(local);
  if (!ParseCalendarDate(FieldText(record_.PlayDate), fields.date)) fields.date = DateOf(local);
  fields.weekdays.fill(false);
  // The stored count is clamped to the seven entries read here, and an index outside 0 to 6 is
  // skipped. A repeated day just sets its flag again.
  for (int i = 0; i < std::clamp(record_.PlayDaysCount, 0, 7); ++i) {
    const int day = record_.PlayDays[i];
    if (day >= 0 && day < 7) fields.weekdays[day] = true;
  }
  fields.modals.clear();
  for (int i = 0; i < std::clamp(record_.ModalCount, 0, CModalManager::kMaxGroupModals); ++i) {
    fields.modals.push_back(FieldText(record_.ModalList[i]));
  }
}

// Compares the record's name, not the edited field, so typing in the dialog does not change the
// answer.
bool ModalGroupLogic::IsNameFixed() const { return FieldText(record_.GroupName) == LoadResString(kDefaultGroupText); }

PlayModeControls ModalGroupLogic::ControlsFor(int playMode) {
  // The values follow the struct's order: weekdays, times, interval, date. Mode 2 therefore
  // enables the date but not the weekdays, and mode 3 the reverse.
  switch (playMode) {
    case 1: return {false, true, true, false};
    case 2: return {false, true, true, true};
    case 3: return {true, true, true, false};
    default: return {false, false, false, false};
  }
}

int ModalGroupLogic::ClampInterval(int seconds) { return std::clamp(seconds, kMinInterval, kMaxInterval); }

std::wstring ModalGroupLogic::SnapshotFolder() const { return LocalModalFolder(screenGroup_); }

std::wstring ModalGroupLogic::ModalNameOfSnapshot(std::wstring_view path) {
  const std::size_t slash = path.find_last_of(L"/\\");
  std::wstring_view name = slash == std::wstring_view::npos ? path : path.substr(slash + 1);
  // The folder is cut off first, so a dot in a folder name does not count. Only the last extension
  // goes: "shots/wall.v2.png" gives "wall.v2".
  const std::size_t dot = name.rfind(L'.');
  return std::wstring(dot == std::wstring_view::npos ? name : name.substr(0, dot));
}

bool ModalGroupLogic::NameTakenByAnotherGroup() const {
  // An edited group may keep its own name.
  if (editFlag_ != 0 && fields.groupName == FieldText(record_.GroupName)) return false;
  // Only the answer matters here; the record and index found are discarded.
  S_MODAL_GROUP found;
  int index = 0;
  return TheModalManager().FindModalGroup(screenGroup_, fields.groupName, found, index);
}

bool ModalGroupLogic::Apply() {
  if (NameTakenByAnotherGroup()) return false;
  if (fields.groupName.empty()) {
    Shell().ShowMessageBox(LoadResString(kNameEmptyText), MessageIcon::Error);
    return false;
  }
  // The record is large: written into a copy on the heap, taken only when every text fits.
  auto group = std::make_unique<S_MODAL_GROUP>(record_);
  if (!FillField(group->GroupName, fields.groupName, L"Modal group name")) return false;
  // Clamping differs from Init's fallback: a mode of 7 set in the fields becomes 3, not 0.
  group->PlayMode = std::clamp(fields.playMode, 0, 3);
  group->PlayTime = ClampInterval(fields.interval);
  SetFieldText(group->StartTime, FormatTimeOfDay(fields.startTime));
  SetFieldText(group->EndTime, FormatTimeOfDay(fields.endTime));
  SetFieldText(group->PlayDate, FormatCalendarDate(fields.date));
  group->PlayDaysCount = 0;
  // The copy still holds the old days, so they are cleared before the chosen ones are packed to
  // the front. Monday, Wednesday and Sunday give 0, 2, 6 and a count of 3.
  std::fill(std::begin(group->PlayDays), std::end(group->PlayDays), 0);
  for (int day = 0; day < 7; ++day) {
    if (fields.weekdays[day]) group->PlayDays[group->PlayDaysCount++] = day;
  }
  group->ModalCount = 0;
  std::memset(group->ModalList, 0, sizeof group->ModalList);
  for (const std::wstring& modal : fields.modals) {
    if (modal.empty()) continue;
    // Tested before writing, so a full list is never indexed past its end; the remaining names are
    // dropped without a message.
    if (group->ModalCount == CModalManager::kMaxGroupModals) break;
    if (!FillField(group->ModalList[group->ModalCount], modal, L"Modals")) return false;
    ++group->ModalCount;
  }
  // The only write to the record, reached after the last check that can fail.
  record_ = *group;
  return true;
}
