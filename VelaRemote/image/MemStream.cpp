/*
 * Keeps a byte stream in one block of memory, with a used size, a larger or equal capacity and a
 * position that may lie past the size. Write asks Reserve for room before copying, and Read stops
 * at the used size. The freeOnClose_ flag says who owns the block: the stream for its own, the
 * caller for one passed in or taken with GetBuffer. A stream made without a buffer needs Open
 * before it can be used.
 */
#include "MemStream.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::uint64_t kGrowthStep = 4096;

}  // namespace

CMemStream::CMemStream(std::uint8_t* buffer, long size)
    : buffer_(buffer),
      size_(buffer != nullptr && size > 0 ? size : 0),
      freeOnClose_(buffer == nullptr),
      position_(0),
      capacity_(size_) {}

CMemStream::~CMemStream() {
  Close();
}

bool CMemStream::Open() {
  if (buffer_ != nullptr) return false;
  buffer_ = static_cast<std::uint8_t*>(std::malloc(kGrowthStep));
  if (buffer_ == nullptr) return false;
  size_ = 0;
  position_ = 0;
  capacity_ = kGrowthStep;
  freeOnClose_ = true;
  return true;
}

std::uint8_t* CMemStream::GetBuffer() {
  // From here the caller must free the block. Close merely forgets it, and a later write that
  // needs more room moves the stream to a new block, leaving this one behind.
  freeOnClose_ = false;
  return buffer_;
}

bool CMemStream::Close() {
  if (buffer_ != nullptr && freeOnClose_) std::free(buffer_);
  buffer_ = nullptr;
  size_ = 0;
  position_ = 0;
  capacity_ = 0;
  return true;
}

// Grows geometrically (doubling from 4096 bytes), so writing n bytes one at a
// time costs O(n). A failed allocation keeps the old buffer. A caller's buffer
// is never handed to realloc: its bytes are copied into one of our own.
bool CMemStream::Reserve(std::uint64_t needed) {
  if (needed <= static_cast<std::uint64_t>(capacity_)) return true;
  if (needed > static_cast<std::uint64_t>(LONG_MAX)) return false;
  std::uint64_t capacity = capacity_ < static_cast<long>(kGrowthStep) ? kGrowthStep : capacity_;
  while (capacity < needed) capacity *= 2;
  // Needing 10000 bytes from 4096 doubles to 16384. Where doubling would pass LONG_MAX, the exact
  // need is taken, since capacity_ is a long.
  if (capacity > static_cast<std::uint64_t>(LONG_MAX)) capacity = needed;
  std::uint8_t* grown;
  if (freeOnClose_ || buffer_ == nullptr) {
    grown = static_cast<std::uint8_t*>(std::realloc(buffer_, capacity));
  } else {
    grown = static_cast<std::uint8_t*>(std::malloc(capacity));
    if (grown != nullptr && size_ > 0) std::memcpy(grown, buffer_, size_);
  }
  if (grown == nullptr) return false;
  buffer_ = grown;
  capacity_ = static_cast<long>(capacity);
  // Whichever way it was obtained, the new block belongs to the stream.
  freeOnClose_ = true;
  return true;
}

std::size_t CMemStream::Read(void* buffer, std::size_t size, std::size_t count) {
  if (buffer_ == nullptr || buffer == nullptr || size == 0 || count == 0) return 0;
  if (position_ >= size_) return 0;
  std::uint64_t available = static_cast<std::uint64_t>(size_ - position_);
  // Never more than what is left, so size * count cannot overflow what is copied.
  std::uint64_t wanted = count > available / size ? available : static_cast<std::uint64_t>(size) * count;
  if (wanted > available) wanted = available;
  std::memcpy(buffer, buffer_ + position_, wanted);
  position_ += static_cast<long>(wanted);
  return static_cast<std::size_t>(wanted / size);
}

std::size_t CMemStream::Write(const void* buffer, std::size_t size, std::size_t count) {
  if (buffer_ == nullptr || buffer == nullptr || size == 0 || count == 0) return 0;
  // Tested by division, before the product below could overflow. A write is stored whole or not at
  // all.
  if (count > static_cast<std::uint64_t>(LONG_MAX) / size) return 0;
  std::uint64_t bytes = static_cast<std::uint64_t>(size) * count;
  std::uint64_t end = static_cast<std::uint64_t>(position_) + bytes;
  if (end > static_cast<std::uint64_t>(LONG_MAX) || !Reserve(end)) return 0;
  // A seek past the end left a gap: it reads as zeros, never as old heap bytes.
  if (position_ > size_) std::memset(buffer_ + size_, 0, position_ - size_);
  std::memcpy(buffer_ + position_, buffer, bytes);
  position_ = static_cast<long>(end);
  if (position_ > size_) size_ = position_;
  return count;
}

bool CMemStream::Seek(long offset, int origin) {
  if (buffer_ == nullptr) return false;
  long base;
  switch (origin) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = position_; break;
    case SEEK_END: base = size_; break;
    default: return false;
  }
  long position;
  // A position past the end is accepted, but the size grows only if something is then written
  // there.
  if (__builtin_add_overflow(base, offset, &position) || position < 0) return false;
  position_ = position;
  return true;
}

long CMemStream::Tell() {
  return buffer_ == nullptr ? -1 : position_;
}

long CMemStream::Size() {
  return buffer_ == nullptr ? -1 : size_;
}

bool CMemStream::Flush() {
  return buffer_ != nullptr;
}

bool CMemStream::Eof() {
  return buffer_ == nullptr || position_ >= size_;
}

long CMemStream::Error() {
  if (buffer_ == nullptr) return -1;
  // A position exactly at the end is not an error; only one beyond it is.
  return position_ > size_ ? 1 : 0;
}

bool CMemStream::PutC(unsigned char byte) {
  return Write(&byte, 1, 1) == 1;
}

long CMemStream::GetC() {
  if (Eof()) return -1;
  // Eof has already ruled out a closed stream and a position at or past the end.
  return buffer_[position_++];
}
