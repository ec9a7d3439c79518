/*
 * Moves TIFF pages between a byte stream and the image by way of libtiff. Decode selects the page
 * given by info_.frame, reads its tags and takes one of two routes: packed single-sample strips
 * are copied as palette indexes, while other layouts become 24-bit colour, with an alpha plane if
 * the file has extra samples. Both Encode overloads lead to WritePages, which calls WritePage for
 * each picture and passes the finished file to the caller's stream in one write. The image keeps
 * its bottom row first, so rows are normally turned over on the way in and out.
 */
#include "RasterTIF.h"

#include "MemStream.h"
#include "TiffStream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Ties TIFFClose to scope, so each early return closes the file. The TiffMessages object handed to
// OpenTiffStream is declared before the handle in both users, and therefore outlives it.
struct TiffCloser {
  void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

// For blocks that come from malloc, which must be released with free and not with delete.
struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};

// A colour map whose entries all stay below 256 was written with 8-bit
// values (older writers do that); otherwise entries are 16-bit.
bool EightBitColorMap(const std::uint16_t* red, const std::uint16_t* green, const std::uint16_t* blue,
                      unsigned count) {
  // One entry of 256 or more settles it as a 16-bit map. A map that is entirely black passes as
  // 8-bit, which does no harm because zero reads the same either way.
  for (unsigned i = 0; i < count; ++i) {
    if (red[i] >= 256 || green[i] >= 256 || blue[i] >= 256) return false;
  }
  return true;
}

// The RGBA reader gives colours multiplied by their alpha; the image keeps
// them unmultiplied.
std::uint8_t Unmultiply(std::uint32_t component, std::uint32_t alpha) {
  // Alpha 0 would divide by zero and alpha 255 changes nothing, so both return the component as it
  // is. Otherwise the division is rounded: component 64 at alpha 128 gives (16320 + 64) / 128 =
  // 128. The cap at 255 catches components larger than their alpha.
  if (alpha == 0 || alpha == 255) return static_cast<std::uint8_t>(component);
  return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (component * 255 + alpha / 2) / alpha));
}

bool IsBlack(const RgbQuad& c) {
  return c.red == 0 && c.green == 0 && c.blue == 0;
}

bool IsWhite(const RgbQuad& c) {
  return c.red == 255 && c.green == 255 && c.blue == 255;
}

}  // namespace

bool CRasterTIF::Decode(CByteStream* stream) {
  if (stream == nullptr) return false;
  raster::TiffMessages messages;
  TiffHandle tiff(raster::OpenTiffStream(stream, "r", &messages));
  if (!tiff) {
    SetLastError("Error encountered while opening TIFF file");
    return false;
  }
  tdir_t pages = TIFFNumberOfDirectories(tiff.get());
  // Stored before the page check, so the count is available even when the requested page does not
  // exist.
  info_.frameCount = pages;
  if (info_.frame < 0 || info_.frame >= static_cast<long>(pages) ||
      !TIFFSetDirectory(tiff.get(), static_cast<tdir_t>(info_.frame))) {
    SetLastError("Error: page not present in TIFF file");
    return false;
  }

  // TIFFGetField leaves its target alone when a tag is absent, so these starting values stand in
  // for missing tags. A missing width or height stays 0 and is refused further down.
  std::uint32_t width = 0, height = 0;
  std::uint16_t samples = 1, bits = 1, photometric = 0, extraCount = 0;
  std::uint16_t* extraTypes = nullptr;
  float xResolution = 0, yResolution = 0, xPosition = 0, yPosition = 0;
  TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
  TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_BITSPERSAMPLE, &bits);
  bool hasPhotometric = TIFFGetField(tiff.get(), TIFFTAG_PHOTOMETRIC, &photometric) != 0;
  TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes);
  info_.transIndex = -1;
  // The range test keeps the conversion to long within bounds, and a NaN fails it too. Outside the
  // range the image's present resolution is left as it was.
  if (TIFFGetField(tiff.get(), TIFFTAG_XRESOLUTION, &xResolution) && xResolution >= 1 && xResolution < 1e6f) {
    SetXDPI(static_cast<long>(xResolution));
  }
  if (TIFFGetField(tiff.get(), TIFFTAG_YRESOLUTION, &yResolution) && yResolution >= 1 && yResolution < 1e6f) {
    SetYDPI(static_cast<long>(yResolution));
  }
  // Positions are in resolution units; the offset is in pixels.
  bool hasX = TIFFGetField(tiff.get(), TIFFTAG_XPOSITION, &xPosition) != 0;
  bool hasY = TIFFGetField(tiff.get(), TIFFTAG_YPOSITION, &yPosition) != 0;
  auto pixels = [](float position, float resolution) {
    // Position 2 at resolution 300 gives 600 pixels. With a resolution below 1, which includes a
    // missing tag, the position is taken as pixels directly. Negative, NaN and huge results become
    // 0.
    double value = resolution >= 1 ? static_cast<double>(position) * resolution : position;
    return value > 0 && value < 1e9 ? static_cast<long>(value) : 0L;
  };

  if (width == 0 || height == 0) {
    SetLastError("Corrupted TIFF file!");
    return false;
  }
  if (!AdmitsSize(width, height)) return false;
  if (GetEscape() != 0) {
    SetLastError("Cancelled");
    return false;
  }
  // Only one sample of 1, 4 or 8 bits in strips is unpacked here; every other
  // layout goes through libtiff's RGBA reader, which knows them all.
  bool indexed = hasPhotometric && samples == 1 && (bits == 1 || bits == 4 || bits == 8) &&
                 (photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE ||
                  photometric == PHOTOMETRIC_PALETTE) &&
                 !TIFFIsTiled(tiff.get());
  // Both routes rely on the checks above: the width and height they read again are already known
  // to be non-zero and admitted.
  bool ok = indexed ? DecodeIndexed(tiff.get(), bits, photometric) : DecodeRgba(tiff.get(), extraCount > 0);
  if (!ok) return false;
  SetOffset(hasX ? pixels(xPosition, xResolution) : 0, hasY ? pixels(yPosition, yResolution) : 0);
  return true;
}

