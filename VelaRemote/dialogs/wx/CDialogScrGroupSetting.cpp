/*
 * Builds the settings page of one screen group and ties its controls to the fields held by the
 * logic object. The controls are made first and filled once the logic has loaded. Count boxes,
 * borders and the name write straight into the fields, while a change of an enable box or a mode
 * is also reported to the logic, after which the page is refreshed from it. The arrays for enable,
 * mode, rows and columns share one index: 0 main, 1 back, 2 left, 3 right. CollectSettings finally
 * lets the logic write the result into the caller's record.
 */
#include "CDialogScrGroupSetting.h"

#include <algorithm>
#include <optional>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "CDialogCustomSet.h"
#include "CDialogSetVoMap.h"
#include "DialogFields.h"
#include "DialogLayout.h"
#include "DialogTexts.h"
#include "VelaDialog.h"

namespace {

// The dialogs the page opens belong to the dialog the page is in, which
// stays under them.
std::optional<OutputMaps> RunMapDialog(const VoMapRequest& request, wxWindow* owner) {
  // Returns the edited maps on OK and nullopt for any other way of closing, so a cancelled dialog
  // can be told from maps left unchanged. The result is built before the dialog on the stack is
  // destroyed.
  CDialogSetVoMap dialog(request, owner);
  if (dialog.DoModal() != wxID_OK) return std::nullopt;
  return dialog.GetMaps();
}

// Reports only whether OK was pressed; unlike the map dialog, it passes no values back here.
bool RunCustomDialog(int group, int rows, int cols, wxWindow* owner) {
  CDialogCustomSet dialog(group, rows, cols, owner);
  return dialog.DoModal() == wxID_OK;
}

// Lists the numbers from 1 to `most`, so the entry at index i stands for i + 1. SelectCount and
// the count boxes' handlers both depend on this offset.
wxArrayString Numbers(int most) {
  wxArrayString numbers;
  for (int n = 1; n <= most; ++n) numbers.Add(wxString::Format("%d", n));
  return numbers;
}

// A count box shows the number; one it does not list shows no selection.
void SelectCount(wxChoice* box, int value) {
  // In a box of 4 entries the value 3 selects index 2, while 0 and 5 clear the selection. The
  // range test comes first because an index outside the list is not valid for SetSelection.
  box->SetSelection(value >= 1 && value <= static_cast<int>(box->GetCount()) ? value - 1 : wxNOT_FOUND);
}

// The mode boxes are filled in the order of kOfferedModes, so a mode's position there is also its
// index in the box. A mode that is not offered clears the selection, and the field itself keeps
// its value.
void SelectMode(wxChoice* box, int mode) {
  const auto& modes = ScrGroupSettingLogic::kOfferedModes;
  const auto found = std::find(modes.begin(), modes.end(), mode);
  box->SetSelection(found == modes.end() ? wxNOT_FOUND : static_cast<int>(found - modes.begin()));
}

}  // namespace

// The controls must exist before the settings are loaded, because both outcomes work on them:
// success fills them, failure disables them.
CDialogScrGroupSetting::CDialogScrGroupSetting(int group, wxWindow* parent) : wxPanel(parent, IDD), logic_(group) {
  MakeControls();
  if (logic_.Init()) {
    FillControls();
  } else {
    // Nothing to show or change: the page stays empty.
    for (wxWindow* child : GetChildren()) child->Disable();
  }
}

