// The modal-group and save-modal dialogs on the screen under Xvfb against the
// simulated controller, worked with the X pointer and keyboard: a group's
// play mode, weekdays, interval and modal list edited and written back, the
// refusals of OK, and a modal saved after a group was added from the save
// dialog through the real group dialog.
#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/timectrl.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "CDialogModalGroupManager.h"
#include "CSaveModalDialog.h"
#include "DialogOnScreen.h"
#include "LibraryRecords.h"
#include "ModalThumbnail.h"
#include "ModalsOnController.h"
#include "RasterImage.h"
#include "RealPointer.h"
#include "VSListBoxEx.h"
#include "WxTestSupport.h"
#include "platform/TextCodec.h"

using vela_test::PumpUntil;

namespace {

// The controls that each play mode switches, in the order of PlayModeControls.
struct PlayModeState {
  // `times` covers the start and the end time together and is true only when both are enabled, so
  // a pair switched by half counts as off.
  bool weekdays, times, interval, date;
  // Compares all four flags, which lets a test check a play mode with a single EXPECT_EQ.
  bool operator==(const PlayModeState&) const = default;
};

// How many pixels of the picture are close to the colour.
long PixelsOfColour(const wxImage& picture, int red, int green, int blue) {
  long count = 0;
  for (int y = 0; y < picture.GetHeight(); ++y) {
    for (int x = 0; x < picture.GetWidth(); ++x) {
      // The differences of the three channels are added up and must stay below 40, as JPEG
      // compression and scaling shift the colours a little. Differences of 10, 12 and 15 make 37
      // and count; 10, 15 and 15 make 40 and do not.
      if (std::abs(picture.GetRed(x, y) - red) + std::abs(picture.GetGreen(x, y) - green) +
              std::abs(picture.GetBlue(x, y) - blue) <
          40) {
        ++count;
      }
    }
  }
  return count;
}

class ModalDialogsOnScreen : public ModalsOnController {
 protected:
  // The :: is needed: this member hides the free function of the same name, and an unqualified
  // call would find only the version with two parameters.
  void Retype(wxWindow* edit, const char* text) { ::Retype(pointer, edit, text); }

  static PlayModeState EnabledControls(wxWindow* dialog) {
    // The values fill PlayModeState by position, so their order must follow its fields. Monday's
    // box stands for all seven weekdays.
    return {dialog->FindWindow(CDialogModalGroupManager::IDC_MONDAY)->IsEnabled(),
            dialog->FindWindow(CDialogModalGroupManager::IDC_START_TIME)->IsEnabled() &&
                dialog->FindWindow(CDialogModalGroupManager::IDC_END_TIME)->IsEnabled(),
            dialog->FindWindow(CDialogModalGroupManager::IDC_INTERVAL)->IsEnabled(),
            dialog->FindWindow(CDialogModalGroupManager::IDC_DATE)->IsEnabled()};
  }

  // The names of the weekday boxes ticked, Monday first.
  static std::vector<int> TickedWeekdays(wxWindow* dialog) {
    std::vector<int> days;
    // The weekday boxes have consecutive ids from IDC_MONDAY on, so day 0 is Monday and day 6
    // Sunday. The group record and the controller's command count the days the same way.
    for (int day = 0; day < 7; ++day) {
      if (Get<wxCheckBox>(dialog, CDialogModalGroupManager::IDC_MONDAY + day)->GetValue()) days.push_back(day);
    }
    return days;
  }

  // A file chooser that records where it was opened and hands out `paths`.
  VSListBoxEx::SnapshotChooser Choosing(std::vector<std::wstring> paths) {
    // `paths` is captured by value because the chooser runs long after this function has returned.
    // It also holds `this` to record its calls, so the list using it must not outlive the fixture.
    return [this, paths](wxWindow*, const std::wstring& folder, bool several) {
      chooserCalls.push_back({folder, several});
      return paths;
    };
  }

