// Lanseek's try-out as a newcomer meets it (tools/run.sh --lanseek): staged by
// the same script, in a network namespace of its own, with lanseek-device-sim's
// devices answering on the real ports and the program's own settings. The main
// dialog is worked with the X server's own pointer and keyboard: a search lists
// the devices, an address changed in the set dialog is kept by the device, so
// that the next search shows it, and a firmware upload to it is taken.
#include <gtest/gtest.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CLanseekDemoDlg.h"
#include "Ckwv_updateDlg.h"
#include "IpAddressCtrl.h"
#include "NetSetting.h"
#include "OwnNetworkNamespace.h"
#include "RealPointer.h"
#include "RecordingPrompts.h"
#include "SimulatedDeviceFleet.h"
#include "TempFolder.h"
#include "WxTestSupport.h"

using namespace std::chrono_literals;
using vela_test::PumpUntil;

namespace {

// Generous: the sanitized build on a loaded machine is slow, and each wait ends when what it waits for comes.
constexpr auto kWait = 60s;

std::vector<std::string> ListedAddresses(wxListCtrl* list) {
  std::vector<std::string> addresses;
  for (long row = 0; row < list->GetItemCount(); ++row) {
    addresses.push_back(list->GetItemText(row, lanseek::kIpAddressColumn).utf8_string());
  }
  std::sort(addresses.begin(), addresses.end());
  return addresses;
}

long RowOfAddress(wxListCtrl* list, const std::string& address) {
  for (long row = 0; row < list->GetItemCount(); ++row) {
    if (list->GetItemText(row, lanseek::kIpAddressColumn) == address) return row;
  }
  return -1;
}

// A click on the row's first cell, as a user picks a device.
void ClickRow(RealPointer& pointer, wxListCtrl* list, long row) {
  wxRect cell;
  ASSERT_TRUE(list->GetItemRect(row, cell)) << row;
  pointer.ClickAt(list->ClientToScreen(cell.GetPosition() + wxPoint(24, cell.height / 2)));
  ASSERT_TRUE(PumpUntil([&] { return list->GetItemState(row, wxLIST_STATE_SELECTED) != 0; }, kWait)) << row;
}

// Dark pixels (text) in a rectangle of a window's picture.
int DarkPixels(const wxImage& image, const wxRect& rect) {
  int dark = 0;
  for (int y = std::max(rect.y, 0); y < std::min(rect.GetBottom(), image.GetHeight() - 1); ++y) {
    for (int x = std::max(rect.x, 0); x < std::min(rect.GetRight(), image.GetWidth() - 1); ++x) {
      dark += image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 3 * 100 ? 1 : 0;
    }
  }
  return dark;
}

struct InstalledPrompts {
  explicit InstalledPrompts(LanseekPrompts* prompts) { LanseekPrompts::Install(prompts); }
  ~InstalledPrompts() { LanseekPrompts::Install(nullptr); }
};

}  // namespace

