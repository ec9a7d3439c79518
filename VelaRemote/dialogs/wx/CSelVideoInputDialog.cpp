/*
 * Shows the sources loaded by logic_ as icons and the picked ones in a second list, and leaves it
 * to logic_ whether a choice counts. sources_ is filled in the order of logic_.Sources(), so its
 * row indexes go straight to Choose and Accept. chosen_ follows logic_.Chosen() row by row: both
 * grow at the end and lose the same index. OnOK closes the dialog only when Accept agrees.
 */
#include "CSelVideoInputDialog.h"

#include <wx/button.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>

#include "DialogLayout.h"
#include "SourceImages.h"

CSelVideoInputDialog::CSelVideoInputDialog(bool singleMode, wxWindow* parent)
    : VelaDialog(parent, IDD, "Select video source"),
      logic_(singleMode),
      largeImages_(MakeSourceImages(32)),
      smallImages_(MakeSourceImages(16)) {
  DialogLayout layout(this);
  sources_ = new wxListCtrl(this, IDC_SOURCES, wxDefaultPosition, wxSize(FromDIP(420), FromDIP(300)),
                            wxLC_ICON | wxLC_AUTOARRANGE | wxBORDER_THEME);
  chosen_ = new wxListCtrl(this, IDC_CHOSEN, wxDefaultPosition, wxSize(FromDIP(200), FromDIP(300)),
                           wxLC_LIST | wxBORDER_THEME);
  // SetImageList leaves the ownership with the dialog's unique_ptrs, which lets both lists share
  // smallImages_; AssignImageList would make a list delete it.
  sources_->SetImageList(largeImages_.get(), wxIMAGE_LIST_NORMAL);
  sources_->SetImageList(smallImages_.get(), wxIMAGE_LIST_SMALL);
  chosen_->SetImageList(smallImages_.get(), wxIMAGE_LIST_SMALL);
  auto* lists = new wxBoxSizer(wxHORIZONTAL);
  lists->Add(sources_, 1, wxEXPAND);
  lists->Add(layout.Button(IDC_MOVE, ">>>"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 8);
  lists->Add(chosen_, 0, wxEXPAND);
  layout.Wide(lists, 1);
  layout.Buttons({layout.Button(wxID_OK, "OK"), layout.Button(wxID_CANCEL, "Cancel")});
  layout.Finish();

  sources_->Bind(wxEVT_LIST_ITEM_ACTIVATED, &CSelVideoInputDialog::OnSourceActivated, this);
  chosen_->Bind(wxEVT_LIST_ITEM_ACTIVATED, &CSelVideoInputDialog::OnChosenActivated, this);
  Bind(wxEVT_BUTTON, &CSelVideoInputDialog::OnMove, this, IDC_MOVE);
  Bind(wxEVT_BUTTON, &CSelVideoInputDialog::OnOK, this, wxID_OK);
}

// The image lists are freed right after this body, but the list controls live on until the base
// class destroys the child windows.
CSelVideoInputDialog::~CSelVideoInputDialog() {
  // The lists hold the image lists without owning them; they go first.
  sources_->SetImageList(nullptr, wxIMAGE_LIST_NORMAL);
  sources_->SetImageList(nullptr, wxIMAGE_LIST_SMALL);
  chosen_->SetImageList(nullptr, wxIMAGE_LIST_SMALL);
}

void CSelVideoInputDialog::InitControls() {
  logic_.LoadSources();
  sources_->DeleteAllItems();
  for (const SourceRow& row : logic_.Sources()) {
    const long item = sources_->InsertItem(sources_->GetItemCount(), wxString(row.name), row.image);
    sources_->SetItemData(item, static_cast<long>(row.id));
  }
}

void CSelVideoInputDialog::AppendChosen(const SourceRow& row) {
  const long item = chosen_->InsertItem(chosen_->GetItemCount(), wxString(row.name), row.image);
  chosen_->SetItemData(item, static_cast<long>(row.id));
}

void CSelVideoInputDialog::OnSourceActivated(wxListEvent& event) {
  if (logic_.IsSingleMode()) {
    // The event only serves to call OnOK, which does not read it but looks up the selected row
    // itself.
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    OnOK(ok);
    return;
  }
  // Choose can refuse the row, and then chosen_ must stay as it is; once accepted, the row is the
  // last of Chosen().
  if (logic_.Choose(static_cast<std::size_t>(event.GetIndex()))) AppendChosen(logic_.Chosen().back());
}

void CSelVideoInputDialog::OnChosenActivated(wxListEvent& event) {
  logic_.Unchoose(static_cast<std::size_t>(event.GetIndex()));
  chosen_->DeleteItem(event.GetIndex());
}

void CSelVideoInputDialog::OnMove(wxCommandEvent&) {
  // The search starts after the given row, so -1 includes row 0, and a result of -1 ends the loop.
  for (long item = sources_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); item >= 0;
       item = sources_->GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
    if (logic_.Choose(static_cast<std::size_t>(item))) AppendChosen(logic_.Chosen().back());
  }
}

void CSelVideoInputDialog::OnOK(wxCommandEvent&) {
  const long selected = sources_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  // Without a selection the row stays empty; casting -1 to std::size_t would give a huge index
  // instead.
  std::optional<std::size_t> row;
  if (selected >= 0) row = static_cast<std::size_t>(selected);
  if (logic_.Accept(row)) Finish(wxID_OK);
}
