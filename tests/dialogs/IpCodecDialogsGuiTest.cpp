// The decoder and encoder dialogs on the screen under Xvfb against the
// simulated controller: a decoder channel's address typed into the grid
// (refused ones set back), the shared settings sent at OK only when changed,
// and an encoder taken from signal preview to disabled with the preview
// stopped before the change is sent.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/propgrid/propgrid.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "CDialogIpDecProperty.h"
#include "CDialogIpEncProperty.h"
#include "CodecsOnController.h"
#include "DialogOnScreen.h"
#include "GlobalHelpers.h"
#include "IpAddressCtrl.h"
#include "RealPointer.h"
#include "WxTestSupport.h"

using vela_test::PumpUntil;

namespace {

// Drives the decoder and encoder dialogs with a real pointer and keyboard, and checks both what
// the controls show and what reaches the simulated controller. Input passes through the window
// system, so results that may come late are polled with PumpUntil before they are compared. In the
// decoder dialog an address typed into the grid is sent on Return, whereas the shared settings
// wait for OK. In the encoder dialog the OK button saves the encoder shown and leaves the window
// open.
class DecoderDialogOnScreen : public ModelOnController {
 protected:
  // Types `text` into the value of the channel's property and presses Return.
  void TypeIntoGrid(wxPropertyGrid* grid, wxPGProperty* property, const char* text) {
    // The grid has an editor control just for the selected property, so the selection must come
    // before GetEditorControl; `true` also gives the editor the focus.
    ASSERT_TRUE(grid->SelectProperty(property, true));
    RealPointer::Settle();
    auto* editor = dynamic_cast<wxTextCtrl*>(grid->GetEditorControl());
    ASSERT_NE(editor, nullptr);
    pointer.ClickOn(editor);
    pointer.Key('A', wxMOD_CONTROL);
    pointer.Type(text);
    // Return commits the text; until then the grid holds it as an unfinished edit and the dialog
    // has nothing to check.
    pointer.Key(WXK_RETURN);
    RealPointer::Settle(std::chrono::milliseconds(100));
  }

