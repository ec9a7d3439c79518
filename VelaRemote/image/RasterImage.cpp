/*
 * Makes, copies, shares, moves and frees the buffers of the in-memory picture, and keeps the
 * settings that go with them. The bitmap block and both planes are plain heap memory described by
 * head_ and info_; the block begins with its own copy of head_, so a change to one must reach the
 * other. An object owns its buffers unless info_.ghost is set, and Destroy reads that link to
 * decide whether to free. Startup must come first in a constructor, because Create and Copy begin
 * with Destroy, which would otherwise act on uninitialised pointers.
 */
#include "RasterImage.h"

#include "BitmapHeaders.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t kHeaderSize = sizeof(BitmapInfoHeader);

// Rounds up to whole 32-bit words: 5 pixels at 24 bits are 120 bits, so 4 words or 16 bytes, of
// which 15 are used. The width is 64 bits wide so that the product is formed without wrapping.
unsigned long RowBytes(std::uint64_t width, unsigned bpp) {
  return static_cast<unsigned long>(((width * bpp + 31) / 32) * 4);
}

// Together with the function below it keeps common values stable: 72 dpi becomes 2835 pixels per
// metre, and 2835 gives 72 again.
long DpiFromPelsPerMeter(std::int32_t pels) {
  return static_cast<long>(std::floor(pels * 254.0 / 10000.0 + 0.5));
}

std::int32_t PelsPerMeterFromDpi(long dpi) {
  return static_cast<std::int32_t>(std::floor(dpi * 10000.0 / 254.0 + 0.5));
}

// A large picture is written row by row right after it is allocated; asking for
// huge pages there turns thousands of page faults into a few dozen (a 24-megapixel
// JPEG decodes about a quarter faster).
void AdviseLargeBlock(void* block, std::uint64_t size) {
  constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
  // From 4 MiB on, a block holds at least one whole aligned 2 MiB page wherever it starts.
  if (size < 2 * kHugePage) return;
  // The start is rounded up and the end down, so the advice covers only pages that lie wholly
  // inside the block. It is just a hint, so its result is not checked.
  auto begin = (reinterpret_cast<std::uintptr_t>(block) + kHugePage - 1) & ~(kHugePage - 1);
  auto end = (reinterpret_cast<std::uintptr_t>(block) + size) & ~(kHugePage - 1);
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

// Copies every setting but progress and escape, which belong to the image they
// are in: another thread may be setting the escape field of `to` right now.
void CopySettings(RasterInfo& to, const RasterInfo& from) {
  // The copy leaves out one gap, which works only while the two fields are neighbours; a field put
  // between them stops the build here.
  static_assert(offsetof(RasterInfo, escape) == offsetof(RasterInfo, progress) + sizeof(long));
  constexpr std::size_t kLiveBegin = offsetof(RasterInfo, progress);
  constexpr std::size_t kLiveEnd = offsetof(RasterInfo, escape) + sizeof(long);
  auto* target = reinterpret_cast<unsigned char*>(&to);
  const auto* source = reinterpret_cast<const unsigned char*>(&from);
  std::memcpy(target, source, kLiveBegin);
  std::memcpy(target + kLiveEnd, source + kLiveEnd, sizeof(RasterInfo) - kLiveEnd);
}

}  // namespace

CRasterImage::CRasterImage(unsigned long type) {
  Startup(type);
}

CRasterImage::CRasterImage(long width, long height, long bpp, unsigned long type) {
  Startup(type);
  Create(width, height, bpp, type);
}

CRasterImage::CRasterImage(const CRasterImage& source, bool copyPixels, bool copySelection,
                           bool copyAlpha) {
  Startup(source.info_.type);
  Copy(source, copyPixels, copySelection, copyAlpha);
}

CRasterImage::CRasterImage(const CRasterImage& source) : CRasterImage(source, true, true, true) {}

CRasterImage::~CRasterImage() {
  Destroy();
}

CRasterImage& CRasterImage::operator=(const CRasterImage& source) {
  if (this != &source) Copy(source, true, true, true);
  return *this;
}

