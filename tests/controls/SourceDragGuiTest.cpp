// Sources dragged from the video-source tree and from the source list onto a
// stand-in of the wall, with the X pointer under Xvfb: the picture follows
// the pointer, the wall gets the release at the point under it, and
// afterwards the picture is gone, the drag over and the mouse free. The tree's
// tip names the video mode of the port under the pointer.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/panel.h>
#include <wx/settings.h>

#include <map>
#include <optional>

#include "CClassTreeWnd.h"
#include "CListCtrlExtra.h"
#include "RealPointer.h"
#include "SourceDragImage.h"
#include "WxTestSupport.h"

namespace {

// Input ports: frame 0, card 1, ports 0 to 2; a camera; the combined video.
constexpr std::uint32_t kPortWithSignal = 0x100;
constexpr std::uint32_t kPortCustom = 0x101;
constexpr std::uint32_t kPortWithoutSignal = 0x102;
constexpr std::uint32_t kCamera = 0x1C000007;

class CardSignals final : public InputSignalInfo {
 public:
  int GetActiveVideoMode(std::uint32_t sourceId) const override {
    const auto mode = modes.find(sourceId);
    return mode == modes.end() ? 44 : mode->second;
  }
  bool IsUhdCard(int, int card, int) const override { return card == 1; }
  InputSize GetCustomInputSize(bool uhd) const override { return uhd ? InputSize{3840, 2160} : InputSize{1920, 1200}; }

  std::map<std::uint32_t, int> modes{{kPortWithSignal, 23}, {kPortCustom, 42}};
};

// The viewer, the wall and what they saw.
class SourceDrag : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = new wxFrame(nullptr, wxID_ANY, "source drag", wxPoint(0, 0), wxSize(720, 320));
    tree = new CClassTreeWnd(frame, 1012, signals, wxPoint(0, 0), wxSize(200, 320),
                             wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT);
    const wxTreeItemId root = tree->AddRoot("sources");
    const wxTreeItemId card = tree->AppendItem(root, "Card 1");
    tree->SetItemValue(card, 0x04000000);
    for (auto [name, source] : {std::pair{"HDMI_1", kPortWithSignal}, std::pair{"HDMI_2", kPortCustom},
                                std::pair{"HDMI_3", kPortWithoutSignal}}) {
      items[source] = tree->AppendItem(card, name);
      tree->SetItemValue(items[source], source);
    }
    items[kCamera] = tree->AppendItem(root, "Camera 7");
    tree->SetItemValue(items[kCamera], kCamera);
    tree->ExpandAll();

    list = new CListCtrlExtra(frame, 1015, wxPoint(200, 0), wxSize(200, 320), wxLC_LIST | wxLC_SINGLE_SEL);
    auto* images = new wxImageList(16, 16);
    wxBitmap icon(16, 16, 24);
    {
      wxMemoryDC dc(icon);
      dc.SetBackground(*wxRED_BRUSH);  // red shows through as the mask
      dc.Clear();
      dc.SetBrush(*wxBLUE_BRUSH);
      dc.DrawRectangle(2, 2, 12, 12);
    }
    images->Add(icon, *wxRED);
    list->AssignImageList(images, wxIMAGE_LIST_SMALL);
    list->InsertItem(0, "HDMI_1", 0);
    list->SetItemData(0, kPortWithSignal);
    list->InsertItem(1, "Camera 7", 0);
    list->SetItemData(1, kCamera);

