// The INI files that keep wall shapes (the layout files of saved layouts and
// the background set file), read once and looked up key by key with the
// defaults of their tables, and the text form of a shape's real rectangle.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "HStrokeWindow.h"
#include "ShapeGeometry.h"
#include "platform/IniFile.h"

class ShapeIniFile {
 public:
  enum class Texts {
    kAsWritten,
    // A file whose bytes pass the UTF-8 test is UTF-8 with its name and
    // address texts percent-encoded (DecodedText); any other file is read as
    // written, in the ANSI code page unless its byte-order mark says otherwise.
    kPercentEncodedWhenUtf8,
  };

  // A missing or unreadable file reads as empty: every key gives its default.
  ShapeIniFile(const std::filesystem::path& file, Texts texts);

  // Section names in file order, however many there are.
  std::vector<std::wstring> SectionNames() const { return doc_.SectionNames(); }
  // The default when the key is missing or its value empty.
  int Int(std::wstring_view section, std::wstring_view key, int defaultValue) const;
  // At most `maxChars` characters of the value, or the default when missing.
  std::wstring Text(std::wstring_view section, std::wstring_view key, std::wstring_view defaultValue,
                    std::size_t maxChars) const;
  // Text, percent-decoded as UTF-8 first when the file passed the UTF-8 test.
  std::wstring DecodedText(std::wstring_view section, std::wstring_view key, std::wstring_view defaultValue,
                           std::size_t maxChars) const;
  // "left top right bottom" (default "0 0 800 600"), each value kept in the
  // shapes' coordinate range; values missing at the end count 0.
  ShapeRect Rect(std::wstring_view section, std::wstring_view key) const;

 private:
  platform::IniDocument doc_;
  bool percentEncoded_ = false;
};

// A shape read from such a file stands where its real rectangle says: the
// rectangle and the shape's two defining points (left, top), (right, bottom).
void PlaceShape(HStrokeWindow& shape, const ShapeRect& rect);
// "%d %d %d %d" of left, top, right, bottom.
std::wstring RealRectText(const ShapeRect& rect);
// What ShapeIniFile::Rect reads from such a text.
ShapeRect ParseRealRect(std::wstring_view text);
// A text as UTF-8, percent-encoded as file names to the controller are.
std::wstring PercentEncodedText(std::wstring_view text);
