// What every dialog does with its input before it goes on: texts into the
// records' fixed ANSI fields, combo-box selections, names without blanks and
// typed numbers.
#include "DialogFields.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "FakeShell.h"

namespace {

// Pins down the input helpers of DialogFields.h without any window. A FakeShell records the
// message boxes they raise, so the tests can tell a silent check from one that warns the user:
// FillField and CheckFieldFits name the field in a warning, while FitsAnsiField just answers. The
// limit includes the closing zero, so a field of 8 bytes takes 7 ASCII characters.
TEST(DialogFields, TextThatDoesNotFitItsFieldIsRefusedByNameAndLeavesTheFieldAlone) {
  FakeShell shell;
  char field[8];
  // Filled without a closing zero, so that any byte written by a refused FillField would show; the
  // field must therefore be read with an explicit length.
  std::memset(field, 'x', sizeof field);
  EXPECT_FALSE(FillField(field, L"eight ch", L"Server"));
  EXPECT_EQ(std::string(field, sizeof field), "xxxxxxxx") << "nothing of it was written";
  ASSERT_EQ(shell.boxes.size(), 1u);
  EXPECT_EQ(shell.boxes[0].text, L"The text of \"Server\" is too long: at most 7 bytes, please shorten it.");
  EXPECT_EQ(shell.boxes[0].icon, MessageIcon::Warning);

  EXPECT_TRUE(FillField(field, L"seven c", L"Server"));
  EXPECT_STREQ(field, "seven c");
  EXPECT_TRUE(FillField(field, L"", L"Server"));
  EXPECT_EQ(std::string(field, sizeof field), std::string(8, '\0')) << "the rest of the field is cleared";
  EXPECT_EQ(shell.boxes.size(), 1u);

  EXPECT_TRUE(FitsAnsiField<8>(L"seven c"));
  EXPECT_FALSE(FitsAnsiField<8>(L"eight ch"));
  EXPECT_TRUE(CheckFieldFits<8>(L"seven c", L"Server"));
  EXPECT_FALSE(CheckFieldFits<8>(L"eight ch", L"Port"));
  ASSERT_EQ(shell.boxes.size(), 2u);
  EXPECT_NE(shell.boxes[1].text.find(L"\"Port\""), std::wstring::npos);
}

TEST(DialogFields, EntryFoundAsAComboBoxFindsIt) {
  const std::vector<std::wstring> entries = {L"Lobby", L"lobby east", L"Yard", L"大厅"};
  struct Case {
    const wchar_t* prefix;
    int found;
  };
  // The first match wins: "LOBBY" fits entries 0 and 1 and gives 0, while the blank in "lobby "
  // rules out entry 0.
  const Case cases[] = {
      {L"", 0}, {L"LOBBY", 0}, {L"lobby ", 1}, {L"y", 2}, {L"大", 3}, {L"Yards", -1}, {L"obby", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(FindEntryStartingWith(entries, c.prefix), c.found) << c.found;
  EXPECT_EQ(FindEntryStartingWith({}, L""), -1);
}

TEST(DialogFields, BlanksAndNumbers) {
  EXPECT_EQ(RemoveBlanks(L" My \tNews  2 "), L"MyNews2");
  EXPECT_EQ(RemoveBlanks(L"   "), L"");
  EXPECT_EQ(NumberFieldValue(L"1080"), 1080);
  EXPECT_EQ(NumberFieldValue(L""), 0);
  // Held at the largest int instead of wrapping round.
  EXPECT_EQ(NumberFieldValue(L"99999999999"), INT_MAX);
}

}  // namespace
