/*
 * Moves a caption's values between the controls and the fields of CaptionEditLogic, which loads,
 * checks and stores them. InitControls initialises the logic, completes the font list and copies
 * the fields into the controls. OnOK copies the controls back and applies the fields, and the
 * dialog closes only when that succeeds.
 */
#include "CDialogEditText.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/combobox.h>
#include <wx/fontenum.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "DialogFields.h"
#include "DialogLayout.h"

namespace {

// Both pickers start at the automatic colour and keep it only until FieldsToControls sets the
// caption's own colours.
wxColourPickerCtrl* ColourButton(wxWindow* parent, int id) {
  return new wxColourPickerCtrl(parent, id, ColourFromColorRef(CaptionEditFields::kAutomaticColour));
}

}  // namespace

CDialogEditText::CDialogEditText(int screen, const std::wstring& name, wxWindow* parent)
    : VelaDialog(parent, IDD, "Edit subtitle content"), logic_(screen, name) {
  DialogLayout layout(this);
  name_ = layout.Edit(IDC_NAME);
  content_ = layout.Edit(IDC_CONTENT, wxTE_MULTILINE);
  content_->SetMinSize(wxSize(FromDIP(420), FromDIP(140)));
  top_ = layout.NumberEdit(IDC_TOP);
  speed_ = layout.DropList(IDC_SPEED, CaptionEditLogic::SpeedTexts());
  direction_ = layout.DropList(IDC_DIRECTION, CaptionEditLogic::DirectionTexts());
  textColour_ = ColourButton(this, IDC_TEXT_COLOUR);
  backgroundColour_ = ColourButton(this, IDC_BACKGROUND_COLOUR);
  font_ = layout.DropList(IDC_FONT);
  size_ = layout.EditableList(IDC_SIZE, CaptionEditLogic::SizeItems());
  // The box takes free text besides its listed sizes, so the validator stops other characters than
  // digits from being typed.
  size_->SetValidator(wxTextValidator(wxFILTER_DIGITS));

  layout.Row("Name:", {name_});
  layout.Wide(content_, 1);
  layout.Row("Font:", {font_});
  layout.Row("Size:", {size_});
  layout.Row("Font color:", {textColour_});
  layout.Row("Background color:", {backgroundColour_});
  layout.Row("Roll direction:", {direction_});
  layout.Row("Roll speed:", {speed_});
  layout.Row("Top postion:", {top_});
  layout.Buttons({layout.Button(wxID_OK, "OK"), layout.Button(wxID_CANCEL, "Cancel")});
  layout.Finish();

  Bind(wxEVT_BUTTON, &CDialogEditText::OnOK, this, wxID_OK);
}

void CDialogEditText::InitControls() {
  // Init has to run first, since the font choices, the lock on the name and the field values are
  // all read from the logic afterwards.
  logic_.Init(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetFaceName().ToStdWstring());
  std::vector<std::wstring> faces;
  for (const wxString& face : wxFontEnumerator::GetFacenames()) faces.push_back(face.ToStdWstring());
  for (const std::wstring& face : logic_.FaceChoices(std::move(faces))) font_->Append(wxString(face));
  // The name can be typed only for a new caption; an existing one keeps the name it was opened
  // with.
  name_->Enable(!logic_.IsExistingCaption());
  FieldsToControls();
}

void CDialogEditText::FieldsToControls() {
  const CaptionEditFields& fields = logic_.fields;
  name_->ChangeValue(fields.name);
  content_->ChangeValue(fields.content);
  top_->ChangeValue(wxString::Format("%u", fields.topPosition));
  // Speed and direction are stored as list positions, so the order of SpeedTexts and
  // DirectionTexts gives the stored numbers their meaning: a speed of 2 selects the third text.
  speed_->SetSelection(fields.speed);
  direction_->SetSelection(fields.direction);
  textColour_->SetColour(ColourFromColorRef(fields.textColor));
  backgroundColour_->SetColour(ColourFromColorRef(fields.backgroundColor));
  // This selects an entry only if the face is already in the list, which is why InitControls
  // appends the faces before it calls FieldsToControls.
  font_->SetStringSelection(wxString(fields.fontName));
  size_->SetValue(wxString(fields.fontSize));
}

void CDialogEditText::ControlsToFields() {
  CaptionEditFields& fields = logic_.fields;
  fields.name = ControlText(name_);
  fields.content = ControlText(content_);
  fields.topPosition = static_cast<unsigned>(NumberFieldValue(ControlText(top_)));
  fields.speed = speed_->GetSelection();
  fields.direction = direction_->GetSelection();
  fields.textColor = ColorRefFromColour(textColour_->GetColour());
  fields.backgroundColor = ColorRefFromColour(backgroundColour_->GetColour());
  fields.fontName = font_->GetStringSelection().ToStdWstring();
  fields.fontSize = ControlText(size_);
}

void CDialogEditText::OnOK(wxCommandEvent&) {
  // Apply works on the logic's fields, not on the controls, so the controls must be copied first.
  ControlsToFields();
  const bool saved = logic_.Apply();
  // The cleaned name and the top position as stored are shown, whatever became of the rest.
  name_->ChangeValue(logic_.fields.name);
  top_->ChangeValue(wxString::Format("%u", logic_.fields.topPosition));
  if (saved) Finish(wxID_OK);
}
