#include "RasterWMF.h"

#include "LittleEndian.h"
#include "MemStream.h"
#include "RasterPNG.h"

#include <libwmf/api.h>
#include <libwmf/gd.h>
#include <libwmf/ipa.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::size_t kPlaceableSize = 22;
// Metafiles are played at the resolution of a usual screen.
constexpr double kScreenDpi = 96.0;
// Neither side of the played picture may exceed this: a bounding box beyond it
// is damage, not a drawing.
constexpr long kMaxSide = 8192;
// A metafile larger than this is not read into memory.
constexpr long kMaxFileSize = 64L << 20;

constexpr const char* kCorrupted = "corrupted WMF";

// The placeable header: the key and a checksum that is the exclusive or of
// the ten words before it.
bool IsPlaceable(const std::vector<std::uint8_t>& data) {
  if (data.size() < kPlaceableSize || raster::ReadLe32(data.data()) != kPlaceableKey) return false;
  std::uint16_t sum = 0;
  for (std::size_t i = 0; i < 20; i += 2) sum ^= raster::ReadLe16(data.data() + i);
  return sum == raster::ReadLe16(data.data() + 20);
}

// A Windows metafile header: type 1 (memory) or 2 (disk), nine words long.
bool IsMetafileHeader(const std::uint8_t* bytes, std::size_t size) {
  if (size < 18) return false;
  std::uint16_t type = raster::ReadLe16(bytes);
  return (type == 1 || type == 2) && raster::ReadLe16(bytes + 2) == 9;
}

// What an entry of the metafile's object table holds.
enum class ObjectKind { kNone, kPen, kBrush, kFont, kPalette, kRegion };

ObjectKind CreatedKind(std::uint16_t function) {
  switch (function) {
    case 0x02FA: return ObjectKind::kPen;      // CreatePenIndirect
    case 0x02FC:                               // CreateBrushIndirect
    case 0x0142:                               // DibCreatePatternBrush
    case 0x01F9: return ObjectKind::kBrush;    // CreatePatternBrush
    case 0x02FB: return ObjectKind::kFont;     // CreateFontIndirect
    case 0x00F7: return ObjectKind::kPalette;  // CreatePalette
    case 0x06FF: return ObjectKind::kRegion;   // CreateRegion
    default: return ObjectKind::kNone;
  }
}

bool Draws(std::uint16_t function) {
  switch (function) {
    case 0x0213: case 0x0325: case 0x0324: case 0x0538: case 0x041B: case 0x061C: case 0x0418:
    case 0x0817: case 0x081A: case 0x0830: case 0x0521: case 0x0A32: case 0x0419: case 0x0548:
    case 0x0228: case 0x0429: case 0x012B: case 0x012A: case 0x061D: case 0x0922: case 0x0940:
    case 0x0B23: case 0x0B41: case 0x0F43: case 0x0D33: case 0x041F: case 0x062F:
      return true;
    default:
      return false;
  }
}

// Walks the records after the header (each a size in words, a function, its
// parameters) to the end record, and writes the true sizes into the header:
// libwmf allocates from the header's largest-record field, which a damaged
// file may set to gigabytes. Refuses records shorter than their own header or
// running past the end of the data, and drawing while a selected pen, brush
// or font has been deleted: libwmf would draw with whatever took its place
// in the object table.
bool CheckRecords(std::uint8_t* metafile, std::size_t size) {
  constexpr std::size_t kHeaderBytes = 18;
  std::vector<ObjectKind> table(raster::ReadLe16(metafile + 10), ObjectKind::kNone);
  // The table entry each kind has selected, or -1.
  long selected[6] = {-1, -1, -1, -1, -1, -1};
  std::size_t at = kHeaderBytes;
  std::uint32_t largest = 3;
  while (at + 6 <= size) {
    std::uint32_t words = raster::ReadLe32(metafile + at);
    if (words < 3 || words > (size - at) / 2) return false;
    largest = std::max(largest, words);
    std::uint16_t function = raster::ReadLe16(metafile + at + 4);
    const std::uint8_t* parameters = metafile + at + 6;
    bool hasIndex = words >= 4;
    long index = hasIndex ? raster::ReadLe16(parameters) : -1;
    if (ObjectKind kind = CreatedKind(function); kind != ObjectKind::kNone) {
      // libwmf draws with a new pen, brush or font from its creation on, as
      // if it had been selected.
      auto free = std::find(table.begin(), table.end(), ObjectKind::kNone);
      if (free != table.end()) {
        *free = kind;
        selected[static_cast<int>(kind)] = free - table.begin();
      }
    } else if (function == 0x012D && hasIndex && index < static_cast<long>(table.size())) {  // SelectObject
      ObjectKind kind = table[static_cast<std::size_t>(index)];
      if (kind != ObjectKind::kNone) selected[static_cast<int>(kind)] = index;
    } else if (function == 0x01F0 && hasIndex && index < static_cast<long>(table.size())) {  // DeleteObject
      table[static_cast<std::size_t>(index)] = ObjectKind::kNone;
    } else if (Draws(function)) {
      for (ObjectKind kind : {ObjectKind::kPen, ObjectKind::kBrush, ObjectKind::kFont}) {
        long slot = selected[static_cast<int>(kind)];
        if (slot >= 0 && table[static_cast<std::size_t>(slot)] != kind) return false;
      }
    }
    at += std::size_t{words} * 2;
    if (function == 0) break;  // the end record
  }
  auto put32 = [metafile](std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) metafile[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
  };
  put32(6, static_cast<std::uint32_t>(at / 2));  // size of the metafile in words
  put32(12, largest);                            // largest record in words
  return true;
}

