// Captions (OSD text) against the simulated controller.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ControllerFixture.h"

using namespace vela::test;

namespace {

// The same two characters in both encodings: three bytes each in UTF-8, two each in CP936. As the
// byte strings differ, a caption passed on without conversion fails the comparison in either
// direction.
const char kWelcomeUtf8[] = "\xE6\xAC\xA2\xE8\xBF\x8E";  // 欢迎
const char kWelcomeCp936[] = "\xBB\xB6\xD3\xAD";

// Zeroes the record first, so that members not set below are sent as zero and not as stack bytes.
// TextLine, RowHeight and SendBits get non-zero values on purpose: a later check that they come
// back as 0 would mean nothing otherwise. The copies are unbounded, so name and text must fit
// their fields.
S_OSD_TEXT Caption(const char* name, const char* text, int scrollDir, int scrollSpeed) {
  S_OSD_TEXT caption;
  std::memset(&caption, 0, sizeof caption);
  std::strcpy(caption.Name, name);
  std::strcpy(caption.Text, text);
  std::strcpy(caption.TextColor, "FF0000");
  std::strcpy(caption.BgColor, "00FF00");
  std::strcpy(caption.FontName, "SimSun");
  caption.TopPostion = 12;
  caption.ScrollDir = scrollDir;
  caption.ScrollSpeed = scrollSpeed;
  caption.Alpha = 200;
  caption.FontSize = 120;
  caption.TextLine = 2;
  caption.RowHeight = 40;
  caption.SendBits = 1;
  const int range[4] = {0, 0, 1920, 80};
  std::memcpy(caption.ScrRange, range, sizeof range);
  return caption;
}

// With a count of 0 or -1 the loop does not run, so the list pointer may then be null or unset.
std::vector<std::string> Names(const S_OSD_TEXT* list, int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.emplace_back(list[i].Name);
  return names;
}

}  // namespace

class CaptionCommands : public ControllerTest {
 protected:
  // The captions shown on a screen group; the list is freed, the first record kept.
  std::vector<std::string> Shown(int group, S_OSD_TEXT* first = nullptr) {
    S_OSD_TEXT* list = nullptr;
    // A failed call leaves the count at -1 and an empty list gives 0; in both cases the pointer is
    // not written. The copy and the release below therefore depend on a count above 0.
    int count = -1;
    EXPECT_EQ(Vela_GetCurrentOSD(group, &list, &count), 1) << LastError();
    std::vector<std::string> names = Names(list, count);
    // Copied by value before the list is released, so the caller's record stays valid afterwards.
    if (first && count > 0) *first = list[0];
    if (count > 0) Vela_FreeOsdTextList(list);
    return names;
  }
};

