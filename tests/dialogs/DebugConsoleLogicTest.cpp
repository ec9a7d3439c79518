// The debug console's logic: how a line splits into words, which first words
// are sent, the hex dump of "read" (addresses wrapping at 32 bits, lengths cut
// to the answer's buffer), where the controls go, the history under Up and
// Down, and whole command lines run against the simulated controller.
#include "DebugConsoleLogic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControllerSession.h"

using vela::test::ScriptedReply;

namespace {

// The result has 32 entries whatever the line holds, with empty strings after the last word, so
// even an empty line yields 32.
TEST(DebugConsoleTokens, BlanksSeparateAtMost32WordsOf31Characters) {
  struct Case {
    std::wstring line;
    std::vector<std::wstring> words;  // the first ones; the rest read as empty
  };
  // One word more than fits: w32, the 33rd, must be dropped without disturbing the first 32.
  std::wstring manyWords;
  for (int i = 0; i < 33; ++i) manyWords += L"w" + std::to_wstring(i) + L" ";
  std::vector<std::wstring> first32;
  for (int i = 0; i < 32; ++i) first32.push_back(L"w" + std::to_wstring(i));
  // A word of 40 letters loses its last nine; they do not spill into the next entry, so "b" stays
  // the second word. Only blanks separate, which is why the tab remains inside its word.
  const Case cases[] = {
      {L"link 0", {L"link", L"0"}},
      {L"   read  0   mem 100 40  ", {L"read", L"0", L"mem", L"100", L"40"}},
      {L"", {}},
      {L"    ", {}},
      {std::wstring(40, L'a') + L" b", {std::wstring(31, L'a'), L"b"}},
      {L"tab\tinside", {L"tab\tinside"}},
      {manyWords, first32},
  };
  for (const Case& c : cases) {
    const std::vector<std::wstring> tokens = SplitConsoleTokens(c.line);
    ASSERT_EQ(tokens.size(), 32u);
    std::vector<std::wstring> expected = c.words;
    expected.resize(32);
    EXPECT_EQ(tokens, expected) << testing::PrintToString(c.line);
  }
}

// The whole word must match, in the same case: "lin" and "links" are not "link", and "READ" is not
// "read". "test", "reboot" and "detail" count as no command even though they look like some.
TEST(DebugConsoleTokens, FirstWordDecidesWhatIsSent) {
  struct Case {
    const wchar_t* word;
    ConsoleAction action;
  };
  const Case cases[] = {
      {L"read", ConsoleAction::Dump},       {L"READ", ConsoleAction::None},   {L"Read", ConsoleAction::None},
      {L"test", ConsoleAction::None},       {L"reboot", ConsoleAction::None}, {L"detail", ConsoleAction::None},
      {L"write", ConsoleAction::Text},      {L"link", ConsoleAction::Text},   {L"link_all_lvdst", ConsoleAction::Text},
      {L"testmemmgr", ConsoleAction::Text}, {L"get", ConsoleAction::Text},    {L"write_IIC", ConsoleAction::Text},
      {L"setcheck", ConsoleAction::Text},   {L"lin", ConsoleAction::None},    {L"links", ConsoleAction::None},
      {L"?", ConsoleAction::None},          {L"", ConsoleAction::None},
  };
  for (const Case& c : cases) EXPECT_EQ(ClassifyConsoleCommand(c.word), c.action) << testing::PrintToString(c.word);
}

// An answer whose byte i is i mod 256.
std::vector<char> CountingReply() {
  // The reply has the full buffer size, so a dump can run up to the buffer's end.
  std::vector<char> reply(DebugConsoleLogic::kReplyBytes);
  // Each byte tells its own offset, which makes the byte order visible: bytes 00 01 02 03 print as
  // the word 03020100.
  for (std::size_t i = 0; i < reply.size(); ++i) reply[i] = static_cast<char>(i & 0xFF);
  return reply;
}

// The start is read as hexadecimal and the length as decimal: 40 bytes fill one line of 32 and
// leave 8, or two words, for the line at 120. The start only labels the lines; the bytes come from
// the beginning of the reply, so the line at 100 opens with byte 0.
TEST(DebugConsoleDump, LinesOfEightLittleEndianWordsUnderTheirAddressInRed) {
  const std::vector<ConsoleRun> runs = FormatConsoleDump(CountingReply(), L"100", L"40");
  const std::vector<ConsoleRun> expected = {
      {L"00000100:  ", true, kConsoleRed},
      {L"03020100 07060504 0B0A0908 0F0E0D0C 13121110 17161514 1B1A1918 1F1E1D1C \n", false, kConsoleBlack},
      {L"00000120:  ", true, kConsoleRed},
      {L"23222120 27262524 \n", false, kConsoleBlack},
  };
  EXPECT_EQ(runs, expected);
  EXPECT_EQ(FormatConsoleDump(CountingReply(), L"0x100", L"40"), expected) << "\"0x\" may precede the start";
}

// Lengths round up to whole words, so 5 bytes show two words and 33 bytes add a second line with
// one. Digits count up to the first character that is none: "4xyz" is 4.
TEST(DebugConsoleDump, StartAndLengthAsTyped) {
  struct Case {
    const wchar_t* start;
    const wchar_t* length;
    std::size_t lines;
    std::wstring firstLabel, lastLabel;
    std::size_t lastLineWords;
  };
  // The second line after FFFFFFF0 would be at 100000010 and is labelled 00000010. A start of more
  // than 64 bits gives no dump at all. The longest dump is 102400 / 32 = 3200 lines, the last at
  // 3199 * 32 = 102368, which is 18FE0.
  const Case cases[] = {
      {L"0", L"5", 1, L"00000000:  ", L"00000000:  ", 2},
      {L"10", L"32", 1, L"00000010:  ", L"00000010:  ", 8},
      {L"10", L"33", 2, L"00000010:  ", L"00000030:  ", 1},
      {L"ab", L"4xyz", 1, L"000000AB:  ", L"000000AB:  ", 1},
      // Line addresses wrap at 32 bits; the start itself may need 64.
      {L"FFFFFFF0", L"64", 2, L"FFFFFFF0:  ", L"00000010:  ", 8},
      {L"FFFFFFFFFFFFFFF0", L"32", 1, L"FFFFFFF0:  ", L"FFFFFFF0:  ", 8},
      {L"1FFFFFFFFFFFFFFFF", L"32", 0, L"", L"", 0},
      // The dump ends at the end of the answer's buffer.
      {L"0", L"102400", 3200, L"00000000:  ", L"00018FE0:  ", 8},
      {L"0", L"999999", 3200, L"00000000:  ", L"00018FE0:  ", 8},
      {L"0", L"99999999999999999999999", 3200, L"00000000:  ", L"00018FE0:  ", 8},
      {L"0", L"102399", 3200, L"00000000:  ", L"00018FE0:  ", 8},
      // Nothing without a length above 0 or a start.
      {L"100", L"0", 0, L"", L"", 0},
      {L"100", L"-40", 0, L"", L"", 0},
      {L"100", L"", 0, L"", L"", 0},
      {L"100", L"forty", 0, L"", L"", 0},
      {L"", L"40", 0, L"", L"", 0},
      {L"zz", L"40", 0, L"", L"", 0},
  };
  const std::vector<char> reply = CountingReply();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.start) + L" " + c.length));
    const std::vector<ConsoleRun> runs = FormatConsoleDump(reply, c.start, c.length);
    // Each line makes two runs, the address and its words, so the last address is the last run but
    // one.
    ASSERT_EQ(runs.size(), 2 * c.lines);
    if (c.lines == 0) continue;
    EXPECT_EQ(runs.front().text, c.firstLabel);
    EXPECT_EQ(runs[runs.size() - 2].text, c.lastLabel);
    // A word takes eight digits and a blank, and the line ends with a newline: two words make 2 *
    // 9 + 1 = 19 characters.
    EXPECT_EQ(runs.back().text.size(), 9 * c.lastLineWords + 1);
  }
  // The last word of the buffer is its last four bytes.
  const std::vector<ConsoleRun> whole = FormatConsoleDump(reply, L"0", L"102400");
  // The buffer's size is a multiple of 256, so its last four bytes are FC FD FE FF, printed lowest
  // byte last.
  EXPECT_TRUE(whole.back().text.ends_with(L"FFFEFDFC \n")) << testing::PrintToString(whole.back().text);
}

