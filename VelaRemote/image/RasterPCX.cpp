/*
 * Loads and saves PCX pictures as a 128-byte header, run-length coded rows and, for 8-bit
 * pictures, a palette at the very end. Decode checks the header before it creates the picture,
 * then expands one row of all its planes at a time and spreads it over the picture's rows, which
 * are stored bottom-up. One RunLengthReader serves the whole picture, because the rest of a run is
 * carried from one line to the next. Encode works the other way round, splitting each row into
 * planes and coding each plane separately.
 */
#include "RasterPCX.h"

#include "StreamReader.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

#pragma pack(push, 1)
// Copied to and from the stream as raw bytes, so the order and width of the fields are the file
// layout itself, and the 16-bit fields are taken in the machine's own byte order.
struct PcxHeader {
  std::uint8_t manufacturer;  // 10
  std::uint8_t version;
  std::uint8_t encoding;      // 1 = run length
  std::uint8_t bitsPerPixel;  // per plane
  std::uint16_t xMin;
  std::uint16_t yMin;
  std::uint16_t xMax;
  std::uint16_t yMax;
  std::uint16_t hRes;
  std::uint16_t vRes;
  std::uint8_t palette[48];   // 16 x red, green, blue
  std::uint8_t reserved;
  std::uint8_t planes;
  std::uint16_t bytesPerLine;  // per plane
  std::uint16_t paletteInfo;
  std::uint8_t filler[58];
};
#pragma pack(pop)
// Decode and Encode transfer sizeof(PcxHeader) bytes, so a change of size would shift all the run
// data that follows.
static_assert(sizeof(PcxHeader) == 128);

constexpr std::uint8_t kPaletteMarker = 12;

// Run-length bytes: a byte with both high bits set is a count (low six bits)
// for the byte after it. A run may go on into the next line, never past the
// last one.
class RunLengthReader {
 public:
  explicit RunLengthReader(raster::StreamReader& in) : in_(in) {}

  // Fills a whole line; a null text when it worked, else the reason.
  const char* Line(std::uint8_t* line, std::size_t size) {
    // What is left of the last run is used up before another byte is read. With 5 bytes still to
    // fill and a run of 8, five are written here and count_ stays 3 for the next call.
    std::size_t at = 0;
    while (at < size) {
      if (count_ == 0) {
        int byte = in_.Get();
        if (byte < 0) return "corrupted PCX";
        if ((byte & 0xC0) == 0xC0) {
          // The count may be 0 (byte 0xC0): its value byte is still consumed, nothing is written,
          // and the loop goes on to the next code.
          count_ = static_cast<std::size_t>(byte & 0x3F);
          int value = in_.Get();
          if (value < 0) return "corrupted PCX";
          value_ = static_cast<std::uint8_t>(value);
        } else {
          count_ = 1;
          value_ = static_cast<std::uint8_t>(byte);
        }
      }
      std::size_t take = std::min(count_, size - at);
      std::memset(line + at, value_, take);
      at += take;
      count_ -= take;
    }
    return nullptr;
  }

  // Asked after the last line, where a remaining count means the run reaches past the picture.
  bool RunPending() const { return count_ != 0; }

 private:
  raster::StreamReader& in_;
  std::size_t count_ = 0;
  std::uint8_t value_ = 0;
};

// Writes one plane row as runs of at most 63; a single byte of 0xC0 or more
// is written as a run of 1, as it would otherwise read as a count.
void EncodeRun(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>* out) {
  std::size_t at = 0;
  while (at < size) {
    std::uint8_t value = data[at];
    std::size_t run = 1;
    while (at + run < size && data[at + run] == value && run < 63) ++run;
    // Three bytes of 0x07 become C3 07, a lone 0x07 stays 07, and a lone 0xC5 becomes C1 C5.
    if (run > 1 || value >= 0xC0) out->push_back(static_cast<std::uint8_t>(0xC0 | run));
    out->push_back(value);
    at += run;
  }
}

}  // namespace