    wall = new wxPanel(frame, wxID_ANY, wxPoint(400, 0), wxSize(320, 320));
    wall->SetBackgroundColour(*wxBLACK);
    wall->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) { dropAt = event.GetPosition(); });

    // What the source viewer does when a drag begins: the picture comes from the list item of the same source.
    frame->Bind(wxEVT_TREE_BEGIN_DRAG, [this](wxTreeEvent& event) {
      const long item = list->FindItem(-1, static_cast<wxUIntPtr>(tree->GetItemValue(event.GetItem())));
      if (item >= 0) SourceDragImage::Get().Begin(tree, list->CreateDragPicture(item));
    });
    frame->Bind(wxEVT_LIST_BEGIN_DRAG, [this](wxListEvent& event) {
      SourceDragImage::Get().Begin(list, list->CreateDragPicture(event.GetIndex()));
    });
    frame->Show();
    ASSERT_TRUE(vela_test::PumpUntil([&] { return wall->IsShownOnScreen(); }));
    RealPointer::Settle(std::chrono::milliseconds(200));
  }
  void TearDown() override {
    SourceDragImage::Get().Cancel();
    if (frame) frame->Destroy();
  }

  wxPoint OnLabel(std::uint32_t source) {
    wxRect label;
    EXPECT_TRUE(tree->GetBoundingRect(items[source], label, true));
    return tree->ClientToScreen(wxPoint(label.x + 10, label.y + label.height / 2));
  }

  // Drags from `from` to the wall's client point `to`, checking the picture on
  // the way: the first steps short and on the item, or, `quickly`, the first
  // step already off it.
  void DragToWall(wxPoint from, wxPoint to, const char* screenshot, bool quickly = false) {
    pointer.MoveTo(from);
    pointer.Down();
    const wxPoint target = wall->ClientToScreen(to);
    const wxPoint halfway = (from + target) / 2;
    const wxPoint started = from + wxPoint(18, 0);
    if (!quickly) pointer.GlideTo(from, started, 3);
    pointer.GlideTo(quickly ? from : started, halfway, quickly ? 2 : 6);
    ASSERT_TRUE(SourceDragImage::Get().IsDragging());
    wxWindow* picture = SourceDragImage::Get().GetPictureWindow();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->IsShown());
    EXPECT_EQ(picture->GetScreenPosition(), halfway - wxPoint(0, 16)) << "the hot spot (0, 16) is under the pointer";
    pointer.GlideTo(halfway, target, 6);
    EXPECT_EQ(picture->GetScreenPosition(), target - wxPoint(0, 16));
    EXPECT_EQ(wxWindow::GetCapture(), picture) << "the picture holds the mouse while the drag runs";

    const wxImage shot = vela_test::GrabWindow(frame);
    shot.SaveFile(wxString(VELA_TEST_BINARY_DIR "/") + screenshot, wxBITMAP_TYPE_PNG);
    // Over the black wall: the picture's icon (blue) right of the pointer, its label box on the highlight colour.
    const wxPoint icon = target + wxPoint(8, -16 + 8) - frame->GetScreenPosition();
    EXPECT_EQ(PixelText(shot, icon), "0,0,255");
    const wxPoint labelBox = target + wxPoint(16 + 1, -16 + 1) - frame->GetScreenPosition();
    EXPECT_EQ(PixelText(shot, labelBox), ColourText(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));

    pointer.Up();
  }
  void ExpectDragOver() {
    EXPECT_FALSE(SourceDragImage::Get().IsDragging());
    EXPECT_EQ(SourceDragImage::Get().GetPictureWindow(), nullptr);
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
  }

  // Outlives the windows, which go only when the event loop next runs.
  static inline CardSignals signals;
  wxFrame* frame = nullptr;
  CClassTreeWnd* tree = nullptr;
  CListCtrlExtra* list = nullptr;
  wxPanel* wall = nullptr;
  std::map<std::uint32_t, wxTreeItemId> items;
  std::optional<wxPoint> dropAt;
  RealPointer pointer;
};

TEST_F(SourceDrag, FromATreeRowOntoTheWall) {
  DragToWall(OnLabel(kPortWithSignal), wxPoint(150, 120), "source-drag-tree.png");
  ASSERT_TRUE(dropAt);
  EXPECT_EQ(*dropAt, wxPoint(150, 120)) << "the wall gets the release at its own client point";
  ExpectDragOver();
  const wxImage after = vela_test::GrabWindow(frame);
  EXPECT_EQ(PixelText(after, wall->GetPosition() + wxPoint(150 + 8, 120 - 8)), "0,0,0") << "the picture is gone";

  // The next drag makes a picture of its own.
  dropAt.reset();
  DragToWall(OnLabel(kPortWithSignal), wxPoint(40, 200), "source-drag-tree-again.png");
  EXPECT_EQ(dropAt, wxPoint(40, 200));
  ExpectDragOver();
}

