/*
 * Turns wall shapes into bytes and back; the constructor fixes whether an archive stores or loads.
 * StoreShapes and LoadShapes are the outer pair: a count, then one WriteObject or ReadObject per
 * shape, which settles the class record and hands the archive to the shape's own Serialize. Both
 * directions fill classes_ in the same order, so an index names the same class on either side, and
 * reads must follow the order of the writes exactly. Reads move readPos_ forward only after a
 * bounds check, and a failed check throws ArchiveError.
 */
#include "ShapeArchive.h"

#include <algorithm>

#include "HStroke.h"
#include "platform/TextCodec.h"

namespace {

constexpr std::uint16_t kNullTag = 0x0000;
constexpr std::uint16_t kNewClassTag = 0xFFFF;
constexpr std::uint16_t kClassTag = 0x8000;
constexpr std::uint8_t kUnicodeMarker = 0xFF;
constexpr std::uint16_t kUnicodeMarkerWord = 0xFFFE;
// Class names are short; a longer length is damage, not a name.
constexpr std::uint16_t kMaxClassNameLength = 64;

}  // namespace

ShapeArchive::ShapeArchive() : storing_(true) {}

ShapeArchive::ShapeArchive(std::string_view bytes) : storing_(false), in_(bytes) {}

// Called before bytes are taken, so readPos_ never passes in_.size() and the subtraction cannot
// wrap. Comparing with what is left, rather than adding to readPos_, keeps a huge length from
// overflowing the test.
void ShapeArchive::Need(std::size_t bytes) const {
  if (storing_) throw ArchiveError("archive is storing");
  if (in_.size() - readPos_ < bytes) throw ArchiveError("archive ends early");
}

void ShapeArchive::WriteUInt8(std::uint8_t value) { out_.push_back(static_cast<char>(value)); }

void ShapeArchive::WriteUInt16(std::uint16_t value) {
  WriteUInt8(static_cast<std::uint8_t>(value));
  WriteUInt8(static_cast<std::uint8_t>(value >> 8));
}

void ShapeArchive::WriteUInt32(std::uint32_t value) {
  WriteUInt16(static_cast<std::uint16_t>(value));
  WriteUInt16(static_cast<std::uint16_t>(value >> 16));
}

std::uint8_t ShapeArchive::ReadUInt8() {
  Need(1);
  return static_cast<std::uint8_t>(in_[readPos_++]);
}

std::uint16_t ShapeArchive::ReadUInt16() {
  // The low byte is read in its own statement because the operands of | have no fixed evaluation
  // order.
  const std::uint16_t low = ReadUInt8();
  return static_cast<std::uint16_t>(low | (ReadUInt8() << 8));
}

std::uint32_t ShapeArchive::ReadUInt32() {
  const std::uint32_t low = ReadUInt16();
  return low | (static_cast<std::uint32_t>(ReadUInt16()) << 16);
}

void ShapeArchive::WriteCount(std::uint32_t count) {
  // 0xFFFF is the escape, so it cannot stand for itself: 65534 takes two bytes, 65535 takes six.
  if (count < 0xFFFF) {
    WriteUInt16(static_cast<std::uint16_t>(count));
  } else {
    WriteUInt16(0xFFFF);
    WriteUInt32(count);
  }
}

std::uint32_t ShapeArchive::ReadCount(std::size_t bytesPerElement) {
  std::uint32_t count = ReadUInt16();
  if (count == 0xFFFF) count = ReadUInt32();
  // Dividing what is left avoids an overflowing product. With 10 bytes left and 2 per element, 5
  // passes and 6 is refused; a bytesPerElement of 0 skips the check.
  if (bytesPerElement > 0 && count > (in_.size() - readPos_) / bytesPerElement) {
    throw ArchiveError("count exceeds the archive");
  }
  return count;
}

// Lengths: a byte below 0xFF; else 0xFF and a word below 0xFFFE; else 0xFFFF
// and a double word. The word 0xFFFE is the Unicode marker.
void ShapeArchive::WriteLength(std::uint32_t length) {
  if (length < 0xFF) {
    WriteUInt8(static_cast<std::uint8_t>(length));
    return;
  }
  WriteUInt8(0xFF);
  // 0xFFFE must not appear here as a length, so 65534 already takes the long form of seven bytes,
  // while 255 takes three: FF FF 00.
  if (length < 0xFFFE) {
    WriteUInt16(static_cast<std::uint16_t>(length));
    return;
  }
  WriteUInt16(0xFFFF);
  WriteUInt32(length);
}

std::uint32_t ShapeArchive::ReadLengthAfter(std::uint8_t first) {
  if (first < 0xFF) return first;
  const std::uint16_t word = ReadUInt16();
  if (word == kUnicodeMarkerWord) throw ArchiveError("misplaced Unicode marker");
  if (word < 0xFFFF) return word;
  return ReadUInt32();
}

