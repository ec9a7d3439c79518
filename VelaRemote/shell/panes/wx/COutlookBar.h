// The outlook bar: the pages of the three viewers one at a time, chosen by a
// stack of full-width buttons along its bottom, one per page with the page's
// name, as the navigation pane of an office program shows them.
#pragma once

#include <wx/panel.h>

#include <vector>

class wxButton;
class wxSimplebook;

class COutlookBar : public wxPanel {
 public:
  COutlookBar(wxWindow* parent, int id, int width);

  // Adds a page of its own identifier; its windows go into it (a vertical sizer).
  wxWindow* AddPage(int pageId, const wxString& name);
  std::size_t GetPageCount() const { return buttons_.size(); }
  wxWindow* GetPage(std::size_t index) const;
  int GetSelection() const;
  void SetSelection(std::size_t index);
  wxString GetPageText(std::size_t index) const;
  void SetPageText(std::size_t index, const wxString& name);
  // The button that chooses a page, for tests.
  wxButton* PageButton(std::size_t index) const { return buttons_.at(index); }

 private:
  wxSimplebook* book_ = nullptr;
  wxSizer* buttonColumn_ = nullptr;
  std::vector<wxButton*> buttons_;
};
