// The "Attribute" pane on the screen under Xvfb against the simulated
// controller: values typed into the grid with the X keyboard are corrected in
// the grid and sent, the toolbar's Undo and Save, the pictures of the
// pages; docked at the program's width, a page widens its dock until every
// text is whole, and what another window uncovered is drawn again.
#include <gtest/gtest.h>
#include <wx/aui/framemanager.h>
#include <wx/choice.h>
#include <wx/popupwin.h>
#include <wx/propgrid/manager.h>
#include <wx/toolbar.h>

#include <algorithm>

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

// The pane docked on the right of a frame of the program's size at the
// program's width for it, as the main frame docks it.
class PropertiesPaneDocked : public ViewerWorld {
 protected:
  void SetUp() override {
    ViewerWorld::SetUp();
    if (HasFatalFailure()) return;
    host = new wxFrame(nullptr, wxID_ANY, "docked", wxPoint(0, 0), wxSize(1280, 800));
    docks.SetManagedWindow(host);
    docks.AddPane(new wxPanel(host), wxAuiPaneInfo().CenterPane());
    pane = new CPropertiesWnd(host);
    docks.AddPane(pane, wxAuiPaneInfo().Name("properties").Right().BestSize(200, 200));
    docks.Update();
    host->Show();
    ASSERT_TRUE(PumpUntil([&] { return host->IsShownOnScreen(); }));
    RealPointer::Settle(std::chrono::milliseconds(300));
  }
  void TearDown() override {
    docks.UnInit();
    if (host) host->Destroy();
    PumpUntil([] { return false; }, std::chrono::milliseconds(50));
    ViewerWorld::TearDown();
  }

  wxFrame* host = nullptr;
  wxAuiManager docks;
  CPropertiesWnd* pane = nullptr;
};

// The screen page names its screen "Main screen": at the program's width the
// grid cut it to "Main scree". Each label fits left of the splitter, each
// value right of it, as the grid draws them (its margin, the categories'
// indent and a few pixels inside each cell).
TEST_F(PropertiesPaneDocked, EveryLabelAndValueIsShownWhole) {
  const int before = pane->GetSize().x;
  pane->ShowScreenProperties(0, 0, 1);
  ASSERT_TRUE(PumpUntil([&] { return pane->GetSize().x > before; })) << "the dock widened";
  RealPointer::Settle(std::chrono::milliseconds(200));
  wxPropertyGrid* grid = pane->Grid()->GetGrid();
  const int splitter = grid->GetSplitterPosition();
  const int width = grid->GetClientSize().x;
  bool mainScreen = false;
  for (wxPropertyGridIterator it = grid->GetIterator(wxPG_ITERATE_VISIBLE); !it.AtEnd(); ++it) {
    const wxPGProperty* property = *it;
    if (property->IsCategory()) continue;
    const int indent = grid->GetMarginWidth() + static_cast<int>(property->GetDepth() - 1) * grid->GetMarginWidth();
    EXPECT_LE(indent + grid->GetTextExtent(property->GetLabel()).x + 4, splitter) << property->GetLabel();
    const wxString value = property->GetValueAsString();
    EXPECT_LE(splitter + grid->GetTextExtent(value).x + 8, width) << property->GetLabel() << ": " << value;
    mainScreen = mainScreen || value == "Main screen";
  }
  EXPECT_TRUE(mainScreen) << "the page names its screen";
  ASSERT_TRUE(SaveScreenshot(pane, ScreenshotPath("properties_docked_whole")));
}

// What a window over the pane uncovers when it goes is drawn again as it was:
// a stale strip was left where the window's edge had been.
TEST_F(PropertiesPaneDocked, WhatAnotherWindowUncoveredIsDrawnAgain) {
  pane->ShowScreenProperties(0, 0, 1);
  RealPointer::Settle(std::chrono::milliseconds(300));
  wxPropertyGrid* grid = pane->Grid()->GetGrid();
  const wxImage before = vela_test::GrabWindow(grid);
  // A window over the grid's left part, its right edge inside the label column.
  auto* cover = new wxPopupWindow(host);
  const wxRect area = grid->GetScreenRect();
  cover->SetSize(area.x - 100, area.y, 100 + grid->GetSplitterPosition() / 2, area.height);
  cover->SetBackgroundColour(*wxBLACK);
  cover->Show();
  RealPointer::Settle(std::chrono::milliseconds(300));
  cover->Destroy();
  RealPointer::Settle(std::chrono::milliseconds(300));
  const wxImage after = vela_test::GrabWindow(grid);
  ASSERT_EQ(before.GetSize(), after.GetSize());
  int changed = 0;
  for (int y = 0; y < after.GetHeight(); ++y) {
    for (int x = 0; x < after.GetWidth(); ++x) {
      changed += vela_test::PixelAt(before, {x, y}) != vela_test::PixelAt(after, {x, y}) ? 1 : 0;
    }
  }
  after.SaveFile(ScreenshotPath("properties_uncovered"), wxBITMAP_TYPE_PNG);
  EXPECT_EQ(changed, 0) << "pixels not drawn again";
}

}  // namespace