bool CRasterPCX::Decode(CByteStream* stream) {
  if (stream == nullptr) return false;
  long start = stream->Tell();
  raster::StreamReader in(stream);
  PcxHeader header;
  if (!in.Read(&header, sizeof(header))) {
    SetLastError("Can't read PCX image");
    return false;
  }
  if (header.manufacturer != 10) {
    SetLastError("Error: Not a PCX file");
    return false;
  }
  if (header.encoding != 1) {
    SetLastError("PCX file has unknown encoding scheme");
    return false;
  }
  const unsigned planes = header.planes;
  const unsigned bits = header.bitsPerPixel;
  if (planes >= 5) {
    SetLastError("Can't handle image with more than 4 planes");
    return false;
  }
  // Three or four 8-bit planes become a 24-bit picture, the fourth plane its alpha. Otherwise,
  // several planes are accepted only with one bit each.
  const bool colourPlanes = bits == 8 && (planes == 3 || planes == 4);
  if (!colourPlanes && planes > 1 && bits > 1) {
    SetLastError("Can't handle packed pixels with more than 1 plane.");
    return false;
  }
  if (planes == 0 || (bits != 1 && bits != 2 && bits != 4 && bits != 8)) {
    SetLastError("corrupted PCX");
    return false;
  }
  if (header.xMax < header.xMin || header.yMax < header.yMin) {
    SetLastError("corrupted PCX");
    return false;
  }
  // Both corners belong to the picture: xMin 0 and xMax 639 give a width of 640. The check above
  // keeps both sides at 1 or more.
  const long width = static_cast<long>(header.xMax) - header.xMin + 1;
  const long height = static_cast<long>(header.yMax) - header.yMin + 1;
  // Each plane line must hold the row's pixels; a shorter one would be read
  // past its end.
  const std::size_t lineBytes = header.bytesPerLine;
  if (lineBytes < (static_cast<std::size_t>(width) * bits + 7) / 8) {
    SetLastError("corrupted PCX");
    return false;
  }
  long bpp = colourPlanes ? 24 : static_cast<long>(bits * planes);
  // The header alone can ask for up to 65536 by 65536 pixels, so the size is judged before memory
  // is taken for it.
  if (!AdmitsSize(width, height)) return false;
  if (Create(width, height, bpp, RASTER_FORMAT_PCX) == nullptr) {
    SetLastError("Can't allocate memory");
    return false;
  }
  SetXDPI(header.hRes);
  SetYDPI(header.vRes);
  if (colourPlanes && planes == 4 && !AlphaCreate()) {
    SetLastError("Can't allocate memory");
    return false;
  }
  if (head_.bitCount <= 4) {
    for (int i = 0; i < 16; ++i) {
      SetPaletteIndex(i, header.palette[3 * i], header.palette[3 * i + 1], header.palette[3 * i + 2]);
    }
    // A one-bit picture whose two colours are the same is black and white.
    if (head_.bitCount == 1 && std::memcmp(header.palette, header.palette + 3, 3) == 0) {
      SetPaletteIndex(0, 0, 0, 0);
      SetPaletteIndex(1, 255, 255, 255);
    }
  }

  // Holds all planes of one row end to end, plane p starting at p * lineBytes.
  std::vector<std::uint8_t> line(lineBytes * planes);
  RunLengthReader runs(in);
  for (long row = 0; row < height; ++row) {
    // Cancelling is looked at on every 64th row only. By then the picture exists, so a cancel or a
    // bad run leaves it partly filled.
    if ((row & 63) == 0 && GetEscape() != 0) {
      SetLastError("Cancelled");
      return false;
    }
    if (const char* problem = runs.Line(line.data(), line.size())) {
      SetLastError(problem);
      return false;
    }
    long y = height - 1 - row;
    std::uint8_t* out = RowPointer(y);
    if (colourPlanes) {
      std::uint8_t* alpha = AlphaGetPointer(0, y);
      for (long x = 0; x < width; ++x) {
        // The planes come as red, green, blue, while a pixel in memory is blue, green, red.
        out[3 * x + 2] = line[static_cast<std::size_t>(x)];
        out[3 * x + 1] = line[lineBytes + static_cast<std::size_t>(x)];
        out[3 * x] = line[2 * lineBytes + static_cast<std::size_t>(x)];
        if (alpha != nullptr) alpha[x] = line[3 * lineBytes + static_cast<std::size_t>(x)];
      }
    } else if (planes > 1) {
      // One bit from each plane makes a pixel's index, plane 0 the lowest bit.
      for (long x = 0; x < width; ++x) {
        std::uint8_t index = 0;
        for (unsigned p = 0; p < planes; ++p) {
          std::uint8_t byte = line[p * lineBytes + static_cast<std::size_t>(x >> 3)];
          // The leftmost pixel is the highest bit: x = 10 is in byte 1, shifted down by 5. With p
          // = 2 the bit adds 4 to the index.
          index |= static_cast<std::uint8_t>(((byte >> (7 - (x & 7))) & 1) << p);
        }
        SetPixelIndex(x, y, index);
      }
    } else if (bits == 2) {
      for (long x = 0; x < width; ++x) {
        // Four pixels to a byte, the leftmost in the top two bits: x = 5 is in byte 1, shifted
        // down by 4.
        SetPixelIndex(x, y, (line[static_cast<std::size_t>(x >> 2)] >> (6 - 2 * (x & 3))) & 3);
      }
    } else {
      // lineBytes may include padding and effWidth may differ from it, so only the bytes that hold
      // pixels are copied, and no more than a row has room for.
      std::memcpy(out, line.data(), std::min<std::size_t>(info_.effWidth, (width * bits + 7) / 8));
    }
  }
  if (runs.RunPending()) {
    SetLastError("repeat count spans end of image");
    return false;
  }

  if (head_.bitCount == 8) {
    // The 256-colour palette: the last 769 bytes of the file, the marker first.
    std::uint8_t palette[769];
    // Found from the end of the stream, wherever the runs stopped. The size test keeps the palette
    // from starting before the picture does.
    long size = stream->Size();
    if (size < start + 769 || !stream->Seek(size - 769, SEEK_SET) || stream->Read(palette, 1, 769) != 769) {
      SetLastError("corrupted PCX");
      return false;
    }
    if (palette[0] != kPaletteMarker) {
      SetLastError("bad color map signature");
      return false;
    }
    SetPalette(palette + 1, 256);
  }
  return true;
}

