// The caption editor ("Edit subtitle content"): a caption's name, text, font,
// size, colours, scroll direction and speed and top position. OK writes the
// caption's text and settings files; the caller then renders and sends it.
#pragma once

#include <string>

#include "CaptionEditLogic.h"
#include "VelaDialog.h"

class wxChoice;
class wxColourPickerCtrl;
class wxComboBox;
class wxTextCtrl;

class CDialogEditText : public VelaDialog {
 public:
  enum {
    IDD = 196,
    IDC_NAME = 197,
    IDC_CONTENT = 198,
    IDC_DIRECTION = 199,
    IDC_SPEED = 201,
    IDC_TEXT_COLOUR = 202,
    IDC_BACKGROUND_COLOUR = 203,
    IDC_FONT = 220,
    IDC_SIZE = 221,
    IDC_TOP = 1202,
  };

  // An empty name edits a new caption.
  CDialogEditText(int screen, const std::wstring& name, wxWindow* parent);

  // After OK: the name as stored (without blanks) and the text. (GetName is
  // the window's own name in wx.)
  const std::wstring& GetCaptionName() const { return logic_.GetName(); }
  const std::wstring& GetContent() const { return logic_.GetContent(); }

 private:
  void InitControls() override;
  void FieldsToControls();
  void ControlsToFields();
  void OnOK(wxCommandEvent& event);

  CaptionEditLogic logic_;
  wxTextCtrl* name_;
  wxTextCtrl* content_;
  wxTextCtrl* top_;
  wxChoice* speed_;
  wxChoice* direction_;
  wxColourPickerCtrl* textColour_;
  wxColourPickerCtrl* backgroundColour_;
  wxChoice* font_;
  wxComboBox* size_;
};
