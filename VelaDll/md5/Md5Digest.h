// MD5 (RFC 1321), written as lower-case hex text. The controller receives
// passwords only in this form, and VelaRemote derives camera identifiers from
// the digest of a camera's name.
#pragma once

#include <cstdint>
#include <string>

class CMd5Digest {
 public:
  CMd5Digest();
  virtual ~CMd5Digest() = default;

  // Digest of `length` bytes as 32 lower-case hex digits.
  static std::string HashToHex(const void* buffer, std::uint32_t length);

  void AddData(const void* buffer, std::uint32_t length);
  // Pads, appends the bit length and renders the digest; the object is spent afterwards.
  std::string FinishToHex();

 private:
  void TransformBlock(const std::uint8_t block[64]);

  std::uint8_t block_[64];
  std::uint32_t bitCount_[2];  // message length in bits: low word, high word
  std::uint32_t state_[4];     // chaining values A, B, C, D
};