bool CRasterTIF::DecodeIndexed(TIFF* tiff, unsigned bits, unsigned photometric) {
  std::uint32_t width = 0, height = 0, rowsPerStrip = 0;
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
  // libtiff's default for a missing tag is the largest 32-bit number, meaning one strip for the
  // whole page. Clamping to the height turns that into a usable row count, and the lower bound of
  // 1 keeps the strip loop moving forward.
  rowsPerStrip = std::clamp<std::uint32_t>(rowsPerStrip, 1, height);

  // On success these point into memory owned by the TIFF handle, so they are neither freed here
  // nor used after it closes.
  std::uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
  if (photometric == PHOTOMETRIC_PALETTE && !TIFFGetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue)) {
    SetLastError("Unable to allocate TIFF palette");
    return false;
  }
  if (Create(width, height, bits, RASTER_FORMAT_TIF) == nullptr) {
    SetLastError("No space for raster buffer");
    return false;
  }
  const unsigned colors = 1u << bits;
  if (photometric == PHOTOMETRIC_PALETTE) {
    bool eight = EightBitColorMap(red, green, blue, colors);
    // A 16-bit entry keeps its high byte, so 51400 becomes 200; an 8-bit entry of 200 is used as
    // it stands.
    auto component = [eight](std::uint16_t value) {
      return static_cast<std::uint8_t>(eight ? value : value >> 8);
    };
    for (unsigned i = 0; i < colors; ++i) {
      SetPaletteIndex(static_cast<long>(i), component(red[i]), component(green[i]), component(blue[i]));
    }
  } else {
    for (unsigned i = 0; i < colors; ++i) {
      // Spreads the indexes evenly from black to white. For 4 bits, index 5 gives 5 * 255 / 15 =
      // 85, and a white-is-zero file turns that into 170. The pixels themselves stay untouched;
      // only the palette differs.
      auto level = static_cast<std::uint8_t>(i * 255 / (colors - 1));
      if (photometric == PHOTOMETRIC_MINISWHITE) level = static_cast<std::uint8_t>(255 - level);
      SetPaletteIndex(static_cast<long>(i), level, level, level);
    }
  }

  tmsize_t stripSize = TIFFStripSize(tiff);
  tmsize_t lineSize = TIFFScanlineSize(tiff);
  // The packed length rounded up to whole bytes: five 4-bit pixels need 20 bits, so 3 bytes. A
  // libtiff line shorter than this is refused below, since each row copy takes rowBytes from it.
  std::size_t rowBytes = (static_cast<std::size_t>(width) * bits + 7) / 8;
  if (stripSize <= 0 || lineSize <= 0 || static_cast<std::size_t>(lineSize) < rowBytes) {
    SetLastError("Corrupted TIFF file!");
    return false;
  }
  std::unique_ptr<std::uint8_t, FreeDeleter> strip(static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(stripSize))));
  if (!strip) {
    SetLastError("No space for raster buffer");
    return false;
  }
  std::uint16_t orientation = ORIENTATION_TOPLEFT;
  TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation);
  const bool bottomFirst = orientation == ORIENTATION_BOTLEFT || orientation == ORIENTATION_BOTRIGHT;
  for (std::uint32_t row = 0; row < height; row += rowsPerStrip) {
    if (GetEscape() != 0) {
      SetLastError("Cancelled");
      return false;
    }
    // The last strip may hold fewer rows. With height 100 and 16 rows a strip, the strip starting
    // at row 96 has 4.
    std::uint32_t rows = std::min(rowsPerStrip, height - row);
    tmsize_t wanted = lineSize * static_cast<tmsize_t>(rows);
    tmsize_t got = TIFFReadEncodedStrip(tiff, TIFFComputeStrip(tiff, row, 0), strip.get(), wanted);
    if (got < 0) {
      SetLastError("Corrupted TIFF file!");
      return false;
    }
    // Only rows that arrived complete are copied. When a strip decodes short, its remaining rows
    // stay as Create left them and loading goes on.
    for (std::uint32_t r = 0; r < rows && static_cast<tmsize_t>(r + 1) * lineSize <= got; ++r) {
      std::uint32_t fromTop = row + r;
      // Bottom-first files already have the image's row order, so their rows keep their numbers;
      // otherwise file row 0 becomes the highest image row.
      long y = bottomFirst ? static_cast<long>(fromTop) : static_cast<long>(height - 1 - fromTop);
      std::memcpy(RowPointer(y), strip.get() + static_cast<std::size_t>(r) * static_cast<std::size_t>(lineSize),
                  rowBytes);
    }
  }
  return true;
}

