/*
 * Edits a modal group: its name, play mode, date, weekdays, times, switch interval and list of
 * modals. ModalGroupLogic holds the values; FieldsToControls and ControlsToFields copy them each
 * way, converting dates and times between the logic's types and those of wx. The play mode decides
 * which of the timing controls can be used. OK clamps the interval, collects the controls and
 * closes only if the logic applies them.
 */
#include "CDialogModalGroupManager.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/datectrl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timectrl.h>

#include "DialogFields.h"
#include "DialogLayout.h"
#include "VSListBoxEx.h"

namespace {

// The position of a label is the play mode's number, which also serves as the index into
// playModes_ and as the offset from IDC_MANUAL, so the order must not change.
const wchar_t* const kPlayModeLabels[] = {L"Manual", L"Everyday", L"Date", L"Weekday"};
// Days count from Monday as 0, in step with the weekdays array of the fields. wxDateTime starts
// its week on Sunday, so its day numbers do not fit here.
const wchar_t* const kWeekdayLabels[] = {L"Monday", L"Tuesday",  L"Wednesday", L"Thursday",
                                         L"Friday", L"Saturday", L"Sunday"};

wxDateTime DateValue(const CalendarDate& date) {
  // CalendarDate counts months from 1 and wxDateTime from 0, so March goes in as 2; DateOf adds
  // the 1 back.
  return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(date.day), static_cast<wxDateTime::Month>(date.month - 1),
                    date.year);
}

CalendarDate DateOf(const wxDateTime& value) {
  return {value.GetYear(), static_cast<int>(value.GetMonth()) + 1, value.GetDay()};
}

void SetTime(wxTimePickerCtrl* picker, const TimeOfDay& time) { picker->SetTime(time.hour, time.minute, time.second); }

TimeOfDay TimeOf(const wxTimePickerCtrl* picker) {
  TimeOfDay time;
  picker->GetTime(&time.hour, &time.minute, &time.second);
  return time;
}

}  // namespace

CDialogModalGroupManager::CDialogModalGroupManager(S_MODAL_GROUP group, int screenGroup, int editFlag, wxWindow* parent)
    : VelaDialog(parent, IDD, "Modal group attribute"), logic_(group, screenGroup, editFlag) {
  DialogLayout layout(this);
  name_ = layout.Edit(IDC_NAME);
  for (int mode = 0; mode < 4; ++mode)
    playModes_[mode] = layout.Radio(IDC_MANUAL + mode, kPlayModeLabels[mode], mode == 0);
  date_ = new wxDatePickerCtrl(this, IDC_DATE, wxDefaultDateTime, wxDefaultPosition, wxDefaultSize,
                               wxDP_DROPDOWN | wxDP_SHOWCENTURY);
  // The control ids are counted up from IDC_MONDAY, so the seven day ids have to be consecutive.
  for (int day = 0; day < 7; ++day) weekdays_[day] = layout.Check(IDC_MONDAY + day, kWeekdayLabels[day]);
  startTime_ = new wxTimePickerCtrl(this, IDC_START_TIME);
  endTime_ = new wxTimePickerCtrl(this, IDC_END_TIME);
  interval_ = layout.NumberEdit(IDC_INTERVAL);
  modals_ = new VSListBoxEx(this, IDC_MODAL_LIST, "Modals");
  modals_->SetMinSize(wxSize(FromDIP(360), FromDIP(180)));
  modals_->SetSnapshotFolder(logic_.SnapshotFolder());

  layout.Row("Modal group name:", {name_});
  auto* playModes = new wxBoxSizer(wxHORIZONTAL);
  for (wxRadioButton* mode : playModes_) playModes->Add(mode, 0, wxRIGHT, FromDIP(12));
  auto* weekdays = new wxGridSizer(4, wxSize(FromDIP(12), FromDIP(6)));
  for (wxCheckBox* day : weekdays_) weekdays->Add(day);
  layout.Row("Play mode:", playModes);
  layout.Row("Play date:", {date_});
  layout.Row("Weekdays:", weekdays);
  layout.Row("Start play time:", {startTime_});
  layout.Row("End play time:", {endTime_});
  layout.Row("Switch modal time:", {interval_, new wxStaticText(this, wxID_ANY, InLanguage("seconds"))});
  layout.Wide(modals_, 1);
  layout.Buttons({layout.Button(wxID_OK, "OK"), layout.Button(wxID_CANCEL, "Cancel")});
  layout.Finish();

  for (int mode = 0; mode < 4; ++mode) {
    playModes_[mode]->Bind(wxEVT_RADIOBUTTON, [this, mode](wxCommandEvent&) { EnableForPlayMode(mode); });
  }
  // Clamped once the user is done typing: clamping each keystroke would turn the "1" of "10" into "5".
  interval_->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
    ClampInterval();
    // Skipping lets the native control handle the loss of focus as well.
    event.Skip();
  });
  Bind(wxEVT_BUTTON, &CDialogModalGroupManager::OnOK, this, wxID_OK);
}

