/*
 * Edits the column widths and row heights of a custom resolution, with a preview drawn to scale by
 * CustomSet logic held in `logic_`. Choosing a column or row shows its size in the number fields,
 * and typing there goes straight to the logic and repaints the preview. The edits stay in the
 * logic until OK calls Store.
 */
#include "CDialogCustomSet.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcbuffer.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include "DialogFields.h"
#include "DialogLayout.h"
#include "DialogTexts.h"
#include "GlobalHelpers.h"

namespace {

// What the preview shows while there are no cells.
const wxColour kNoCells(0x40, 0x40, 0x40);

}  // namespace

CDialogCustomSet::CDialogCustomSet(int group, int rows, int cols, wxWindow* parent)
    : VelaDialog(parent, IDD, "Custom resolution set"), logic_(group, rows, cols) {
  DialogLayout layout(this);
  cols_ = layout.DropList(IDC_COL);
  rows_ = layout.DropList(IDC_ROW);
  width_ = layout.NumberEdit(IDC_COL_WIDTH);
  height_ = layout.NumberEdit(IDC_ROW_HEIGHT);
  preview_ = new wxPanel(this, IDC_PREVIEW, wxDefaultPosition, FromDIP(wxSize(360, 200)), wxBORDER_SUNKEN);
  // wxAutoBufferedPaintDC requires this style; it also stops the system from erasing the
  // background before each paint, which would flicker.
  preview_->SetBackgroundStyle(wxBG_STYLE_PAINT);
  layout.Row("", {cols_, rows_});
  layout.Row("Col width:", {width_, layout.Button(IDC_APPLY_COLS, "Apply to all cols")});
  layout.Row("Row height:", {height_, layout.Button(IDC_APPLY_ROWS, "Apply to all rows")});
  layout.Wide(preview_, 1);
  layout.Buttons({layout.Button(wxID_OK, "OK"), layout.Button(wxID_CANCEL, "Cancel")});
  layout.Finish();

  cols_->Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) {
    // The selection is an index from 0, although the entries are numbered from 1: the first column
    // is passed as 0.
    logic_.SelectCol(event.GetSelection());
    ShowSelected();
  });
  rows_->Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) {
    logic_.SelectRow(event.GetSelection());
    ShowSelected();
  });
  // Raised by SetValue as well as by typing, so ShowSelected also comes through here.
  width_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
    logic_.WidthTyped(NumberFieldValue(ControlText(width_)));
    preview_->Refresh();
  });
  height_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
    logic_.HeightTyped(NumberFieldValue(ControlText(height_)));
    preview_->Refresh();
  });
  Bind(
      wxEVT_BUTTON,
      [this](wxCommandEvent&) {
        logic_.ApplyWidthToAll();
        preview_->Refresh();
      },
      IDC_APPLY_COLS);
  Bind(
      wxEVT_BUTTON,
      [this](wxCommandEvent&) {
        logic_.ApplyHeightToAll();
        preview_->Refresh();
      },
      IDC_APPLY_ROWS);
  Bind(
      wxEVT_BUTTON,
      [this](wxCommandEvent&) {
        // Has to come before Finish, as this is the only place where the dialog stores the edits.
        logic_.Store();
        Finish(wxID_OK);
      },
      wxID_OK);
  preview_->Bind(wxEVT_PAINT, &CDialogCustomSet::OnPaintPreview, this);
  preview_->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    // The cells depend on the panel's client size, so a resize needs a full repaint and not just
    // of the newly exposed strip.
    preview_->Refresh();
    event.Skip();
  });
}

void CDialogCustomSet::InitControls() {
  // Init comes first because the counts that fill the lists are read from the logic afterwards.
  logic_.Init();
  for (int c = 1; c <= logic_.ColCount(); ++c) cols_->Append(wxString(LoadResString(kColText)) << c);
  for (int r = 1; r <= logic_.RowCount(); ++r) rows_->Append(wxString(LoadResString(kRowText)) << r);
  // Guarded because an empty list has no entry 0 to select.
  if (logic_.ColCount() > 0) cols_->SetSelection(0);
  if (logic_.RowCount() > 0) rows_->SetSelection(0);
  // Called directly, since SetSelection raises no choice event and the fields would otherwise stay
  // blank.
  ShowSelected();
}

// SetValue raises a text event where ChangeValue would not, so the shown numbers pass through
// WidthTyped and HeightTyped.
void CDialogCustomSet::ShowSelected() {
  // Shown as typed: "Apply to all" then takes what the field shows.
  width_->SetValue(wxString::Format("%d", logic_.SelectedWidth()));
  height_->SetValue(wxString::Format("%d", logic_.SelectedHeight()));
  preview_->Refresh();
}

wxWindow* CDialogCustomSet::GetPreview() const { return preview_; }

// Asks for the cells at the panel's current client size, so the result holds only until the next
// resize or edit.
std::vector<ShapeRect> CDialogCustomSet::PreviewCells() const {
  const wxSize client = preview_->GetClientSize();
  return logic_.PreviewCells(client.x, client.y);
}

void CDialogCustomSet::OnPaintPreview(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(preview_);
  dc.SetBackground(wxBrush(preview_->GetBackgroundColour()));
  // With the paint background style nothing else clears the panel, so areas outside the cells must
  // be filled here.
  dc.Clear();
  const std::vector<ShapeRect> cells = PreviewCells();
  if (cells.empty()) {
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(wxBrush(kNoCells));
    // Covers the whole client area, so a preview without cells is a plain dark rectangle.
    dc.DrawRectangle(wxRect(preview_->GetClientSize()));
    return;
  }
  dc.SetPen(*wxBLACK_PEN);
  dc.SetBrush(*wxWHITE_BRUSH);
  // The black pen outlines each white cell, which keeps neighbouring cells apart.
  for (const ShapeRect& cell : cells) dc.DrawRectangle(cell.left, cell.top, cell.Width(), cell.Height());
}
