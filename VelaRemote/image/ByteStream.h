// The one byte stream every encoder and decoder of the image library reads and
// writes, so that a picture moves between a file, a compiled-in table and a
// growing memory buffer with the same code. Streams never throw and keep no
// error text: every operation on a closed stream answers its neutral value.
#pragma once

#include <cstddef>

class CByteStream {
 public:
  virtual ~CByteStream() = default;

  virtual bool Close() = 0;
  // Number of whole elements read.
  virtual std::size_t Read(void* buffer, std::size_t size, std::size_t count) = 0;
  // Number of whole elements written.
  virtual std::size_t Write(const void* buffer, std::size_t size, std::size_t count) = 0;
  // origin: 0 start (SEEK_SET), 1 current (SEEK_CUR), 2 end (SEEK_END).
  virtual bool Seek(long offset, int origin) = 0;
  virtual long Tell() = 0;
  // Size in bytes, -1 when closed.
  virtual long Size() = 0;
  virtual bool Flush() = 0;
  virtual bool Eof() = 0;
  virtual long Error() = 0;
  virtual bool PutC(unsigned char byte);
  // The next byte as 0-255, or -1 at the end.
  virtual long GetC() = 0;
};
