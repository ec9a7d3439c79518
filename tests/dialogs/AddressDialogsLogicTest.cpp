// The server address and sub-frame dialogs without their windows, on the
// simulated controller: the addresses shown, what OK sends and refuses, and
// the restart offered afterwards, which in FTP device mode sends "poweron" to
// a listener on loopback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AddressesOnController.h"
#include "ControllerSession.h"
#include "GlobalHelpers.h"
#include "ServerIpSetLogic.h"
#include "SimSystem.h"
#include "SubFrameSetLogic.h"
#include "platform/TextCodec.h"

using vela::test::ScriptedReply;
using vela::test::SimState;
using vela::test::SimSystem;

namespace {

// The logic classes behind the two address dialogs are run without windows: Init reads the
// controller's values into public members, a test edits them, and Apply checks, sends and offers a
// restart. Apply answers whether the dialog may close, which is true even when the restart is
// declined. The restart question takes its reply from shell.answers, so that is filled before an
// Apply that gets so far. Where Yes is queued, Apply runs inside PowerCommandDuring, which has the
// listener waiting for the command.
TEST_F(AddressesOnController, ServerAddressOpensOnTheControllersAndOnlyTheThreeMasksPass) {
  ServerIpSetLogic logic;
  logic.Init();
  EXPECT_EQ(logic.ip, L"127.0.0.100");
  EXPECT_EQ(logic.gateway, L"127.0.0.1");
  EXPECT_EQ(logic.mask, L"255.0.0.0");

  struct Case {
    std::wstring mask;
    std::wstring refusal;  // empty: sent
  };
  const std::wstring badMask = L"Mask does not conform to specifications!";
  // An empty mask counts as a wrong mask, but "255.255.255" with a part missing counts as an
  // incomplete address and gets the other message.
  const Case cases[] = {
      {L"255.255.255.0", L""},
      {L"255.255.0.0", L""},
      {L"255.0.0.0", L""},
      {L"255.255.255.128", badMask},
      {L"", badMask},
      {L"0.0.0.0", badMask},
      {L"255.255.255", L"Please enter the legal IPV4 address."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.mask));
    shell.messages.clear();
    sim.ClearRequests();
    // The address is set to a valid one in every round, so the mask alone decides. The logic is
    // shared by the rounds, and its gateway stays as Init read it.
    logic.ip = L"127.0.0.101";
    logic.mask = c.mask;
    shell.answers = {false};
    EXPECT_EQ(logic.Apply(), c.refusal.empty());
    if (c.refusal.empty()) {
      EXPECT_EQ(shell.messages, std::vector<std::wstring>{LoadResString(524)});
      const std::vector<Json::Value> sent = ArgsSentFor("SetIpAddr");
      ASSERT_EQ(sent.size(), 1u);
      Json::Value expected(Json::objectValue);
      expected["Command"] = "SetIpAddr";
      expected["IP"] = "127.0.0.101";
      expected["Gateway"] = "127.0.0.1";
      expected["Mask"] = platform::WideToUtf8(c.mask);
      EXPECT_EQ(sent[0], expected);
    } else {
      // A refused mask does not get as far as the restart question, so the queued answer is
      // dropped here and cannot serve a later one.
      shell.answers.clear();
      EXPECT_EQ(shell.messages, std::vector<std::wstring>{c.refusal});
      EXPECT_TRUE(sim.Requests().empty());
    }
  }
}

// Init is not called: the three texts are set by hand with a mask that passes, which leaves the
// address or the gateway as the cause. Both an empty part in the middle ("127..0.5") and one at
// the end ("127.0.0.") are refused.
TEST_F(AddressesOnController, ServerAddressAndGatewayMustBeCompleteAndTheAddressNotZero) {
  struct Case {
    std::wstring ip, gateway;
  };
  const Case cases[] = {
      {L"", L"127.0.0.1"}, {L"0.0.0.0", L"127.0.0.1"},  {L"127..0.5", L"127.0.0.1"},
      {L"127.0.0.5", L""}, {L"127.0.0.5", L"127.0.0."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.ip + L" / " + c.gateway));
    shell.messages.clear();
    ServerIpSetLogic logic;
    logic.ip = c.ip;
    logic.gateway = c.gateway;
    logic.mask = L"255.0.0.0";
    EXPECT_FALSE(logic.Apply());
    EXPECT_EQ(shell.messages, std::vector<std::wstring>{L"Please enter the legal IPV4 address."});
  }
  EXPECT_TRUE(sim.Requests().empty());
}

