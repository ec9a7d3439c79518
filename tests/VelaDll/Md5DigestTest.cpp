/*
 * Checks CMd5Digest against known digests and against itself. Most tests go through the Md5
 * helper, which hashes a whole string in one call; one feeds the same bytes in two pieces through
 * AddData and FinishToHex and expects an equal result. The last test puts the text codec in front,
 * since a password must give the same digest whatever code page it was typed in.
 */
#include "Md5Digest.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/TextCodec.h"

namespace {

std::string Md5(const std::string& text) {
  return CMd5Digest::HashToHex(text.data(), static_cast<std::uint32_t>(text.size()));
}

}  // namespace

TEST(Md5Digest, Rfc1321TestSuite) {
  struct Case {
    std::string input;
    const char* digest;
  };
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const Case& c : cases) EXPECT_EQ(Md5(c.input), c.digest) << '"' << c.input << '"';
}

TEST(Md5Digest, LengthsAroundThePaddingBoundary) {
  // Digests of runs of 'a', as md5sum gives them.
  struct Case {
    std::size_t length;
    const char* digest;
  };
  // Padding adds one byte and an 8-byte length: 55 + 1 + 8 fills one 64-byte block exactly, while
  // 56 bytes already need a second.
  const Case cases[] = {
      {55, "ef1772b6dff9a122358552954ad0df65"}, {56, "3b0c8ac703f828b04c6c197006d17218"},
      {63, "b06521f39153d618550606be297466d5"}, {64, "014842d480b571495a4a0363793f7367"},
      {65, "c743a45e0d2e6a95cb859adae0248435"},
  };
  for (const Case& c : cases) EXPECT_EQ(Md5(std::string(c.length, 'a')), c.digest) << c.length << " bytes";
}

TEST(Md5Digest, FedInPiecesEqualsFedWhole) {
  std::string text(1000, '\0');
  // The values wrap at 256 but do not repeat within 256 bytes, so a lost or misplaced piece
  // changes the digest.
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(i * 7 + 3);
  for (std::size_t split : {0u, 1u, 55u, 63u, 64u, 65u, 128u, 999u}) {
    CMd5Digest digest;
    digest.AddData(text.data(), static_cast<std::uint32_t>(split));
    digest.AddData(text.data() + split, static_cast<std::uint32_t>(text.size() - split));
    EXPECT_EQ(digest.FinishToHex(), Md5(text)) << "split at " << split;
  }
}

TEST(Md5Digest, IsAlways32LowerCaseHexDigits) {
  // The digest of "a" begins with byte 0x0c: its leading zero must be written.
  std::string digest = Md5("a");
  ASSERT_EQ(digest.size(), 32u);
  EXPECT_EQ(digest.substr(0, 2), "0c");
  for (char c : Md5("password")) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << c;
}

TEST(Md5Digest, PasswordTypedInAnyCodePageHashesItsUtf8) {
  const std::string cafeUtf8 = "caf\xC3\xA9";
  const std::string expected = Md5(cafeUtf8);
  struct Typed {
    const char* page;
    std::string ansi;
  };
  // The accented letter is one byte in CP1252 and two in CP936, yet both become C3 A9 before
  // hashing.
  for (const Typed& typed : {Typed{"CP1252", "caf\xE9"}, Typed{"CP936", "caf\xA8\xA6"}}) {
    ASSERT_TRUE(platform::SetAnsiCodePage(typed.page));
    EXPECT_EQ(Md5(platform::AnsiToUtf8(typed.ansi)), expected) << typed.page;
  }
  // The code page outlives the test, so it is not left at CP936.
  platform::SetAnsiCodePage("");
}
