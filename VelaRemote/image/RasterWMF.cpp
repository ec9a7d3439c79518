#include "RasterWMF.h"

#include "AllocationBudget.h"
#include "LittleEndian.h"

#include <libwmf/api.h>
#include <libwmf/gd.h>
#include <libwmf/gd/gd.h>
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
// Neither side of the played picture may exceed this, nor its area the other:
// within them no picture costs more than a fraction of a second to make.
constexpr long kMaxWmfSide = 8192;
constexpr long kMaxArea = 16L << 20;
// A metafile larger than this is not read into memory.
constexpr long kMaxFileSize = 64L << 20;

constexpr const char* kCorrupted = "corrupted WMF";
constexpr const char* kTooLarge = "WMF too large";

bool WithinBounds(long width, long height) {
  const auto area = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
  return width <= kMaxWmfSide && height <= kMaxWmfSide &&
         area <= std::min<std::uint64_t>(kMaxArea, CRasterImage::kMaxPixels);
}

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

// libwmf's own allocations go through these, so that one picture can never
// take more than kMaxMemory; libwmf reports a refused allocation as an error.
constexpr std::size_t kMaxMemory = std::size_t{512} << 20;

void* BudgetMalloc(void* context, std::size_t size) { return static_cast<AllocationBudget*>(context)->Allocate(size); }

void BudgetFree(void* context, void* memory) { static_cast<AllocationBudget*>(context)->Release(memory); }

void* BudgetRealloc(void* context, void* memory, std::size_t size) {
  return static_cast<AllocationBudget*>(context)->Reallocate(memory, size);
}

struct ApiDestroyer {
  void operator()(wmfAPI* api) const { wmf_api_destroy(api); }
};

// How much drawing one metafile may ask of libwmf's gd device, counted in
// pixels that a fill covers (about 4 ns each): a second's work, enough to fill
// the largest picture sixteen times over or to write some 5000 letters.
constexpr double kDrawingBudget = double{1 << 28};
// A thick line is drawn by stamping a brush of the pen's size at each of its
// pixels; a pixel of the stamp costs about as much as a filled one.
constexpr double kStampWeight = 1;
// Each letter is rendered on its own, at about 0.2 ms whatever its size.
constexpr double kLetterWork = 50000;

// libwmf's gd device sizes some of its own images from what the metafile
// asks for (the brush of a thick pen) and allocates them outside the budget
// above, and it spends time on every pixel a call covers, which a few bytes
// of metafile can ask for thousands of times over. Every drawing call passes
// through here first: pens, frames, corners and fonts larger than the whole
// picture draw no differently when cut to its size, so they are; and each
// call's work is counted against the drawing budget. Past the budget, or once
// the image's escape is set, nothing more is drawn and the player stops.
class DeviceGuard {
 public:
  // Must live while the metafile plays; nothing needs undoing when the API goes.
  DeviceGuard(wmfAPI* api, const wmfD_Rect& box, long width, long height, const CRasterImage& image) : image_(image) {
    // The device scales each axis on its own (box to picture), so each is
    // limited by the box's extent along it.
    spanX_ = std::fabs(static_cast<double>(box.BR.x) - box.TL.x);
    spanY_ = std::fabs(static_cast<double>(box.BR.y) - box.TL.y);
    scaleX_ = spanX_ > 0 ? width / spanX_ : 1;
    scaleY_ = spanY_ > 0 ? height / spanY_ : 1;
    pictureArea_ = static_cast<double>(width) * height;
    auto* device = static_cast<wmfFunctionReference*>(api->function_reference);
    real_ = *device;
    api->user_data = this;
    // Only what the device draws is wrapped; what it leaves out stays out.
    Wrap<wmfFlood_t, &wmfFunctionReference::flood_interior, &DeviceGuard::FloodWork>(device);
    Wrap<wmfFlood_t, &wmfFunctionReference::flood_exterior, &DeviceGuard::FloodWork>(device);
    Wrap<wmfDrawPixel_t, &wmfFunctionReference::draw_pixel, &DeviceGuard::PixelWork>(device);
    Wrap<wmfDrawArc_t, &wmfFunctionReference::draw_pie, &DeviceGuard::ArcWork>(device);
    Wrap<wmfDrawArc_t, &wmfFunctionReference::draw_chord, &DeviceGuard::ArcWork>(device);
    Wrap<wmfDrawArc_t, &wmfFunctionReference::draw_arc, &DeviceGuard::ArcWork>(device);
    Wrap<wmfDrawArc_t, &wmfFunctionReference::draw_ellipse, &DeviceGuard::ArcWork>(device);
    Wrap<wmfDrawLine_t, &wmfFunctionReference::draw_line, &DeviceGuard::LineWork>(device);
    Wrap<wmfPolyLine_t, &wmfFunctionReference::poly_line, &DeviceGuard::PolyLineWork>(device);
    Wrap<wmfPolyLine_t, &wmfFunctionReference::draw_polygon, &DeviceGuard::PolygonWork>(device);
    Wrap<wmfPolyPoly_t, &wmfFunctionReference::draw_polypolygon, &DeviceGuard::PolyPolygonWork>(device);
    Wrap<wmfDrawRectangle_t, &wmfFunctionReference::draw_rectangle, &DeviceGuard::RectangleWork>(device);
    Wrap<wmfROP_Draw_t, &wmfFunctionReference::rop_draw, &DeviceGuard::RopWork>(device);
    Wrap<wmfBMP_Draw_t, &wmfFunctionReference::bmp_draw, &DeviceGuard::BitmapWork>(device);
    Wrap<wmfDrawText_t, &wmfFunctionReference::draw_text, &DeviceGuard::TextWork>(device);
    Wrap<wmfPolyRectangle_t, &wmfFunctionReference::region_frame, &DeviceGuard::FrameWork>(device);
    Wrap<wmfPolyRectangle_t, &wmfFunctionReference::region_paint, &DeviceGuard::PaintWork>(device);
  }
  DeviceGuard(const DeviceGuard&) = delete;
  DeviceGuard& operator=(const DeviceGuard&) = delete;