// The steps build on each other through the simulator's state: setting a caption both stores it
// and shows it on the group, closing or clearing only takes it off that group, and importing shows
// a stored one on another group. Changing the order changes what the later lists hold.
TEST_F(CaptionCommands, SetImportCloseAndClearShowOnTheWall) {
  // Must come before the first caption is sent, because its text is given in CP936 bytes and is
  // converted by the page in force at the call.
  ASSERT_TRUE(platform::SetAnsiCodePage("CP936"));
  LogInAsAdmin();
  EXPECT_TRUE(Shown(1).empty());

  ASSERT_EQ(Vela_SetOsdText(1, Caption("news", kWelcomeCp936, 2, 3)), 1) << LastError();
  // Has to be checked before the second caption is set: OnlyRequestFor expects exactly one
  // SetOsdText since the login cleared the record.
  EXPECT_EQ(BodyOf(OnlyRequestFor("SetOsdText"))["Text"].asString(), kWelcomeUtf8);
  S_OSD_TEXT shown;
  // Filled with a pattern because Shown writes the record only when a caption came back. Without
  // one, the comparison with 0 below would fail instead of passing on zeroed memory.
  std::memset(&shown, 0x4D, sizeof shown);
  EXPECT_EQ(Shown(1, &shown), (std::vector<std::string>{"news"}));
  EXPECT_STREQ(shown.Text, kWelcomeCp936);
  EXPECT_STREQ(shown.TextColor, "FF0000");
  EXPECT_STREQ(shown.BgColor, "00FF00");
  EXPECT_STREQ(shown.FontName, "SimSun");
  EXPECT_EQ(shown.TopPostion, 12);
  EXPECT_EQ(shown.ScrollDir, 2);
  EXPECT_EQ(shown.ScrollSpeed, 3);
  EXPECT_EQ(shown.Alpha, 200);
  EXPECT_EQ(shown.FontSize, 120);
  EXPECT_EQ(shown.ScrRange[2], 1920);
  // The OR is 0 only if all three are 0. They were sent as 2, 40 and 1, which would give 43.
  EXPECT_EQ(shown.TextLine | shown.RowHeight | shown.SendBits, 0) << "the client's own fields are not read back";

  ASSERT_EQ(Vela_SetOsdText(1, Caption("notice", "Fire drill at noon", 3, 1)), 1) << LastError();
  EXPECT_EQ(Shown(1), (std::vector<std::string>{"news", "notice"}));
  EXPECT_TRUE(Shown(2).empty());

  ASSERT_EQ(Vela_CloseOsdText(1, Caption("news", "", 0, 1)), 1) << LastError();
  EXPECT_EQ(Shown(1), (std::vector<std::string>{"notice"}));
  EXPECT_EQ(Vela_CloseOsdText(1, Caption("news", "", 0, 1)), 0);
  EXPECT_EQ(LastError(), "Caption not shown");

  // "news" was closed on group 1 but is still stored, so it can be shown on group 2. "weather" was
  // never set and is refused.
  ASSERT_EQ(Vela_ImportOsdText(2, Caption("news", "", 0, 1)), 1) << LastError();
  EXPECT_EQ(Shown(2), (std::vector<std::string>{"news"}));
  EXPECT_EQ(Vela_ImportOsdText(2, Caption("weather", "", 0, 1)), 0);
  EXPECT_EQ(LastError(), "Caption not exist");

  ASSERT_EQ(Vela_ClearOsdText(1), 1) << LastError();
  EXPECT_TRUE(Shown(1).empty());
  EXPECT_EQ(Shown(2), (std::vector<std::string>{"news"}));

  S_OSD_TEXT* stored = nullptr;
  int count = 0;
  ASSERT_EQ(Vela_GetOsdTextList(&stored, &count), 1) << LastError();
  // Both captions are still stored although group 1 was cleared and "notice" is shown nowhere.
  EXPECT_EQ(Names(stored, count), (std::vector<std::string>{"news", "notice"}));
  EXPECT_STREQ(stored[0].Text, "") << "the stored list carries names only";
  Vela_FreeOsdTextList(stored);
}

TEST_F(CaptionCommands, ColoursAndScrollCodesAreTheControllersTables) {
  LogInAsAdmin();
  struct Table {
    // Both exports share this signature, so one loop can check either table and release its list.
    int (*get)(S_OSD_SCROLL_PARA**, int*);
    std::vector<std::pair<int, std::string>> entries;
  };
  // The direction codes skip 1 and the speeds run from 1 to 5. The refused captions below take
  // their values from these gaps: direction 1, and speeds 0 and 6 on either side of the range.
  const Table tables[] = {
      {Vela_GetScrollDirection, {{0, "Left scroll on top"}, {2, "Left scroll on bottom"}, {3, "Roll up"}}},
      {Vela_GetScrollSpeed, {{1, "Static"}, {2, "Slower"}, {3, "Slow"}, {4, "Fast"}, {5, "Faster"}}},
  };
  for (const Table& table : tables) {
    S_OSD_SCROLL_PARA* list = nullptr;
    int count = 0;
    ASSERT_EQ(table.get(&list, &count), 1);
    std::vector<std::pair<int, std::string>> entries;
    for (int i = 0; i < count; ++i) entries.emplace_back(list[i].Id, list[i].Name);
    EXPECT_EQ(entries, table.entries);
    Vela_FreeOsdTextScrollParaList(list);
  }

  // What the controller cannot show it refuses, and the library says why.
  struct Refused {
    S_OSD_TEXT caption;
    const char* message;
  };
  // Differs from an accepted caption only in the case of its text colour, so the refusal can come
  // from nothing else.
  S_OSD_TEXT lowerCase = Caption("a", "x", 0, 1);
  std::strcpy(lowerCase.TextColor, "ff0000");
  const Refused refused[] = {
      {lowerCase, "Colour invalid"},
      {Caption("a", "x", 1, 1), "Scroll direction invalid"},
      {Caption("a", "x", 0, 0), "Scroll speed invalid"},
      {Caption("a", "x", 0, 6), "Scroll speed invalid"},
  };
  for (const Refused& r : refused) {
    EXPECT_EQ(Vela_SetOsdText(1, r.caption), 0);
    EXPECT_EQ(LastError(), r.message);
  }
  // A refused caption must leave the group as it was, not show up in part.
  EXPECT_TRUE(Shown(1).empty());
}

