/*
 * Checks the table that gives each string id an English and a Chinese text, and the language
 * choice behind LoadResString and InLanguage. FindString is handed its language, so the table
 * checks do not depend on any setting. The interface language is shared by the whole process: the
 * tests that change it set the value they need before looking a text up, and finish with English
 * in force.
 */
#include "resources/StringTable.h"

#include <gtest/gtest.h>

#include "GlobalHelpers.h"
#include "TempFolder.h"
#include "platform/TextCodec.h"
#include "resources/InterfaceTexts.h"

using resources::Language;

namespace {

// Every string id the program shows a text of: messages, pane and tab captions,
// tree labels, property names and descriptions, toolbar labels.
constexpr unsigned kUsedIds[] = {
    99,  100, 101, 103, 104, 105, 107, 108, 109,   110,   115,   117,   122,   123, 124, 130, 147, 148, 149, 150, 151,
    152, 153, 154, 155, 156, 157, 159, 160, 161,   162,   165,   166,   169,   188, 189, 201, 210, 211, 212, 213, 216,
    218, 219, 220, 221, 222, 223, 224, 225, 226,   227,   229,   230,   231,   232, 233, 234, 235, 236, 237, 238, 239,
    240, 241, 242, 243, 244, 245, 246, 247, 248,   252,   255,   256,   258,   277, 280, 281, 282, 283, 284, 285, 286,
    287, 288, 289, 292, 293, 294, 297, 300, 301,   302,   306,   308,   309,   310, 311, 330, 331, 332, 333, 334, 336,
    337, 350, 351, 352, 357, 361, 366, 367, 368,   369,   370,   371,   372,   373, 374, 375, 376, 377, 378, 379, 380,
    381, 382, 383, 384, 385, 386, 387, 388, 389,   390,   391,   392,   393,   394, 395, 396, 397, 398, 399, 400, 401,
    402, 403, 404, 405, 406, 407, 408, 409, 410,   411,   412,   413,   414,   415, 416, 417, 418, 419, 420, 421, 422,
    423, 424, 425, 426, 427, 428, 429, 430, 431,   432,   433,   434,   435,   436, 437, 438, 439, 440, 441, 442, 443,
    444, 445, 446, 447, 448, 449, 450, 451, 452,   453,   454,   455,   456,   457, 458, 459, 460, 461, 462, 473, 500,
    503, 505, 506, 507, 508, 509, 510, 511, 512,   513,   514,   515,   516,   517, 518, 519, 520, 522, 523, 524, 525,
    526, 527, 528, 530, 531, 590, 591, 592, 32835, 32836, 32837, 32838, 57344,
};

// An id without an entry comes back from FindString as an empty text, so the first loop catches
// missing entries as well as blank ones. The second loop also reaches entries that kUsedIds does
// not name. An id the program newly shows is covered by the first loop only once it is added to
// that list.
TEST(StringTable, EveryUsedIdHasBothTexts) {
  for (unsigned id : kUsedIds) {
    EXPECT_FALSE(resources::FindString(id, Language::English).empty()) << "no English text for " << id;
    EXPECT_FALSE(resources::FindString(id, Language::Chinese).empty()) << "no Chinese text for " << id;
  }
  for (const resources::StringEntry& entry : resources::StringTable()) {
    EXPECT_FALSE(entry.english.empty()) << entry.id;
    EXPECT_FALSE(entry.chinese.empty()) << entry.id;
    // Conversion to a code page that lacks a character commonly leaves an ASCII "?" in its place.
    // A Chinese text that asks something therefore needs the full-width mark, U+FF1F, to pass.
    EXPECT_EQ(entry.chinese.find(L'?'), std::wstring_view::npos) << "a Chinese text lost its characters: " << entry.id;
  }
}

TEST(StringTable, TextsOthersDependOn) {
  struct Case {
    unsigned id;
    Language language;
    const wchar_t* text;
  };
  const Case cases[] = {
      {503, Language::English, L"Disconnect from the server, please log in again!"},
      {528, Language::English, L"The window counts of one screen: "},
      {526, Language::Chinese, L"已有程序正在执行!\n\n"},
      // The controller names its default modal group so; the modal viewer compares with this text.
      {166, Language::Chinese, L"默认分组"},
      {107, Language::Chinese, L"端口"},
      {189, Language::Chinese, L"删除用户资料失败！"},
      {147, Language::Chinese, L"管理员"},
      {150, Language::Chinese, L"字幕调度"},
      {311, Language::Chinese, L"还原"},
      {308, Language::Chinese, L"关闭"},
  };
  for (const Case& c : cases) EXPECT_EQ(resources::FindString(c.id, c.language), c.text) << c.id;
  // 102 is missing from kUsedIds too: an id without an entry yields an empty text, not an error.
  EXPECT_TRUE(resources::FindString(102, Language::English).empty());
  EXPECT_TRUE(resources::FindString(0, Language::Chinese).empty());
}

// Setting 1 comes first so that the later 0 has a change to make, whatever language was in force
// before the test.
TEST(StringTable, LanguageSettingChoosesTheTexts) {
  resources::ApplyLanguageSetting(1);
  EXPECT_EQ(LoadResString(151), L"主屏");
  resources::ApplyLanguageSetting(0);
  EXPECT_EQ(LoadResString(151), L"Main screen");
  EXPECT_EQ(LoadResString(9999), L"");
  // Any other value keeps the language in force.
  resources::ApplyLanguageSetting(2);
  EXPECT_EQ(LoadResString(151), L"Main screen");
}

TEST(InterfaceTexts, WindowsTextsFollowTheLanguage) {
  for (const resources::InterfaceText& text : resources::InterfaceTexts()) {
    EXPECT_FALSE(text.chinese.empty()) << "no Chinese text for " << platform::WideToUtf8(text.english);
  }
  resources::ApplyLanguageSetting(1);
  // The English text is itself the key, matched exactly; a text without an entry comes back
  // unchanged, so it still shows in English.
  EXPECT_EQ(resources::InLanguage(L"Login"), L"登录");
  EXPECT_EQ(resources::InLanguage(L"Host IP:"), L"主机IP：");
  EXPECT_EQ(resources::InLanguage(L"No such text"), L"No such text") << "shown as written";
  EXPECT_EQ(resources::InLanguage(L"login"), L"login") << "letter case counts";
  resources::ApplyLanguageSetting(0);
  EXPECT_EQ(resources::InLanguage(L"Login"), L"Login");
}

TEST(StringTable, SessionLanguageComesFromTheLocale) {
  // These three take precedence over LANG in the usual locale lookup, so a value from the
  // developer's own session would decide the result.
  ScopedEnv language("LANGUAGE", nullptr);
  ScopedEnv all("LC_ALL", nullptr);
  ScopedEnv messages("LC_MESSAGES", nullptr);
  {
    // The block ends this override before the next LANG is set, so the two never overlap.
    ScopedEnv lang("LANG", "zh_CN.UTF-8");
    EXPECT_EQ(resources::SystemLanguage(), Language::Chinese);
  }
  ScopedEnv lang("LANG", "de_DE.UTF-8");
  EXPECT_EQ(resources::SystemLanguage(), Language::English);
}

}  // namespace
