#include "platform/TextCodec.h"

#include <iconv.h>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

std::mutex g_codePageMutex;
std::string g_codePage;  // empty until first asked for or after SetAnsiCodePage("")

bool IsUtf8Name(std::string_view name) {
  return name == "UTF-8" || name == "utf-8" || name == "UTF8" || name == "utf8";
}
bool IsUtf32Name(std::string_view name) { return name == "UTF-32LE"; }

// The codeset part of a locale name such as "zh_CN.GBK@mod"; empty when absent.
std::string CodesetOfLocale(const char* locale) {
  if (!locale || !*locale) return {};
  std::string_view name(locale);
  auto dot = name.find('.');
  if (dot == std::string_view::npos) return {};
  auto codeset = name.substr(dot + 1);
  codeset = codeset.substr(0, codeset.find('@'));
  return std::string(codeset);
}

std::string DefaultCodePage() {
  if (const char* page = std::getenv("VELA_CODEPAGE"); page && *page) return page;
  for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(var);
    if (!value || !*value) continue;
    std::string codeset = CodesetOfLocale(value);
    // The first locale variable that is set decides, as in setlocale.
    return codeset.empty() ? std::string("UTF-8") : codeset;
  }
  return "UTF-8";
}

// One iconv descriptor per direction and thread, opened on first use.
class IconvCache {
 public:
  ~IconvCache() {
    for (auto& [key, cd] : descriptors_) iconv_close(cd);
  }
  iconv_t Get(const std::string& from, const std::string& to) {
    auto key = std::make_pair(from, to);
    auto it = descriptors_.find(key);
    if (it != descriptors_.end()) {
      iconv(it->second, nullptr, nullptr, nullptr, nullptr);  // reset shift state
      return it->second;
    }
    iconv_t cd = iconv_open(to.c_str(), from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return cd;
    descriptors_.emplace(key, cd);
    return cd;
  }

 private:
  std::map<std::pair<std::string, std::string>, iconv_t> descriptors_;
};

IconvCache& Cache() {
  thread_local IconvCache cache;
  return cache;
}

// --- decoding into code points -------------------------------------------

// Into code points, or straight into wide text (a log-in turns hundreds of
// paths into wide text).
template <class Text>
Text DecodeUtf8As(std::string_view in) {
  Text out;
  out.reserve(in.size());
  const auto* p = reinterpret_cast<const unsigned char*>(in.data());
  size_t n = in.size(), i = 0;
  while (i < n) {
    unsigned char c = p[i];
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    }
    int extra;
    char32_t cp, min;
    if (c >= 0xC2 && c <= 0xDF) { extra = 1; cp = c & 0x1F; min = 0x80; }
    else if (c >= 0xE0 && c <= 0xEF) { extra = 2; cp = c & 0x0F; min = 0x800; }
    else if (c >= 0xF0 && c <= 0xF4) { extra = 3; cp = c & 0x07; min = 0x10000; }
    else { out.push_back(kReplacement); ++i; continue; }
    bool ok = (n - i) > static_cast<size_t>(extra);
    for (int k = 1; ok && k <= extra; ++k) {
      unsigned char cc = p[i + k];
      if ((cc & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

std::u32string DecodeUtf8(std::string_view in) { return DecodeUtf8As<std::u32string>(in); }

std::u32string DecodeWithIconv(std::string_view in, const std::string& from) {
  std::u32string out;
  iconv_t cd = Cache().Get(from, "UTF-32LE");
  if (cd == reinterpret_cast<iconv_t>(-1)) return DecodeUtf8(in);
  out.reserve(in.size());
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char32_t chunk[256];
  while (srcLeft > 0) {
    char* dst = reinterpret_cast<char*>(chunk);
    size_t dstLeft = sizeof(chunk);
    size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(chunk, (sizeof(chunk) - dstLeft) / sizeof(char32_t));
    if (rc == static_cast<size_t>(-1)) {
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL: one undecodable byte, as Windows replaces it.
      out.push_back(kReplacement);
      ++src;
      --srcLeft;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  return out;
}

std::u32string Decode(std::string_view in, const std::string& from) {
  if (IsUtf8Name(from)) return DecodeUtf8(in);
  if (IsUtf32Name(from)) {
    std::u32string out(in.size() / 4, U'\0');
    std::memcpy(out.data(), in.data(), out.size() * 4);
    return out;
  }
  return DecodeWithIconv(in, from);
}

// --- encoding code points -------------------------------------------------

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Encodes one code point with iconv; a character the page lacks becomes "?".
void AppendWithIconv(std::string& out, iconv_t cd, char32_t cp) {
  char in[4];
  std::memcpy(in, &cp, 4);
  char* src = in;
  size_t srcLeft = 4;
  char buffer[16];
  char* dst = buffer;
  size_t dstLeft = sizeof(buffer);
  size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  if (rc == static_cast<size_t>(-1)) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    out.push_back('?');
    return;
  }
  out.append(buffer, sizeof(buffer) - dstLeft);
}

// Appends code points (or wide characters, taken as code points) to `out`
// while they fit in `maxBytes`; returns false when something was left out.
// Each is written straight into `out` and taken back when it overran: a
// log-in converts thousands of paths and names.
template <class CodePoints>
bool Encode(const CodePoints& cps, const std::string& to, std::size_t maxBytes, std::string& out) {
  const bool utf8 = IsUtf8Name(to);
  const bool utf32 = IsUtf32Name(to);
  iconv_t cd = reinterpret_cast<iconv_t>(-1);
  if (!utf8 && !utf32) {
    cd = Cache().Get("UTF-32LE", to);
    if (cd == reinterpret_cast<iconv_t>(-1)) return Encode(cps, "UTF-8", maxBytes, out);
  }
  for (const auto unit : cps) {
    auto cp = static_cast<char32_t>(unit);
    const std::size_t before = out.size();
    if (utf8) {
      // ASCII, most of every path and name, without a call.
      if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
      } else {
        AppendUtf8(out, cp);
      }
    } else if (utf32) {
      char bytes[4];
      std::memcpy(bytes, &cp, 4);
      out.append(bytes, 4);
    } else {
      if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
      AppendWithIconv(out, cd, cp);
    }
    if (maxBytes != kNoLimit && out.size() > maxBytes) {
      out.resize(before);
      return false;
    }
  }
  return true;
}

// --- texts that need no conversion -----------------------------------------

// The length of the run of ASCII bytes at the start of `text`, eight bytes at
// a time: names in replies run to hundreds of bytes, thousands to a reply.
std::size_t AsciiPrefix(std::string_view text) {
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + i, sizeof word);
    if (word & 0x8080808080808080u) break;
  }
  while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
  return i;
}

bool IsAscii(std::string_view text) { return AsciiPrefix(text) == text.size(); }

// Valid by the rules DecodeUtf8 applies: no stray or missing continuation
// bytes, no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    unsigned char c = p[i];
    if (c < 0x80) {
      i += AsciiPrefix(text.substr(i));
      continue;
    }
    int extra;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (c >= 0xC2 && c <= 0xDF) extra = 1;
    else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      if (c == 0xE0) low = 0xA0;
      if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      if (c == 0xF0) low = 0x90;
      if (c == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (n - i <= static_cast<std::size_t>(extra)) return false;
    if (p[i + 1] < low || p[i + 1] > high) return false;
    for (int k = 2; k <= extra; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return false;
    }
    i += extra + 1;
  }
  return true;
}

// Whether the page writes every ASCII character as that same byte and reads it
// back so, as every ANSI code page does; asked of iconv once per page and thread.
bool KeepsAscii(const std::string& page) {
  if (IsUtf8Name(page)) return true;
  if (IsUtf32Name(page)) return false;
  thread_local std::map<std::string, bool> known;
  auto it = known.find(page);
  if (it != known.end()) return it->second;
  std::u32string cps;
  std::string bytes;
  for (char32_t c = 1; c < 0x80; ++c) {
    cps.push_back(c);
    bytes.push_back(static_cast<char>(c));
  }
  std::string encoded;
  bool keeps = Encode(cps, page, kNoLimit, encoded) && encoded == bytes && Decode(bytes, page) == cps;
  known.emplace(page, keeps);
  return keeps;
}

// Text that reads the same in both encodings: plain ASCII between UTF-8 and a
// page that keeps ASCII, or valid UTF-8 into UTF-8. Names in replies are
// mostly such, and decoding them character by character would cost more than
// parsing the reply.
bool PassesUnchanged(std::string_view text, const std::string& from, const std::string& to) {
  if (IsUtf8Name(from) && IsUtf8Name(to)) return IsValidUtf8(text);
  if (!IsUtf8Name(from) && !IsUtf8Name(to)) return false;
  return IsAscii(text) && KeepsAscii(IsUtf8Name(from) ? to : from);
}

}  // namespace

std::string AnsiCodePage() {
  std::lock_guard lock(g_codePageMutex);
  if (g_codePage.empty()) g_codePage = DefaultCodePage();
  return g_codePage;
}

bool SetAnsiCodePage(const std::string& name) {
  if (!name.empty() && !IsUtf8Name(name)) {
    iconv_t cd = iconv_open("UTF-32LE", name.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    iconv_close(cd);
  }
  std::lock_guard lock(g_codePageMutex);
  g_codePage = name;
  return true;
}

std::string ConvertText(std::string_view text, const std::string& from, const std::string& to,
                        std::size_t maxBytes, bool* truncated) {
  if (PassesUnchanged(text, from, to)) {
    std::string_view kept = CutUtf8(text, maxBytes);
    if (truncated) *truncated = kept.size() < text.size();
    return std::string(kept);
  }
  // Decoded and encoded even from UTF-8 to UTF-8: invalid bytes become U+FFFD as in any other direction.
  std::string out;
  bool complete = Encode(Decode(text, from), to, maxBytes, out);
  if (truncated) *truncated = !complete;
  return out;
}

std::string AnsiToUtf8(std::string_view ansi, std::size_t maxBytes, bool* truncated) {
  return ConvertText(ansi, AnsiCodePage(), "UTF-8", maxBytes, truncated);
}

std::string Utf8ToAnsi(std::string_view utf8, std::size_t maxBytes, bool* truncated) {
  return ConvertText(utf8, "UTF-8", AnsiCodePage(), maxBytes, truncated);
}

bool AnsiHolds(std::wstring_view text) { return AnsiToWide(WideToAnsi(text)) == text; }

std::wstring AnsiToWide(std::string_view ansi) {
  std::u32string cps = Decode(ansi, AnsiCodePage());
  return std::wstring(cps.begin(), cps.end());
}

std::string WideToAnsi(std::wstring_view wide, std::size_t maxBytes, bool* truncated) {
  std::string out;
  bool complete = Encode(wide, AnsiCodePage(), maxBytes, out);
  if (truncated) *truncated = !complete;
  return out;
}

std::wstring Utf8ToWide(std::string_view utf8) { return DecodeUtf8As<std::wstring>(utf8); }

std::string WideToUtf8(std::wstring_view wide, std::size_t maxBytes, bool* truncated) {
  std::string out;
  out.reserve(std::min(wide.size(), maxBytes));
  bool complete = Encode(wide, "UTF-8", maxBytes, out);
  if (truncated) *truncated = !complete;
  return out;
}

std::string WideToUtf16Le(std::wstring_view wide) {
  std::string out;
  out.reserve(wide.size() * 2);
  auto put = [&out](char32_t unit) {
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>((unit >> 8) & 0xFF));
  };
  for (wchar_t ch : wide) {
    auto cp = static_cast<char32_t>(ch);
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x10000) {
      put(cp);
    } else {
      cp -= 0x10000;
      put(0xD800 | (cp >> 10));
      put(0xDC00 | (cp & 0x3FF));
    }
  }
  return out;
}

