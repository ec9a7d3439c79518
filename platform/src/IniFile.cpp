/*
 * Splits an INI file into lines and keeps each one twice: as the raw bytes it came with and as the
 * decoded name and value that lookups compare. Parse feeds each line to ParseLine, and Serialize
 * joins the raw bytes again, so untouched lines come back byte for byte. Set builds a line as wide
 * text, encodes it and sends it back through ParseLine, which keeps both forms in agreement. The
 * free functions at the end hold no state between calls: reads load the file and look up, writes
 * go through RewriteIni, which loads, changes and saves.
 */
#include "platform/IniFile.h"

#include <cerrno>
#include <cstdint>

#include "platform/FileIo.h"
#include "platform/TextCodec.h"

namespace platform {
namespace {

constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::size_t npos = static_cast<std::size_t>(-1);

// CR and LF count as blanks because ParseLine decodes a line together with its line end and relies
// on Trim to drop it.
bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f'; }

std::wstring_view Trim(std::wstring_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Folds A to Z only, whatever the locale; letters outside ASCII must match exactly.
wchar_t FoldCase(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

bool SameName(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

bool HasLineBreak(std::wstring_view text) { return text.find_first_of(L"\r\n") != std::wstring_view::npos; }

}  // namespace

// Unsigned arithmetic makes overflow wrap instead of being undefined: "4294967295" fills all 32
// bits and is returned as -1, "4294967297" as 1. "12abc" gives 12, and "- 5" gives 0 because the
// blank after the sign already ends the digits.
int ParseIniInt(std::wstring_view text) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == L'-' || text.front() == L'+')) {
    negative = text.front() == L'-';
    text.remove_prefix(1);
  }
  std::uint32_t value = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') break;
    value = value * 10u + static_cast<std::uint32_t>(c - L'0');
  }
  // Negation stays unsigned too: "-5" becomes 0 - 5 = 4294967291, which the cast turns into -5.
  if (negative) value = 0u - value;
  return static_cast<int>(value);
}

// --- parsing and writing lines ----------------------------------------------

IniDocument::Line IniDocument::ParseLine(std::string raw) const {
  Line line;
  // Decoding has to come before the move below, which takes the bytes out of `raw`.
  std::wstring text = encoding_ == IniEncoding::Utf16Le ? Utf16LeToWide(raw)
                      : encoding_ == IniEncoding::Utf8  ? Utf8ToWide(raw)
                                                        : AnsiToWide(raw);
  line.raw = std::move(raw);
  std::wstring_view trimmed = Trim(text);
  // Blank lines and comments stay LineKind::Other: they keep their bytes for Serialize but no
  // lookup matches them.
  if (trimmed.empty() || trimmed.front() == L';') return line;
  if (trimmed.front() == L'[') {
    std::wstring_view name = trimmed.substr(1);
    // The last "]" closes the name, so "[a]b] x" names "a]b"; without any "]" the rest of the line
    // is the name.
    auto close = name.rfind(L']');
    if (close != std::wstring_view::npos) name = name.substr(0, close);
    line.kind = LineKind::Section;
    line.name = Trim(name);
    return line;
  }
  // Without "=", `equals` is npos and the whole line becomes a key with an empty value. A line
  // such as "=x" has no name and stays Other.
  auto equals = trimmed.find(L'=');
  std::wstring_view name = Trim(trimmed.substr(0, equals));
  if (name.empty()) return line;
  line.kind = LineKind::Key;
  line.name = name;
  if (equals != std::wstring_view::npos) {
    std::wstring_view value = Trim(trimmed.substr(equals + 1));
    // The size test keeps a lone quote from matching itself as a pair. Blanks inside the quotes
    // survive, since trimming was done before they are removed.
    if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') && value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
    line.value = value;
  }
  return line;
}