  // A snapshot of one colour in the local modal folder of screen group 0.
  void WriteSnapshot(const std::string& name, RgbQuad colour) {
    CRasterImage picture(320, 180, 24, RASTER_FORMAT_JPG);
    for (long y = 0; y < 180; ++y) {
      for (long x = 0; x < 320; ++x) picture.SetPixelColor(x, y, colour);
    }
    // Screen group 0 has its folder under the number 1: folder names count from one.
    ASSERT_TRUE(picture.Save((DataFolder() / "Modals/Group1" / (name + ".jpg")).c_str(), RASTER_FORMAT_JPG));
  }

  // Gives just the path and creates no file; the group test hands such paths to the modal list
  // without any snapshot behind them.
  std::wstring SnapshotPath(const std::string& name) const {
    return platform::Utf8ToWide((DataFolder() / "Modals/Group1" / (name + ".jpg")).string());
  }

  struct ChooserCall {
    std::wstring folder;
    bool several;
  };
  std::vector<ChooserCall> chooserCalls;
  RealPointer pointer;
};

TEST_F(ModalDialogsOnScreen, GroupIsEditedWithThePointerAndWrittenBack) {
  CDialogModalGroupManager dialog(GroupNamed(L"Evening"), 0, 1, nullptr);
  auto* list = dialog.GetModalList();
  ShowOnScreen(dialog);
  EXPECT_EQ(dialog.GetTitle(), "Modal group attribute");
  EXPECT_EQ(Get<wxTextCtrl>(&dialog, CDialogModalGroupManager::IDC_NAME)->GetValue(), "Evening");
  EXPECT_TRUE(Get<wxRadioButton>(&dialog, CDialogModalGroupManager::IDC_WEEKDAY_MODE)->GetValue());
  EXPECT_EQ(TickedWeekdays(&dialog), (std::vector<int>{0, 2})) << "Monday and Wednesday";
  EXPECT_EQ(EnabledControls(&dialog), (PlayModeState{true, true, true, false}));
  int hour = 0, minute = 0, second = 0;
  Get<wxTimePickerCtrl>(&dialog, CDialogModalGroupManager::IDC_END_TIME)->GetTime(&hour, &minute, &second);
  // Compared as one number of seconds: 22:30:00 is 81000.
  EXPECT_EQ(hour * 3600 + minute * 60 + second, 22 * 3600 + 30 * 60);
  EXPECT_EQ(Get<wxDatePickerCtrl>(&dialog, CDialogModalGroupManager::IDC_DATE)->GetValue().FormatISODate(),
            "2026-12-24");
  auto* interval = Get<wxTextCtrl>(&dialog, CDialogModalGroupManager::IDC_INTERVAL);
  EXPECT_EQ(interval->GetValue(), "30");
  EXPECT_EQ(list->GetItems(), std::vector<std::wstring>{L"Hall"});

  // Each play mode enables its own controls.
  const struct {
    int button;
    PlayModeState enabled;
  } modes[] = {{CDialogModalGroupManager::IDC_MANUAL, {false, false, false, false}},
               {CDialogModalGroupManager::IDC_DATE_MODE, {false, true, true, true}},
               {CDialogModalGroupManager::IDC_EVERYDAY, {false, true, true, false}},
               {CDialogModalGroupManager::IDC_WEEKDAY_MODE, {true, true, true, false}}};
  // Weekday mode comes last in the table and stays chosen. The clicks on the weekday boxes below
  // need it, as the other modes leave these boxes disabled, and the record is expected to carry
  // it.
  for (const auto& mode : modes) {
    pointer.ClickOn(dialog.FindWindow(mode.button));
    EXPECT_TRUE(Get<wxRadioButton>(&dialog, mode.button)->GetValue()) << mode.button;
    EXPECT_EQ(EnabledControls(&dialog), mode.enabled) << mode.button;
  }

  // Monday untick, Friday ticked.
  pointer.ClickOn(dialog.FindWindow(CDialogModalGroupManager::IDC_MONDAY));
  pointer.ClickOn(dialog.FindWindow(CDialogModalGroupManager::IDC_MONDAY + 4));
  EXPECT_EQ(TickedWeekdays(&dialog), (std::vector<int>{2, 4}));

  // The interval is kept in range once the field is left, so two-digit values can be typed.
  auto* name = Get<wxTextCtrl>(&dialog, CDialogModalGroupManager::IDC_NAME);
  Retype(interval, "2");
  EXPECT_EQ(interval->GetValue(), "2") << "nothing changes while typing";
  // Clicking the name box takes the focus from the interval, and that is when the value is brought
  // into the range 5 to 1000: 2 becomes 5, 1200 becomes 1000 and 25 stays.
  pointer.ClickOn(name);
  EXPECT_EQ(interval->GetValue(), "5");
  Retype(interval, "1200");
  pointer.ClickOn(name);
  EXPECT_EQ(interval->GetValue(), "1000");
  Retype(interval, "25");
  pointer.ClickOn(name);
  EXPECT_EQ(interval->GetValue(), "25");

  // The new-item button picks several snapshots, the browse button one for the chosen item.
  list->SetSnapshotChooser(Choosing({SnapshotPath("Lobby"), SnapshotPath("Night")}));
  pointer.ClickOn(list->GetNewButton());
  EXPECT_EQ(list->GetItems(), (std::vector<std::wstring>{L"Hall", L"Lobby", L"Night"}));
  // An item is named after its file, without folder and extension. The dot in ".hidden" checks
  // that the extension is looked for in the file name and not in the whole path.
  list->SetSnapshotChooser(Choosing({L"/elsewhere/.hidden/Morning.jpg"}));
  // The browse button replaces the chosen item, so one has to be selected first; Hall in row 0
  // becomes Morning and the other rows stay.
  ClickItem(pointer, list->GetListCtrl(), 0);
  pointer.ClickOn(list->GetBrowseButton());
  EXPECT_EQ(list->GetItems(), (std::vector<std::wstring>{L"Morning", L"Lobby", L"Night"}));
  ASSERT_EQ(chooserCalls.size(), 2u);
  // Both buttons open the chooser in the local folder of the screen group, with a slash at its
  // end.
  const std::wstring folder = platform::Utf8ToWide((DataFolder() / "Modals/Group1/").string());
  EXPECT_EQ(chooserCalls[0].folder, folder);
  EXPECT_TRUE(chooserCalls[0].several);
  EXPECT_EQ(chooserCalls[1].folder, folder);
  EXPECT_FALSE(chooserCalls[1].several);
  EXPECT_TRUE(ShowsText(list->GetListCtrl()));
  vela_test::SaveScreenshot(&dialog, VELA_TEST_BINARY_DIR "/modal-group.png");

  pointer.ClickOn(dialog.FindWindow(wxID_OK));
  ASSERT_EQ(dialog.GetReturnCode(), wxID_OK);
  EXPECT_FALSE(dialog.IsShown());
  const S_MODAL_GROUP& written = dialog.GetRecord();
  EXPECT_EQ(FieldText(written.GroupName), L"Evening");
  EXPECT_EQ(written.PlayMode, 3);
  // Checked with ASSERT because the entries below mean something only up to this count. Days 2 and
  // 4 are Wednesday and Friday, as ticked above.
  ASSERT_EQ(written.PlayDaysCount, 2);
  EXPECT_EQ(written.PlayDays[0], 2);
  EXPECT_EQ(written.PlayDays[1], 4);
  EXPECT_EQ(written.PlayTime, 25);
  EXPECT_EQ(FieldText(written.StartTime), L"18:00:00");
  EXPECT_EQ(FieldText(written.EndTime), L"22:30:00");
  // The record keeps the date as month-day-year, unlike the ISO form read from the control above.
  // It is written back although weekday mode has the date box disabled.
  EXPECT_EQ(FieldText(written.PlayDate), L"12-24-2026");
  EXPECT_EQ(ModalsOf(written), (std::vector<std::wstring>{L"Morning", L"Lobby", L"Night"}));
  EXPECT_TRUE(shell.messages.empty());
  EXPECT_TRUE(sim.Requests().empty()) << "the caller stores the group";
}

TEST_F(ModalDialogsOnScreen, TakenNameKeepsTheDialogOpenAndTheDefaultGroupKeepsItsName) {
  {
    // Lives in a block of its own, so this window is destroyed before the second dialog with the
    // same controls is shown.
    CDialogModalGroupManager dialog(NewModalGroupRecord(), 0, 0, nullptr);
    ShowOnScreen(dialog);
    auto* name = Get<wxTextCtrl>(&dialog, CDialogModalGroupManager::IDC_NAME);
    EXPECT_EQ(name->GetValue(), "New group");
    EXPECT_TRUE(Get<wxRadioButton>(&dialog, CDialogModalGroupManager::IDC_MANUAL)->GetValue());
    EXPECT_EQ(EnabledControls(&dialog), (PlayModeState{false, false, false, false}));
    EXPECT_TRUE(TickedWeekdays(&dialog).empty());
    Retype(name, "Events");
    pointer.ClickOn(dialog.FindWindow(wxID_OK));
    EXPECT_TRUE(dialog.IsShown()) << "a group of that name exists";
    // A taken name is refused without a message; the dialog staying open is the only sign.
    EXPECT_TRUE(shell.messages.empty());
    Retype(name, "Events late");
    pointer.ClickOn(dialog.FindWindow(wxID_OK));
    EXPECT_FALSE(dialog.IsShown());
    EXPECT_EQ(FieldText(dialog.GetRecord().GroupName), L"Events late");
  }
  CDialogModalGroupManager dialog(GroupNamed(L"Default group"), 0, 1, nullptr);
  ShowOnScreen(dialog);
  auto* name = Get<wxTextCtrl>(&dialog, CDialogModalGroupManager::IDC_NAME);
  // The name of the default group cannot be edited, whereas the new group above could be renamed
  // freely.
  EXPECT_FALSE(name->IsEnabled());
  EXPECT_EQ(name->GetValue(), "Default group");
  pointer.ClickOn(dialog.FindWindow(wxID_CANCEL));
  EXPECT_FALSE(dialog.IsShown());
  EXPECT_EQ(FieldText(dialog.GetRecord().GroupName), L"Default group");
}

TEST_F(ModalDialogsOnScreen, ModalIsNamedFromItsThumbnailAndSavedIntoANewGroup) {
  // Two plain, clearly different colours, so that each thumbnail can be found in a screenshot by
  // its colour alone. Night gets no file and stands for a modal without a snapshot.
  WriteSnapshot("Hall", RgbQuad{.blue = 200, .green = 0, .red = 0, .reserved = 0});
  WriteSnapshot("Lobby", RgbQuad{.blue = 0, .green = 160, .red = 0, .reserved = 0});
  CSaveModalDialog dialog(0, nullptr);
  ShowOnScreen(dialog);
  EXPECT_EQ(dialog.GetTitle(), "Save modal");
  auto* name = Get<wxTextCtrl>(&dialog, CSaveModalDialog::IDC_NAME);
  auto* group = Get<wxChoice>(&dialog, CSaveModalDialog::IDC_GROUP);
  auto* thumbnails = Get<wxListCtrl>(&dialog, CSaveModalDialog::IDC_THUMBNAILS);
  ASSERT_EQ(group->GetCount(), 3u);
  EXPECT_EQ(group->GetStringSelection(), "Default group");
  ASSERT_EQ(thumbnails->GetItemCount(), 3);
  EXPECT_EQ(thumbnails->GetItemText(0), "Hall");

  // A click on Hall's thumbnail names the modal and chooses the group that lists it.
  wxRect hall;
  // wxLIST_RECT_ICON limits the rectangle to the picture, leaving out the name below it, so the
  // click lands on the thumbnail itself.
  ASSERT_TRUE(thumbnails->GetItemRect(0, hall, wxLIST_RECT_ICON));
  pointer.ClickAt(thumbnails->ClientToScreen(hall.GetPosition() + hall.GetSize() / 2));
  EXPECT_EQ(name->GetValue(), "Hall");
  EXPECT_EQ(group->GetStringSelection(), "Evening");
  vela_test::SaveScreenshot(&dialog, VELA_TEST_BINARY_DIR "/save-modal.png");
  // Lobby's name stands right below its green thumbnail, centred under it
  // (the list once laid the names out as under square pictures, far below).
  const wxImage shown = vela_test::GrabWindow(thumbnails);
  wxRect green;
  for (int y = 0; y < shown.GetHeight(); ++y) {
    for (int x = 0; x < shown.GetWidth(); ++x) {
      // Only Lobby's picture passes this test: its green is 160 with hardly any red or blue, while
      // the white background fails on red and Hall on green.
      if (shown.GetRed(x, y) < 40 && shown.GetGreen(x, y) > 120 && shown.GetBlue(x, y) < 40) {
        // The first matching pixel starts the rectangle and each further one widens it, until it
        // encloses the whole green picture.
        green = green.IsEmpty() ? wxRect(x, y, 1, 1) : green.Union(wxRect(x, y, 1, 1));
      }
    }
  }
  ASSERT_FALSE(green.IsEmpty());
  long dark = 0, sumX = 0;
  // Looks at no more than 22 rows right below the picture and only at its own columns, so a name
  // laid out further down is not found. The limit to the image height keeps the pixel reads inside
  // the screenshot.
  for (int y = green.GetBottom() + 1; y <= std::min(green.GetBottom() + 22, shown.GetHeight() - 1); ++y) {
    for (int x = green.GetLeft(); x <= green.GetRight(); ++x) {
      if (shown.GetRed(x, y) < 100 && shown.GetGreen(x, y) < 100 && shown.GetBlue(x, y) < 100) {
        ++dark;
        sumX += x;
      }
    }
  }
  // An ASSERT, because the next line divides by `dark`, which would be zero with no name there.
  ASSERT_GT(dark, 20) << "the name under the thumbnail";
  // The mean column of the dark pixels must lie within 12 of the picture's middle. For a picture
  // from x = 100 and 160 wide the middle is 180, so a mean from 168 to 192 passes.
  EXPECT_NEAR(static_cast<double>(sumX) / dark, green.x + green.width / 2.0, 12) << "centred under it";
  // Hall's blue and Lobby's green snapshots show whole; Night has none.
  EXPECT_GT(PixelsOfColour(vela_test::GrabWindow(thumbnails), 0, 0, 200), kThumbnailWidth * kThumbnailHeight * 9 / 10);
  // Nine tenths of the area leaves room for edges blurred by scaling. The multiplication has to
  // come first: 9 / 10 on its own is 0 in integer arithmetic, and the check would pass with a
  // single pixel.
  EXPECT_GT(PixelsOfColour(vela_test::GrabWindow(thumbnails), 0, 160, 0), kThumbnailWidth * kThumbnailHeight * 9 / 10);

  // An existing name asks; No keeps the dialog.
  shell.answers = {false};
  // The name box still holds "Hall" from the thumbnail, which is an existing modal, and the queued
  // `false` answers the question in place of a user.
  pointer.ClickOn(dialog.FindWindow(wxID_OK));
  EXPECT_TRUE(dialog.IsShown());
  EXPECT_EQ(shell.boxes, std::vector<FakeShell::Box>(
                             {{L"The modal already exists, do you want to replace it?", MessageIcon::Question, true}}));

  // "Add group" opens the group dialog on a new group; its OK creates the group.
  vela_test::WhenModalShown([&](wxDialog* groupDialog) {
    // Checked before the static_cast below, which is valid only if the dialog shown really is the
    // group dialog.
    ASSERT_EQ(groupDialog->GetId(), CDialogModalGroupManager::IDD);
    auto* list = static_cast<CDialogModalGroupManager*>(groupDialog)->GetModalList();
    // Has to be in place before the new-item button is clicked, since that click is what asks the
    // chooser for files.
    list->SetSnapshotChooser(Choosing({SnapshotPath("Lobby")}));
    Retype(Get<wxTextCtrl>(groupDialog, CDialogModalGroupManager::IDC_NAME), "Weekly");
    // Comes before the weekday clicks: a new group starts in manual mode, where the weekday boxes
    // are disabled and a click on them would do nothing.
    pointer.ClickOn(groupDialog->FindWindow(CDialogModalGroupManager::IDC_WEEKDAY_MODE));
    pointer.ClickOn(groupDialog->FindWindow(CDialogModalGroupManager::IDC_MONDAY));
    pointer.ClickOn(groupDialog->FindWindow(CDialogModalGroupManager::IDC_MONDAY + 2));
    pointer.ClickOn(list->GetNewButton());
    pointer.ClickOn(groupDialog->FindWindow(wxID_OK));
  });
  // The group dialog runs modally inside this click, so the steps above must be registered
  // beforehand; they fill the dialog in and close it with OK, which lets this call return.
  vela_test::Click(&dialog, CSaveModalDialog::IDC_ADD_GROUP);
  const std::vector<Json::Value> sent = ArgsSentFor("NewModalGroup");
  // Adding the group sends it straight away, before the modal itself is saved. The group dialog on
  // its own sends nothing, so the command comes from the save dialog.
  ASSERT_EQ(sent.size(), 1u);
  // The dialog was opened for screen group 0, which the command counts from one.
  EXPECT_EQ(sent[0]["ScreenGroup"], 1);
  EXPECT_EQ(sent[0]["GroupName"], "Weekly");
  EXPECT_EQ(sent[0]["PlayMode"], 3);
  // The interval a new group comes with; the steps above do not touch that box.
  EXPECT_EQ(sent[0]["PlayTime"], 10);
  Json::Value mondayAndWednesday(Json::arrayValue);
  mondayAndWednesday.append(0);
  mondayAndWednesday.append(2);
  EXPECT_EQ(sent[0]["PlayDays"], mondayAndWednesday);
  Json::Value lobby(Json::arrayValue);
  lobby.append("Lobby");
  EXPECT_EQ(sent[0]["ModalList"], lobby);
  EXPECT_EQ(GroupsOnController(),
            (std::vector<std::string>{vela::test::kDefaultModalGroup, "Evening", "Events", "Weekly"}));
  // The new group is chosen in the list at once, in place of Evening, so the modal goes into it
  // without another choice.
  EXPECT_EQ(group->GetStringSelection(), "Weekly");
  EXPECT_EQ(name->GetValue(), "Hall") << "the name typed stays";

  Retype(name, "Morning shift");
  pointer.ClickOn(dialog.FindWindow(wxID_OK));
  ASSERT_EQ(dialog.GetReturnCode(), wxID_OK);
  // The blank typed in "Morning shift" is taken out of the name the caller gets, while the box
  // accepted it as typed.
  EXPECT_EQ(dialog.GetModalName(), L"Morningshift");
  EXPECT_EQ(dialog.GetGroupName(), L"Weekly");
  EXPECT_EQ(ArgsSentFor("NewModalGroup").size(), 1u) << "the caller saves the modal";
}

}  // namespace
