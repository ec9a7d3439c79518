// The command envelope every controller command goes through: building and
// rendering the JSON command, parsing and judging the reply, reading reply
// members, the text conversions between the caller's ANSI code page and the
// UTF-8 of the wire, the last-error text, and the lists handed to callers.
#pragma once

#include <json/value.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "FlatReply.h"

namespace vela {

// Wire buffers of the conversions: 1023 and 10239 bytes of UTF-8 at most.
inline constexpr std::size_t kShortTextLimit = 1023;
inline constexpr std::size_t kLongTextLimit = 10239;
inline constexpr std::size_t kLastErrorSize = 1024;

// A failure the caller is told about through the last-error text.
class ReportedFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A caller's text that does not fit the wire buffer. The command is not sent.
class TextTooLong : public ReportedFailure {
 public:
  using ReportedFailure::ReportedFailure;
};

// A reply list larger than any controller holds: it is not allocated.
class ListTooLong : public ReportedFailure {
 public:
  using ReportedFailure::ReportedFailure;
};

// The most memory one list handed to a caller may take.
inline constexpr std::size_t kMaxListBytes = 64u << 20;

// --- text -----------------------------------------------------------------

// ANSI text of a string argument to UTF-8 (at most 1023 bytes). A null pointer
// is the empty text. Throws TextTooLong.
std::string AnsiToUtf8(const char* text);
// The same for the texts of records (at most 10239 bytes).
std::string AnsiToUtf8Long(const char* text);

// The text of a caller's fixed field, read up to its NUL or its end, to UTF-8.
template <std::size_t N>
std::string FieldToUtf8(const char (&field)[N]) {
  std::string bounded(field, strnlen(field, N));
  return AnsiToUtf8Long(bounded.c_str());
}

// UTF-8 reply text into a caller's field: cut on a character boundary, always
// NUL-terminated, never past the field. False when the text had to be cut.
bool Utf8ToAnsi(std::string_view utf8, char* field, std::size_t fieldSize);
template <std::size_t N>
bool Utf8ToAnsi(std::string_view utf8, char (&field)[N]) {
  return Utf8ToAnsi(utf8, field, N);
}

// A value put into a GET query: the ANSI text as UTF-8, percent-encoded.
std::string QueryValue(const char* ansi);
std::string PercentEncode(std::string_view utf8);

// --- commands and replies ---------------------------------------------------

// {"Command": name}
Json::Value NewCommand(const char* name);
// The styled JSON text sent as the body of a POST: members sorted by name,
// tab-indented, non-ASCII text as raw UTF-8, a final newline.
std::string RenderCommand(const Json::Value& command);
// Parses a reply body (up to its first NUL). False when it is not JSON.
bool ParseReply(std::string_view body, Json::Value& reply);

// POSTs the command and parses the reply. False on a transport failure or an
// unparsable reply; neither carries an error text.
bool PostAndParse(const Json::Value& command, Json::Value& reply);
// GETs "/index2.html?Command=" + parameters and parses the reply.
bool GetAndParse(const std::string& parameters, Json::Value& reply);
// The same request, its reply body (up to its first NUL) left unparsed in the
// library's reply buffer: valid until the next request.
bool GetReply(const std::string& parameters, std::string_view& body);

// A POST command whose reply carries nothing but its verdict: true on "Ok",
// otherwise false with the reply's "Message" in `error`.
bool PostSimpleCommand(const Json::Value& command, std::string& error);

// The reply's "Status" is exactly "Ok".
bool IsStatusOk(const Json::Value& reply);
// For the queries that first require a "Status" member at all.
bool HasStatus(const Json::Value& reply);

// Reply members: a member of the wrong type counts as absent.
bool HasMember(const Json::Value& object, const char* name);
int AsInt(const Json::Value& value);  // 0 unless a number (or bool) in int range
int ReadInt(const Json::Value& object, const char* name);
std::string AsText(const Json::Value& value);  // "" unless a string
std::string ReadText(const Json::Value& object, const char* name);
int OnFlag(const Json::Value& object, const char* name);  // 1 when the member reads "On"
// The same text where the reply holds it, for reading into a caller's field.
std::string_view AsTextView(const Json::Value& value);
std::string_view ReadTextView(const Json::Value& object, const char* name);
// True when "Ok"; otherwise the reply's "Message" (empty when absent) becomes
// `error` and the result is false, also when the reply has no "Status" at all.
// For jsoncpp's tree of a reply and its flat reading alike.
template <class Value>
bool CheckStatusKeepMessage(const Value& reply, std::string& error) {
  if (ReadTextView(reply, "Status") == "Ok") return true;
  error = std::string(ReadTextView(reply, "Message"));
  return false;
}
// Several members of an object found in one walk over it, cheaper than a
// look-up each for records of many fields: `names` in the order the object
// keeps its members (byte order, as MembersInOrder checks at compile time);
// found[i] is the member names[i], or null when absent or when `object` is no
// object.
void FindMembers(const Json::Value& object, const std::string_view* names, std::size_t count,
                 const Json::Value** found);
template <std::size_t N>
void FindMembers(const Json::Value& object, const std::string_view (&names)[N], const Json::Value* (&found)[N]) {
  FindMembers(object, names, N, found);
}
template <std::size_t N>
constexpr bool MembersInOrder(const std::string_view (&names)[N]) {
  for (std::size_t i = 1; i < N; ++i) {
    if (!(names[i - 1] < names[i])) return false;
  }
  return true;
}
// The value of a member FindMembers found: as ReadInt and ReadTextView read one.
int IntOf(const Json::Value* member);
std::string_view TextViewOf(const Json::Value* member);
// The member as an array; an absent member or one of another type is an empty array.
const Json::Value& ReadArray(const Json::Value& object, const char* name);
// The member as an object; anything else is null (reads as absent).
const Json::Value& ReadObject(const Json::Value& object, const char* name);
// Size of a value used as a list: an array's size, else 0.
unsigned ListSize(const Json::Value& value);

// Elements of a reply array into int slots, element i into slot i; elements
// beyond the slots are ignored, slots beyond the array keep their value.
void ReadIntSlots(const Json::Value& array, int* slots, std::size_t slotCount);
template <std::size_t N>
void ReadIntSlots(const Json::Value& array, int (&slots)[N]) {
  ReadIntSlots(array, slots, N);
}
// A JSON array of the first `count` ints.
Json::Value IntArray(const int* values, std::size_t count);
template <std::size_t N>
Json::Value IntArray(const int (&values)[N]) {
  return IntArray(values, N);
}

// --- last error -------------------------------------------------------------

// Sets the process-wide last-error text (UTF-8, cut at 1023 bytes on a character boundary).
void SetLastErrorText(std::string_view utf8);
// The ANSI copy handed out by Vela_GetLastErrorMsg; valid until the next call.
const char* RefreshLastErrorAnsi();

// --- exports ----------------------------------------------------------------

// Runs the command function of an export that keeps its last error: `command`
// gets an error text to fill and returns true on success. On failure the error
// text becomes the last-error text. Nothing thrown leaves: a text too long for
// the wire or a reply list too long fails with a message saying so, anything
// else with an empty text.
template <class Command>
int RunCommand(Command&& command) noexcept {
  std::string error;
  bool ok = false;
  try {
    ok = command(error);
  } catch (const ReportedFailure& failure) {
    error = failure.what();
    ok = false;
  } catch (...) {
    error.clear();
    ok = false;
  }
  if (!ok) SetLastErrorText(error);
  return ok ? 1 : 0;
}

// The same for exports that keep no last error. Only a caller's text too long
// for the wire is reported, since nothing was sent.
template <class Command>
int RunCommandWithoutError(Command&& command) noexcept {
  try {
    return command() ? 1 : 0;
  } catch (const TextTooLong& tooLong) {
    SetLastErrorText(tooLong.what());
  } catch (...) {
  }
  return 0;
}

// --- lists ------------------------------------------------------------------

// Lists handed to callers are zero-filled arrays of plain records, released by
// FreeList whatever their kind. A hostile reply of tiny elements could
// otherwise make the library take gigabytes for records of some kilobytes each.
template <class Record>
Record* AllocateList(std::size_t count) {
  static_assert(std::is_trivially_copyable_v<Record> && std::is_trivially_destructible_v<Record>);
  if (count > kMaxListBytes / sizeof(Record)) {
    throw ListTooLong("Reply list too long: " + std::to_string(count) + " entries");
  }
  // calloc: a large list comes fresh from the system already zeroed, and filling
  // it with zeros first would touch every page of records the reply leaves empty
  // (a modal group is 128 KB, mostly room for names).
  void* bytes = std::calloc(count, sizeof(Record));
  if (bytes == nullptr) throw std::bad_alloc();
  return static_cast<Record*>(bytes);
}
void FreeList(void* list) noexcept;

// A list read whole from a reply array, one record per element through
// fill(element, record), and held until it is handed to the caller; a list
// never handed over is released. Replies that carry several lists read all of
// them before any is committed. A count the reply states beside its array
// never stands for more records than the array holds: pass it as `most`.
template <class Record>
class PendingList {
 public:
  template <class Array, class Fill>
  PendingList(const Array& array, Fill&& fill, unsigned most = UINT_MAX) : size_(std::min(ListSize(array), most)) {
    records_ = size_ ? AllocateList<Record>(size_) : nullptr;
    try {
      unsigned i = 0;
      for (auto element = array.begin(); i < size_; ++element) fill(*element, records_[i++]);
    } catch (...) {
      FreeList(records_);
      throw;
    }
  }
  ~PendingList() { FreeList(records_); }
  PendingList(const PendingList&) = delete;
  PendingList& operator=(const PendingList&) = delete;