// Sets the pointers to null without freeing anything, so it is meant for a new object; on one that
// owns buffers it would leak them.
void CRasterImage::Startup(unsigned long type) {
  dib_ = nullptr;
  selection_ = nullptr;
  alpha_ = nullptr;
  std::memset(&head_, 0, sizeof(head_));
  head_.size = kHeaderSize;
  std::memset(&info_, 0, sizeof(info_));
  info_.type = type;
  info_.jpegQuality = 75;
  info_.alphaMax = 255;
  // 0 is a valid palette index, so "none" needs a negative value that the memset does not give.
  info_.transIndex = -1;
  info_.enabled = true;
  // Left at 0, the limit would make AdmitsSize refuse every picture.
  info_.pixelLimit = kMaxPixels;
  SetXDPI(72);
  SetYDPI(72);
}

void CRasterImage::SetLastError(const char* text) {
  // snprintf cuts a long text at 255 characters and always ends it with a zero; null clears the
  // text.
  std::snprintf(info_.lastError, sizeof(info_.lastError), "%s", text != nullptr ? text : "");
}

void CRasterImage::SetPixelLimit(std::uint64_t pixels) { info_.pixelLimit = std::min(pixels, kMaxPixels); }

bool CRasterImage::AdmitsSize(std::int64_t width, std::int64_t height) {
  if (width <= 0 || height <= 0) return true;
  // Both below 2^32 in every format, so the product cannot wrap.
  if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) <= info_.pixelLimit) return true;
  info_.refusedForSize = true;
  SetLastError(kTooLargeText);
  return false;
}

void CRasterImage::FreePlanes() {
  std::free(selection_);
  selection_ = nullptr;
  std::free(alpha_);
  alpha_ = nullptr;
}

// The plane takes its size from head_, so there must be a bitmap first. The caller owns the
// result.
std::uint8_t* CRasterImage::NewPlane(const std::uint8_t* source) const {
  std::size_t size = PlaneBytes();
  if (dib_ == nullptr || size == 0) return nullptr;
  if (source == nullptr) return static_cast<std::uint8_t*>(std::calloc(1, size));
  auto* plane = static_cast<std::uint8_t*>(std::malloc(size));
  if (plane != nullptr) std::memcpy(plane, source, size);
  return plane;
}

bool CRasterImage::ReplacePlane(std::uint8_t*& plane, const std::uint8_t* source) const {
  // The new plane is made before the old one is freed, so a failure loses nothing and `source` may
  // even be the plane being replaced.
  std::uint8_t* fresh = NewPlane(source);
  if (fresh == nullptr) return false;
  std::free(plane);
  plane = fresh;
  return true;
}

bool CRasterImage::CopyPlaneFrom(std::uint8_t*& plane, const CRasterImage& from, const std::uint8_t* source) const {
  // NewPlane reads as many bytes as this image has pixels, so a plane of another size must not get
  // that far.
  if (source == nullptr || from.head_.width != head_.width || from.head_.height != head_.height) return false;
  return ReplacePlane(plane, source);
}

void CRasterImage::InvertPlane(std::uint8_t* plane) const {
  if (plane == nullptr) return;
  std::size_t size = PlaneBytes();
  for (std::size_t i = 0; i < size; ++i) plane[i] = static_cast<std::uint8_t>(255 - plane[i]);
}

// A ghost only forgets the shared pointers. head_, the settings and the ghost link itself stay;
// Create, Copy and Transfer clear the link before the object owns buffers again.
void CRasterImage::Destroy() {
  if (info_.ghost == nullptr) {
    FreePlanes();
    std::free(dib_);
  }
  selection_ = nullptr;
  alpha_ = nullptr;
  dib_ = nullptr;
  info_.bits = nullptr;
}

