// The screen settings dialog with its screen-group page, and the output-map
// dialog that "Port set" opens, on the screen under Xvfb against the
// simulated controller, worked with the X pointer and keyboard: the settings
// sent (exactly) after a change and none without, the borders of the
// display-back screen the other way round, outputs dragged onto displays,
// and the settings OK refuses.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include "CColumnTree.h"
#include "CDataGrid.h"
#include "CDialogScrGroupSetting.h"
#include "CDialogScrSetting.h"
#include "CDialogSetVoMap.h"
#include "DialogOnScreen.h"
#include "RealPointer.h"
#include "ScreenGroupOnController.h"
#include "WxTestSupport.h"
#include "WxTreeStructure.h"

using vela_test::PumpUntil;

namespace {

using Page = CDialogScrGroupSetting;

class ScreenSettingsOnScreen : public ScreenGroupOnController {
 protected:
  void Retype(wxWindow* edit, const char* text) { ::Retype(pointer, edit, text); }

  // The settings commands sent, without their command members.
  std::vector<Json::Value> SettingsSent() const {
    std::vector<Json::Value> sent;
    for (const Json::Value& args : ArgsSentFor("SetScrGroupSettings")) sent.push_back(WithoutCommand(args));
    return sent;
  }

  // The "Show" member of each ShowVODisplay sent.
  std::vector<int> NumbersShown() const {
    std::vector<int> shown;
    for (const Json::Value& args : ArgsSentFor("ShowVODisplay")) shown.push_back(args["Show"].asInt());
    return shown;
  }

  // The port row of an output in the map dialog's tree.
  static wxTreeItemId PortRow(CDialogSetVoMap* map, int code) {
    CColumnTree* tree = map->GetTree();
    return tree->FindItemByData(wxTreeItemId(), static_cast<wxUIntPtr>(code));
  }

  // The middle of a display's cell (row and column from 1, as the grid numbers them), on the screen.
  static wxPoint OnCell(CDataGrid* grid, int row, int col) {
    GridRect rect;
    EXPECT_TRUE(grid->GetCellRect(row, col, rect));
    return grid->ClientToScreen(wxPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
  }

  // Presses on a port row's text and moves it, with the button down, onto the point.
  void DragPort(CDialogSetVoMap* map, int code, wxPoint to) {
    CColumnTreeChild& tree = map->GetTree()->GetTreeCtrl();
    const wxTreeItemId row = PortRow(map, code);
    ASSERT_TRUE(row.IsOk()) << code;
    tree.EnsureVisible(row);
    wxRect text;
    ASSERT_TRUE(tree.GetBoundingRect(row, text, true));
    const wxPoint from = tree.ClientToScreen(wxPoint(text.x + 6, text.y + text.height / 2));
    pointer.MoveTo(from);
    pointer.Down();
    ASSERT_TRUE(PumpUntil([&] { return map->GetDragLabel() != nullptr; })) << "the drag did not start";
    pointer.GlideTo(from, to);
    pointer.Up();
    EXPECT_TRUE(PumpUntil([&] { return map->GetDragLabel() == nullptr; }));
  }

  // The "up" half of an up-down control: the right one of GTK's "-" and "+", or the upper one.
  static wxPoint UpArrowOf(wxSpinButton* spin) {
    const wxRect rect = spin->GetScreenRect();
    if (rect.width > rect.height) return rect.GetPosition() + wxPoint(rect.width * 3 / 4, rect.height / 2);
    return rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 4);
  }