std::string IniDocument::Encode(std::wstring_view text) const {
  switch (encoding_) {
    case IniEncoding::Utf16Le:
      return WideToUtf16Le(text);
    case IniEncoding::Utf8:
      return WideToUtf8(text);
    case IniEncoding::Ansi:
      break;
  }
  return WideToAnsi(text);
}

// Works on the raw bytes, as the decoded name and value no longer hold the line end. In UTF-16LE a
// CR LF is 0D 00 0A 00, so each character is checked with its zero high byte. An odd length means
// the line was cut inside a character and has no line end.
std::wstring_view IniDocument::LineEndOf(const Line& line) const {
  const std::string& raw = line.raw;
  const std::size_t unit = encoding_ == IniEncoding::Utf16Le ? 2 : 1;
  if (raw.size() < unit || raw.size() % unit || raw[raw.size() - unit] != '\n' || (unit == 2 && raw.back() != '\0')) {
    return L"";
  }
  const bool cr = raw.size() >= 2 * unit && raw[raw.size() - 2 * unit] == '\r' &&
                  (unit == 1 || raw[raw.size() - unit - 1] == '\0');
  return cr ? L"\r\n" : L"\n";
}

// Called before a line is placed after this one; without it an unfinished last line would run
// together with the new text.
void IniDocument::EnsureLineEnd(Line& line) const {
  if (!LineEndOf(line).empty()) return;
  // Half a UTF-16 character cannot stay in front of the break.
  if (encoding_ == IniEncoding::Utf16Le && line.raw.size() % 2) line.raw.pop_back();
  // `lineEnd_` is held as single bytes, so it passes through Encode to become two-byte characters
  // in a UTF-16 file.
  line.raw += Encode(Utf8ToWide(lineEnd_));
}

// Changes only how later text is encoded and which mark Serialize puts in front; the raw bytes of
// lines already present are not converted, hence the need for an empty document.
void IniDocument::SetEncoding(IniEncoding encoding, ByteOrderMark mark) {
  encoding_ = encoding;
  mark_ = mark == ByteOrderMark::kOmitted    ? ""
          : encoding == IniEncoding::Utf16Le ? kUtf16LeMark
          : encoding == IniEncoding::Utf8    ? kUtf8Mark
                                             : "";
}

IniDocument IniDocument::Parse(std::string_view bytes) {
  IniDocument doc;
  if (bytes.substr(0, kUtf16LeMark.size()) == kUtf16LeMark) {
    doc.SetEncoding(IniEncoding::Utf16Le);
  } else if (bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark) {
    doc.SetEncoding(IniEncoding::Utf8);
  }
  const std::size_t unit = doc.encoding_ == IniEncoding::Utf16Le ? 2 : 1;
  std::size_t start = doc.mark_.size();
  bool lineEndKnown = false;
  // Steps in whole characters from just behind the mark. In UTF-16 a 0A byte alone proves nothing:
  // U+010A is stored as 0A 01, so the second byte must be zero as well.
  for (std::size_t i = start; i + unit <= bytes.size(); i += unit) {
    if (bytes[i] != '\n' || (unit == 2 && bytes[i + 1] != '\0')) continue;
    doc.lines_.push_back(doc.ParseLine(std::string(bytes.substr(start, i + unit - start))));
    if (!lineEndKnown) {
      // New lines follow the file's own line ends.
      doc.lineEnd_ = WideToUtf8(doc.LineEndOf(doc.lines_.back()));
      lineEndKnown = true;
    }
    start = i + unit;
  }
  // What follows the last line break, even an odd byte, is kept as an unfinished line. A file that
  // ends in a line break gets no extra empty line.
  if (start < bytes.size()) doc.lines_.push_back(doc.ParseLine(std::string(bytes.substr(start))));
  return doc;
}

