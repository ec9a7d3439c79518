// The "Attribute" pane: a page selector that says which page is shown (the
// user cannot change it), a toolbar (Expand all, alphabetical Sort, Undo,
// Save) and a property grid with a description box and modified values in
// bold. It shows the rows that PropertiesLogic builds, hands each edit to it
// and shows the corrected rows again. The main frame's dispatcher calls the
// four page builders.
#pragma once

#include <wx/panel.h>

#include <map>

#include "PropertiesLogic.h"
#include "SourceId.h"

class wxChoice;
class wxPGProperty;
class wxPropertyGridEvent;
class wxPropertyGridManager;
class wxToolBar;

class CPropertiesWnd : public wxPanel {
 public:
  enum {
    IDC_PAGE_SELECTOR = 1,
    IDC_GRID = 2,
    ID_SORT = 152,
    ID_UNDO = 154,
    ID_SAVE = 155,
    ID_EXPAND = 156,
  };

  explicit CPropertiesWnd(wxWindow* parent, wxWindowID id = wxID_ANY);

  void ShowScreenProperties(int g, int screen, int cell);
  void ShowWindowProperties(int g, int screen, int windowId);
  void ShowIpCamProperties(SOURCE_ID id);
  void ShowVideoSourceProperties(SOURCE_ID id);

  const PropertiesLogic& Logic() const { return logic_; }
  wxPropertyGridManager* Grid() const { return grid_; }
  wxChoice* PageSelector() const { return selector_; }
  wxToolBar* ToolBar() const { return toolBar_; }
  // The grid's property of an identifier; null when the page has none.
  wxPGProperty* PropertyOf(int id) const;
  bool IsAlphabetical() const { return alphabetical_; }

 private:
  // Puts the logic's page into the grid.
  void ShowPage();
  void AddRows(wxPGProperty* parent, const PropertyPageRows& rows);
  // Writes the values of the logic's rows into their properties.
  void RefreshValues();
  // Fits the label column to its texts and, where the pane is too narrow for
  // the values, widens its dock.
  void ShowTextsWhole();
  void WidenDock(int more);
  void OnPropertyChanged(wxPropertyGridEvent& event);
  void OnUndo();
  void OnSort();
  void UpdateTools();

  PropertiesLogic logic_;
  wxChoice* selector_;
  wxToolBar* toolBar_;
  wxPropertyGridManager* grid_;
  std::map<int, wxPGProperty*> byId_;
  int nextName_ = 0;
  bool alphabetical_ = false;
};
