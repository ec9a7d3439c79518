// The output-map dialog ("Screen port set"): the controller's output ports in
// a column tree on the left (with the screen each one feeds), the displays of
// the chosen screen in a grid on the right. A port row pressed and dragged
// onto a display (the dialog holds the mouse while a label of the port
// follows the pointer) feeds that display; a display double-clicked loses its
// output. The caller takes the maps after OK.
#pragma once

#include <optional>

#include <wx/weakref.h>

#include "SetVoMapLogic.h"
#include "VelaDialog.h"

class CColumnTree;
class CDataGrid;
class CDataGridNotifyEvent;
class wxChoice;
class wxMouseCaptureLostEvent;
class wxTreeEvent;

class CDialogSetVoMap : public VelaDialog {
 public:
  enum {
    IDD = 337,
    IDC_TREE = 1036,
    IDC_GRID = 1040,
    IDC_DISPLAYS = 1049,
  };

  CDialogSetVoMap(const VoMapRequest& request, wxWindow* parent);
  ~CDialogSetVoMap() override;

  // After OK: the map of each screen kind (an empty one for a screen not offered).
  const OutputMaps& GetMaps() const { return logic_.Maps(); }

  CColumnTree* GetTree() const { return tree_; }
  CDataGrid* GetGrid() const { return grid_; }
  // The window that shows the dragged port while a drag runs, else null.
  wxWindow* GetDragLabel() const { return dragLabel_.get(); }

 private:
  void InitControls() override;
  void FillTree();
  void ShowPlaces();
  void FillGrid();
  void ShowCells();
  void EndDrag();
  void OnTreePress(wxTreeEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void OnGridNotify(CDataGridNotifyEvent& event);
  void OnDisplayChosen(wxCommandEvent& event);

  SetVoMapLogic logic_;
  CColumnTree* tree_;
  CDataGrid* grid_;
  wxChoice* displays_;
  wxWeakRef<wxWindow> dragLabel_;
};
