// Lanseek's dialogs driven as a user would, against simulated devices on
// loopback, under Xvfb. Message boxes, the file dialog and modal runs go
// through a stand-in that records them and answers for the user.
#include <gtest/gtest.h>
#include <malloc.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/image.h>
#include <wx/textctrl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's count of the bytes allocated and not freed.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "CLanseekDemoDlg.h"
#include "Ckwv_updateDlg.h"
#include "IpAddressCtrl.h"
#include "NetSetting.h"
#include "RealPointer.h"
#include "RecordingPrompts.h"
#include "SimulatedDevice.h"
#include "WxTestSupport.h"

using namespace std::chrono_literals;
using vela_test::SimulatedDevice;

namespace {

const auto* const environment =
    ::testing::AddGlobalTestEnvironment(new vela_test::WxEnvironment("LanseekGuiTests"));

using vela_test::Click;
using vela_test::PumpUntil;
using vela_test::SaveScreenshot;

std::string Cell(wxListCtrl* list, long row, int column) {
  return list->GetItemText(row, column).utf8_string();
}

void Select(wxListCtrl* list, long row) {
  for (long other = 0; other < list->GetItemCount(); ++other) {
    list->SetItemState(other, other == row ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
  }
}

class LanseekGui : public ::testing::Test {
 protected:
  void SetUp() override { LanseekPrompts::Install(&prompts_); }
  void TearDown() override { LanseekPrompts::Install(nullptr); }

  // The main dialog, talking to `device` on loopback.
  std::unique_ptr<CLanseekDemoDlg> OpenMainDialog(SimulatedDevice& device,
                                                  std::chrono::milliseconds searchDuration = 20s,
                                                  std::uint16_t upgradePort = lanseek::kUpgradePort,
                                                  std::size_t listBound = LanseekSettings{}.listBound) {
    LanseekSettings settings;
    settings.listBound = listBound;
    settings.engine.broadcastAddress = "127.0.0.1";
    settings.engine.devicePort = device.Port();
    settings.engine.answerAddress = "127.0.0.1";
    settings.engine.answerPort = 0;
    settings.engine.answerWait = 2s;
    settings.engine.verdictWait = 1s;
    settings.searchDuration = searchDuration;
    settings.upgrade.port = upgradePort;
    settings.upgrade.connectTimeout = 2s;
    auto dialog = std::make_unique<CLanseekDemoDlg>(nullptr, settings);
    device.AnswerTo("127.0.0.1", dialog->Engine().AnswerPort());
    dialog->Show();
    return dialog;
  }

  RecordingPrompts prompts_;
};

vela_test::SimulatedDeviceInfo FirstDevice() {
  vela_test::SimulatedDeviceInfo device;
  device.ip = "127.0.0.41";
  device.mac = "00:11:22:aa:bb:01";
  return device;
}

vela_test::SimulatedDeviceInfo SecondDevice() {
  vela_test::SimulatedDeviceInfo device;
  device.type = "kwolmain-kwEnc";
  device.id = 12;
  device.ip = "127.0.0.42";
  device.mac = "00:11:22:aa:bb:02";
  device.mainStreamPort = 10554;
  device.otherPort = 9000;
  return device;
}

}  // namespace

TEST_F(LanseekGui, SearchListsDevicesAndAChangeIsWrittenBackIntoTheDevicesRow) {
  SimulatedDevice device;
  // Two devices, and the first one answering twice.
  device.SetReplies({vela_test::ReplyDatagram(FirstDevice()), vela_test::ReplyDatagram(SecondDevice()),
                     vela_test::ReplyDatagram(FirstDevice())});
  // The answer comes late enough for the selection to move meanwhile.
  device.SetSetBehaviour({false, 1, 800ms, 60});
  auto dialog = OpenMainDialog(device);
  wxListCtrl* list = dialog->DeviceList();
  EXPECT_EQ(dialog->GetTitle(), "Device network parameter settings");
  ASSERT_EQ(list->GetColumnCount(), 28);
  wxListItem heading;
  heading.SetMask(wxLIST_MASK_TEXT);
  list->GetColumn(26, heading);
  EXPECT_EQ(heading.GetText(), " new password ");

  Click(dialog.get(), CLanseekDemoDlg::IDC_SEARCH_DEVICE);
  EXPECT_FALSE(dialog->FindWindow(CLanseekDemoDlg::IDC_SEARCH_DEVICE)->IsEnabled());
  ASSERT_TRUE(PumpUntil([&] { return list->GetItemCount() == 3; }));
  EXPECT_EQ(Cell(list, 0, 4), "127.0.0.41");
  EXPECT_EQ(Cell(list, 1, 4), "127.0.0.42");
  EXPECT_EQ(Cell(list, 2, 4), "127.0.0.41");
  const char* secondRow[] = {"kwolmain-kwEnc", "12",    "4",   "00:11:22:aa:bb:02", "127.0.0.42",
                             "255.255.255.0",  "192.0.2.1", "10554", "80", "555", "9000",
                             " 1ab 010ff 230 c"};
  for (int column = 0; column < 12; ++column) EXPECT_EQ(Cell(list, 1, column), secondRow[column]) << column;
  // Every heading and every cell can be read in full at the dialog's size. The
  // header draws a label 5 pixels in from either edge of its column and cuts
  // one that is wider than what is left, ending it with "...".
  const int headerMargins = 2 * 5;
  for (int column = 0; column < list->GetColumnCount(); ++column) {
    list->GetColumn(column, heading);
    const int width = list->GetColumnWidth(column);
    EXPECT_GE(width, list->GetTextExtent(heading.GetText()).x + headerMargins) << "heading of column " << column;
    for (long row = 0; row < list->GetItemCount(); ++row) {
      EXPECT_GT(width, list->GetTextExtent(list->GetItemText(row, column)).x) << "row " << row << " column " << column;
    }
  }

  // Open the second device's set dialog, change its address and MAC, press
  // "Change" and close the dialog before the device answers.
  Select(list, 1);
  prompts_.script = [&](wxDialog& set) {
    EXPECT_EQ(set.GetTitle(), "Kwol Decode Device Set");
    EXPECT_TRUE(set.FindWindow(1012)->IsShown());
    EXPECT_FALSE(set.FindWindow(1015)->IsShown());
    EXPECT_EQ(static_cast<wxTextCtrl*>(set.FindWindow(1003))->GetValue(), "kwolmain-kwEnc");
    EXPECT_EQ(static_cast<wxTextCtrl*>(set.FindWindow(1007))->GetValue(), "9000");
    EXPECT_EQ(static_cast<wxTextCtrl*>(set.FindWindow(1018))->GetValue(), "rtsp://127.0.0.42:10554/main");
    auto* address = static_cast<IpAddressCtrl*>(set.FindWindow(1012));
    EXPECT_EQ(address->GetAddressText(), "127.0.0.42");
    address->Field(3)->ChangeValue("99");
    static_cast<wxTextCtrl*>(set.FindWindow(1006))->ChangeValue("00:11:22:aa:bb:99");
    static_cast<wxTextCtrl*>(set.FindWindow(1001))->ChangeValue("20554");
    Click(&set, NetSetting::IDC_CHANGE);
    SaveScreenshot(&set, wxString(VELA_TEST_BINARY_DIR) + "/lanseek-set-dialog.png");
    return NetSetting::IDC_CLOSE;
  };
  Click(dialog.get(), CLanseekDemoDlg::IDC_PARAMETER_SETTING);
  ASSERT_EQ(prompts_.modalRuns, 1);
  Select(list, 0);  // the user moves on; the answer still belongs to row 1

  ASSERT_TRUE(PumpUntil([&] { return prompts_.HasMessage("Set ok Please reboot"); }));
  EXPECT_EQ(prompts_.messages.size(), 1u);
  const char* changedRow[] = {"kwolmain-kwEnc", "12",    "4",   "00:11:22:AA:BB:99", "127.0.0.99",
                              "255.255.255.0",  "192.0.2.1", "20554", "80", "555", "9000",
                              " 1ab 010ff 230 c"};
  for (int column = 0; column < 12; ++column) EXPECT_EQ(Cell(list, 1, column), changedRow[column]) << column;
  EXPECT_EQ(Cell(list, 0, 4), "127.0.0.41");
  EXPECT_EQ(Cell(list, 0, 3), "00:11:22:aa:bb:01");

  // What went to the device.
  std::vector<vela_test::Bytes> sets = device.SetsSeen();
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_STREQ(reinterpret_cast<const char*>(&sets[0][60 + 20]), "127.0.0.99");
  EXPECT_STREQ(reinterpret_cast<const char*>(&sets[0][60 + 84]), "00:11:22:AA:BB:99");
  EXPECT_EQ(vela_test::GetU32(sets[0], 60 + 144), 20554u);
  EXPECT_EQ(vela_test::GetU32(sets[0], 60 + 152), 9000u);

  wxString screenshot = wxString(VELA_TEST_BINARY_DIR) + "/lanseek-main-dialog.png";
  ASSERT_TRUE(SaveScreenshot(dialog.get(), screenshot));
  wxImage image(screenshot);
  ASSERT_TRUE(image.IsOk());
  EXPECT_EQ(image.GetWidth(), dialog->GetScreenRect().width);
}

// A device that reports garbled numbers is the one the operator has to find:
// it is listed with the numbers its record holds; an answer without the
// record's magic makes no row.
TEST_F(LanseekGui, ADeviceWithGarbledFieldsIsListedWithTheNumbersItReports) {
  SimulatedDevice device;
  vela_test::Bytes noMagic = vela_test::ReplyDatagram(FirstDevice());
  noMagic[60] = 'K';
  vela_test::Bytes garbledPorts = vela_test::ReplyDatagram(FirstDevice());
  vela_test::PutU32(garbledPorts, 60 + 140, 0xFFFFFFFF);
  vela_test::PutU32(garbledPorts, 60 + 144, 0x80000000);
  vela_test::PutU32(garbledPorts, 60 + 148, 0x00010000);
  vela_test::PutU32(garbledPorts, 60 + 280, 0x7FFFFFFF);
  std::memset(&garbledPorts[60 + 168], 'm', 32);  // a main-stream name without its NUL
  vela_test::Bytes garbledLength = vela_test::ReplyDatagram(SecondDevice());
  vela_test::PutU32(garbledLength, 8, 0xFFFFFFFF);
  device.SetReplies({noMagic, garbledPorts, garbledLength});
  auto dialog = OpenMainDialog(device);
  wxListCtrl* list = dialog->DeviceList();
  Click(dialog.get(), CLanseekDemoDlg::IDC_SEARCH_DEVICE);
  ASSERT_TRUE(PumpUntil([&] { return list->GetItemCount() == 2; }));
  EXPECT_EQ(Cell(list, 0, 4), "127.0.0.41") << "no row for the answer without the magic";
  EXPECT_EQ(Cell(list, 0, 9), "-1");
  EXPECT_EQ(Cell(list, 0, 7), "-2147483648");
  EXPECT_EQ(Cell(list, 0, 10), "65536");
  EXPECT_EQ(Cell(list, 0, 22), "2147483647");
  EXPECT_EQ(Cell(list, 1, 4), "127.0.0.42");
  EXPECT_EQ(Cell(list, 1, 7), "10554");
  for (int column : {7, 9, 10, 22}) {
    EXPECT_GT(list->GetColumnWidth(column), list->GetTextExtent(list->GetItemText(0, column)).x) << column;
  }
  ASSERT_TRUE(SaveScreenshot(dialog.get(), wxString(VELA_TEST_BINARY_DIR) + "/lanseek-garbled-device.png"));

  // The operator sets its address right. The fields the set dialog hides go
  // back as the device reported them, its name cut to what the field takes.
  Select(list, 0);
  prompts_.script = [&](wxDialog& set) {
    static_cast<IpAddressCtrl*>(set.FindWindow(1012))->Field(3)->ChangeValue("77");
    Click(&set, NetSetting::IDC_CHANGE);
    return NetSetting::IDC_CLOSE;
  };
  Click(dialog.get(), CLanseekDemoDlg::IDC_PARAMETER_SETTING);
  ASSERT_TRUE(PumpUntil([&] { return prompts_.HasMessage("Set ok Please reboot"); }));
  EXPECT_EQ(prompts_.messages.size(), 1u);
  std::vector<vela_test::Bytes> sets = device.SetsSeen();
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_STREQ(reinterpret_cast<const char*>(&sets[0][60 + 20]), "127.0.0.77");
  EXPECT_EQ(vela_test::GetU32(sets[0], 60 + 140), 0xFFFFFFFFu);
  EXPECT_EQ(vela_test::GetU32(sets[0], 60 + 144), 0x80000000u);
  EXPECT_EQ(vela_test::GetU32(sets[0], 60 + 152), 0x00010000u);
  EXPECT_EQ(vela_test::GetU32(sets[0], 60 + 280), 0x7FFFFFFFu);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&sets[0][60 + 168])), std::string(31, 'm'));
  EXPECT_EQ(Cell(list, 0, 4), "127.0.0.77");
}