TEST_F(CaptionCommands, CaptionSwitchColourAndFont) {
  LogInAsAdmin();
  // The members expected in the request, sorted by name; a null control stands for a request
  // without a Control member.
  struct Case {
    int code;
    std::vector<std::string> members;
    const char* control;
  };
  const Case cases[] = {
      {CAPTION_CTRL_HIDE, {"Command", "Control"}, "Hide"},
      {CAPTION_CTRL_SHOW, {"Command", "Control"}, "Show"},
      {CAPTION_CTRL_SET_COLOR, {"Color", "Command", "Control"}, "SetColor"},
      {CAPTION_CTRL_SET_FONT, {"Command", "Control", "FontName"}, "SetFont"},
      {CAPTION_CTRL_INC_SIZE, {"Command", "Control"}, "IncSize"},
      {CAPTION_CTRL_DEC_SIZE, {"Command", "Control"}, "DecSize"},
      {7, {"Command"}, nullptr},
  };
  for (const Case& c : cases) {
    // Without this the second pass would find two CaptionCtrl requests where OnlyRequestFor allows
    // one.
    sim.ClearRequests();
    // Colour, font and size are filled in for every code, so the member list proves which of them
    // the code sends. The size 99 is never sent: the size changes only by the step commands.
    S_CAPTION_PARA para{c.code, "00FF00", "KaiTi", 99};
    Vela_CaptionCtrl(para);
    EXPECT_EQ(MembersSentFor("CaptionCtrl"), c.members) << c.code;
    if (c.control) {
      EXPECT_EQ(BodyOf(OnlyRequestFor("CaptionCtrl"))["Control"].asString(), c.control);
    }
  }
  // Left by code 7, the last case, which is still sent but with the command name alone.
  EXPECT_EQ(LastError(), "Unknown control");

  S_CAPTION_PARA state;
  std::memset(&state, 0x2E, sizeof state);
  ASSERT_EQ(Vela_GetCaptionParam(&state), 1);
  EXPECT_EQ(state.Show, 1) << "shown again after hidden";
  EXPECT_STREQ(state.Color, "00FF00");
  EXPECT_STREQ(state.FontName, "KaiTi");
  EXPECT_EQ(state.FontSize, 24) << "one step up, one step down";

  ASSERT_EQ(Vela_CaptionCtrl(S_CAPTION_PARA{CAPTION_CTRL_HIDE, "", "", 0}), 1);
  Vela_GetCaptionParam(&state);
  EXPECT_EQ(state.Show, 2);
  // Each member is off in its own way: Show is a word other than the expected one, the colour is
  // longer than the 15 characters its field holds, the font name is absent and the size is a
  // string. The read gives 0 or empty text for the last two instead of leaving old values.
  sim.Script("GetCaptionParam", {.body = R"({"Show":"on","Color":"0000FFAAAAAAAAAAAAAAAA","FontSize":"9"})"});
  Vela_GetCaptionParam(&state);
  EXPECT_EQ(state.Show, 0) << "compared exactly";
  EXPECT_STREQ(state.Color, "0000FFAAAAAAAAA") << "cut to its field";
  EXPECT_STREQ(state.FontName, "");
  EXPECT_EQ(state.FontSize, 0);
  EXPECT_EQ(LastError(), "Unknown control") << "the read keeps no error";
}

