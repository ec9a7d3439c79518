// What every configuration dialog does with what the user typed before it
// goes on: texts put into the fixed ANSI fields of the controller's records
// (a text too long for its field is refused with a message naming the field,
// never cut or sent empty), the entry a combo box's string selection finds,
// names cleaned of blanks, typed numbers, and the controller's word for a
// refusal. Messages go through the shell services, so tests script them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "LibraryRecords.h"

// Tells the user that the text of the field labelled `fieldLabel` is longer
// than the `maxBytes` bytes its record holds in the ANSI code page.
void ShowTextTooLong(std::wstring_view fieldLabel, std::size_t maxBytes);

// Puts `text` into the record's field in the ANSI code page. When it does not
// fit with its NUL, the field stays as it was, the user is told which field is
// too long, and the answer is false: callers then send nothing.
template <std::size_t Size>
bool FillField(char (&field)[Size], std::wstring_view text, std::wstring_view fieldLabel) {
  if (SetFieldText(field, text)) return true;
  ShowTextTooLong(fieldLabel, Size - 1);
  return false;
}

// Whether `text` in the ANSI code page fits a field of `Size` bytes with its
// NUL; nothing is shown.
template <std::size_t Size>
bool FitsAnsiField(std::wstring_view text) {
  char field[Size];
  return SetFieldText(field, text);
}

// The same check for a text that goes into a field later: when it does not
// fit, the user is told which field is too long.
template <std::size_t Size>
bool CheckFieldFits(std::wstring_view text, std::wstring_view fieldLabel) {
  char field[Size];
  return FillField(field, text, fieldLabel);
}

// The index of the first entry that begins with `prefix`, letter case ignored,
// as a combo box's string selection finds it (an empty prefix finds the first
// entry); -1 when none does.
int FindEntryStartingWith(const std::vector<std::wstring>& entries, std::wstring_view prefix);

// The text without its blanks (spaces and tabs): names that become file names.
std::wstring RemoveBlanks(std::wstring_view text);

// The value of a number-only field: its digits, 0 when it has none, INT_MAX
// when they exceed an int.
int NumberFieldValue(std::wstring_view text);

// What an IPv4 address box shows of a record's address text: the address, or
// blank (empty) when the text is none.
std::wstring AddressForBox(std::wstring_view recordText);

// The text of an IPv4 address box as the records take it: "0.0.0.0" while
// every field is blank, the dotted text when the box is complete; nothing for
// a box with a gap (a field left blank among filled ones).
std::optional<std::wstring> AddressBoxText(std::wstring_view boxText);
// The same; a box with a gap is refused with string 231 ("Please enter the
// legal IPV4 address.").
std::optional<std::wstring> CheckAddressBox(std::wstring_view boxText);

// The controller's reason for the library's last failure, or the string
// `fallbackId` when the library has no text for it.
std::wstring RefusalText(unsigned fallbackId);

// The text with its first `placeholder` ("{field}" in a string-table text) replaced by `value`.
std::wstring ReplacePlaceholder(std::wstring text, std::wstring_view placeholder, std::wstring_view value);
