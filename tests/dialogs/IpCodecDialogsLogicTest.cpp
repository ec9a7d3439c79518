// The decoder and encoder dialogs without their windows, on the simulated
// controller's two decoders of card 2 and its encoders: addresses checked
// before they are sent, the decoders' shared settings sent only when changed,
// encoders saved with the values no list offers kept, previews stopped before
// an encoder changes its use, and refusals that leave the card manager's
// records as the controller has them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CCardManager.h"
#include "CodecsOnController.h"
#include "ControllerSession.h"
#include "GlobalHelpers.h"
#include "IpDecPropertyLogic.h"
#include "IpEncPropertyLogic.h"
#include "LibraryRecords.h"
#include "MainScreenSwitch.h"
#include "SimVideo.h"

using vela::test::ScriptedReply;
using vela::test::SimIpCodecs;
using vela::test::SimState;

namespace {

// Exercises the logic behind the decoder and encoder dialogs directly, calling its methods in the
// order a dialog would: Init, edits to the public fields, then Apply or Save. Each step is checked
// on several sides: the messages shown, the commands sent, and the records of the card manager or
// the simulated controller. The rule running through the tests is that the local records change
// only after the controller has accepted a command. A scripted reply stands for a controller that
// refuses. The encoder tests also record the calls made to the frame, to prove the order of
// preview stops and changes.
constexpr int kChannel1OfSlot1 = 1 * 256 + 0;
// A channel's data packs the slot and the channel's number within it as slot * 256 + number: 1 *
// 256 + 2 = 258 here, 256 for the first channel. The low part is 2, not 1, for the second channel,
// and it is what goes out as "ViSub".
constexpr int kChannel2OfSlot1 = 1 * 256 + 2;

class DecodersOnController : public ModelOnController {
 protected:
  // Reads what the controller itself holds, as opposed to the card manager's records. The lambda
  // returns a copy, so the values can be compared after WithState has ended.
  Json::Value DecodersOnSim() {
    return sim.WithState([](SimState& state) { return state.Part<SimIpCodecs>().decoders; });
  }