IniDocument IniDocument::Load(const std::filesystem::path& file, LoadResult* result) {
  std::string bytes;
  const int error = ReadFileBytes(file, bytes);
  // Every failure yields an empty document, so only `result` tells a file that is absent from one
  // that exists but could not be read. ENOTDIR counts as absent: a part of the path is not a
  // folder.
  if (result) {
    *result = error == 0                             ? LoadResult::Loaded
              : (error == ENOENT || error == ENOTDIR) ? LoadResult::Missing
                                                     : LoadResult::Unreadable;
  }
  return error == 0 ? Parse(bytes) : IniDocument();
}

std::string IniDocument::Serialize() const {
  std::string out = mark_;
  for (const Line& line : lines_) out += line.raw;
  return out;
}

bool IniDocument::Save(const std::filesystem::path& file, std::optional<unsigned> mode) const {
  return ReplaceFile(file, Serialize(), mode);
}

// --- lookup and change --------------------------------------------------------

std::size_t IniDocument::FindSection(std::wstring_view section) const {
  // Stored names were trimmed by ParseLine, so the argument is trimmed to match. With duplicate
  // sections the first one wins.
  section = Trim(section);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind == LineKind::Section && SameName(lines_[i].name, section)) return i;
  }
  return npos;
}

std::size_t IniDocument::SectionEnd(std::size_t header) const {
  std::size_t i = header + 1;
  while (i < lines_.size() && lines_[i].kind != LineKind::Section) ++i;
  return i;
}

// Searches this one section only: a key that stands just in a later section of the same name is
// not found.
std::size_t IniDocument::FindKey(std::size_t header, std::wstring_view key) const {
  key = Trim(key);
  const std::size_t end = SectionEnd(header);
  for (std::size_t i = header + 1; i < end; ++i) {
    if (lines_[i].kind == LineKind::Key && SameName(lines_[i].name, key)) return i;
  }
  return npos;
}

std::optional<std::wstring> IniDocument::Find(std::wstring_view section, std::wstring_view key) const {
  const std::size_t header = FindSection(section);
  if (header == npos) return std::nullopt;
  const std::size_t at = FindKey(header, key);
  if (at == npos) return std::nullopt;
  return lines_[at].value;
}

bool IniDocument::Set(std::wstring_view section, std::wstring_view key, std::wstring_view value) {
  section = Trim(section);
  key = Trim(key);
  // All checks come before the first change, so a refusal leaves the document as it was. An empty
  // value is accepted.
  if (section.empty() || key.empty() || HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value) ||
      key.find(L'=') != std::wstring_view::npos || section.find(L']') != std::wstring_view::npos) {
    return false;
  }
  const std::wstring lineEnd = Utf8ToWide(lineEnd_);
  std::size_t header = FindSection(section);
  if (header == npos) {
    // The file's last line may lack a line end, and the new header must start on a line of its
    // own.
    if (!lines_.empty()) EnsureLineEnd(lines_.back());
    std::wstring text = L"[";
    text.append(section).append(L"]").append(lineEnd);
    lines_.push_back(ParseLine(Encode(text)));
    header = lines_.size() - 1;
  }
  const std::size_t at = FindKey(header, key);
  if (at != npos) {
    // The key keeps its spelling and its line its own ending.
    std::wstring text = lines_[at].name;
    // LineEndOf may give "" here, so an unfinished last line stays unfinished.
    text.append(L"=").append(value).append(LineEndOf(lines_[at]));
    lines_[at] = ParseLine(Encode(text));
    return true;
  }
  // Goes behind the last key, not at the section's end, so blank lines before the next header stay
  // there. With the header at 4, keys at 5 and 7 and a blank line at 8, the new key takes 8 and
  // the blank line moves to 9. A section without keys gets it right below the header.
  std::size_t insertAt = header + 1;
  const std::size_t end = SectionEnd(header);
  for (std::size_t i = header + 1; i < end; ++i) {
    if (lines_[i].kind == LineKind::Key) insertAt = i + 1;
  }
  EnsureLineEnd(lines_[insertAt - 1]);
  std::wstring text(key);
  text.append(L"=").append(value).append(lineEnd);
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), ParseLine(Encode(text)));
  return true;
}

