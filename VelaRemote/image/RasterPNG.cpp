#include "RasterPNG.h"

#include "AllocationBudget.h"

#include <png.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

// libpng reports errors through the error callback, which leaves by longjmp.
// So the functions that call libpng hold no object with a destructor; their
// buffers are plain malloc'ed blocks kept in volatile pointers and freed on
// both ways out.

namespace {

// What libpng may take for itself while reading one file: its structures, the
// inflate state and the ancillary chunks it keeps. A damaged length field
// would otherwise make it allocate and clear up to 2 GB before the short read
// fails. A few rows are added once the header has been accepted.
constexpr std::size_t kLibpngMemory = std::size_t{8} << 20;
// No chunk that is kept comes near this; a longer one refuses the file.
constexpr std::size_t kChunkLimit = std::size_t{4} << 20;
constexpr png_uint_32 kChunkCacheLimit = 64;
// libpng's customary limit of a side; the area is limited by the image object.
constexpr png_uint_32 kMaxPngSide = 1000000;
constexpr const char* kNeedsTooMuch = "PNG needs more memory than its picture";

png_voidp BudgetAllocate(png_structp png, png_alloc_size_t size) {
  return static_cast<AllocationBudget*>(png_get_mem_ptr(png))->Allocate(size);
}

void BudgetFree(png_structp png, png_voidp memory) {
  static_cast<AllocationBudget*>(png_get_mem_ptr(png))->Release(memory);
}

void ReadData(png_structp png, png_bytep data, png_size_t length) {
  auto* stream = static_cast<CByteStream*>(png_get_io_ptr(png));
  if (stream->Read(data, 1, length) != length) png_error(png, "Read Error");
}

void WriteData(png_structp png, png_bytep data, png_size_t length) {
  auto* stream = static_cast<CByteStream*>(png_get_io_ptr(png));
  if (stream->Write(data, 1, length) != length) png_error(png, "Write Error");
}

void FlushData(png_structp png) {
  auto* stream = static_cast<CByteStream*>(png_get_io_ptr(png));
  if (!stream->Flush()) png_error(png, "Flush Error");
}

// The error pointer is the image's last-error field of 256 bytes.
[[noreturn]] void Error(png_structp png, png_const_charp message) {
  auto* text = static_cast<char*>(png_get_error_ptr(png));
  std::snprintf(text, 256, "%s", message != nullptr ? message : "");
  png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// Ancillary chunks the decoder never reads. libpng would read some of them whole,
// at the length the file claims (a sCAL chunk of a 500-byte file asked for 2 GB),
// or inflate them; skipped, their bytes only pass by.
constexpr png_byte kSkippedChunks[] =
    "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0"
    "pCAL\0sCAL\0sBIT\0sPLT\0sRGB\0tEXt\0tIME\0zTXt";

long DpiFromPixelsPerMeter(png_uint_32 pixels) {
  return static_cast<long>(std::floor(pixels * 254.0 / 10000.0 + 0.5));
}

}  // namespace

bool CRasterPNG::Decode(CByteStream* stream) {
  if (stream == nullptr) return false;
  // Declared before libpng's structures, which it must outlive.
  AllocationBudget budget(kLibpngMemory, kChunkLimit + 1);
  png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, info_.lastError, Error, IgnoreWarning, &budget,
                                             BudgetAllocate, BudgetFree);
  if (png == nullptr) {
    SetLastError("Failed to create PNG structure");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    SetLastError("Failed to initialize PNG info structure");
    return false;
  }
  std::uint8_t* volatile pixels = nullptr;     // the whole picture of an interlaced file
  png_bytep* volatile rowPointers = nullptr;
  std::uint8_t* volatile row = nullptr;
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::free(pixels);
    std::free(rowPointers);
    std::free(row);
    // A refused allocation is the cause, whatever libpng tripped over next.
    if (budget.RefusedAny()) SetLastError(kNeedsTooMuch);
    return false;
  }
  png_set_user_limits(png, kMaxPngSide, kMaxPngSide);
  png_set_chunk_malloc_max(png, kChunkLimit);
  png_set_chunk_cache_max(png, kChunkCacheLimit);
  png_set_read_fn(png, stream, ReadData);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkippedChunks, sizeof kSkippedChunks / 5);
  png_read_info(png, info);

  png_uint_32 width = png_get_image_width(png, info);
  png_uint_32 height = png_get_image_height(png, info);
  if (!AdmitsSize(width, height)) png_error(png, kTooLargeText);
  // libpng's row buffers: at most 8 bytes a pixel (16-bit RGBA), kept twice.
  const std::size_t rowRoom = std::size_t{width} * 8 + 64;
  budget.Raise(3 * rowRoom, rowRoom);
  int depth = png_get_bit_depth(png, info);
  int colorType = png_get_color_type(png, info);
  bool palette = colorType == PNG_COLOR_TYPE_PALETTE;

  // Transformations: 16-bit samples scaled to 8, a colour key of grey or RGB
  // files turned into an alpha channel, colours in our blue-green-red order.
  if (depth == 16) png_set_scale_16(png);
  if (!palette && png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  png_set_bgr(png);
  int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  int channels = png_get_channels(png, info);
  int outDepth = png_get_bit_depth(png, info);
  png_size_t rowBytes = png_get_rowbytes(png, info);
  bool hasAlpha = channels == 2 || channels == 4;
  long bpp = channels >= 3 ? 24 : (channels == 2 ? 8 : outDepth);

  if (Create(width, height, bpp, RASTER_FORMAT_PNG) == nullptr || (hasAlpha && !AlphaCreate())) {
    png_destroy_read_struct(&png, &info, nullptr);
    SetLastError("Can't allocate memory");
    return false;
  }
  if (palette) {
    png_colorp entries = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &entries, &count);
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    png_get_tRNS(png, info, &alphas, &alphaCount, nullptr);
    for (int i = 0; i < count && static_cast<unsigned long>(i) < head_.clrUsed; ++i) {
      // The palette entry's fourth byte carries the alpha of a transparency chunk.
      std::uint8_t alpha = alphaCount > 0 ? (i < alphaCount ? alphas[i] : 255) : 0;
      SetPaletteIndex(i, entries[i].red, entries[i].green, entries[i].blue, alpha);
    }
    if (alphaCount > 0) AlphaPaletteEnable(true);
  } else if (channels <= 2) {
    if (outDepth == 2) {
      static constexpr std::uint8_t kLevels[4] = {0x00, 0x55, 0xAA, 0xFF};
      for (int i = 0; i < 4; ++i) SetPaletteIndex(i, kLevels[i], kLevels[i], kLevels[i]);
    } else {
      SetGrayPalette();
    }
  }
  png_uint_32 xPixels = 0, yPixels = 0;
  int unit = 0;
  if (png_get_pHYs(png, info, &xPixels, &yPixels, &unit) != 0 && unit == PNG_RESOLUTION_METER) {
    SetXDPI(DpiFromPixelsPerMeter(xPixels));
    SetYDPI(DpiFromPixelsPerMeter(yPixels));
  }

  // Rows that need no conversion go straight into the picture, bottom-up.
  bool direct = !hasAlpha && outDepth != 2;
  if (passes > 1) {
    // The passes of an interlaced file fill rows in turn, so every row is held
    // at once: the picture's own rows when they need no conversion.
    if (!direct) pixels = static_cast<std::uint8_t*>(std::malloc(rowBytes * height));
    rowPointers = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
    if ((!direct && pixels == nullptr) || rowPointers == nullptr) png_error(png, "Insufficient memory");
    for (png_uint_32 y = 0; y < height; ++y) {
      rowPointers[y] = direct ? RowPointer(static_cast<long>(height - 1 - y)) : pixels + rowBytes * y;
    }
    png_read_image(png, rowPointers);
  } else if (!direct) {
    row = static_cast<std::uint8_t*>(std::malloc(rowBytes));
    if (row == nullptr) png_error(png, "Insufficient memory");
  }

  for (png_uint_32 y = 0; y < height; ++y) {
    if (GetEscape() != 0) {
      SetLastError("Cancelled");
      png_destroy_read_struct(&png, &info, nullptr);
      std::free(pixels);
      std::free(rowPointers);
      std::free(row);
      return false;
    }
    long target = static_cast<long>(height - 1 - y);
    std::uint8_t* out = RowPointer(target);
    const std::uint8_t* in;
    if (passes > 1) {
      if (direct) continue;
      in = rowPointers[y];
    } else if (direct) {
      png_read_row(png, out, nullptr);
      continue;
    } else {
      png_read_row(png, row, nullptr);
      in = row;
    }
    if (outDepth == 2) {
      // Four 2-bit pixels a byte widen to two bytes of 4-bit pixels.
      for (png_uint_32 x = 0; x < width; ++x) {
        std::uint8_t value = (in[x >> 2] >> (6 - 2 * (x & 3))) & 3;
        out[x >> 1] |= static_cast<std::uint8_t>((x & 1) == 0 ? value << 4 : value);
      }
    } else if (!hasAlpha) {
      std::memcpy(out, in, rowBytes);
    } else {
      std::uint8_t* alpha = AlphaGetPointer(0, target);
      int colorBytes = channels - 1;
      for (png_uint_32 x = 0; x < width; ++x, in += channels, out += colorBytes) {
        std::memcpy(out, in, colorBytes);
        alpha[x] = in[colorBytes];
      }
    }
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::free(pixels);
  std::free(rowPointers);
  std::free(row);
  // A chunk refused on the way is refused damage, not something to skip silently.
  if (budget.RefusedAny()) {
    Destroy();
    SetLastError(kNeedsTooMuch);
    return false;
  }
  return true;
}

