/*
 * Converts Targa pictures between a byte stream and the image's rows, which are kept bottom row
 * first. Decoding takes the stream strictly in file order: the 18-byte header, the id field, the
 * colour map and then the pixels. Type, depth, colour map and size are checked before the picture
 * is created. A pixel source then hands out one pixel at a time, so the row loop does not need to
 * know whether the data is run-length packed. Encoding writes uncompressed data only, with the
 * header and palette as one block followed by the rows.
 */
#include "RasterTGA.h"

#include "LittleEndian.h"
#include "StreamReader.h"

#include <cstring>
#include <vector>

namespace {

#pragma pack(push, 1)
// The struct is read from and written to the stream as raw bytes, so its layout must match the
// file's. Without the packing, the compiler would move colorMapFirst from offset 3 to offset 4 and
// shift everything after it.
struct TgaHeader {
  std::uint8_t idLength;
  std::uint8_t colorMapType;
  // Types 1, 2 and 3 are colour-mapped, true colour and grey; 9, 10 and 11 are the same three with
  // run-length packets.
  std::uint8_t imageType;
  std::uint16_t colorMapFirst;
  std::uint16_t colorMapLength;
  std::uint8_t colorMapEntrySize;  // bits
  std::uint16_t xOrigin;
  std::uint16_t yOrigin;
  std::uint16_t width;
  std::uint16_t height;
  std::uint8_t pixelDepth;
  std::uint8_t descriptor;  // bit 5: first row is the top row; bits 0-3: alpha bits
};
#pragma pack(pop)
static_assert(sizeof(TgaHeader) == 18);

constexpr std::uint8_t kTopFirst = 0x20;

// A 5-5-5 colour (bit 15 aside) as blue, green, red of 8 bits each.
void Expand555(std::uint16_t value, std::uint8_t* bgr) {
  // Repeating the top three bits at the bottom spreads 0-31 over the full 0-255 range: 31 gives
  // 248 | 7 = 255, and 16 gives 128 | 4 = 132.
  auto scale = [](unsigned five) { return static_cast<std::uint8_t>((five << 3) | (five >> 2)); };
  bgr[0] = scale(value & 0x1F);
  bgr[1] = scale((value >> 5) & 0x1F);
  bgr[2] = scale((value >> 10) & 0x1F);
}

// Pixels one at a time, from plain data or from run-length packets; a packet
// may run across the end of a row.
class PixelSource {
 public:
  PixelSource(raster::StreamReader& in, std::size_t pixelBytes, bool runLength)
      : in_(in), pixelBytes_(pixelBytes), runLength_(runLength) {}

  // Returns null when the stream runs out. The result points at the one internal buffer, so it
  // holds only until the next call.
  const std::uint8_t* Next() {
    if (!runLength_) return in_.Read(pixel_, pixelBytes_) ? pixel_ : nullptr;
    if (left_ == 0) {
      int header = in_.Get();
      if (header < 0) return nullptr;
      // The low seven bits hold the count less one, and the top bit marks a repeat. Header 0x83
      // means one stored pixel used four times, while 0x03 means four pixels stored one after
      // another. A repeated pixel is read once here, a literal one on each call below.
      left_ = (header & 0x7F) + 1;
      repeat_ = (header & 0x80) != 0;
      if (repeat_ && !in_.Read(pixel_, pixelBytes_)) return nullptr;
    }
    --left_;
    if (!repeat_ && !in_.Read(pixel_, pixelBytes_)) return nullptr;
    return pixel_;
  }

 private:
  raster::StreamReader& in_;
  std::size_t pixelBytes_;
  bool runLength_;
  std::uint8_t pixel_[4] = {};
  int left_ = 0;
  bool repeat_ = false;
};

}  // namespace

