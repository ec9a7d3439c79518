/*
 * Reads JSON text in one pass into a single vector laid out in reading order, then answers lookups
 * by walking that vector. FlatReply::Read clears the vector and runs a FlatReplyReader, which
 * moves one cursor forward and appends a value for what it accepts, a container ahead of its
 * contents. A container's span is set once its end is reached, and lookups step from sibling to
 * sibling by these spans. Texts point into the input, which must stay in place while they are
 * used. Root() needs a Read that returned true: after a refusal the vector may be empty or half
 * filled.
 */
#include "FlatReply.h"

#include <algorithm>
#include <cstring>

namespace vela {

// Reads one text into the values of a FlatReply, refusing at the first thing
// of a kind it does not read.
class FlatReplyReader {
 public:
  FlatReplyReader(std::string_view text, std::vector<FlatValue>& values)
      : at_(text.data()), end_(text.data() + text.size()), values_(values) {}

  bool ReadRoot() {
    SkipSpaces();
    if (at_ == end_ || (*at_ != '{' && *at_ != '[') || !ReadValue(0)) return false;
    SkipSpaces();
    return at_ == end_;
  }

 private:
  // Deeper replies are left to jsoncpp, which knows its own limit.
  static constexpr int kDeepest = 64;

  void SkipSpaces() {
    while (at_ != end_ && (*at_ == ' ' || *at_ == '\t' || *at_ == '\r' || *at_ == '\n')) ++at_;
  }
  bool Take(char c) {
    SkipSpaces();
    if (at_ == end_ || *at_ != c) return false;
    ++at_;
    return true;
  }
  bool Peek(char c) {
    SkipSpaces();
    return at_ != end_ && *at_ == c;
  }

  // The reference holds until the next Add, which may move the whole vector.
  FlatValue& Add(FlatValue::Kind kind) {
    values_.emplace_back();
    values_.back().kind_ = kind;
    return values_.back();
  }

  // Chooses by the value's first byte. A byte that starts nothing known falls to ReadNumber, which
  // finds no digit and refuses; so the ']' after the comma in "[1,]" is turned down too.
  bool ReadValue(int depth) {
    SkipSpaces();
    if (at_ == end_) return false;
    switch (*at_) {
      case '{':
        return ReadContainer(FlatValue::Kind::kObject, '}', depth, [this, depth] {
          return Peek('"') && ReadString(FlatValue::Kind::kKey) && Take(':') && ReadValue(depth + 1);
        });
      case '[':
        return ReadContainer(FlatValue::Kind::kArray, ']', depth, [this, depth] { return ReadValue(depth + 1); });
      case '"': return ReadString(FlatValue::Kind::kString);
      case 't': return ReadWord("true", FlatValue::Kind::kTrue);
      case 'f': return ReadWord("false", FlatValue::Kind::kFalse);
      case 'n': return ReadWord("null", FlatValue::Kind::kNull);
      default: return ReadNumber();
    }
  }

  // An object or an array: its entries, each read by `entry`, separated by
  // commas up to `close`. The container spans all the values added for them.
  template <class Entry>
  bool ReadContainer(FlatValue::Kind kind, char close, int depth, Entry&& entry) {
    // Bounds the recursion: the root has depth 0, so 64 nested containers are read and a 65th is
    // refused.
    if (depth >= kDeepest) return false;
    ++at_;
    // Kept as an index, not a reference, since the entries added below can make the vector
    // reallocate.
    const std::size_t index = values_.size();
    Add(kind);
    if (!Take(close)) {
      do {
        if (!entry()) return false;
      } while (Take(','));
      if (!Take(close)) return false;
    }
    // {"a":[1,2]} is stored as object, key, array, 1, 2: the array's span becomes 3 and the
    // object's 5. An empty container keeps a span of 1.
    values_[index].span_ = static_cast<std::uint32_t>(values_.size() - index);
    return true;
  }

  // A string whose text is its bytes as they stand: one with an escape is refused.
  bool ReadString(FlatValue::Kind kind) {
    const char* begin = at_ + 1;
    const auto* close = static_cast<const char*>(std::memchr(begin, '"', static_cast<std::size_t>(end_ - begin)));
    // With a backslash before it, the quote found might be an escaped one and not the end of the
    // string.
    if (!close || std::memchr(begin, '\\', static_cast<std::size_t>(close - begin))) return false;
    FlatValue& value = Add(kind);
    value.text_ = begin;
    value.length_ = static_cast<std::uint32_t>(close - begin);
    at_ = close + 1;
    return true;
  }