  IpDecPropertyLogic logic;
};

TEST_F(DecodersOnController, OpensOnTheSharedSettingsAndEachChannelsAddress) {
  logic.Init();
  EXPECT_EQ(ArgsSentFor("GetAllDecoder").size(), 1u) << "loaded afresh";
  EXPECT_EQ(logic.dhcp, 0);
  EXPECT_EQ(logic.useInternalPort, 1);
  EXPECT_EQ(logic.gateway, L"127.0.10.1");
  EXPECT_EQ(logic.mask, L"255.255.255.0");
  EXPECT_EQ(logic.dns1, L"127.0.10.53");
  EXPECT_EQ(logic.dns2, L"") << "no address: a blank box";
  EXPECT_TRUE(logic.AddressesEnabled());

  EXPECT_EQ(IpDecPropertyLogic::FrameGroupName(), L"Frame1");
  ASSERT_EQ(logic.Slots().size(), 1u) << "slots without decoders are left out";
  const IpDecPropertyLogic::Slot& slot = logic.Slots()[0];
  EXPECT_EQ(slot.name, FormatPortName(0, 1));
  ASSERT_EQ(slot.channels.size(), 2u);
  // Channel 1 comes first, then channel 2.
  EXPECT_EQ(slot.channels[0].name, L"Decoder 1");
  EXPECT_EQ(slot.channels[0].data, kChannel1OfSlot1);
  EXPECT_EQ(slot.channels[1].name, L"Decoder 2");
  EXPECT_EQ(slot.channels[1].ip, L"127.0.10.32");
  EXPECT_EQ(slot.channels[1].data, kChannel2OfSlot1);

  // DHCP is switched on at the controller alone, so the address boxes are disabled below only if
  // Init loads the settings again.
  sim.WithState([](SimState& state) { return state.Part<SimIpCodecs>().decoderGeneral["DHCP"] = 1; });
  logic.Init();
  EXPECT_FALSE(logic.AddressesEnabled());
}

TEST_F(DecodersOnController, ChannelAddressIsCheckedSentAtOnceOrRestored) {
  logic.Init();
  sim.ClearRequests();
  // `shown` is what ChangeChannelIp returns, the text the grid is to display: the typed address
  // when it was accepted, the channel's former one when it was not.
  struct Case {
    const char* what;
    int data;
    std::wstring typed;
    const char* scriptedReply;  // for SetSubDecoderList, or null
    std::wstring shown;
    std::vector<std::wstring> messages;
  };
  const std::wstring illegal = L"Please enter the legal IPV4 address.";
  const std::wstring duplicate = L"The decoder set the duplicate IP address!";
  const Case cases[] = {
      {"last number 256", kChannel1OfSlot1, L"10.0.0.256", nullptr, L"127.0.10.31", {illegal}},
      {"three numbers", kChannel1OfSlot1, L"10.0.0", nullptr, L"127.0.10.31", {illegal}},
      {"the other channel's", kChannel1OfSlot1, L"127.0.10.32", nullptr, L"127.0.10.31", {duplicate}},
      {"its own", kChannel1OfSlot1, L"127.0.10.31", nullptr, L"127.0.10.31", {}},
      {"a group", IpDecPropertyLogic::kGroupData, L"anything", nullptr, L"anything", {}},
      {"refused",
       kChannel2OfSlot1,
       L"10.0.0.8",
       R"({"Status":"Error","Message":"Decoder offline"})",
       L"127.0.10.32",
       {L"Decoder offline"}},
      {"a new one", kChannel1OfSlot1, L"10.0.0.7", nullptr, L"10.0.0.7", {}},
      // The card manager knows the address just set.
      {"the one just set", kChannel2OfSlot1, L"10.0.0.7", nullptr, L"127.0.10.32", {duplicate}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shell.messages.clear();
    // A scripted reply serves one request, so "a new one" after the refused case is answered
    // normally again.
    if (c.scriptedReply) sim.Script("SetSubDecoderList", ScriptedReply{.body = c.scriptedReply});
    EXPECT_EQ(logic.ChangeChannelIp(c.data, c.typed), c.shown);
    EXPECT_EQ(shell.messages, c.messages);
  }
  // Sent: its own address again, the refused one and the new one.
  const std::vector<Json::Value> sent = ArgsSentFor("SetSubDecoderList");
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[2], SubDecoderCommand(1, "10.0.0.7"));
  EXPECT_EQ(sent[1]["ViSub"], 2);
  EXPECT_EQ(DecodersOnSim()[0]["IP"], "10.0.0.7");
  EXPECT_EQ(DecodersOnSim()[1]["IP"], "127.0.10.32");

  TheAppState().ConnectedFlag = 0;
  shell.messages.clear();
  // With no connection, even a valid and unused address is turned down: the stored one comes back
  // along with resource text 503.
  EXPECT_EQ(logic.ChangeChannelIp(kChannel2OfSlot1, L"10.0.0.9"), L"127.0.10.32");
  EXPECT_EQ(shell.messages, std::vector<std::wstring>{LoadResString(503)});
}

TEST_F(DecodersOnController, SharedSettingsAreSentOnlyWhenChanged) {
  logic.Init();
  sim.ClearRequests();
  ASSERT_TRUE(logic.Apply());
  EXPECT_TRUE(ArgsSentFor("SetDecoderGeneral").empty()) << "OK without a change";

  // A gap is refused before anything is sent.
  logic.mask = L"255..255.0";
  EXPECT_FALSE(logic.Apply());
  EXPECT_EQ(shell.messages, std::vector<std::wstring>{L"Please enter the legal IPV4 address."});
  EXPECT_TRUE(ArgsSentFor("SetDecoderGeneral").empty());

  // Refused: the card manager keeps the controller's values.
  shell.messages.clear();
  logic.mask = L"255.255.0.0";
  sim.Script("SetDecoderGeneral", ScriptedReply{.body = R"({"Status":"Error","Message":"Mask rejected"})"});
  EXPECT_FALSE(logic.Apply());
  EXPECT_EQ(shell.messages, std::vector<std::wstring>{L"Mask rejected"});
  // The record must stay as it was for the retry to work: Apply compares the fields with it, and
  // with the refused mask already stored, the next Apply would find no change and send nothing.
  EXPECT_EQ(FieldText(TheCardManager().DecoderGeneral().Mask), L"255.255.255.0");

  ASSERT_TRUE(logic.Apply());
  const std::vector<Json::Value> sent = ArgsSentFor("SetDecoderGeneral");
  // The refused command and the accepted one; the OK without a change and the mask with a gap
  // added none.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1], DecoderGeneralCommand("255.255.0.0", "0.0.0.0")) << "the blank box is 0.0.0.0";
  EXPECT_EQ(FieldText(TheCardManager().DecoderGeneral().Mask), L"255.255.0.0");

  // What was sent is now the stored record: OK again sends nothing.
  ASSERT_TRUE(logic.Apply());
  EXPECT_EQ(ArgsSentFor("SetDecoderGeneral").size(), 2u);

  TheAppState().ConnectedFlag = 0;
  shell.messages.clear();
  // Nothing has changed since the last Apply, which succeeded without sending. Failing here shows
  // that a missing connection counts even when there is nothing to send.
  EXPECT_FALSE(logic.Apply());
  EXPECT_EQ(shell.messages, std::vector<std::wstring>{LoadResString(503)});
}

class EncoderLogicOnController : public EncodersOnController {
 protected:
  // Works on the recording frame of the base fixture, which is constructed before this member and
  // outlives it.
  IpEncPropertyLogic logic{&frame};
};

TEST_F(EncoderLogicOnController, OpensOnTheFirstEncoderWithTheListsOffered) {
  logic.Init();
  EXPECT_EQ(logic.EncoderNames(), (std::vector<std::wstring>{L"Encoder 1", L"Encoder 2", L"Encoder 3"}));
  ASSERT_EQ(logic.DisplayTypes().size(), 3u);
  EXPECT_EQ(logic.DisplayTypes()[0].text, L"Display back");
  // The data of a row is the type sent to the controller, not its position. Type 2, the cloud
  // screen, has no row, so "Signal preview" in row 1 carries 3.
  EXPECT_EQ(logic.DisplayTypes()[1].data, 3);
  EXPECT_EQ(logic.DisplayTypes()[2].text, L"Disable");
  ASSERT_EQ(logic.Groups().size(), 1u);
  EXPECT_EQ(logic.Groups()[0].text, TheWindowManager().GetGroupName(0));
  // Groups count from zero here, while `fields.srcGroup` below counts from one: data 0 and
  // srcGroup 1 are the same group.
  EXPECT_EQ(logic.Groups()[0].data, 0);
  ASSERT_EQ(logic.VideoFormats().size(), 45u);
  EXPECT_EQ(logic.VideoFormats()[0].text, L"0-800*600_56");
  // A label starts with its mode number, here equal to the row. With 45 rows there is still none
  // for mode 47, which the second encoder uses.
  EXPECT_EQ(logic.VideoFormats()[41].text, L"41-3840*2160_30");

  EXPECT_EQ(logic.Shown(), 0);
  EXPECT_EQ(logic.fields.name, L"Encoder 1");
  EXPECT_EQ(logic.fields.type, 1);
  EXPECT_EQ(logic.fields.srcGroup, 1);
  EXPECT_EQ(logic.fields.ip, L"127.0.10.21");
  EXPECT_EQ(logic.fields.dns2, L"");
  EXPECT_EQ(logic.fields.port, 554);
  EXPECT_EQ(logic.fields.sessionId, L"stream1");
  EXPECT_TRUE(logic.TypeEnabled());
  EXPECT_TRUE(logic.GroupEnabled());

  logic.Show(1);
  EXPECT_FALSE(logic.TypeEnabled()) << "a cloud screen's use is the controller's";
  EXPECT_FALSE(logic.GroupEnabled());
  // An index past the three encoders is ignored, and the encoder shown before stays.
  logic.Show(7);
  EXPECT_EQ(logic.Shown(), 1) << "no encoder there";

  // Without the main screen, or without the right to group 1, no group is offered.
  SetMainScreenEnabled(false);
  // A new object, so that its Init sees the main screen switched off; the switch has to come
  // before Init.
  IpEncPropertyLogic withoutScreen(&frame);
  withoutScreen.Init();
  EXPECT_TRUE(withoutScreen.Groups().empty());
  // Switched on again so that the missing right alone can empty the list in the next check.
  SetMainScreenEnabled(true);
  TheAppState().userRole.ScreenGroup[0] = 0;
  IpEncPropertyLogic withoutRight(&frame);
  withoutRight.Init();
  EXPECT_TRUE(withoutRight.Groups().empty());
}

TEST_F(EncoderLogicOnController, SaveKeepsWhatNoListOffersAndStopsThePreviewsTheChangeEnds) {
  logic.Init();
  // The cloud screen saved with a new name keeps its type and mode.
  logic.Show(1);
  logic.fields.name = L"Lobby wall";
  ASSERT_TRUE(logic.Save());
  std::vector<Json::Value> sent = ArgsSentFor("SetIpencPara");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["Type"], 2);
  EXPECT_EQ(sent[0]["Mode"], 47);
  // The cloud screen's command leaves the source group out, whereas the display back at the end of
  // this test sends one.
  EXPECT_FALSE(sent[0].isMember("SrcGroup"));
  EXPECT_EQ(frame.calls, (std::vector<std::string>{"busy @0", "idle @1"}));
  EXPECT_EQ(logic.EncoderNames()[1], L"Lobby wall");

