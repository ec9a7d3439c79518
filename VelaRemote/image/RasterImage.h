// CRasterImage: the program's one in-memory picture. Its pixels are a Windows
// device-independent bitmap in one heap block (information header, palette,
// bottom-up rows padded to 4 bytes), with an optional 8-bit alpha plane and an
// optional 8-bit selection plane of width x height bytes, row 0 at the bottom
// like the pixels. It loads and saves through the codec classes chosen by a
// format code (RASTER_FORMAT); each codec derives from this class and lives for
// one encode or decode only.
//
// Nothing here throws: failures answer false, 0 or null and leave a text of at
// most 255 characters in GetLastError().
#pragma once

#include "ByteStream.h"
#include "RasterTypes.h"

#include <platform/ByteTable.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Settings and state of an image beside its pixels.
struct RasterInfo {
  unsigned long effWidth;        // bytes per pixel row, a multiple of 4
  std::uint8_t* bits;            // first pixel row inside the block
  class CRasterImage* ghost;     // owner of the shared buffers of a codec object
  unsigned long type;            // format code
  char lastError[256];
  // Progress and escape are read and written from other threads while a
  // transform runs: only through atomic access, and never copied with the rest.
  long progress;                 // percent of a running transform
  long escape;                   // set by a caller to stop a running transform
  long transIndex;               // palette index shown as transparent, -1 none
  RgbQuad transColor;            // transparent colour of 24-bit images
  std::uint8_t jpegQuality;
  long frame;                    // frame to decode from multi-frame files
  long frameCount;               // frames found by the last decode
  std::uint64_t pixelLimit;      // the most pixels a decode makes (SetPixelLimit)
  bool refusedForSize;           // the last decode refused the picture for its size
  unsigned long frameDelay;
  long xDpi;
  long yDpi;
  ImageRect selectionBox;        // left, top (upper edge), right, bottom; rows count from the bottom
  std::uint8_t alphaMax;         // global opacity
  bool alphaPaletteEnabled;      // palette entries' fourth byte is their alpha
  bool enabled;
  long xOffset;
  long yOffset;
};

class CRasterImage {
 public:
  // Decoders refuse pictures larger than this many pixels (16384 x 16384).
  // Fuzzing builds set a far lower cap: a large picture only makes each run
  // slow, and the decoders' arithmetic is the same at any size.
#ifdef VELA_FUZZ_MAX_PIXELS
  static constexpr std::uint64_t kMaxPixels = VELA_FUZZ_MAX_PIXELS;
#else
  static constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 28;
#endif

  explicit CRasterImage(unsigned long type = 0);
  CRasterImage(long width, long height, long bpp, unsigned long type = 0);
  CRasterImage(const CRasterImage& source, bool copyPixels, bool copySelection, bool copyAlpha);
  CRasterImage(const CRasterImage& source);
  // Loading constructors: an image holding the decoded picture, or an empty
  // image with a last-error text. A narrow path is text in the ANSI code page.
  CRasterImage(const char* path, unsigned long type);
  CRasterImage(std::FILE* file, unsigned long type);
  CRasterImage(CByteStream* stream, unsigned long type);
  CRasterImage(const std::uint8_t* buffer, std::size_t size, unsigned long type);
  virtual ~CRasterImage();
  CRasterImage& operator=(const CRasterImage& source);

  // --- creation and copying ---
  // A zero-filled picture; bpp is rounded to 1, 4, 8 or 24. Null (and an empty
  // image) for a size of 0, a size above kMaxPixels or when memory is short.
  void* Create(long width, long height, long bpp, unsigned long type);
  void Destroy();
  void Copy(const CRasterImage& source, bool copyPixels = true, bool copySelection = true,
            bool copyAlpha = true);
  void CopyInfo(const CRasterImage& source);
  // Shares the other image's buffers without owning them (codec objects).
  void Ghost(const CRasterImage* source);
  // Takes over the other image's buffers and settings (all but the progress
  // and escape fields, which stay this image's own) and leaves it empty.
  void Transfer(CRasterImage& other);

  std::uint8_t* GetBits() const;
  // Header + palette + pixel bytes.
  unsigned long GetSize() const;
  bool IsValid() const { return dib_ != nullptr; }
  bool IsInside(long x, long y) const;
  void Clear(std::uint8_t value = 0);
  // A malloc'ed copy of the packed bitmap (header, palette, rows), or null when
  // empty; the caller frees it with free(). `size` (when given) receives its size.
  void* CopyToHandle(std::size_t* size = nullptr) const;
  // Builds the image from a packed bitmap of `size` bytes; 16-bit bit-field and
  // 32-bit bitmaps become 24 bits per pixel.
  bool CreateFromHANDLE(const void* packedDib, std::size_t size);
  // Rebuilds the image from a bitmap of the drawing layer at its size and depth
  // (above 8 bits: 24), type 0; null leaves the image empty. Pixels that could
  // not be read leave the text "GetDIBits failed".
  void CreateFromHBITMAP(const RasterBitmapPixels* bitmap);
  // 4 with an alpha plane, else 1 up to 8 bits per pixel, 2 above.
  long GetColorType() const;
  static const char* GetVersion();

