/*
 * Shows one page at a time in a book above a column of buttons. AddPage adds a page and its button
 * together, so one index serves both and the number of buttons is the number of pages. Button
 * clicks go through SetSelection, which switches the book and sets the chosen button in bold.
 */
#include "COutlookBar.h"

#include <wx/button.h>
#include <wx/simplebook.h>
#include <wx/sizer.h>

COutlookBar::COutlookBar(wxWindow* parent, int id, int width)
    : wxPanel(parent, id, wxDefaultPosition, wxSize(width, -1)) {
  book_ = new wxSimplebook(this, wxID_ANY);
  buttonColumn_ = new wxBoxSizer(wxVERTICAL);
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(book_, 1, wxEXPAND);
  column->Add(buttonColumn_, 0, wxEXPAND);
  SetSizer(column);
}

wxWindow* COutlookBar::AddPage(int pageId, const wxString& name) {
  auto* page = new wxPanel(book_, pageId);
  page->SetSizer(new wxBoxSizer(wxVERTICAL));
  // Only the first page is selected as it is added; later ones leave the shown page in place.
  book_->AddPage(page, name, book_->GetPageCount() == 0);
  auto* button = new wxButton(this, wxID_ANY, name, wxDefaultPosition, wxDefaultSize, wxBU_LEFT);
  // Taken before the push, this is the new button's own index.
  const std::size_t index = buttons_.size();
  button->Bind(wxEVT_BUTTON, [this, index](wxCommandEvent&) { SetSelection(index); });
  buttons_.push_back(button);
  buttonColumn_->Add(button, 0, wxEXPAND);
  Layout();
  return page;
}

wxWindow* COutlookBar::GetPage(std::size_t index) const { return book_->GetPage(index); }

int COutlookBar::GetSelection() const { return book_->GetSelection(); }

void COutlookBar::SetSelection(std::size_t index) {
  if (index >= buttons_.size()) return;
  book_->SetSelection(index);
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    wxFont font = buttons_[i]->GetFont();
    font.SetWeight(i == index ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
    buttons_[i]->SetFont(font);
  }
}

wxString COutlookBar::GetPageText(std::size_t index) const { return book_->GetPageText(index); }

void COutlookBar::SetPageText(std::size_t index, const wxString& name) {
  book_->SetPageText(index, name);
  buttons_.at(index)->SetLabel(name);
}