void* CRasterImage::Create(long width, long height, long bpp, unsigned long type) {
  Destroy();
  // Must follow Destroy: cleared earlier, a ghost would free its owner's buffers.
  info_.ghost = nullptr;
  if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX) return nullptr;
  // Both sides fit 31 bits by now, so the product cannot wrap in 64 bits.
  if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > kMaxPixels) return nullptr;

  // Rounds up to the next stored depth, with 24 as the top: 2 becomes 4, while 16 and 32 become
  // 24. The palette then has 2, 16, 256 or no entries.
  unsigned bits = bpp <= 1 ? 1 : bpp <= 4 ? 4 : bpp <= 8 ? 8 : 24;
  unsigned colors = bits == 24 ? 0 : 1u << bits;
  unsigned long effWidth = RowBytes(static_cast<std::uint64_t>(width), bits);
  std::uint64_t imageSize = static_cast<std::uint64_t>(effWidth) * static_cast<std::uint64_t>(height);
  // At 8 bits, 100 x 50 pixels take 40 + 1024 + 5000 = 6064 bytes.
  std::uint64_t total = kHeaderSize + colors * sizeof(RgbQuad) + imageSize;

  // Zero-filled: a decoder that stops early leaves black, never old heap bytes.
  void* block = std::calloc(1, total);
  if (block == nullptr) return nullptr;
  AdviseLargeBlock(block, total);

  head_.size = kHeaderSize;
  head_.width = static_cast<std::int32_t>(width);
  head_.height = static_cast<std::int32_t>(height);
  head_.planes = 1;
  head_.bitCount = static_cast<std::uint16_t>(bits);
  head_.compression = kBitmapRgb;
  // Fits 32 bits: a row takes at most 4 bytes per pixel after padding, so 2^28 pixels need no more
  // than 2^30 bytes.
  head_.sizeImage = static_cast<std::uint32_t>(imageSize);
  head_.clrUsed = colors;
  head_.clrImportant = 0;
  info_.effWidth = effWidth;
  info_.type = type;
  ResetSelectionBox();

  dib_ = block;
  // With its header in front the block is a complete packed bitmap, which CopyToHandle can copy as
  // it is.
  std::memcpy(dib_, &head_, kHeaderSize);
  info_.bits = static_cast<std::uint8_t*>(dib_) + kHeaderSize + colors * sizeof(RgbQuad);
  return dib_;
}

void CRasterImage::Copy(const CRasterImage& source, bool copyPixels, bool copySelection, bool copyAlpha) {
  if (&source == this) return;
  // The settings travel, but not the ghost link: the copy owns its buffers.
  RasterInfo info = source.info_;
  info.ghost = nullptr;
  Destroy();
  // This also brings the source's `bits`, which points into the source's block, so it is cleared
  // at once; Create sets the real one.
  CopySettings(info_, info);
  info_.bits = nullptr;
  // An empty source still hands over its settings.
  if (!source.IsValid()) return;
  if (Create(source.GetWidth(), source.GetHeight(), source.GetBpp(), source.info_.type) == nullptr) {
    return;
  }
  // Create reset the box; the source's selection box belongs to its plane.
  info_.selectionBox = source.info_.selectionBox;
  // Create zeroed the header's resolution; take the source's.
  head_ = source.head_;
  if (copyPixels) {
    // Create gave this block the same size and depth, so the layouts match and one copy moves
    // header, palette and rows.
    std::memcpy(dib_, source.dib_, source.GetSize());
  } else {
    std::memcpy(dib_, &head_, kHeaderSize);
    std::memcpy(GetPalette(), source.GetPalette(), GetPaletteSize());
  }
  if (copySelection && source.selection_ != nullptr) selection_ = NewPlane(source.selection_);
  if (copyAlpha && source.alpha_ != nullptr) alpha_ = NewPlane(source.alpha_);
}

void CRasterImage::CopyInfo(const CRasterImage& source) {
  // Refused while there is a bitmap, because the settings include the row length and pixel pointer
  // that describe it.
  if (dib_ != nullptr || &source == this) return;
  CopySettings(info_, source.info_);
  info_.ghost = nullptr;
  info_.bits = nullptr;
}

// The pointers are plain copies, so the source must keep its buffers for as long as this object
// uses them. Unlike Copy, this takes the whole of info_, progress and escape included.
void CRasterImage::Ghost(const CRasterImage* source) {
  if (source == nullptr || source == this) return;
  Destroy();
  head_ = source->head_;
  info_ = source->info_;
  dib_ = source->dib_;
  selection_ = source->selection_;
  alpha_ = source->alpha_;
  info_.ghost = const_cast<CRasterImage*>(source);
}

