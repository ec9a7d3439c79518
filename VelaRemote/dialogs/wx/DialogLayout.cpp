/*
 * Creates controls as children of the dialog and sets them out in a grid of two columns, labels in
 * column 0 and controls in column 1. rows_ is the next free grid row; Row and Wide use it and move
 * it on, so the order of calls is the order on the screen. Buttons only prepares its line. Finish
 * comes last, as it joins the form and the buttons and hands them to the dialog.
 */
#include "DialogLayout.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/gbsizer.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "resources/InterfaceTexts.h"

namespace {

constexpr int kMargin = 10;

wxArrayString ToArray(const std::vector<std::wstring>& items) {
  wxArrayString array;
  for (const std::wstring& item : items) array.Add(wxString(item));
  return array;
}

}  // namespace

wxString InLanguage(const wxString& english) {
  const std::wstring_view text = resources::InLanguage(english.ToStdWstring());
  // The length is passed along because a string view need not end in a null character.
  return wxString(text.data(), text.size());
}

DialogLayout::DialogLayout(wxDialog* dialog) : dialog_(dialog), form_(new wxGridBagSizer(kDialogGap, kDialogGap)) {}

wxTextCtrl* DialogLayout::Edit(int id, long style) {
  return new wxTextCtrl(dialog_, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, style);
}

// The filter refuses other characters as they are typed, but the box can still be empty, so its
// reader must handle empty text.
wxTextCtrl* DialogLayout::NumberEdit(int id) {
  return new wxTextCtrl(dialog_, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                        wxTextValidator(wxFILTER_DIGITS));
}

wxChoice* DialogLayout::DropList(int id, const std::vector<std::wstring>& items) {
  auto* list = new wxChoice(dialog_, id, wxDefaultPosition, wxDefaultSize, ToArray(items));
  // An empty list has no entry 0 to select; a caller that fills it later also makes the selection.
  if (!items.empty()) list->SetSelection(0);
  return list;
}

wxComboBox* DialogLayout::EditableList(int id, const std::vector<std::wstring>& items, long style) {
  return new wxComboBox(dialog_, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, ToArray(items), style);
}

wxCheckBox* DialogLayout::Check(int id, const wxString& label) {
  return new wxCheckBox(dialog_, id, InLanguage(label));
}

// wxRB_GROUP starts a group that the radio buttons created next join, so the order of creation
// decides which ones exclude each other.
wxRadioButton* DialogLayout::Radio(int id, const wxString& label, bool firstOfGroup) {
  return new wxRadioButton(dialog_, id, InLanguage(label), wxDefaultPosition, wxDefaultSize,
                           firstOfGroup ? wxRB_GROUP : 0);
}

wxButton* DialogLayout::Button(int id, const wxString& label) { return new wxButton(dialog_, id, InLanguage(label)); }

void DialogLayout::Row(const wxString& label, std::initializer_list<wxWindow*> controls) {
  auto* line = new wxBoxSizer(wxHORIZONTAL);
  bool first = true;
  for (wxWindow* control : controls) {
    // Three controls get the proportions 1, 0 and 0, and the gap is applied only to the left of
    // the second and third.
    line->Add(control, first ? 1 : 0, wxALIGN_CENTER_VERTICAL | (first ? 0 : wxLEFT), kDialogGap);
    first = false;
  }
  Row(label, line);
}

void DialogLayout::Row(const wxString& label, wxSizer* controls) {
  // An empty label leaves column 0 free, so the controls still line up with those of the other
  // rows.
  if (!label.empty()) {
    form_->Add(new wxStaticText(dialog_, wxID_ANY, InLanguage(label)), wxGBPosition(rows_, 0), wxDefaultSpan,
               wxALIGN_CENTER_VERTICAL);
  }
  form_->Add(controls, wxGBPosition(rows_, 1), wxDefaultSpan, wxEXPAND);
  ++rows_;
}

void DialogLayout::Wide(wxWindow* control, int stretch) {
  form_->Add(control, wxGBPosition(rows_, 0), wxGBSpan(1, 2), wxEXPAND);
  // rows_ must still be the index of the row just added, so it is raised only afterwards.
  if (stretch > 0) form_->AddGrowableRow(rows_, stretch);
  ++rows_;
}

void DialogLayout::Wide(wxSizer* sizer, int stretch) {
  form_->Add(sizer, wxGBPosition(rows_, 0), wxGBSpan(1, 2), wxEXPAND);
  if (stretch > 0) form_->AddGrowableRow(rows_, stretch);
  ++rows_;
}

void DialogLayout::Buttons(std::initializer_list<wxButton*> buttons) {
  buttons_ = new wxBoxSizer(wxHORIZONTAL);
  // The spacer takes up the spare width and so pushes the buttons to the right.
  buttons_->AddStretchSpacer();
  for (wxButton* button : buttons) buttons_->Add(button, 0, wxLEFT, kDialogGap);
}

void DialogLayout::Finish() {
  // Column 1 exists only once a row has been added.
  if (rows_ > 0) form_->AddGrowableCol(1);
  auto* page = new wxBoxSizer(wxVERTICAL);
  page->Add(form_, 1, wxEXPAND | wxALL, kMargin);
  if (buttons_) page->Add(buttons_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, kMargin);
  // The fit measures the controls placed so far, and centring needs the resulting size, so it
  // follows.
  dialog_->SetSizerAndFit(page);
  dialog_->CentreOnScreen();
}