// libwmf's allocations go through these, so that one picture can never take
// more than kMaxMemory; libwmf reports a refused allocation as an error.
constexpr std::size_t kMaxMemory = std::size_t{512} << 20;

struct MemoryBudget {
  std::size_t used = 0;
};

struct alignas(std::max_align_t) BlockHeader {
  std::size_t size;
};

void* BudgetMalloc(void* context, std::size_t size) {
  auto* budget = static_cast<MemoryBudget*>(context);
  if (size > kMaxMemory - budget->used) return nullptr;
  auto* block = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + size));
  if (block == nullptr) return nullptr;
  block->size = size;
  budget->used += size;
  return block + 1;
}

void BudgetFree(void* context, void* memory) {
  if (memory == nullptr) return;
  auto* block = static_cast<BlockHeader*>(memory) - 1;
  static_cast<MemoryBudget*>(context)->used -= block->size;
  std::free(block);
}

void* BudgetRealloc(void* context, void* memory, std::size_t size) {
  if (memory == nullptr) return BudgetMalloc(context, size);
  auto* budget = static_cast<MemoryBudget*>(context);
  auto* block = static_cast<BlockHeader*>(memory) - 1;
  std::size_t old = block->size;
  if (size > old && size - old > kMaxMemory - budget->used) return nullptr;
  auto* grown = static_cast<BlockHeader*>(std::realloc(block, sizeof(BlockHeader) + size));
  if (grown == nullptr) return nullptr;
  grown->size = size;
  budget->used = budget->used - old + size;
  return grown + 1;
}

struct ApiDestroyer {
  void operator()(wmfAPI* api) const { wmf_api_destroy(api); }
};

// libwmf's gd device sizes some of its own images from what the metafile
// asks for (a thick pen is drawn with a square brush as wide as the pen) and
// allocates them outside the budget above. Every drawing call passes through
// here first: pens, frames, corners and fonts larger than the whole picture
// draw no differently when cut to its size, so they are.
class DeviceGuard {
 public:
  // Must live while the metafile plays; nothing needs undoing when the API goes.
  DeviceGuard(wmfAPI* api, const wmfD_Rect& box) {
    // The device scales each axis on its own (box to picture), so each is
    // limited by the box's extent along it.
    spanX_ = std::fabs(static_cast<double>(box.BR.x) - box.TL.x);
    spanY_ = std::fabs(static_cast<double>(box.BR.y) - box.TL.y);
    auto* device = static_cast<wmfFunctionReference*>(api->function_reference);
    real_ = *device;
    api->user_data = this;
    // Only what the device draws is wrapped; what it leaves out stays out.
    if (device->draw_pie != nullptr) device->draw_pie = &Arc<&wmfFunctionReference::draw_pie>;
    if (device->draw_chord != nullptr) device->draw_chord = &Arc<&wmfFunctionReference::draw_chord>;
    if (device->draw_arc != nullptr) device->draw_arc = &Arc<&wmfFunctionReference::draw_arc>;
    if (device->draw_ellipse != nullptr) device->draw_ellipse = &Arc<&wmfFunctionReference::draw_ellipse>;
    if (device->draw_line != nullptr) device->draw_line = &Call<wmfDrawLine_t, &wmfFunctionReference::draw_line>;
    if (device->poly_line != nullptr) device->poly_line = &Call<wmfPolyLine_t, &wmfFunctionReference::poly_line>;
    if (device->draw_polygon != nullptr) device->draw_polygon = &Call<wmfPolyLine_t, &wmfFunctionReference::draw_polygon>;
    if (device->draw_polypolygon != nullptr) device->draw_polypolygon = &Call<wmfPolyPoly_t, &wmfFunctionReference::draw_polypolygon>;
    if (device->draw_rectangle != nullptr) device->draw_rectangle = &Rectangle;
    if (device->region_frame != nullptr) device->region_frame = &Frame;
    if (device->draw_text != nullptr) device->draw_text = &Text;
  }
  DeviceGuard(const DeviceGuard&) = delete;
  DeviceGuard& operator=(const DeviceGuard&) = delete;

