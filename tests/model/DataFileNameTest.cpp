// The one gate where a name becomes a file name of the data folder: which
// names pass, which never do, what the program's own pieces add, and that a
// refused name is said once, on one line.
#include "DataFileName.h"

#include <gtest/gtest.h>

#include "DataFolder.h"
#include "FakeShell.h"
#include "GlobalHelpers.h"
#include "RefusedNames.h"
#include "TempFolder.h"
#include "platform/TextCodec.h"

namespace {

TEST(DataFileName, SafeNamesPassAsTheyAre) {
  const std::wstring accepted[] = {
      L"m1",  L"Lobby.v2", L"大门",        L"新闻 2024", L"a.",       L".hidden", L"-x",
      L"C:x", L"a b c",    L"名字.v2.jpg", L"~",         L"x\u00A0y", L"😀",       std::wstring(300, L'n'),
  };
  for (const std::wstring& name : accepted) {
    const std::optional<DataFileName> file = DataFileName::Checked(name);
    ASSERT_TRUE(file) << platform::WideToUtf8(name);
    EXPECT_EQ(file->Text(), name);
  }
}

TEST(DataFileName, NamesThatLeadElsewhereOrBreakALineNeverPass) {
  const std::wstring refused[] = {
      L"",           L".",           L"..",         L"...",     L"a..b",     L"../x",   L"..\\x",
      L"a/../../x",  L"/abs/x",      L"a/b",        L"a\\b",    L"x/",       L"\\x",    L"line\nbreak",
      L"cr\rx",      L"tab\tx",      L"esc\x1B",    L"del\x7F", L"nel\x85x", L"c1\x9F", std::wstring(L"nul\0x", 5),
      L"..\u5927门", L"\u5927门/..", L"\u5927\\门",
  };
  for (const std::wstring& name : refused) {
    EXPECT_FALSE(DataFileName::Checked(name)) << platform::WideToUtf8(OnOneLine(name));
  }
}

// A Chinese name from the controller comes in the code page: a character whose
// second byte is that of "\" is one character, not a separator.
TEST(DataFileName, ChineseNamesOfTheCodePagePass) {
  ASSERT_TRUE(platform::SetAnsiCodePage("CP936"));
  for (const char* bytes : {"\x81\x5C", "\xB4\xF3\xC3\xC5", "\x95\x5C\x95\x5C"}) {
    const std::wstring name = platform::AnsiToWide(bytes);
    ASSERT_EQ(name.find(L'\\'), std::wstring::npos) << bytes;
    const std::optional<DataFileName> file = DataFileName::Checked(name);
    ASSERT_TRUE(file) << bytes;
    TempFolder folder;
    ScopedEnv data("VELA_DATA_DIR", folder.Path().c_str());
    EXPECT_EQ(platform::WideToUtf8(CaptionFilePath(*file, L".cap")),
              folder.Path().string() + "/Caption/" + platform::WideToUtf8(name) + ".cap");
  }
  platform::SetAnsiCodePage("");
}

TEST(DataFileName, TheProgramsPiecesAndNumbersKeepOneFileName) {
  EXPECT_EQ((DataFileName(L"Background_") + 1 + L"_" + 12 + L".jpg").Text(), L"Background_1_12.jpg");
  EXPECT_EQ((DataFileName(L"Video") + -268435455 + L".jpg").Text(), L"Video-268435455.jpg");
  // As before the gate: the name of a modal ending in a full stop keeps its snapshot's name.
  EXPECT_EQ((*DataFileName::Checked(L"a.") + L".jpg").Text(), L"a..jpg");
  EXPECT_EQ((*DataFileName::Checked(L"大门") + L"_left" + L".ziv").Text(), L"大门_left.ziv");
}

class RefusedNameLines : public ::testing::Test {
 protected:
  void SetUp() override { ForgetRefusedNames(); }
  void TearDown() override { ForgetRefusedNames(); }

  std::vector<std::wstring> Lines() const { return shell_.ErrorLines(); }

  FakeShell shell_;
};

TEST_F(RefusedNameLines, EachRefusalIsSaidOnceOnOneLineUntilTheSessionEnds) {
  for (int turn = 0; turn < 3; ++turn) {
    EXPECT_FALSE(CheckedFileName(L"../x", 570));
    EXPECT_FALSE(CheckedFileName(L"a\nb", 570));
    EXPECT_TRUE(CheckedFileName(L"fine", 570));
  }
  EXPECT_FALSE(CheckedFileName(L"../x", 560)) << "another reason is another line";
  const std::vector<std::wstring> expected = {LoadResString(570) + L"../x", LoadResString(570) + L"a\u21B5b",
                                              LoadResString(560) + L"../x"};
  EXPECT_EQ(Lines(), expected);

  ForgetRefusedNames();
  EXPECT_FALSE(CheckedFileName(L"../x", 570));
  EXPECT_EQ(Lines().size(), 4u) << "the next session says it again";
}

// However many names a controller makes up, the memory of those said stays bounded.
TEST_F(RefusedNameLines, ManyNamesAreEachSaidAndRememberedWithinABound) {
  for (int i = 0; i < 1000; ++i) CheckedFileName(L"../" + std::to_wstring(i), 570);
  EXPECT_EQ(Lines().size(), 1000u);
  CheckedFileName(L"../999", 570);
  EXPECT_EQ(Lines().size(), 1000u) << "a recent name is remembered";
}

TEST(OnOneLine, ControlCharactersAreShownNotWritten) {
  EXPECT_EQ(OnOneLine(L"a\r\nb"), L"a\u21B5\u21B5b");
  EXPECT_EQ(OnOneLine(std::wstring(L"t\tx\0\x1B\x85", 6)), L"t\uFFFDx\uFFFD\uFFFD\uFFFD");
  EXPECT_EQ(OnOneLine(L"../大门\\x"), L"../大门\\x");
}

}  // namespace