  RealPointer pointer;
};

TEST_F(DecoderDialogOnScreen, ChannelAddressesTypedIntoTheGridAreCheckedAndSent) {
  CDialogIpDecProperty dialog(nullptr);
  ShowOnScreen(dialog);
  EXPECT_EQ(dialog.GetTitle(), "Decoder set");
  auto* dhcp = Get<wxCheckBox>(&dialog, CDialogIpDecProperty::IDC_DHCP);
  EXPECT_FALSE(dhcp->GetValue());
  EXPECT_FALSE(dhcp->IsEnabled());
  EXPECT_TRUE(Get<wxCheckBox>(&dialog, CDialogIpDecProperty::IDC_USE_INTERNAL_PORT)->GetValue());
  EXPECT_EQ(Get<IpAddressCtrl>(&dialog, CDialogIpDecProperty::IDC_GATEWAY)->GetAddressText(), "127.0.10.1");
  // An address that is not set appears as a blank box, not as 0.0.0.0.
  EXPECT_EQ(Get<IpAddressCtrl>(&dialog, CDialogIpDecProperty::IDC_DNS2)->GetAddressText(), "");

  auto* grid = Get<wxPropertyGrid>(&dialog, CDialogIpDecProperty::IDC_DECODER_GRID);
  ASSERT_NE(grid->GetPropertyByLabel("Frame1"), nullptr);
  wxPGProperty* channel1 = grid->GetPropertyByLabel("Decoder 1");
  wxPGProperty* channel2 = grid->GetPropertyByLabel("Decoder 2");
  ASSERT_TRUE(channel1 && channel2);
  EXPECT_EQ(channel1->GetValueAsString(), "127.0.10.31");
  EXPECT_EQ(channel1->GetHelpString(), "Decoder IP");
  std::vector<wxString> channels;
  // This iteration passes over the heading rows, so Frame1, found by its label above, is missing
  // from the collected labels.
  for (auto it = grid->GetIterator(wxPG_ITERATE_PROPERTIES); !it.AtEnd(); ++it)
    channels.push_back(it.GetProperty()->GetLabel());
  EXPECT_EQ(channels, (std::vector<wxString>{"Decoder 1", "Decoder 2"})) << "channel 1 comes first";

  TypeIntoGrid(grid, channel1, "10.0.0.256");
  ASSERT_TRUE(PumpUntil([&] { return !shell.messages.empty(); }));
  EXPECT_EQ(shell.messages, std::vector<std::wstring>{L"Please enter the legal IPV4 address."});
  // Waited for apart from the message, so the test does not depend on which of the two comes
  // first.
  ASSERT_TRUE(PumpUntil([&] { return channel1->GetValueAsString() == "127.0.10.31"; })) << "set back";

  // Messages pile up in the shell; with the old one left in, the next wait would end at once and
  // prove nothing.
  shell.messages.clear();
  TypeIntoGrid(grid, channel1, "127.0.10.32");
  ASSERT_TRUE(PumpUntil([&] { return !shell.messages.empty(); }));
  EXPECT_EQ(shell.messages, std::vector<std::wstring>{L"The decoder set the duplicate IP address!"});
  ASSERT_TRUE(PumpUntil([&] { return channel1->GetValueAsString() == "127.0.10.31"; }));
  EXPECT_TRUE(ArgsSentFor("SetSubDecoderList").empty());

  shell.messages.clear();
  TypeIntoGrid(grid, channel1, "10.0.0.7");
  // An accepted address goes out on Return, with no click on OK.
  ASSERT_TRUE(PumpUntil([&] { return !ArgsSentFor("SetSubDecoderList").empty(); }));
  EXPECT_EQ(ArgsSentFor("SetSubDecoderList"), std::vector<Json::Value>{SubDecoderCommand(1, "10.0.0.7")});
  EXPECT_EQ(channel1->GetValueAsString(), "10.0.0.7");
  EXPECT_TRUE(shell.messages.empty());
  vela_test::SaveScreenshot(&dialog, VELA_TEST_BINARY_DIR "/decoder-set.png");
  EXPECT_TRUE(ShowsText(grid));
  EXPECT_TRUE(ShowsText(Get<IpAddressCtrl>(&dialog, CDialogIpDecProperty::IDC_GATEWAY)->Field(0)));
  EXPECT_FALSE(ShowsText(Get<IpAddressCtrl>(&dialog, CDialogIpDecProperty::IDC_DNS2)->Field(0)));

  // OK without a change of the shared settings sends nothing and closes.
  pointer.ClickOn(dialog.FindWindow(wxID_OK));
  EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
  EXPECT_FALSE(dialog.IsShown());
  EXPECT_TRUE(ArgsSentFor("SetDecoderGeneral").empty());
}

TEST_F(DecoderDialogOnScreen, SharedSettingsWithAGapAreRefusedAndSentOnceComplete) {
  CDialogIpDecProperty dialog(nullptr);
  ShowOnScreen(dialog);
  auto* dns2 = Get<IpAddressCtrl>(&dialog, CDialogIpDecProperty::IDC_DNS2);
  // The empty second number leaves a gap, as in 8..4.4, which OK must refuse while keeping the
  // dialog open.
  TypeAddress(pointer, dns2, {"8", "", "4", "4"});
  pointer.ClickOn(dialog.FindWindow(wxID_OK));
  EXPECT_TRUE(dialog.IsShown());
  EXPECT_EQ(shell.messages, std::vector<std::wstring>{L"Please enter the legal IPV4 address."});

  TypeAddress(pointer, dns2, {"8", "8", "4", "4"});
  pointer.ClickOn(dialog.FindWindow(wxID_OK));
  EXPECT_FALSE(dialog.IsShown());
  const std::vector<Json::Value> sent = ArgsSentFor("SetDecoderGeneral");
  ASSERT_EQ(sent.size(), 1u);
  // The whole set of shared settings is sent: the mask goes along although only DNS2 was changed.
  // The single command also shows that the refused OK sent nothing.
  EXPECT_EQ(sent[0], DecoderGeneralCommand("255.255.255.0", "8.8.4.4"));
}

class EncoderDialogOnScreen : public EncodersOnController {
 protected:
  // Declared here because the encoder fixture's tests click and type as the decoder tests do.
  RealPointer pointer;
};

TEST_F(EncoderDialogOnScreen, SignalPreviewDisabledStopsThePreviewBeforeTheEncoderChanges) {
  CDialogIpEncProperty dialog(nullptr, &frame);
  ShowOnScreen(dialog);
  EXPECT_EQ(dialog.GetTitle(), "Encoder set");
  using D = CDialogIpEncProperty;
  auto* list = Get<wxListCtrl>(&dialog, D::IDC_ENCODER_LIST);
  ASSERT_EQ(list->GetItemCount(), 3);
  auto* type = Get<wxChoice>(&dialog, D::IDC_DISPLAY_TYPE);
  auto* group = Get<wxChoice>(&dialog, D::IDC_GROUP);
  // The first encoder is shown: a display back of the first group.
  EXPECT_EQ(Get<wxTextCtrl>(&dialog, D::IDC_NAME)->GetValue(), "Encoder 1");
  EXPECT_EQ(type->GetStringSelection(), "Display back");
  EXPECT_TRUE(group->IsEnabled());
  EXPECT_EQ(group->GetSelection(), 0);
  EXPECT_EQ(Get<IpAddressCtrl>(&dialog, D::IDC_IP)->GetAddressText(), "127.0.10.21");
  EXPECT_EQ(Get<wxChoice>(&dialog, D::IDC_VIDEO_FORMAT)->GetStringSelection(), "0-800*600_56");
  EXPECT_FALSE(Get<wxTextCtrl>(&dialog, D::IDC_SESSION_ID)->IsEnabled());

  // The cloud screen: its use is not offered and cannot be changed.
  ClickItem(pointer, list, 1);
  EXPECT_EQ(Get<wxTextCtrl>(&dialog, D::IDC_NAME)->GetValue(), "Encoder 2");
  // Its type is 2, as the save at the end shows, and the list has no row for that, so nothing is
  // selected.
  EXPECT_EQ(type->GetSelection(), wxNOT_FOUND);
  EXPECT_FALSE(type->IsEnabled());
  EXPECT_FALSE(group->IsEnabled());
  EXPECT_EQ(Get<wxChoice>(&dialog, D::IDC_VIDEO_FORMAT)->GetSelection(), wxNOT_FOUND) << "mode 47 is in no row";

  ClickItem(pointer, list, 2);
  EXPECT_EQ(type->GetStringSelection(), "Signal preview");
  // Row 2 of the list, counted from zero. The row is not the value sent: "Disable" goes out as
  // type 4.
  ChooseWithKeys(pointer, type, 2);
  EXPECT_EQ(type->GetStringSelection(), "Disable");
  EXPECT_FALSE(group->IsEnabled());
  Retype(pointer, Get<wxTextCtrl>(&dialog, D::IDC_NAME), "Spare");
  vela_test::SaveScreenshot(&dialog, VELA_TEST_BINARY_DIR "/encoder-set.png");
  EXPECT_TRUE(ShowsText(Get<wxTextCtrl>(&dialog, D::IDC_NAME)));
  pointer.ClickOn(dialog.FindWindow(wxID_OK));
  ASSERT_TRUE(PumpUntil([&] { return !ArgsSentFor("SetIpencPara").empty(); }));
  // The number after @ grows with the encoder commands sent. "stop preview @0" therefore lies
  // before the change and "idle @1" after it; a preview stopped too late would read @1.
  EXPECT_EQ(frame.calls, (std::vector<std::string>{"busy @0", "stop preview @0", "idle @1"}));
  const Json::Value sent = ArgsSentFor("SetIpencPara").at(0);
  // Encoder IDs count from one, list rows from zero: row 2 is ID 3.
  EXPECT_EQ(sent["ID"], 3);
  EXPECT_EQ(sent["Type"], 4);
  EXPECT_EQ(sent["EncName"], "Spare");
  EXPECT_EQ(sent["IpAddr"], "127.0.10.23");
  EXPECT_EQ(sent["SessionID"], "stream1");
  EXPECT_TRUE(dialog.IsShown()) << "Save keeps the dialog open";
  EXPECT_EQ(list->GetItemText(2), "Spare");

  // The cloud screen saved keeps its use and mode.
  frame.calls.clear();
  ClickItem(pointer, list, 1);
  pointer.ClickOn(dialog.FindWindow(wxID_OK));
  // The first save is still among the recorded commands, so the wait is for a second one.
  ASSERT_TRUE(PumpUntil([&] { return ArgsSentFor("SetIpencPara").size() == 2; }));
  // Neither list has a selection for this encoder, yet type 2 and mode 47 are sent: a missing
  // selection must leave the record's values alone instead of overwriting them.
  EXPECT_EQ(ArgsSentFor("SetIpencPara")[1]["Type"], 2);
  EXPECT_EQ(ArgsSentFor("SetIpencPara")[1]["Mode"], 47);
  EXPECT_EQ(frame.calls, (std::vector<std::string>{"busy @1", "idle @2"}));
}

}  // namespace