// Creates the controls, binds their events and lays them out: a line for the whole group, then a
// two by two grid with the main and back screens above the left and right ones. The handlers keep
// `this` or addresses inside logic_.fields, so they depend on the page staying where it is in
// memory.
void CDialogScrGroupSetting::MakeControls() {
  ScreenGroupFields& fields = logic_.fields;
  wxArrayString modeNames;
  for (const int mode : ScrGroupSettingLogic::kOfferedModes) modeNames.Add(ScrGroupSettingLogic::ModeName(mode));
  const auto modeBox = [&](int id) { return new wxChoice(this, id, wxDefaultPosition, wxDefaultSize, modeNames); };
  const auto countBox = [&](int id, int most, int* field) {
    auto* box = new wxChoice(this, id, wxDefaultPosition, wxDefaultSize, Numbers(most));
    // The handler keeps the field's address by value, so it outlives this function. Picking the
    // third entry gives selection 2 and stores 3.
    box->Bind(wxEVT_CHOICE, [field](wxCommandEvent& event) { *field = event.GetSelection() + 1; });
    return box;
  };
  const auto label = [this](const wxString& text) { return new wxStaticText(this, wxID_ANY, InLanguage(text)); };
  const auto pair = [&](wxWindow* row, wxWindow* col) {
    auto* line = new wxBoxSizer(wxHORIZONTAL);
    line->Add(label(wxString(LoadResString(kRowText))), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, kDialogGap);
    line->Add(row, 1, wxRIGHT, 2 * kDialogGap);
    line->Add(label(wxString(LoadResString(kColText))), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, kDialogGap);
    line->Add(col, 1);
    return line;
  };
  // Makes a border edit with its up-down control. The member pointer names the field they stand
  // for, so the same code serves all four borders here and in ShowBorders.
  const auto border = [&](int editId, int spinId, int ScreenGroupFields::*field) {
    Border made{new wxTextCtrl(this, editId, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_READONLY),
                new wxSpinButton(this, spinId, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL), field};
    made.spin->SetRange(0, ScrGroupSettingLogic::kBorderMax);
    // `made` is captured by value because the local one is gone when the event comes; the copy
    // holds only pointers to the controls and the field's member pointer.
    made.spin->Bind(wxEVT_SPIN, [this, made](wxSpinEvent& event) {
      logic_.fields.*made.field = event.GetPosition();
      made.edit->ChangeValue(wxString::Format("%d", event.GetPosition()));
    });
    // Nothing beyond the up-down control's range stands in the edit.
    made.edit->Bind(wxEVT_TEXT, [made](wxCommandEvent&) {
      // ChangeValue sends no text event, unlike SetValue, so correcting the text does not call
      // this handler again.
      if (NumberFieldValue(ControlText(made.edit)) > ScrGroupSettingLogic::kBorderMax) {
        made.edit->ChangeValue(wxString::Format("%d", ScrGroupSettingLogic::kBorderMax));
      }
    });
    return made;
  };
  const auto borderLine = [](const Border& made) {
    auto* line = new wxBoxSizer(wxHORIZONTAL);
    line->Add(made.edit, 1, wxALIGN_CENTER_VERTICAL);
    line->Add(made.spin, 0, wxALIGN_CENTER_VERTICAL);
    return line;
  };
  const auto form = [] {
    auto* grid = new wxFlexGridSizer(2, kDialogGap, kDialogGap);
    // Only the second column grows, so the labels keep their width and extra room goes to the
    // controls.
    grid->AddGrowableCol(1);
    return grid;
  };
  // A label and a control or a line of controls.
  const auto addRow = [&](wxFlexGridSizer* grid, const wxString& text, auto* control) {
    grid->Add(label(text), 0, wxALIGN_CENTER_VERTICAL);
    // wxSizer::Add has separate overloads for windows and sizers; the auto parameter lets the
    // compiler pick the one that fits each call.
    grid->Add(control, 1, wxEXPAND);
  };

  // Slot 0 is the switch of the whole group and stands at the top of the page; slots 1 to 3 go
  // into the boxes of their own screens.
  enable_[0] = new wxCheckBox(this, IDC_ENABLE_GROUP, InLanguage("Enable screen group"));
  enable_[1] = new wxCheckBox(this, IDC_ENABLE_BACK, InLanguage("Enable backdisplay screen"));
  enable_[2] = new wxCheckBox(this, IDC_ENABLE_LEFT, InLanguage("Enable left independent screen"));
  enable_[3] = new wxCheckBox(this, IDC_ENABLE_RIGHT, InLanguage("Enable right independent screen"));
  name_ = new wxTextCtrl(this, IDC_NAME);
  name_->SetMinSize(wxSize(FromDIP(200), -1));
  mode_ = {modeBox(IDC_MAIN_MODE), modeBox(IDC_BACK_MODE), modeBox(IDC_LEFT_MODE), modeBox(IDC_RIGHT_MODE)};
  // Each box must be given the field slot of its own array index, since it writes through this
  // address while FillControls reads by index. The main screen has limits of its own; the other
  // three share theirs.
  rows_ = {countBox(IDC_MAIN_ROWS, ScrGroupSettingLogic::kMainCountMax, &fields.phyRows[0]),
           countBox(IDC_BACK_ROWS, ScrGroupSettingLogic::kOtherRowsMax, &fields.phyRows[1]),
           countBox(IDC_LEFT_ROWS, ScrGroupSettingLogic::kOtherRowsMax, &fields.phyRows[2]),
           countBox(IDC_RIGHT_ROWS, ScrGroupSettingLogic::kOtherRowsMax, &fields.phyRows[3])};
  cols_ = {countBox(IDC_MAIN_COLS, ScrGroupSettingLogic::kMainCountMax, &fields.phyCols[0]),
           countBox(IDC_BACK_COLS, ScrGroupSettingLogic::kOtherColsMax, &fields.phyCols[1]),
           countBox(IDC_LEFT_COLS, ScrGroupSettingLogic::kOtherColsMax, &fields.phyCols[2]),
           countBox(IDC_RIGHT_COLS, ScrGroupSettingLogic::kOtherColsMax, &fields.phyCols[3])};
  logRows_ = countBox(IDC_LOG_ROWS, ScrGroupSettingLogic::kLogRowsMax, &fields.logRows);
  logCols_ = countBox(IDC_LOG_COLS, ScrGroupSettingLogic::kLogColsMax, &fields.logCols);
  // UpdateStates relies on this order: the first two borders belong to the main screen, the last
  // two to the back screen, each pair with up-down before left-right.
  borders_ = {border(IDC_MAIN_UP_DOWN, IDC_MAIN_UP_DOWN_SPIN, &ScreenGroupFields::mainUpDown),
              border(IDC_MAIN_LEFT_RIGHT, IDC_MAIN_LEFT_RIGHT_SPIN, &ScreenGroupFields::mainLeftRight),
              border(IDC_BACK_UP_DOWN, IDC_BACK_UP_DOWN_SPIN, &ScreenGroupFields::backUpDown),
              border(IDC_BACK_LEFT_RIGHT, IDC_BACK_LEFT_RIGHT_SPIN, &ScreenGroupFields::backLeftRight)};
  portSet_ = new wxButton(this, IDC_PORT_SET, InLanguage("Port set"));
  customSet_ = new wxButton(this, IDC_CUSTOM_SET, InLanguage("Custom resolution set"));

  // The index is captured by value, so each handler keeps its own screen number after the loop has
  // moved on.
  for (int s = 0; s < kScreenKinds; ++s) {
    enable_[s]->Bind(wxEVT_CHECKBOX, [this, s](wxCommandEvent&) { OnEnable(s, enable_[s]); });
    mode_[s]->Bind(wxEVT_CHOICE, [this, s](wxCommandEvent&) { OnMode(s, mode_[s]); });
  }
  name_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { logic_.fields.name = ControlText(name_); });
  portSet_->Bind(wxEVT_BUTTON, &CDialogScrGroupSetting::OnPortSet, this);
  customSet_->Bind(wxEVT_BUTTON, &CDialogScrGroupSetting::OnCustomSet, this);

  auto* top = new wxBoxSizer(wxHORIZONTAL);
  top->Add(enable_[0], 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4 * kDialogGap);
  top->Add(label("Name:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, kDialogGap);
  top->Add(name_, 1, wxALIGN_CENTER_VERTICAL);

  auto* mainForm = form();
  addRow(mainForm, "Screen resolution:", mode_[0]);
  addRow(mainForm, "Physical screen:", pair(rows_[0], cols_[0]));
  addRow(mainForm, "Logical screen:", pair(logRows_, logCols_));
  addRow(mainForm, "Up down border adjust:", borderLine(borders_[0]));
  addRow(mainForm, "Left right border adjust:", borderLine(borders_[1]));
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(portSet_, 0, wxRIGHT, kDialogGap);
  buttons->Add(customSet_);
  auto* mainBox = new wxStaticBoxSizer(wxVERTICAL, this, ScreenKindName(0));
  mainBox->Add(mainForm, 0, wxEXPAND | wxALL, kDialogGap);
  mainBox->Add(buttons, 0, wxALL, kDialogGap);

  auto* backForm = form();
  addRow(backForm, "Screen resolution:", mode_[1]);
  addRow(backForm, "Physical screen:", pair(rows_[1], cols_[1]));
  addRow(backForm, "Up down border adjust:", borderLine(borders_[2]));
  addRow(backForm, "Left right border adjust:", borderLine(borders_[3]));
  auto* backBox = new wxStaticBoxSizer(wxVERTICAL, this, ScreenKindName(1));
  backBox->Add(enable_[1], 0, wxALL, kDialogGap);
  backBox->Add(backForm, 0, wxEXPAND | wxALL, kDialogGap);

  // The left and right screens share one layout, which has neither borders nor a logical split.
  const auto independentBox = [&](int s) {
    auto* independentForm = form();
    addRow(independentForm, "Screen resolution:", mode_[s]);
    addRow(independentForm, "Screen rows:", rows_[s]);
    addRow(independentForm, "Screen cols:", cols_[s]);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, ScreenKindName(s));
    box->Add(enable_[s], 0, wxALL, kDialogGap);
    box->Add(independentForm, 0, wxEXPAND | wxALL, kDialogGap);
    return box;
  };

  auto* screens = new wxFlexGridSizer(2, 2 * kDialogGap, 2 * kDialogGap);
  screens->AddGrowableCol(0);
  screens->AddGrowableCol(1);
  screens->Add(mainBox, 1, wxEXPAND);
  screens->Add(backBox, 1, wxEXPAND);
  screens->Add(independentBox(2), 1, wxEXPAND);
  screens->Add(independentBox(3), 1, wxEXPAND);

  auto* page = new wxBoxSizer(wxVERTICAL);
  page->Add(top, 0, wxEXPAND | wxALL, 2 * kDialogGap);
  page->Add(screens, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 2 * kDialogGap);
  SetSizerAndFit(page);
}

