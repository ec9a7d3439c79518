// A byte stream over a heap buffer that grows as it is written. Built on a
// caller's buffer it reads and writes that buffer in place and never frees it;
// once a write needs more room the bytes move to a buffer of the stream's own.
// Buffers are malloc'ed, so a caller who takes one with GetBuffer frees it with
// free().
#pragma once

#include "ByteStream.h"

#include <cstdint>

class CMemStream : public CByteStream {
 public:
  explicit CMemStream(std::uint8_t* buffer = nullptr, long size = 0);
  ~CMemStream() override;
  CMemStream(const CMemStream&) = delete;
  CMemStream& operator=(const CMemStream&) = delete;

  // Starts an empty buffer of the stream's own; false when one is held already
  // or memory is short.
  bool Open();
  // The bytes; the stream gives up ownership, so they outlive it.
  std::uint8_t* GetBuffer();

  bool Close() override;
  std::size_t Read(void* buffer, std::size_t size, std::size_t count) override;
  // Writes all elements or none: when the buffer cannot grow, nothing is
  // written, 0 is returned and the bytes already there stay as they were.
  std::size_t Write(const void* buffer, std::size_t size, std::size_t count) override;
  // A position past the end is allowed; the gap reads as zeros once written past.
  bool Seek(long offset, int origin) override;
  long Tell() override;
  long Size() override;
  bool Flush() override;
  bool Eof() override;
  long Error() override;
  bool PutC(unsigned char byte) override;
  long GetC() override;

 private:
  bool Reserve(std::uint64_t needed);

  std::uint8_t* buffer_;
  long size_;
  bool freeOnClose_;
  long position_;
  long capacity_;
};
