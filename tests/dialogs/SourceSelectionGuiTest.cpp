// The source selection dialog on the screen under Xvfb, worked with the X
// pointer: sources double-clicked and moved with ">>>" into the chosen list,
// a chosen row taken out again, and single mode ending on a double-click.
#include <gtest/gtest.h>
#include <wx/listctrl.h>

#include "CCardManager.h"
#include "CSelVideoInputDialog.h"
#include "CamerasOnController.h"
#include "DialogOnScreen.h"
#include "RealPointer.h"
#include "SimVideo.h"
#include "TempFolder.h"
#include "WxTestSupport.h"

using namespace vela::test;
using vela_test::PumpUntil;

namespace {

class SourceSelectionOnScreen : public CamerasOnController {
 protected:
  SourceSelectionOnScreen() : data_("VELA_DATA_DIR", folder_.Path().c_str()) {}

  // One HDMI card with two inputs, both with a signal, beside the fixture's cameras; no other active sources.
  void SetUp() override {
    CamerasOnController::SetUp();
    sim.WithState([](SimState& state) {
      SimVideo& video = state.Part<SimVideo>();
      video.frames = Json::Value(Json::arrayValue);
      video.activeSources = Json::Value(Json::arrayValue);
      for (int port = 1; port <= 2; ++port) {
        Json::Value settings(Json::objectValue);
        settings["Name"] = port == 1 ? "HDMI a" : "HDMI b";
        AddSimPort(video, 1, 1, 1, port, settings);
        video.activeSources.append(ActiveSource("HDMI", settings["Name"].asString(), port - 1, 23));
      }
      return 0;
    });
    TheCardManager().ReloadVideoTree();
    bool inputs = false, others = false;
    TheCardManager().LoadActiveVideo(inputs, others);
  }

  // A point on the item's label, on the screen.
  static wxPoint OnItem(wxListCtrl* list, long item) {
    wxRect label;
    EXPECT_TRUE(list->GetItemRect(item, label, wxLIST_RECT_LABEL));
    return list->ClientToScreen(label.GetPosition() + wxPoint(label.width / 2, label.height / 2));
  }

  static std::vector<wxString> Labels(wxListCtrl* list) {
    std::vector<wxString> labels;
    for (long item = 0; item < list->GetItemCount(); ++item) labels.push_back(list->GetItemText(item));
    return labels;
  }

  RealPointer pointer;

 private:
  TempFolder folder_;
  ScopedEnv data_;
};

TEST_F(SourceSelectionOnScreen, MultipleModeGivesTheChosenListInOrder) {
  CSelVideoInputDialog dialog(false, nullptr);
  ShowOnScreen(dialog);
  auto* sources = FindControl<wxListCtrl>(&dialog, CSelVideoInputDialog::IDC_SOURCES);
  auto* chosen = FindControl<wxListCtrl>(&dialog, CSelVideoInputDialog::IDC_CHOSEN);
  ASSERT_TRUE(sources && chosen);
  EXPECT_EQ(Labels(sources), (std::vector<wxString>{"HDMI b", "HDMI a", "Gate", "Desk"}));
  EXPECT_EQ(static_cast<int>(sources->GetItemData(2)), IdOfCameraNamed(L"Gate"));

  pointer.DoubleClickAt(OnItem(sources, 2));
  ASSERT_TRUE(PumpUntil([&] { return chosen->GetItemCount() == 1; }));
  // Two sources selected, then ">>>": both follow in list order.
  pointer.ClickAt(OnItem(sources, 1));
  pointer.ClickAt(OnItem(sources, 3), WXK_CONTROL);
  pointer.ClickOn(dialog.FindWindow(CSelVideoInputDialog::IDC_MOVE));
  pointer.DoubleClickAt(OnItem(sources, 2));
  ASSERT_TRUE(PumpUntil([&] { return chosen->GetItemCount() == 4; }));
  EXPECT_EQ(Labels(chosen), (std::vector<wxString>{"Gate", "HDMI a", "Desk", "Gate"}));
  EXPECT_EQ(static_cast<int>(chosen->GetItemData(3)), IdOfCameraNamed(L"Gate"));

  vela_test::SaveScreenshot(&dialog, VELA_TEST_BINARY_DIR "/select-video-source.png");
  // The camera's picture is the dark blue tile.
  wxRect icon;
  ASSERT_TRUE(sources->GetItemRect(2, icon, wxLIST_RECT_ICON));
  const wxImage sourcesPicture = vela_test::GrabWindow(sources);
  // The item's icon part is its whole cell, the picture centred at its top: a point left of and above the letters.
  const wxPoint onTile = icon.GetPosition() + wxPoint(icon.width / 2 - 10, 10);
  EXPECT_EQ(PixelText(sourcesPicture, onTile), "20,40,110");

  // A double-click on a chosen row takes it out.
  pointer.DoubleClickAt(OnItem(chosen, 1));
  ASSERT_TRUE(PumpUntil([&] { return chosen->GetItemCount() == 3; }));
  pointer.ClickOn(dialog.FindWindow(wxID_OK));
  EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
  const SOURCE_ID gate = static_cast<SOURCE_ID>(IdOfCameraNamed(L"Gate"));
  const SOURCE_ID desk = static_cast<SOURCE_ID>(IdOfCameraNamed(L"Desk"));
  EXPECT_EQ(dialog.GetChosenSources(), (std::vector<SOURCE_ID>{gate, desk, gate}));
  EXPECT_TRUE(dialog.GetChosenSources().empty());
}

TEST_F(SourceSelectionOnScreen, SingleModeEndsWithTheSourceDoubleClicked) {
  CSelVideoInputDialog dialog(true, nullptr);
  ShowOnScreen(dialog);
  auto* sources = FindControl<wxListCtrl>(&dialog, CSelVideoInputDialog::IDC_SOURCES);
  auto* chosen = FindControl<wxListCtrl>(&dialog, CSelVideoInputDialog::IDC_CHOSEN);
  ASSERT_TRUE(sources && chosen);

  // OK without a selection, and ">>>" with one, change nothing.
  pointer.ClickOn(dialog.FindWindow(wxID_OK));
  EXPECT_TRUE(dialog.IsShown());
  pointer.ClickAt(OnItem(sources, 0));
  pointer.ClickOn(dialog.FindWindow(CSelVideoInputDialog::IDC_MOVE));
  EXPECT_EQ(chosen->GetItemCount(), 0);

  pointer.DoubleClickAt(OnItem(sources, 1));
  ASSERT_TRUE(PumpUntil([&] { return !dialog.IsShown(); }));
  EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
  EXPECT_EQ(dialog.GetChosenSources(), std::vector<SOURCE_ID>{0x0000});
}

}  // namespace
