/*
 * Forwards each stream operation to the C library after checking that a file is there. Ownership
 * is settled when the FILE arrives: one passed to the constructor is the caller's, one from Open
 * is the stream's own. After Close an owned stream can be opened again.
 */
#include "FileStream.h"

CFileStream::CFileStream(std::FILE* file) : file_(file), closeOnExit_(file == nullptr) {}

CFileStream::~CFileStream() {
  Close();
}

bool CFileStream::Open(const char* path, const char* mode) {
  // Refusing while a file is held keeps that FILE from being lost unclosed.
  if (file_ != nullptr || path == nullptr || mode == nullptr) return false;
  file_ = std::fopen(path, mode);
  closeOnExit_ = true;
  return file_ != nullptr;
}

bool CFileStream::Close() {
  // A caller's FILE stays attached, so the stream goes on working after this call.
  if (file_ == nullptr || !closeOnExit_) return true;
  int result = std::fclose(file_);
  file_ = nullptr;
  return result == 0;
}

std::size_t CFileStream::Read(void* buffer, std::size_t size, std::size_t count) {
  if (file_ == nullptr || buffer == nullptr) return 0;
  return std::fread(buffer, size, count, file_);
}

std::size_t CFileStream::Write(const void* buffer, std::size_t size, std::size_t count) {
  if (file_ == nullptr || buffer == nullptr) return 0;
  return std::fwrite(buffer, size, count, file_);
}

bool CFileStream::Seek(long offset, int origin) {
  if (file_ == nullptr) return false;
  return std::fseek(file_, offset, origin) == 0;
}

long CFileStream::Tell() {
  if (file_ == nullptr) return 0;
  return std::ftell(file_);
}

long CFileStream::Size() {
  if (file_ == nullptr) return -1;
  // The length is found by moving to the end, so the position is saved first and put back
  // afterwards.
  long position = std::ftell(file_);
  std::fseek(file_, 0, SEEK_END);
  long end = std::ftell(file_);
  std::fseek(file_, position, SEEK_SET);
  return end;
}

bool CFileStream::Flush() {
  if (file_ == nullptr) return false;
  return std::fflush(file_) == 0;
}

bool CFileStream::Eof() {
  if (file_ == nullptr) return true;
  return std::feof(file_) != 0;
}

long CFileStream::Error() {
  if (file_ == nullptr) return -1;
  return std::ferror(file_);
}

bool CFileStream::PutC(unsigned char byte) {
  if (file_ == nullptr) return false;
  return std::fputc(byte, file_) == byte;
}

long CFileStream::GetC() {
  if (file_ == nullptr) return -1;
  // EOF is negative, so it cannot be mistaken for a byte from 0 to 255.
  return std::getc(file_);
}