std::wstring Utf16LeToWide(std::string_view bytes) {
  std::wstring out;
  out.reserve(bytes.size() / 2);
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t units = bytes.size() / 2;
  for (std::size_t i = 0; i < units; ++i) {
    char32_t unit = p[2 * i] | (p[2 * i + 1] << 8);
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units) {
      char32_t low = p[2 * i + 2] | (p[2 * i + 3] << 8);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        out.push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
        ++i;
        continue;
      }
    }
    if (unit >= 0xD800 && unit <= 0xDFFF) unit = kReplacement;
    out.push_back(static_cast<wchar_t>(unit));
  }
  return out;
}

bool Utf8ToAnsiField(std::string_view utf8, char* field, std::size_t fieldSize) {
  if (fieldSize == 0) return false;
  // Text that passes unchanged goes straight into the field: a large reply
  // fills thousands of fields.
  std::string converted;
  std::string_view ansi;
  bool truncated = false;
  if (PassesUnchanged(utf8, "UTF-8", AnsiCodePage())) {
    ansi = CutUtf8(utf8, fieldSize - 1);
    truncated = ansi.size() < utf8.size();
  } else {
    converted = Utf8ToAnsi(utf8, fieldSize - 1, &truncated);
    ansi = converted;
  }
  if (!ansi.empty()) std::memcpy(field, ansi.data(), ansi.size());
  field[ansi.size()] = '\0';
  return !truncated;
}

std::string_view CutUtf8(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  std::size_t end = maxBytes;
  // Step back over continuation bytes to the start of the character that would be split.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

}  // namespace platform
