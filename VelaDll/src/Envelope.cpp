/*
 * Turns commands into JSON text, passes them to the transport, and reads the replies back as
 * jsoncpp trees or plain values. A reply body is only a view into the transport's buffer; parsing
 * copies it into a tree that outlives the next request. The member readers do not fail on a
 * missing or mistyped member but give 0, an empty text or an empty array, so callers judge
 * "Status" first. The last-error texts and the JSON reader are shared by the whole process, while
 * each thread has its own flat reader.
 */
#include "Envelope.h"

#include <json/reader.h>
#include <json/writer.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "Transport.h"
#include "platform/PercentEncoding.h"
#include "platform/TextCodec.h"

namespace vela {
namespace {

char g_lastError[kLastErrorSize];      // UTF-8, NUL-terminated
char g_lastErrorAnsi[kLastErrorSize];  // its copy in the ANSI code page

// The limit counts bytes after conversion: 600 characters of two UTF-8 bytes each make 1200 and
// exceed 1023, though they may be shorter in the ANSI code page. A text that does not fit is
// refused by an exception, which RunCommand turns into the last-error text, rather than sent
// shortened.
std::string ToUtf8Bounded(const char* text, std::size_t limit) {
  if (!text || !*text) return {};
  bool truncated = false;
  std::string utf8 = platform::AnsiToUtf8(text, limit, &truncated);
  if (truncated) {
    throw TextTooLong("Text too long: at most " + std::to_string(limit) +
                      " bytes of UTF-8 can be sent in one field");
  }
  return utf8;
}

// ReadArray returns a reference, so its fallback has to outlive the call; one shared constant
// serves all callers.
const Json::Value& EmptyArray() {
  static const Json::Value empty(Json::arrayValue);
  return empty;
}

// The member `name` of an object; null when absent or when `object` is no object.
const Json::Value* FindMember(const Json::Value& object, const char* name) {
  // jsoncpp's find raises an error on a value that is neither object nor null, so a reply that is
  // an array or a number must be turned away first.
  return object.isObject() ? object.find(name, name + std::strlen(name)) : nullptr;
}

// The body of a reply of `length` bytes, up to its first NUL: the length comes
// with the reply, so that one of megabytes is not measured again.
std::string_view ReplyBody(std::size_t length) {
  const std::string_view body(transport::ReplyText(), length);
  return body.substr(0, body.find('\0'));
}

const Json::Value& NullValue() {
  static const Json::Value null;
  return null;
}

}  // namespace

std::string AnsiToUtf8(const char* text) { return ToUtf8Bounded(text, kShortTextLimit); }
std::string AnsiToUtf8Long(const char* text) { return ToUtf8Bounded(text, kLongTextLimit); }

bool Utf8ToAnsi(std::string_view utf8, char* field, std::size_t fieldSize) {
  return platform::Utf8ToAnsiField(utf8, field, fieldSize);
}

std::string PercentEncode(std::string_view utf8) {
  // Only these characters pass unchanged; every other byte is escaped, each byte of a multi-byte
  // character by itself. "a b" becomes "a%20b", and an "&" inside a value cannot start another
  // query parameter.
  return platform::PercentEncode(utf8, [](unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == '~';
  });
}

std::string QueryValue(const char* ansi) { return PercentEncode(AnsiToUtf8(ansi)); }

Json::Value NewCommand(const char* name) {
  Json::Value command(Json::objectValue);
  command["Command"] = name;
  return command;
}

std::string RenderCommand(const Json::Value& command) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "\t";
  builder["emitUTF8"] = true;  // the controller reads raw UTF-8, not \u escapes
  return Json::writeString(builder, command) + "\n";
}

bool ParseReply(std::string_view body, Json::Value& reply) {
  body = body.substr(0, body.find('\0'));
  // One reader serves every reply: building it reads its settings each time.
  // Comments are allowed as before but not kept: no reply member is one, and
  // keeping them costs every value of a large reply a copy.
  static const std::unique_ptr<Json::CharReader> reader([] {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    return builder.newCharReader();
  }());
  Json::Value parsed;
  std::string errors;
  if (!reader->parse(body.data(), body.data() + body.size(), &parsed, &errors)) return false;
  // Only a complete parse reaches `reply`; after a failure it still holds its former value.
  // Swapping avoids copying the tree.
  reply.swap(parsed);
  return true;
}

bool PostAndParse(const Json::Value& command, Json::Value& reply) {
  const std::size_t length = transport::PostCommand(RenderCommand(command));
  // A length of 0 is the transport's failure, so the buffer is not looked at then.
  return length != 0 && ParseReply(ReplyBody(length), reply);
}

bool GetReply(const std::string& parameters, std::string_view& body) {
  const std::size_t length = transport::GetCommand(parameters);
  if (length == 0) return false;
  body = ReplyBody(length);
  return true;
}

bool GetAndParse(const std::string& parameters, Json::Value& reply) {
  std::string_view body;
  return GetReply(parameters, body) && ParseReply(body, reply);
}

// When the request or the parsing fails, the status check is not reached and `error` stays as the
// caller passed it, which is empty under RunCommand.
bool PostSimpleCommand(const Json::Value& command, std::string& error) {
  Json::Value reply;
  return PostAndParse(command, reply) && CheckStatusKeepMessage(reply, error);
}

