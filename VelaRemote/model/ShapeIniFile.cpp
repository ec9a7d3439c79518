/*
 * Reads an INI file once into a parsed document and answers lookups from it, so later changes on
 * disk are not seen. The constructor decides from the raw bytes whether texts count as
 * percent-encoded, and DecodedText follows that decision for each lookup. Rectangles pass through
 * ParseRealRect, which RealRectText mirrors for writing, and PlaceShape applies one to a shape.
 */
#include "ShapeIniFile.h"

#include <algorithm>
#include <cwchar>

#include "GlobalHelpers.h"
#include "StringCodec.h"
#include "platform/FileIo.h"
#include "platform/TextCodec.h"

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

std::wstring Cut(std::wstring text, std::size_t maxChars) {
  if (text.size() > maxChars) text.resize(maxChars);
  return text;
}

}  // namespace

ShapeIniFile::ShapeIniFile(const std::filesystem::path& file, Texts texts) {
  std::string bytes;
  // Leaves the document empty and percentEncoded_ false, so DecodedText then behaves like Text.
  if (platform::ReadFileBytes(file, bytes) != 0) return;
  percentEncoded_ = texts == Texts::kPercentEncodedWhenUtf8 && IsUtf8Buffer(bytes.data(), bytes.size());
  // Bytes that pass the UTF-8 test are read as UTF-8, whatever the ANSI code
  // page, so that no character is lost on the way to the decoding.
  if (percentEncoded_ && !bytes.starts_with(kUtf8Mark)) bytes.insert(0, kUtf8Mark);
  doc_ = platform::IniDocument::Parse(bytes);
}

int ShapeIniFile::Int(std::wstring_view section, std::wstring_view key, int defaultValue) const {
  const auto value = doc_.Find(section, key);
  // An empty value counts as missing here, whereas Text returns it as an empty string.
  return value && !value->empty() ? platform::ParseIniInt(*value) : defaultValue;
}

std::wstring ShapeIniFile::Text(std::wstring_view section, std::wstring_view key, std::wstring_view defaultValue,
                                std::size_t maxChars) const {
  return Cut(doc_.Find(section, key).value_or(std::wstring(defaultValue)), maxChars);
}

std::wstring ShapeIniFile::DecodedText(std::wstring_view section, std::wstring_view key, std::wstring_view defaultValue,
                                       std::size_t maxChars) const {
  if (!percentEncoded_) return Text(section, key, defaultValue, maxChars);
  // The default goes through the decoding as well, so a percent sign in it is not taken literally.
  const std::wstring text = doc_.Find(section, key).value_or(std::wstring(defaultValue));
  // Cut after the decoding, so that a name comes back whole however long its encoding.
  return Cut(CStringCodec().UrlDecodeToWide(platform::WideToUtf8(text)), maxChars);
}

ShapeRect ShapeIniFile::Rect(std::wstring_view section, std::wstring_view key) const {
  return ParseRealRect(doc_.Find(section, key).value_or(L"0 0 800 600"));
}

void PlaceShape(HStrokeWindow& shape, const ShapeRect& rect) {
  shape.m_rcReal = rect;
  shape.AddPoint({rect.left, rect.top});
  shape.AddPoint({rect.right, rect.bottom});
}

std::wstring RealRectText(const ShapeRect& rect) {
  // Four ints of at most 11 characters, three spaces and the terminator need 48, so 64 holds any
  // rectangle.
  wchar_t text[64];
  std::swprintf(text, std::size(text), L"%d %d %d %d", rect.left, rect.top, rect.right, rect.bottom);
  return text;
}

ShapeRect ParseRealRect(std::wstring_view text) {
  int values[4] = {0, 0, 0, 0};
  const std::wstring copy(text);
  const wchar_t* next = copy.c_str();
  for (int& value : values) {
    wchar_t* end = nullptr;
    const long long number = std::wcstoll(next, &end, 10);
    // Parsing stops at the first thing that is not a number and the rest stay 0: "10 20 x 40"
    // gives 10, 20, 0, 0.
    if (end == next) break;
    // wcstoll saturates on overflow, so even an endless row of digits ends at the coordinate
    // limit.
    value = static_cast<int>(std::clamp<long long>(number, -kCoordinateLimit, kCoordinateLimit));
    next = end;
  }
  return {values[0], values[1], values[2], values[3]};
}

std::wstring PercentEncodedText(std::wstring_view text) {
  return platform::Utf8ToWide(CStringCodec().UrlEncodeUtf8(platform::WideToUtf8(text)));
}
