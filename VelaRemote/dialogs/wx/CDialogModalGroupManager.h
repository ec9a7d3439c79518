// The modal-group dialog ("Modal group attribute"): a modal group's name, play
// mode, date, weekdays, start and end time, switching interval and modal
// list. It stores nothing: after OK the caller reads the record it wrote.
#pragma once

#include "ModalGroupLogic.h"
#include "VelaDialog.h"

class VSListBoxEx;
class wxCheckBox;
class wxDatePickerCtrl;
class wxRadioButton;
class wxTextCtrl;
class wxTimePickerCtrl;

class CDialogModalGroupManager : public VelaDialog {
 public:
  enum {
    IDD = 501,
    IDC_NAME = 1050,
    IDC_MANUAL = 1051,  // the play-mode buttons, one after the other
    IDC_EVERYDAY = 1052,
    IDC_DATE_MODE = 1053,
    IDC_WEEKDAY_MODE = 1054,
    IDC_DATE = 1055,
    IDC_MONDAY = 1056,  // the weekday boxes, Monday to Sunday
    IDC_SUNDAY = 1062,
    IDC_START_TIME = 1063,
    IDC_END_TIME = 1064,
    IDC_MODAL_LIST = 1065,
    IDC_INTERVAL = 1095,
  };

  // `editFlag` 0 creates a new group, any other value edits the record's
  // group; `screenGroup` is 0-based.
  CDialogModalGroupManager(S_MODAL_GROUP group, int screenGroup, int editFlag, wxWindow* parent);

  // The record given; after OK, the one written.
  const S_MODAL_GROUP& GetRecord() const { return logic_.Record(); }
  VSListBoxEx* GetModalList() { return modals_; }

 private:
  void InitControls() override;
  void FieldsToControls();
  void ControlsToFields();
  void EnableForPlayMode(int playMode);
  void ClampInterval();
  void OnOK(wxCommandEvent& event);

  ModalGroupLogic logic_;
  wxTextCtrl* name_;
  wxRadioButton* playModes_[4];
  wxDatePickerCtrl* date_;
  wxCheckBox* weekdays_[7];
  wxTimePickerCtrl* startTime_;
  wxTimePickerCtrl* endTime_;
  wxTextCtrl* interval_;
  VSListBoxEx* modals_;
};
