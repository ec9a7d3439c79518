/*
 * Lets the user assign output ports to displays by dragging them from a tree onto a grid. The
 * logic object holds the assignment and the drag state; the tree and the grid show it and are
 * refreshed after a drop, a clear or a change of display. A drag begins in OnTreePress, which
 * captures the mouse so that the moves and the release reach the dialog, and its window side is
 * taken down in EndDrag. Grid cells are numbered one higher than displays, because row 0 and
 * column 0 hold the numbers.
 */
#include "CDialogSetVoMap.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/popupwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

#include "CColumnTree.h"
#include "CDataGrid.h"
#include "DialogLayout.h"
#include "GlobalHelpers.h"
#include "WxTreeStructure.h"

namespace {

constexpr unsigned kFrameText = 109;
constexpr unsigned kOutputText = 277;
constexpr unsigned kScreenGroupText = 101;
constexpr int kNumberColumnWidth = 36;
// The tree's columns at least; the room a column keeps beside its text.
constexpr int kOutputColumnWidth = 130;
constexpr int kPlaceColumnWidth = 135;
constexpr int kColumnTextRoom = 16;
constexpr int kCellWidth = 120;
constexpr int kHeaderHeight = 24;
// Where the dragged port's label stands from the pointer, so it never hides what is under it.
const wxPoint kLabelOffset(14, 14);

// The label that follows the pointer during a drag.
class DragLabel final : public wxPopupWindow {
 public:
  DragLabel(wxWindow* parent, const wxString& text) : wxPopupWindow(parent, wxBORDER_SIMPLE) {
    auto* label = new wxStaticText(this, wxID_ANY, text, wxPoint(4, 2));
    SetBackgroundColour(wxColour(255, 255, 225));
    // Adds twice the text's offset, so the margin is equal on opposite sides: a text of 60 by 16
    // gives a window of 68 by 20.
    SetClientSize(label->GetSize() + wxSize(8, 4));
  }
};

}  // namespace

CDialogSetVoMap::CDialogSetVoMap(const VoMapRequest& request, wxWindow* parent)
    : VelaDialog(parent, IDD, "Screen port set"), logic_(request) {
  // With a resizable frame the grid can be enlarged, as it sits in the part of the layout that
  // takes up extra room.
  SetWindowStyleFlag(GetWindowStyleFlag() | wxRESIZE_BORDER);
  auto* hint = new wxStaticText(
      this, wxID_ANY,
      InLanguage("Drag the left output port to the right screen, double click on the right screen cancel the set."));
  tree_ = new CColumnTree(this, IDC_TREE);
  tree_->SetMinSize(FromDIP(wxSize(300, 360)));
  displays_ = new wxChoice(this, IDC_DISPLAYS);
  grid_ = new CDataGrid(this, IDC_GRID);
  grid_->SetMinSize(FromDIP(wxSize(420, 300)));
  grid_->SetEditable(false);
  grid_->EnableTitleTips(false);
  grid_->SetRowResize(false);
  grid_->SetColumnResize(false);

  auto* right = new wxBoxSizer(wxVERTICAL);
  right->Add(displays_, 0, wxEXPAND | wxBOTTOM, kDialogGap);
  right->Add(grid_, 1, wxEXPAND);
  auto* panes = new wxBoxSizer(wxHORIZONTAL);
  panes->Add(tree_, 0, wxEXPAND | wxRIGHT, kDialogGap);
  panes->Add(right, 1, wxEXPAND);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  buttons->Add(new wxButton(this, wxID_OK, InLanguage("OK")), 0, wxRIGHT, kDialogGap);
  buttons->Add(new wxButton(this, wxID_CANCEL, InLanguage("Cancel")));
  auto* page = new wxBoxSizer(wxVERTICAL);
  page->Add(hint, 0, wxALL, 2 * kDialogGap);
  page->Add(panes, 1, wxEXPAND | wxLEFT | wxRIGHT, 2 * kDialogGap);
  page->Add(buttons, 0, wxEXPAND | wxALL, 2 * kDialogGap);
  SetSizerAndFit(page);
  CentreOnScreen();

  Bind(EVT_COLUMNTREE_PRESS, &CDialogSetVoMap::OnTreePress, this);
  Bind(wxEVT_MOTION, &CDialogSetVoMap::OnMotion, this);
  Bind(wxEVT_LEFT_UP, &CDialogSetVoMap::OnLeftUp, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &CDialogSetVoMap::OnCaptureLost, this);
  Bind(EVT_DATAGRID_NOTIFY, &CDialogSetVoMap::OnGridNotify, this, IDC_GRID);
  displays_->Bind(wxEVT_CHOICE, &CDialogSetVoMap::OnDisplayChosen, this);
  // Nothing is copied at OK, because each drop and clear has already been passed to the logic.
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { Finish(wxID_OK); }, wxID_OK);
}

// A window must not be destroyed while it holds the mouse capture, so a drag still running is
// ended here.
CDialogSetVoMap::~CDialogSetVoMap() { EndDrag(); }