bool CRasterPNG::Encode(CByteStream* stream) {
  if (stream == nullptr || dib_ == nullptr) {
    SetLastError("Error saving PNG file");
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, info_.lastError, Error, IgnoreWarning);
  if (png == nullptr) {
    SetLastError("Failed to create PNG structure");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    SetLastError("Failed to initialize PNG info structure");
    return false;
  }
  std::uint8_t* volatile row = nullptr;
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    std::free(row);
    if (info_.lastError[0] == '\0') SetLastError("Error saving PNG file");
    return false;
  }
  png_set_write_fn(png, stream, WriteData, FlushData);

  const long width = head_.width, height = head_.height;
  const bool indexed = head_.clrUsed != 0;
  // An indexed picture with an alpha plane cannot keep its per-pixel alpha in a
  // palette file, so it is written as RGBA like a true-colour one. A 24-bit
  // picture with a transparent colour gets alpha 0 at that colour.
  const bool keyed = !indexed && alpha_ == nullptr && IsTransparent();
  const bool rgba = alpha_ != nullptr || keyed;
  const RgbQuad key = GetTransColor();
  if (indexed && !rgba) {
    png_set_IHDR(png, info, width, height, head_.bitCount, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color entries[256];
    png_byte alphas[256];
    int alphaCount = 0;
    const RgbQuad* palette = GetPalette();
    for (unsigned long i = 0; i < head_.clrUsed; ++i) {
      entries[i] = png_color{palette[i].red, palette[i].green, palette[i].blue};
      alphas[i] = info_.alphaPaletteEnabled ? palette[i].reserved : 255;
      if (info_.transIndex == static_cast<long>(i)) alphas[i] = 0;
      if (alphas[i] != 255) alphaCount = static_cast<int>(i) + 1;
    }
    png_set_PLTE(png, info, entries, static_cast<int>(head_.clrUsed));
    if (alphaCount > 0) png_set_tRNS(png, info, alphas, alphaCount, nullptr);
  } else {
    png_set_IHDR(png, info, width, height, 8, rgba ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  }
  png_set_pHYs(png, info, static_cast<png_uint_32>(head_.xPelsPerMeter > 0 ? head_.xPelsPerMeter : 0),
               static_cast<png_uint_32>(head_.yPelsPerMeter > 0 ? head_.yPelsPerMeter : 0), PNG_RESOLUTION_METER);
  png_write_info(png, info);
  png_set_bgr(png);

  if (rgba) {
    row = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(width) * 4));
    if (row == nullptr) png_error(png, "Insufficient memory");
  }
  for (long y = height - 1; y >= 0; --y) {
    if (!rgba) {
      png_write_row(png, RowPointer(y));
      continue;
    }
    std::uint8_t* out = row;
    for (long x = 0; x < width; ++x, out += 4) {
      RgbQuad color = GetPixelColor(x, y);
      out[0] = color.blue;
      out[1] = color.green;
      out[2] = color.red;
      if (keyed) {
        out[3] = color.blue == key.blue && color.green == key.green && color.red == key.red ? 0 : 255;
      } else {
        out[3] = AlphaGet(x, y);
      }
    }
    png_write_row(png, row);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  std::free(row);
  return true;
}