// Places are worked out from the right and bottom edges with gaps of 7: "Clear" starts at 800 - 7
// - 80 = 713, "Run" at 713 - 7 - 80 = 626, and the command box fills the 535 between 84 and 619.
// Below either minimum there is no layout, so a caller must handle the empty result.
TEST(DebugConsoleLayout, ControlsFollowTheClientAreaDownTo200By150) {
  const std::optional<ConsoleLayout> layout = LayOutConsole(800, 400);
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->label, (ConsolePlace{7, 374, 70, 23}));
  EXPECT_EQ(layout->command, (ConsolePlace{84, 370, 535, 23}));
  EXPECT_EQ(layout->run, (ConsolePlace{626, 370, 80, 23}));
  EXPECT_EQ(layout->clear, (ConsolePlace{713, 370, 80, 23}));
  EXPECT_EQ(layout->output, (ConsolePlace{7, 7, 786, 346}));
  EXPECT_TRUE(LayOutConsole(200, 150));
  EXPECT_FALSE(LayOutConsole(199, 400));
  EXPECT_FALSE(LayOutConsole(800, 149));
}

// The history is a ring of at most 100 lines with a current position. After a command that
// position is the newest line, so the first Up shows the one before it, c99 and not c100.
TEST(DebugConsoleHistory, UpAndDownOverTheLastHundredCommands) {
  FakeShell shell;
  DebugConsoleLogic console;
  EXPECT_FALSE(console.Up()) << "nothing to recall yet";
  EXPECT_FALSE(console.Down());
  // Words that are no command: nothing is sent, every line is kept.
  for (int i = 0; i <= 100; ++i) {
    // Run takes the line by reference and empties it once accepted, so each round needs a fresh
    // string.
    std::wstring line = L"c" + std::to_wstring(i);
    console.Run(line);
    EXPECT_TRUE(line.empty());
  }
  ASSERT_EQ(console.History().size(), 100u);
  EXPECT_EQ(console.History().front(), L"c1") << "the 101st command pushed out the oldest";
  EXPECT_EQ(console.History().back(), L"c100");

  struct Step {
    bool up;
    const wchar_t* shown;
  };
  // The steps build on each other, each starting from the line the previous one left. They cross
  // the ring's end in both directions, between c100 and c1.
  const Step steps[] = {
      {true, L"c99"},   {true, L"c98"}, {false, L"c99"},
      {false, L"c100"}, {false, L"c1"},                   // Down from the newest wraps to the oldest
      {false, L"c2"},   {true, L"c1"},  {true, L"c100"},  // Up from the oldest goes to the newest
      {true, L"c99"},
  };
  for (const Step& step : steps) {
    const std::optional<std::wstring> shown = step.up ? console.Up() : console.Down();
    ASSERT_TRUE(shown);
    EXPECT_EQ(*shown, step.shown) << (step.up ? "Up" : "Down");
  }

  // With a single entry both directions wrap onto that same entry, so Up does not come back empty.
  DebugConsoleLogic single;
  std::wstring line = L"only";
  single.Run(line);
  EXPECT_EQ(single.Up(), L"only") << "Up after the one command recalls it";
  EXPECT_EQ(single.Down(), L"only");
}

