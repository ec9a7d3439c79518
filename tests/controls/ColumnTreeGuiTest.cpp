// The column tree on a real window under Xvfb, worked with the X pointer:
// the first column cannot be dragged narrower than 100 pixels, a column made
// wider than the window brings the scroll bar that moves header and rows
// together, and only a press on the first column's text selects a row.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/settings.h>

#include <optional>

#include "CColumnTree.h"
#include "RealPointer.h"
#include "WxTestSupport.h"
#include "WxTreeStructure.h"

namespace {

// As the output-map dialog fills it: a frame, an output card, its ports, each with its group in column 1.
class ColumnTreeWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = new wxFrame(nullptr, wxID_ANY, "column tree", wxPoint(0, 0), wxSize(400, 300));
    columns = new CColumnTree(frame, 1036);
    columns->InsertColumn(0, "Output", wxALIGN_LEFT, 130);
    columns->InsertColumn(1, "Screen group", wxALIGN_LEFT, 135);
    CColumnTreeChild& tree = columns->GetTreeCtrl();
    const wxTreeItemId root = tree.AddRoot("");
    const wxTreeItemId frameRow = tree.AppendItem(root, "Frame 1");
    SetTreeItemValue(tree, frameRow, 0x4000003);
    const wxTreeItemId card = tree.AppendItem(frameRow, "O1");
    SetTreeItemValue(tree, card, 0x4000000);
    for (int port = 0; port < 16; ++port) {
      ports.push_back(tree.AppendItem(card, wxString::Format("Port %d", port + 1)));
      SetTreeItemValue(tree, ports.back(), static_cast<wxUIntPtr>(8 << 8 | port));
      if (port % 3 == 0) columns->SetItemColumnText(ports.back(), 1, wxString::Format("Group 1 Main %d", port));
    }
    tree.ExpandAll();
    frame->Bind(EVT_COLUMNTREE_PRESS, [this](wxTreeEvent& event) { pressedAt = event.GetPoint(); });
    frame->Show();
    ASSERT_TRUE(vela_test::PumpUntil([&] { return columns->IsShownOnScreen(); }));
    RealPointer::Settle(std::chrono::milliseconds(300));
  }
  void TearDown() override { frame->Destroy(); }

  // Drags the divider right of a column to the header's x (in the header's own pixels).
  void DragDivider(int column, int toX) {
    wxHeaderCtrlSimple& header = columns->GetHeaderCtrl();
    const int right = columns->GetColumnLayout().ColumnRight(column);
    const wxPoint from = header.ClientToScreen(wxPoint(right - 1, header.GetSize().y / 2));
    pointer.MoveTo(from);
    pointer.Down();
    pointer.GlideTo(from, header.ClientToScreen(wxPoint(toX, header.GetSize().y / 2)), 10);
    pointer.Up();
    RealPointer::Settle(std::chrono::milliseconds(100));
  }
  // A pixel of the grid line right of a column, in the middle of a port's row, on the frame's screenshot.
  wxPoint GridLine(int column, int port) {
    CColumnTreeChild& tree = columns->GetTreeCtrl();
    wxRect row;
    tree.GetBoundingRect(ports[port], row);
    const wxPoint onTree(columns->GetColumnLayout().ColumnRight(column) - 1, row.y + row.height / 2);
    return tree.ClientToScreen(onTree) - frame->GetScreenPosition();
  }

  wxFrame* frame = nullptr;
  CColumnTree* columns = nullptr;
  std::vector<wxTreeItemId> ports;
  std::optional<wxPoint> pressedAt;
  RealPointer pointer;
};

std::string GridColour() { return ColourText(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)); }

TEST_F(ColumnTreeWindow, TheFirstColumnDraggedTo60PixelsStopsAt100) {
  DragDivider(0, 60);
  EXPECT_EQ(columns->GetColumnLayout().ColumnWidths(), (std::vector<int>{100, 135}));
  EXPECT_EQ(columns->GetTreeCtrl().GetFirstColumnWidth(), 100);
  const wxImage shot = vela_test::GrabWindow(frame);
  shot.SaveFile(VELA_TEST_BINARY_DIR "/column-tree-min-width.png", wxBITMAP_TYPE_PNG);
  EXPECT_EQ(PixelText(shot, GridLine(0, 2)), GridColour()) << "the rows follow the header";
  EXPECT_EQ(PixelText(shot, GridLine(1, 2)), GridColour());

  // The next change is the user's as well, and a width above the minimum is taken as it is.
  DragDivider(0, 160);
  EXPECT_EQ(columns->GetColumnLayout().ColumnWidths()[0], 160);
}