  RealPointer pointer;
};

TEST_F(ScreenSettingsOnScreen, ThePageShowsTheGroupAndOkSendsOnlyAChange) {
  {
    CDialogScrSetting dialog(nullptr);
    ShowOnScreen(dialog);
    wxNotebook* tabs = dialog.GetTabs();
    ASSERT_EQ(tabs->GetPageCount(), 1u);
    EXPECT_EQ(tabs->GetPageText(0), "Screen group1");
    EXPECT_TRUE(tabs->HasFlag(wxNB_BOTTOM));
    Page* page = dialog.GetPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Get<wxTextCtrl>(page, Page::IDC_NAME)->GetValue(), wxString(L"Lobby 大厅"));
    EXPECT_EQ(Get<wxChoice>(page, Page::IDC_MAIN_MODE)->GetStringSelection(), "1920*1080_60");
    EXPECT_EQ(Get<wxChoice>(page, Page::IDC_BACK_MODE)->GetStringSelection(), "1280*720_60");
    EXPECT_EQ(Get<wxChoice>(page, Page::IDC_MAIN_MODE)->GetString(10), "Custom resolution");
    EXPECT_EQ(Get<wxChoice>(page, Page::IDC_MAIN_ROWS)->GetStringSelection(), "2");
    EXPECT_EQ(Get<wxChoice>(page, Page::IDC_LOG_ROWS)->GetStringSelection(), "3");
    EXPECT_EQ(Get<wxTextCtrl>(page, Page::IDC_MAIN_UP_DOWN)->GetValue(), "4");
    EXPECT_EQ(Get<wxTextCtrl>(page, Page::IDC_MAIN_LEFT_RIGHT)->GetValue(), "3");
    EXPECT_EQ(Get<wxTextCtrl>(page, Page::IDC_BACK_UP_DOWN)->GetValue(), "5") << "the display-back's left-right border";
    EXPECT_EQ(Get<wxTextCtrl>(page, Page::IDC_BACK_LEFT_RIGHT)->GetValue(), "6");
    EXPECT_TRUE(Get<wxCheckBox>(page, Page::IDC_ENABLE_BACK)->GetValue());
    EXPECT_TRUE(Get<wxChoice>(page, Page::IDC_BACK_ROWS)->IsEnabled());
    EXPECT_FALSE(Get<wxChoice>(page, Page::IDC_LEFT_MODE)->IsEnabled());
    EXPECT_TRUE(Get<wxCheckBox>(page, Page::IDC_ENABLE_LEFT)->IsEnabled());
    EXPECT_FALSE(page->FindWindow(Page::IDC_CUSTOM_SET)->IsShown());
    vela_test::SaveScreenshot(&dialog, VELA_TEST_BINARY_DIR "/screen-set.png");

    pointer.ClickOn(dialog.FindWindow(wxID_OK));
    EXPECT_FALSE(dialog.IsShown());
    EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
    EXPECT_EQ(dialog.GetGroupValue(0), 0);
    EXPECT_TRUE(SettingsSent().empty());
  }

  const Json::Value before = SettingsOnController();
  CDialogScrSetting dialog(nullptr);
  ShowOnScreen(dialog);
  Retype(Get<wxTextCtrl>(dialog.GetPage(), Page::IDC_NAME), "Hall 2");
  pointer.ClickOn(dialog.FindWindow(wxID_OK));
  EXPECT_FALSE(dialog.IsShown());
  EXPECT_EQ(dialog.GetGroupValue(0), 1);
  Json::Value expected = before;
  expected["Name"] = "Hall 2";
  const std::vector<Json::Value> sent = SettingsSent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].toStyledString(), expected.toStyledString());
  EXPECT_EQ(TheWindowManager().GetGroupName(0), L"Hall 2");
}

