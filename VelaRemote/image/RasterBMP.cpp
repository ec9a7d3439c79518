/*
 * Turns a Windows bitmap in a stream into the image's DIB, and the DIB back into a bitmap. Decode
 * checks both headers, creates the picture and reaches the pixels by one of three paths:
 * run-length data goes to DecodeRle, rows of 1, 4, 8 and 24 bits are read straight into place, and
 * rows of 16 and 32 bits pass through a buffer and their colour masks. Masks and palette are read
 * from where the header ended, so that order must hold until the seek to the pixels. Encode writes
 * a file header and then the DIB's own parts.
 */
#include "RasterBMP.h"

#include "BitmapHeaders.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr std::uint16_t kSignature = 0x4D42;  // "BM"

// For the row buffer in Decode, which comes from malloc and so must not be handed to delete.
struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};

}  // namespace

bool CRasterBMP::Decode(CByteStream* stream) {
  if (stream == nullptr) return false;
  // The file header's offBits counts from the bitmap's first byte, so a bitmap embedded further
  // along the stream needs this base for the seek below.
  long start = stream->Tell();
  BitmapFileHeader file;
  if (stream->Read(&file, sizeof(file), 1) != 1 || file.type != kSignature) {
    SetLastError("Not a BMP");
    return false;
  }
  raster::BitmapHeaderInfo info;
  if (!raster::ReadBitmapHeader(stream, &info)) {
    SetLastError("Error reading BMP info");
    return false;
  }
  const BitmapInfoHeader& h = info.header;
  unsigned bpp = h.bitCount;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) {
    SetLastError("Error reading BMP info");
    return false;
  }
  bool topDown = h.height < 0;
  long height = topDown ? -static_cast<long>(h.height) : h.height;
  bool rle = (h.compression == kBitmapRle8 && bpp == 8) || (h.compression == kBitmapRle4 && bpp == 4);
  if (bpp <= 8 && h.compression != kBitmapRgb && !rle) {
    SetLastError("compression type not supported");
    return false;
  }
  // Bit fields are accepted for 16 and 32 bits only; a 24-bit pixel has fixed byte positions and
  // no masks.
  if (bpp > 8 && h.compression != kBitmapRgb && !(h.compression == kBitmapBitFields && bpp != 24)) {
    SetLastError("unknown compression");
    return false;
  }
  if (!AdmitsSize(h.width, height)) return false;
  if (Create(h.width, height, bpp, RASTER_FORMAT_BMP) == nullptr) {
    SetLastError("Can't allocate memory");
    return false;
  }
  head_.xPelsPerMeter = h.xPelsPerMeter;
  head_.yPelsPerMeter = h.yPelsPerMeter;
  // The DIB block starts with its own copy of the header, which has to match head_ after the
  // resolution has been changed.
  std::memcpy(dib_, &head_, sizeof(head_));
  // Pixels per metre to dots per inch, rounded to nearest: 2835 * 254 / 10000 = 72.009, which
  // gives 72.
  info_.xDpi = static_cast<long>(std::floor(h.xPelsPerMeter * 254.0 / 10000.0 + 0.5));
  info_.yDpi = static_cast<long>(std::floor(h.yPelsPerMeter * 254.0 / 10000.0 + 0.5));

  // The palette follows the header, whatever its size (V4 and V5 headers are
  // longer than 40 bytes); a 40-byte header with bit fields has the three masks first.
  std::uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
  if (bpp == 32) {
    masks[0] = 0xFF0000; masks[1] = 0x00FF00; masks[2] = 0x0000FF;
  }
  if (h.compression == kBitmapBitFields) {
    if (info.hasMasks) {
      std::memcpy(masks, info.masks, sizeof(masks));
    } else if (stream->Read(masks, sizeof(masks), 1) != 1) {
      SetLastError("Error reading BMP info");
      return false;
    }
  }
  if (bpp <= 8) {
    RgbQuad* palette = GetPalette();
    // Entries after a core header are three bytes (blue, green, red); the others carry a fourth
    // byte that is read and dropped.
    std::size_t entrySize = info.core ? 3 : 4;
    std::uint8_t entry[4];
    for (std::uint32_t i = 0; i < h.clrUsed; ++i) {
      if (stream->Read(entry, entrySize, 1) != 1) break;
      palette[i] = RgbQuad{entry[0], entry[1], entry[2], 0};
    }
  }
  // An offset of 0 means the pixels follow directly, so the stream stays where the palette ended.
  if (file.offBits != 0 && !stream->Seek(start + static_cast<long>(file.offBits), SEEK_SET)) {
    SetLastError("Error reading BMP info");
    return false;
  }

  if (rle) return DecodeRle(stream, bpp == 4, topDown);

  // Rows run bottom-up unless the height was negative; a file that ends early
  // keeps the rows read so far.
  auto targetRow = [&](long y) { return RowPointer(topDown ? head_.height - 1 - y : y); };
  if (bpp != 16 && bpp != 32) {
    for (long y = 0; y < head_.height; ++y) {
      if (GetEscape() != 0) {
        SetLastError("Cancelled");
        return false;
      }
      if (stream->Read(targetRow(y), info_.effWidth, 1) != 1) break;
    }
    return true;
  }
  std::size_t rowBytes = raster::BitmapRowBytes(static_cast<std::uint64_t>(head_.width), bpp);
  std::unique_ptr<std::uint8_t, FreeDeleter> row(static_cast<std::uint8_t*>(std::malloc(rowBytes)));
  if (!row) {
    SetLastError("can't allocate memory");
    return false;
  }
  for (long y = 0; y < head_.height; ++y) {
    if (GetEscape() != 0) {
      SetLastError("Cancelled");
      return false;
    }
    if (stream->Read(row.get(), rowBytes, 1) != 1) break;
    raster::ConvertMaskedRow(row.get(), targetRow(y), head_.width, bpp, masks);
  }
  return true;
}