bool HasMember(const Json::Value& object, const char* name) { return FindMember(object, name) != nullptr; }

bool HasStatus(const Json::Value& reply) { return HasMember(reply, "Status"); }

bool IsStatusOk(const Json::Value& reply) { return ReadText(reply, "Status") == "Ok"; }

int AsInt(const Json::Value& value) {
  if (value.isInt()) return value.asInt();
  if (value.isBool()) return value.asBool() ? 1 : 0;
  if (value.isDouble()) {
    double d = value.asDouble();
    // Reached by fractions and by whole numbers too large for int, as isDouble accepts both. 5.9
    // gives 5 and -2.7 gives -2, while 3000000000 gives 0. The range test must precede the cast,
    // which is undefined for a value that does not fit.
    if (std::isfinite(d) && d >= INT_MIN && d <= INT_MAX) return static_cast<int>(d);
  }
  return 0;
}

int ReadInt(const Json::Value& object, const char* name) {
  const Json::Value* member = FindMember(object, name);
  return member ? AsInt(*member) : 0;
}

std::string_view AsTextView(const Json::Value& value) {
  if (!value.isString()) return {};
  const char* begin = nullptr;
  const char* end = nullptr;
  // Yields pointers into the value itself, so the text is not copied and the view lasts only as
  // long as the tree.
  value.getString(&begin, &end);
  return begin ? std::string_view(begin, static_cast<std::size_t>(end - begin)) : std::string_view();
}

std::string_view ReadTextView(const Json::Value& object, const char* name) {
  const Json::Value* member = FindMember(object, name);
  return member ? AsTextView(*member) : std::string_view();
}

std::string AsText(const Json::Value& value) { return std::string(AsTextView(value)); }

// Walks names and members side by side. For the names Card, Frame, Sub and an object holding Card,
// Name, Sub: Card matches, Name moves past Frame, whose slot stays null, and Sub matches. Names
// out of byte order would be passed over and reported absent.
void FindMembers(const Json::Value& object, const std::string_view* names, std::size_t count,
                 const Json::Value** found) {
  std::fill(found, found + count, nullptr);
  if (!object.isObject()) return;
  // Both lists are in byte order: each member is held against the names not passed yet.
  std::size_t next = 0;
  for (auto member = object.begin(); member != object.end() && next < count; ++member) {
    const char* end = nullptr;
    const char* begin = member.memberName(&end);
    const std::string_view name(begin, static_cast<std::size_t>(end - begin));
    // Mostly the object holds just the names asked for: the next one matches.
    if (names[next] != name) {
      while (next < count && names[next] < name) ++next;
      // This member was not asked for. `next` stays on the first name not below it, which a later
      // member may still match.
      if (next == count || names[next] != name) continue;
    }
    found[next++] = &*member;
  }
}

int IntOf(const Json::Value* member) { return member ? AsInt(*member) : 0; }

std::string_view TextViewOf(const Json::Value* member) { return member ? AsTextView(*member) : std::string_view(); }

std::string ReadText(const Json::Value& object, const char* name) { return std::string(ReadTextView(object, name)); }

int OnFlag(const Json::Value& object, const char* name) { return ReadTextView(object, name) == "On" ? 1 : 0; }

const Json::Value& ReadArray(const Json::Value& object, const char* name) {
  const Json::Value* member = FindMember(object, name);
  // The result refers into `object` unless it is the shared empty array, so the reply must outlive
  // it.
  return member && member->isArray() ? *member : EmptyArray();
}

const Json::Value& ReadObject(const Json::Value& object, const char* name) {
  const Json::Value* member = FindMember(object, name);
  return member && member->isObject() ? *member : NullValue();
}

// The type test matters because jsoncpp's size also counts the members of an object.
unsigned ListSize(const Json::Value& value) { return value.isArray() ? value.size() : 0; }

void ReadIntSlots(const Json::Value& array, int* slots, std::size_t slotCount) {
  unsigned size = ListSize(array);
  for (unsigned i = 0; i < size && i < slotCount; ++i) slots[i] = AsInt(array[i]);
}

Json::Value IntArray(const int* values, std::size_t count) {
  Json::Value array(Json::arrayValue);
  for (std::size_t i = 0; i < count; ++i) array.append(values[i]);
  return array;
}

void SetLastErrorText(std::string_view utf8) {
  // One byte of the buffer is kept for the terminator. Text after a NUL is dropped, as readers of
  // the C string would not see it.
  std::string_view cut = platform::CutUtf8(utf8.substr(0, utf8.find('\0')), kLastErrorSize - 1);
  std::memcpy(g_lastError, cut.data(), cut.size());
  g_lastError[cut.size()] = '\0';
}

const char* RefreshLastErrorAnsi() {
  // The ANSI copy is made only on request, so an error set later does not show in it until the
  // next call.
  Utf8ToAnsi(g_lastError, g_lastErrorAnsi, sizeof g_lastErrorAnsi);
  return g_lastErrorAnsi;
}

// Matches the calloc in AllocateList. Null is allowed, which PendingList's destructor relies on
// after CommitTo has given the records away.
void FreeList(void* list) noexcept { std::free(list); }

FlatReply& ThreadFlatReply() {
  static thread_local FlatReply flat;
  return flat;
}

}  // namespace vela