  bool OverBudget() const { return work_ > kDrawingBudget; }

 private:
  static DeviceGuard& Of(wmfAPI* api) { return *static_cast<DeviceGuard*>(api->user_data); }

  // The work of a call (after its sizes are cut), or a negative value for a
  // call that is better not drawn at all.
  template <class Args>
  using WorkOf = double (DeviceGuard::*)(Args*);

  template <class Args, void (*wmfFunctionReference::*Real)(wmfAPI*, Args*), WorkOf<Args> Work>
  void Wrap(wmfFunctionReference* device) {
    if (device->*Real != nullptr) device->*Real = &Guarded<Args, Real, Work>;
  }

  template <class Args, void (*wmfFunctionReference::*Real)(wmfAPI*, Args*), WorkOf<Args> Work>
  static void Guarded(wmfAPI* api, Args* args) {
    DeviceGuard& guard = Of(api);
    if (guard.OverBudget() || guard.image_.GetEscape() != 0) {
      api->err = wmf_E_UserExit;
      return;
    }
    guard.CutPen(args->dc);
    const double work = (guard.*Work)(args);
    if (work < 0) return;
    // Sizes of no number (an extent of 0 scaled by infinity) cost the whole picture.
    guard.work_ += std::isnan(work) ? guard.pictureArea_ : work;
    if (guard.OverBudget()) {
      api->err = wmf_E_UserExit;
      return;
    }
    (guard.real_.*Real)(api, args);
  }

  void CutPen(wmfDC* dc) const {
    if (dc == nullptr || dc->pen == nullptr) return;
    wmfPen* pen = dc->pen;
    if (!(pen->width <= spanX_)) pen->width = spanX_;
    if (!(pen->height <= spanY_)) pen->height = spanY_;
  }
  static float Cut(float value, double limit) { return value <= limit ? value : static_cast<float>(limit); }

  // --- work of each kind of call, in device pixels ---

