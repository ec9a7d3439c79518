// The custom-resolution dialog ("Custom resolution set"): the width of each
// column and the height of each row of the main screen in the custom video
// mode, chosen in a column and a row box and typed, or applied to all, with
// a scaled preview of the cells. OK stores them (clamped) as the window
// manager's edited sizes; the screen settings send them.
#pragma once

#include "CustomSetLogic.h"
#include "VelaDialog.h"

class wxChoice;
class wxPanel;
class wxTextCtrl;

class CDialogCustomSet : public VelaDialog {
 public:
  enum {
    IDD = 529,
    IDC_PREVIEW = 1184,
    IDC_COL = 1185,
    IDC_ROW = 1186,
    IDC_COL_WIDTH = 1187,
    IDC_ROW_HEIGHT = 1188,
    IDC_APPLY_COLS = 1189,
    IDC_APPLY_ROWS = 1190,
  };

  // The main screen of screen group `group` with `rows` x `cols` displays.
  CDialogCustomSet(int group, int rows, int cols, wxWindow* parent);

  // The cells as the preview draws them now, in its client pixels.
  std::vector<ShapeRect> PreviewCells() const;
  wxWindow* GetPreview() const;

 private:
  void InitControls() override;
  void ShowSelected();
  void OnPaintPreview(wxPaintEvent& event);

  CustomSetLogic logic_;
  wxChoice* cols_;
  wxChoice* rows_;
  wxTextCtrl* width_;
  wxTextCtrl* height_;
  wxPanel* preview_;
};