TEST_F(LanseekGui, RefusedValuesAndRefusingDevicesEndInAMessage) {
  SimulatedDevice device;
  device.SetReplies({vela_test::ReplyDatagram(FirstDevice())});
  device.SetSetBehaviour({false, 2, 0ms, 60});
  auto dialog = OpenMainDialog(device, 200ms);
  wxListCtrl* list = dialog->DeviceList();

  // Without a selected row there is nothing to open.
  Click(dialog.get(), CLanseekDemoDlg::IDC_PARAMETER_SETTING);
  EXPECT_EQ(prompts_.modalRuns, 0);

  Click(dialog.get(), CLanseekDemoDlg::IDC_SEARCH_DEVICE);
  ASSERT_TRUE(PumpUntil([&] { return list->GetItemCount() == 1; }));
  // The search button comes back when the search time is over.
  ASSERT_TRUE(PumpUntil([&] { return dialog->FindWindow(CLanseekDemoDlg::IDC_SEARCH_DEVICE)->IsEnabled(); }));

  Select(list, 0);
  struct Case {
    const char* what;
    int control;
    const char* value;
    const char* message;
  };
  const Case refusals[] = {
      {"bad MAC", 1006, "00:11:22:aa:bb:G1", "MAC err"},
      {"port out of range", 1000, "70000", "Please enter an integer between 0 and 65535."},
  };
  for (const Case& c : refusals) {
    prompts_.messages.clear();
    prompts_.script = [&](wxDialog& set) {
      static_cast<wxTextCtrl*>(set.FindWindow(c.control))->ChangeValue(c.value);
      Click(&set, NetSetting::IDC_CHANGE);
      return NetSetting::IDC_CLOSE;
    };
    Click(dialog.get(), CLanseekDemoDlg::IDC_PARAMETER_SETTING);
    ASSERT_EQ(prompts_.messages.size(), 1u) << c.what;
    EXPECT_EQ(prompts_.messages[0].text, c.message) << c.what;
  }
  prompts_.messages.clear();
  prompts_.script = [&](wxDialog& set) {
    static_cast<IpAddressCtrl*>(set.FindWindow(1013))->SetAddressText("");
    Click(&set, NetSetting::IDC_CHANGE);
    return NetSetting::IDC_CLOSE;
  };
  Click(dialog.get(), CLanseekDemoDlg::IDC_PARAMETER_SETTING);
  ASSERT_EQ(prompts_.messages.size(), 1u);
  EXPECT_EQ(prompts_.messages[0].text, "Net mask is blank or invalid");
  EXPECT_TRUE(device.SetsSeen().empty());

  // A device that refuses: "Set Failure", and the row stays as it was.
  prompts_.messages.clear();
  prompts_.script = [&](wxDialog& set) {
    static_cast<IpAddressCtrl*>(set.FindWindow(1012))->Field(3)->ChangeValue("77");
    Click(&set, NetSetting::IDC_CHANGE);
    return NetSetting::IDC_CLOSE;
  };
  Click(dialog.get(), CLanseekDemoDlg::IDC_PARAMETER_SETTING);
  ASSERT_TRUE(PumpUntil([&] { return !prompts_.messages.empty(); }));
  EXPECT_EQ(prompts_.messages[0].text, "Set Failure");
  EXPECT_EQ(Cell(list, 0, 4), "127.0.0.41");
  EXPECT_EQ(device.SetsSeen().size(), 1u);
}

