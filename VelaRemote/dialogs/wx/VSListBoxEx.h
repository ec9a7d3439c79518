// The modal list of the modal-group dialog: an editable list (new, delete,
// move up and down, edit in place) whose new-item button picks modal
// snapshot files instead of starting an empty item, one item per file named
// after it, and whose browse button puts one picked file's name into the
// selected item. The files are picked in the screen group's modal folder.
#pragma once

#include <wx/editlbox.h>

#include <functional>
#include <string>
#include <vector>

class wxBitmapButton;

class VSListBoxEx : public wxEditableListBox {
 public:
  // The snapshot files picked in `folder` (one at most unless `several`);
  // none when the user cancelled.
  using SnapshotChooser =
      std::function<std::vector<std::wstring>(wxWindow* parent, const std::wstring& folder, bool several)>;

  VSListBoxEx(wxWindow* parent, int id, const wxString& label);

  void SetSnapshotFolder(const std::wstring& folder) { folder_ = folder; }
  // Replaces the file dialogs, as tests do.
  void SetSnapshotChooser(SnapshotChooser chooser) { choose_ = std::move(chooser); }

  std::vector<std::wstring> GetItems() const;
  void SetItems(const std::vector<std::wstring>& items);

  wxBitmapButton* GetBrowseButton() { return browse_; }

 private:
  void OnNewItems(wxCommandEvent& event);
  void OnBrowse(wxCommandEvent& event);
  // The selected item among the strings (not the empty row for new items), -1 none.
  long SelectedItem() const;

  std::wstring folder_;
  SnapshotChooser choose_;
  wxBitmapButton* browse_;
};
