/*
 * Reads one chosen frame of a Windows icon and writes icons of a single frame. Decode walks the
 * directory, seeks to the wanted entry, then either hands the stream to the PNG codec or reads
 * bitmap header, palette, colour rows and one-bit mask, in that order; the mask becomes the alpha
 * plane. Encode goes the other way: it gathers all parts in one buffer, derives the mask from
 * whatever makes a pixel transparent, and writes once. Rows run bottom-up in the file as in
 * memory, so neither direction reorders them.
 */
#include "RasterICO.h"

#include "BitmapHeaders.h"
#include "RasterPNG.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

#pragma pack(push, 1)
// Both structs are read and written as raw bytes, so packing, field order and field widths are the
// file format itself.
struct IconDirectory {
  std::uint16_t reserved;
  std::uint16_t type;  // 1 = icon
  std::uint16_t count;
};
struct IconEntry {
  std::uint8_t width;  // 0 = 256
  std::uint8_t height;
  std::uint8_t colorCount;
  std::uint8_t reserved;
  std::uint16_t planes;
  std::uint16_t bitCount;
  std::uint32_t bytesInRes;
  std::uint32_t imageOffset;
};
#pragma pack(pop)
static_assert(sizeof(IconDirectory) == 6 && sizeof(IconEntry) == 16);

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Mask rows are padded to 4 bytes like other bitmap rows: 16 pixels take 4 bytes, not 2.
std::size_t MaskRowBytes(long width) {
  return static_cast<std::size_t>(raster::BitmapRowBytes(static_cast<std::uint64_t>(width), 1));
}

}  // namespace

