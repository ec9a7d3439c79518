// The plain records of the image library. The three bitmap records keep the
// byte layout of the Windows device-independent bitmap, because the image's
// pixel block is exactly such a bitmap and BMP and ICO files store them as they
// are.
#pragma once

#include <bit>
#include <cstdint>

static_assert(std::endian::native == std::endian::little,
              "bitmap records are stored little-endian, as in their files");

// One palette entry or pixel colour: blue, green, red and a fourth byte (alpha
// when the image's alpha palette is enabled, else 0).
struct RgbQuad {
  std::uint8_t blue;
  std::uint8_t green;
  std::uint8_t red;
  std::uint8_t reserved;
};
static_assert(sizeof(RgbQuad) == 4);

#pragma pack(push, 1)
// The information header of a bitmap (40 bytes).
struct BitmapInfoHeader {
  std::uint32_t size;
  std::int32_t width;
  std::int32_t height;  // negative in top-down files
  std::uint16_t planes;
  std::uint16_t bitCount;
  std::uint32_t compression;
  std::uint32_t sizeImage;
  std::int32_t xPelsPerMeter;
  std::int32_t yPelsPerMeter;
  std::uint32_t clrUsed;
  std::uint32_t clrImportant;
};

// The file header in front of a BMP file (14 bytes).
struct BitmapFileHeader {
  std::uint16_t type;  // "BM"
  std::uint32_t size;
  std::uint16_t reserved1;
  std::uint16_t reserved2;
  std::uint32_t offBits;  // where the pixel rows start
};
#pragma pack(pop)
static_assert(sizeof(BitmapInfoHeader) == 40);
static_assert(sizeof(BitmapFileHeader) == 14);

// Compression codes of the information header.
inline constexpr std::uint32_t kBitmapRgb = 0;
inline constexpr std::uint32_t kBitmapRle8 = 1;
inline constexpr std::uint32_t kBitmapRle4 = 2;
inline constexpr std::uint32_t kBitmapBitFields = 3;

struct ImageRect {
  std::int32_t left;
  std::int32_t top;
  std::int32_t right;
  std::int32_t bottom;
};

struct ImagePoint {
  std::int32_t x;
  std::int32_t y;
};

// The pixels of a bitmap of the drawing layer as CreateFromHBITMAP takes them.
struct RasterBitmapPixels {
  long width;
  long height;
  int depth;                // the bitmap's bits per pixel
  const std::uint8_t* rgb;  // red, green, blue per pixel, top row first; null when unreadable
};

// A colour as one 32-bit value with red in the low byte, then green, then blue.
using ColorRef = std::uint32_t;

constexpr ColorRef MakeColorRef(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return static_cast<ColorRef>(red) | (static_cast<ColorRef>(green) << 8) |
         (static_cast<ColorRef>(blue) << 16);
}

// The format codes: an image's type, and the code every load and save names.
enum RASTER_FORMAT : std::uint32_t {
  RASTER_FORMAT_BMP = 0,
  RASTER_FORMAT_GIF = 1,
  RASTER_FORMAT_JPG = 2,
  RASTER_FORMAT_PNG = 3,
  RASTER_FORMAT_ICO = 4,
  RASTER_FORMAT_TIF = 5,
  RASTER_FORMAT_TGA = 6,
  RASTER_FORMAT_PCX = 7,
  RASTER_FORMAT_WBMP = 8,
  RASTER_FORMAT_WMF = 9,
};
