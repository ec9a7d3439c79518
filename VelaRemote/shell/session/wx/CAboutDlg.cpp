/*
 * Lays the texts of MakeAboutTexts in a column above an OK button; without a connection showTexts
 * is false, and only the caption and the button appear.
 */
#include "CAboutDlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "DialogLayout.h"
#include "LoginRules.h"

CAboutDlg::CAboutDlg(wxWindow* parent) : wxDialog(parent, IDD, wxEmptyString) {
  AboutTexts texts = MakeAboutTexts();
  SetTitle(texts.caption);
  auto* page = new wxBoxSizer(wxVERTICAL);
  if (texts.showTexts) {
    page->Add(new wxStaticText(this, wxID_ANY, texts.program), 0, wxALL, 10);
    page->Add(new wxStaticText(this, wxID_ANY, texts.server), 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
  }
  page->Add(new wxButton(this, wxID_OK, InLanguage("OK")), 0, wxALIGN_RIGHT | wxALL, 10);
  SetSizerAndFit(page);
}