  // --- plain accessors ---
  long GetWidth() const { return head_.width; }
  long GetHeight() const { return head_.height; }
  unsigned long GetEffWidth() const { return info_.effWidth; }
  unsigned long GetNumColors() const { return head_.clrUsed; }
  unsigned GetBpp() const { return head_.bitCount; }
  unsigned long GetType() const { return info_.type; }
  const char* GetLastError() const { return info_.lastError; }
  std::uint8_t GetJpegQuality() const { return info_.jpegQuality; }
  void SetJpegQuality(std::uint8_t quality) { info_.jpegQuality = quality; }
  long GetXDPI() const { return info_.xDpi; }
  long GetYDPI() const { return info_.yDpi; }
  void SetXDPI(long dpi);
  void SetYDPI(long dpi);
  // Progress and escape may be read and set from another thread while a
  // transform runs.
  long GetProgress() const;
  void SetProgress(long percent);
  long GetEscape() const;
  void SetEscape(long escape);
  long GetTransIndex() const { return info_.transIndex; }
  void SetTransIndex(long index) { info_.transIndex = index; }
  void SetTransColor(RgbQuad color) { info_.transColor = color; }
  bool IsTransparent() const { return info_.transIndex >= 0; }
  bool IsIndexed() const { return head_.clrUsed != 0; }
  bool IsEnabled() const { return info_.enabled; }
  void Enable(bool enable = true) { info_.enabled = enable; }
  long GetFrame() const { return info_.frame; }
  void SetFrame(long frame) { info_.frame = frame; }
  long GetNumFrames() const { return info_.frameCount; }
  // The most pixels a decode makes (kMaxPixels, or less when lowered). Every
  // decoder compares the size its header gives with it before it decodes a
  // pixel or makes the picture, and refuses a larger one with the text
  // kTooLargeText, RefusedForSize() telling so; a JPEG is made at the
  // largest of 1/2, 1/4 and 1/8 of its size that fits instead, where one does.
  void SetPixelLimit(std::uint64_t pixels);
  static constexpr const char* kTooLargeText = "Picture too large";
  std::uint64_t GetPixelLimit() const { return info_.pixelLimit; }
  bool RefusedForSize() const { return info_.refusedForSize; }
  unsigned long GetFrameDelay() const { return info_.frameDelay; }
  void SetFrameDelay(unsigned long delay) { info_.frameDelay = delay; }
  void GetOffset(long* x, long* y) const;
  void SetOffset(long x, long y);
  std::uint8_t AlphaGetMax() const { return info_.alphaMax; }
  void AlphaSetMax(std::uint8_t maximum) { info_.alphaMax = maximum; }
  bool IsAlphaPaletteEnabled() const { return info_.alphaPaletteEnabled; }
  void AlphaPaletteEnable(bool enable = true) { info_.alphaPaletteEnabled = enable; }
  bool HasAlpha() const { return alpha_ != nullptr; }
  bool HasSelection() const { return selection_ != nullptr; }
  ImageRect GetSelectionBox() const { return info_.selectionBox; }
  const BitmapInfoHeader& GetHeader() const { return head_; }

