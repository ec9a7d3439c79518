// The serial port and screen power dialogs on the screen under Xvfb against
// the simulated controller: opened on the controller's serial line, changed
// and sent with OK, and OK that sends nothing after a failed fetch.
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "CDialogComSettings.h"
#include "CDialogScrPowerSetting.h"
#include "DialogOnScreen.h"
#include "GlobalHelpers.h"
#include "RealPointer.h"
#include "SerialLineOnController.h"
#include "WxTestSupport.h"

using vela::test::ScriptedReply;

namespace {

class SerialLineOnScreen : public SerialLineOnController {
 protected:
  // Gives the selected texts in the order of the ids passed, with an empty string for a list that
  // has no selection. The expected texts must follow the same order.
  static std::vector<wxString> Chosen(wxWindow* dialog, std::initializer_list<int> ids) {
    std::vector<wxString> texts;
    for (int id : ids) texts.push_back(Get<wxChoice>(dialog, id)->GetStringSelection());
    return texts;
  }

  RealPointer pointer;
};

TEST_F(SerialLineOnScreen, ComDialogOpensOnTheControllersPortAndSendsTheChoice) {
  // The arguments are port, parity, baud rate and stop bit, the same order as in SerialMembers.
  // Parity 2 is the item "NoParity".
  SetSerialLine(3, 2, 115200, 2);
  CDialogComSettings dialog(nullptr);
  ShowOnScreen(dialog);
  EXPECT_EQ(dialog.GetTitle(), "COM set");
  using D = CDialogComSettings;
  EXPECT_EQ(Chosen(&dialog, {D::IDC_PORT, D::IDC_BAUD_RATE, D::IDC_STOP_BIT, D::IDC_PARITY}),
            (std::vector<wxString>{"COM3", "115200", "2", "NoParity"}));
  EXPECT_EQ(Get<wxChoice>(&dialog, D::IDC_PORT)->GetCount(), 16u);
  vela_test::SaveScreenshot(&dialog, VELA_TEST_BINARY_DIR "/com-settings.png");
  EXPECT_TRUE(ShowsText(Get<wxChoice>(&dialog, D::IDC_PORT)));

  // SetSelection raises no event in wxWidgets, so these values are sent only if the dialog reads
  // its lists when OK is pressed. Index 11 is COM12 and index 1 is 9600.
  Get<wxChoice>(&dialog, D::IDC_PORT)->SetSelection(11);
  Get<wxChoice>(&dialog, D::IDC_BAUD_RATE)->SetSelection(1);
  pointer.ClickOn(dialog.FindWindow(wxID_OK));
  EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
  EXPECT_FALSE(dialog.IsShown());
  const std::vector<Json::Value> sent = ArgsSentFor("SetComParam");
  ASSERT_EQ(sent.size(), 1u);
  // Port and baud rate are the new ones. Parity 2 and stop bit 2 were not touched and must go back
  // as they were fetched.
  Json::Value expected = SerialMembers(12, 2, 9600, 2);
  expected["Command"] = "SetComParam";
  EXPECT_EQ(sent[0], expected);
}

TEST_F(SerialLineOnScreen, ComDialogAfterAFailedFetchWaitsForAChoice) {
  // Scripted before the dialog is created, since the dialog fetches the serial line while opening.
  sim.Script("GetServerStatus", ScriptedReply{.body = R"({"Status":"Error","Message":"busy"})"});
  CDialogComSettings dialog(nullptr);
  ShowOnScreen(dialog);
  using D = CDialogComSettings;
  EXPECT_EQ(Chosen(&dialog, {D::IDC_PORT, D::IDC_BAUD_RATE, D::IDC_STOP_BIT, D::IDC_PARITY}),
            (std::vector<wxString>(4, "")));
  pointer.ClickOn(dialog.FindWindow(wxID_OK));
  EXPECT_TRUE(dialog.IsShown());
  // Comparing the whole vector also proves that the message came exactly once.
  EXPECT_EQ(shell.messages, std::vector<std::wstring>{LoadResString(600)});
  EXPECT_TRUE(ArgsSentFor("SetComParam").empty());
}

TEST_F(SerialLineOnScreen, PowerDialogOpensOnTheControllersSettingsAndSendsWhatIsTyped) {
  // The stop bit is a position in the list 1, 1.5, 2, so the value 0 appears as "1" below.
  SetSerialLine(3, 2, 19200, 0);
  CDialogScrPowerSetting dialog(nullptr);
  ShowOnScreen(dialog);
  EXPECT_EQ(dialog.GetTitle(), "Screen control command");
  using D = CDialogScrPowerSetting;
  // Parity comes before the stop bit here, unlike in the COM dialog's tests, and the expected
  // texts are swapped to match.
  EXPECT_EQ(Chosen(&dialog, {D::IDC_PORT, D::IDC_BAUD_RATE, D::IDC_PARITY, D::IDC_STOP_BIT}),
            (std::vector<wxString>{"COM3", "19200", "NoParity", "1"}));
  auto* open = Get<wxTextCtrl>(&dialog, D::IDC_OPEN_COMMAND);
  auto* close = Get<wxTextCtrl>(&dialog, D::IDC_CLOSE_COMMAND);
  EXPECT_EQ(open->GetValue(), "PWR ON");
  EXPECT_EQ(close->GetValue(), "PWR OFF");

  Retype(pointer, open, "0x21 0x45 0xac 0x5d 0x6e");
  // The second command is emptied by hand: click into it, select all, delete. An empty command is
  // a valid value and must reach the controller as "".
  pointer.ClickOn(close);
  pointer.Key('A', wxMOD_CONTROL);
  pointer.Key(WXK_DELETE);
  // Index 15 is COM16 and index 4 is 115200, the values expected in the record below.
  Get<wxChoice>(&dialog, D::IDC_PORT)->SetSelection(15);
  Get<wxChoice>(&dialog, D::IDC_BAUD_RATE)->SetSelection(4);
  vela_test::SaveScreenshot(&dialog, VELA_TEST_BINARY_DIR "/screen-power.png");
  EXPECT_TRUE(ShowsText(open));
  // The emptied field is the counterpart to the line above: the same check has to tell a field
  // with text from one without.
  EXPECT_FALSE(ShowsText(close));
  pointer.ClickOn(dialog.FindWindow(wxID_OK));
  EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
  const std::vector<Json::Value> sent = ArgsSentFor("SetScreenPowerSwitchInfo");
  ASSERT_EQ(sent.size(), 1u);
  Json::Value expected = SerialMembers(16, 2, 115200, 0);
  expected["Command"] = "SetScreenPowerSwitchInfo";
  expected["PowerOn"] = "0x21 0x45 0xac 0x5d 0x6e";
  expected["PowerOff"] = "";
  // Both sides are compared as formatted text, so a failure shows the two records in readable
  // form. JsonCpp keeps members sorted by name, so the order of assignment does not matter.
  EXPECT_EQ(sent[0].toStyledString(), expected.toStyledString());
}

TEST_F(SerialLineOnScreen, PowerDialogAfterAFailedFetchSendsNothing) {
  // This dialog fetches with its own command, so that is the one to fail, again before the dialog
  // is created.
  sim.Script("GetScreenPowerSwitchInfo", ScriptedReply{.body = R"({"Status":"Error","Message":"busy"})"});
  CDialogScrPowerSetting dialog(nullptr);
  ShowOnScreen(dialog);
  using D = CDialogScrPowerSetting;
  EXPECT_EQ(Chosen(&dialog, {D::IDC_PORT, D::IDC_BAUD_RATE, D::IDC_PARITY, D::IDC_STOP_BIT}),
            (std::vector<wxString>(4, "")));
  EXPECT_EQ(Get<wxChoice>(&dialog, D::IDC_PARITY)->GetCount(), 5u) << "the items are there to choose";
  pointer.ClickOn(dialog.FindWindow(wxID_OK));
  // OK with nothing selected must leave the window open, which the Cancel step below also relies
  // on.
  EXPECT_TRUE(dialog.IsShown());
  EXPECT_TRUE(ArgsSentFor("SetScreenPowerSwitchInfo").empty());

  // Cancel closes without sending.
  pointer.ClickOn(dialog.FindWindow(wxID_CANCEL));
  EXPECT_FALSE(dialog.IsShown());
  // Checked a second time because the first check ran before Cancel was clicked.
  EXPECT_TRUE(ArgsSentFor("SetScreenPowerSwitchInfo").empty());
}

}  // namespace