// Only the requests matter here, so the results are ignored: "x" is not stored when it is
// imported, yet the request goes out and can be examined.
TEST_F(CaptionCommands, NameOnlyCommandsSendNothingElseOfTheRecord) {
  LogInAsAdmin();
  Vela_ImportOsdText(2, Caption("x", "long text", 3, 5));
  EXPECT_EQ(MembersSentFor("ImportOsdText"), (std::vector<std::string>{"Command", "Name", "ScrGroup"}));
  Vela_CloseOsdText(2, Caption("x", "long text", 3, 5));
  EXPECT_EQ(MembersSentFor("CloseOsdText"), (std::vector<std::string>{"Command", "Name", "ScrGroup"}));
  Vela_ClearOsdText(2);
  EXPECT_EQ(OnlyRequestFor("ClearOsdText").body, "{\n\t\"Command\" : \"ClearOsdText\",\n\t\"ScrGroup\" : 2\n}\n");
  Vela_SetOsdText(2, Caption("x", "y", 3, 5));
  // Sorted by byte value, so ScrGroup and ScrRange come before ScrollDir. TextLine, RowHeight and
  // SendBits are sent even though they are not read back.
  EXPECT_EQ(MembersSentFor("SetOsdText"),
            (std::vector<std::string>{"Alpha", "BgColor", "Command", "FontName", "FontSize", "Name", "RowHeight",
                                      "ScrGroup", "ScrRange", "ScrollDir", "ScrollSpeed", "SendBits", "Text",
                                      "TextColor", "TextLine", "TopPostion"}));
}

TEST_F(CaptionCommands, ListRepliesAreCutToTheirRecords) {
  LogInAsAdmin();
  // A marker address that is only compared, never read through; it shows whether a call wrote the
  // caller's pointer.
  S_OSD_TEXT* untouched = reinterpret_cast<S_OSD_TEXT*>(0x10);
  S_OSD_TEXT* list = untouched;
  int count = -1;
  sim.Script("GetOsdTextList", {.body = R"({"Status":"Ok","List":[]})"});
  ASSERT_EQ(Vela_GetOsdTextList(&list, &count), 1);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(list, untouched);

  // A name is a key: one that does not fit whole with its terminator stays empty.
  sim.Script("GetOsdTextList", {.body = R"({"Status":"Ok","List":[")" + std::string(511, 'a') + R"(",")" +
                                        std::string(512, 'b') + R"(",")" + std::string(513, 'c') + R"(",7]})"});
  ASSERT_EQ(Vela_GetOsdTextList(&list, &count), 1);
  // The number 7 is no name, but it still takes a record, so positions in the list match those in
  // the reply.
  ASSERT_EQ(count, 4);
  EXPECT_EQ(std::strlen(list[0].Name), 511u);
  EXPECT_STREQ(list[1].Name, "");
  EXPECT_STREQ(list[2].Name, "");
  EXPECT_STREQ(list[3].Name, "");
  Vela_FreeOsdTextList(list);

  sim.Script("GetCurrentOSD", {.body = R"({"Status":"Ok","List":[{"Name":"n","Text":")" + std::string(20000, 't') +
                                       R"(","ScrRange":[1,2,3,4,5],"TextLine":4,"SendBits":1}]})"});
  ASSERT_EQ(Vela_GetCurrentOSD(1, &list, &count), 1);
  ASSERT_EQ(count, 1);
  // Unlike a name, a text that is too long is cut: 10239 characters and the terminator remain of
  // 20000.
  EXPECT_EQ(std::strlen(list[0].Text), 10239u);
  EXPECT_EQ(list[0].TopPostion, 0) << "absent";
  EXPECT_EQ(list[0].ScrRange[3], 4);
  EXPECT_EQ(list[0].TextLine + list[0].SendBits, 0);
  Vela_FreeOsdTextList(list);

  // Set back to the markers, since the previous call wrote both. The error reply carries a list as
  // well, which must not reach the caller.
  list = untouched;
  count = -1;
  sim.Script("GetCurrentOSD", {.body = R"({"Status":"Error","Message":"busy","List":[{"Name":"n"}]})"});
  EXPECT_EQ(Vela_GetCurrentOSD(1, &list, &count), 0);
  EXPECT_EQ(LastError(), "busy");
  EXPECT_EQ(count, -1);
  EXPECT_EQ(list, untouched);

  S_OSD_SCROLL_PARA* table = nullptr;
  int entries = -1;
  sim.Script("GetScrollSpeed", {.body = R"({"Status":"Ok","Id":1})"});
  EXPECT_EQ(Vela_GetScrollSpeed(&table, &entries), 1);
  EXPECT_EQ(entries, 0) << "an object where the table is expected is no table";
}