  // `*count` is written, and `*list` only when the count is above 0.
  void CommitTo(Record** list, int* count) {
    *count = static_cast<int>(size_);
    if (size_) *list = records_;
    records_ = nullptr;
  }

 private:
  unsigned size_;
  Record* records_;
};

// Fills a list from a reply array and hands it to the caller only when every
// element was read: `*count` is written, and `*list` only when the count is above 0.
// The array is jsoncpp's, a flat value or a flat array's elements.
template <class Record, class Array, class Fill>
void CommitList(const Array& array, Record** list, int* count, Fill&& fill) {
  if constexpr (std::is_same_v<Array, FlatValue>) {
    PendingList<Record>(array.Elements(), std::forward<Fill>(fill)).CommitTo(list, count);
  } else {
    PendingList<Record>(array, std::forward<Fill>(fill)).CommitTo(list, count);
  }
}

// The flat reading of this thread's replies, one reply at a time: its room
// is kept from reply to reply, whatever reads them.
FlatReply& ThreadFlatReply();

// Gives `read` the reply read flat where the flat reader takes it, else
// jsoncpp's tree of it (the same values either way); false when neither reads it.
template <class Read>
bool ReadReply(std::string_view body, Read&& read) {
  FlatReply& flat = ThreadFlatReply();
  if (flat.Read(body)) return read(flat.Root());
  Json::Value reply;
  return ParseReply(body, reply) && read(reply);
}

// A list of names, each in a fixed text slot of N bytes, from a reply array
// of strings; committed as CommitList does.
template <std::size_t N, class Array>
void CommitTextList(const Array& array, char (**list)[N], int* count) {
  struct Slot {
    char text[N];
  };
  Slot* slots = nullptr;
  CommitList(array, &slots, count, [](const auto& element, Slot& slot) { Utf8ToAnsi(AsTextView(element), slot.text); });
  if (*count > 0) *list = reinterpret_cast<char(*)[N]>(slots);
}

// A query whose reply is the list itself, without a verdict: anything but an
// array (an error object) is an empty list. False only when the query failed,
// and then neither `*list` nor `*count` is written.
// A fill that reads flat values too is given the reply read flat where the
// flat reader takes it: the same records, without jsoncpp's tree.
template <class Record, class Fill>
bool GetBareList(const std::string& parameters, Record** list, int* count, Fill&& fill) {
  if (!list || !count) return false;
  if constexpr (std::is_invocable_v<Fill&, const FlatValue&, Record&>) {
    std::string_view body;
    return GetReply(parameters, body) && ReadReply(body, [&](const auto& reply) {
             CommitList(reply, list, count, fill);
             return true;
           });
  } else {
    Json::Value reply;
    if (!GetAndParse(parameters, reply)) return false;
    CommitList(reply, list, count, std::forward<Fill>(fill));
    return true;
  }
}

}  // namespace vela