namespace {

// Where the window of that X id lies in the stack (0 at the bottom); -1 when not shown.
int StackPlace(unsigned long id) {
  const std::vector<vela_test::ShownTopLevel> shown = vela_test::ShownTopLevels();
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (shown[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

unsigned long ShownIdTitled(const wxString& title) {
  for (const vela_test::ShownTopLevel& window : vela_test::ShownTopLevels()) {
    if (window.title == title.utf8_string()) return window.id;
  }
  return 0;
}

}  // namespace

// The set dialog's messages are owned by the main window, and GTK presents a
// message box's owner as the box closes. With no window manager to keep a
// modal dialog above its owner, the main window came up over the set dialog,
// which kept the input: the program looked frozen. Real message boxes,
// answered with Return; the X server's stacking is read after each.
TEST_F(LanseekGui, TheSetDialogStaysAboveTheMainWindowAfterItsMessages) {
  LanseekPrompts::Install(nullptr);
  SimulatedDevice device;
  device.SetReplies({vela_test::ReplyDatagram(FirstDevice())});
  auto dialog = OpenMainDialog(device);
  wxListCtrl* list = dialog->DeviceList();
  Click(dialog.get(), CLanseekDemoDlg::IDC_SEARCH_DEVICE);
  ASSERT_TRUE(PumpUntil([&] { return list->GetItemCount() == 1; }));
  Select(list, 0);
  PumpUntil([] { return false; }, 300ms);  // placed on the screen
  const unsigned long mainWindow = ShownIdTitled(dialog->GetTitle());
  ASSERT_NE(mainWindow, 0u);
  RealPointer pointer;
  struct Case {
    const char* what;
    const char* mac;
  };
  for (const Case& c : {Case{"Set ok Please reboot", "00:11:22:aa:bb:01"}, Case{"MAC err", "00:11:22:aa:bb:G1"}}) {
    SCOPED_TRACE(c.what);
    bool worked = false;
    vela_test::WhenModalShown(
        [&](wxDialog* set) {
          static_cast<wxTextCtrl*>(set->FindWindow(1006))->ChangeValue(c.mac);
          PumpUntil([] { return false; }, 300ms);
          const unsigned long setWindow = ShownIdTitled(set->GetTitle());
          std::vector<unsigned long> before;
          for (const vela_test::ShownTopLevel& window : vela_test::ShownTopLevels()) before.push_back(window.id);
          // The message box runs a loop of its own: a timer answers it there.
          unsigned long box = 0;
          wxTimer answer;
          answer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            for (const vela_test::ShownTopLevel& window : vela_test::ShownTopLevels()) {
              if (std::find(before.begin(), before.end(), window.id) == before.end()) box = window.id;
            }
            if (box == 0) return;
            answer.Stop();
            vela_test::PressReturnIn(box);
          });
          answer.Start(50);
          pointer.ClickOn(set->FindWindow(NetSetting::IDC_CHANGE));
          ASSERT_TRUE(PumpUntil([&] { return box != 0 && StackPlace(box) < 0; }, 30s)) << "no message box came";
          PumpUntil([] { return false; }, 300ms);
          EXPECT_GT(StackPlace(setWindow), StackPlace(mainWindow)) << "the set dialog is under the main window";
          vela_test::SaveScreenshot(set, wxString(VELA_TEST_BINARY_DIR) + "/lanseek-set-after-message.png");
          pointer.ClickOn(set->FindWindow(NetSetting::IDC_CLOSE));
          EXPECT_TRUE(PumpUntil([&] { return !set->IsModal(); }, 10s)) << "Close did not reach the set dialog";
          worked = true;
        },
        30s);
    pointer.ClickOn(dialog->FindWindow(CLanseekDemoDlg::IDC_PARAMETER_SETTING));
    ASSERT_TRUE(PumpUntil([&] { return worked; }, 60s));
  }
}

// The upgrade window as the user meets it: opened by the main window's
// "Upgrade" button, run modally, titled, and left by its "Close" button or by
// Escape while an upload is under way, which ends the upload as its "Cancel"
// does. Every step is the X server's own pointer and keyboard.
TEST_F(LanseekGui, UpgradeWindowClosesByItsButtonAndByEscapeEndingTheUpload) {
  // A device that takes the connection and then reads nothing: the upload
  // stays under way until it is ended.
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof local;
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
  ASSERT_EQ(listen(listener, 4), 0);
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&local), &length), 0);

  std::filesystem::path firmware =
      std::filesystem::temp_directory_path() / ("lanseek-gui-stalled-firmware-" + std::to_string(getpid()) + ".bin");
  std::ofstream(firmware, std::ios::binary) << std::string(32 << 20, 'f');
  prompts_.chosenFile = firmware.string();
  prompts_.modalForReal = true;

  SimulatedDevice device;
  auto main = OpenMainDialog(device, 20s, ntohs(local.sin_port));
  vela_test::PumpUntil([] { return false; }, 300ms);  // placed on the screen
  RealPointer pointer;
  enum class Way { kCloseButton, kEscape };
  int runs = 0;
  for (Way way : {Way::kCloseButton, Way::kEscape}) {
    SCOPED_TRACE(way == Way::kEscape ? "Escape" : "Close button");
    bool worked = false;
    vela_test::WhenModalShown([&](wxDialog* modal) {
      auto* upgrade = dynamic_cast<Ckwv_updateDlg*>(modal);
      ASSERT_NE(upgrade, nullptr);
      EXPECT_EQ(upgrade->GetTitle(), "Upgrade");
      // No device chosen in the list: the user types the address.
      pointer.ClickOn(upgrade->FindWindow(Ckwv_updateDlg::IDC_ADDRESS));
      vela_test::FocusTopLevelUnderPointer();
      pointer.Type("127.0.0.1");
      ASSERT_TRUE(PumpUntil([&] {
        return static_cast<wxTextCtrl*>(upgrade->FindWindow(Ckwv_updateDlg::IDC_ADDRESS))->GetValue() == "127.0.0.1";
      }));
      pointer.ClickOn(upgrade->FindWindow(Ckwv_updateDlg::IDC_SELECT_FILE));
      ASSERT_TRUE(PumpUntil([&] { return upgrade->UpgradeRunning(); }));
      ASSERT_TRUE(upgrade->FindWindow(Ckwv_updateDlg::IDC_CANCEL_UPGRADE)->IsShown());
      if (way == Way::kCloseButton) {
        SaveScreenshot(upgrade, wxString(VELA_TEST_BINARY_DIR) + "/lanseek-upgrade-dialog.png");
        pointer.ClickOn(upgrade->FindWindow(wxID_CANCEL));
      } else {
        vela_test::FocusTopLevelUnderPointer();
        pointer.Key(WXK_ESCAPE);
      }
      EXPECT_TRUE(PumpUntil([&] { return !upgrade->IsModal(); }, 10s));
      EXPECT_FALSE(upgrade->UpgradeRunning());
      worked = true;
    });
    pointer.ClickOn(main->FindWindow(CLanseekDemoDlg::IDC_UPGRADE));
    ASSERT_TRUE(PumpUntil([&] { return worked; }, 15s));
    EXPECT_EQ(prompts_.modalRuns, ++runs);
  }
  close(listener);
  std::filesystem::remove(firmware);
  // Neither way told of a failure: the user ended the upload.
  EXPECT_EQ(prompts_.messages.size(), 2u) << prompts_.messages.back().text;
}

