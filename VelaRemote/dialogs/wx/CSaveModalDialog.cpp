#include "CSaveModalDialog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include "CDialogModalGroupManager.h"
#include "CModalManager.h"
#include "DialogLayout.h"
#include "ModalThumbnail.h"
#include "ModalThumbnails.h"

namespace {

// Around a thumbnail, as the list keeps it around a picture of its own.
constexpr int kThumbnailMargin = 8;

std::optional<S_MODAL_GROUP> RunGroupDialog(wxWindow* parent, const S_MODAL_GROUP& group, int screenGroup) {
  CDialogModalGroupManager dialog(group, screenGroup, 0, parent);
  if (dialog.DoModal() != wxID_OK) return std::nullopt;
  return dialog.GetRecord();
}

}  // namespace

CSaveModalDialog::CSaveModalDialog(int screenGroup, wxWindow* parent)
    : VelaDialog(parent, IDD, "Save modal"), logic_(screenGroup), runGroupDialog_(&RunGroupDialog) {
  DialogLayout layout(this);
  name_ = layout.Edit(IDC_NAME);
  group_ = layout.DropList(IDC_GROUP);
  thumbnails_ = new wxListCtrl(this, IDC_THUMBNAILS, wxDefaultPosition, wxDefaultSize,
                               wxLC_ICON | wxLC_SINGLE_SEL | wxBORDER_SUNKEN);
  // The list owns its images, so that nothing it paints outlives them.
  thumbnails_->AssignImageList(new wxImageList(kThumbnailWidth, kThumbnailHeight, false, 0), wxIMAGE_LIST_NORMAL);
  // The list makes each item as tall as its spacing, which it takes from the
  // pictures' width as if they were square: the names of wide thumbnails
  // stood far below them. As tall as a thumbnail, each name comes right below its own.
  thumbnails_->SetItemSpacing(kThumbnailHeight + kThumbnailMargin);
  thumbnails_->SetMinSize(wxSize(FromDIP(560), FromDIP(260)));

  layout.Row("Modal name:", {name_});
  layout.Row("Modal group:", {group_, layout.Button(IDC_ADD_GROUP, "Add group")});
  layout.Wide(thumbnails_, 1);
  layout.Buttons({layout.Button(wxID_OK, "OK"), layout.Button(wxID_CANCEL, "Cancel")});
  layout.Finish();

  thumbnails_->Bind(wxEVT_LIST_ITEM_SELECTED, &CSaveModalDialog::OnThumbnailChosen, this);
  Bind(wxEVT_BUTTON, &CSaveModalDialog::OnAddGroup, this, IDC_ADD_GROUP);
  Bind(wxEVT_BUTTON, &CSaveModalDialog::OnOK, this, wxID_OK);
}

void CSaveModalDialog::InitControls() {
  if (logic_.Init()) {
    LoadThumbnails(TheModalManager(), logic_.ScreenGroup(), *thumbnails_,
                   *thumbnails_->GetImageList(wxIMAGE_LIST_NORMAL));
  }
  FieldsToControls();
}

void CSaveModalDialog::FieldsToControls() {
  name_->ChangeValue(logic_.modalName);
  group_->Clear();
  for (const std::wstring& group : logic_.Groups()) group_->Append(wxString(group));
  group_->SetSelection(logic_.groupIndex);
}

void CSaveModalDialog::OnThumbnailChosen(wxListEvent& event) {
  logic_.groupIndex = group_->GetSelection();
  logic_.ThumbnailChosen(thumbnails_->GetItemText(event.GetIndex()).ToStdWstring());
  FieldsToControls();
}

void CSaveModalDialog::OnAddGroup(wxCommandEvent&) {
  const std::optional<S_MODAL_GROUP> group = runGroupDialog_(this, NewModalGroupRecord(), logic_.ScreenGroup());
  if (!group) return;
  // What is typed stays; only the group box is filled anew.
  logic_.modalName = ControlText(name_);
  logic_.GroupAdded(*group);
  FieldsToControls();
}

void CSaveModalDialog::OnOK(wxCommandEvent&) {
  logic_.modalName = ControlText(name_);
  logic_.groupIndex = group_->GetSelection();
  const bool accepted = logic_.Apply();
  // The name is shown as it is saved, without its blanks.
  name_->ChangeValue(logic_.modalName);
  if (accepted) Finish(wxID_OK);
}
