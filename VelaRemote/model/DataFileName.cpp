/*
 * Checks names from outside and appends the program's own pieces or numbers to them; the
 * constructor taking Made tests nothing, so its callers answer for the text.
 */
#include "DataFileName.h"

#include <algorithm>

std::optional<DataFileName> DataFileName::Checked(std::wstring_view name) {
  // "a..b" is refused too, while "a.b" passes.
  if (name.empty() || name == L"." || name.find(L"..") != std::wstring_view::npos ||
      std::any_of(name.begin(), name.end(), IsForbiddenInFileName)) {
    return std::nullopt;
  }
  return DataFileName(Made{}, std::wstring(name));
}

DataFileName::DataFileName(FileNamePiece name) : text_(name.Text()) {}

DataFileName DataFileName::operator+(FileNamePiece ending) const {
  std::wstring text = text_;
  text += ending.Text();
  return DataFileName(Made{}, std::move(text));
}

DataFileName DataFileName::operator+(int number) const { return DataFileName(Made{}, text_ + std::to_wstring(number)); }