 private:
  static DeviceGuard& Of(wmfAPI* api) { return *static_cast<DeviceGuard*>(api->user_data); }

  void CutPen(wmfDC* dc) const {
    if (dc == nullptr || dc->pen == nullptr) return;
    wmfPen* pen = dc->pen;
    if (!(pen->width <= spanX_)) pen->width = spanX_;
    if (!(pen->height <= spanY_)) pen->height = spanY_;
  }
  static float Cut(float value, double limit) { return value <= limit ? value : static_cast<float>(limit); }

  template <class Args, void (*wmfFunctionReference::*Real)(wmfAPI*, Args*)>
  static void Call(wmfAPI* api, Args* args) {
    DeviceGuard& guard = Of(api);
    guard.CutPen(args->dc);
    if (guard.real_.*Real != nullptr) (guard.real_.*Real)(api, args);
  }
  template <void (*wmfFunctionReference::*Real)(wmfAPI*, wmfDrawArc_t*)>
  static void Arc(wmfAPI* api, wmfDrawArc_t* args) {
    Call<wmfDrawArc_t, Real>(api, args);
  }
  static void Rectangle(wmfAPI* api, wmfDrawRectangle_t* args) {
    DeviceGuard& guard = Of(api);
    args->width = Cut(args->width, guard.spanX_);
    args->height = Cut(args->height, guard.spanY_);
    Call<wmfDrawRectangle_t, &wmfFunctionReference::draw_rectangle>(api, args);
  }
  static void Frame(wmfAPI* api, wmfPolyRectangle_t* args) {
    DeviceGuard& guard = Of(api);
    args->width = Cut(args->width, guard.spanX_);
    args->height = Cut(args->height, guard.spanY_);
    Call<wmfPolyRectangle_t, &wmfFunctionReference::region_frame>(api, args);
  }
  static void Text(wmfAPI* api, wmfDrawText_t* args) {
    DeviceGuard& guard = Of(api);
    // Letters taller than the picture would show nothing of themselves but a part.
    double height = std::fabs(args->font_height);
    if (!(height <= guard.spanY_) || !(height * std::fabs(args->font_ratio) <= guard.spanX_)) return;
    if (guard.real_.draw_text != nullptr) guard.real_.draw_text(api, args);
  }

  wmfFunctionReference real_;
  double spanX_ = 0;
  double spanY_ = 0;
};

int CollectPng(void* context, char* buffer, int length) {
  auto* png = static_cast<std::vector<std::uint8_t>*>(context);
  if (length > 0) png->insert(png->end(), buffer, buffer + length);
  return length;
}

int StopWhenEscaped(void* context, float) {
  return static_cast<const CRasterImage*>(context)->GetEscape() != 0 ? 1 : 0;
}

}  // namespace

