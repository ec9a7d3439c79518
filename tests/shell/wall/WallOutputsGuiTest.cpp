// What the wall views give besides the screen: snapshots, printouts, the
// context menus, the title-bar pictures, and which drawing view is current.
#include <gtest/gtest-spi.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "CChildFrame.h"
#include "GlobalHelpers.h"
#include "TempFolder.h"
#include "WallMenus.h"
#include "WallOnScreen.h"
#include "resources/StringTable.h"

using namespace wall_test;

namespace {

class WallOutputs : public WallOnScreen {};

TEST_F(WallOutputs, SnapshotIs384PixelsWideWithoutClockOrSelectedCell) {
  TempFolder folder;
  TheWindowManager().SetShowDate(0, true, 1);
  main()->SetSize(1920, 1080);
  const std::filesystem::path file = folder / "m1.jpg";
  ASSERT_TRUE(main()->DrawSnapshot(file.wstring()));
  wxImage snapshot(file.string(), wxBITMAP_TYPE_JPEG);
  ASSERT_TRUE(snapshot.IsOk());
  EXPECT_EQ(snapshot.GetSize(), wxSize(384, 216));
  // No orange frame round the first sub-cell, no clock text along the bottom.
  int orange = 0, lightAtBottom = 0;
  for (int y = 0; y < 216; ++y) {
    for (int x = 0; x < 384; ++x) {
      const int r = snapshot.GetRed(x, y), g = snapshot.GetGreen(x, y), b = snapshot.GetBlue(x, y);
      if (r > 200 && g > 90 && g < 180 && b < 80) ++orange;
      if (y > 200 && x > 3 && x < 150 && r > 160 && g > 160 && b > 160) ++lightAtBottom;
    }
  }
  EXPECT_EQ(orange, 0);
  EXPECT_EQ(lightAtBottom, 0);

  // A view without a width writes nothing.
  main()->SetSize(0, 440);
  const std::filesystem::path none = folder / "none.jpg";
  EXPECT_FALSE(main()->DrawSnapshot(none.wstring()));
  EXPECT_FALSE(std::filesystem::exists(none));
}

TEST_F(WallOutputs, PrintoutFitsTheWallToThePage) {
  std::unique_ptr<wxPrintout> printout(main()->MakePrintout());
  wxBitmap page(1000, 600, 24);
  wxMemoryDC dc(page);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  printout->SetDC(&dc);
  printout->SetPageSizePixels(1000, 600);
  printout->SetPaperRectPixels(wxRect(0, 0, 1000, 600));
  printout->SetPPIScreen(96, 96);
  printout->SetPPIPrinter(96, 96);
  EXPECT_TRUE(printout->HasPage(1));
  EXPECT_FALSE(printout->HasPage(2));
  ASSERT_TRUE(printout->OnPrintPage(1));
  dc.SelectObject(wxNullBitmap);
  const wxImage printed = page.ConvertToImage();
  // The wall's 784 x 440 pixels grown by 1000 / 784 across the page: black
  // inside, the paper left white below it.
  EXPECT_EQ(printed.GetRed(300, 400), 0) << PixelText(printed, {300, 400});
  EXPECT_EQ(printed.GetRed(990, 540), 0) << PixelText(printed, {990, 540});
  EXPECT_EQ(printed.GetRed(500, 590), 255) << PixelText(printed, {500, 590});
  page.SaveFile(std::string(VELA_TEST_BINARY_DIR) + "/wall-printed.png", wxBITMAP_TYPE_PNG);
}

TEST_F(WallOutputs, ContextMenusCarryTheFramesCommands) {
  auto ids = [](const wxMenu& menu) {
    std::vector<int> found;
    for (const wxMenuItem* item : menu.GetMenuItems()) {
      found.push_back(item->IsSubMenu() ? 0 : CommandOfWxId(item->GetId()));
    }
    return found;
  };
  const std::unique_ptr<wxMenu> windowMenu = BuildDrawViewMenu(DrawViewMenu::kWindow);
  EXPECT_EQ(ids(*windowMenu), (std::vector<int>{32841, 32842, 32843, 32844, 32845, 32856, 32909, 32847}));
  const std::unique_ptr<wxMenu> screenMenu = BuildDrawViewMenu(DrawViewMenu::kScreen);
  EXPECT_EQ(ids(*screenMenu), (std::vector<int>{0, 32854, 32847}));
  // Without the templates of 48 and 60 screens.
  EXPECT_EQ(ids(*screenMenu->FindItemByPosition(0)->GetSubMenu()), (std::vector<int>{32849, 32850, 32851, 32853}));
  EXPECT_EQ(ids(*BuildDrawViewMenu(DrawViewMenu::kScreenMatrix)), (std::vector<int>{32854, 32847}));

  // The main view's edit popup carries wx's own edit commands.
  const std::unique_ptr<wxMenu> edit = BuildPopupMenu(resources::ContextMenu119()[0]);
  EXPECT_EQ(ids(*edit), (std::vector<int>{57635, 57634, 57637}));
  EXPECT_EQ(edit->FindItemByPosition(1)->GetId(), wxID_COPY);

  // A command's own number handed to wx as a menu id is refused, and that fails the test that did it.
  EXPECT_NONFATAL_FAILURE(
      {
        wxMenu refused;
        refused.Append(32841, "Move up");
      },
      "0x7fff");

  resources::SetInterfaceLanguage(resources::Language::Chinese);
  const std::unique_ptr<wxMenu> chinese = BuildDrawViewMenu(DrawViewMenu::kWindow);
  resources::SetInterfaceLanguage(resources::Language::English);
  EXPECT_EQ(chinese->FindItemByPosition(0)->GetItemLabelText(), wxString(L"上移"));
  EXPECT_EQ(windowMenu->FindItemByPosition(0)->GetItemLabelText(), "Move up");
}

TEST_F(WallOutputs, TitleBarPicturesAreLoadedOnce) {
  const auto& table = TitleBarImageTable();
  for (std::size_t i = 0; i < table.size(); ++i) {
    ASSERT_NE(table[i], nullptr) << i;
    EXPECT_EQ(table[i]->GetWidth(), 80);
    EXPECT_EQ(table[i]->GetHeight(), 16);
  }
}

TEST_F(WallOutputs, CurrentDrawingViewIsTheOneUsedLastAndFocusReachesTheFrame) {
  view->ShowLeftScreen(false);
  RealPointer::Settle();
  int activations = 0;
  frame->Bind(EVT_CHILD_FRAME_ACTIVATED, [&](wxCommandEvent& event) {
    ++activations;
    EXPECT_EQ(event.GetEventObject(), page);
  });
  // The main view was shown last.
  EXPECT_EQ(view->GetCurrentDrawView(), main());
  RealPointer pointer;
  pointer.ClickAt(OnScreen(left(), {100, 300}));
  EXPECT_EQ(view->GetCurrentDrawView(), left());
  EXPECT_GE(activations, 1);
  RealPointer::Settle(std::chrono::milliseconds(1200));
  pointer.ClickAt(OnScreen(main(), {500, 300}));
  EXPECT_EQ(view->GetCurrentDrawView(), main());
}

}  // namespace