TEST_F(ScreenSettingsOnScreen, BordersGoToTheRecordAsTheirEditsCarryThem) {
  CDialogScrSetting dialog(nullptr);
  ShowOnScreen(dialog);
  Page* page = dialog.GetPage();
  struct Case {
    int spin;
    int edit;
    int steps;
    const char* shown;
  };
  const Case cases[] = {
      {Page::IDC_MAIN_UP_DOWN_SPIN, Page::IDC_MAIN_UP_DOWN, 1, "5"},
      {Page::IDC_MAIN_LEFT_RIGHT_SPIN, Page::IDC_MAIN_LEFT_RIGHT, 2, "5"},
      {Page::IDC_BACK_UP_DOWN_SPIN, Page::IDC_BACK_UP_DOWN, 3, "8"},
      {Page::IDC_BACK_LEFT_RIGHT_SPIN, Page::IDC_BACK_LEFT_RIGHT, 4, "10"},
  };
  for (const Case& c : cases) {
    auto* spin = Get<wxSpinButton>(page, c.spin);
    // The up arrow, clicked with the pointer. GTK steps again and again once
    // the arrow is held half a second, which a loaded machine can stretch a
    // click's press to: each click's press and release go to the X server together.
    for (int step = 0; step < c.steps; ++step) pointer.ClickAtOnce(UpArrowOf(spin));
    EXPECT_EQ(Get<wxTextCtrl>(page, c.edit)->GetValue(), c.shown) << c.edit;
  }
  pointer.ClickOn(dialog.FindWindow(wxID_OK));
  const std::vector<Json::Value> sent = SettingsSent();
  ASSERT_EQ(sent.size(), 1u);
  // Main: up-down is top-bottom; display-back: its up-down edit carries the left-right border.
  EXPECT_EQ(sent[0]["TBBorders"], JsonInts({5, 10, 7, 7}));
  EXPECT_EQ(sent[0]["LRBorders"], JsonInts({5, 8, 7, 7}));
}