// Each test gets a new console, so history sizes and sent commands count from zero.
class DebugConsoleOnController : public ModelOnController {
 protected:
  // The list covers everything sent so far in the test, in order, so later checks include the
  // earlier commands.
  std::vector<std::string> CommandsSent() const {
    std::vector<std::string> lines;
    for (const Json::Value& args : ArgsSentFor("GetDebugInfo")) lines.push_back(args["DebugInfo"].asString());
    return lines;
  }

  // The echo that is expected before a command's output: always bold and black, on a line of its
  // own.
  static ConsoleRun Echo(const std::wstring& line) { return {L"\n->" + line + L"\n", true, kConsoleBlack}; }

  DebugConsoleLogic console;
};

TEST_F(DebugConsoleOnController, CommandLineIsSentAsTypedAndTheAnswerAppended) {
  std::wstring line = L"link 0";
  const std::vector<ConsoleRun> runs = console.Run(line);
  EXPECT_EQ(CommandsSent(), std::vector<std::string>{"link 0"});
  // The answer is black and keeps the echo's weight.
  EXPECT_EQ(runs, (std::vector<ConsoleRun>{Echo(L"link 0"), {L"> link 0\nok", true, kConsoleBlack}}));
  EXPECT_TRUE(line.empty());
  EXPECT_EQ(console.History(), std::vector<std::wstring>{L"link 0"});
  // A wait cursor was shown during the request, and the depth of 0 afterwards means that each one
  // shown was taken down again.
  EXPECT_GT(shell.waitCursorsShown, 0);
  EXPECT_EQ(shell.waitDepth, 0);

  // The whole line goes, blanks included, not its words.
  line = L"get  pcie 1 2 3";
  console.Run(line);
  EXPECT_EQ(CommandsSent(), (std::vector<std::string>{"link 0", "get  pcie 1 2 3"}));
}

// Such a line still yields its echo, is cleared and enters the history, so it can be recalled and
// corrected.
TEST_F(DebugConsoleOnController, LinesThatAreNoCommandSendNothingButAreKept) {
  for (const wchar_t* typed : {L"test 1", L"READ 0 mem 100 40", L"detail 0 1", L"reboot 00:11:22:33:44:55", L"hello"}) {
    std::wstring line = typed;
    EXPECT_EQ(console.Run(line), std::vector<ConsoleRun>{Echo(typed)}) << testing::PrintToString(typed);
    EXPECT_TRUE(line.empty());
  }
  EXPECT_TRUE(CommandsSent().empty());
  EXPECT_EQ(console.History().size(), 5u);

  std::wstring empty;
  EXPECT_TRUE(console.Run(empty).empty()) << "an empty line is not even echoed";
  EXPECT_EQ(console.History().size(), 5u);
}

