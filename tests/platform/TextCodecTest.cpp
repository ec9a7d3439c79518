#include "platform/TextCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

using namespace platform;

namespace {

// Every test chooses its code page and leaves the process as it found it.
class CodePage : public ::testing::Test {
 protected:
  void TearDown() override { SetAnsiCodePage(""); }
};

std::string Bytes(std::initializer_list<unsigned char> bytes) { return std::string(bytes.begin(), bytes.end()); }

const std::string kChineseUtf8 = "\xE4\xB8\xAD\xE6\x96\x87";  // 中文
const std::string kCafeUtf8 = "caf\xC3\xA9";                 // café

}  // namespace

TEST_F(CodePage, ComesFromVelaCodePageThenTheLocale) {
  setenv("VELA_CODEPAGE", "CP936", 1);
  SetAnsiCodePage("");
  EXPECT_EQ(AnsiCodePage(), "CP936");
  unsetenv("VELA_CODEPAGE");

  std::string savedAll = std::getenv("LC_ALL") ? std::getenv("LC_ALL") : "";
  setenv("LC_ALL", "zh_CN.GBK", 1);
  SetAnsiCodePage("");
  EXPECT_EQ(AnsiCodePage(), "GBK");
  setenv("LC_ALL", "C", 1);
  SetAnsiCodePage("");
  EXPECT_EQ(AnsiCodePage(), "UTF-8") << "a locale without a codeset falls back to UTF-8";
  if (savedAll.empty()) unsetenv("LC_ALL"); else setenv("LC_ALL", savedAll.c_str(), 1);
}

TEST_F(CodePage, UnknownNameIsRefusedAndChangesNothing) {
  ASSERT_TRUE(SetAnsiCodePage("CP1252"));
  EXPECT_FALSE(SetAnsiCodePage("NO-SUCH-PAGE"));
  EXPECT_EQ(AnsiCodePage(), "CP1252");
}

struct ConversionCase {
  const char* page;
  std::string utf8;
  std::string ansi;  // what the page makes of it
};

class AnsiConversion : public CodePage, public ::testing::WithParamInterface<ConversionCase> {};

