/*
 * Turns text between the ANSI code page, UTF-8 and percent-encoding, keeping no state between
 * calls. Encoding goes from ANSI through UTF-8 to plain ASCII. Decoding first rebuilds the raw
 * bytes and only then reads them as UTF-8, because one character may be spread over several
 * escapes.
 */
#include "StringCodec.h"

#include "platform/PercentEncoding.h"
#include "platform/TextCodec.h"

namespace {

bool IsAsciiAlnum(unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsAsciiSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A character that is no hex digit counts as 255.
unsigned HexValue(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
  return 255;
}

}  // namespace

std::string CStringCodec::AnsiToUtf8(std::string_view ansi) const { return platform::AnsiToUtf8(ansi); }

std::string CStringCodec::Utf8ToAnsi(std::string_view utf8) const {
  std::string ansi = platform::Utf8ToAnsi(utf8);
  ansi.resize(ansi.find('\0') == std::string::npos ? ansi.size() : ansi.find('\0'));
  return ansi;
}

std::string CStringCodec::UrlEncode(std::string_view ansi) const {
  // Without a NUL, find gives npos and substr takes the whole text.
  return UrlEncodeUtf8(AnsiToUtf8(ansi.substr(0, ansi.find('\0'))));
}

std::string CStringCodec::UrlEncodeUtf8(std::string_view utf8) const {
  std::string out;
  // Room for the worst case, in which each byte becomes "%" and two digits.
  out.reserve(utf8.size() * 3);
  for (char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    if (IsAsciiAlnum(c)) {
      out.push_back(ch);
    } else if (IsAsciiSpace(c)) {
      out.push_back('+');
    } else {
      platform::AppendPercentByte(out, c);
    }
  }
  return out;
}

std::string CStringCodec::UrlDecode(std::string_view text) const {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // In "a%4" only two characters are left from the "%" on, so it is copied as it is.
    if (c == '%' && text.size() - i > 2) {
      // "%41" gives 4 x 16 + 1 = 65, an "A"; "%G1" gives 255 x 16 + 1 = 4081, of which 0xF1 is
      // kept.
      out.push_back(static_cast<char>((HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])) & 0xFF));
      i += 2;
    } else if (c == '+') {
      out.push_back(' ');
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string CStringCodec::UrlDecodeToAnsi(std::string_view text) const { return Utf8ToAnsi(UrlDecode(text)); }

std::wstring CStringCodec::UrlDecodeToWide(std::string_view text) const {
  return platform::Utf8ToWide(UrlDecode(text));
}