  bool ReadWord(std::string_view word, FlatValue::Kind kind) {
    if (static_cast<std::size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word) return false;
    at_ += word.size();
    Add(kind);
    return true;
  }

  // An integer of one to nine digits, without leading zeros; anything longer,
  // with a fraction or an exponent is left to jsoncpp.
  bool ReadNumber() {
    const bool negative = *at_ == '-';
    const char* digits = negative ? at_ + 1 : at_;
    const char* p = digits;
    int number = 0;
    while (p != end_ && *p >= '0' && *p <= '9' && p - digits < 9) number = number * 10 + (*p++ - '0');
    const std::ptrdiff_t count = p - digits;
    if (count == 0 || count > 9 || (count > 1 && *digits == '0')) return false;
    // The loop stops after nine digits, so a tenth is caught here: "1234567890" is refused. Nine
    // digits reach at most 999999999, which fits a 32-bit int with either sign.
    if (p != end_ && (*p == '.' || *p == 'e' || *p == 'E' || (*p >= '0' && *p <= '9'))) return false;
    Add(FlatValue::Kind::kInt).number_ = negative ? -number : number;
    at_ = p;
    return true;
  }

  const char* at_;
  const char* end_;
  std::vector<FlatValue>& values_;
};

bool FlatReply::Read(std::string_view text) {
  values_.clear();
  return FlatReplyReader(text, values_).ReadRoot();
}

FlatValue::Children FlatValue::Elements() const {
  return isArray() ? Children(this + 1, this + span_) : Children(nullptr, nullptr);
}

// Goes on after a match so that the last duplicate wins: {"a":1,"a":2} gives the 2. Names inside
// nested values are stepped over, not compared.
const FlatValue* FlatValue::Find(std::string_view name) const {
  if (!isObject()) return nullptr;
  const FlatValue* found = nullptr;
  for (const FlatValue* key = FirstMember(); key != EndOfChildren(); key = key->NextMember()) {
    if (key->text() == name) found = key->KeyValue();
  }
  return found;
}

int AsInt(const FlatValue& value) {
  switch (value.kind()) {
    case FlatValue::Kind::kInt: return value.number();
    case FlatValue::Kind::kTrue: return 1;
    default: return 0;
  }
}

int ReadInt(const FlatValue& object, const char* name) { return IntOf(object.Find(name)); }

bool IsNumberOrBool(const FlatValue& value) {
  return value.kind() == FlatValue::Kind::kInt || value.kind() == FlatValue::Kind::kTrue ||
         value.kind() == FlatValue::Kind::kFalse;
}

std::string_view AsTextView(const FlatValue& value) {
  return value.kind() == FlatValue::Kind::kString ? value.text() : std::string_view();
}

std::string_view ReadTextView(const FlatValue& object, const char* name) { return TextViewOf(object.Find(name)); }

FlatValue::Children ReadArray(const FlatValue& object, const char* name) {
  const FlatValue* member = object.Find(name);
  return member ? member->Elements() : FlatValue::Children(nullptr, nullptr);
}

unsigned ListSize(const FlatValue::Children& array) {
  unsigned size = 0;
  for (auto it = array.begin(); it != array.end(); ++it) ++size;
  return size;
}

// `names` must be sorted ascending for the binary search. found[i] belongs to names[i]: with
// "Height", "Id", "Width", a member "Id" sets found[1]. A name without a member is left null.
void FindMembers(const FlatValue& object, const std::string_view* names, std::size_t count, const FlatValue** found) {
  std::fill(found, found + count, nullptr);
  if (!object.isObject()) return;
  for (const FlatValue* key = object.FirstMember(); key != object.EndOfChildren(); key = key->NextMember()) {
    const std::string_view* name = std::lower_bound(names, names + count, key->text());
    // A name given twice counts with its last value, as jsoncpp keeps it.
    if (name != names + count && *name == key->text()) found[name - names] = key->KeyValue();
  }
}

int IntOf(const FlatValue* member) { return member ? AsInt(*member) : 0; }

std::string_view TextViewOf(const FlatValue* member) { return member ? AsTextView(*member) : std::string_view(); }

// Slots past the end of a shorter list keep what they held; a longer list is cut at slotCount.
void ReadIntSlots(const FlatValue::Children& array, int* slots, std::size_t slotCount) {
  std::size_t i = 0;
  for (const FlatValue& element : array) {
    if (i == slotCount) break;
    slots[i++] = AsInt(element);
  }
}

}  // namespace vela