TEST_F(LanseekGui, UpgradeRunsOffTheUiThreadWithProgress) {
  SimulatedDevice device;
  device.SetReplies({vela_test::ReplyDatagram(FirstDevice())});
  // The device of the row, at the row's address.
  vela_test::SimulatedUpgradeReceiver receiver(std::nullopt, "127.0.0.41");
  auto dialog = OpenMainDialog(device, 20s, receiver.Port());
  Click(dialog.get(), CLanseekDemoDlg::IDC_SEARCH_DEVICE);
  ASSERT_TRUE(PumpUntil([&] { return dialog->DeviceList()->GetItemCount() == 1; }));
  Select(dialog->DeviceList(), 0);

  std::filesystem::path firmware = std::filesystem::temp_directory_path() /
                                   ("lanseek-gui-firmware-" + std::to_string(getpid()) + ".bin");
  std::ofstream(firmware, std::ios::binary) << std::string(120000, 'f');
  prompts_.chosenFile = firmware.string();

  std::vector<int> progressSeen;
  prompts_.script = [&](wxDialog& shown) {
    auto* address = static_cast<wxTextCtrl*>(shown.FindWindow(Ckwv_updateDlg::IDC_ADDRESS));
    auto* progress = static_cast<wxGauge*>(shown.FindWindow(Ckwv_updateDlg::IDC_PROGRESS));
    EXPECT_EQ(address->GetValue(), "127.0.0.41");
    EXPECT_FALSE(shown.FindWindow(Ckwv_updateDlg::IDC_CANCEL_UPGRADE)->IsShown());
    Click(&shown, Ckwv_updateDlg::IDC_SELECT_FILE);
    // The click returned while the upgrade goes on; the dialog stays live.
    EXPECT_TRUE(PumpUntil([&] {
      progressSeen.push_back(progress->GetValue());
      return prompts_.HasMessage("Upgrade ok");
    }));
    EXPECT_FALSE(static_cast<Ckwv_updateDlg&>(shown).UpgradeRunning());
    EXPECT_EQ(progress->GetValue(), 100);

    // Again, at an address where nothing listens: the failure is told.
    address->ChangeValue("127.0.0.42");
    Click(&shown, Ckwv_updateDlg::IDC_SELECT_FILE);
    EXPECT_TRUE(PumpUntil([&] { return prompts_.messages.size() == 4; }));
    return wxID_CANCEL;
  };
  Click(dialog.get(), CLanseekDemoDlg::IDC_UPGRADE);
  ASSERT_EQ(prompts_.modalRuns, 1);

  ASSERT_EQ(prompts_.messages.size(), 4u);
  EXPECT_EQ(prompts_.messages[0].text, wxString::FromUTF8("Sure use this file upgrade ？"));
  EXPECT_EQ(prompts_.messages[1].text, "Upgrade ok");
  EXPECT_EQ(prompts_.messages[3].text, "Upgrade failed: Cannot connect to the device");
  EXPECT_TRUE(std::is_sorted(progressSeen.begin(), progressSeen.end()));
  auto received = receiver.WaitForUpgrade(5s);
  ASSERT_TRUE(received.has_value());
  EXPECT_TRUE(received->complete) << received->fault;
  EXPECT_EQ(received->firmware, vela_test::Bytes(120000, 'f'));
  std::filesystem::remove(firmware);
}

