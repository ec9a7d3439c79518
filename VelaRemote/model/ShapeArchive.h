// The archive that stores wall shapes as bytes and reads them back: plain
// little-endian values, counts and strings in the framework's compact forms,
// and objects recorded with their class. A class is written by name and schema
// the first time it appears and by its index after that; objects are always
// written whole. Nothing on disk uses this form; it exists so shapes can be
// copied and kept as bytes.
//
// A reader takes outside bytes: every count is checked against what is left,
// and anything malformed (a short read, an unknown class or schema, a bad tag)
// raises ArchiveError, never more.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class HStroke;
struct ShapeClass;

class ArchiveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ShapeArchive {
 public:
  // A storing archive that appends to its own buffer.
  ShapeArchive();
  // A loading archive over `bytes`, which must outlive it.
  explicit ShapeArchive(std::string_view bytes);

  bool IsStoring() const { return storing_; }
  bool IsLoading() const { return !storing_; }
  const std::string& Bytes() const { return out_; }
  // True when a loading archive has read every byte.
  bool AtEnd() const { return readPos_ == in_.size(); }

  void WriteUInt8(std::uint8_t value);
  void WriteUInt16(std::uint16_t value);
  void WriteUInt32(std::uint32_t value);
  void WriteInt32(std::int32_t value) { WriteUInt32(static_cast<std::uint32_t>(value)); }
  std::uint8_t ReadUInt8();
  std::uint16_t ReadUInt16();
  std::uint32_t ReadUInt32();
  std::int32_t ReadInt32() { return static_cast<std::int32_t>(ReadUInt32()); }

  // An element count: 16 bits below 0xFFFF, else 0xFFFF and 32 bits.
  void WriteCount(std::uint32_t count);
  // A count whose elements take at least `bytesPerElement` each must fit in what is left.
  std::uint32_t ReadCount(std::size_t bytesPerElement);

  // A string as UTF-16LE after the Unicode marker (0xFF, 0xFFFE) and its length.
  void WriteString(std::wstring_view text);
  // The UTF-16 form, or the 8-bit form in the ANSI code page.
  std::wstring ReadString();

  // Null, or the object after its class record.
  void WriteObject(const HStroke* shape);
  std::unique_ptr<HStroke> ReadObject();

 private:
  void Need(std::size_t bytes) const;
  void WriteLength(std::uint32_t length);
  std::uint32_t ReadLengthAfter(std::uint8_t first);

  bool storing_;
  std::string out_;
  std::string_view in_;
  std::size_t readPos_ = 0;
  // Classes in the order of their first record; their tags count from 1.
  std::vector<const ShapeClass*> classes_;
};

// A list of shapes: the count, then each object.
void StoreShapes(ShapeArchive& archive, const std::vector<const HStroke*>& shapes);
std::vector<std::unique_ptr<HStroke>> LoadShapes(ShapeArchive& archive);