void CRasterImage::Transfer(CRasterImage& other) {
  if (&other == this) return;
  Destroy();
  head_ = other.head_;
  // Here the copied pixel pointer stays right, because the block it points into moves along.
  CopySettings(info_, other.info_);
  dib_ = other.dib_;
  selection_ = other.selection_;
  alpha_ = other.alpha_;
  info_.ghost = nullptr;

  std::memset(&other.head_, 0, sizeof(other.head_));
  // The other image is left with zeros, not with Startup's defaults: its pixel limit is 0 and its
  // transparent index is 0.
  std::memset(&other.info_, 0, sizeof(other.info_));
  // Without these nulls the other image's destructor would free the buffers that now belong to
  // this one.
  other.dib_ = nullptr;
  other.selection_ = nullptr;
  other.alpha_ = nullptr;
}

std::uint8_t* CRasterImage::GetBits() const {
  return dib_ != nullptr ? info_.bits : nullptr;
}

// Destroy leaves head_ alone, so an emptied image can still report its old size; ask IsValid
// first.
unsigned long CRasterImage::GetSize() const {
  return head_.size + head_.sizeImage + GetPaletteSize();
}

bool CRasterImage::IsInside(long x, long y) const {
  return x >= 0 && y >= 0 && x < head_.width && y < head_.height;
}

std::uint8_t* CRasterImage::RowPointer(long y) const {
  if (dib_ == nullptr || y < 0 || y >= head_.height) return nullptr;
  return info_.bits + static_cast<std::size_t>(y) * info_.effWidth;
}

// Sets raw bytes, padding included, so below 8 bits one value covers several pixels: at 4 bits,
// 0x11 gives every pixel index 1.
void CRasterImage::Clear(std::uint8_t value) {
  if (dib_ != nullptr) std::memset(info_.bits, value, head_.sizeImage);
}

void* CRasterImage::CopyToHandle(std::size_t* size) const {
  if (dib_ == nullptr) return nullptr;
  std::size_t bytes = GetSize();
  void* copy = std::calloc(1, bytes);
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, dib_, bytes);
  if (size != nullptr) *size = bytes;
  return copy;
}

// Create makes the image from the checked header, then palette and rows are copied or converted
// into it. A bad header, a missing palette or missing masks answer false and leave the image
// empty; missing rows are no error and stay black.
bool CRasterImage::CreateFromHANDLE(const void* packedDib, std::size_t size) {
  Destroy();
  if (packedDib == nullptr || size < kHeaderSize) return false;
  const auto* bytes = static_cast<const std::uint8_t*>(packedDib);
  BitmapInfoHeader header;
  std::memcpy(&header, bytes, kHeaderSize);
  // Longer headers are accepted; the fields beyond the basic ones are skipped, except for channel
  // masks.
  if (header.size < kHeaderSize || header.size > size) return false;
  // A negative height marks a bitmap stored with its top row first.
  long height = header.height < 0 ? -static_cast<long>(header.height) : header.height;
  if (Create(header.width, height, header.bitCount, info_.type) == nullptr) return false;
  head_.xPelsPerMeter = header.xPelsPerMeter;
  head_.yPelsPerMeter = header.yPelsPerMeter;
  // Create stored the header before the resolution was known, so it is stored again.
  std::memcpy(dib_, &head_, kHeaderSize);
  info_.xDpi = DpiFromPelsPerMeter(header.xPelsPerMeter);
  info_.yDpi = DpiFromPelsPerMeter(header.yPelsPerMeter);

  const std::uint8_t* data = bytes + header.size;
  std::size_t left = size - header.size;
  bool bottomUp = header.height > 0;
  if (header.compression == kBitmapRgb && header.bitCount != 32 && header.bitCount != 16) {
    // A plain bitmap: palette, then rows of the same layout as ours.
    std::size_t colors = head_.clrUsed;
    // 0 stands for a full palette. An 8-bit bitmap that names 16 colours has 64 palette bytes, its
    // pixels follow at once, and the other 240 entries stay black.
    if (header.clrUsed != 0 && header.clrUsed < colors) colors = header.clrUsed;
    // A depth that Create had to round, such as 2 to 4, has rows of another layout and cannot be
    // copied.
    if (head_.bitCount != header.bitCount || left < colors * sizeof(RgbQuad)) {
      Destroy();
      return false;
    }
    std::memcpy(GetPalette(), data, colors * sizeof(RgbQuad));
    data += colors * sizeof(RgbQuad);
    left -= colors * sizeof(RgbQuad);
    for (long y = 0; y < head_.height; ++y) {
      std::size_t offset = static_cast<std::size_t>(y) * info_.effWidth;
      if (offset + info_.effWidth > left) break;
      // Top-first rows are turned over: of 3 rows, the first one in the data becomes row 2.
      std::memcpy(RowPointer(bottomUp ? y : head_.height - 1 - y), data + offset, info_.effWidth);
    }
    return true;
  }

  // 16 and 32 bits, plain or with three channel masks after the header.
  std::uint32_t masks[3];
  if (header.compression == kBitmapBitFields) {
    // With the basic 40-byte header the masks follow it and push the pixels back by 12 bytes; in a
    // longer header they are part of it, at offset 40.
    if (header.size == kHeaderSize) {
      if (left < sizeof(masks)) {
        Destroy();
        return false;
      }
      std::memcpy(masks, data, sizeof(masks));
      data += sizeof(masks);
      left -= sizeof(masks);
    } else {
      std::memcpy(masks, bytes + kHeaderSize, std::min<std::size_t>(sizeof(masks), header.size - kHeaderSize));
    }
  } else if (header.bitCount == 16) {
    // Without masks, 16 bits hold 5 bits each of red, green and blue, with the top bit unused.
    masks[0] = 0x7C00; masks[1] = 0x03E0; masks[2] = 0x001F;
  } else {
    masks[0] = 0xFF0000; masks[1] = 0x00FF00; masks[2] = 0x0000FF;
  }
  if (header.bitCount != 16 && header.bitCount != 32) return true;  // pixels left unset
  // The source has its own row length: 3 pixels take 8 bytes at 16 bits, but 12 in this image.
  unsigned long sourceRow = RowBytes(static_cast<std::uint64_t>(head_.width), header.bitCount);
  for (long y = 0; y < head_.height; ++y) {
    std::size_t offset = static_cast<std::size_t>(y) * sourceRow;
    if (offset + sourceRow > left) break;
    raster::ConvertMaskedRow(data + offset, RowPointer(bottomUp ? y : head_.height - 1 - y), head_.width,
                             header.bitCount, masks);
  }
  return true;
}