TEST_P(AnsiConversion, Utf8ToAnsiAndBack) {
  const ConversionCase& c = GetParam();
  ASSERT_TRUE(SetAnsiCodePage(c.page));
  EXPECT_EQ(Utf8ToAnsi(c.utf8), c.ansi);
  if (c.ansi.find('?') == std::string::npos) {
    EXPECT_EQ(AnsiToUtf8(c.ansi), c.utf8);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, AnsiConversion,
    ::testing::Values(ConversionCase{"CP936", kChineseUtf8, Bytes({0xD6, 0xD0, 0xCE, 0xC4})},
                      ConversionCase{"CP936", kCafeUtf8, Bytes({'c', 'a', 'f', 0xA8, 0xA6})},
                      ConversionCase{"CP936", "\xE0\xB8\x81", "?"},  // Thai is not in GBK
                      ConversionCase{"CP1252", kCafeUtf8, Bytes({'c', 'a', 'f', 0xE9})},
                      ConversionCase{"CP1252", kChineseUtf8, "??"},
                      ConversionCase{"CP1252", "\xE2\x82\xAC", Bytes({0x80})},  // the euro sign
                      ConversionCase{"UTF-8", kChineseUtf8, kChineseUtf8},
                      ConversionCase{"CP936", "plain ascii", "plain ascii"}),
    [](const ::testing::TestParamInfo<ConversionCase>& info) {
      std::string page = info.param.page;
      page.erase(std::remove(page.begin(), page.end(), '-'), page.end());
      return page + "_" + std::to_string(info.index);
    });

TEST_F(CodePage, InvalidInputBecomesReplacementNotGarbage) {
  ASSERT_TRUE(SetAnsiCodePage("UTF-8"));
  // A truncated sequence and a stray continuation byte each become U+FFFD.
  EXPECT_EQ(ConvertText("a\xE4\xB8", "UTF-8", "UTF-8"), "a\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(ConvertText("\x80z", "UTF-8", "UTF-8"), "\xEF\xBF\xBDz");
  // An overlong encoding of "/" is not decoded as "/".
  EXPECT_EQ(ConvertText("\xC0\xAF", "UTF-8", "UTF-8").find('/'), std::string::npos);
  ASSERT_TRUE(SetAnsiCodePage("CP936"));
  // A lone lead byte at the end of GBK text.
  EXPECT_EQ(AnsiToUtf8("x\xD6"), "x\xEF\xBF\xBD");
}

TEST_F(CodePage, CutsNeverSplitACharacter) {
  ASSERT_TRUE(SetAnsiCodePage("CP936"));
  struct Cut {
    std::size_t limit;
    std::string expected;
    bool truncated;
  };
  // "中文" is four bytes in CP936: a limit of 3 keeps one whole character.
  for (const Cut& cut : {Cut{4, Bytes({0xD6, 0xD0, 0xCE, 0xC4}), false}, Cut{3, Bytes({0xD6, 0xD0}), true},
                         Cut{2, Bytes({0xD6, 0xD0}), true}, Cut{1, "", true}, Cut{0, "", true}}) {
    bool truncated = false;
    EXPECT_EQ(Utf8ToAnsi(kChineseUtf8, cut.limit, &truncated), cut.expected) << "limit " << cut.limit;
    EXPECT_EQ(truncated, cut.truncated) << "limit " << cut.limit;
  }
  // Into UTF-8: six bytes, a limit of 5 keeps three.
  bool truncated = false;
  EXPECT_EQ(AnsiToUtf8(Bytes({0xD6, 0xD0, 0xCE, 0xC4}), 5, &truncated), "\xE4\xB8\xAD");
  EXPECT_TRUE(truncated);
  EXPECT_EQ(CutUtf8(kChineseUtf8, 5), "\xE4\xB8\xAD");
  EXPECT_EQ(CutUtf8(kChineseUtf8, 6), kChineseUtf8);
}

TEST_F(CodePage, FieldIsBoundedAndTerminated) {
  ASSERT_TRUE(SetAnsiCodePage("CP936"));
  char field[8];
  std::memset(field, 'X', sizeof field);
  // "中文字" is six bytes in CP936; a 5-byte field holds two characters and the NUL.
  char small[5 + 1];
  std::memset(small, 'X', sizeof small);
  EXPECT_FALSE(Utf8ToAnsiField("\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97", small, 5));
  EXPECT_EQ(std::string(small), Bytes({0xD6, 0xD0, 0xCE, 0xC4}));
  EXPECT_EQ(small[5], 'X') << "nothing written past the field";
  EXPECT_TRUE(Utf8ToAnsiField("ab", field, sizeof field));
  EXPECT_STREQ(field, "ab");
  EXPECT_FALSE(Utf8ToAnsiField("ab", field, 0));
}

// A field takes text that passes unchanged straight from the reply: it must
// hold what the conversion gives, cut as the conversion cuts, in every kind
// of code page, for valid and broken UTF-8 alike.
TEST_F(CodePage, FieldHoldsWhatTheConversionGivesOverRandomTexts) {
  // Runs of ASCII longer and shorter than a machine word, characters of two
  // to four bytes, and broken forms: a stray continuation byte, a lead byte
  // cut short, an overlong form, a surrogate.
  const std::string pieces[] = {"a",    "0123456789abcdef", "Name ",    kCafeUtf8,     kChineseUtf8, "\xF0\x9F\x98\x80",
                                "\x80", "\xE4\xB8",         "\xC0\xAF", "\xED\xA0\x80"};
  std::mt19937 random(5);
  for (const char* page : {"UTF-8", "CP936", "ISO-8859-1"}) {
    ASSERT_TRUE(SetAnsiCodePage(page));
    for (int round = 0; round < 300; ++round) {
      std::string text;
      for (int n = static_cast<int>(random() % 8); n > 0; --n) text += pieces[random() % std::size(pieces)];
      // Character by character, broken bytes replaced, whatever could pass unchanged.
      EXPECT_EQ(Utf8ToAnsi(text), WideToAnsi(Utf8ToWide(text))) << page;
      bool cut = false;
      for (std::size_t size = 1; size <= 40; size += 1 + random() % 4) {
        char field[48];
        std::memset(field, 'X', sizeof field);
        const std::string expected = Utf8ToAnsi(text, size - 1, &cut);
        EXPECT_EQ(Utf8ToAnsiField(text, field, size), !cut) << page << " size " << size;
        EXPECT_EQ(std::string(field), expected) << page << " size " << size;
        EXPECT_EQ(field[size], 'X') << "nothing written past the field";
      }
    }
  }
}

TEST_F(CodePage, WideText) {
  ASSERT_TRUE(SetAnsiCodePage("CP936"));
  EXPECT_EQ(AnsiToWide(Bytes({0xD6, 0xD0, 0xCE, 0xC4})), L"\u4E2D\u6587");
  EXPECT_EQ(WideToAnsi(L"\u4E2D\u6587"), Bytes({0xD6, 0xD0, 0xCE, 0xC4}));
  EXPECT_EQ(WideToAnsi(L"\u0E01\u20AC"), "?\x80") << "Thai is missing from CP936, the euro is 0x80";
  EXPECT_EQ(Utf8ToWide(kCafeUtf8), L"caf\u00E9");
  EXPECT_EQ(WideToUtf8(L"caf\u00E9"), kCafeUtf8);
  // A lone surrogate cannot be written as UTF-8.
  EXPECT_EQ(WideToUtf8(std::wstring(1, static_cast<wchar_t>(0xD800))), "\xEF\xBF\xBD");

  // What the page carries whole, and what would come back with "?" in it.
  const std::pair<const wchar_t*, bool> held[] = {
      {L"", true},
      {L"a?b", true},
      {L"\u4E2D\u6587\u20AC", true},
      {L"\u0E01", false},
      {L"a\U0001F600", false},
      {L"\uB9D1\uC740", false},  // Thai, an emoji and Hangul are not in CP936
  };
  for (auto [text, holds] : held) EXPECT_EQ(AnsiHolds(text), holds) << WideToUtf8(text);
  ASSERT_TRUE(SetAnsiCodePage("UTF-8"));
  for (auto [text, holds] : held) EXPECT_TRUE(AnsiHolds(text)) << WideToUtf8(text);
}

namespace {

// UTF-8 as the conversion has always written it, one code point after the
// other, each only when the whole of it fits.
std::string Utf8OneByOne(std::wstring_view wide, std::size_t maxBytes, bool& complete) {
  std::string out;
  complete = true;
  for (wchar_t ch : wide) {
    auto cp = static_cast<char32_t>(ch);
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    std::string piece;
    if (cp < 0x80) {
      piece = {static_cast<char>(cp)};
    } else if (cp < 0x800) {
      piece = {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
    } else if (cp < 0x10000) {
      piece = {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
               static_cast<char>(0x80 | (cp & 0x3F))};
    } else {
      piece = {static_cast<char>(0xF0 | (cp >> 18)), static_cast<char>(0x80 | ((cp >> 12) & 0x3F)),
               static_cast<char>(0x80 | ((cp >> 6) & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
    }
    if (maxBytes != kNoLimit && out.size() + piece.size() > maxBytes) {
      complete = false;
      break;
    }
    out += piece;
  }
  return out;
}

}  // namespace

// Wide text is written straight into the result and cut by taking back the
// character that overran: over random texts it must give what the character
// by character conversion gives, cut at the same character, in every kind of
// page (a character a page lacks is one "?").
TEST_F(CodePage, WideTextCutsWhereCharacterByCharacterConversionCuts) {
  // ASCII, characters of two and three bytes (one that CP936 lacks), one
  // above the BMP, a lone surrogate and values that are no character.
  std::wstring pieces = L"aZ \u00E9\u4E2D\u0E01\u20AC";
  for (unsigned long value : {0x1F600ul, 0xD800ul, 0x110000ul, 0xFFFFFFFFul}) pieces += static_cast<wchar_t>(value);
  std::mt19937 random(11);
  for (const char* page : {"UTF-8", "CP936", "ISO-8859-1", "UTF-32LE"}) {
    ASSERT_TRUE(SetAnsiCodePage(page));
    for (int round = 0; round < 300; ++round) {
      std::wstring text;
      for (int n = static_cast<int>(random() % 40); n > 0; --n) text += pieces[random() % pieces.size()];
      const std::size_t limits[] = {kNoLimit, random() % 12, random() % 80};
      for (std::size_t maxBytes : limits) {
        bool oldComplete = false;
        const std::string utf8 = Utf8OneByOne(text, maxBytes, oldComplete);
        bool cut = true;
        EXPECT_EQ(WideToUtf8(text, maxBytes, &cut), utf8) << page << " limit " << maxBytes;
        EXPECT_EQ(cut, !oldComplete);
        // What was written from wide text reads back to the same bytes: a
        // local path made so is handed on as it is, not through wide text.
        EXPECT_EQ(WideToUtf8(Utf8ToWide(utf8)), utf8);

        std::string ansi;
        bool ansiComplete = true;
        for (wchar_t ch : text) {
          const std::string piece = WideToAnsi(std::wstring(1, ch));
          if (maxBytes != kNoLimit && ansi.size() + piece.size() > maxBytes) {
            ansiComplete = false;
            break;
          }
          ansi += piece;
        }
        EXPECT_EQ(WideToAnsi(text, maxBytes, &cut), ansi) << page << " limit " << maxBytes;
        EXPECT_EQ(cut, !ansiComplete);
      }
    }
  }
}

TEST_F(CodePage, TextsThatNeedNoConversionAreJudgedLikeAnyOther) {
  // Valid UTF-8 comes out as it went in; every sequence the decoder refuses
  // still becomes U+FFFD, however the rest of the text looks.
  const std::string replacement = "\xEF\xBF\xBD";
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {kChineseUtf8 + "abc" + kCafeUtf8, kChineseUtf8 + "abc" + kCafeUtf8},
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},              // above the BMP
      {std::string("a\0b", 3), std::string("a\0b", 3)},
      {"\xED\xA0\x80", replacement + replacement + replacement},  // a surrogate
      {"\xE0\x80\xAF", replacement + replacement + replacement},  // overlong
      {"\xF4\x90\x80\x80", replacement + replacement + replacement + replacement},  // above U+10FFFF
      {"ok\xC3", "ok" + replacement},
  };
  for (const Case& c : cases) EXPECT_EQ(ConvertText(c.in, "UTF-8", "UTF-8"), c.out) << c.in;

  bool truncated = false;
  EXPECT_EQ(ConvertText("abc" + kChineseUtf8, "UTF-8", "UTF-8", 5, &truncated), "abc");
  EXPECT_TRUE(truncated);

  // Plain ASCII is the same bytes in the usual pages, and only there.
  for (const char* page : {"CP936", "CP1252"}) {
    ASSERT_TRUE(SetAnsiCodePage(page));
    EXPECT_EQ(Utf8ToAnsi("Input 1"), "Input 1") << page;
    EXPECT_EQ(AnsiToUtf8("Input 1"), "Input 1") << page;
    EXPECT_EQ(Utf8ToAnsi("Input 1", 3, &truncated), "Inp") << page;
    EXPECT_TRUE(truncated);
  }
  ASSERT_TRUE(SetAnsiCodePage("UTF-16LE"));
  EXPECT_EQ(Utf8ToAnsi("ab"), std::string("a\0b\0", 4));
  EXPECT_EQ(AnsiToUtf8(std::string("a\0b\0", 4)), "ab");
}
