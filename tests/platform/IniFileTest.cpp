/*
 * Checks the ini functions by writing exact bytes into a fresh folder, calling the readers and
 * writers on that file, and comparing the result with either the value read or the whole file as
 * raw bytes. The byte comparison is what proves that an edit touches one line and keeps spacing,
 * comments, line ends and encoding. One shared sample text feeds the parameterised read cases and
 * two of the write tests, so a change to it affects all of them. The remaining tests cover number
 * parsing, length limits, deletion, refused input, code pages and file replacement.
 */
#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "TempFolder.h"
#include "platform/TextCodec.h"

using namespace platform;

namespace {

// A settings file as an operator's machine might hold it: odd spacing, a
// comment, a blank line, CR LF line ends and no line end after the last line.
const std::string kSample =
    "; written by hand\r\n"
    "[VI Settings]\r\n"
    "TreeMode = 2\r\n"
    "\r\n"
    "[ScreenGroup_1]\r\n"
    "  ZoomRatio=50\r\n"
    "Name = \"Main wall\" \r\n"
    "Quoted='single'\r\n"
    "Odd=\"left only\r\n"
    "Empty=\r\n"
    "NoEquals\r\n"
    "Formula=a=b\r\n"
    "\r\n"
    "[screengroup_1]\r\n"
    "Hidden=behind the first section of that name\r\n"
    "[Last]\r\n"
    "Tail=end";

// An expected empty string and nullptr mean different things: the first says the key was found
// with nothing after it, the second that section or key was not found.
struct ReadCase {
  const wchar_t* section;
  const wchar_t* key;
  const wchar_t* expected;  // nullptr: the default is returned
};

class IniRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniRead, FindsValuesAsThePrivateProfileReaderDoes) {
  TempFolder folder;
  auto file = folder.Write("ziv.ini", kSample);
  const ReadCase& c = GetParam();
  std::wstring expected = c.expected ? c.expected : L"<default>";
  // The default is a text that occurs nowhere in the sample, so a key with an empty value, which
  // gives "", cannot be mistaken for a missing key.
  EXPECT_EQ(ReadIniString(file, c.section, c.key, L"<default>"), expected);
}

// Cases are named by their index, because section and key texts hold blanks and signs that a test
// name may not contain. Inserting a case renumbers those after it: the "Hidden" case is Case9 only
// while nine stand before it.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniRead,
    ::testing::Values(ReadCase{L"VI Settings", L"TreeMode", L"2"},
                      ReadCase{L"vi settings", L"TREEMODE", L"2"},          // names ignore case
                      ReadCase{L"ScreenGroup_1", L"ZoomRatio", L"50"},      // leading blanks of a key
                      ReadCase{L"ScreenGroup_1", L"Name", L"Main wall"},    // quotes and blanks removed
                      ReadCase{L"ScreenGroup_1", L"Quoted", L"single"},
                      ReadCase{L"ScreenGroup_1", L"Odd", L"\"left only"},   // unmatched quote stays
                      ReadCase{L"ScreenGroup_1", L"Empty", L""},
                      ReadCase{L"ScreenGroup_1", L"NoEquals", L""},
                      ReadCase{L"ScreenGroup_1", L"Formula", L"a=b"},       // only the first "=" splits
                      ReadCase{L"ScreenGroup_1", L"Hidden", nullptr},       // duplicate section is not searched
                      ReadCase{L"ScreenGroup_1", L"; written by hand", nullptr},
                      ReadCase{L"Last", L"Tail", L"end"},                   // last line without a line end
                      ReadCase{L"Nowhere", L"TreeMode", nullptr},
                      ReadCase{L"VI Settings", L"Missing", nullptr}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return "Case" + std::to_string(info.index); });

