// The server address and sub-frame dialogs on the screen under Xvfb against
// the simulated controller: masks typed into the address boxes and refused,
// the restart taken with Yes sending "poweron" to a listener on loopback, and
// the sub-frame table shown, its address boxes following their check boxes.
#include <gtest/gtest.h>
#include <wx/checkbox.h>

#include <string>
#include <vector>

#include "AddressesOnController.h"
#include "CDialogServerIpSet.h"
#include "CDialogSubFrameSet.h"
#include "DialogOnScreen.h"
#include "GlobalHelpers.h"
#include "IpAddressCtrl.h"
#include "RealPointer.h"
#include "WxTestSupport.h"

namespace {

// Real X pointer and key events drive the two address dialogs, so focus, tabbing and enabling of
// the controls are tested along with what is sent. A test shows the dialog, types or clicks,
// presses OK, and then compares the shell's messages and the simulator's requests. The fixture
// beneath supplies the controller's addresses and the loopback listener for the restart. Answers
// to the restart question must be queued in shell.answers before OK is clicked.
class AddressDialogsOnScreen : public AddressesOnController {
 protected:
  RealPointer pointer;
};

// The refused masks come first and must leave the dialog open, so the same dialog can go on to the
// accepted address and the restart.
TEST_F(AddressDialogsOnScreen, ServerAddressRefusesOtherMasksAndRestartsTheControllerOnYes) {
  CDialogServerIpSet dialog(nullptr);
  ShowOnScreen(dialog);
  EXPECT_EQ(dialog.GetTitle(), "Server ip set");
  auto* ip = Get<IpAddressCtrl>(&dialog, CDialogServerIpSet::IDC_IP);
  auto* mask = Get<IpAddressCtrl>(&dialog, CDialogServerIpSet::IDC_MASK);
  EXPECT_EQ(ip->GetAddressText(), "127.0.0.100");
  EXPECT_EQ(mask->GetAddressText(), "255.0.0.0");
  EXPECT_EQ(Get<IpAddressCtrl>(&dialog, CDialogServerIpSet::IDC_GATEWAY)->GetAddressText(), "127.0.0.1");

  for (const std::vector<std::string>& refused :
       {std::vector<std::string>{"255", "255", "255", "128"}, std::vector<std::string>{"0", "0", "0", "0"}}) {
    shell.messages.clear();
    TypeAddress(pointer, mask, refused);
    pointer.ClickOn(dialog.FindWindow(wxID_OK));
    EXPECT_EQ(shell.messages, std::vector<std::wstring>{L"Mask does not conform to specifications!"});
    EXPECT_TRUE(dialog.IsShown());
  }
  EXPECT_TRUE(ArgsSentFor("SetIpAddr").empty());

  TypeAddress(pointer, ip, {"127", "0", "0", "120"});
  TypeAddress(pointer, mask, {"255", "255", "255", "0"});
  vela_test::SaveScreenshot(&dialog, VELA_TEST_BINARY_DIR "/server-ip-set.png");
  EXPECT_TRUE(ShowsText(ip->Field(3)));
  shell.messages.clear();
  shell.answers = {true};
  // The click happens inside PowerCommandDuring, because the listener must be serving on its own
  // thread while OK sends the command.
  const std::string command = PowerCommandDuring([&] { pointer.ClickOn(dialog.FindWindow(wxID_OK)); });
  EXPECT_EQ(command, "poweron");
  EXPECT_EQ(shell.messages, std::vector<std::wstring>{LoadResString(524)});
  EXPECT_FALSE(dialog.IsShown());
  EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
  Json::Value expected(Json::objectValue);
  expected["Command"] = "SetIpAddr";
  expected["IP"] = "127.0.0.120";
  expected["Gateway"] = "127.0.0.1";
  expected["Mask"] = "255.255.255.0";
  // Comparing the whole list demands exactly one request with no extra members. The gateway was
  // not typed, yet it must go out as it was shown.
  EXPECT_EQ(ArgsSentFor("SetIpAddr"), std::vector<Json::Value>{expected});
}

// OK without an edit must be harmless, so the box of frame 3 is ticked and cleared again before it
// is pressed.
TEST_F(AddressDialogsOnScreen, SubFramesShowTheControllersTableAndOkAloneSendsItBack) {
  CDialogSubFrameSet dialog(nullptr);
  ShowOnScreen(dialog);
  EXPECT_EQ(dialog.GetTitle(), "Sub frame set");
  auto* frame2 = Get<wxCheckBox>(&dialog, CDialogSubFrameSet::IDC_FRAME2_EXISTS);
  auto* frame3 = Get<wxCheckBox>(&dialog, CDialogSubFrameSet::IDC_FRAME3_EXISTS);
  auto* address2 = Get<IpAddressCtrl>(&dialog, CDialogSubFrameSet::IDC_FRAME2_IP);
  auto* address3 = Get<IpAddressCtrl>(&dialog, CDialogSubFrameSet::IDC_FRAME3_IP);
  EXPECT_TRUE(frame2->GetValue());
  EXPECT_EQ(address2->GetAddressText(), "127.0.0.102");
  EXPECT_TRUE(address2->IsEnabled());
  EXPECT_FALSE(frame3->GetValue());
  EXPECT_FALSE(address3->IsEnabled());

  // Checking and clearing "Is existed" of frame 3 enables and disables its address box.
  pointer.ClickOn(frame3);
  EXPECT_TRUE(address3->IsEnabled());
  vela_test::SaveScreenshot(&dialog, VELA_TEST_BINARY_DIR "/sub-frame-set.png");
  EXPECT_TRUE(ShowsText(address2->Field(3)));
  EXPECT_FALSE(ShowsText(address3->Field(3)));
  pointer.ClickOn(frame3);
  EXPECT_FALSE(address3->IsEnabled());

  // The table is read before OK, as the request would otherwise be compared with its own result.
  const Json::Value table = OnSim("subFrames");
  // With No to the restart, no power command is expected, so no listener has to run here.
  shell.answers = {false};
  pointer.ClickOn(dialog.FindWindow(wxID_OK));
  EXPECT_FALSE(dialog.IsShown());
  EXPECT_EQ(shell.messages, std::vector<std::wstring>{LoadResString(527)});
  const std::vector<Json::Value> sent = ArgsSentFor("SetSubFrameIpAddr");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["SubList"], table) << "the controller's table, not a wiped one";
}

}  // namespace