bool CRasterPCX::Encode(CByteStream* stream) {
  // Sizes and line lengths are 16-bit numbers in the header.
  if (stream == nullptr || dib_ == nullptr || head_.width > 0xFFFF || head_.height > 0xFFFF ||
      (static_cast<std::size_t>(head_.width) * (head_.bitCount == 24 || head_.bitCount == 8 ? 8 : 1) + 15) / 16 * 2 > 0xFFFF) {
    // At 8 bits per plane a width of 65535 is refused too, since its line padded to an even length
    // would need 65536 bytes.
    SetLastError("cannot write PCX header");
    return false;
  }
  const long width = head_.width;
  const long height = head_.height;
  const unsigned bpp = head_.bitCount;
  PcxHeader header{};
  header.manufacturer = 10;
  header.version = 5;
  header.encoding = 1;
  // xMin and yMin stay 0 from the initialiser, so the maximum is the size less one.
  header.xMax = static_cast<std::uint16_t>(width - 1);
  header.yMax = static_cast<std::uint16_t>(height - 1);
  header.hRes = static_cast<std::uint16_t>(info_.xDpi);
  header.vRes = static_cast<std::uint16_t>(info_.yDpi);
  header.paletteInfo = 1;
  if (bpp == 24) {
    header.bitsPerPixel = 8;
    header.planes = alpha_ != nullptr ? 4 : 3;
  } else if (bpp == 8) {
    header.bitsPerPixel = 8;
    header.planes = 1;
  } else {
    header.bitsPerPixel = 1;
    // A 4-bit picture is split into four one-bit planes, the form Decode joins back into an index.
    header.planes = bpp == 4 ? 4 : 1;
  }
  // Plane lines hold an even number of bytes.
  std::size_t lineBytes = (static_cast<std::size_t>(width) * header.bitsPerPixel + 7) / 8;
  // 17 pixels at one bit take 3 bytes, padded to 4.
  lineBytes += lineBytes & 1;
  header.bytesPerLine = static_cast<std::uint16_t>(lineBytes);
  if (bpp <= 4) {
    const RgbQuad* palette = GetPalette();
    for (unsigned long i = 0; i < head_.clrUsed && i < 16; ++i) {
      header.palette[3 * i] = palette[i].red;
      header.palette[3 * i + 1] = palette[i].green;
      header.palette[3 * i + 2] = palette[i].blue;
    }
  }
  if (stream->Write(&header, sizeof(header), 1) != 1) {
    SetLastError("cannot write PCX header");
    return false;
  }

  std::vector<std::uint8_t> planeLine(lineBytes);
  std::vector<std::uint8_t> out;
  for (long row = 0; row < height; ++row) {
    long y = height - 1 - row;
    const std::uint8_t* pixels = RowPointer(y);
    out.clear();
    for (unsigned p = 0; p < header.planes; ++p) {
      // Pixel bits are only ORed in below, so bits of the previous plane would otherwise remain;
      // it also keeps the padding zero.
      std::fill(planeLine.begin(), planeLine.end(), 0);
      for (long x = 0; x < width; ++x) {
        auto at = static_cast<std::size_t>(x);
        if (bpp == 24) {
          // Plane 0 takes offset 2 (red), plane 1 offset 1 (green) and plane 2 offset 0 (blue).
          planeLine[at] = p == 3 ? AlphaGet(x, y) : pixels[3 * at + 2 - p];
        } else if (bpp == 8) {
          planeLine[at] = pixels[at];
        } else if ((GetPixelIndex(x, y) >> p) & 1) {
          planeLine[at >> 3] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
        }
      }
      // Coded plane by plane, so no run written here crosses into another plane or row.
      EncodeRun(planeLine.data(), planeLine.size(), &out);
    }
    if (stream->Write(out.data(), out.size(), 1) != 1) {
      SetLastError("Can't write PCX");
      return false;
    }
  }
  // Has to be the last thing written, because Decode looks for it in the final 769 bytes.
  if (bpp == 8) {
    std::uint8_t palette[769];
    palette[0] = kPaletteMarker;
    const RgbQuad* colors = GetPalette();
    for (int i = 0; i < 256; ++i) {
      palette[1 + 3 * i] = colors[i].red;
      palette[2 + 3 * i] = colors[i].green;
      palette[3 + 3 * i] = colors[i].blue;
    }
    if (stream->Write(palette, sizeof(palette), 1) != 1) {
      SetLastError("Can't write PCX");
      return false;
    }
  }
  return true;
}
