/*
 * Computes an MD5 digest over input that may arrive in pieces and returns it as 32 lowercase hex
 * digits. AddData counts the bits, holds a partial block in block_ and sends full 64-byte blocks
 * to TransformBlock, which folds them into state_. FinishToHex pads through AddData too, so it
 * alters the object and must come once, after the last data.
 */
#include "Md5Digest.h"

#include <cstring>

namespace {

// n must stay within 1 to 31, since shifting by 32 is undefined; kShift holds 4 to 23.
constexpr std::uint32_t RotateLeft(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// Per-round shift amounts and the sine-derived constants of RFC 1321.
constexpr int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                            5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                            4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                            6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

constexpr std::uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

}  // namespace

CMd5Digest::CMd5Digest() : block_{}, bitCount_{0, 0}, state_{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476} {}

std::string CMd5Digest::HashToHex(const void* buffer, std::uint32_t length) {
  CMd5Digest digest;
  digest.AddData(buffer, length);
  return digest.FinishToHex();
}

void CMd5Digest::AddData(const void* buffer, std::uint32_t length) {
  const auto* input = static_cast<const std::uint8_t*>(buffer);
  std::uint32_t used = (bitCount_[0] >> 3) & 0x3F;

  std::uint32_t oldLow = bitCount_[0];
  bitCount_[0] += length << 3;
  // A sum below the old value means the low word wrapped. The next line adds the bits that length
  // << 3 drops: 0x20000000 bytes add 0 here and 1 to the high word.
  if (bitCount_[0] < oldLow) ++bitCount_[1];
  bitCount_[1] += length >> 29;

  std::uint32_t room = 64 - used;
  std::uint32_t i = 0;
  // With 60 bytes held and 100 arriving, 4 complete block_, 64 are hashed straight from input and
  // 32 are kept.
  if (length >= room) {
    std::memcpy(block_ + used, input, room);
    TransformBlock(block_);
    for (i = room; i + 63 < length; i += 64) TransformBlock(input + i);
    used = 0;
  }
  if (length > i) std::memcpy(block_ + used, input + i, length - i);
}

std::string CMd5Digest::FinishToHex() {
  // Saved before padding, because AddData also counts the padding bytes.
  std::uint8_t lengthBytes[8];
  for (int i = 0; i < 4; ++i) {
    lengthBytes[i] = static_cast<std::uint8_t>(bitCount_[0] >> (8 * i));
    lengthBytes[4 + i] = static_cast<std::uint8_t>(bitCount_[1] >> (8 * i));
  }
  std::uint32_t used = (bitCount_[0] >> 3) & 0x3F;
  // Pads to 56 mod 64, leaving room for the 8 length bytes: 55 held bytes need 1, 56 need 64.
  std::uint32_t padLength = used < 56 ? 56 - used : 120 - used;
  static const std::uint8_t kPadding[64] = {0x80};
  AddData(kPadding, padLength);
  AddData(lengthBytes, 8);

  static const char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(32);
  for (std::uint32_t word : state_) {
    for (int i = 0; i < 4; ++i) {
      // Low byte first, so 0x67452301 prints as 01234567.
      std::uint8_t byte = static_cast<std::uint8_t>(word >> (8 * i));
      text.push_back(kHex[byte >> 4]);
      text.push_back(kHex[byte & 0x0F]);
    }
  }
  return text;
}

void CMd5Digest::TransformBlock(const std::uint8_t block[64]) {
  std::uint32_t words[16];
  for (int i = 0; i < 16; ++i) {
    // Assembling bytes by shifts gives little-endian words on any host and needs no aligned input.
    words[i] = static_cast<std::uint32_t>(block[4 * i]) | (static_cast<std::uint32_t>(block[4 * i + 1]) << 8) |
               (static_cast<std::uint32_t>(block[4 * i + 2]) << 16) |
               (static_cast<std::uint32_t>(block[4 * i + 3]) << 24);
  }
  std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
  for (int step = 0; step < 64; ++step) {
    std::uint32_t f;
    int index;
    // Each round reads all 16 words once in its own order; step 17 picks (5 * 17 + 1) % 16 = 6.
    switch (step / 16) {
      case 0: f = (b & c) | (~b & d); index = step; break;
      case 1: f = (d & b) | (~d & c); index = (5 * step + 1) % 16; break;
      case 2: f = b ^ c ^ d; index = (3 * step + 5) % 16; break;
      default: f = c ^ (b | ~d); index = (7 * step) % 16; break;
    }
    std::uint32_t next = d;
    d = c;
    c = b;
    b = b + RotateLeft(a + f + kSine[step] + words[index], kShift[step]);
    a = next;
  }
  // Adding to the previous state chains this block to the ones before it.
  state_[0] += a;
  state_[1] += b;
  state_[2] += c;
  state_[3] += d;
}