void CDialogSetVoMap::InitControls() {
  // The place column as wide as its longest text can be (the window's font
  // is wider than the one these widths were chosen for), and the tree as wide
  // as its columns: no place is cut short.
  const wxString placeTitle(LoadResString(kScreenGroupText));
  // Starts from the larger of the minimum and the title's width plus its room, then grows with the
  // names. If the longest name measures 150 pixels, the column becomes 166 wide.
  int placeWidth = std::max(kPlaceColumnWidth, tree_->GetTextExtent(placeTitle).x + kColumnTextRoom);
  for (const std::wstring& name : logic_.PlaceNames()) {
    placeWidth = std::max(placeWidth, tree_->GetTreeCtrl().GetTextExtent(wxString(name)).x + kColumnTextRoom);
  }
  tree_->InsertColumn(0, wxString(LoadResString(kOutputText)), wxALIGN_LEFT, kOutputColumnWidth);
  tree_->InsertColumn(1, placeTitle, wxALIGN_LEFT, placeWidth);
  // With a place column of 135 and a scroll bar of 17 pixels this is 130 + 135 + 17 + 8 = 290,
  // which fits a minimum of 300 and changes nothing. A larger sum widens the tree, and the dialog
  // is then fitted and centred again.
  const int treeWidth = kOutputColumnWidth + placeWidth + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, tree_) + 8;
  if (treeWidth > tree_->GetMinSize().x) {
    tree_->SetMinSize(wxSize(treeWidth, tree_->GetMinSize().y));
    GetSizer()->SetSizeHints(this);
    CentreOnScreen();
  }
  FillTree();
  for (const auto& [kind, name] : logic_.Displays()) displays_->Append(wxString(name));
  // SetSelection sends no event, so OnDisplayChosen does not run and the grid is filled by the
  // direct call below.
  if (displays_->GetCount() > 0) displays_->SetSelection(0);
  FillGrid();
}

// Rebuilds the tree from the controller's outputs. Each frame, card and port row carries a number,
// either the mark of its kind or the port's code, and OnTreePress passes that number to BeginDrag
// to learn whether the row can be dragged.
void CDialogSetVoMap::FillTree() {
  CColumnTreeChild& tree = tree_->GetTreeCtrl();
  tree.DeleteAllItems();
  const wxTreeItemId root = tree.AddRoot(wxEmptyString);
  for (const OutputFrame& frame : ControllerOutputs()) {
    const wxTreeItemId frameRow =
        tree.AppendItem(root, wxString(LoadResString(kFrameText)) + wxString::Format("%d", frame.number));
    SetTreeItemValue(tree, frameRow, SetVoMapLogic::kFrameRow);
    for (const OutputCard& card : frame.cards) {
      const wxTreeItemId cardRow = tree.AppendItem(frameRow, wxString(card.name));
      SetTreeItemValue(tree, cardRow, SetVoMapLogic::kCardRow);
      for (const int code : card.ports) {
        const wxTreeItemId portRow = tree.AppendItem(cardRow, wxString(SetVoMapLogic::PortName(code)));
        SetTreeItemValue(tree, portRow, static_cast<wxUIntPtr>(code));
      }
    }
  }
  tree.ExpandAll();
  ShowPlaces();
}

// Rewrites the place column of every port row instead of just the one dragged, so no caller has to
// work out which rows a change has touched.
void CDialogSetVoMap::ShowPlaces() {
  CColumnTreeChild& tree = tree_->GetTreeCtrl();
  // Frames, then cards, then their ports.
  wxTreeItemIdValue frames;
  for (wxTreeItemId frame = tree.GetFirstChild(tree.GetRootItem(), frames); frame.IsOk();
       frame = tree.GetNextChild(tree.GetRootItem(), frames)) {
    // Each level needs a cookie of its own, because the tree control keeps the position of a
    // running walk in it; a shared one would upset the outer loops.
    wxTreeItemIdValue cards;
    for (wxTreeItemId card = tree.GetFirstChild(frame, cards); card.IsOk(); card = tree.GetNextChild(frame, cards)) {
      wxTreeItemIdValue ports;
      for (wxTreeItemId port = tree.GetFirstChild(card, ports); port.IsOk(); port = tree.GetNextChild(card, ports)) {
        const int code = static_cast<int>(GetTreeItemValue(tree, port));
        tree_->SetItemColumnText(port, 1, wxString(logic_.PlaceOf(code)));
      }
    }
  }
}

// Sizes the grid for the display kind now shown, with one more row and column for the numbers. A
// wall of 2 rows and 3 columns gives a grid of 3 by 4, where display (0, 0) stands in cell (1, 1).
void CDialogSetVoMap::FillGrid() {
  const int rows = logic_.Rows();
  const int cols = logic_.Cols();
  grid_->SetRowCount(rows + 1);
  grid_->SetColumnCount(cols + 1);
  grid_->SetFixedRowCount(1);
  grid_->SetFixedColumnCount(1);
  for (int c = 1; c <= cols; ++c) grid_->SetItemText(0, c, std::to_wstring(c));
  for (int r = 1; r <= rows; ++r) grid_->SetItemText(r, 0, std::to_wstring(r));
  const int lineHeight = grid_->GetCharHeight();
  grid_->SetRowHeight(0, FromDIP(kHeaderHeight));
  // Leaves room for two lines of text in each display's cell.
  for (int r = 1; r <= rows; ++r) grid_->SetRowHeight(r, 2 * lineHeight + 3 * kDialogGap);
  grid_->SetColumnWidth(0, FromDIP(kNumberColumnWidth));
  for (int c = 1; c <= cols; ++c) grid_->SetColumnWidth(c, FromDIP(kCellWidth));
  ShowCells();
}