void CDialogModalGroupManager::InitControls() {
  // Init comes first because both the fields and the answer on the fixed name are read after it.
  logic_.Init();
  FieldsToControls();
  name_->Enable(!logic_.IsNameFixed());
}

void CDialogModalGroupManager::FieldsToControls() {
  const ModalGroupFields& fields = logic_.fields;
  name_->ChangeValue(fields.groupName);
  // The mode is used directly as an index and must lie between 0 and 3.
  playModes_[fields.playMode]->SetValue(true);
  date_->SetValue(DateValue(fields.date));
  for (int day = 0; day < 7; ++day) weekdays_[day]->SetValue(fields.weekdays[day]);
  SetTime(startTime_, fields.startTime);
  SetTime(endTime_, fields.endTime);
  interval_->ChangeValue(wxString::Format("%d", fields.interval));
  modals_->SetItems(fields.modals);
  // Setting a radio button from code sends no event, so the bound handler does not run and the
  // controls have to be enabled here.
  EnableForPlayMode(fields.playMode);
}

void CDialogModalGroupManager::ControlsToFields() {
  ModalGroupFields& fields = logic_.fields;
  fields.groupName = ControlText(name_);
  for (int mode = 0; mode < 4; ++mode) {
    // If no button were set, the field would keep its earlier mode.
    if (playModes_[mode]->GetValue()) fields.playMode = mode;
  }
  fields.date = DateOf(date_->GetValue());
  for (int day = 0; day < 7; ++day) fields.weekdays[day] = weekdays_[day]->GetValue();
  fields.startTime = TimeOf(startTime_);
  fields.endTime = TimeOf(endTime_);
  fields.interval = NumberFieldValue(ControlText(interval_));
  fields.modals = modals_->GetItems();
}

void CDialogModalGroupManager::EnableForPlayMode(int playMode) {
  // The logic alone decides what each mode uses. Disabled controls keep their values, and
  // ControlsToFields still reads them.
  const PlayModeControls controls = ModalGroupLogic::ControlsFor(playMode);
  for (wxCheckBox* day : weekdays_) day->Enable(controls.weekdays);
  startTime_->Enable(controls.times);
  endTime_->Enable(controls.times);
  interval_->Enable(controls.interval);
  date_->Enable(controls.date);
}

void CDialogModalGroupManager::ClampInterval() {
  const int seconds = ModalGroupLogic::ClampInterval(NumberFieldValue(ControlText(interval_)));
  // ChangeValue sends no text event, so the correction is not taken for typing.
  interval_->ChangeValue(wxString::Format("%d", seconds));
}

void CDialogModalGroupManager::OnOK(wxCommandEvent&) {
  // Enter can trigger OK while the interval field still has the focus, so its focus handler may
  // not have run. Clamping must precede ControlsToFields, which reads the number from the field.
  ClampInterval();
  ControlsToFields();
  if (logic_.Apply()) Finish(wxID_OK);
}