// Copies the loaded fields into the controls. ChangeValue, the check box's SetValue and the
// choice's SetSelection send no events, so filling these does not run their handlers and write the
// fields back.
void CDialogScrGroupSetting::FillControls() {
  const ScreenGroupFields& fields = logic_.fields;
  name_->ChangeValue(fields.name);
  for (int s = 0; s < kScreenKinds; ++s) {
    enable_[s]->SetValue(fields.enable[s] != 0);
    SelectMode(mode_[s], fields.mode[s]);
    SelectCount(rows_[s], fields.phyRows[s]);
    SelectCount(cols_[s], fields.phyCols[s]);
  }
  SelectCount(logRows_, fields.logRows);
  SelectCount(logCols_, fields.logCols);
  ShowBorders();
  UpdateStates();
}

// Sets the up-down control together with its edit, so the next click on an arrow starts from the
// number shown. It also runs after a mode change, when the logic may have altered the border
// fields.
void CDialogScrGroupSetting::ShowBorders() {
  for (const Border& border : borders_) {
    const int value = logic_.fields.*border.field;
    border.spin->SetValue(value);
    border.edit->ChangeValue(wxString::Format("%d", value));
  }
}

// Works out the state of every control afresh from the logic, so the result does not depend on the
// order of the user's clicks. The group's own box stays enabled, or a group once switched off
// could not be switched on again.
void CDialogScrGroupSetting::UpdateStates() {
  enable_[0]->Enable();
  for (int s = 1; s < kScreenKinds; ++s) enable_[s]->Enable(logic_.IsScreenBoxEnabled(s));
  for (int s = 0; s < kScreenKinds; ++s) {
    const bool on = logic_.AreScreenControlsEnabled(s);
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (wxWindow* control :
         {static_cast<wxWindow*>(mode_[s]), static_cast<wxWindow*>(rows_[s]), static_cast<wxWindow*>(cols_[s])}) {
      control->Enable(on);
    }
  }
  const bool mainOn = logic_.AreScreenControlsEnabled(0);
  for (wxWindow* control :
       {static_cast<wxWindow*>(logRows_), static_cast<wxWindow*>(logCols_), static_cast<wxWindow*>(name_), portSet_}) {
    control->Enable(mainOn);
  }
  // Index b is a main screen border and b + 2 the same border of the back screen: 0 pairs with 2
  // for up-down, 1 with 3 for left-right.
  for (int b = 0; b < 2; ++b) {
    borders_[b].edit->Enable(logic_.AreMainBordersEnabled());
    borders_[b].spin->Enable(logic_.AreMainBordersEnabled());
    borders_[b + 2].edit->Enable(logic_.AreScreenControlsEnabled(1));
    borders_[b + 2].spin->Enable(logic_.AreScreenControlsEnabled(1));
  }
  customSet_->Show(logic_.IsCustomSetShown());
  customSet_->Enable(logic_.IsCustomSetEnabled());
  // Showing or hiding the custom button changes the room the sizers have to share out, which takes
  // effect with a new layout.
  Layout();
}