bool CRasterTIF::DecodeRgba(TIFF* tiff, bool alpha) {
  char message[1024] = {};
  TIFFRGBAImage reader;
  // The third argument of TIFFRGBAImageBegin makes the reader stop at the first read error, so
  // damaged data makes TIFFRGBAImageGet fail.
  if (!TIFFRGBAImageOK(tiff, message) || !TIFFRGBAImageBegin(&reader, tiff, 1, message)) {
    SetLastError("Corrupted TIFF file!");
    return false;
  }
  // Set up only after TIFFRGBAImageBegin has succeeded, so that TIFFRGBAImageEnd runs once on
  // every later way out, and before Decode closes the TIFF.
  std::unique_ptr<TIFFRGBAImage, void (*)(TIFFRGBAImage*)> end(&reader, TIFFRGBAImageEnd);
  const std::uint32_t width = reader.width;
  const std::uint32_t height = reader.height;
  if (Create(width, height, 24, RASTER_FORMAT_TIF) == nullptr || (alpha && !AlphaCreate())) {
    SetLastError("No space for raster buffer");
    return false;
  }
  // Asks for the top row first in the raster, which the row arithmetic below depends on; libtiff's
  // own default is bottom row first.
  reader.req_orientation = ORIENTATION_TOPLEFT;
  // The page is read in bands of rows, so the raster stays small whatever the page's size.
  const std::uint32_t band = std::clamp<std::uint32_t>((1u << 22) / width, 1, height);
  std::unique_ptr<std::uint32_t, FreeDeleter> raster(
      static_cast<std::uint32_t*>(std::malloc(static_cast<std::size_t>(width) * band * sizeof(std::uint32_t))));
  if (!raster) {
    SetLastError("No space for raster buffer");
    return false;
  }
  for (std::uint32_t row = 0; row < height; row += band) {
    if (GetEscape() != 0) {
      SetLastError("Cancelled");
      return false;
    }
    std::uint32_t rows = std::min(band, height - row);
    // Moves the reader's window down to this band, while the raster is filled from its beginning
    // each time.
    reader.row_offset = static_cast<int>(row);
    reader.col_offset = 0;
    if (!TIFFRGBAImageGet(&reader, raster.get(), width, rows)) {
      SetLastError("Corrupted TIFF file!");
      return false;
    }
    for (std::uint32_t r = 0; r < rows; ++r) {
      long y = static_cast<long>(height - 1 - (row + r));
      std::uint8_t* out = RowPointer(y);
      std::uint8_t* alphaRow = alpha ? AlphaGetPointer(0, y) : nullptr;
      const std::uint32_t* in = raster.get() + static_cast<std::size_t>(r) * width;
      for (std::uint32_t x = 0; x < width; ++x, out += 3) {
        std::uint32_t pixel = in[x];
        // Without an alpha plane a is fixed at 255, which makes Unmultiply return the colours
        // unchanged.
        std::uint32_t a = alpha ? TIFFGetA(pixel) : 255;
        out[0] = Unmultiply(TIFFGetB(pixel), a);
        out[1] = Unmultiply(TIFFGetG(pixel), a);
        out[2] = Unmultiply(TIFFGetR(pixel), a);
        if (alphaRow != nullptr) alphaRow[x] = static_cast<std::uint8_t>(a);
      }
    }
  }
  return true;
}

