// INI files with the behaviour of the Windows private-profile functions, which
// the program's settings, layout and caption files were written for:
// - section and key names compare without regard to (ASCII) case, and a
//   missing file, section or key gives the caller's default;
// - names and values are read with surrounding blanks removed, and a value
//   enclosed in one pair of matching quotes loses them;
// - writing a key changes that one line: every other line, comments included,
//   keeps its bytes, and sections and keys keep their order in the file; a new
//   key goes after the last key of its section, a new section at the end;
// - a file beginning with the UTF-16LE byte-order mark is UTF-16 text (as a
//   "Unicode" INI file on Windows), one beginning with the UTF-8 mark is UTF-8,
//   and any other is in the ANSI code page (TextCodec.h); a new file is ANSI;
// - integers are read as an optional sign and decimal digits with 32-bit
//   wrap-around, so "%u" values come back whole and text reads as 0.
// A write replaces the file through a temporary file and a rename, so a failed
// write never leaves half a file behind.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class IniEncoding { Ansi, Utf8, Utf16Le };

// One INI file in memory, line by line.
class IniDocument {
 public:
  enum class LoadResult { Loaded, Missing, Unreadable };

  // An empty ANSI document with CR LF line ends, as Windows starts a new file.
  IniDocument() = default;

  static IniDocument Parse(std::string_view bytes);
  // A missing file gives an empty document and LoadResult::Missing.
  static IniDocument Load(const std::filesystem::path& file, LoadResult* result = nullptr);

  // The file's bytes: the original bytes of every line not changed since parsing.
  std::string Serialize() const;
  // Replaces `file` atomically. The new file gets `mode` when given, else the
  // mode of the file it replaces, else the default mode of new files.
  bool Save(const std::filesystem::path& file, std::optional<unsigned> mode = std::nullopt) const;

  IniEncoding Encoding() const { return encoding_; }
  // For a document that is still empty: the encoding its file is to be written
  // in, with its byte-order mark unless ANSI or told otherwise. UTF-8 without
  // the mark is for files that readers of the profile functions share, which
  // would take the mark for part of the first line.
  enum class ByteOrderMark { kWritten, kOmitted };
  void SetEncoding(IniEncoding encoding, ByteOrderMark mark = ByteOrderMark::kWritten);

  // The value of the first such key of the first such section.
  std::optional<std::wstring> Find(std::wstring_view section, std::wstring_view key) const;
  // False (and nothing changes) when a name or the value holds a line break,
  // the key holds "=" or the section "]", or a name is empty: such text would
  // change the meaning of the file's other lines.
  bool Set(std::wstring_view section, std::wstring_view key, std::wstring_view value);
  bool RemoveKey(std::wstring_view section, std::wstring_view key);
  bool RemoveSection(std::wstring_view section);

  // Section names in file order.
  std::vector<std::wstring> SectionNames() const;

 private:
  enum class LineKind { Other, Section, Key };
  struct Line {
    std::string raw;  // the line's bytes in the file, with its line end
    LineKind kind = LineKind::Other;
    std::wstring name;
    std::wstring value;
  };

  Line ParseLine(std::string raw) const;
  std::string Encode(std::wstring_view text) const;
  // "\r\n", "\n" or "" (the file's unfinished last line).
  std::wstring_view LineEndOf(const Line& line) const;
  void EnsureLineEnd(Line& line) const;
  // Index of the header of the first section of that name, or npos.
  std::size_t FindSection(std::wstring_view section) const;
  // One past the last line of the section whose header is at `header`.
  std::size_t SectionEnd(std::size_t header) const;
  std::size_t FindKey(std::size_t header, std::wstring_view key) const;

  std::string mark_;  // the byte-order mark the file began with
  std::vector<Line> lines_;
  IniEncoding encoding_ = IniEncoding::Ansi;
  std::string lineEnd_ = "\r\n";
};

inline constexpr std::size_t kWholeValue = static_cast<std::size_t>(-1);

// The private-profile functions: every call reads the whole file, and every
// write reads and replaces it.

// Default when the file, section or key is missing or the value is empty.
int ReadIniInt(const std::filesystem::path& file, std::wstring_view section, std::wstring_view key,
               int defaultValue);
// The value, or the default; at most bufferChars - 1 characters of it, as a
// caller's buffer of that many characters would hold.
std::wstring ReadIniString(const std::filesystem::path& file, std::wstring_view section, std::wstring_view key,
                           std::wstring_view defaultValue, std::size_t bufferChars = kWholeValue);
std::vector<std::wstring> ReadIniSectionNames(const std::filesystem::path& file);

// Creates the file (not its folder) when missing. False when the file cannot
// be read or written, or the text is refused (IniDocument::Set).
bool WriteIniString(const std::filesystem::path& file, std::wstring_view section, std::wstring_view key,
                    std::wstring_view value);
// Written as "%d".
bool WriteIniInt(const std::filesystem::path& file, std::wstring_view section, std::wstring_view key, int value);
bool DeleteIniKey(const std::filesystem::path& file, std::wstring_view section, std::wstring_view key);
bool DeleteIniSection(const std::filesystem::path& file, std::wstring_view section);

// The integer reading of a value: blanks, an optional sign, decimal digits up
// to the first other character, in 32-bit arithmetic that wraps.
int ParseIniInt(std::wstring_view text);

}  // namespace platform
