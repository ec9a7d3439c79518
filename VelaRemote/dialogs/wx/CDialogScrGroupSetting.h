// The settings page of one screen group, a child window of the screen
// settings dialog's tabs: the group's name and enable box, and for each of
// its four screens the enable box, video mode, displays, split and borders;
// "Port set" and "Custom resolution set" open their dialogs. It takes the
// group's settings from the controller when it is made (left empty and
// disabled when it cannot) and hands them back through CollectSettings.
#pragma once

#include <array>

#include <wx/panel.h>

#include "ScrGroupSettingLogic.h"

class wxCheckBox;
class wxChoice;
class wxSpinButton;
class wxTextCtrl;

class CDialogScrGroupSetting : public wxPanel {
 public:
  enum {
    IDD = 319,
    IDC_MAIN_MODE = 1001,
    IDC_MAIN_ROWS = 1002,
    IDC_MAIN_COLS = 1003,
    IDC_LOG_ROWS = 1004,
    IDC_LOG_COLS = 1005,
    IDC_BACK_MODE = 1006,
    IDC_BACK_ROWS = 1007,
    IDC_BACK_COLS = 1008,
    IDC_LEFT_MODE = 1010,
    IDC_MAIN_UP_DOWN = 1011,
    IDC_RIGHT_MODE = 1013,
    IDC_RIGHT_ROWS = 1016,
    IDC_BACK_UP_DOWN = 1017,
    IDC_PORT_SET = 1018,
    IDC_ENABLE_GROUP = 1020,
    IDC_RIGHT_COLS = 1022,
    IDC_ENABLE_BACK = 1024,
    IDC_ENABLE_LEFT = 1025,
    IDC_LEFT_ROWS = 1027,
    IDC_MAIN_LEFT_RIGHT = 1029,
    IDC_LEFT_COLS = 1033,
    IDC_BACK_LEFT_RIGHT = 1035,
    IDC_ENABLE_RIGHT = 1037,
    IDC_NAME = 1048,
    IDC_MAIN_UP_DOWN_SPIN = 1152,
    IDC_MAIN_LEFT_RIGHT_SPIN = 1153,
    IDC_BACK_UP_DOWN_SPIN = 1154,
    IDC_BACK_LEFT_RIGHT_SPIN = 1155,
    IDC_CUSTOM_SET = 1190,
  };

  CDialogScrGroupSetting(int group, wxWindow* parent);

  // Writes the page's values into `record`; see ScrGroupSettingLogic.
  int CollectSettings(S_SCREEN_PARA& record, int& changed);
  bool IsLoaded() const { return logic_.IsLoaded(); }

 private:
  // One of the four border edits with its up-down control and the field it shows.
  struct Border {
    wxTextCtrl* edit;
    wxSpinButton* spin;
    int ScreenGroupFields::*field;
  };

  void MakeControls();
  void FillControls();
  void ShowBorders();
  void UpdateStates();
  void OnEnable(int screen, wxCheckBox* box);
  void OnMode(int screen, wxChoice* box);
  void OnPortSet(wxCommandEvent& event);
  void OnCustomSet(wxCommandEvent& event);

  ScrGroupSettingLogic logic_;
  wxTextCtrl* name_ = nullptr;
  std::array<wxCheckBox*, kScreenKinds> enable_{};
  std::array<wxChoice*, kScreenKinds> mode_{};
  std::array<wxChoice*, kScreenKinds> rows_{};
  std::array<wxChoice*, kScreenKinds> cols_{};
  wxChoice* logRows_ = nullptr;
  wxChoice* logCols_ = nullptr;
  std::array<Border, 4> borders_{};
  wxWindow* portSet_ = nullptr;
  wxWindow* customSet_ = nullptr;
};
