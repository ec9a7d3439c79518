// The custom-resolution and EDID dialogs on the screen under Xvfb against the
// simulated controller: custom column widths and row heights typed into the
// dialog that "Custom resolution set" opens and sent, clamped, with the
// screen settings; EDID sizes saved per card type.
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include "CDialogCustomSet.h"
#include "CDialogEdidSet.h"
#include "CDialogScrGroupSetting.h"
#include "CDialogScrSetting.h"
#include "DialogOnScreen.h"
#include "EdidSetLogic.h"
#include "RealPointer.h"
#include "ScreenGroupOnController.h"
#include "WxTestSupport.h"

namespace {

using Page = CDialogScrGroupSetting;

// Both tests drive the dialogs as a user would: Retype and Choose send clicks and keys through one
// shared pointer, so the dialogs' own event handling runs before anything is checked.
class CustomSizesOnScreen : public ScreenGroupOnController {
 protected:
  // The leading :: is needed because this member hides the free function of the same name, which
  // takes the pointer first.
  void Retype(wxWindow* edit, const char* text) { ::Retype(pointer, edit, text); }
  void Choose(wxWindow* window, int id, int index) { ChooseWithKeys(pointer, Get<wxChoice>(window, id), index); }

  RealPointer pointer;
};

TEST_F(CustomSizesOnScreen, TypedCustomSizesGoOutClampedWithTheScreenSettings) {
  CDialogScrSetting dialog(nullptr);
  ShowOnScreen(dialog);
  Page* page = dialog.GetPage();
  // The 10 is a position in the list, not the mode sent to the controller: the request below
  // carries 42 as the first DisplayMode value. The text check guards against the list being
  // reordered.
  Choose(page, Page::IDC_MAIN_MODE, 10);
  ASSERT_EQ(Get<wxChoice>(page, Page::IDC_MAIN_MODE)->GetStringSelection(), "Custom resolution");
  EXPECT_TRUE(page->FindWindow(Page::IDC_CUSTOM_SET)->IsShown());
  EXPECT_FALSE(page->FindWindow(Page::IDC_MAIN_UP_DOWN)->IsEnabled());
  EXPECT_EQ(Get<wxTextCtrl>(page, Page::IDC_MAIN_UP_DOWN)->GetValue(), "0");
  EXPECT_EQ(Get<wxTextCtrl>(page, Page::IDC_MAIN_LEFT_RIGHT)->GetValue(), "0");
  // Positions count from 0, so 2 chooses three columns and 0 one row, which go out as PhyCols 3
  // and PhyRows 1.
  Choose(page, Page::IDC_MAIN_COLS, 2);
  Choose(page, Page::IDC_MAIN_ROWS, 0);

  // This has to be set up before the click on "Custom resolution set", since the modal dialog
  // holds that click's handler until it is closed. The lambda therefore ends by pressing OK.
  vela_test::WhenModalShown([&](wxDialog* modal) {
    EXPECT_EQ(modal->GetId(), CDialogCustomSet::IDD);
    auto* custom = dynamic_cast<CDialogCustomSet*>(modal);
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(Get<wxChoice>(custom, CDialogCustomSet::IDC_COL)->GetCount(), 3u);
    EXPECT_EQ(Get<wxChoice>(custom, CDialogCustomSet::IDC_ROW)->GetString(0), "Row1");
    // One width below the range, one above it and one inside: they go out as 64, 1920 and 480.
    const char* widths[] = {"10", "5000", "480"};
    for (int col = 0; col < 3; ++col) {
      Choose(custom, CDialogCustomSet::IDC_COL, col);
      Retype(Get<wxTextCtrl>(custom, CDialogCustomSet::IDC_COL_WIDTH), widths[col]);
    }
    Retype(Get<wxTextCtrl>(custom, CDialogCustomSet::IDC_ROW_HEIGHT), "2000");
    vela_test::SaveScreenshot(custom, VELA_TEST_BINARY_DIR "/custom-resolution-set.png");
    // The preview: the wide middle column, a white cell with black edges.
    const std::vector<ShapeRect> cells = custom->PreviewCells();
    ASSERT_EQ(cells.size(), 3u);
    // This holds for the widths as typed, 5000 to 480 being more than 10 to 1. Clamped widths,
    // 1920 to 480, would give only 4 to 1, so the preview is not drawn from clamped values.
    EXPECT_GT(cells[1].Width(), 5 * cells[2].Width());
    wxWindow* frame = custom->GetPreview();
    const wxImage preview = vela_test::GrabWindow(frame);
    // A point of the frame's client area on its picture, which has the frame's border around it.
    const auto onPicture = [frame](int x, int y) {
      return frame->ClientToScreen(wxPoint(x, y)) - frame->GetScreenPosition();
    };
    // Halfway down the row, the sampled points stay clear of the cells' top and bottom edges.
    const int middle = (cells[1].top + cells[1].bottom) / 2;
    EXPECT_EQ(PixelText(preview, onPicture((cells[1].left + cells[1].right) / 2, middle)), "255,255,255");
    EXPECT_EQ(PixelText(preview, onPicture(cells[1].left, middle)), "0,0,0");
    pointer.ClickOn(custom->FindWindow(wxID_OK));
  });
  pointer.ClickOn(page->FindWindow(Page::IDC_CUSTOM_SET));

  pointer.ClickOn(dialog.FindWindow(wxID_OK));
  EXPECT_FALSE(dialog.IsShown());
  // A single request is expected: OK in the custom dialog sends no screen settings itself, and its
  // sizes travel with those of the outer dialog.
  const std::vector<Json::Value> sent = ArgsSentFor("SetScrGroupSettings");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["DisplayMode"], JsonInts({42, 19, 12, 12}));
  EXPECT_EQ(sent[0]["PhyCols"][0], 3);
  EXPECT_EQ(sent[0]["PhyRows"][0], 1);
  EXPECT_EQ(sent[0]["CustomWidths"], JsonInts({64, 1920, 480}));
  EXPECT_EQ(sent[0]["CustomHeights"], JsonInts({1080}));
  EXPECT_EQ(sent[0]["LRBorders"][0], 0);
  // The window manager ends up with the clamped width too; column 1 is the middle one, typed as
  // 5000.
  EXPECT_EQ(TheWindowManager().GetCustomColWidth(0, 1), 1920);
}

