#include "StringCodec.h"

#include <gtest/gtest.h>

#include "platform/TextCodec.h"

namespace {

class StringCodecTest : public ::testing::Test {
 protected:
  void TearDown() override { platform::SetAnsiCodePage(""); }
  CStringCodec codec;
};

const std::string kZhongGbk = "\xD6\xD0";        // 中 in the Chinese ANSI page
const std::string kZhongUtf8 = "\xE4\xB8\xAD";

TEST_F(StringCodecTest, UrlEncode) {
  ASSERT_TRUE(platform::SetAnsiCodePage("CP936"));
  struct Case {
    std::string ansi;
    std::string encoded;
  };
  const Case cases[] = {
      {"a b", "a+b"},
      {"Caption/x", "Caption%2Fx"},
      {"AZaz09", "AZaz09"},
      {"a-b_c.d~", "a%2Db%5Fc%2Ed%7E"},
      {"tab\there", "tab+here"},
      {kZhongGbk + "1", "%E4%B8%AD1"},
      {std::string("cut\0here", 8), "cut"},  // the text ends at its NUL
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(codec.UrlEncode(c.ansi), c.encoded) << c.ansi;
}

TEST_F(StringCodecTest, UrlDecode) {
  struct Case {
    std::string text;
    std::string decoded;
  };
  const Case cases[] = {
      {"%2f", "/"},
      {"%2F", "/"},
      {"a+b", "a b"},
      {"%E4%B8%AD", kZhongUtf8},
      {"100%", "100%"},      // a trailing "%" is kept
      {"ab%4", "ab%4"},      // so is one with a single character after it
      {"%", "%"},
      {"%zz", "\xEF"},       // not hex: 255 each, (255 x 16 + 255) kept to 8 bits
      {"%4z", "\x3F"},
      {"%%41", "\xF4" "1"},  // "%%4": 255 x 16 + 4
      {"plain", "plain"},
  };
  for (const Case& c : cases) EXPECT_EQ(codec.UrlDecode(c.text), c.decoded) << c.text;
}

TEST_F(StringCodecTest, RoundTripsThroughTheControllersEncoding) {
  struct Case {
    const char* page;
    std::string ansi;
  };
  const Case cases[] = {
      {"CP936", kZhongGbk + "\xCE\xC4 modal+1/2%"},  // 中文
      {"CP936", "\xB4\xF3\xC3\xC5\xC9\xE3\xCF\xF1\xBB\xFA"},  // 大门摄像机
      {"CP1252", "caf\xE9 r\xE9sum\xE9"},
      {"UTF-8", "\xE5\xAD\x97\xE5\xB9\x95 \xF0\x9F\x98\x80"},  // four-byte characters too
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(platform::SetAnsiCodePage(c.page));
    const std::string encoded = codec.UrlEncode(c.ansi);
    EXPECT_EQ(encoded.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789%+"),
              std::string::npos);
    EXPECT_EQ(codec.UrlDecodeToAnsi(encoded), c.ansi) << c.page;
    // Every cut of the encoded text decodes without reading past its end.
    for (std::size_t cut = 0; cut <= encoded.size(); ++cut) {
      std::string truncated = encoded.substr(0, cut);
      std::string decoded = codec.UrlDecode(truncated);
      EXPECT_LE(decoded.size(), truncated.size());
      codec.UrlDecodeToAnsi(truncated);
    }
  }
}

TEST_F(StringCodecTest, CodePageConversionsTakeWholeCharactersOnly) {
  ASSERT_TRUE(platform::SetAnsiCodePage("CP936"));
  EXPECT_EQ(codec.AnsiToUtf8(kZhongGbk + "a"), kZhongUtf8 + "a");
  EXPECT_EQ(codec.Utf8ToAnsi(kZhongUtf8 + "a"), kZhongGbk + "a");
  // "é" is in the Chinese page as A8 A6; it is U+00E9, two bytes of UTF-8, not an overlong three.
  EXPECT_EQ(codec.AnsiToUtf8("\xA8\xA6"), "\xC3\xA9");
  EXPECT_EQ(codec.Utf8ToAnsi("\xC3\xA9"), "\xA8\xA6");
  // Input cut inside a character: never read past the end, the stump becomes one replacement.
  EXPECT_EQ(codec.Utf8ToAnsi("a\xE4\xB8"), "a??");
  EXPECT_EQ(codec.Utf8ToAnsi("\xE4"), "?");
  EXPECT_EQ(codec.AnsiToUtf8("a\xD6"), "a\xEF\xBF\xBD");
  EXPECT_EQ(codec.Utf8ToAnsi("\xF0\x9F\x98\x80"), "?") << "a character the page lacks";
  EXPECT_EQ(codec.Utf8ToAnsi(std::string("ab\0cd", 5)), "ab");

  ASSERT_TRUE(platform::SetAnsiCodePage("CP1252"));
  EXPECT_EQ(codec.AnsiToUtf8("caf\xE9"), "caf\xC3\xA9") << "a single-byte page keeps every byte a character";
}

}  // namespace