// The field is written first because EnableChanged receives only the screen's index, not the new
// state. All controls are then updated, since one box can govern those of other screens.
void CDialogScrGroupSetting::OnEnable(int screen, wxCheckBox* box) {
  logic_.fields.enable[screen] = box->GetValue() ? 1 : 0;
  logic_.EnableChanged(screen);
  UpdateStates();
}

void CDialogScrGroupSetting::OnMode(int screen, wxChoice* box) {
  const int selected = box->GetSelection();
  // Without a selection the index is -1, which would read before the start of kOfferedModes.
  if (selected < 0) return;
  logic_.fields.mode[screen] = ScrGroupSettingLogic::kOfferedModes[selected];
  logic_.ModeChanged(screen);
  ShowBorders();
  UpdateStates();
}

void CDialogScrGroupSetting::OnPortSet(wxCommandEvent&) {
  // The logic gets a function that shows the dialog, which keeps window code out of it; the answer
  // returns as maps or nullopt.
  logic_.PortSet([this](const VoMapRequest& request) { return RunMapDialog(request, wxGetTopLevelParent(this)); });
}

void CDialogScrGroupSetting::OnCustomSet(wxCommandEvent&) {
  logic_.CustomSet(
      [this](int group, int rows, int cols) { return RunCustomDialog(group, rows, cols, wxGetTopLevelParent(this)); });
}

int CDialogScrGroupSetting::CollectSettings(S_SCREEN_PARA& record, int& changed) {
  // Takes the name directly from the edit. On a page that could not load, the fields are left
  // alone and the logic alone settles the return value.
  if (logic_.IsLoaded()) logic_.fields.name = ControlText(name_);
  return logic_.CollectSettings(record, changed);
}
