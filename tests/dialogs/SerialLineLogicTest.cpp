// The serial port dialog and the screen power dialog without their windows:
// the lists chosen as the controller reports its serial line (or not at all),
// OK that waits for a choice in every list, the values sent, and refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ComSettingsLogic.h"
#include "GlobalHelpers.h"
#include "ScrPowerSettingLogic.h"
#include "SerialLineOnController.h"

using vela::test::ScriptedReply;

namespace {

TEST(SerialPortChoices, ItemsChosenForTheControllersValuesOnly) {
  EXPECT_EQ(SerialPortChoices::PortItems().size(), 16u);
  EXPECT_EQ(SerialPortChoices::PortItems()[11], L"COM12");
  EXPECT_EQ(SerialPortChoices::BaudRateItems(),
            (std::vector<std::wstring>{L"4800", L"9600", L"19200", L"38400", L"115200"}));
  EXPECT_EQ(SerialPortChoices::StopBitItems(), (std::vector<std::wstring>{L"1", L"1.5", L"2"}));
  EXPECT_EQ(SerialPortChoices::ParityItems(),
            (std::vector<std::wstring>{L"EvenParity", L"MarkParity", L"NoParity", L"OddParity", L"SpaceParity"}));

  struct Case {
    int port, baud, stop, parity;  // as the controller reports them
    // Positions in the lists, in the order port, baud rate, stop bit, parity, with -1 for no
    // choice.
    SerialPortChoices chosen;
  };
  // The first row traced: port 3 becomes position 2, one less; 115200 is looked up among the baud
  // rates and found at 4; stop bit 2 and parity 2 are positions already.
  const Case cases[] = {
      {3, 115200, 2, 2, {2, 4, 2, 2}},
      {16, 4800, 0, 4, {15, 0, 0, 4}},
      {1, 19200, 1, 0, {0, 2, 1, 0}},
      // Values no item stands for leave their list without a choice.
      {17, 96, 3, 5, {-1, -1, -1, -1}},
      {0, 115201, -1, -1, {-1, -1, -1, -1}},
      {-5, 11520, 0, 0, {-1, -1, 0, 0}},
  };
  for (const Case& c : cases) {
    SerialPortChoices choices;
    choices.ChooseFromController(c.port, c.baud, c.stop, c.parity);
    // Names the reported values in a failure, as the expectations below are the same for each row
    // of the table.
    SCOPED_TRACE(testing::Message() << c.port << " " << c.baud << " " << c.stop << " " << c.parity);
    EXPECT_EQ(choices.port, c.chosen.port);
    EXPECT_EQ(choices.baudRate, c.chosen.baudRate);
    EXPECT_EQ(choices.stopBit, c.chosen.stopBit);
    EXPECT_EQ(choices.parity, c.chosen.parity);
    // Port and baud rate are enough to predict the result here, because no row of the table lacks
    // only its stop bit or parity. A new row that does would need those members in this condition.
    EXPECT_EQ(choices.Complete(), c.chosen.port >= 0 && c.chosen.baudRate >= 0);
  }

  // The way back, at the end of both lists: position 15 is port 16, and position 4 is 115200 baud.
  SerialPortChoices last{15, 4, 2, 4};
  EXPECT_EQ(last.ComPort(), 16);
  EXPECT_EQ(last.ComBaudRate(), 115200);
}

class SerialLineLogicOnController : public SerialLineOnController {
 protected:
  // Compares the whole list, so a second message fails as well. Messages pile up in the shell, and
  // a test that calls this again has to clear them in between.
  static void ExpectOnly(const std::vector<std::wstring>& messages, unsigned id) {
    EXPECT_EQ(messages, std::vector<std::wstring>{LoadResString(id)});
  }
};

TEST_F(SerialLineLogicOnController, ComDialogOpensOnTheControllersPortAndSendsTheChoice) {
  // The arguments are port, parity, baud rate, stop bit, whereas SerialPortChoices lists the stop
  // bit before the parity.
  SetSerialLine(3, 2, 115200, 2);
  ComSettingsLogic logic;
  logic.Init();
  ASSERT_TRUE(logic.Offered());
  EXPECT_EQ(logic.choices.port, 2);
  EXPECT_EQ(logic.choices.baudRate, 4);
  EXPECT_EQ(logic.choices.stopBit, 2);
  EXPECT_EQ(logic.choices.parity, 2);

  logic.choices.port = 11;  // the twelfth item
  // Parity moves from 2 to 3, so the record below shows that it is sent from its own list and not
  // mixed up with the stop bit, which stays at 2.
  logic.choices.parity = 3;
  ASSERT_TRUE(logic.Apply());
  const std::vector<Json::Value> sent = ArgsSentFor("SetComParam");
  ASSERT_EQ(sent.size(), 1u);
  Json::Value expected = SerialMembers(12, 3, 115200, 2);
  // The recorded arguments contain the command name too, so it has to be added before comparing
  // whole objects.
  expected["Command"] = "SetComParam";
  EXPECT_EQ(sent[0], expected);
  EXPECT_TRUE(shell.boxes.empty());
}

TEST_F(SerialLineLogicOnController, ComDialogWaitsForAChoiceAfterAFailedFetchAndKeepsARefusalOpen) {
  // The scripted error has to be in place before Init, which does the fetch.
  sim.Script("GetServerStatus", ScriptedReply{.body = R"({"Status":"Error","Message":"busy"})"});
  ComSettingsLogic logic;
  logic.Init();
  EXPECT_TRUE(logic.Offered()) << "the items are there to choose from";
  // Offered and Complete are separate states: the lists can be used, but with no choice made Apply
  // must send nothing.
  EXPECT_FALSE(logic.choices.Complete());
  EXPECT_FALSE(logic.Apply());
  ExpectOnly(shell.messages, 600);
  EXPECT_TRUE(ArgsSentFor("SetComParam").empty());

  shell.messages.clear();
  // COM1, 9600 baud, stop bit position 0 and parity position 0. It is a complete choice, so Apply
  // gets as far as sending and meets the scripted refusal.
  logic.choices = SerialPortChoices{0, 1, 0, 0};
  sim.Script("SetComParam", ScriptedReply{.body = R"({"Status":"Error","Message":"port busy"})"});
  EXPECT_FALSE(logic.Apply());
  ExpectOnly(shell.messages, 601);
  // Only the stop bit tells the two apart: the refused choice had 0 where the controller's line
  // still has 1.
  EXPECT_EQ(SerialLineOnSim(), SerialMembers(1, 0, 9600, 1)) << "the controller's line is as it was";
}

TEST_F(SerialLineLogicOnController, ComDialogWithoutAConnectionOffersNothingAndSendsNothing) {
  TheAppState().ConnectedFlag = 0;
  ComSettingsLogic logic;
  logic.Init();
  EXPECT_FALSE(logic.Offered());
  // The choice is complete on purpose, so the refusal can only come from the missing connection.
  logic.choices = SerialPortChoices{0, 0, 0, 0};
  EXPECT_FALSE(logic.Apply());
  // Two messages for the two calls, Init and Apply, each of which needs the connection.
  EXPECT_EQ(shell.messages, std::vector<std::wstring>(2, LoadResString(503)));
  EXPECT_TRUE(sim.Requests().empty());
  // The application state outlives this test, so the flag is set back for the tests that follow.
  // The checks above are EXPECTs, which do not leave the test early on failure.
  TheAppState().ConnectedFlag = 1;
}

TEST_F(SerialLineLogicOnController, PowerDialogShowsTheCommandsAndSendsTheRecordAsChosen) {
  SetSerialLine(3, 2, 19200, 0);
  ScrPowerSettingLogic logic;
  logic.Init();
  EXPECT_EQ(logic.choices.port, 2);
  EXPECT_EQ(logic.choices.baudRate, 2);
  EXPECT_EQ(logic.choices.parity, 2);
  // The reported stop bit 0 is a real choice, the item "1". Only -1 stands for none.
  EXPECT_EQ(logic.choices.stopBit, 0);
  EXPECT_EQ(logic.powerOn, L"PWR ON");
  EXPECT_EQ(logic.powerOff, L"PWR OFF");

  logic.choices.port = 15;
  logic.choices.baudRate = 4;
  logic.powerOn = L"0x21 0x45 0xac";
  // An empty command is accepted and sent as an empty string.
  logic.powerOff = L"";
  ASSERT_TRUE(logic.Apply());
  const std::vector<Json::Value> sent = ArgsSentFor("SetScreenPowerSwitchInfo");
  ASSERT_EQ(sent.size(), 1u);
  Json::Value expected = SerialMembers(16, 2, 115200, 0);
  expected["Command"] = "SetScreenPowerSwitchInfo";
  expected["PowerOff"] = "";
  expected["PowerOn"] = "0x21 0x45 0xac";
  EXPECT_EQ(sent[0], expected);
}

TEST_F(SerialLineLogicOnController, PowerDialogSendsNothingNobodyChoseOrTheRecordCannotHold) {
  sim.Script("GetScreenPowerSwitchInfo", ScriptedReply{.body = R"({"Status":"Error","Message":"busy"})"});
  ScrPowerSettingLogic logic;
  logic.Init();
  EXPECT_EQ(logic.choices.port, -1);
  EXPECT_EQ(logic.choices.baudRate, -1);
  // Position 0 is "EvenParity", so a record left at zero after the failed fetch would look like a
  // choice the user never made.
  EXPECT_EQ(logic.choices.parity, -1) << "a failed fetch chooses no parity 0";
  EXPECT_EQ(logic.choices.stopBit, -1);
  EXPECT_TRUE(logic.powerOn.empty());
  EXPECT_FALSE(logic.Apply());
  ExpectOnly(shell.messages, 600);

  shell.messages.clear();
  // With the choices complete, the length of the command is the only reason left for a refusal.
  logic.choices = SerialPortChoices{0, 0, 0, 0};
  // One character more than is accepted: 256 is refused with a message naming the field, while 255
  // further down passes and is sent.
  logic.powerOn = std::wstring(256, L'a');
  EXPECT_FALSE(logic.Apply());
  // An ASSERT, because the next line reads the first element.
  ASSERT_EQ(shell.messages.size(), 1u);
  EXPECT_NE(shell.messages[0].find(L"\"Open command\""), std::wstring::npos);

  shell.messages.clear();
  logic.powerOn = std::wstring(255, L'a');
  sim.Script("SetScreenPowerSwitchInfo", ScriptedReply{.body = R"({"Status":"Error","Message":"no"})"});
  EXPECT_FALSE(logic.Apply());
  ExpectOnly(shell.messages, 601);
  // Counts the sends of the whole test, so it also covers the two earlier Apply calls, which were
  // stopped before sending.
  EXPECT_EQ(ArgsSentFor("SetScreenPowerSwitchInfo").size(), 1u) << "only the refused one went";
}

}  // namespace