bool CRasterTIF::Encode(CByteStream* stream) {
  if (stream == nullptr) {
    SetLastError("invalid file pointer");
    return false;
  }
  if (dib_ == nullptr) {
    SetLastError("Error saving TIFF file");
    return false;
  }
  // The picture is passed as a list of one, and the false flag leaves out the page number and page
  // name tags.
  CRasterImage* self = this;
  return WritePages(stream, &self, 1, false);
}

bool CRasterTIF::Encode(CByteStream* stream, CRasterImage** images, long count) {
  if (stream == nullptr) {
    SetLastError("invalid file pointer");
    return false;
  }
  if (images == nullptr || count < 1) {
    SetLastError("multipage TIFF, no images!");
    return false;
  }
  // The flag is set even for a list of one, so that page still gets its number and name.
  return WritePages(stream, images, count, true);
}

// libtiff seeks back and reads its last directory to link the next one, which
// a stream opened only for writing cannot do: the file is made in memory and
// then written out whole.
bool CRasterTIF::WritePages(CByteStream* stream, CRasterImage** images, long count, bool multipage) {
  CMemStream file;
  if (!file.Open()) {
    SetLastError("initialization fail");
    return false;
  }
  {
    // This inner block exists to close the TIFF before the size is taken, because closing flushes
    // what libtiff still holds. If a page fails, the function returns from here with nothing
    // written to the caller's stream.
    raster::TiffMessages messages;
    TiffHandle tiff(raster::OpenTiffStream(&file, "w", &messages));
    if (!tiff) {
      SetLastError("initialization fail");
      return false;
    }
    for (long page = 0; page < count; ++page) {
      if (images[page] == nullptr || !images[page]->IsValid()) {
        SetLastError("Bad image pointer");
        return false;
      }
      if (!WritePage(tiff.get(), *images[page], page, multipage ? count : 0)) return false;
    }
  }
  long size = file.Size();
  // The block is released with free at the end of this function, so GetBuffer has to hand over
  // ownership of it.
  std::unique_ptr<std::uint8_t, FreeDeleter> bytes(file.GetBuffer());
  if (size <= 0 || stream->Write(bytes.get(), static_cast<std::size_t>(size), 1) != 1) {
    SetLastError("Error saving TIFF file");
    return false;
  }
  return true;
}

