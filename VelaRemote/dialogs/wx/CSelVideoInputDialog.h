// The source selection dialog ("Select video source"): in single mode one
// source of the list is chosen (OK or a double-click), in multiple mode
// sources are moved into the chosen list (">>>" or a double-click) and all of
// them are chosen. The main frame's commands open it and read the choice.
#pragma once

#include <memory>
#include <vector>

#include "SelVideoInputLogic.h"
#include "VelaDialog.h"

class wxImageList;
class wxListCtrl;
class wxListEvent;

class CSelVideoInputDialog : public VelaDialog {
 public:
  enum {
    IDD = 192,
    IDC_SOURCES = 193,
    IDC_CHOSEN = 194,
    IDC_MOVE = 195,
  };

  // `singleMode` true: one source; false: a chosen list.
  CSelVideoInputDialog(bool singleMode, wxWindow* parent);
  ~CSelVideoInputDialog() override;

  // After OK: the chosen sources in choosing order; the dialog's result is empty afterwards.
  std::vector<SOURCE_ID> GetChosenSources() { return logic_.TakeChosenSources(); }

 private:
  void InitControls() override;
  void AppendChosen(const SourceRow& row);
  void OnSourceActivated(wxListEvent& event);
  void OnChosenActivated(wxListEvent& event);
  void OnMove(wxCommandEvent& event);
  void OnOK(wxCommandEvent& event);

  SelVideoInputLogic logic_;
  std::unique_ptr<wxImageList> largeImages_;
  std::unique_ptr<wxImageList> smallImages_;
  wxListCtrl* sources_;
  wxListCtrl* chosen_;
};
