// A file name in a folder of the data folder: the one form in which a name
// becomes part of a local path. Names come from the controller (modals,
// captions, background pictures), from files it sent (layouts, background
// sets) and from the operator; none may lead out of its folder, so a
// DataFileName is made only by the check (Checked) or by the program from
// pieces of its own source, which the compiler checks. Every builder of a
// data-folder path takes one (DataFolder.h), so no caller can forget the check.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// A character that never stands in a file name of the data folder: a path
// separator ("/", and "\" of the controller's paths) or a control character
// (C0, DEL, C1), as a line break would split the line a name is logged or
// stored in.
constexpr bool IsForbiddenInFileName(wchar_t c) {
  return c == L'/' || c == L'\\' || c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// A piece of a file name written in the program's source ("ziv.ini", "_left",
// ".jpg"), checked when compiled: not empty, not dots alone, no forbidden
// character. A literal that fails does not compile.
class FileNamePiece {
 public:
  consteval FileNamePiece(const wchar_t* text) : text_(text) {
    bool onlyDots = true;
    for (wchar_t c : text_) {
      if (IsForbiddenInFileName(c)) throw "a file name piece holds a separator or control character";
      onlyDots = onlyDots && c == L'.';
    }
    if (onlyDots) throw "a file name piece is empty or dots alone";
  }
  constexpr std::wstring_view Text() const { return text_; }

 private:
  std::wstring_view text_;
};

class DataFileName {
 public:
  // `name` as a file name when it is a safe one: not empty, not ".", no ".."
  // anywhere in it, no forbidden character. Any other character stays as it is
  // (a Chinese name is a file name of the same characters).
  static std::optional<DataFileName> Checked(std::wstring_view name);

  // A name of the program's own ("ziv.ini"), or the start of one ("Background_").
  explicit DataFileName(FileNamePiece name);

  // The name followed by a piece of the program's own (a suffix, an extension)
  // or by a number: still one file name, which no separator divides and which
  // is never "." or "..", as the name was not.
  DataFileName operator+(FileNamePiece ending) const;
  DataFileName operator+(int number) const;

  const std::wstring& Text() const { return text_; }
  bool operator==(const DataFileName&) const = default;

 private:
  struct Made {};
  DataFileName(Made, std::wstring text) : text_(std::move(text)) {}

  std::wstring text_;
};