void ShapeArchive::WriteString(std::wstring_view text) {
  const std::string utf16 = platform::WideToUtf16Le(text);
  WriteUInt8(kUnicodeMarker);
  WriteUInt16(kUnicodeMarkerWord);
  // The length counts UTF-16 units, not bytes: "AB" is stored as FF FE FF 02 41 00 42 00.
  WriteLength(static_cast<std::uint32_t>(utf16.size() / 2));
  out_ += utf16;
}

std::wstring ShapeArchive::ReadString() {
  std::uint8_t first = ReadUInt8();
  bool wide = false;
  if (first == kUnicodeMarker) {
    const std::uint16_t word = ReadUInt16();
    if (word == kUnicodeMarkerWord) {
      wide = true;
      first = ReadUInt8();
    } else {
      // A plain length of the long form: put the word back and read it as one.
      readPos_ -= 2;
    }
  }
  // After the step back `first` is still 0xFF, so ReadLengthAfter reads the same word again, this
  // time as a length.
  const std::uint32_t length = ReadLengthAfter(first);
  // Widened before doubling, so a large 32-bit length does not wrap where size_t is 64 bits.
  const std::size_t bytes = wide ? std::size_t{length} * 2 : length;
  Need(bytes);
  const std::string_view raw = in_.substr(readPos_, bytes);
  readPos_ += bytes;
  return wide ? platform::Utf16LeToWide(raw) : platform::AnsiToWide(raw);
}

void ShapeArchive::WriteObject(const HStroke* shape) {
  if (shape == nullptr) {
    WriteUInt16(kNullTag);
    return;
  }
  const ShapeClass& cls = shape->GetRuntimeClass();
  // Classes are matched by address, so a class is recorded once only if GetRuntimeClass returns
  // the same object for all its shapes.
  auto known = std::find(classes_.begin(), classes_.end(), &cls);
  if (known == classes_.end()) {
    const std::string_view name = cls.name;
    WriteUInt16(kNewClassTag);
    WriteUInt16(static_cast<std::uint16_t>(cls.schema));
    WriteUInt16(static_cast<std::uint16_t>(name.size()));
    out_.append(name);
    // Registered before Serialize runs, so a shape stored from inside it gets the next index;
    // ReadObject registers at the same point.
    classes_.push_back(&cls);
  } else {
    // The first recorded class gets tag 0x8001, the second 0x8002.
    WriteUInt16(static_cast<std::uint16_t>(kClassTag | (known - classes_.begin() + 1)));
  }
  // Serialize does not change a storing shape; the framework's signature is shared with loading.
  const_cast<HStroke*>(shape)->Serialize(*this);
}

std::unique_ptr<HStroke> ShapeArchive::ReadObject() {
  const std::uint16_t tag = ReadUInt16();
  if (tag == kNullTag) return nullptr;
  const ShapeClass* cls = nullptr;
  // Tested before the class bit, because 0xFFFF has that bit set too.
  if (tag == kNewClassTag) {
    const std::uint16_t schema = ReadUInt16();
    const std::uint16_t length = ReadUInt16();
    if (length > kMaxClassNameLength) throw ArchiveError("class name too long");
    Need(length);
    const std::string_view name = in_.substr(readPos_, length);
    readPos_ += length;
    cls = FindShapeClass(name);
    if (cls == nullptr) throw ArchiveError("unknown class");
    if (schema != cls->schema) throw ArchiveError("unknown schema");
    classes_.push_back(cls);
  } else if ((tag & kClassTag) != 0) {
    const std::size_t index = tag & ~kClassTag;
    // Tag 0x8002 gives index 2 and so classes_[1]; index 0 would reach before the first entry.
    if (index == 0 || index > classes_.size()) throw ArchiveError("unknown class tag");
    cls = classes_[index - 1];
  } else {
    throw ArchiveError("object references are not stored");
  }
  std::unique_ptr<HStroke> shape = cls->create();
  if (!shape) throw ArchiveError("class cannot be created");
  shape->Serialize(*this);
  return shape;
}

void StoreShapes(ShapeArchive& archive, const std::vector<const HStroke*>& shapes) {
  archive.WriteCount(static_cast<std::uint32_t>(shapes.size()));
  for (const HStroke* shape : shapes) archive.WriteObject(shape);
}

std::vector<std::unique_ptr<HStroke>> LoadShapes(ShapeArchive& archive) {
  // Every object takes at least its two-byte tag.
  const std::uint32_t count = archive.ReadCount(2);
  std::vector<std::unique_ptr<HStroke>> shapes;
  // The checked count limits this reservation to half the bytes left, so a damaged count cannot
  // ask for far more memory than the input justifies.
  shapes.reserve(count);
  // A null tag gives a null entry, so callers must expect empty pointers in the list.
  for (std::uint32_t i = 0; i < count; ++i) shapes.push_back(archive.ReadObject());
  return shapes;
}
