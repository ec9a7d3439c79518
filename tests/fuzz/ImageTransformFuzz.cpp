// Transforms and drawing of decoded pictures with fuzzed arguments: the input
// starts with the arguments, and the rest is a picture file of the format the
// first byte names. Each transform works on what the one before left.
#include "RasterDraw.h"
#include "RasterImage.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Packed: the seed files are written field by field.
#pragma pack(push, 1)
struct Arguments {
  std::uint8_t format;
  std::int8_t resampleMode;
  std::int16_t width, height;
  std::int32_t cropLeft, cropTop, cropRight, cropBottom;
  float angle;
  std::uint8_t bpp;
  std::uint8_t flags;
  std::int8_t drawX, drawY, drawWidth, drawHeight;
};
#pragma pack(pop)
static_assert(sizeof(Arguments) == 32);

enum Flag : std::uint8_t {
  kDiffusion = 1,
  kOwnPalette = 2,
  kIncrease = 4,
  kQuarterTurns = 8,
  kFlipMirror = 16,
  kGrey = 32,
  kNegative = 64,
  kDither = 128,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Arguments arguments;
  if (size < sizeof(arguments)) return 0;
  std::memcpy(&arguments, data, sizeof(arguments));
  const unsigned long type = arguments.format % 10;
  CRasterImage image(type);
  if (!image.Decode(data + sizeof(arguments), size - sizeof(arguments), type)) return 0;
  // Large pictures only make each run slow; the arithmetic is the same.
  if (static_cast<std::uint64_t>(image.GetWidth()) * image.GetHeight() > (1u << 20)) return 0;

  // Target sizes up to 512 either way, zero and negative ones included.
  image.Resample(arguments.width % 513, arguments.height % 513, arguments.resampleMode);
  CRasterImage cut;
  image.Crop(arguments.cropLeft, arguments.cropTop, arguments.cropRight, arguments.cropBottom, &cut);
  image.Crop(ImageRect{arguments.cropLeft, arguments.cropTop, arguments.cropRight, arguments.cropBottom});
  image.Rotate(arguments.angle);

  std::vector<RgbQuad> palette(256);
  for (int i = 0; i < 256; ++i) {
    palette[i] = RgbQuad{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                         static_cast<std::uint8_t>(i * arguments.bpp), static_cast<std::uint8_t>(i ^ arguments.flags)};
  }
  const RgbQuad* given = (arguments.flags & kOwnPalette) != 0 ? palette.data() : nullptr;
  CRasterImage reduced(image);
  reduced.DecreaseBpp(arguments.bpp, (arguments.flags & kDiffusion) != 0, given);
  if ((arguments.flags & kIncrease) != 0) reduced.IncreaseBpp(arguments.bpp ^ 28u);
  if ((arguments.flags & kQuarterTurns) != 0) {
    reduced.RotateLeft();
    reduced.RotateRight(&cut);
    cut.Rotate180();
  }
  if ((arguments.flags & kFlipMirror) != 0) {
    reduced.Flip();
    reduced.Mirror();
  }
  if ((arguments.flags & kGrey) != 0) image.GrayScale();
  if ((arguments.flags & kNegative) != 0) reduced.Negative();
  if ((arguments.flags & kDither) != 0) image.Dither(arguments.bpp & 1);

  // Every way of drawing, into a small device that the destination may miss.
  constexpr int kSide = 48;
  std::vector<std::uint8_t> pixels(kSide * kSide * 4, 0x80);
  RasterCanvas canvas{pixels.data(), kSide * 4, ImageRect{0, 0, kSide, kSide}};
  for (const CRasterImage* shown : {&image, &reduced}) {
    ImageRect destination;
    if (!RasterDrawPlacement(*shown, arguments.drawX, arguments.drawY, arguments.drawWidth, arguments.drawHeight,
                             &destination)) {
      continue;
    }
    for (RasterDrawMode mode : {RasterDrawMode::kDraw, RasterDrawMode::kDraw2, RasterDrawMode::kStretch}) {
      for (RasterBlend blend : {RasterBlend::kOverCanvas, RasterBlend::kCoverage}) {
        RenderRaster(*shown, mode, destination, canvas, blend);
      }
    }
  }
  return 0;
}