TEST_F(ColumnTreeWindow, WideColumnsScrollHeaderAndRowsTogether) {
  wxScrollBar& bar = columns->GetScrollBar();
  EXPECT_FALSE(bar.IsShown());
  // The first change after the columns were set up is not refused.
  DragDivider(1, 500);
  EXPECT_EQ(columns->GetColumnLayout().ColumnWidths(), (std::vector<int>{130, 370}));
  ASSERT_TRUE(bar.IsShown());

  // A press in the bar's trough, near its right end.
  pointer.ClickAt(bar.ClientToScreen(wxPoint(bar.GetClientSize().x - 20, bar.GetClientSize().y / 2)));
  RealPointer::Settle(std::chrono::milliseconds(200));
  const int offset = columns->GetColumnLayout().Offset();
  ASSERT_GT(offset, 0);
  EXPECT_EQ(bar.GetThumbPosition(), offset);
  EXPECT_EQ(columns->GetHeaderCtrl().GetPosition().x, -offset);
  EXPECT_EQ(columns->GetTreeCtrl().GetPosition().x, -offset);
  EXPECT_EQ(columns->GetTreeCtrl().GetOffset(), offset);

  const wxImage shot = vela_test::GrabWindow(frame);
  shot.SaveFile(VELA_TEST_BINARY_DIR "/column-tree-scrolled.png", wxBITMAP_TYPE_PNG);
  const wxPoint line = GridLine(0, 4);
  EXPECT_EQ(line.x, 130 - 1 - offset);
  EXPECT_EQ(PixelText(shot, line), GridColour()) << "the first column's edge moved left with the header";
  // The text of column 1 starts 6 pixels right of the column's left edge, moved as well.
  const wxPoint header = columns->GetHeaderCtrl().ClientToScreen(wxPoint(130 - 1, 4)) - frame->GetScreenPosition();
  EXPECT_EQ(header.x, line.x) << "header divider over the rows' grid line";
}

TEST_F(ColumnTreeWindow, OnlyAPressOnTheFirstColumnTextSelectsARow) {
  CColumnTreeChild& tree = columns->GetTreeCtrl();
  wxRect label;
  ASSERT_TRUE(tree.GetBoundingRect(ports[3], label, true));
  // In the second column of the row.
  pointer.ClickAt(tree.ClientToScreen(wxPoint(200, label.y + label.height / 2)));
  EXPECT_FALSE(tree.IsSelected(ports[3]));
  EXPECT_FALSE(pressedAt);
  EXPECT_TRUE(tree.HasFocus()) << "the press still takes the focus";

  const wxPoint onText(label.x + 5, label.y + label.height / 2);
  pointer.ClickAt(tree.ClientToScreen(onText));
  EXPECT_TRUE(tree.IsSelected(ports[3]));
  ASSERT_TRUE(vela_test::PumpUntil([&] { return pressedAt.has_value(); }));
  EXPECT_EQ(*pressedAt, onText) << "the parent hears the press point";

  const wxImage shot = vela_test::GrabWindow(frame);
  shot.SaveFile(VELA_TEST_BINARY_DIR "/column-tree-selected.png", wxBITMAP_TYPE_PNG);
  // The selected row still shows its second column's text, in the window's text colour.
  const wxRect cell(tree.ClientToScreen(wxPoint(131, label.y)) - frame->GetScreenPosition(), wxSize(120, label.height));
  int dark = 0;
  for (int y = cell.y; y < cell.GetBottom(); ++y) {
    for (int x = cell.x; x < cell.GetRight(); ++x) dark += shot.GetRed(x, y) < 100 && shot.GetGreen(x, y) < 100;
  }
  EXPECT_GT(dark, 20) << "\"Group 1 Main 3\" is drawn";
  EXPECT_EQ(columns->FindItemByData(wxTreeItemId(), 8 << 8 | 3), ports[3]);
  EXPECT_EQ(tree.GetColumnText(ports[3], 1), "Group 1 Main 3");
  EXPECT_EQ(tree.GetColumnText(ports[4], 1), "") << "a row with one text shows an empty second cell";
}

}  // namespace