// Only the first word counts, so the text after "?" changes nothing. The 25 runs are the echo, the
// heading and 23 command lines.
TEST_F(DebugConsoleOnController, QuestionMarkListsTheCommands) {
  std::wstring line = L"? whatever follows";
  const std::vector<ConsoleRun> runs = console.Run(line);
  ASSERT_EQ(runs.size(), 25u);
  EXPECT_EQ(runs[0], Echo(L"? whatever follows"));
  EXPECT_EQ(runs[1], (ConsoleRun{L"Command list:\n", true, kConsoleBlack}));
  EXPECT_EQ(runs[2].text.substr(0, 45), L"read frame_no mem|cfg|card addr len [card sub");
  EXPECT_EQ(runs[24].text, L"write_IIC frame card sub port device_addr reg_addr data -- 设置当前端口IIC值\n");
  for (const ConsoleRun& run : runs) EXPECT_TRUE(run.bold && run.text.ends_with(L"\n"));
  EXPECT_TRUE(CommandsSent().empty());
}

TEST_F(DebugConsoleOnController, ReadDumpsTheAnswersBytes) {
  // The answer has 44 characters but 40 bytes are asked for, so the dump stops at "abcd"
  // (64636261) and leaves out "efgh". The characters "0123" are bytes 30 31 32 33 and print as
  // 33323130.
  sim.Script("GetDebugInfo",
             ScriptedReply{.body = R"({"Status":"Ok","Info":"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefgh"})"});
  std::wstring line = L"read 0 mem 100 40";
  const std::vector<ConsoleRun> runs = console.Run(line);
  EXPECT_EQ(CommandsSent(), std::vector<std::string>{"read 0 mem 100 40"});
  const std::vector<ConsoleRun> expected = {
      Echo(L"read 0 mem 100 40"),
      {L"00000100:  ", true, kConsoleRed},
      {L"33323130 37363534 42413938 46454443 4A494847 4E4D4C4B 5251504F 56555453 \n", false, kConsoleBlack},
      {L"00000120:  ", true, kConsoleRed},
      {L"5A595857 64636261 \n", false, kConsoleBlack},
  };
  EXPECT_EQ(runs, expected);

  // The next echo is bold again, in the black the dump ended with.
  line = L"getfps";
  // The dump's last run is not bold, so the echo has to set its weight again instead of carrying
  // on with the previous one.
  EXPECT_EQ(console.Run(line).front(), Echo(L"getfps"));
}

TEST_F(DebugConsoleOnController, FailedRequestAddsNoTextAndDumpsZeros) {
  // The refusal has to cover both requests of this test, the text command and the "read".
  sim.Script("GetDebugInfo", ScriptedReply{.body = R"({"Status":"Error","Message":"busy"})"}, 2);
  std::wstring line = L"getcheck";
  EXPECT_EQ(console.Run(line), std::vector<ConsoleRun>{Echo(L"getcheck")});
  line = L"read 0 mem 0 8";
  const std::vector<ConsoleRun> runs = console.Run(line);
  ASSERT_EQ(runs.size(), 3u);
  // A refused "read" is still dumped, from a buffer of zeros: 8 bytes make two words. The output
  // alone does not tell this from memory that really holds zeros.
  EXPECT_EQ(runs[2].text, L"00000000 00000000 \n");
  EXPECT_TRUE(shell.boxes.empty()) << "the console reports no failure";
}

TEST_F(DebugConsoleOnController, LineTooLongForTheRequestStaysUnsent) {
  // 1023 bytes and the terminator fill the request buffer.
  std::wstring line = L"link " + std::wstring(1018, L'x');
  console.Run(line);
  EXPECT_TRUE(line.empty());
  ASSERT_EQ(CommandsSent().size(), 1u);
  EXPECT_EQ(CommandsSent()[0].size(), 1023u);

  // One character more is refused as a whole: no echo, no request and no history entry, only the
  // notice.
  const std::wstring tooLong = L"link " + std::wstring(1019, L'x');
  line = tooLong;
  const ConsoleRun refusal{L"\nThe command is longer than 1023 bytes and was not sent.\n", true, kConsoleBlack};
  EXPECT_EQ(console.Run(line), std::vector<ConsoleRun>{refusal});
  EXPECT_EQ(line, tooLong) << "kept in the box to be shortened";
  EXPECT_EQ(CommandsSent().size(), 1u);
  EXPECT_EQ(console.History().size(), 1u);

  // A line that sends nothing is taken whatever its length.
  line = L"test " + std::wstring(2000, L'x');
  EXPECT_EQ(console.Run(line).size(), 1u);
  EXPECT_EQ(console.History().size(), 2u);
}

}  // namespace
