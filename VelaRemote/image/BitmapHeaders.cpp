/*
 * Turns the various stored header forms into one BitmapInfoHeader, and masked pixels into 24-bit
 * rows. ReadBitmapHeader takes the size field first, since it decides the layout of the rest, then
 * checks the dimensions and settles the image size and colour count. ConvertMaskedRow does the
 * pixels later, with masks from the header or from its caller. The info is complete only when the
 * read returns true.
 */
#include "BitmapHeaders.h"

#include "LittleEndian.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace raster {

namespace {

// The longest header read field by field (V5); longer ones are skipped over.
constexpr std::uint32_t kLongestHeader = 124;

}  // namespace

bool ReadBitmapHeader(CByteStream* stream, BitmapHeaderInfo* info) {
  std::memset(info, 0, sizeof(*info));
  // Zeroed so that fields a short header lacks read as 0.
  std::uint8_t bytes[kLongestHeader] = {};
  if (stream->Read(bytes, 4, 1) != 1) return false;
  std::uint32_t size = ReadLe32(bytes);
  info->storedSize = size;
  BitmapInfoHeader& h = info->header;
  if (size == 12) {
    if (stream->Read(bytes + 4, 8, 1) != 1) return false;
    info->core = true;
    h.width = ReadLe16(bytes + 4);
    // Signed, so a stored 0xFFF0 becomes -16; a negative height marks rows stored from the top
    // down.
    h.height = static_cast<std::int16_t>(ReadLe16(bytes + 6));
    h.planes = ReadLe16(bytes + 8);
    h.bitCount = ReadLe16(bytes + 10);
  } else {
    // 16 bytes is the shortest OS/2 2.x header; every later field is optional there.
    if (size < 16) return false;
    std::uint32_t stored = std::min(size, kLongestHeader);
    if (stream->Read(bytes + 4, stored - 4, 1) != 1) return false;
    if (size > kLongestHeader && !stream->Seek(static_cast<long>(size - kLongestHeader), SEEK_CUR)) {
      return false;
    }
    h.width = static_cast<std::int32_t>(ReadLe32(bytes + 4));
    h.height = static_cast<std::int32_t>(ReadLe32(bytes + 8));
    h.planes = ReadLe16(bytes + 12);
    h.bitCount = ReadLe16(bytes + 14);
    h.compression = ReadLe32(bytes + 16);
    h.sizeImage = ReadLe32(bytes + 20);
    h.xPelsPerMeter = static_cast<std::int32_t>(ReadLe32(bytes + 24));
    h.yPelsPerMeter = static_cast<std::int32_t>(ReadLe32(bytes + 28));
    h.clrUsed = ReadLe32(bytes + 32);
    h.clrImportant = ReadLe32(bytes + 36);
    if (size >= 52) {
      info->hasMasks = true;
      info->masks[0] = ReadLe32(bytes + 40);
      info->masks[1] = ReadLe32(bytes + 44);
      info->masks[2] = ReadLe32(bytes + 48);
      if (size >= 56) info->masks[3] = ReadLe32(bytes + 52);
    }
  }
  h.size = sizeof(BitmapInfoHeader);
  if (h.width <= 0 || h.height == 0) return false;
  // Widened before negating, because the lowest 32-bit value has no positive counterpart in 32
  // bits.
  std::uint64_t height = h.height < 0 ? -static_cast<std::int64_t>(h.height) : h.height;
  if (h.sizeImage == 0) {
    // For example, 5 pixels at 24 bits are 120 bits, padded to 16 bytes a row; a height of -10
    // then gives 160 bytes.
    std::uint64_t bytesNeeded = BitmapRowBytes(static_cast<std::uint64_t>(h.width), h.bitCount) * height;
    h.sizeImage = bytesNeeded > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(bytesNeeded);
  }
  if (h.bitCount <= 8) {
    std::uint32_t most = 1u << h.bitCount;
    if (h.clrUsed == 0 || h.clrUsed > most) h.clrUsed = most;
  } else {
    h.clrUsed = 0;
  }
  return true;
}

// Any bpp other than 16 is read as 32. With red mask 0x7C00, pixel 0x4000 gives 16 of 31, scaled
// to 16 * 255 / 31 = 131. Row padding is left to the caller.
void ConvertMaskedRow(const std::uint8_t* in, std::uint8_t* out, long width, unsigned bpp,
                      const std::uint32_t masks[3]) {
  ChannelMask red(masks[0]), green(masks[1]), blue(masks[2]);
  for (long x = 0; x < width; ++x) {
    std::uint32_t pixel;
    if (bpp == 16) {
      pixel = ReadLe16(in);
      in += 2;
    } else {
      pixel = ReadLe32(in);
      in += 4;
    }
    out[0] = blue(pixel);
    out[1] = green(pixel);
    out[2] = red(pixel);
    out += 3;
  }
}

}  // namespace raster