namespace {

// The heap the program holds now, in KiB: what its allocations keep, without
// what the allocator (or the address sanitizer's store of freed memory) has
// not given back.
long HeapKiB() {
#if defined(__SANITIZE_ADDRESS__)
  return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
  const struct mallinfo2 heap = mallinfo2();
  return static_cast<long>((heap.uordblks + heap.hblkhd) / 1024);
#endif
}

// The time the calling thread has worked so far, read from any thread.
clockid_t ThreadClock() {
  clockid_t clock{};
  pthread_getcpuclockid(pthread_self(), &clock);
  return clock;
}

std::chrono::nanoseconds ClockTime(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

}  // namespace

// 50 000 answers in 10 s: the window goes on answering (what is posted to it
// while the answers pour in is handled within a second of its work), the list stops at its
// bound and says so, and the memory that costs stays within what the bound
// allows.
TEST_F(LanseekGui, AFloodOfAnswersNeitherFreezesTheWindowNorFillsTheMemory) {
  SimulatedDevice device;
  device.SetReplies({});
  // A bound the sanitized build lists in seconds.
  constexpr std::size_t bound = 1000;
  auto dialog = OpenMainDialog(device, 20s, lanseek::kUpgradePort, bound);
  wxListCtrl* list = dialog->DeviceList();
  Click(dialog.get(), CLanseekDemoDlg::IDC_SEARCH_DEVICE);
  PumpUntil([] { return false; }, 200ms);
  const long heapBefore = HeapKiB();

  constexpr int kAnswers = 50000;
  std::atomic<bool> flooding{true};
  std::thread flood([&] {
    const vela_test::Bytes reply = vela_test::ReplyDatagram(FirstDevice());
    const auto start = std::chrono::steady_clock::now();
    for (int sent = 0; sent < kAnswers; ++sent) {
      device.SendRaw(reply);
      // 500 every 100 ms.
      if (sent % 500 == 499) std::this_thread::sleep_until(start + (sent / 500 + 1) * 100ms);
    }
    flooding = false;
  });
  // What an operator's click or a repaint meets: an event posted to the
  // window every 50 ms, and how long the window's thread works before it
  // handles it. Its own time, not the clock's: on a loaded machine the thread
  // also waits for a core, which no program can help.
  const clockid_t windowThreadClock = ThreadClock();
  std::atomic<long> slowestMs{0}, slowestWallMs{0};
  std::atomic<int> posted{0}, handled{0};
  std::thread watcher([&] {
    while (flooding) {
      const auto sent = std::chrono::steady_clock::now();
      const std::chrono::nanoseconds sentWork = ClockTime(windowThreadClock);
      ++posted;
      dialog->CallAfter([&, sent, sentWork] {
        const auto worked = ClockTime(windowThreadClock) - sentWork;
        slowestMs =
            std::max<long>(slowestMs.load(), std::chrono::duration_cast<std::chrono::milliseconds>(worked).count());
        const auto waited = std::chrono::steady_clock::now() - sent;
        slowestWallMs =
            std::max<long>(slowestWallMs.load(), std::chrono::duration_cast<std::chrono::milliseconds>(waited).count());
        ++handled;
      });
      std::this_thread::sleep_for(50ms);
    }
  });
  PumpUntil([&] { return !flooding; }, 60s);
  flood.join();
  watcher.join();
  ASSERT_TRUE(PumpUntil([&] { return handled == posted; }, 30s));
  EXPECT_LT(slowestMs.load(), 1000) << "the most the window's thread worked before handling an event posted during "
                                       "the flood (the longest wait by the clock: "
                                    << slowestWallMs.load() << " ms)";
  ASSERT_TRUE(PumpUntil([&] { return list->GetItemCount() == static_cast<int>(bound); }, 30s)) << list->GetItemCount();
  PumpUntil([] { return false; }, 500ms);
  EXPECT_EQ(list->GetItemCount(), static_cast<int>(bound)) << "no row beyond the bound";
  const wxWindow* notice = nullptr;
  for (const wxWindow* child : dialog->GetChildren()) {
    if (child->IsShown() && child->GetLabel().StartsWith("The list is full")) notice = child;
  }
  ASSERT_NE(notice, nullptr) << "the dialog says the list is full";
  // About 1 KiB a row (5 KiB when the toolkit kept each cell): the bound's
  // rows at 2 KiB, and room for the toolkit's own.
  EXPECT_LT(HeapKiB() - heapBefore, static_cast<long>(bound) * 2 + 16 * 1024);
  wxString screenshot = wxString(VELA_TEST_BINARY_DIR) + "/lanseek-flood.png";
  EXPECT_TRUE(SaveScreenshot(dialog.get(), screenshot));
}