// Run-length data: pairs of (count, value), or 0 and an escape: 0 end of line,
// 1 end of bitmap, 2 a move by (dx, dy), else an absolute run of that many
// pixels padded to 16 bits. Runs and moves that leave the picture are cut at
// its edges; pixels never written stay index 0.
bool CRasterBMP::DecodeRle(CByteStream* stream, bool fourBits, bool topDown) {
  // With no bytes left to read, the picture stays as Create made it and still counts as decoded.
  long size = stream->Size();
  long position = stream->Tell();
  if (size < 0 || position < 0 || position > size) return true;
  std::vector<std::uint8_t> data(static_cast<std::size_t>(size - position));
  // Cut to what really arrived, so that a short read ends the loop below instead of decoding
  // filler zeros.
  data.resize(stream->Read(data.data(), 1, data.size()));

  const long width = head_.width;
  const long height = head_.height;
  std::size_t at = 0;
  auto next = [&](std::uint8_t* byte) {
    if (at >= data.size()) return false;
    *byte = data[at++];
    return true;
  };
  auto put = [&](long x, long y, std::uint8_t index) {
    if (x < 0 || x >= width || y < 0 || y >= height) return;
    // y counts rows in file order. The stored rows run bottom-up, so only a top-down file is
    // flipped here.
    long row = topDown ? height - 1 - y : y;
    if (fourBits) {
      SetPixelIndex(x, row, index);
    } else {
      RowPointer(row)[x] = index;
    }
  };

  long x = 0, y = 0;
  std::uint8_t count, value;
  while (y < height && next(&count) && next(&value)) {
    if (count > 0) {
      // In 4-bit data the two halves of the value alternate, high half first: count 5 with value
      // 0x3A gives 3, A, 3, A, 3. A run stops at the right edge and does not wrap to the next row.
      for (int i = 0; i < count && x < width; ++i, ++x) {
        put(x, y, fourBits ? ((i & 1) == 0 ? value >> 4 : value & 0x0F) : value);
      }
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++y;
      if ((y & 63) == 0 && GetEscape() != 0) {
        SetLastError("Cancelled");
        return false;
      }
    } else if (value == 1) {  // end of bitmap
      break;
    } else if (value == 2) {  // move
      std::uint8_t dx, dy;
      if (!next(&dx) || !next(&dy)) break;
      x += dx;
      y += dy;
    } else {  // absolute run
      // Two 4-bit pixels share a byte: 5 pixels take 3 bytes, and the odd count adds one byte of
      // padding, so at moves on by 4. When the data ends inside the run, at passes the end and the
      // next read stops the loop.
      std::size_t bytes = fourBits ? (value + 1u) / 2 : value;
      for (int i = 0; i < value; ++i, ++x) {
        std::size_t offset = fourBits ? static_cast<std::size_t>(i / 2) : static_cast<std::size_t>(i);
        if (at + offset >= data.size()) break;
        std::uint8_t byte = data[at + offset];
        put(x, y, fourBits ? ((i & 1) == 0 ? byte >> 4 : byte & 0x0F) : byte);
      }
      at += bytes + (bytes & 1);
    }
  }
  return true;
}

bool CRasterBMP::Encode(CByteStream* stream) {
  if (stream == nullptr || dib_ == nullptr) {
    SetLastError("Can't write BMP");
    return false;
  }
  BitmapFileHeader file;
  file.type = kSignature;
  file.size = static_cast<std::uint32_t>(GetSize() + sizeof(BitmapFileHeader));
  file.reserved1 = 0;
  file.reserved2 = 0;
  // Distance from the start of the file to the pixels. With a 14-byte file header, a 40-byte info
  // header and 256 palette entries it is 14 + 40 + 1024 = 1078.
  file.offBits = static_cast<std::uint32_t>(sizeof(BitmapFileHeader) + head_.size + GetPaletteSize());
  const std::uint8_t* block = static_cast<const std::uint8_t*>(dib_);
  // The info header is taken from head_, and the palette and pixels from the block behind the
  // block's own header copy.
  if (stream->Write(&file, sizeof(file), 1) != 1 || stream->Write(&head_, sizeof(head_), 1) != 1 ||
      stream->Write(block + head_.size, GetSize() - head_.size, 1) != 1) {
    SetLastError("Can't write BMP");
    return false;
  }
  return true;
}
