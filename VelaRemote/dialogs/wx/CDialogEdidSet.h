// The EDID dialog ("EDID set"): the input resolution the controller
// announces for its "4K" or "2K" input cards. "Save" sends the size (clamped
// to the card type) and shows what was sent; the dialog stays open until
// "Close". The main frame opens it from its ribbon.
#pragma once

#include "EdidSetLogic.h"
#include "VelaDialog.h"

class wxChoice;
class wxTextCtrl;

class CDialogEdidSet : public VelaDialog {
 public:
  enum {
    IDD = 533,
    IDC_CARD_TYPE = 1200,
    IDC_WIDTH = 1201,
    IDC_HEIGHT = 1202,
  };

  explicit CDialogEdidSet(wxWindow* parent = nullptr);

 private:
  void InitControls() override;
  void ShowSize(EdidSize size);
  void OnSave(wxCommandEvent& event);

  wxChoice* cardType_;
  wxTextCtrl* width_;
  wxTextCtrl* height_;
};