bool CRasterTGA::Decode(CByteStream* stream) {
  if (stream == nullptr) return false;
  raster::StreamReader in(stream);
  TgaHeader header;
  if (!in.Read(&header, sizeof(header))) {
    SetLastError("Not a TGA");
    return false;
  }
  const unsigned type = header.imageType;
  if (type != 1 && type != 2 && type != 3 && type != 9 && type != 10 && type != 11) {
    SetLastError("Unknown TGA image type");
    return false;
  }
  const bool mapped = type == 1 || type == 9;
  const bool grey = type == 3 || type == 11;
  const unsigned depth = header.pixelDepth;
  // Colour-mapped and grey pixels are 8-bit indexes and levels; true colour is
  // 15, 16, 24 or 32 bits.
  bool depthFits = (mapped || grey) ? depth == 8 : (depth == 15 || depth == 16 || depth == 24 || depth == 32);
  if (!depthFits) {
    SetLastError("Unknown TGA image type");
    return false;
  }
  if (!in.Skip(header.idLength)) {
    SetLastError("corrupted TGA");
    return false;
  }

  // The colour map is read whole with its own entry size, whatever the image
  // type, so that the pixels are found after it; entries past 256 are dropped.
  std::vector<RgbQuad> map;
  if (header.colorMapType == 1) {
    unsigned entryBits = header.colorMapEntrySize;
    if (entryBits != 15 && entryBits != 16 && entryBits != 24 && entryBits != 32) {
      SetLastError("corrupted TGA");
      return false;
    }
    std::size_t entryBytes = (entryBits + 7) / 8;
    map.assign(256, RgbQuad{});
    std::uint8_t entry[4];
    for (unsigned i = 0; i < header.colorMapLength; ++i) {
      if (!in.Read(entry, entryBytes)) {
        SetLastError("corrupted TGA");
        return false;
      }
      unsigned index = header.colorMapFirst + i;
      // The entry has already been read, so dropping it keeps the stream in step. With a first
      // index of 250 and a length of 10, six entries fill 250 to 255 and four are passed over.
      if (index >= map.size()) continue;
      if (entryBytes == 2) {
        std::uint8_t bgr[3];
        Expand555(raster::ReadLe16(entry), bgr);
        map[index] = RgbQuad{bgr[0], bgr[1], bgr[2], 0};
      } else {
        map[index] = RgbQuad{entry[0], entry[1], entry[2], 0};
      }
    }
  } else if (header.colorMapType != 0) {
    SetLastError("corrupted TGA");
    return false;
  }

  if (!AdmitsSize(header.width, header.height)) return false;
  // The loop below stores three bytes a pixel for every depth except 8, so it relies on Create
  // laying out 24-bit rows for depths 15, 16 and 32 as well.
  if (Create(header.width, header.height, depth, RASTER_FORMAT_TGA) == nullptr) {
    SetLastError("TGA Create failed");
    return false;
  }
  if (grey) {
    SetGrayPalette();
  } else if (mapped) {
    SetPalette(map.data(), static_cast<unsigned long>(map.size()));
  }
  // 32-bit pixels carry alpha; the top bit of 16-bit ones is alpha only when
  // the descriptor announces alpha bits, as most writers leave it clear.
  const bool alpha = depth == 32 || (depth == 16 && (header.descriptor & 0x0F) != 0);
  if (alpha && !AlphaCreate()) {
    SetLastError("TGA Create failed");
    return false;
  }

  const long width = head_.width;
  const long height = head_.height;
  const bool topFirst = (header.descriptor & kTopFirst) != 0;
  // A 15-bit pixel occupies two bytes in the file, but 15 / 8 would give one, hence the special
  // case.
  PixelSource pixels(in, depth == 15 ? 2 : depth / 8, type >= 9);
  for (long row = 0; row < height; ++row) {
    // Cancelling is polled on rows 0, 64, 128 and so on. A false return from inside this loop
    // leaves the rows decoded so far in the picture.
    if ((row & 63) == 0 && GetEscape() != 0) {
      SetLastError("Cancelled");
      return false;
    }
    // Image row 0 is the bottom one. In a top-first file of height 10, file row 0 goes to image
    // row 9.
    long y = topFirst ? height - 1 - row : row;
    std::uint8_t* out = RowPointer(y);
    std::uint8_t* alphaRow = alpha ? AlphaGetPointer(0, y) : nullptr;
    for (long x = 0; x < width; ++x) {
      const std::uint8_t* pixel = pixels.Next();
      if (pixel == nullptr) {
        SetLastError("corrupted TGA");
        return false;
      }
      switch (depth) {
        case 8:
          out[x] = pixel[0];
          break;
        case 15:
        case 16: {
          std::uint16_t value = raster::ReadLe16(pixel);
          Expand555(value, out + 3 * x);
          if (alphaRow != nullptr) alphaRow[x] = (value & 0x8000) != 0 ? 255 : 0;
          break;
        }
        default:
          std::memcpy(out + 3 * x, pixel, 3);
          if (alphaRow != nullptr) alphaRow[x] = pixel[3];
          break;
      }
    }
  }
  return true;
}