TEST_F(CustomSizesOnScreen, EdidSizesAreSavedPerCardType) {
  // Read before anything is saved, so that the end of the test can show that saving the 4K size
  // left the 2K one alone.
  const EdidSize twoK = EdidSetLogic::StoredSize(1);
  CDialogEdidSet dialog;
  ShowOnScreen(dialog);
  auto* width = Get<wxTextCtrl>(&dialog, CDialogEdidSet::IDC_WIDTH);
  auto* height = Get<wxTextCtrl>(&dialog, CDialogEdidSet::IDC_HEIGHT);
  EXPECT_EQ(Get<wxChoice>(&dialog, CDialogEdidSet::IDC_CARD_TYPE)->GetStringSelection(), "4K");
  // Both values lie outside the 4K range, one on each side: 4000 becomes 3840 and 100 becomes 128.
  Retype(width, "4000");
  Retype(height, "100");
  pointer.ClickOn(dialog.FindWindow(wxID_OK));
  EXPECT_TRUE(dialog.IsShown()) << "Save keeps the dialog open";
  const std::vector<Json::Value> sent = ArgsSentFor("SetViCustomWH");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["Type"], 0);
  EXPECT_EQ(sent[0]["Width"], 3840);
  EXPECT_EQ(sent[0]["Height"], 128);
  // The edit fields are rewritten with the clamped size, so they show what was sent rather than
  // what was typed.
  EXPECT_EQ(width->GetValue(), "3840");
  EXPECT_EQ(height->GetValue(), "128");
  vela_test::SaveScreenshot(&dialog, VELA_TEST_BINARY_DIR "/edid-set.png");

  // Choosing another card type loads that type's stored size into the same two fields, replacing
  // the 3840 x 128 shown for 4K.
  Choose(&dialog, CDialogEdidSet::IDC_CARD_TYPE, 1);
  EXPECT_EQ(Get<wxChoice>(&dialog, CDialogEdidSet::IDC_CARD_TYPE)->GetStringSelection(), "2K");
  EXPECT_EQ(width->GetValue(), wxString::Format("%d", twoK.width));
  EXPECT_EQ(height->GetValue(), wxString::Format("%d", twoK.height));
  pointer.ClickOn(dialog.FindWindow(wxID_CANCEL));
  EXPECT_FALSE(dialog.IsShown());
  // The count is still that of the one save: neither the change of card type nor Cancel sends a
  // size.
  EXPECT_EQ(ArgsSentFor("SetViCustomWH").size(), 1u);
}

}  // namespace
