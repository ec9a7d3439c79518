/*
 * Computes sizes, rectangles and corners without keeping state, and moves pixels in one place
 * only, CropFrameInPlace. ShrinkToFit relies on FitRect for its proportions, and a rectangle from
 * TileCrop has the form that CropFrameInPlace cuts out.
 */
#include "FrameGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

FrameRect FitRect(const FrameRect& target, int sourceWidth, int sourceHeight) {
  if (sourceWidth <= 0 || sourceHeight <= 0) return target;
  const std::int64_t width = target.Width(), height = target.Height();
  FrameRect fit = target;
  // Cross-multiplying in 64 bits compares the proportions without rounding. For 1920 × 1080 in
  // 1000 × 1000, 1080000 is below 1920000, so height is left over: (1000 - 562) / 2 = 219 rows
  // above and below.
  if (width * sourceHeight >= height * sourceWidth) {
    int margin = static_cast<int>((width - height * sourceWidth / sourceHeight) / 2);
    fit.left += margin;
    fit.right -= margin;
  } else {
    int margin = static_cast<int>((height - width * sourceHeight / sourceWidth) / 2);
    fit.top += margin;
    fit.bottom -= margin;
  }
  return fit;
}

FrameSize FitPixelCount(FrameSize picture, std::size_t maxPixels) {
  if (picture.width <= 0 || picture.height <= 0) return picture;
  const double pixels = static_cast<double>(picture.width) * picture.height;
  if (pixels <= static_cast<double>(maxPixels)) return picture;
  // The root is taken because the scale applies to both sides: 4000 × 3000 limited to 3000000
  // pixels gives 0.5, so 2000 × 1500.
  const double scale = std::sqrt(static_cast<double>(maxPixels) / pixels);
  FrameSize fitted{std::max(1, static_cast<int>(picture.width * scale)),
                   std::max(1, static_cast<int>(picture.height * scale))};
  // Rounding may leave a row too many.
  while (static_cast<std::size_t>(fitted.width) * fitted.height > maxPixels && fitted.height > 1) --fitted.height;
  return fitted;
}

FrameSize ShrinkToFit(FrameSize picture, FrameSize bounds) {
  if (bounds.width <= 0 || bounds.height <= 0) return picture;
  if (picture.width <= bounds.width && picture.height <= bounds.height) return picture;
  const FrameRect fit = FitRect({0, 0, bounds.width, bounds.height}, picture.width, picture.height);
  // A 10000 × 1 picture in 100 × 100 bounds fits to height 0, which is raised to 1 here.
  return {std::max(1, fit.Width()), std::max(1, fit.Height())};
}

FrameCrop TileCrop(int tile, FrameSize frame) {
  if (tile < 0 || tile > 15) return {0, 0, frame.width, frame.height};
  const int width = frame.width / 4, height = frame.height / 4;
  // Tile 6 of a 1920 × 1080 frame is column 2, row 1: x 960, y 270, size 480 × 270.
  return {tile % 4 * width, tile / 4 * height, width, height};
}

FrameSize CropFrameInPlace(std::uint8_t* frame, FrameSize frameSize, FrameCrop crop) {
  crop.x = std::clamp(crop.x, 0, std::max(frameSize.width, 0));
  crop.y = std::clamp(crop.y, 0, std::max(frameSize.height, 0));
  crop.width = std::clamp(crop.width, 0, frameSize.width - crop.x);
  crop.height = std::clamp(crop.height, 0, frameSize.height - crop.y);
  // Full-width rows starting at the top are already packed, so only the reported height changes.
  if (crop.x == 0 && crop.y == 0 && crop.width == frameSize.width) return {crop.width, crop.height};
  const std::size_t rowBytes = static_cast<std::size_t>(crop.width) * 4;
  const std::size_t frameRowBytes = static_cast<std::size_t>(frameSize.width) * 4;
  // Going from the top down matters: a row's destination never reaches past its own source, so
  // rows still to be moved stay intact.
  for (int row = 0; row < crop.height; ++row) {
    const std::uint8_t* from = frame + (static_cast<std::size_t>(crop.y) + row) * frameRowBytes + crop.x * 4;
    // The first rows can overlap their own destination.
    std::memmove(frame + row * rowBytes, from, rowBytes);
  }
  return {crop.width, crop.height};
}

std::array<FramePoint, 4> RotatedCorners(int rotation) {
  // Turned clockwise, the frame's bottom-left corner comes to the top left.
  static constexpr std::array<FramePoint, 4> kCorners = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
  if (rotation < 0 || rotation > 3) rotation = 0;
  std::array<FramePoint, 4> turned;
  // Adding 4 keeps the index from going negative: for rotation 1, corner 0 takes index 3, the
  // bottom left.
  for (int corner = 0; corner < 4; ++corner) turned[corner] = kCorners[(corner + 4 - rotation) % 4];
  return turned;
}

FrameSize RotatedSize(FrameSize frame, int rotation) {
  return rotation == 1 || rotation == 3 ? FrameSize{frame.height, frame.width} : frame;
}