// One page; `pages` is 0 for a one-page file.
bool CRasterTIF::WritePage(TIFF* tiff, const CRasterImage& image, long page, long pages) {
  const std::uint32_t width = static_cast<std::uint32_t>(image.GetWidth());
  const std::uint32_t height = static_cast<std::uint32_t>(image.GetHeight());
  const unsigned bpp = image.GetBpp();
  const bool indexed = bpp <= 8;
  const bool alpha = !indexed && image.HasAlpha();
  const RgbQuad* palette = image.GetPalette();

  // Two-colour black and white pictures and grey ramps are stored as grey
  // levels, other indexed pictures with their colour map.
  std::uint16_t photometric = PHOTOMETRIC_RGB;
  if (indexed) {
    photometric = PHOTOMETRIC_PALETTE;
    // The palette must be exactly black and white for this. The index bits are then stored
    // unchanged, and the tag tells which of the two values is black; any other pair of colours
    // keeps its colour map.
    if (bpp == 1 && IsBlack(palette[0]) && IsWhite(palette[1])) photometric = PHOTOMETRIC_MINISBLACK;
    if (bpp == 1 && IsWhite(palette[0]) && IsBlack(palette[1])) photometric = PHOTOMETRIC_MINISWHITE;
    if (bpp == 8 && image.IsGrayScale()) photometric = PHOTOMETRIC_MINISBLACK;
  }
  // 4-bit pages stay uncompressed. 24-bit pages, with or without alpha, use JPEG, so their colours
  // do not come back exactly.
  std::uint16_t compression = COMPRESSION_NONE;
  if (bpp == 1) compression = COMPRESSION_CCITTFAX4;
  if (bpp == 8) compression = COMPRESSION_PACKBITS;
  if (bpp == 24) compression = COMPRESSION_JPEG;

  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
  // Samples and bits per sample have to be set before the tags that depend on them: libtiff checks
  // the extra samples against the former and takes the colour map's length from the latter.
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, static_cast<std::uint16_t>(indexed ? 1 : alpha ? 4 : 3));
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, static_cast<std::uint16_t>(indexed ? bpp : 8));
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, photometric);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  TIFFSetField(tiff, TIFFTAG_XRESOLUTION, static_cast<float>(image.GetXDPI()));
  TIFFSetField(tiff, TIFFTAG_YRESOLUTION, static_cast<float>(image.GetYDPI()));
  if (alpha) {
    // Declares the fourth sample as alpha that has not been multiplied into the colours, which is
    // how the image keeps them.
    std::uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
  }
  if (pages > 0) {
    char name[32];
    std::snprintf(name, sizeof(name), "Page %ld", page + 1);
    TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    // The page number tag counts from 0 while the name counts from 1, so the first page is number
    // 0 and "Page 1".
    TIFFSetField(tiff, TIFFTAG_PAGENUMBER, static_cast<std::uint16_t>(page), static_cast<std::uint16_t>(pages));
    TIFFSetField(tiff, TIFFTAG_PAGENAME, name);
  } else {
    TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, 0);
  }
  if (photometric == PHOTOMETRIC_PALETTE) {
    // libtiff copies 2^bpp entries from each array, so they have full length even when the picture
    // uses fewer colours; the unused entries stay 0.
    std::vector<std::uint16_t> red(1u << bpp), green(1u << bpp), blue(1u << bpp);
    for (unsigned i = 0; i < red.size() && i < image.GetNumColors(); ++i) {
      // Multiplying by 257 maps 0-255 exactly onto 0-65535: 255 gives 65535 and 128 gives 32896.
      // Taking the high byte in DecodeIndexed returns the original value.
      red[i] = static_cast<std::uint16_t>(palette[i].red * 257);
      green[i] = static_cast<std::uint16_t>(palette[i].green * 257);
      blue[i] = static_cast<std::uint16_t>(palette[i].blue * 257);
    }
    TIFFSetField(tiff, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
  }
  // The compression has to be chosen first, because libtiff knows the JPEG quality tag only once
  // the JPEG codec is selected, and the codec may influence the default strip size.
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, compression);
  if (compression == COMPRESSION_JPEG) {
    TIFFSetField(tiff, TIFFTAG_JPEGQUALITY, static_cast<int>(image.GetJpegQuality()));
    // JPEG codes blocks of 8 lines, so strips must hold a multiple of 8 rows.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 8u);
  } else {
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
  }

  tmsize_t lineSize = TIFFScanlineSize(tiff);
  std::vector<std::uint8_t> line(static_cast<std::size_t>(lineSize > 0 ? lineSize : 1));
  const std::uint8_t* bits = image.GetBits();
  const std::size_t effWidth = image.GetEffWidth();
  for (std::uint32_t row = 0; row < height; ++row) {
    // TIFF rows run from the top down: with height 10, file row 0 is taken from image row 9.
    const std::uint8_t* pixels = bits + static_cast<std::size_t>(height - 1 - row) * effWidth;
    if (indexed) {
      // The distance between image rows can differ from libtiff's packed line length, so the
      // shorter of the two bounds the copy.
      std::memcpy(line.data(), pixels, std::min(line.size(), effWidth));
    } else {
      std::size_t channels = alpha ? 4 : 3;
      for (std::uint32_t x = 0; x < width; ++x) {
        std::uint8_t* out = line.data() + channels * x;
        // The image stores blue, green, red; TIFF expects red, green, blue.
        out[0] = pixels[3 * x + 2];
        out[1] = pixels[3 * x + 1];
        out[2] = pixels[3 * x];
        if (alpha) out[3] = image.AlphaGet(static_cast<long>(x), static_cast<long>(height - 1 - row));
      }
    }
    if (TIFFWriteScanline(tiff, line.data(), row, 0) < 0) {
      SetLastError("Error saving TIFF file");
      return false;
    }
  }
  // Finishes this page and resets libtiff's tags, which is why each call sets all of them again.
  if (!TIFFWriteDirectory(tiff)) {
    SetLastError("Error saving TIFF directory");
    return false;
  }
  return true;
}