  // --- transforms ---
  // Each builds its result in a new image and takes it over only when done, so
  // a failure answers false and leaves the image as it was. The long ones
  // (Resample, DecreaseBpp, IncreaseBpp) publish their progress in
  // GetProgress() and stop when another thread asks through SetEscape: they
  // too answer false then, and the image stays as it was.
  //
  // Mode 0: area averaging when a 24-bit picture shrinks both ways, bilinear
  // interpolation otherwise; any other mode: the nearest pixel. The alpha plane
  // follows by the nearest pixel.
  bool Resample(long newWidth, long newHeight, int mode);
  // To 1, 4 or 8 bits: each pixel becomes the palette entry nearest its colour,
  // optionally spreading the difference onto the pixels still to come. The
  // palette is black and white for 1 bit and the standard palette above, unless
  // one is given (2, 16 or 256 entries).
  bool DecreaseBpp(unsigned long bpp, bool errorDiffusion, const RgbQuad* palette = nullptr);
  // To 4, 8 or 24 bits, keeping every pixel's colour.
  bool IncreaseBpp(unsigned long bpp);
  // The rectangle counts rows from the top of the picture as seen, right and
  // bottom exclusive. The result goes to `out`, or replaces this image when
  // `out` is null.
  bool Crop(long left, long top, long right, long bottom, CRasterImage* out = nullptr);
  bool Crop(const ImageRect& rect, CRasterImage* out = nullptr);
  // Clockwise as seen, by any angle in degrees, about the centre, into an image
  // as large as the turned picture; corners outside the picture take the
  // transparent colour (and alpha 0 when there is an alpha plane).
  bool Rotate(float angle, CRasterImage* out = nullptr);
  bool RotateLeft(CRasterImage* out = nullptr);   // 90 degrees anticlockwise
  bool RotateRight(CRasterImage* out = nullptr);  // 90 degrees clockwise
  bool Rotate180(CRasterImage* out = nullptr);
  bool Flip();    // upside down
  bool Mirror();  // left to right
  // To an 8-bit picture of grey levels (red x 30 + green x 59 + blue x 11) / 100.
  bool GrayScale();
  bool Negative();
  // To black and white: method 1 ordered dithering, any other error diffusion.
  bool Dither(long method);

  // --- encoding and decoding (format codes of RASTER_FORMAT) ---
  bool Encode(CByteStream* stream, unsigned long type);
  bool Encode(CByteStream* stream, CRasterImage** images, long count, unsigned long type);
  bool Encode(std::FILE* file, unsigned long type);
  bool Encode(std::FILE* file, CRasterImage** images, long count, unsigned long type);
  // Into a malloc'ed buffer that the caller frees with free(); *buffer must be
  // null on entry.
  bool Encode(std::uint8_t** buffer, long* size, unsigned long type);
  bool Decode(CByteStream* stream, unsigned long type);
  bool Decode(std::FILE* file, unsigned long type);
  bool Decode(const std::uint8_t* buffer, std::size_t size, unsigned long type);
  // Whether Decode takes these bytes as a valid picture (under that pixel
  // limit), learnt without keeping one (a JPEG mostly without making it
  // whole); `refusedForSize`, when given, tells whether the size refused it.
  static bool Decodes(const std::uint8_t* buffer, std::size_t size, unsigned long type,
                      std::uint64_t pixelLimit = kMaxPixels, bool* refusedForSize = nullptr);
  // Paths: wide text, or narrow text in the ANSI code page. The file is
  // replaced only once the picture has been encoded whole.
  bool Save(const wchar_t* path, unsigned long type);
  bool Save(const char* path, unsigned long type);
  bool Load(const wchar_t* path, unsigned long type);
  bool Load(const char* path, unsigned long type);
  // Decodes a byte table compiled into the program.
  bool LoadResource(const platform::ByteTable* resource, unsigned long type);

  // --- alpha plane ---
  bool AlphaCreate();
  void AlphaDelete();
  void AlphaClear();
  void AlphaSet(std::uint8_t level);
  void AlphaSet(long x, long y, std::uint8_t level);
  std::uint8_t AlphaGet(long x, long y) const;
  void AlphaInvert();
  bool AlphaCopy(const CRasterImage& from);
  bool AlphaFlip();
  bool AlphaMirror();
  bool AlphaSplit(CRasterImage* destination) const;
  // Merges the alpha into the pixels over the transparent colour and removes it.
  void AlphaStrip();
  void AlphaPaletteClear();
  bool HasAlphaPalette() const;
  std::uint8_t* AlphaGetPointer(long x = 0, long y = 0) const;

  // --- palette and pixels ---
  unsigned long GetPaletteSize() const;
  RgbQuad* GetPalette() const;
  RgbQuad GetPaletteColor(long index) const;
  bool GetRGB(long index, std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue) const;
  void SetPaletteIndex(long index, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                       std::uint8_t alpha = 0);
  void SetPaletteIndex(long index, RgbQuad color);
  void SetPaletteIndex(long index, ColorRef color);
  void SetPalette(const RgbQuad* palette, unsigned long count = 256);
  void SetPalette(unsigned long count, const std::uint8_t* red, const std::uint8_t* green,
                  const std::uint8_t* blue);
  // `rgb` holds count triples of red, green, blue.
  void SetPalette(const std::uint8_t* rgb, unsigned long count);
  void SetGrayPalette();
  void SetStdPalette();
  void BlendPalette(ColorRef color, long percent);
  bool IsGrayScale() const;
  void SwapIndex(std::uint8_t first, std::uint8_t second);
  std::uint8_t GetPixelIndex(long x, long y) const;
  void SetPixelIndex(long x, long y, std::uint8_t index);
  RgbQuad GetPixelColor(long x, long y) const;
  void SetPixelColor(long x, long y, RgbQuad color);
  void SetPixelColor(long x, long y, ColorRef color);
  std::uint8_t GetNearestIndex(RgbQuad color) const;
  RgbQuad GetTransColor() const;
  // Swaps the first and third byte of every 3-byte group (24-bit rows only).
  void RGBtoBGR(std::uint8_t* buffer, long length) const;
  static RgbQuad RGBtoRGBQUAD(ColorRef color);
  static ColorRef RGBQUADtoRGB(RgbQuad color);
  // -1, 0 or 1 as the first colour is darker, as bright or brighter.
  static int CompareColors(const RgbQuad& first, const RgbQuad& second);