bool CRasterTGA::Encode(CByteStream* stream) {
  if (stream == nullptr || dib_ == nullptr) {
    SetLastError("Can't write TGA");
    return false;
  }
  if (head_.bitCount < 8) {
    SetLastError("Bit depth must be 8 or 24");
    return false;
  }
  if (head_.width > 0xFFFF || head_.height > 0xFFFF) {
    SetLastError("Can't write TGA");  // sizes are 16-bit numbers in the file
    return false;
  }
  const bool indexed = head_.bitCount == 8;
  // Only true-colour pictures are written with alpha; an 8-bit picture goes out as indexes and
  // palette alone.
  const bool alpha = !indexed && alpha_ != nullptr;
  TgaHeader header{};
  header.colorMapType = IsIndexed() ? 1 : 0;
  header.imageType = indexed ? 1 : 2;
  header.colorMapLength = indexed ? 256 : 0;
  header.colorMapEntrySize = indexed ? 24 : 0;
  header.width = static_cast<std::uint16_t>(head_.width);
  header.height = static_cast<std::uint16_t>(head_.height);
  header.pixelDepth = static_cast<std::uint8_t>(indexed ? 8 : alpha ? 32 : 24);
  header.descriptor = 0;  // bottom row first, as the image keeps its rows

  std::vector<std::uint8_t> out(sizeof(header));
  std::memcpy(out.data(), &header, sizeof(header));
  if (indexed) {
    const RgbQuad* palette = GetPalette();
    for (int i = 0; i < 256; ++i) {
      out.push_back(palette[i].blue);
      out.push_back(palette[i].green);
      out.push_back(palette[i].red);
    }
  }
  const long width = head_.width;
  // Counts pixel bytes only, because the file's rows carry no padding: five 24-bit pixels make 15
  // bytes.
  std::size_t rowBytes = static_cast<std::size_t>(width) * (header.pixelDepth / 8);
  std::vector<std::uint8_t> row(rowBytes);
  bool written = stream->Write(out.data(), out.size(), 1) == 1;
  for (long y = 0; written && y < head_.height; ++y) {
    const std::uint8_t* pixels = RowPointer(y);
    if (!alpha) {
      written = stream->Write(pixels, rowBytes, 1) == 1;
      continue;
    }
    const std::uint8_t* alphaRow = AlphaGetPointer(0, y);
    for (long x = 0; x < width; ++x) {
      std::memcpy(&row[4 * x], pixels + 3 * x, 3);
      // The picture's overall alpha is folded into each pixel, as the file has no field for it. A
      // pixel alpha of 100 with alphaMax 128 is stored as 12800 / 255 = 50.
      row[4 * x + 3] = static_cast<std::uint8_t>(alphaRow[x] * info_.alphaMax / 255);
    }
    written = stream->Write(row.data(), rowBytes, 1) == 1;
  }
  if (!written) {
    SetLastError("Can't write TGA");
    return false;
  }
  return true;
}