  double Covered(double width, double height) const {
    return std::min(std::fabs(width * scaleX_) * std::fabs(height * scaleY_), pictureArea_);
  }
  double Covered(const wmfD_Coord& from, const wmfD_Coord& to) const {
    return Covered(static_cast<double>(to.x) - from.x, static_cast<double>(to.y) - from.y);
  }
  // The pen's stamp in device pixels, at least one by one.
  struct Stamp {
    double width = 1;
    double height = 1;
    double Area() const { return width * height; }
  };
  Stamp PenStamp(const wmfDC* dc) const {
    if (dc == nullptr || dc->pen == nullptr) return {};
    return {std::max(1.0, std::fabs(dc->pen->width * scaleX_)), std::max(1.0, std::fabs(dc->pen->height * scaleY_))};
  }
  // A line of that length drawn with the pen.
  static double Stroke(double length, const Stamp& pen) {
    return pen.Area() <= 1 ? length + 1 : (length + std::max(pen.width, pen.height)) * pen.Area() * kStampWeight;
  }
  double Stroke(const wmfD_Coord& from, const wmfD_Coord& to, const Stamp& pen) const {
    return Stroke(
        std::hypot((static_cast<double>(to.x) - from.x) * scaleX_, (static_cast<double>(to.y) - from.y) * scaleY_),
        pen);
  }
  double Path(const wmfD_Coord* points, unsigned count, const wmfDC* dc, bool filled) const {
    if (points == nullptr || count == 0) return 0;
    const Stamp pen = PenStamp(dc);
    double work = 0;
    wmfD_Coord low = points[0], high = points[0];
    for (unsigned i = 0; i < count; ++i) {
      const wmfD_Coord& next = points[(i + 1) % count];
      if (i + 1 < count || filled) work += Stroke(points[i], next, pen);
      low = {std::min(low.x, points[i].x), std::min(low.y, points[i].y)};
      high = {std::max(high.x, points[i].x), std::max(high.y, points[i].y)};
    }
    return filled ? work + Covered(low, high) : work;
  }
  double Perimeter(const wmfD_Coord& from, const wmfD_Coord& to) const {
    return 2 * (std::fabs((static_cast<double>(to.x) - from.x) * scaleX_) +
                std::fabs((static_cast<double>(to.y) - from.y) * scaleY_));
  }
  // A shape in a box: its fill and its outline.
  double Shape(const wmfD_Coord& from, const wmfD_Coord& to, const wmfDC* dc) const {
    return Covered(from, to) + Stroke(Perimeter(from, to), PenStamp(dc));
  }

  double FloodWork(wmfFlood_t*) { return pictureArea_; }
  double PixelWork(wmfDrawPixel_t* args) { return std::max(1.0, Covered(args->pixel_width, args->pixel_height)); }
  double ArcWork(wmfDrawArc_t* args) { return Shape(args->TL, args->BR, args->dc); }
  double LineWork(wmfDrawLine_t* args) { return Stroke(args->from, args->to, PenStamp(args->dc)); }
  double PolyLineWork(wmfPolyLine_t* args) { return Path(args->pt, args->count, args->dc, false); }
  double PolygonWork(wmfPolyLine_t* args) { return Path(args->pt, args->count, args->dc, true); }
  double PolyPolygonWork(wmfPolyPoly_t* args) {
    double work = 0;
    for (unsigned i = 0; args->pt != nullptr && args->count != nullptr && i < args->npoly; ++i) {
      work += Path(args->pt[i], args->count[i], args->dc, true);
    }
    return work;
  }
  double RectangleWork(wmfDrawRectangle_t* args) {
    args->width = Cut(args->width, spanX_);
    args->height = Cut(args->height, spanY_);
    return Shape(args->TL, args->BR, args->dc);
  }
  double RopWork(wmfROP_Draw_t* args) { return Covered(args->TL, args->BR); }
  double BitmapWork(wmfBMP_Draw_t* args) {
    const double source = static_cast<double>(args->bmp.width) * args->bmp.height;
    return source + Covered(args->crop.w * args->pixel_width, args->crop.h * args->pixel_height);
  }
  double TextWork(wmfDrawText_t* args) {
    // Letters taller than the picture would show nothing of themselves but a part.
    const double height = std::fabs(args->font_height);
    const double width = height * std::fabs(args->font_ratio);
    if (!(height <= spanY_) || !(width <= spanX_)) return -1;
    const double letters = args->str != nullptr ? static_cast<double>(std::strlen(args->str)) : 0;
    return letters * (kLetterWork + Covered(width, height));
  }
  double FrameWork(wmfPolyRectangle_t* args) {
    args->width = Cut(args->width, spanX_);
    args->height = Cut(args->height, spanY_);
    double work = 0;
    const double border = std::max({1.0, std::fabs(args->width * scaleX_), std::fabs(args->height * scaleY_)});
    for (unsigned i = 0; args->TL != nullptr && args->BR != nullptr && i < args->count; ++i) {
      work += Perimeter(args->TL[i], args->BR[i]) * border;
    }
    return work;
  }
  double PaintWork(wmfPolyRectangle_t* args) {
    double work = 0;
    for (unsigned i = 0; args->TL != nullptr && args->BR != nullptr && i < args->count; ++i) {
      work += Covered(args->TL[i], args->BR[i]);
    }
    return work;
  }