bool CRasterICO::Decode(CByteStream* stream) {
  if (stream == nullptr) return false;
  // The entries count their offsets from the directory, so an icon that begins in the middle of a
  // stream is found only by adding this position.
  long start = stream->Tell();
  IconDirectory directory;
  if (stream->Read(&directory, sizeof(directory), 1) != 1 || directory.reserved != 0 || directory.type != 1) {
    SetLastError("Not an ICO");
    return false;
  }
  // The count has 16 bits, so the table needs at most 65535 * 16 bytes, just under 1 MiB, whatever
  // the file claims.
  std::vector<IconEntry> entries(directory.count);
  if (directory.count == 0 || stream->Read(entries.data(), sizeof(IconEntry), entries.size()) != entries.size()) {
    SetLastError("Not an ICO");
    return false;
  }
  // Set before the frame is checked, so a caller who asked for a missing frame still learns how
  // many there are.
  info_.frameCount = directory.count;
  if (info_.frame < 0 || info_.frame >= directory.count) {
    SetLastError("ICO frame not present");
    return false;
  }
  const IconEntry& entry = entries[static_cast<std::size_t>(info_.frame)];
  // Kept in a local because Transfer overwrites info_ with the PNG codec's settings.
  long frameCount = directory.count;
  long offset = start + static_cast<long>(entry.imageOffset);
  std::uint8_t signature[8];
  // Peeks at the first 8 bytes and seeks back, since both kinds of frame are read from their first
  // byte.
  if (!stream->Seek(offset, SEEK_SET) || stream->Read(signature, sizeof(signature), 1) != 1 ||
      !stream->Seek(offset, SEEK_SET)) {
    SetLastError("Corrupted ICO");
    return false;
  }
  if (std::memcmp(signature, kPngSignature, sizeof(kPngSignature)) == 0) {
    CRasterPNG png;
    png.SetPixelLimit(GetPixelLimit());
    if (!png.Decode(stream)) {
      // The text and the flag live in the codec's own info_ and would vanish with it, so a failure
      // carries them over by hand.
      SetLastError(png.GetLastError());
      info_.refusedForSize = png.RefusedForSize();
      return false;
    }
    Transfer(png);
    info_.type = RASTER_FORMAT_ICO;
    info_.frameCount = frameCount;
    return true;
  }

  raster::BitmapHeaderInfo bitmap;
  if (!raster::ReadBitmapHeader(stream, &bitmap)) {
    SetLastError("Corrupted ICO");
    return false;
  }
  // The bitmap's own header says how its pixels are stored; the directory's
  // colour count is often 0 whatever the depth.
  unsigned bpp = bitmap.header.bitCount;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) {
    SetLastError("Corrupted ICO");
    return false;
  }
  // The size comes from the directory because the height in an icon's bitmap header counts colour
  // rows and mask rows together: 64 for a 32-pixel icon.
  long width = entry.width == 0 ? 256 : entry.width;
  long height = entry.height == 0 ? 256 : entry.height;
  if (!AdmitsSize(width, height)) return false;
  // Create rounds 32 bits down to 24; the fourth byte of each pixel goes to the alpha plane below.
  if (Create(width, height, bpp, RASTER_FORMAT_ICO) == nullptr) {
    SetLastError("Can't allocate memory");
    return false;
  }
  info_.frameCount = frameCount;
  if (bpp <= 8) {
    RgbQuad* palette = GetPalette();
    for (std::uint32_t i = 0; i < bitmap.header.clrUsed; ++i) {
      RgbQuad color;
      if (stream->Read(&color, sizeof(color), 1) != 1) break;
      // The fourth byte is zeroed because it would count as the entry's alpha once the alpha
      // palette is enabled.
      palette[i] = RgbQuad{color.blue, color.green, color.red, 0};
    }
  }

  bool ownAlpha = false;
  if (bpp == 32) {
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 4);
    if (!AlphaCreate()) {
      SetLastError("Can't allocate memory");
      return false;
    }
    for (long y = 0; y < height; ++y) {
      if (stream->Read(row.data(), row.size(), 1) != 1) break;
      std::uint8_t* pixel = RowPointer(y);
      std::uint8_t* alpha = AlphaGetPointer(0, y);
      for (long x = 0; x < width; ++x, pixel += 3) {
        // Pixel x begins at byte 4 * x: pixel 5 has its colour in bytes 20 to 22 and its alpha in
        // byte 23.
        std::memcpy(pixel, &row[4 * x], 3);
        alpha[x] = row[4 * x + 3];
        ownAlpha = ownAlpha || alpha[x] != 0;
      }
    }
  } else {
    for (long y = 0; y < height; ++y) {
      // Depth and padding match the image, so a row is read straight into place. A short file ends
      // the loop and the remaining rows stay zero.
      if (stream->Read(RowPointer(y), info_.effWidth, 1) != 1) break;
    }
  }

  // The AND mask: a set bit is a transparent pixel. A 32-bit frame with alpha of
  // its own is drawn by that alpha alone, as Windows draws it.
  if (ownAlpha) return true;
  // Starts as zeros, so mask bytes that the file lacks count as opaque.
  std::vector<std::uint8_t> mask(MaskRowBytes(width) * static_cast<std::size_t>(height), 0);
  stream->Read(mask.data(), 1, mask.size());
  if (alpha_ == nullptr && !AlphaCreate()) {
    SetLastError("Can't allocate memory");
    return false;
  }
  // A 32-bit frame gets here only with alpha 0 everywhere; without this reset it would be wholly
  // invisible.
  AlphaSet(255);
  bool anyTransparent = false;
  for (long y = 0; y < height; ++y) {
    const std::uint8_t* bits = mask.data() + MaskRowBytes(width) * static_cast<std::size_t>(y);
    for (long x = 0; x < width; ++x) {
      // The leftmost pixel is the highest bit: x = 10 is in byte 1, shifted right by 5.
      if ((bits[x >> 3] >> (7 - (x & 7))) & 1) {
        AlphaSet(x, y, 0);
        anyTransparent = true;
      }
    }
  }
  // An opaque frame keeps no plane; otherwise Encode would write a 24-bit picture as 32 bits.
  if (!anyTransparent) AlphaDelete();
  return true;
}

