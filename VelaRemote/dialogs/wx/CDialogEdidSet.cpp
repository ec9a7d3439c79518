/*
 * Shows and edits one size per input card type: choosing a type loads its stored size into the two
 * number fields, and saving hands the typed numbers to EdidSetLogic and shows the size it returns.
 */
#include "CDialogEdidSet.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include "DialogFields.h"
#include "DialogLayout.h"

CDialogEdidSet::CDialogEdidSet(wxWindow* parent) : VelaDialog(parent, IDD, "EDID set") {
  DialogLayout layout(this);
  std::vector<std::wstring> types;
  for (int type = 0; type < EdidSetLogic::kCardTypes; ++type) types.push_back(EdidSetLogic::CardTypeName(type));
  cardType_ = layout.DropList(IDC_CARD_TYPE, types);
  width_ = layout.NumberEdit(IDC_WIDTH);
  height_ = layout.NumberEdit(IDC_HEIGHT);
  layout.Row("Card type:", {cardType_});
  layout.Row("Width:", {width_});
  layout.Row("Height:", {height_});
  layout.Buttons({layout.Button(wxID_OK, "Save"), layout.Button(wxID_CANCEL, "Close")});
  layout.Finish();

  // The item's position is the card type the controller numbers it by.
  cardType_->Bind(wxEVT_CHOICE,
                  [this](wxCommandEvent& event) { ShowSize(EdidSetLogic::StoredSize(event.GetSelection())); });
  // This handler does not skip the event, so wxDialog's own OK handling, which would end the
  // dialog, does not run.
  Bind(wxEVT_BUTTON, &CDialogEdidSet::OnSave, this, wxID_OK);
}

void CDialogEdidSet::InitControls() {
  cardType_->SetSelection(0);
  ShowSize(EdidSetLogic::StoredSize(0));
}

void CDialogEdidSet::ShowSize(EdidSize size) {
  width_->ChangeValue(wxString::Format("%d", size.width));
  height_->ChangeValue(wxString::Format("%d", size.height));
}

void CDialogEdidSet::OnSave(wxCommandEvent&) {
  const EdidSize typed{NumberFieldValue(ControlText(width_)), NumberFieldValue(ControlText(height_))};
  // The fields are rewritten from the result, so a number that Save adjusted replaces the typed
  // one.
  ShowSize(EdidSetLogic::Save(cardType_->GetSelection(), typed));
}