  // "Signal preview" to "Disable": the preview pane stops before the encoder is changed.
  frame.calls.clear();
  logic.Show(2);
  logic.TypeChanged(IpEncPropertyLogic::kDisabled);
  EXPECT_FALSE(logic.GroupEnabled());
  ASSERT_TRUE(logic.Save());
  // Clearing `frame.calls` does not reset the number after @, which follows the commands sent
  // since the start: one save came before, so the stop must read @1 and the idle after the change
  // @2.
  EXPECT_EQ(frame.calls, (std::vector<std::string>{"busy @1", "stop preview @1", "idle @2"}));
  EXPECT_EQ(EncoderOnSim(2)["Type"], 4);

  // A display back given up: its group's preview stops.
  frame.calls.clear();
  logic.Show(0);
  logic.TypeChanged(IpEncPropertyLogic::kSignalPreview);
  ASSERT_TRUE(logic.Save());
  // The source group was 1 in the encoder's fields, counted from one, and the frame is told to
  // stop group 0, counted from zero. The old type and group decide what is stopped, so they must
  // still be known when Save runs.
  EXPECT_EQ(frame.calls, (std::vector<std::string>{"busy @2", "stop group 0 @2", "idle @3"}));

  // And taken up again: the first group is chosen.
  frame.calls.clear();
  logic.Show(0);
  // Zero names no group, which a display back cannot be saved with; TypeChanged has to fill in a
  // valid one.
  logic.fields.srcGroup = 0;
  logic.TypeChanged(IpEncPropertyLogic::kDisplayBack);
  EXPECT_EQ(logic.fields.srcGroup, 1);
  ASSERT_TRUE(logic.Save());
  // The encoder was a signal preview until now, so that preview is stopped, not a group's.
  EXPECT_EQ(frame.calls, (std::vector<std::string>{"busy @3", "stop preview @3", "idle @4"}));
  sent = ArgsSentFor("SetIpencPara");
  ASSERT_EQ(sent.size(), 4u);
  // The command is compared as a whole, so a field that is missing or added fails too. The blank
  // DNS2 box goes out as 0.0.0.0.
  Json::Value expected(Json::objectValue);
  expected["Command"] = "SetIpencPara";
  expected["ID"] = 1;
  expected["Type"] = 1;
  expected["SrcGroup"] = 1;
  expected["EncName"] = "Encoder 1";
  expected["IpAddr"] = "127.0.10.21";
  expected["DHCP"] = 0;
  expected["Gateway"] = "127.0.10.1";
  expected["Mask"] = "255.255.255.0";
  expected["DNS1"] = "127.0.10.53";
  expected["DNS2"] = "0.0.0.0";
  expected["Mode"] = 0;
  expected["Port"] = 554;
  expected["SessionID"] = "stream1";
  EXPECT_EQ(sent[3], expected);
}