  // --- selection plane ---
  bool SelectionCreate();
  void SelectionDelete();
  void SelectionClear();
  void SelectionInvert();
  bool SelectionCopy(const CRasterImage& from);
  // Rectangles and points are pixel coordinates with rows counted from the
  // bottom; a rectangle covers left..right and bottom..top, ends exclusive.
  bool SelectionAddRect(ImageRect rect);
  bool SelectionAddEllipse(ImageRect rect);
  bool SelectionAddPolygon(const ImagePoint* points, long count);
  bool IsInsideSelection(long x, long y) const;

 protected:
  void Startup(unsigned long type);
  void SetLastError(const char* text);
  // A decoder's question once its header gave the picture's size: false, with
  // the picture refused for its size, above the pixel limit. A size of 0 or
  // less is the decoder's own to refuse.
  bool AdmitsSize(std::int64_t width, std::int64_t height);
  // The pixel row y (0 at the bottom); null outside the image.
  std::uint8_t* RowPointer(long y) const;
  void ResetSelectionBox();
  void FreePlanes();
  std::size_t PlaneBytes() const {
    return static_cast<std::size_t>(head_.width) * static_cast<std::size_t>(head_.height);
  }
  // A new width x height plane: zeros, or a copy of `source`; null when memory is short.
  std::uint8_t* NewPlane(const std::uint8_t* source = nullptr) const;
  // The alpha and selection planes share these. A new plane (zeros, or a copy of
  // `source`) takes the place of `plane`; false, with `plane` kept, when memory is short.
  bool ReplacePlane(std::uint8_t*& plane, const std::uint8_t* source = nullptr) const;
  // `plane` becomes a copy of `source`, the same plane of `from`; false when `from`
  // has none or another size.
  bool CopyPlaneFrom(std::uint8_t*& plane, const CRasterImage& from, const std::uint8_t* source) const;
  // Every level of the plane (if any) becomes 255 minus itself.
  void InvertPlane(std::uint8_t* plane) const;
  // Marks the pixels from..to (exclusive) of row y selected and widens the box.
  void SelectSpan(long y, long from, long to);
  // A new result of a transform: this image's settings and resolution, the
  // given size and depth, and as much of this image's palette as fits.
  bool NewResult(CRasterImage& result, long width, long height, unsigned long bpp) const;
  // Copies the selection plane with its box and the alpha plane into a result
  // of the same size; false when memory is short.
  bool CopyPlanesTo(CRasterImage& result) const;
  // Moves a transform's result into `out`, or into this image when `out` is null.
  void TakeResult(CRasterImage& result, CRasterImage* out = nullptr);
  // Publishes the progress before row `row` of `rows` and tells whether the
  // caller has asked to stop.
  bool Stopped(long row, long rows);
  // The transparent index or colour of a result whose palette or depth changed.
  void KeepTransparency(CRasterImage& result) const;
  // Fills a new image of the given size whose pixel (x, y) is this image's
  // pixel source(x, y), with the alpha plane; used by the quarter turns.
  template <class SourceOf>
  bool Turn(long newWidth, long newHeight, SourceOf source, CRasterImage* out);
  bool ResampleByArea(CRasterImage& result);
  bool ResampleBilinear(CRasterImage& result);
  bool ResampleNearest(CRasterImage& result);

  void* dib_;
  BitmapInfoHeader head_;
  RasterInfo info_;
  std::uint8_t* selection_;
  std::uint8_t* alpha_;

 private:
  template <class Codec>
  bool EncodeWith(CByteStream* stream);
  template <class Codec>
  bool EncodePagesWith(CByteStream* stream, CRasterImage** images, long count);
  template <class Codec>
  bool DecodeWith(CByteStream* stream, unsigned long type);
  bool SaveToUtf8Path(const char* path, unsigned long type);
  bool LoadFromUtf8Path(const char* path, unsigned long type);
};
