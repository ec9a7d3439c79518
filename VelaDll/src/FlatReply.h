// A reply read into one flat run of values in place of jsoncpp's tree, for the
// largest replies (the whole input tree, about 2 MB, and the list of active
// sources, a few hundred objects), where building,
// searching and freeing jsoncpp's nodes costs more than reading the records.
// It reads only the plain JSON the controller writes: strings without escapes,
// integers of at most nine digits, true, false, null, objects and arrays, and
// nothing after the root but white space. Anything else (comments, escapes,
// fractions, long numbers, any fault) is refused, and the caller parses the
// reply with jsoncpp as before; so whatever is read here reads the same values
// jsoncpp would give.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vela {

class FlatValue {
 public:
  enum class Kind : std::uint8_t { kNull, kFalse, kTrue, kInt, kString, kArray, kObject, kKey };

  Kind kind() const { return kind_; }
  bool isObject() const { return kind_ == Kind::kObject; }
  bool isArray() const { return kind_ == Kind::kArray; }

  // The elements of an array, or the members of an object as key and value:
  // each value is followed by all that it holds, so the next one is `span` on.
  class Children {
   public:
    class Iterator {
     public:
      explicit Iterator(const FlatValue* at) : at_(at) {}
      const FlatValue& operator*() const { return *at_; }
      Iterator& operator++() {
        at_ += at_->span_;
        return *this;
      }
      bool operator!=(const Iterator& other) const { return at_ != other.at_; }

     private:
      const FlatValue* at_;
    };
    Children(const FlatValue* begin, const FlatValue* end) : begin_(begin), end_(end) {}
    Iterator begin() const { return Iterator(begin_); }
    Iterator end() const { return Iterator(end_); }

   private:
    const FlatValue* begin_;
    const FlatValue* end_;
  };
  // An array's elements; empty for anything else.
  Children Elements() const;
  // The value of member `name` of an object (its last, as jsoncpp keeps it), or null.
  const FlatValue* Find(std::string_view name) const;
  // For an object: each member's name (a kKey value) followed by its value.
  const FlatValue* FirstMember() const { return this + 1; }
  const FlatValue* EndOfChildren() const { return this + span_; }
  // For a kKey: its value, and the next member's name.
  const FlatValue* KeyValue() const { return this + 1; }
  const FlatValue* NextMember() const { return KeyValue() + KeyValue()->span_; }

  int number() const { return number_; }
  std::string_view text() const { return std::string_view(text_, length_); }

 private:
  friend class FlatReplyReader;
  Kind kind_ = Kind::kNull;
  std::uint32_t span_ = 1;  // this value and all that it holds
  std::uint32_t length_ = 0;
  int number_ = 0;
  const char* text_ = nullptr;
};

class FlatReply {
 public:
  // Reads `text` (which must outlive the values); false when it is not of the
  // plain kind read here, or has no object or array at its root.
  bool Read(std::string_view text);
  const FlatValue& Root() const { return values_.front(); }

 private:
  std::vector<FlatValue> values_;
};

// The reading functions of the envelope, for flat values: the same rules.
int AsInt(const FlatValue& value);
int ReadInt(const FlatValue& object, const char* name);
bool IsNumberOrBool(const FlatValue& value);
std::string_view AsTextView(const FlatValue& value);
std::string_view ReadTextView(const FlatValue& object, const char* name);
FlatValue::Children ReadArray(const FlatValue& object, const char* name);
unsigned ListSize(const FlatValue::Children& array);
void FindMembers(const FlatValue& object, const std::string_view* names, std::size_t count, const FlatValue** found);
template <std::size_t N>
void FindMembers(const FlatValue& object, const std::string_view (&names)[N], const FlatValue* (&found)[N]) {
  FindMembers(object, names, N, found);
}
int IntOf(const FlatValue* member);
std::string_view TextViewOf(const FlatValue* member);
void ReadIntSlots(const FlatValue::Children& array, int* slots, std::size_t slotCount);
template <std::size_t N>
void ReadIntSlots(const FlatValue::Children& array, int (&slots)[N]) {
  ReadIntSlots(array, slots, N);
}

}  // namespace vela
