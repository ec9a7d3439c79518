// Byte-at-a-time reading through a CByteStream without a virtual call per
// byte: the run-length decoders (TGA, PCX) read through this buffer.
#pragma once

#include "ByteStream.h"

#include <cstdint>
#include <cstring>

namespace raster {

class StreamReader {
 public:
  explicit StreamReader(CByteStream* stream) : stream_(stream) {}
  StreamReader(const StreamReader&) = delete;
  StreamReader& operator=(const StreamReader&) = delete;

  // The next byte, or -1 at the end of the stream.
  int Get() {
    if (at_ == size_ && !Refill()) return -1;
    return buffer_[at_++];
  }

  // Exactly `size` bytes, or false when the stream ends first.
  bool Read(void* out, std::size_t size) {
    auto* bytes = static_cast<std::uint8_t*>(out);
    while (size > 0) {
      if (at_ == size_ && !Refill()) return false;
      std::size_t take = size < size_ - at_ ? size : size_ - at_;
      std::memcpy(bytes, buffer_ + at_, take);
      at_ += take;
      bytes += take;
      size -= take;
    }
    return true;
  }

  bool Skip(std::size_t size) {
    while (size > 0) {
      if (at_ == size_ && !Refill()) return false;
      std::size_t take = size < size_ - at_ ? size : size_ - at_;
      at_ += take;
      size -= take;
    }
    return true;
  }

 private:
  bool Refill() {
    size_ = stream_->Read(buffer_, 1, sizeof(buffer_));
    at_ = 0;
    return size_ > 0;
  }

  CByteStream* stream_;
  std::uint8_t buffer_[16384];
  std::size_t size_ = 0;
  std::size_t at_ = 0;
};

}  // namespace raster