TEST_F(ScreenSettingsOnScreen, PortSetMapsAnOutputDraggedOntoADisplay) {
  CDialogScrSetting dialog(nullptr);
  ShowOnScreen(dialog);
  Page* page = dialog.GetPage();

  // Cancelled: the numbers were shown and hidden again, no map changed.
  vela_test::WhenModalShown([&](wxDialog* modal) {
    EXPECT_EQ(modal->GetId(), CDialogSetVoMap::IDD);
    EXPECT_EQ(NumbersShown(), std::vector<int>{1}) << "shown while the map is edited";
    pointer.ClickOn(modal->FindWindow(wxID_CANCEL));
  });
  pointer.ClickOn(page->FindWindow(Page::IDC_PORT_SET));
  EXPECT_EQ(NumbersShown(), (std::vector<int>{1, 0}));

  // Port 2 of O0 dragged onto row 2, column 1 of the main screen.
  sim.ClearRequests();
  vela_test::WhenModalShown([&](wxDialog* modal) {
    auto* map = dynamic_cast<CDialogSetVoMap*>(modal);
    ASSERT_NE(map, nullptr);
    CDataGrid* grid = map->GetGrid();
    EXPECT_EQ(grid->GetRowCount(), 3);
    EXPECT_EQ(grid->GetColumnCount(), 3);
    EXPECT_EQ(grid->GetItemText(1, 1), L"Card number:O0\nPort:0");
    CColumnTree* tree = map->GetTree();
    EXPECT_EQ(tree->GetTreeCtrl().GetColumnText(PortRow(map, kO1Port4), 1), "Group1 Display back screen");
    // Every place shows whole: its column as wide as the longest, the tree as wide as its columns.
    const int placeColumn = tree->GetColumnLayout().ColumnWidths().at(1);
    for (const char* place : {"Group1 Main screen", "Group1 Display back screen"}) {
      EXPECT_GE(placeColumn, tree->GetTreeCtrl().GetTextExtent(place).x + 12) << place;
    }
    EXPECT_FALSE(tree->GetScrollBar().IsShown()) << "both columns in view";
    // The pointer resting on a row raises no tip of the row's texts over the dialog.
    wxRect row;
    ASSERT_TRUE(tree->GetTreeCtrl().GetBoundingRect(PortRow(map, kO1Port4), row, true));
    pointer.MoveTo(tree->GetTreeCtrl().ClientToScreen(wxPoint(row.x + 6, row.y + row.height / 2)));
    RealPointer::Settle(std::chrono::milliseconds(800));
    EXPECT_EQ(tree->GetTreeCtrl().GetToolTip(), nullptr);
    vela_test::SaveScreenshot(map, VELA_TEST_BINARY_DIR "/screen-port-set-opened.png");
    EXPECT_EQ(tree->GetTreeCtrl().GetColumnText(PortRow(map, kO0Port2), 1), "");
    DragPort(map, kO0Port2, OnCell(grid, 2, 1));
    EXPECT_EQ(grid->GetItemText(2, 1), L"Card number:O0\nPort:2");
    EXPECT_EQ(tree->GetTreeCtrl().GetColumnText(PortRow(map, kO0Port2), 1), "Group1 Main screen");
    // Dropped on the numbers above the displays: nothing happens.
    DragPort(map, kO0Port3, OnCell(grid, 0, 2));
    EXPECT_EQ(grid->GetItemText(0, 2), L"2");
    EXPECT_EQ(map->GetMaps()[0], (OutputMap{2, 2, kO0Port0, -1, kO0Port2, -1}));
    vela_test::SaveScreenshot(map, VELA_TEST_BINARY_DIR "/screen-port-set.png");
    const wxImage shot = vela_test::GrabWindow(grid);
    // The text of the display the port went to, dark on the cell's white.
    GridRect cell;
    ASSERT_TRUE(grid->GetCellRect(2, 1, cell));
    int dark = 0;
    for (int y = cell.top + 2; y < cell.bottom - 2; ++y) {
      for (int x = cell.left + 2; x < cell.right - 2; ++x) dark += shot.GetRed(x, y) < 100 ? 1 : 0;
    }
    EXPECT_GT(dark, 20);
    EXPECT_EQ(PixelText(shot, wxPoint(cell.right - 3, cell.bottom - 3)), "255,255,255");
    pointer.ClickOn(modal->FindWindow(wxID_OK));
  });
  pointer.ClickOn(page->FindWindow(Page::IDC_PORT_SET));
  EXPECT_EQ(NumbersShown(), (std::vector<int>{1, 0}));
  EXPECT_TRUE(SettingsSent().empty()) << "the page sends nothing itself";

  pointer.ClickOn(dialog.FindWindow(wxID_OK));
  EXPECT_FALSE(dialog.IsShown());
  std::vector<Json::Value> sent = SettingsSent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["PortMap"][0], JsonInts({2, 2, kO0Port0, -1, kO0Port2, -1}));
  EXPECT_EQ(sent[0]["PortMap"][0][4], kO0Port2);

  // Dragged again elsewhere, it moves; a double-click takes an output off its display.
  sim.ClearRequests();
  CDialogScrSetting again(nullptr);
  ShowOnScreen(again);
  vela_test::WhenModalShown([&](wxDialog* modal) {
    auto* map = dynamic_cast<CDialogSetVoMap*>(modal);
    ASSERT_NE(map, nullptr);
    DragPort(map, kO0Port2, OnCell(map->GetGrid(), 1, 2));
    pointer.DoubleClickAt(OnCell(map->GetGrid(), 1, 1));
    EXPECT_EQ(map->GetGrid()->GetItemText(1, 1), L"");
    EXPECT_EQ(map->GetTree()->GetTreeCtrl().GetColumnText(PortRow(map, kO0Port0), 1), "");
    pointer.ClickOn(modal->FindWindow(wxID_OK));
  });
  pointer.ClickOn(again.GetPage()->FindWindow(Page::IDC_PORT_SET));
  pointer.ClickOn(again.FindWindow(wxID_OK));
  sent = SettingsSent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["PortMap"][0], JsonInts({2, 2, -1, kO0Port2, -1, -1}));
}