// Erases the first match only; a later duplicate in the section becomes the one Find returns.
bool IniDocument::RemoveKey(std::wstring_view section, std::wstring_view key) {
  const std::size_t header = FindSection(section);
  if (header == npos) return false;
  const std::size_t at = FindKey(header, key);
  if (at == npos) return false;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(at));
  return true;
}

bool IniDocument::RemoveSection(std::wstring_view section) {
  const std::size_t header = FindSection(section);
  if (header == npos) return false;
  // Takes everything up to the next header along, comments and blank lines included.
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(header),
               lines_.begin() + static_cast<std::ptrdiff_t>(SectionEnd(header)));
  return true;
}

std::vector<std::wstring> IniDocument::SectionNames() const {
  std::vector<std::wstring> names;
  for (const Line& line : lines_) {
    if (line.kind == LineKind::Section) names.push_back(line.name);
  }
  return names;
}

// --- the private-profile functions -----------------------------------------------

int ReadIniInt(const std::filesystem::path& file, std::wstring_view section, std::wstring_view key,
               int defaultValue) {
  auto value = IniDocument::Load(file).Find(section, key);
  // An empty value gives the default, but text without leading digits does not: it reads as 0.
  if (!value || value->empty()) return defaultValue;
  return ParseIniInt(*value);
}

std::wstring ReadIniString(const std::filesystem::path& file, std::wstring_view section, std::wstring_view key,
                           std::wstring_view defaultValue, std::size_t bufferChars) {
  auto value = IniDocument::Load(file).Find(section, key);
  // Unlike in ReadIniInt, a key that is present with an empty value gives the empty text, not the
  // default.
  std::wstring text = value ? std::move(*value) : std::wstring(defaultValue);
  // Zero is handled first because bufferChars - 1 would wrap around. The limit leaves room for a
  // terminator and applies to the default too: with 5, "abcdef" becomes "abcd".
  if (bufferChars == 0) return {};
  if (bufferChars != kWholeValue && text.size() > bufferChars - 1) text.resize(bufferChars - 1);
  return text;
}

std::vector<std::wstring> ReadIniSectionNames(const std::filesystem::path& file) {
  return IniDocument::Load(file).SectionNames();
}

namespace {

// Loads, changes and saves; a file that exists but cannot be read is never replaced.
template <typename Change>
bool RewriteIni(const std::filesystem::path& file, Change change) {
  IniDocument::LoadResult result;
  IniDocument doc = IniDocument::Load(file, &result);
  // Load returned an empty document in this case, and saving it would wipe the file's contents. A
  // missing file passes and is created by Save.
  if (result == IniDocument::LoadResult::Unreadable) return false;
  // A refused change ends here, with the file on disk untouched.
  if (!change(doc)) return false;
  return doc.Save(file);
}

}  // namespace

bool WriteIniString(const std::filesystem::path& file, std::wstring_view section, std::wstring_view key,
                    std::wstring_view value) {
  return RewriteIni(file, [&](IniDocument& doc) { return doc.Set(section, key, value); });
}

bool WriteIniInt(const std::filesystem::path& file, std::wstring_view section, std::wstring_view key, int value) {
  return WriteIniString(file, section, key, std::to_wstring(value));
}

bool DeleteIniKey(const std::filesystem::path& file, std::wstring_view section, std::wstring_view key) {
  return RewriteIni(file, [&](IniDocument& doc) {
    // The result is dropped on purpose: a key that was not there counts as deleted, so false means
    // only that reading or saving failed.
    doc.RemoveKey(section, key);
    return true;
  });
}

bool DeleteIniSection(const std::filesystem::path& file, std::wstring_view section) {
  return RewriteIni(file, [&](IniDocument& doc) {
    doc.RemoveSection(section);
    return true;
  });
}

}  // namespace platform