  const CRasterImage& image_;
  wmfFunctionReference real_;
  double spanX_ = 0;
  double spanY_ = 0;
  double scaleX_ = 1;
  double scaleY_ = 1;
  double pictureArea_ = 0;
  double work_ = 0;
};

// The picture that libwmf's gd device drew is handed over and becomes ours;
// libwmf does not export gd's destroy function, so this frees what gd
// allocates for a picture (plain malloc, not through the budget above).
struct GdImageDeleter {
  void operator()(gdImagePtr image) const {
    if (image->pixels != nullptr) {
      for (int y = 0; y < image->sy; ++y) std::free(image->pixels[y]);
      std::free(image->pixels);
    }
    std::free(image->_tpixels);
    std::free(image->tpixels);
    std::free(image->polyInts);
    std::free(image->style);
    if (image->clip != nullptr) {
      std::free(image->clip->list);
      std::free(image->clip);
    }
    std::free(image);
  }
};
using GdImage = std::unique_ptr<gdImage, GdImageDeleter>;

// gd keeps 7 bits of transparency (0 opaque, 127 clear); this is the opacity
// that gd's own PNG writer gives it.
unsigned Opacity(int pixel) {
  const unsigned clear = static_cast<unsigned>(gdTrueColorGetAlpha(pixel));
  return 255 - ((clear << 1) + (clear >> 6));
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
  if (!WithinBounds(width, height)) {
    SetLastError(kTooLarge);
    return false;
  }

  AllocationBudget budget(kMaxMemory);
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
    if (!WithinBounds(width, height)) {
      SetLastError(kTooLarge);
      return false;
    }
  }

  // Played into a picture of this size: asked before it is played.
  if (!AdmitsSize(width, height)) return false;
  wmf_gd_t* device = WMF_GD_GetData(api.get());
  device->type = wmf_gd_image;
  device->bbox = box;
  device->width = static_cast<unsigned int>(width);
  device->height = static_cast<unsigned int>(height);
  DeviceGuard guard(api.get(), box, width, height, *this);
  wmf_error_t played = wmf_play(api.get(), 0, &box);
  GdImage picture(static_cast<gdImagePtr>(device->gd_image));
  api.reset();
  if (guard.OverBudget()) {
    SetLastError("WMF too complex");
    return false;
  }
  if (played == wmf_E_UserExit || GetEscape() != 0) {
    SetLastError("Cancelled");
    return false;
  }
  if (played != wmf_E_None || picture == nullptr || !picture->trueColor || picture->sx != width ||
      picture->sy != height) {
    SetLastError(kCorrupted);
    return false;
  }
  if (Create(width, height, 24, RASTER_FORMAT_WMF) == nullptr) {
    SetLastError("Can't allocate memory");
    return false;
  }
  // gd's rows run top down; what the metafile left uncovered shows white.
  const int* pixels = wmf_gd_image_pixels(picture.get());
  const bool seeThrough = picture->saveAlphaFlag != 0;
  for (long y = 0; y < height; ++y) {
    std::uint8_t* out = RowPointer(height - 1 - y);
    const int* in = pixels + y * width;
    for (long x = 0; x < width; ++x, out += 3) {
      const int pixel = in[x];
      const unsigned opacity = seeThrough ? Opacity(pixel) : 255;
      const unsigned colour[3] = {static_cast<unsigned>(gdTrueColorGetBlue(pixel)),
                                  static_cast<unsigned>(gdTrueColorGetGreen(pixel)),
                                  static_cast<unsigned>(gdTrueColorGetRed(pixel))};
      for (int c = 0; c < 3; ++c) {
        out[c] =
            static_cast<std::uint8_t>(opacity == 255 ? colour[c] : (colour[c] * opacity + 255 * (255 - opacity)) / 255);
      }
    }
  }
  return true;
}

bool CRasterWMF::Encode(CByteStream*) {
  SetLastError("Save WMF not supported");
  return false;
}