long CRasterImage::GetColorType() const {
  if (alpha_ != nullptr) return 4;
  return head_.bitCount <= 8 ? 1 : 2;
}

const char* CRasterImage::GetVersion() {
  return "CRasterImage 5.00";
}

// The resolution is kept in dpi, in head_ and in the block's header; all three change together, so
// that a copied block carries it too.
void CRasterImage::SetXDPI(long dpi) {
  info_.xDpi = dpi;
  head_.xPelsPerMeter = PelsPerMeterFromDpi(dpi);
  if (dib_ != nullptr) static_cast<BitmapInfoHeader*>(dib_)->xPelsPerMeter = head_.xPelsPerMeter;
}

void CRasterImage::SetYDPI(long dpi) {
  info_.yDpi = dpi;
  head_.yPelsPerMeter = PelsPerMeterFromDpi(dpi);
  if (dib_ != nullptr) static_cast<BitmapInfoHeader*>(dib_)->yPelsPerMeter = head_.yPelsPerMeter;
}

long CRasterImage::GetProgress() const {
  // atomic_ref needs a non-const object, hence the cast; the load changes nothing. Relaxed order
  // is enough because the number stands alone and announces no other data.
  return std::atomic_ref<long>(const_cast<long&>(info_.progress)).load(std::memory_order_relaxed);
}

void CRasterImage::SetProgress(long percent) {
  std::atomic_ref<long>(info_.progress).store(percent, std::memory_order_relaxed);
}

long CRasterImage::GetEscape() const {
  return std::atomic_ref<long>(const_cast<long&>(info_.escape)).load(std::memory_order_relaxed);
}

void CRasterImage::SetEscape(long escape) {
  std::atomic_ref<long>(info_.escape).store(escape, std::memory_order_relaxed);
}

// Either pointer may be null when only one value is wanted.
void CRasterImage::GetOffset(long* x, long* y) const {
  if (x != nullptr) *x = info_.xOffset;
  if (y != nullptr) *y = info_.yOffset;
}

void CRasterImage::SetOffset(long x, long y) {
  info_.xOffset = x;
  info_.yOffset = y;
}
