// Text conversion between the ANSI code page, UTF-8 and wide text.
//
// On Windows the "ANSI code page" is a property of the system; here it is the
// character set of the locale (LC_ALL, LC_CTYPE, LANG), or whatever
// VELA_CODEPAGE names (for example CP936 or CP1252). Conversions behave as the
// Windows ones do: a character that the target page lacks becomes "?", and an
// invalid input sequence becomes U+FFFD (or "?" in a page without it). A
// conversion into a limited number of bytes is cut before the first character
// that would not fit whole, so no multi-byte character is ever split.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The iconv name of the ANSI code page now in use.
std::string AnsiCodePage();

// Makes `name` the ANSI code page of this process; an empty name goes back to
// VELA_CODEPAGE or the locale. Returns false (and changes nothing) when iconv
// does not know the name.
bool SetAnsiCodePage(const std::string& name);

inline constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);

// Converts `text` from the encoding `from` to the encoding `to` (iconv names;
// "UTF-8" and "UTF-32LE" are handled without iconv). At most `maxBytes` bytes of
// output are produced, cut on a character boundary; `*truncated` (when given) is
// set to whether anything was cut off.
std::string ConvertText(std::string_view text, const std::string& from, const std::string& to,
                        std::size_t maxBytes = kNoLimit, bool* truncated = nullptr);

std::string AnsiToUtf8(std::string_view ansi, std::size_t maxBytes = kNoLimit, bool* truncated = nullptr);
std::string Utf8ToAnsi(std::string_view utf8, std::size_t maxBytes = kNoLimit, bool* truncated = nullptr);

// Whether the ANSI code page carries every character of `text`: converted
// there and back, the text comes back unchanged, with no "?" in place of a
// character the page lacks.
bool AnsiHolds(std::wstring_view text);

// Wide text is UTF-32 in wchar_t on this platform.
std::wstring AnsiToWide(std::string_view ansi);
std::string WideToAnsi(std::wstring_view wide, std::size_t maxBytes = kNoLimit, bool* truncated = nullptr);
std::wstring Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::wstring_view wide, std::size_t maxBytes = kNoLimit, bool* truncated = nullptr);

// UTF-16 little-endian bytes, as Windows keeps "Unicode" text files and as the
// system digests names; characters beyond U+FFFF become surrogate pairs.
std::string WideToUtf16Le(std::wstring_view wide);
// An odd last byte is ignored; an unpaired surrogate becomes U+FFFD.
std::wstring Utf16LeToWide(std::string_view bytes);

// Converts UTF-8 into a caller's fixed field of `fieldSize` bytes in the ANSI
// code page: at most fieldSize - 1 bytes, cut on a character boundary, always
// NUL-terminated; the rest of the field is left as it was. Returns false when
// the text had to be cut (or fieldSize is 0).
bool Utf8ToAnsiField(std::string_view utf8, char* field, std::size_t fieldSize);

// Longest prefix of the UTF-8 `text` of at most `maxBytes` bytes that ends on a
// character boundary.
std::string_view CutUtf8(std::string_view text, std::size_t maxBytes);

}  // namespace platform