TEST_F(ScreenSettingsOnScreen, OkRefusesWhatCannotWorkAndSendsNothing) {
  struct Case {
    const char* what;
    std::function<void(Json::Value&)> settings;
    std::wstring message;
  };
  const Case cases[] = {
      {"one output fetched in the main and the display-back screen",
       [](Json::Value& s) {
         s["PortMap"][1] = JsonInts({2, 1, kO0Port0, -1});
       },
       L"[Lobby 大厅-Main screen] [Lobby 大厅-Display back screen]set the same port:[O0:Port0]"},
      {"a 2K board's output on a main screen in mode 41", [](Json::Value& s) { s["DisplayMode"][0] = 41; },
       L"2K board cannot be set to 4K resolution!"},
  };
  for (const Case& c : cases) {
    shell.messages.clear();
    Json::Value settings = LobbyWall();
    c.settings(settings);
    SetGroupSettings(settings);
    CDialogScrSetting dialog(nullptr);
    ShowOnScreen(dialog);
    EXPECT_EQ(Get<wxChoice>(dialog.GetPage(), Page::IDC_MAIN_MODE)->GetSelection() == wxNOT_FOUND,
              settings["DisplayMode"][0] == 41)
        << c.what;
    Retype(Get<wxTextCtrl>(dialog.GetPage(), Page::IDC_NAME), "Hall 2");
    pointer.ClickOn(dialog.FindWindow(wxID_OK));
    EXPECT_TRUE(dialog.IsShown()) << c.what;
    EXPECT_EQ(shell.messages, std::vector<std::wstring>{c.message}) << c.what;
    EXPECT_TRUE(SettingsSent().empty()) << c.what;
    pointer.ClickOn(dialog.FindWindow(wxID_CANCEL));
    EXPECT_FALSE(dialog.IsShown()) << c.what;
  }
}

TEST_F(ScreenSettingsOnScreen, AMainScreenOfSixteenBySixteenDisplaysOpensAndIsRefusedWhole) {
  Json::Value settings = LobbyWall();
  settings["PhyRows"][0] = 16;
  settings["PhyCols"][0] = 16;
  Json::Value map = JsonInts({16, 16});
  for (int cell = 0; cell < 256; ++cell) map.append(cell == 255 ? kO1Port5 : -1);
  settings["PortMap"][0] = map;
  SetGroupSettings(settings);
  CDialogScrSetting dialog(nullptr);
  ShowOnScreen(dialog);
  Page* page = dialog.GetPage();
  EXPECT_EQ(Get<wxChoice>(page, Page::IDC_MAIN_COLS)->GetStringSelection(), "16");
  pointer.ClickOn(page->FindWindow(Page::IDC_PORT_SET));
  EXPECT_EQ(shell.messages,
            std::vector<std::wstring>{L"The main screen has 16 x 16 displays; an output map holds at most 254."});
  EXPECT_TRUE(NumbersShown().empty());
  Retype(Get<wxTextCtrl>(page, Page::IDC_NAME), "Hall 2");
  pointer.ClickOn(dialog.FindWindow(wxID_OK));
  EXPECT_TRUE(dialog.IsShown());
  ASSERT_EQ(shell.messages.size(), 2u);
  EXPECT_NE(shell.messages[1].find(L"at most 254"), std::wstring::npos);
  EXPECT_TRUE(SettingsSent().empty());
}

TEST_F(ScreenSettingsOnScreen, AUserWithoutTheRightOnTheGroupSeesNoTab) {
  S_USER_ROLE& role = TheAppState().userRole;
  role.ScreenGroup[0] = 0;
  CDialogScrSetting dialog(nullptr);
  ShowOnScreen(dialog);
  role.ScreenGroup[0] = 1;
  EXPECT_EQ(dialog.GetTabs()->GetPageCount(), 0u);
  ASSERT_NE(dialog.GetPage(), nullptr) << "the page is made all the same";
  EXPECT_FALSE(dialog.GetPage()->IsShown());
  pointer.ClickOn(dialog.FindWindow(wxID_OK));
  EXPECT_FALSE(dialog.IsShown());
  EXPECT_EQ(dialog.GetGroupValue(0), 0);
}

}  // namespace