bool CRasterICO::Encode(CByteStream* stream) {
  if (stream == nullptr || dib_ == nullptr) {
    SetLastError("Can't save this image as ico");
    return false;
  }
  long width = head_.width, height = head_.height;
  // Each side has one byte in the entry, and 256 would need the special value 0, so 255 is the
  // largest size written.
  if (width > 255 || height > 255) {
    SetLastError("Can't save this image as ico");
    return false;
  }
  if (head_.bitCount <= 8 && GetPalette() == nullptr) {
    SetLastError("Can't save this image as ico");
    return false;
  }
  // Only a picture without a palette keeps its alpha levels; a palette picture keeps its depth,
  // and its plane survives only as the mask bits where alpha is 0.
  bool trueAlpha = alpha_ != nullptr && head_.clrUsed == 0;
  unsigned bpp = trueAlpha ? 32 : head_.bitCount;
  std::size_t colorRow = static_cast<std::size_t>(raster::BitmapRowBytes(static_cast<std::uint64_t>(width), bpp));
  std::size_t colorBytes = colorRow * static_cast<std::size_t>(height);
  std::size_t maskBytes = MaskRowBytes(width) * static_cast<std::size_t>(height);
  std::size_t paletteBytes = GetPaletteSize();

  IconDirectory directory{0, 1, 1};
  IconEntry entry{};
  entry.width = static_cast<std::uint8_t>(width);
  entry.height = static_cast<std::uint8_t>(height);
  // 256 colours wrap to 0 in this byte, the value the format uses for 8 bits and more.
  entry.colorCount = static_cast<std::uint8_t>(head_.clrUsed);
  entry.planes = 0;
  entry.bitCount = static_cast<std::uint16_t>(bpp);
  // A 32 x 32 icon at 24 bits takes 3072 colour bytes, 40 for the header and 128 for the mask:
  // 3240.
  entry.bytesInRes = static_cast<std::uint32_t>(colorBytes + paletteBytes + sizeof(BitmapInfoHeader) + maskBytes);
  entry.imageOffset = sizeof(IconDirectory) + sizeof(IconEntry);
  BitmapInfoHeader header{};
  header.size = sizeof(BitmapInfoHeader);
  header.width = static_cast<std::int32_t>(width);
  // Doubled because the format counts the mask rows too.
  header.height = static_cast<std::int32_t>(height * 2);
  header.planes = 1;
  header.bitCount = static_cast<std::uint16_t>(bpp);
  header.sizeImage = static_cast<std::uint32_t>(colorBytes);

  std::vector<std::uint8_t> out;
  out.reserve(entry.imageOffset + entry.bytesInRes);
  auto append = [&out](const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
  };
  append(&directory, sizeof(directory));
  append(&entry, sizeof(entry));
  append(&header, sizeof(header));
  if (paletteBytes != 0) append(GetPalette(), paletteBytes);
  if (trueAlpha) {
    std::vector<std::uint8_t> row(colorRow, 0);
    for (long y = 0; y < height; ++y) {
      const std::uint8_t* pixel = RowPointer(y);
      for (long x = 0; x < width; ++x, pixel += 3) {
        std::memcpy(&row[4 * x], pixel, 3);
        row[4 * x + 3] = AlphaGet(x, y);
      }
      append(row.data(), row.size());
    }
  } else {
    append(GetBits(), colorBytes);
  }

  // A mask bit is set where the pixel is fully transparent: alpha 0, a palette
  // alpha of 0, or the transparent colour.
  bool alphaPalette = info_.alphaPaletteEnabled && head_.clrUsed != 0;
  RgbQuad transparent = GetTransColor();
  std::vector<std::uint8_t> maskRow(MaskRowBytes(width));
  for (long y = 0; y < height; ++y) {
    std::fill(maskRow.begin(), maskRow.end(), 0);
    for (long x = 0; x < width; ++x) {
      bool clear = alpha_ != nullptr && AlphaGet(x, y) == 0;
      if (!clear && (alphaPalette || IsTransparent())) {
        RgbQuad color = GetPixelColor(x, y);
        // Compared by colour, not by index, so two palette entries of the same colour are both
        // masked.
        clear = (alphaPalette && color.reserved == 0) ||
                (IsTransparent() && color.blue == transparent.blue && color.green == transparent.green &&
                 color.red == transparent.red);
      }
      if (clear) maskRow[x >> 3] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
    }
    append(maskRow.data(), maskRow.size());
  }
  if (stream->Write(out.data(), out.size(), 1) != 1) {
    SetLastError("Can't save this image as ico");
    return false;
  }
  return true;
}