TEST(IniFile, MissingFileGivesDefaults) {
  TempFolder folder;
  auto file = folder / "absent.ini";
  // Each default is a value that could not come from a failed parse, which would read as 0 or as
  // empty text.
  EXPECT_EQ(ReadIniInt(file, L"ScreenGroup_1", L"CustomWidth_0_0", 1920), 1920);
  EXPECT_EQ(ReadIniString(file, L"CapProperty", L"FontName", L"宋体"), L"宋体");
  EXPECT_TRUE(ReadIniSectionNames(file).empty());
  EXPECT_FALSE(std::filesystem::exists(file)) << "reading never creates the file";
}

TEST(IniFile, IntegersReadLikeThePrivateProfileReader) {
  struct Case {
    const wchar_t* text;
    int expected;
  };
  // Blanks around the number are skipped and reading stops at the first character that is no
  // decimal digit: "12abc" gives 12, and "0x10" stops at the x with 0. 4294967295 wraps in 32 bits
  // to -1, so a colour or mask stored unsigned keeps its bits.
  const Case cases[] = {
      {L"50", 50},          {L"-7", -7},   {L"+3", 3},       {L"12abc", 12}, {L"abc", 0},
      {L"0x10", 0},         {L" 42 ", 42}, {L"4294967295", -1},  // "%u" of 0xFFFFFFFF comes back whole
      {L"16777215", 0xFFFFFF}, {L"-", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseIniInt(c.text), c.expected) << c.text;

  TempFolder folder;
  auto file = folder.Write("x.ini", "[S]\nText=abc\nEmpty=\nNumber=-12\n");
  // The default 9 differs from 0, which separates "found but not a number" from "use the default".
  EXPECT_EQ(ReadIniInt(file, L"S", L"Text", 9), 0) << "text where a number is expected reads as 0";
  // Here the integer reader parts from the string reader, which returns the empty value itself, as
  // the "Empty" case above shows.
  EXPECT_EQ(ReadIniInt(file, L"S", L"Empty", 9), 9) << "an empty value gives the default";
  EXPECT_EQ(ReadIniInt(file, L"S", L"Number", 9), -12);
}

TEST(IniFile, ValuesAreCutAtTheCallersBuffer) {
  TempFolder folder;
  auto file = folder.Write("cap.ini", "[CapProperty]\nFontName=Microsoft YaHei\n");
  // The size counts a terminator, so 9 leaves room for 8 characters. The full name has 15 and
  // therefore needs 16, as the next line checks. Sizes 1 and 0 both leave room for no text.
  EXPECT_EQ(ReadIniString(file, L"CapProperty", L"FontName", L"", 9), L"Microsof");
  EXPECT_EQ(ReadIniString(file, L"CapProperty", L"FontName", L"", 16), L"Microsoft YaHei");
  EXPECT_EQ(ReadIniString(file, L"CapProperty", L"FontName", L"", 1), L"");
  EXPECT_EQ(ReadIniString(file, L"CapProperty", L"FontName", L"", 0), L"");
  EXPECT_EQ(ReadIniString(file, L"CapProperty", L"Missing", L"默认字体名", 3), L"默认") << "the default is cut too";
}

TEST(IniFile, WritingOneKeyLeavesEveryOtherByteAlone) {
  TempFolder folder;
  auto file = folder.Write("ziv.ini", kSample);
  // Section and key are given in lower case on purpose. The match must ignore case and take the
  // first section of that name, not the later one that is really spelled "[screengroup_1]".
  ASSERT_TRUE(WriteIniInt(file, L"screengroup_1", L"zoomratio", 35));
  std::string expected = kSample;
  // The 14 characters replaced are two blanks plus the 12 of "ZoomRatio=50". The rewritten line
  // loses its indentation, and that is the only other change allowed.
  expected.replace(expected.find("  ZoomRatio=50"), 14, "ZoomRatio=35");  // the file's spelling of the key stays
  EXPECT_EQ(TempFolder::Read(file), expected);
}

TEST(IniFile, NewKeysAndSectionsKeepFileOrder) {
  TempFolder folder;
  auto file = folder.Write("ziv.ini", kSample);
  ASSERT_TRUE(WriteIniInt(file, L"VI Settings", L"ShowLeftScreen", 1));
  ASSERT_TRUE(WriteIniString(file, L"Last", L"After", L"tail"));
  ASSERT_TRUE(WriteIniString(file, L"CloudScreen", L"ZoomRatio", L"20"));
  std::string expected = kSample;
  // The search finds the line end of "TreeMode = 2"; adding 2 steps over that CR LF. The new key
  // thus lands before the blank line that separates the sections, not after it.
  expected.insert(expected.find("\r\n\r\n[ScreenGroup_1]") + 2, "ShowLeftScreen=1\r\n");  // after the last key
  // The sample ends without a line end, so the writer must first close "Tail=end"; otherwise the
  // new key would be glued onto that value.
  expected += "\r\nAfter=tail\r\n[CloudScreen]\r\nZoomRatio=20\r\n";
  EXPECT_EQ(TempFolder::Read(file), expected);
  // Names come back in file order and as spelled, and the two sections that differ only in case
  // are both listed.
  std::vector<std::wstring> sections = {L"VI Settings", L"ScreenGroup_1", L"screengroup_1", L"Last", L"CloudScreen"};
  EXPECT_EQ(ReadIniSectionNames(file), sections);
}

TEST(IniFile, NewFileIsWrittenInTheFileOwnLineEnds) {
  TempFolder folder;
  auto file = folder / "new.ini";
  // The first write creates the file and its section, and the second must find that section again
  // instead of adding another. With no earlier text to copy from, the line ends are CR LF.
  ASSERT_TRUE(WriteIniInt(file, L"ScreenGroup_1", L"ZoomRatio", 50));
  ASSERT_TRUE(WriteIniInt(file, L"ScreenGroup_1", L"ShowLeftScreen", 0));
  EXPECT_EQ(TempFolder::Read(file), "[ScreenGroup_1]\r\nZoomRatio=50\r\nShowLeftScreen=0\r\n");

  auto unix = folder.Write("unix.ini", "[A]\nx=1\n");
  // The added section and key take the LF already used in the file, so one file does not end up
  // with mixed line ends.
  ASSERT_TRUE(WriteIniString(unix, L"B", L"y", L"2"));
  EXPECT_EQ(TempFolder::Read(unix), "[A]\nx=1\n[B]\ny=2\n");
}

TEST(IniFile, DeletesKeysAndWholeSections) {
  TempFolder folder;
  auto file = folder.Write("d.ini", "[A]\nx=1\ny=2\n; note\n[B]\nz=3\n");
  ASSERT_TRUE(DeleteIniKey(file, L"a", L"X"));
  EXPECT_EQ(TempFolder::Read(file), "[A]\ny=2\n; note\n[B]\nz=3\n");
  // A section reaches up to the next header, so the comment line inside it goes too, while [B]
  // stays untouched.
  ASSERT_TRUE(DeleteIniSection(file, L"A"));
  EXPECT_EQ(TempFolder::Read(file), "[B]\nz=3\n");
  EXPECT_TRUE(DeleteIniKey(file, L"None", L"x")) << "nothing to delete is no failure";
}

TEST(IniFile, RefusesTextThatWouldChangeOtherLines) {
  TempFolder folder;
  auto file = folder.Write("r.ini", "[A]\nx=1\n");
  // Written as given, this value would end its line and start a new section. The other refusals
  // guard the same structure: "=" in a key would split in the wrong place, "]" would close the
  // header early, and an empty section or blank key could not be found again.
  EXPECT_FALSE(WriteIniString(file, L"A", L"x", L"1\r\n[Evil]\r\nx=2"));
  EXPECT_FALSE(WriteIniString(file, L"A", L"k=v", L"1"));
  EXPECT_FALSE(WriteIniString(file, L"A]x", L"k", L"1"));
  EXPECT_FALSE(WriteIniString(file, L"", L"k", L"1"));
  EXPECT_FALSE(WriteIniString(file, L"A", L"  ", L"1"));
  EXPECT_EQ(TempFolder::Read(file), "[A]\nx=1\n");
}

TEST(IniFile, EncodingFollowsTheByteOrderMark) {
  TempFolder folder;
  // A "Unicode" caption file: UTF-16LE with its mark.
  std::string utf16 = "\xFF\xFE" + WideToUtf16Le(L"[CapProperty]\r\nFontName=宋体\r\n");
  auto capFile = folder.Write("cap.ini", utf16);
  EXPECT_EQ(ReadIniString(capFile, L"CapProperty", L"FontName", L""), L"宋体");
  // The new line must be encoded in UTF-16LE like the rest, with the mark kept once at the front;
  // single-byte text appended here would make the end of the file unreadable.
  ASSERT_TRUE(WriteIniInt(capFile, L"CapProperty", L"Left", 64));
  EXPECT_EQ(TempFolder::Read(capFile), "\xFF\xFE" + WideToUtf16Le(L"[CapProperty]\r\nFontName=宋体\r\nLeft=64\r\n"));

  // An empty file holding only the mark is written in UTF-16.
  auto marked = folder.Write("marked.ini", "\xFF\xFE");
  ASSERT_TRUE(WriteIniInt(marked, L"CapProperty", L"Top", 8));
  EXPECT_EQ(TempFolder::Read(marked), "\xFF\xFE" + WideToUtf16Le(L"[CapProperty]\r\nTop=8\r\n"));

  auto utf8 = folder.Write("utf8.ini", "\xEF\xBB\xBF[S]\nName=\xE4\xB8\xAD\n");
  // The mark must not be taken as part of the first line, or "[S]" would not be recognised as a
  // header.
  EXPECT_EQ(ReadIniString(utf8, L"S", L"Name", L""), L"中");
}

TEST(IniFile, AnsiFilesUseTheCodePage) {
  // The page belongs to the process, not to the file, so it has to be chosen before the read and
  // the write below.
  ASSERT_TRUE(SetAnsiCodePage("CP936"));
  TempFolder folder;
  auto file = folder.Write("layout.ini", "[Window1]\nVideoName=\xD6\xD0\xCE\xC4\n");
  EXPECT_EQ(ReadIniString(file, L"Window1", L"VideoName", L""), L"中文");
  ASSERT_TRUE(WriteIniString(file, L"Window1", L"URL", L"大门"));
  // The old value keeps its bytes and the new one is added in the same page, two bytes for each of
  // its two characters.
  EXPECT_EQ(TempFolder::Read(file), "[Window1]\nVideoName=\xD6\xD0\xCE\xC4\nURL=\xB4\xF3\xC3\xC5\n");
  SetAnsiCodePage("");
}

TEST(IniFile, WriteKeepsTheFileModeAndNeverClobbersWhatItCannotRead) {
  TempFolder folder;
  auto file = folder.Write("mode.ini", "[A]\nx=1\n");
  ::chmod(file.c_str(), 0640);
  ASSERT_TRUE(WriteIniInt(file, L"A", L"x", 2));
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // The mask drops the file type bits from st_mode and leaves only the permissions.
  EXPECT_EQ(info.st_mode & 07777, 0640u);

  // A folder where the file should be cannot be read as a file: nothing is replaced.
  std::filesystem::create_directory(folder / "dir.ini");
  EXPECT_FALSE(WriteIniInt(folder / "dir.ini", L"A", L"x", 1));
  EXPECT_TRUE(std::filesystem::is_directory(folder / "dir.ini"));

  // A missing parent folder makes the write fail; it is not created.
  EXPECT_FALSE(WriteIniInt(folder / "no-such-folder" / "x.ini", L"A", L"x", 1));
  // No temporary file is left behind by any of this.
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    (void)entry;
    ++entries;
  }
  // The two are mode.ini and dir.ini. A leftover temporary file, or a folder made for the failed
  // write, would raise the count.
  EXPECT_EQ(entries, 2);
}

}  // namespace
