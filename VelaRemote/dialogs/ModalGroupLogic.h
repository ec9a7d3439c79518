// What the modal-group dialog does without its window: the fields it starts
// with from a modal group record, which controls each play mode uses, the
// switching interval kept within its range, the modal names its list takes
// from chosen snapshot files, and the record OK writes back.
//
// Times are written "%H:%M:%S" and the date "%m-%d-%Y" whatever the user's
// locale, and read back in those same forms. The weekdays are stored as the
// controller reads them: the indexes (0 Monday to 6 Sunday) of the days
// chosen, their number in PlayDaysCount.
#pragma once

#include <array>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "VelaDll.h"

struct TimeOfDay {
  int hour = 0, minute = 0, second = 0;
  bool operator==(const TimeOfDay&) const = default;
};

struct CalendarDate {
  int year = 1970, month = 1, day = 1;  // month 1-12
  bool operator==(const CalendarDate&) const = default;
};

// The dialog's fields.
struct ModalGroupFields {
  std::wstring groupName;
  int playMode = 0;  // 0 Manual, 1 Everyday, 2 Date, 3 Weekday
  CalendarDate date;
  TimeOfDay startTime, endTime;
  int interval = 10;                 // seconds each modal stays
  std::array<bool, 7> weekdays{};    // Monday first
  std::vector<std::wstring> modals;  // the modal list, in its order
};

// The controls a play mode uses; the others are disabled.
struct PlayModeControls {
  bool weekdays, times, interval, date;
};

class ModalGroupLogic {
 public:
  static constexpr int kMinInterval = 5;
  static constexpr int kMaxInterval = 1000;

  // `editFlag` 0 creates a new group; any other value edits the group the
  // record names. `screenGroup` is 0-based.
  ModalGroupLogic(const S_MODAL_GROUP& record, int screenGroup, int editFlag);

  // The fields from the record. A time or date that does not read in its
  // stored form starts as the time or the day `now` (local time).
  void Init(std::time_t now = std::time(nullptr));

  // The default group keeps its name: its name field is disabled.
  bool IsNameFixed() const;

  static PlayModeControls ControlsFor(int playMode);
  static int ClampInterval(int seconds);

  // Where the list's file choosers open: the screen group's modal folder.
  std::wstring SnapshotFolder() const;
  // The modal a snapshot file belongs to: its name without folder and extension.
  static std::wstring ModalNameOfSnapshot(std::wstring_view path);

  // OK. False, with the record unchanged, when a new group's name (or an
  // edited group's new name) belongs to another group of the screen group
  // already (nothing is shown: the dialog just stays), when the name is empty,
  // or when a text does not fit its field (the field is named in a message).
  // At most 256 modal names are kept; empty ones are dropped.
  bool Apply();

  // The record given, or after Apply the one written.
  const S_MODAL_GROUP& Record() const { return record_; }
  int ScreenGroup() const { return screenGroup_; }

  ModalGroupFields fields;

 private:
  bool NameTakenByAnotherGroup() const;

  S_MODAL_GROUP record_;
  int screenGroup_;
  int editFlag_;
};

// The record a new modal group starts with ("Add group" of the save dialog and
// the modal viewer): named "New group", played by hand, times and date of
// `now` (local time), 10 seconds a modal, no weekdays and no modals.
S_MODAL_GROUP NewModalGroupRecord(std::time_t now = std::time(nullptr));

// "%H:%M:%S" and "%m-%d-%Y", and back; false for a text not in that form or
// out of range (25:00:00, 02-30-2026).
std::wstring FormatTimeOfDay(const TimeOfDay& time);
std::wstring FormatCalendarDate(const CalendarDate& date);
bool ParseTimeOfDay(std::wstring_view text, TimeOfDay& time);
bool ParseCalendarDate(std::wstring_view text, CalendarDate& date);