bool CRasterWMF::Decode(CByteStream* stream) {
  if (stream == nullptr) return false;
  long position = stream->Tell();
  long size = stream->Size();
  if (position < 0 || size < position || size - position > kMaxFileSize) {
    SetLastError(kCorrupted);
    return false;
  }
  std::vector<std::uint8_t> data(static_cast<std::size_t>(size - position));
  data.resize(stream->Read(data.data(), 1, data.size()));

  long width = 0, height = 0;
  const bool placeable = IsPlaceable(data);
  if (placeable) {
    auto left = static_cast<std::int16_t>(raster::ReadLe16(&data[6]));
    auto top = static_cast<std::int16_t>(raster::ReadLe16(&data[8]));
    auto right = static_cast<std::int16_t>(raster::ReadLe16(&data[10]));
    auto bottom = static_cast<std::int16_t>(raster::ReadLe16(&data[12]));
    std::uint16_t unitsPerInch = raster::ReadLe16(&data[14]);
    long spanX = static_cast<long>(right) - left;
    long spanY = static_cast<long>(bottom) - top;
    // Units of 0 would divide by zero; a box turned inside out is no picture.
    if (unitsPerInch == 0 || spanX < 0 || spanY < 0) {
      SetLastError(kCorrupted);
      return false;
    }
    width = std::lround(spanX * kScreenDpi / unitsPerInch);
    height = std::lround(spanY * kScreenDpi / unitsPerInch);
  }
  const std::size_t headerAt = placeable ? kPlaceableSize : 0;
  // Enhanced metafiles among others fail here: libwmf plays Windows metafiles only.
  if (!IsMetafileHeader(data.data() + headerAt, data.size() - headerAt) ||
      !CheckRecords(data.data() + headerAt, data.size() - headerAt)) {
    SetLastError(kCorrupted);
    return false;
  }
  if (placeable && (width == 0 || height == 0)) {
    SetLastError("empty WMF");
    return false;
  }
  if (width > kMaxSide || height > kMaxSide) {
    SetLastError(kCorrupted);
    return false;
  }

  MemoryBudget budget;
  wmfAPI_Options options{};
  options.function = wmf_gd_function;
  options.context = &budget;
  options.malloc = BudgetMalloc;
  options.realloc = BudgetRealloc;
  options.free = BudgetFree;
  unsigned long flags =
      WMF_OPT_ALLOC | WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
  wmfAPI* created = nullptr;
  if (wmf_api_create(&created, flags, &options) != wmf_E_None) {
    if (created != nullptr) wmf_api_destroy(created);
    SetLastError(kCorrupted);
    return false;
  }
  std::unique_ptr<wmfAPI, ApiDestroyer> api(created);
  wmfD_Rect box{};
  if (wmf_mem_open(api.get(), data.data(), static_cast<long>(data.size())) != wmf_E_None ||
      wmf_scan(api.get(), 0, &box) != wmf_E_None) {
    SetLastError(kCorrupted);
    return false;
  }
  if (!placeable) {
    unsigned int shownWidth = 0, shownHeight = 0;
    if (wmf_display_size(api.get(), &shownWidth, &shownHeight, kScreenDpi, kScreenDpi) != wmf_E_None) {
      SetLastError(kCorrupted);
      return false;
    }
    width = shownWidth;
    height = shownHeight;
    if (width == 0 || height == 0) {
      SetLastError("empty WMF");
      return false;
    }
    if (width > kMaxSide || height > kMaxSide) {
      SetLastError(kCorrupted);
      return false;
    }
  }

  // libwmf's gd device draws the picture and hands it over as a PNG through
  // a sink: the image it drew is then its own to free, which a picture taken
  // straight from the device would not be.
  std::vector<std::uint8_t> png;
  wmf_gd_t* device = WMF_GD_GetData(api.get());
  device->type = wmf_gd_png;
  device->bbox = box;
  device->width = static_cast<unsigned int>(width);
  device->height = static_cast<unsigned int>(height);
  device->sink.context = &png;
  device->sink.function = CollectPng;
  // Memory output into a buffer of our own: the device calls the sink.
  device->flags |= WMF_GD_OUTPUT_MEMORY | WMF_GD_OWN_BUFFER;
  wmf_status_function(api.get(), this, StopWhenEscaped);
  DeviceGuard guard(api.get(), box);
  wmf_error_t played = wmf_play(api.get(), 0, &box);
  api.reset();
  if (played == wmf_E_UserExit) {
    SetLastError("Cancelled");
    return false;
  }
  CRasterPNG picture;
  CMemStream pngStream(png.data(), static_cast<long>(png.size()));
  if (played != wmf_E_None || png.empty() || !picture.Decode(&pngStream) || picture.GetWidth() != width ||
      picture.GetHeight() != height) {
    SetLastError(kCorrupted);
    return false;
  }
  if (Create(width, height, 24, RASTER_FORMAT_WMF) == nullptr) {
    SetLastError("Can't allocate memory");
    return false;
  }
  // What the metafile left uncovered shows white.
  for (long y = 0; y < height; ++y) {
    std::uint8_t* out = RowPointer(y);
    for (long x = 0; x < width; ++x, out += 3) {
      RgbQuad color = picture.GetPixelColor(x, y);
      unsigned opacity = picture.HasAlpha() ? picture.AlphaGet(x, y) : 255;
      auto over = [opacity](unsigned c) { return static_cast<std::uint8_t>((c * opacity + 255 * (255 - opacity)) / 255); };
      out[0] = over(color.blue);
      out[1] = over(color.green);
      out[2] = over(color.red);
    }
  }
  return true;
}

bool CRasterWMF::Encode(CByteStream*) {
  SetLastError("Save WMF not supported");
  return false;
}
