// One way for every dialog to make its controls under the system's control
// ids and set them out: a form of rows, each a label and one or more
// controls side by side (the first one grows), rows across the whole form
// for lists and long texts, and a row of buttons at the bottom on the right.
//
//   DialogLayout layout(this);
//   layout.Row("Name:", {layout.Edit(IDC_NAME)});
//   layout.Row("Size:", {layout.NumberEdit(IDC_WIDTH), layout.NumberEdit(IDC_HEIGHT)});
//   layout.Buttons({layout.Button(wxID_OK, "OK"), layout.Button(wxID_CANCEL, "Cancel")});
//   layout.Finish();
#pragma once

#include <wx/string.h>

#include <initializer_list>
#include <string>
#include <vector>

class wxButton;
class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxDialog;
class wxGridBagSizer;
class wxBoxSizer;
class wxRadioButton;
class wxSizer;
class wxTextCtrl;
class wxWindow;

// A window's text, written in English, in the interface language. The layout
// passes every label, check box, radio button and button text through it.
wxString InLanguage(const wxString& english);

// The space between a dialog's controls, and round its edges, in pixels.
inline constexpr int kDialogGap = 6;

class DialogLayout {
 public:
  explicit DialogLayout(wxDialog* dialog);

  // Controls, made as children of the dialog; the rows below place them.
  wxTextCtrl* Edit(int id, long style = 0);
  // An edit that takes digits only.
  wxTextCtrl* NumberEdit(int id);
  // A drop-down list of fixed items, the first one chosen.
  wxChoice* DropList(int id, const std::vector<std::wstring>& items = {});
  // A drop-down list whose text can also be typed.
  wxComboBox* EditableList(int id, const std::vector<std::wstring>& items = {}, long style = 0);
  wxCheckBox* Check(int id, const wxString& label);
  // The first radio button of a group starts it.
  wxRadioButton* Radio(int id, const wxString& label, bool firstOfGroup = false);
  wxButton* Button(int id, const wxString& label);

  // A row: the label (none when empty) and the controls, the first one growing.
  void Row(const wxString& label, std::initializer_list<wxWindow*> controls);
  // A row of controls the caller arranged (a group of radio buttons or check boxes).
  void Row(const wxString& label, wxSizer* controls);
  // A row across the form; a stretch above 0 lets it grow with the dialog.
  void Wide(wxWindow* control, int stretch = 0);
  void Wide(wxSizer* sizer, int stretch = 0);
  // The bottom row of buttons, on the right.
  void Buttons(std::initializer_list<wxButton*> buttons);

  // Gives the dialog its layout and size and centres it.
  void Finish();

 private:
  wxDialog* dialog_;
  wxGridBagSizer* form_;
  wxBoxSizer* buttons_ = nullptr;
  int rows_ = 0;
};