TEST_F(EncoderLogicOnController, RefusedOrUnsendableSettingsLeaveTheRecordAsTheControllerHasIt) {
  logic.Init();
  logic.fields.name = L"Renamed";
  logic.fields.gateway = L"127..10.1";
  EXPECT_FALSE(logic.Save());
  EXPECT_EQ(shell.messages, std::vector<std::wstring>{L"Please enter the legal IPV4 address."});
  EXPECT_TRUE(frame.calls.empty()) << "the frame is not even made busy";

  shell.messages.clear();
  logic.fields.gateway = L"127.0.10.1";
  // With the gateway valid again, the length of the name is the only thing left to refuse: 512
  // characters leave no room for the closing zero.
  logic.fields.name = std::wstring(512, L'n');
  EXPECT_FALSE(logic.Save());
  ASSERT_EQ(shell.messages.size(), 1u);
  EXPECT_NE(shell.messages[0].find(L"\"Name\""), std::wstring::npos);

  shell.messages.clear();
  logic.fields.name = L"Renamed";
  sim.Script("SetIpencPara", ScriptedReply{.body = R"({"Status":"Error","Message":"Encoder busy"})"});
  EXPECT_FALSE(logic.Save());
  EXPECT_EQ(shell.messages, std::vector<std::wstring>{L"Encoder busy"});
  // Only the third attempt reaches the frame, as the first two were refused before it was made
  // busy. The idle call must come even after a refusal, or the frame would stay busy.
  EXPECT_EQ(frame.calls, (std::vector<std::string>{"busy @0", "idle @1"}));
  // "Renamed" was sent but refused, so neither the record nor the list of names may take it over.
  EXPECT_EQ(FieldText(TheCardManager().IpEncoders()[0].EncName), L"Encoder 1");
  EXPECT_EQ(logic.EncoderNames()[0], L"Encoder 1");
  EXPECT_EQ(ArgsSentFor("SetIpencPara").size(), 1u);
}

TEST_F(EncoderLogicOnController, NothingToSaveWithoutEncoders) {
  // Empties just the local records. Init works on these and asks the controller for nothing, as
  // the empty request list below shows, so they stay empty.
  TheCardManager().IpEncoders().clear();
  logic.Init();
  // -1 marks that no encoder is shown; Save must look for it before it touches a record or the
  // frame.
  EXPECT_EQ(logic.Shown(), -1);
  EXPECT_FALSE(logic.Save());
  EXPECT_TRUE(frame.calls.empty());
  EXPECT_TRUE(sim.Requests().empty());
  EXPECT_TRUE(shell.messages.empty());
}

}  // namespace
