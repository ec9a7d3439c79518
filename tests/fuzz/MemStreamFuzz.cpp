// Runs a sequence of operations on a CMemStream and on a plain vector that
// models it, and stops at the first answer that differs.
#include "MemStream.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The expected state: position may lie past the end of bytes after a seek, but never below zero.
struct Model {
  std::vector<std::uint8_t> bytes;
  long position = 0;
};

// Hands out the input byte by byte. Past the end it yields 0, so an operation cut short still
// runs, with zeros as its arguments.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Empty() const { return at_ >= size_; }
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  long Number() { return static_cast<long>(Byte()) | (static_cast<long>(Byte()) << 8); }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

void Check(bool same) {
  if (!same) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input input(data, size);
  // The first byte chooses a stream opened empty or one over a caller's buffer.
  std::vector<std::uint8_t> callerBuffer(input.Byte() % 64);
  Model model;
  // A copy, so nothing the stream does to callerBuffer can change what is expected.
  model.bytes = callerBuffer;
  CMemStream stream(callerBuffer.empty() ? nullptr : callerBuffer.data(), static_cast<long>(callerBuffer.size()));
  if (callerBuffer.empty()) Check(stream.Open());

  std::uint8_t scratch[65536 + 8];
  while (!input.Empty()) {
    switch (input.Byte() % 8) {
      case 0: {  // write
        std::size_t elementSize = 1 + input.Byte() % 4;
        // The remainder keeps elementSize * count below the size of scratch: with elements of 4
        // bytes, count is at most 16385, which makes 65540 of 65544 bytes.
        std::size_t count = static_cast<std::size_t>(input.Number()) % (sizeof(scratch) / elementSize);
        for (std::size_t i = 0; i < elementSize * count; ++i) scratch[i] = static_cast<std::uint8_t>(i * 31);
        Check(stream.Write(scratch, elementSize, count) == count);
        std::size_t bytes = elementSize * count;
        // A write of no bytes must not grow the content, even with the position past its end.
        if (bytes > 0) {
          // A write past the end fills the gap with zeros: 10 bytes, position 20 and 4 bytes
          // written give 24, with 10 to 19 zero.
          if (model.bytes.size() < static_cast<std::size_t>(model.position) + bytes) {
            model.bytes.resize(model.position + bytes, 0);
          }
          std::memcpy(model.bytes.data() + model.position, scratch, bytes);
          model.position += static_cast<long>(bytes);
        }
        break;
      }
      case 1: {  // read
        std::size_t elementSize = 1 + input.Byte() % 4;
        std::size_t count = static_cast<std::size_t>(input.Number()) % (sizeof(scratch) / elementSize);
        std::size_t got = stream.Read(scratch, elementSize, count);
        long left = static_cast<long>(model.bytes.size()) - model.position;
        std::size_t bytes = elementSize * count;
        // After a seek past the end left is negative, so this must come before the cast to an
        // unsigned type below.
        if (elementSize * count == 0 || left <= 0) {
          Check(got == 0);
          break;
        }
        if (bytes > static_cast<std::size_t>(left)) bytes = static_cast<std::size_t>(left);
        // Only whole elements count, yet the bytes of a partial one are copied and passed over:
        // with 10 bytes left, 3 elements of 4 give 2, and the position moves by 10.
        Check(got == bytes / elementSize);
        Check(std::memcmp(scratch, model.bytes.data() + model.position, bytes) == 0);
        model.position += static_cast<long>(bytes);
        break;
      }
      case 2: {  // seek
        int origin = input.Byte() % 4;
        long offset = input.Number() - 32768;
        long base = origin == 0 ? 0 : origin == 1 ? model.position : static_cast<long>(model.bytes.size());
        // Origin 3 is no valid origin and must be refused, as must a target before the start; a
        // target past the end is allowed.
        bool expected = origin < 3 && base + offset >= 0;
        Check(stream.Seek(offset, origin) == expected);
        if (expected) model.position = base + offset;
        break;
      }
      case 3: {  // put one byte
        std::uint8_t byte = input.Byte();
        Check(stream.PutC(byte));
        if (model.bytes.size() < static_cast<std::size_t>(model.position) + 1) model.bytes.resize(model.position + 1, 0);
        model.bytes[model.position++] = byte;
        break;
      }
      case 4: {  // get one byte
        long expected = model.position < static_cast<long>(model.bytes.size()) ? model.bytes[model.position] : -1;
        Check(stream.GetC() == expected);
        if (expected >= 0) ++model.position;
        break;
      }
      case 5:
        Check(stream.Tell() == model.position);
        Check(stream.Size() == static_cast<long>(model.bytes.size()));
        break;
      case 6:
        Check(stream.Eof() == (model.position >= static_cast<long>(model.bytes.size())));
        // Exactly at the end Eof holds but Error is still 0; it turns 1 one byte further on.
        Check(stream.Error() == (model.position > static_cast<long>(model.bytes.size()) ? 1 : 0));
        break;
      default: {  // the whole content, read from the start
        long keep = model.position;
        Check(stream.Seek(0, SEEK_SET));
        // The spare byte shows a read that returns more than the content, and keeps the buffer
        // non-empty for an empty stream.
        std::vector<std::uint8_t> all(model.bytes.size() + 1);
        Check(stream.Read(all.data(), 1, all.size()) == model.bytes.size());
        Check(model.bytes.empty() || std::memcmp(all.data(), model.bytes.data(), model.bytes.size()) == 0);
        Check(stream.Seek(keep, SEEK_SET));
        break;
      }
    }
  }
  return 0;
}
