// The "Attribute" pane on the screen under Xvfb against the simulated
// controller: values typed into the grid with the X keyboard are corrected in
// the grid and sent, the toolbar's Undo and Save, and the pictures of the
// pages.
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/propgrid/manager.h>
#include <wx/toolbar.h>

#include "CPropertiesWnd.h"
#include "CommandIds.h"
#include "ViewerOnScreen.h"

using vela_test::PumpUntil;
using vela_test::SaveScreenshot;

namespace {

using P = PropertiesLogic;

class PropertiesPaneOnScreen : public ViewerOnScreen<CPropertiesWnd> {
 protected:
  void SetUp() override {
    ViewerWorld::SetUp();
    if (HasFatalFailure()) return;
    ShowInFrame(wxSize(360, 640), [](wxWindow* parent) { return new CPropertiesWnd(parent); });
  }

  // The middle of the value cell of the property, on the screen.
  wxPoint OnValue(int id) {
    wxPropertyGrid* grid = pane->Grid()->GetGrid();
    wxPGProperty* property = pane->PropertyOf(id);
    EXPECT_NE(property, nullptr) << id;
    grid->EnsureVisible(property);
    const wxRect rect = grid->GetPropertyRect(property, property);
    const wxPoint client =
        grid->CalcScrolledPosition(wxPoint(grid->GetSplitterPosition() + 30, rect.y + rect.height / 2));
    return grid->ClientToScreen(client);
  }

  // Types the value into the property's editor and presses Enter.
  void TypeInto(int id, const char* text) {
    pointer.ClickAt(OnValue(id));
    RealPointer::Settle(std::chrono::milliseconds(150));
    pointer.Key('A', wxMOD_CONTROL);
    pointer.Type(text);
    pointer.Key(WXK_RETURN);
    RealPointer::Settle(std::chrono::milliseconds(150));
  }

  long long Shown(int id) { return pane->PropertyOf(id)->GetValue().GetLong(); }

  void ClickTool(int id) { ::ClickTool(pointer, pane->ToolBar(), id); }

  CPropertiesWnd*& pane = window;
};

TEST_F(PropertiesPaneOnScreen, TypedValuesAreCorrectedInTheGridAndSent) {
  pane->ShowVideoSourceProperties(PortCode(kDviSlot, 0));
  EXPECT_EQ(pane->PageSelector()->GetSelection(), P::kPageVideoSource);
  EXPECT_FALSE(pane->PageSelector()->IsEnabled());
  ASSERT_TRUE(SaveScreenshot(pane, ScreenshotPath("properties_dvi_input")));

  TypeInto(P::kBrightness, "200");
  ASSERT_TRUE(PumpUntil([&] { return !sim.RequestsFor("SetViProperty").empty(); }));
  EXPECT_EQ(ArgsSentFor("SetViProperty").back()["Bright"].asInt(), 15);
  EXPECT_TRUE(PumpUntil([&] { return Shown(P::kBrightness) == 15; }));

  pane->ShowVideoSourceProperties(PortCode(kHdmiSlot, 0));
  sim.ClearRequests();
  TypeInto(P::kBrightness, "200");
  ASSERT_TRUE(PumpUntil([&] { return !sim.RequestsFor("SetViProperty").empty(); }));
  EXPECT_EQ(ArgsSentFor("SetViProperty").back()["Bright"].asInt(), 200);
  TypeInto(P::kLeftClip, "1910");
  ASSERT_TRUE(PumpUntil([&] { return !sim.RequestsFor("SetViClip").empty(); }));
  EXPECT_EQ(ArgsSentFor("SetViClip").back()["Left"].asInt(), 1904);
  EXPECT_TRUE(PumpUntil([&] { return Shown(P::kLeftClip) == 1904; }));
  ASSERT_TRUE(SaveScreenshot(pane, ScreenshotPath("properties_hdmi_edited")));

  // Save sends nothing; Undo writes the HDMI defaults and sends them.
  sim.ClearRequests();
  ClickTool(CPropertiesWnd::ID_SAVE);
  RealPointer::Settle(std::chrono::milliseconds(200));
  EXPECT_TRUE(sim.Requests().empty());
  ClickTool(CPropertiesWnd::ID_UNDO);
  ASSERT_TRUE(PumpUntil([&] { return !sim.RequestsFor("SetViPhase").empty(); }));
  EXPECT_EQ(Shown(P::kBrightness), 128);
  EXPECT_EQ(Shown(P::kLeftClip), 0);
}

TEST_F(PropertiesPaneOnScreen, ScreenAndCameraPages) {
  pane->ShowScreenProperties(0, 0, 1);
  EXPECT_EQ(pane->PageSelector()->GetStringSelection(), L"Screen attributes");
  TypeInto(P::kGreenGain, "99");
  ASSERT_TRUE(PumpUntil([&] { return !sim.RequestsFor("ScreenCtrl").empty(); }));
  EXPECT_EQ(ArgsSentFor("ScreenCtrl").back()["Green"].asInt(), 99);
  const wxImage shot = vela_test::GrabWindow(pane);
  ASSERT_TRUE(shot.SaveFile(ScreenshotPath("properties_screen"), wxBITMAP_TYPE_PNG));
  // The description box at the bottom shows the selected gain's text on the window's background, not black.
  const wxPoint description(shot.GetWidth() / 2, shot.GetHeight() - 8);
  EXPECT_GT(shot.GetRed(description.x, description.y) + shot.GetGreen(description.x, description.y), 200);

  pane->ShowIpCamProperties(static_cast<SOURCE_ID>(CameraIdOf("Desk")));
  EXPECT_EQ(pane->PageSelector()->GetSelection(), P::kPageIpCam);
  EXPECT_FALSE(pane->ToolBar()->GetToolEnabled(WxIdOfCommand(CPropertiesWnd::ID_SAVE)));
  ASSERT_TRUE(SaveScreenshot(pane, ScreenshotPath("properties_camera")));
}

}  // namespace