TEST_F(SourceDrag, FromAListItemOntoTheWall) {
  wxRect item;
  ASSERT_TRUE(list->GetItemRect(0, item));

  // On the item's icon: the generic list's hit test misses parts of the rectangle it gives for the item.
  // A quick drag leaves the item at its first move, as an operator's flick towards the wall does.
  for (const bool quickly : {false, true}) {
    SCOPED_TRACE(quickly ? "quickly" : "slowly");
    dropAt.reset();
    DragToWall(list->ClientToScreen(item.GetPosition() + wxPoint(8, 6)), wxPoint(200, 60),
               quickly ? "source-drag-list-quick.png" : "source-drag-list.png", quickly);
    ASSERT_TRUE(dropAt);
    EXPECT_EQ(*dropAt, wxPoint(200, 60));
    ExpectDragOver();
    RealPointer::Settle(std::chrono::milliseconds(700));
  }
}

TEST_F(SourceDrag, AReleaseAwayFromTheWallStillEndsTheDrag) {
  const wxPoint from = OnLabel(kPortWithSignal);
  pointer.MoveTo(from);
  pointer.Down();
  const wxPoint overList = list->ClientToScreen(wxPoint(100, 200));
  pointer.GlideTo(from, overList, 8);
  ASSERT_TRUE(SourceDragImage::Get().IsDragging());
  pointer.Up();
  ExpectDragOver();
  EXPECT_FALSE(dropAt);

  // Losing the mouse to someone else (a menu, another program) ends it at once, with nothing dropped.
  pointer.MoveTo(from);
  pointer.Down();
  pointer.GlideTo(from, overList, 6);
  wxWindow* picture = SourceDragImage::Get().GetPictureWindow();
  ASSERT_NE(picture, nullptr);
  wxMouseCaptureLostEvent lost(picture->GetId());
  lost.SetEventObject(picture);
  picture->GetEventHandler()->ProcessEvent(lost);
  ExpectDragOver();
  pointer.Up();
  EXPECT_FALSE(dropAt);
}

TEST_F(SourceDrag, ADragEndsWhenItsWindowCloses) {
  const wxPoint from = OnLabel(kPortWithSignal);
  pointer.MoveTo(from);
  pointer.Down();
  pointer.GlideTo(from, wall->ClientToScreen(wxPoint(100, 100)), 8);
  ASSERT_TRUE(SourceDragImage::Get().IsDragging());
  frame->Destroy();
  frame = nullptr;
  RealPointer::Settle(std::chrono::milliseconds(200));
  ExpectDragOver();
  pointer.Up();
}

TEST_F(SourceDrag, HoveringAPortShowsItsVideoMode) {
  const struct {
    std::uint32_t source;
    const char* tip;
  } cases[] = {{kPortWithSignal, "1920*1080_60"},
               {kPortCustom, "3840*2160"},
               {kPortWithoutSignal, ""},
               {kCamera, ""},
               {kPortWithSignal, "1920*1080_60"}};
  for (const auto& c : cases) {
    pointer.MoveTo(OnLabel(c.source));
    EXPECT_TRUE(vela_test::PumpUntil([&] { return tree->GetToolTipText() == c.tip; }, std::chrono::seconds(2)))
        << std::hex << c.source << ": \"" << tree->GetToolTipText() << "\"";
  }
  RealPointer::Settle(std::chrono::milliseconds(1500));
  vela_test::SaveScreenshot(frame, VELA_TEST_BINARY_DIR "/source-tree-tip.png");
  // Off every item the tip goes.
  pointer.MoveTo(tree->ClientToScreen(wxPoint(150, 300)));
  EXPECT_TRUE(vela_test::PumpUntil([&] { return tree->GetToolTipText().empty(); }));
}

// The right button, which opens the item's menu beside the pointer, takes the
// tip away, so that it cannot stand over the menu's items ("Image preview");
// the next hover brings it back.
TEST_F(SourceDrag, ARightPressTakesTheTipAwayForTheMenu) {
  const wxPoint port = OnLabel(kPortWithSignal);
  pointer.MoveTo(port);
  ASSERT_TRUE(vela_test::PumpUntil([&] { return tree->GetToolTipText() == "1920*1080_60"; }, std::chrono::seconds(2)));
  pointer.Down(wxMOUSE_BTN_RIGHT);
  EXPECT_TRUE(vela_test::PumpUntil([&] { return tree->GetToolTipText().empty(); }, std::chrono::seconds(2)));
  pointer.Up(wxMOUSE_BTN_RIGHT);
  pointer.MoveTo(port + wxPoint(3, 0));
  EXPECT_TRUE(vela_test::PumpUntil([&] { return tree->GetToolTipText() == "1920*1080_60"; }, std::chrono::seconds(2)))
      << "back with the next hover";
}

}  // namespace