TEST(LanseekTryOut, SearchesSetsAndUpgradesAsRunShStagesIt) {
  if (!vela_test::InsideOwnNetworkNamespace()) {
    vela_test::RerunInOwnNetworkNamespaceThrough({VELA_TRYOUT_STAGE, VELA_DEVICE_SIMULATOR});
    return;
  }
  const std::vector<vela_test::SimulatedDeviceInfo> devices = vela_test::TryOutDevices();
  TempFolder folder;
  RecordingPrompts prompts;
  prompts.modalForReal = true;
  prompts.chosenFile = folder.Write("firmware.bin", std::string(120000, 'f')).string();
  InstalledPrompts installed(&prompts);

  // The program's settings: the broadcast address and the real ports. Only the
  // search button comes back sooner than the program's 20 s.
  LanseekSettings settings;
  settings.searchDuration = 2s;
  CLanseekDemoDlg dialog(nullptr, settings);
  dialog.Show();
  PumpUntil([] { return false; }, 300ms);  // placed on the screen
  wxListCtrl* list = dialog.DeviceList();
  wxWindow* search = dialog.FindWindow(CLanseekDemoDlg::IDC_SEARCH_DEVICE);
  RealPointer pointer;

  // A search lists every device, each with what it says of itself.
  pointer.ClickOn(search);
  ASSERT_TRUE(PumpUntil([&] { return list->GetItemCount() == static_cast<int>(devices.size()); }, kWait))
      << list->GetItemCount()
      << " rows; the search said: " << (prompts.messages.empty() ? "nothing" : prompts.messages.back().text);
  for (const vela_test::SimulatedDeviceInfo& device : devices) {
    const long row = RowOfAddress(list, device.ip);
    ASSERT_GE(row, 0) << device.ip;
    EXPECT_EQ(list->GetItemText(row, 0), device.type);
    EXPECT_EQ(list->GetItemText(row, 1), std::to_string(device.id));
    EXPECT_EQ(list->GetItemText(row, 3), device.mac);
  }
  const wxImage listed = vela_test::GrabWindow(&dialog);
  ASSERT_TRUE(listed.SaveFile(wxString(VELA_TEST_BINARY_DIR) + "/lanseek-tryout-search.png", wxBITMAP_TYPE_PNG));
  for (long row = 0; row < list->GetItemCount(); ++row) {
    wxRect cell;
    list->GetSubItemRect(row, lanseek::kIpAddressColumn, cell);
    const wxRect onScreen(list->ClientToScreen(cell.GetPosition()) - dialog.GetScreenPosition(), cell.GetSize());
    EXPECT_GT(DarkPixels(listed, onScreen), 20) << "the address of row " << row << " is drawn";
  }

  // The first decoder moves to 127.0.0.121 through the set dialog.
  ClickRow(pointer, list, RowOfAddress(list, "127.0.0.21"));
  bool setWorked = false;
  vela_test::WhenModalShown(
      [&](wxDialog* set) {
        ASSERT_NE(dynamic_cast<NetSetting*>(set), nullptr);
        wxTextCtrl* lastField = static_cast<IpAddressCtrl*>(set->FindWindow(1012))->Field(3);
        pointer.ClickOn(lastField);
        vela_test::FocusTopLevelUnderPointer();
        pointer.Key(WXK_END);
        for (int i = 0; i < 3; ++i) pointer.Key(WXK_BACK);
        pointer.Type("121");
        ASSERT_TRUE(PumpUntil([&] { return lastField->GetValue() == "121"; }, kWait)) << lastField->GetValue();
        pointer.ClickOn(set->FindWindow(NetSetting::IDC_CHANGE));
        ASSERT_TRUE(PumpUntil([&] { return !prompts.messages.empty(); }, kWait));
        EXPECT_EQ(prompts.messages.back().text, "Set ok Please reboot");
        vela_test::SaveScreenshot(set, wxString(VELA_TEST_BINARY_DIR) + "/lanseek-tryout-set.png");
        pointer.ClickOn(set->FindWindow(NetSetting::IDC_CLOSE));
        EXPECT_TRUE(PumpUntil([&] { return !set->IsModal(); }, kWait));
        setWorked = true;
      },
      kWait);
  pointer.ClickOn(dialog.FindWindow(CLanseekDemoDlg::IDC_PARAMETER_SETTING));
  ASSERT_TRUE(PumpUntil([&] { return setWorked; }, kWait));

  // The device kept it: a new search (the list emptied) shows it at its new
  // address, the others where they were.
  ASSERT_TRUE(PumpUntil([&] { return search->IsEnabled(); }, kWait));
  pointer.ClickOn(search);
  const std::vector<std::string> moved{"127.0.0.121", "127.0.0.22", "127.0.0.23"};
  ASSERT_TRUE(PumpUntil([&] { return ListedAddresses(list) == moved; }, kWait))
      << ::testing::PrintToString(ListedAddresses(list));

  // Firmware for it, at its new address: the device takes the whole file and
  // closes its side, which the upgrade counts as done.
  ClickRow(pointer, list, RowOfAddress(list, "127.0.0.121"));
  bool upgradeWorked = false;
  vela_test::WhenModalShown(
      [&](wxDialog* upgrade) {
        ASSERT_NE(dynamic_cast<Ckwv_updateDlg*>(upgrade), nullptr);
        EXPECT_EQ(static_cast<wxTextCtrl*>(upgrade->FindWindow(Ckwv_updateDlg::IDC_ADDRESS))->GetValue(),
                  "127.0.0.121");
        prompts.messages.clear();
        pointer.ClickOn(upgrade->FindWindow(Ckwv_updateDlg::IDC_SELECT_FILE));
        ASSERT_TRUE(PumpUntil([&] { return prompts.messages.size() == 2; }, kWait));
        EXPECT_EQ(prompts.messages[1].text, "Upgrade ok");
        vela_test::SaveScreenshot(upgrade, wxString(VELA_TEST_BINARY_DIR) + "/lanseek-tryout-upgrade.png");
        pointer.ClickOn(upgrade->FindWindow(wxID_CANCEL));
        EXPECT_TRUE(PumpUntil([&] { return !upgrade->IsModal(); }, kWait));
        upgradeWorked = true;
      },
      kWait);
  pointer.ClickOn(dialog.FindWindow(CLanseekDemoDlg::IDC_UPGRADE));
  ASSERT_TRUE(PumpUntil([&] { return upgradeWorked; }, kWait));
}