void CDialogSetVoMap::ShowCells() {
  for (int r = 0; r < logic_.Rows(); ++r) {
    for (int c = 0; c < logic_.Cols(); ++c) grid_->SetItemText(r + 1, c + 1, logic_.CellText(r, c));
  }
  grid_->Refresh();
}

void CDialogSetVoMap::OnTreePress(wxTreeEvent& event) {
  // Takes down what may remain of an earlier drag, so there is never a second label or a capture
  // taken twice.
  EndDrag();
  const CColumnTreeChild& tree = tree_->GetTreeCtrl();
  const wxTreeItemId item = event.GetItem();
  if (!item.IsOk() || !logic_.BeginDrag(static_cast<std::uint32_t>(GetTreeItemValue(tree, item)))) return;
  // Uses the text before the first tab, or the whole text when it has none.
  auto* label = new DragLabel(this, tree.GetItemText(item).BeforeFirst('\t'));
  dragLabel_ = label;
  label->Move(wxGetMousePosition() + kLabelOffset);
  label->Show();
  // Every move and the release come here until the button goes up.
  CaptureMouse();
}

void CDialogSetVoMap::OnMotion(wxMouseEvent& event) {
  // The pointer's position and the popup's are both in screen coordinates, so no conversion is
  // needed.
  if (logic_.IsDragging() && dragLabel_) dragLabel_->Move(wxGetMousePosition() + kLabelOffset);
  event.Skip();
}

void CDialogSetVoMap::OnLeftUp(wxMouseEvent& event) {
  event.Skip();
  // Releases that end no drag arrive here too.
  if (!logic_.IsDragging()) return;
  // Only the capture and the label go here; the logic still knows the dragged port, which Drop
  // needs below.
  EndDrag();
  // Only a display's cell takes the output: not the numbers around them, nothing beside the grid.
  const wxPoint at = grid_->ScreenToClient(wxGetMousePosition());
  CCellID cell;
  // A point outside the grid's visible area is not looked up at all.
  if (wxRect(grid_->GetClientSize()).Contains(at)) cell = grid_->GetCellFromPt({at.x, at.y}, false);
  const bool onDisplay = grid_->IsValid(cell) && !grid_->IsCellFixed(cell.row, cell.col);
  // Drop is called for a miss as well, with -1 for both indices, so the logic also hears that the
  // drag is over. Cell (2, 3) becomes display row 1, column 2. The views are refreshed only when
  // it returns true.
  if (!logic_.Drop(onDisplay ? cell.row - 1 : -1, onDisplay ? cell.col - 1 : -1)) return;
  ShowCells();
  ShowPlaces();
}

// No release will follow once the capture is lost, so the logic's drag is cancelled here without a
// drop. wxWidgets expects a window that captures the mouse to handle this event.
void CDialogSetVoMap::OnCaptureLost(wxMouseCaptureLostEvent&) {
  logic_.CancelDrag();
  EndDrag();
}

// May be called with no drag running, since both steps test first. The pointer is cleared before
// the label is destroyed, so OnMotion cannot move a label that is on its way out. The logic's drag
// state is left to the caller.
void CDialogSetVoMap::EndDrag() {
  if (HasCapture()) ReleaseMouse();
  if (wxWindow* label = dragLabel_.get()) {
    dragLabel_ = nullptr;
    label->Destroy();
  }
}

void CDialogSetVoMap::OnGridNotify(CDataGridNotifyEvent& event) {
  if (event.GetCode() != NM_DBLCLK) return;
  const int row = event.GetRow();
  const int col = event.GetColumn();
  // A double click on the numbers names no display, and subtracting 1 there would give an index of
  // -1.
  if (!grid_->IsValid(row, col) || grid_->IsCellFixed(row, col)) return;
  if (!logic_.Clear(row - 1, col - 1)) return;
  ShowCells();
  ShowPlaces();
}

void CDialogSetVoMap::OnDisplayChosen(wxCommandEvent&) {
  const int selected = displays_->GetSelection();
  const auto displays = logic_.Displays();
  if (selected < 0 || selected >= static_cast<int>(displays.size())) return;
  // Choosing the kind already shown needs no work, and a kind the logic refuses leaves the grid as
  // it is.
  if (displays[selected].first == logic_.ShownKind() || !logic_.ShowKind(displays[selected].first)) return;
  // Another kind can have a different number of rows and columns, so the grid is sized anew and
  // not just given new texts.
  FillGrid();
  ShowPlaces();
}
