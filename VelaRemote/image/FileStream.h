// A byte stream over a C FILE. A stream given a caller's FILE never closes it;
// one that opened its own file closes it in Close and in its destructor.
#pragma once

#include "ByteStream.h"

#include <cstdio>

class CFileStream : public CByteStream {
 public:
  explicit CFileStream(std::FILE* file = nullptr);
  ~CFileStream() override;
  CFileStream(const CFileStream&) = delete;
  CFileStream& operator=(const CFileStream&) = delete;

  // `path` is a file name of this system (UTF-8 bytes).
  bool Open(const char* path, const char* mode);

  bool Close() override;
  std::size_t Read(void* buffer, std::size_t size, std::size_t count) override;
  std::size_t Write(const void* buffer, std::size_t size, std::size_t count) override;
  bool Seek(long offset, int origin) override;
  long Tell() override;
  long Size() override;
  bool Flush() override;
  bool Eof() override;
  long Error() override;
  bool PutC(unsigned char byte) override;
  long GetC() override;

 private:
  std::FILE* file_;
  bool closeOnExit_;
};
