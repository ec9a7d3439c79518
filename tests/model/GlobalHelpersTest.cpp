/*
 * Checks the free helper functions against tables of inputs and expected results. The loops use
 * EXPECT rather than ASSERT, so one bad row does not hide the rows after it. Most helpers depend
 * on their arguments alone, but port names follow the counts given to SetFrameInputCounts and text
 * conversion follows the ANSI code page. Both settings outlive a single test, so a test that
 * changes one puts it back at its end. The UTF-8 file checks write into a temporary folder, and
 * the last test also reads the real network interfaces of the machine it runs on.
 */
#include "GlobalHelpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "NameTables.h"
#include "TempFolder.h"
#include "platform/TextCodec.h"

namespace {

// For tests that switch the ANSI code page. TearDown runs even when an ASSERT ends the test early,
// so the chosen page does not carry over into the next test.
class CodePageTest : public ::testing::Test {
 protected:
  void TearDown() override { platform::SetAnsiCodePage(""); }
};

TEST(GlobalHelpers, IsValidIpAddressIsStrict) {
  struct Case {
    const wchar_t* text;
    bool valid;
  };
  // Leading zeros are allowed, but each of the four parts needs at least one digit and a value up
  // to 255. The twenty-digit part is too large even for 64 bits, so a parser that let the number
  // wrap could take it for a small one.
  const Case cases[] = {
      {L"1.2.3.4", true},        {L"192.168.1.10", true},  {L"0.0.0.0", true},    {L"255.255.255.255", true},
      {L"010.001.0.1", true},    {L"256.1.1.1", false},    {L"1.2.3", false},     {L"1.2.3.4.5", false},
      {L"1..2.3.4", false},      {L"1..2.3", false},       {L".1.2.3", false},    {L"1.2.3.", false},
      {L" 1.2.3.4", false},      {L"1.2.3.4 ", false},     {L"1.2.-3.4", false},  {L"1.2.3.4x", false},
      {L"", false},              {L"...", false},          {L"99999999999999999999.1.1.1", false},
      {L"１.2.3.4", false},  // a full-width digit is no digit
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidIpAddress(c.text), c.valid) << c.text;
}

TEST(GlobalHelpers, ParseDottedIpAndBack) {
  struct Case {
    const wchar_t* text;
    std::uint32_t value;
  };
  // The first part lands in the top byte and a missing part counts as 0. In the last row 256 is
  // 0x100, which runs into the byte of the 3; that byte already has its lowest bit set, so OR
  // leaves 0x01020300, where adding would give 0x01020400.
  const Case cases[] = {
      {L"192.168.1.10", 0xC0A8010A}, {L"1.2.3.4", 0x01020304}, {L"255.255.255.255", 0xFFFFFFFF},
      {L" 10.0.0.1", 0x0A000001},  // scanf skips leading blanks
      {L"1.2.3", 0x01020300},        {L"", 0},                {L"1.2.3.256", 0x01020300 | 0x100},  // unmasked
  };
  for (const Case& c : cases) EXPECT_EQ(ParseDottedIp(c.text), c.value) << c.text;
  EXPECT_EQ(FormatDottedIp(0xC0A8010A), L"192.168.1.10");
  EXPECT_EQ(FormatDottedIp(0), L"0.0.0.0");
}

TEST(GlobalHelpers, SmallTextHelpers) {
  // The lowest byte is red and is written first: 0x00FF8000 has red 00, green 80 and blue FF.
  EXPECT_EQ(FormatColorHex(0x00FF8000), L"0080FF");
  EXPECT_EQ(FormatColorHex(0x000000FF), L"FF0000");
  EXPECT_EQ(FormatColorHex(0xFF123456), L"563412") << "the top byte is not part of the colour";

  EXPECT_EQ(GetFileExtension(L"modal.snap.jpg"), L"jpg");
  EXPECT_EQ(GetFileExtension(L"README"), L"");
  EXPECT_EQ(GetFileExtension(L"trailing."), L"");

  struct Digits {
    const wchar_t* text;
    int value;
  };
  // Digits are gathered across other characters, so "12a34" gives 1234. Text without a digit gives
  // -1, which keeps it apart from a real 0, and a number too large for int stops at the largest
  // int.
  for (const Digits& c : {Digits{L"12a34", 1234}, Digits{L"007", 7}, Digits{L"none", -1}, Digits{L"", -1},
                          Digits{L"Group 1", 1}, Digits{L"99999999999", 2147483647}}) {
    EXPECT_EQ(ParseDigits(c.text), c.value) << c.text;
  }

  struct Name {
    const wchar_t* text;
    bool valid;
  };
  // Only the characters are judged: ".." passes because dots are allowed, while "..\..\etc" fails
  // on its backslashes. The colon is accepted too.
  for (const Name& c : {Name{L"modal 1", true}, Name{L"大门:前", true}, Name{L"", false}, Name{L"a/b", false},
                        Name{L"a\\b", false}, Name{L"..\\..\\etc", false}, Name{L"a*", false}, Name{L"a?", false},
                        Name{L"<a>", false}, Name{L"a|b", false}, Name{L"\"a\"", false}, Name{L"..", true}}) {
    EXPECT_EQ(IsValidFileName(c.text), c.valid) << c.text;
  }
  EXPECT_EQ(ToLowerString(L"Modal ABC 1"), L"modal abc 1");
}

TEST(GlobalHelpers, VideoModeWidthAnswersZeroOutsideTheModes) {
  struct Case {
    int mode;
    int width;
  };
  for (const Case& c : {Case{0, 800}, Case{7, 720}, Case{23, 1920}, Case{41, 3840}, Case{42, 1280}, Case{43, 1280},
                        Case{44, 0}, Case{45, 0}, Case{-1, 0}, Case{1 << 30, 0}}) {
    EXPECT_EQ(GetVideoModeWidth(c.mode), c.width) << c.mode;
  }
}

TEST(GlobalHelpers, ProgramVersionComesFromTheBuild) {
  EXPECT_EQ(GetProgramVersion(), L"V" + platform::Utf8ToWide(VELA_PROJECT_VERSION));
  // Pins the number itself, so a new project version needs this line changed as well.
  EXPECT_EQ(GetProgramVersion(), L"V1.2.3.4");
}

TEST(GlobalHelpers, PortNamesFollowTheInputCounts) {
  // Ports 0 to 7 and 8 to 15 are two halves, each with its inputs first and its outputs after
  // them. Numbering runs on from the first half into the second.
  SetFrameInputCounts(4, 4);
  struct Case {
    int port;
    const wchar_t* name;
  };
  for (const Case& c : {Case{0, L"I0"}, Case{3, L"I3"}, Case{4, L"O0"}, Case{7, L"O3"}, Case{8, L"I4"},
                        Case{11, L"I7"}, Case{12, L"O4"}, Case{15, L"O7"}}) {
    EXPECT_EQ(FormatPortName(0, c.port), c.name) << c.port;
  }
  EXPECT_EQ(FormatPortName(1, 12), L"O4") << "other frames are numbered by frame 0's counts";
  // With 5 and 3 inputs, port 10 is the third input of the second half, so 5 + 2 gives I7. Port 11
  // is that half's first output, and the first half has 8 - 5 = 3 outputs, so it is O3.
  SetFrameInputCounts(5, 3);
  EXPECT_EQ(FormatPortName(0, 5), L"O0");
  EXPECT_EQ(FormatPortName(0, 10), L"I7");
  EXPECT_EQ(FormatPortName(0, 11), L"O3");
  SetFrameInputCounts(0, 0);
  EXPECT_EQ(FormatPortName(0, 0), L"O0");
}

TEST(GlobalHelpers, OutputCardSlotsAreNamedByTheirOutputNumber) {
  for (const auto& [inputsA, inputsB] :
       {std::pair{0, 0}, std::pair{0, 1}, std::pair{4, 4}, std::pair{5, 3}, std::pair{8, 2}, std::pair{3, 8}}) {
    SetFrameInputCounts(inputsA, inputsB);
    // Goes through the outputs that exist and checks OutputCardSlot as the inverse of
    // FormatPortName. With 8 and 2 inputs the first half has no outputs, so output 0 must skip to
    // slot 10.
    for (int output = 0; output < 16 - inputsA - inputsB; ++output) {
      const int slot = OutputCardSlot(output);
      EXPECT_EQ(FormatPortName(0, slot), L"O" + std::to_wstring(output)) << inputsA << "+" << inputsB << " " << slot;
    }
  }
  EXPECT_EQ(OutputCardSlot(-1), -1);
  SetFrameInputCounts(0, 0);
}

TEST(GlobalHelpers, IpCamIdsFromNameDigests) {
  // Vectors worked out apart from this code: MD5 of the name's UTF-16LE bytes,
  // then the RS hash over the UTF-16LE bytes of that digest's hex text.
  struct Case {
    const wchar_t* name;
    std::uint32_t id;
  };
  const Case cases[] = {
      {L"", 0x1F2A3443},                   // digest d41d8cd98f00b204e9800998ecf8427e
      {L"Camera 1", 0x1F5061A9},           // digest 64f0d1d49588014894eed429de97cd3b
      {L"大门摄像机", 0x70181444},          // digest 11ea386e1659aae419e9f90af18118e6
      {L"rtsp://192.168.1.64:554/main", 0x2B5885E8},
      {L"A", 0x0EAF67DE},
      {L"😀", 0x2EF6C4CE},                 // beyond U+FFFF: a surrogate pair in UTF-16
  };
  // The emoji row matters where wchar_t has 32 bits: the single character must become the pair
  // D83D DE00 before its bytes are hashed.
  for (const Case& c : cases) EXPECT_EQ(MakeIpCamId(c.name), c.id) << platform::WideToUtf8(c.name);
}

TEST(GlobalHelpers, Utf8Detection) {
  struct Case {
    const char* bytes;
    std::size_t length;
    bool utf8;
  };
  // Sequences of up to three bytes are recognised, so a four-byte character makes the buffer count
  // as not UTF-8. A sequence that breaks off at the end passes, but a wrong byte inside one does
  // not.
  const Case cases[] = {
      {"\xE4\xB8\xAD", 3, true},  {"\xC3\x28", 2, false},    {"abc\xE4", 4, true},  // cut at the end: accepted
      {"", 0, true},              {"plain text", 10, true},  {"\x80", 1, false},    {"\xF0\x9F\x98\x80", 4, false},
      {"\xC3\xA9z", 3, true},     {"\xE4\xB8", 2, true},     {"\xE4\x41\x41", 3, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsUtf8Buffer(c.bytes, c.length), c.utf8) << c.bytes;

  TempFolder folder;
  // In the GBK text D7 looks like the lead of a two-byte sequence, but D6 is no continuation byte,
  // so the file is refused.
  EXPECT_TRUE(IsUtf8File(folder.Write("utf8.txt", "\xE5\xAD\x97\xE5\xB9\x95")));
  EXPECT_FALSE(IsUtf8File(folder.Write("gbk.txt", "\xD7\xD6\xC4\xBB")));
  EXPECT_TRUE(IsUtf8File(folder.Write("empty.txt", "")));
  EXPECT_FALSE(IsUtf8File(folder / "missing.txt"));
}

TEST_F(CodePageTest, WideToMultiByteFillsOnlyABufferThatFits) {
  ASSERT_TRUE(platform::SetAnsiCodePage("CP936"));
  char buffer[8];
  std::memset(buffer, 'x', sizeof(buffer));
  EXPECT_EQ(WideToMultiByte(L"中文abc", buffer, 8, CP_ACP), 1);  // 4 + 3 bytes and the NUL
  EXPECT_EQ(std::string(buffer), "\xD6\xD0\xCE\xC4" "abc");

  std::memset(buffer, 'x', sizeof(buffer));
  EXPECT_EQ(WideToMultiByte(L"中文abcd", buffer, 8, CP_ACP), 0);
  EXPECT_EQ(std::string(buffer, 8), std::string(8, 'x')) << "a refused conversion leaves the buffer alone";

  EXPECT_EQ(WideToMultiByte(L"中文", buffer, 6, CP_UTF8), 0) << "six bytes leave no room for the NUL";
  EXPECT_EQ(WideToMultiByte(L"中文", buffer, 7, CP_UTF8), 1);
  EXPECT_EQ(std::string(buffer), "\xE4\xB8\xAD\xE6\x96\x87");
  EXPECT_EQ(WideToMultiByte(std::wstring(L"ab\0cd", 5), buffer, 3, CP_ACP), 1) << "the text ends at a NUL";
  EXPECT_EQ(std::string(buffer), "ab");
  EXPECT_EQ(WideToMultiByte(L"ab", buffer, 8, 1252), 0) << "only the ANSI page and UTF-8 are known";
  // Even an empty text needs one byte for its NUL, so a buffer of size 0 is refused.
  EXPECT_EQ(WideToMultiByte(L"", buffer, 0, CP_ACP), 0);
}

TEST(GlobalHelpers, LocalAddressIsTheFirstOneOthersCanReach) {
  const std::uint32_t loopback = 0x7F000001, lan = 0xC0A80105, second = 0x0A000002;
  struct Case {
    std::vector<InterfaceAddress> interfaces;
    std::optional<std::uint32_t> picked;
  };
  // Each entry holds the address, whether the interface is up and whether it is the loopback. The
  // first row lists the loopback first to show that order alone does not decide.
  const Case cases[] = {
      {{{loopback, true, true}, {lan, true, false}, {second, true, false}}, lan},
      {{{lan, false, false}, {second, true, false}}, second},  // an interface that is down does not count
      {{{loopback, true, true}}, loopback},                   // no network: this PC is still itself
      {{{lan, false, false}}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(PickLocalIp(c.interfaces), c.picked);

  // This machine has at least its loopback interface.
  std::wstring text;
  ASSERT_TRUE(GetLocalIp(text));
  EXPECT_TRUE(IsValidIpAddress(text)) << platform::WideToUtf8(text);
  EXPECT_EQ(text, FormatDottedIp(*PickLocalIp(ListInterfaceAddresses())));
}

}  // namespace
