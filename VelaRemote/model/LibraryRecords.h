// Texts and records crossing to and from the protocol library: the lists it
// allocates (copied before they are freed), the fixed ANSI text fields of its
// records, the 512-byte ANSI buffers in which it takes names, and the text of
// its last failure.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "GlobalHelpers.h"
#include "VelaDll.h"
#include "platform/TextCodec.h"

// A copy of the `count` records of a library list; empty for a null list or a
// count below 1, as a failed query leaves them.
template <class Record>
std::vector<Record> TakeList(const Record* list, int count) {
  std::vector<Record> copy;
  if (list != nullptr && count > 0) copy.assign(list, list + count);
  return copy;
}

// The text of an ANSI field of `size` bytes, up to its NUL or its end.
inline std::wstring FieldText(const char* field, std::size_t size) {
  return platform::AnsiToWide(std::string_view(field, strnlen(field, size)));
}

template <std::size_t Size>
std::wstring FieldText(const char (&field)[Size]) {
  return FieldText(field, Size);
}

// Puts `text` in the ANSI code page into a record's field, the rest of the
// field cleared. False, and the field left as it was, when the text and its NUL
// do not fit.
template <std::size_t Size>
bool SetFieldText(char (&field)[Size], std::wstring_view text) {
  char converted[Size] = {};
  if (!WideToMultiByte(text, converted, static_cast<int>(Size), CP_ACP)) return false;
  std::memcpy(field, converted, Size);
  return true;
}

// A name or password as the library takes it: in the ANSI code page, in 512
// bytes with the NUL. A longer text does not fit and leaves the buffer empty;
// callers then send nothing.
struct AnsiName {
  explicit AnsiName(std::wstring_view text) : fits(SetFieldText(bytes, text)) {}
  char bytes[512] = {};
  bool fits;
};

// The library's text of the last failure (the controller's "Message"); empty
// when the controller answered without one. When the last call got no answer
// in time, that, whatever the library holds of an earlier failure. Asked by a
// command that came in while a call waits, it is why that command's own call
// was not sent: the library's text then belongs to the call still out.
std::wstring LibraryLastError();
// Why the last call failed in the program's own words, for a call the library
// keeps no text for (a file transfer): not sent while another waited, no
// answer in time, or refused.
std::wstring CallFailureReason();
// Why the last call failed, never empty, as a line of the Error tab says it:
// LibraryLastError(), else that the controller refused it without a reason (a
// connection refused, a reply that said only that it failed).
std::wstring LastFailureReason();
