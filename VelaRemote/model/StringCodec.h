// The byte-string codec between the ANSI code page, UTF-8 and the
// percent-encoding that file names get on their way to the controller.
#pragma once

#include <string>
#include <string_view>

class CStringCodec {
 public:
  // Every character of the ANSI text as UTF-8; a byte the code page cannot
  // decode becomes U+FFFD.
  std::string AnsiToUtf8(std::string_view ansi) const;
  // Every character of the UTF-8 text in the ANSI code page ("?" where the page
  // has none, also for a sequence cut off by the end of the input). The result
  // ends at the first NUL, as the C text it is handed on as.
  std::string Utf8ToAnsi(std::string_view utf8) const;
  // The ANSI text (up to a NUL) as UTF-8 with ASCII letters and digits kept,
  // ASCII white space as "+" and every other byte as "%" and two upper-case
  // hex digits.
  std::string UrlEncode(std::string_view ansi) const;
  // The same of text that is UTF-8 already, so that no character is lost to
  // the ANSI code page on the way.
  std::string UrlEncodeUtf8(std::string_view utf8) const;
  // "%" and two hex digits give their byte (a character that is no hex digit
  // counts as 255, and high x 16 + low is kept to 8 bits); "+" gives a blank.
  // A "%" without two characters after it is kept as it is.
  std::string UrlDecode(std::string_view text) const;
  // Utf8ToAnsi of UrlDecode.
  std::string UrlDecodeToAnsi(std::string_view text) const;
  // UrlDecode, its bytes read as UTF-8 into wide text (a sequence that is no
  // UTF-8 becomes U+FFFD): no character is lost to the ANSI code page. For
  // texts that are drawn or kept in wide text, not sent in ANSI.
  std::wstring UrlDecodeToWide(std::string_view text) const;
};