TEST_F(AddressesOnController, ServerAddressRestartsTheControllerOnYesAndKeepsARefusalOpen) {
  ServerIpSetLogic logic;
  logic.Init();
  logic.ip = L"127.0.0.120";
  shell.answers = {true};
  const std::string command = PowerCommandDuring([&] { EXPECT_TRUE(logic.Apply()); });
  EXPECT_EQ(command, "poweron");
  // The simulator's own state is read, so the address was really taken over and not merely sent.
  EXPECT_EQ(OnSim("address")["IP"], "127.0.0.120");

  shell.messages.clear();
  // The single queued Yes was used by the first Apply. A refusal by the controller must show its
  // reason alone and ask nothing more.
  sim.Script("SetIpAddr", ScriptedReply{.body = R"({"Status":"Error","Message":"Address in use"})"});
  logic.ip = L"127.0.0.121";
  EXPECT_FALSE(logic.Apply());
  EXPECT_EQ(shell.messages, std::vector<std::wstring>{L"Address in use"}) << "no restart offered";

  // When the addresses cannot be read, the boxes stay empty instead of showing made-up values, and
  // Apply would refuse them as they are.
  sim.Script("GetIpAddr", ScriptedReply{.body = R"({"Status":"Error","Message":"busy"})"});
  ServerIpSetLogic unreachable;
  unreachable.Init();
  EXPECT_TRUE(unreachable.ip.empty() && unreachable.gateway.empty() && unreachable.mask.empty());
}

// Index 0 is frame 2, index 1 is frame 3 and so on, as the addresses ending in 102 and 103 show.
// The table is sent whole, so what Init read has to survive an Apply without edits.
TEST_F(AddressesOnController, SubFramesOpenOnTheControllersTableSoOkAloneSendsItBack) {
  SubFrameSetLogic logic;
  logic.Init();
  EXPECT_TRUE(logic.subFrames[0].exists);
  EXPECT_EQ(logic.subFrames[0].ip, L"127.0.0.102");
  EXPECT_FALSE(logic.subFrames[1].exists);
  EXPECT_EQ(logic.subFrames[1].ip, L"");
  const Json::Value table = OnSim("subFrames");

  sim.ClearRequests();
  shell.answers = {false};
  ASSERT_TRUE(logic.Apply());
  EXPECT_EQ(shell.messages, std::vector<std::wstring>{LoadResString(527)});
  const std::vector<Json::Value> sent = ArgsSentFor("SetSubFrameIpAddr");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["SubList"], table) << "the table is kept, not wiped";

  // Frame 3 added, and the restart taken.
  logic.subFrames[1] = {true, L"127.0.0.103"};
  // A frame that does not exist is sent without its address, whatever its box holds.
  logic.subFrames[2] = {false, L"127..0.104"};
  // The incomplete "127..0.104" does not stop this Apply, because its frame is marked as not
  // existing.
  shell.answers = {true};
  const std::string command = PowerCommandDuring([&] { EXPECT_TRUE(logic.Apply()); });
  EXPECT_EQ(command, "poweron");
  const Json::Value now = OnSim("subFrames");
  EXPECT_EQ(now[1]["Exist"], 1);
  EXPECT_EQ(now[1]["IP"], "127.0.0.103");
  EXPECT_EQ(now[2]["Exist"], 0);
}

TEST_F(AddressesOnController, SubFrameAddressWithAGapOrARefusedTableKeepsTheDialogOpen) {
  SubFrameSetLogic logic;
  logic.Init();
  // The same kind of gap is refused once the frame is marked as existing. The check comes before
  // sending, so no table reaches the controller.
  logic.subFrames[2] = {true, L"127.0..104"};
  EXPECT_FALSE(logic.Apply());
  EXPECT_EQ(shell.messages, std::vector<std::wstring>{L"Please enter the legal IPV4 address."});
  EXPECT_TRUE(ArgsSentFor("SetSubFrameIpAddr").empty());

  shell.messages.clear();
  logic.subFrames[2] = {true, L"127.0.0.104"};
  // The address is now complete, so this refusal comes from the controller; the dialog stays open
  // for it just the same.
  sim.Script("SetSubFrameIpAddr", ScriptedReply{.body = R"({"Status":"Error","Message":"Frame 4 not found"})"});
  EXPECT_FALSE(logic.Apply());
  EXPECT_EQ(shell.messages, std::vector<std::wstring>{L"Frame 4 not found"});

  sim.Script("GetSubFrameIpAddr", ScriptedReply{.body = R"({"Status":"Error","Message":"busy"})"});
  SubFrameSetLogic unreachable;
  unreachable.Init();
  for (const SubFrameSetLogic::SubFrame& frame : unreachable.subFrames) {
    EXPECT_FALSE(frame.exists);
    EXPECT_TRUE(frame.ip.empty());
  }
}

}  // namespace
