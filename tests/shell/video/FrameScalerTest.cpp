// The bilinear scaler against a plain per-pixel reading of its rules: steps
// and starts in 16.16 fixed point, 8-bit weights, the horizontal blend before
// the vertical one, and the edge rows and columns (found from the steps) whose
// neighbours are clamped into the source with alpha 0 when they had to move.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "FrameGeometry.h"
#include "FrameScaler.h"

namespace {

struct Picture {
  Picture(int width, int height, int stride) : width(width), height(height), stride(stride), bytes(stride * height) {}
  FramePicture View() { return {bytes.data(), stride, width, height}; }
  const std::uint8_t* At(int x, int y) const { return bytes.data() + y * stride + x * 4; }

  int width, height, stride;
  std::vector<std::uint8_t> bytes;
};

// Every byte random, padding included, so that reading or writing past a
// row's pixels shows.
Picture RandomPicture(std::mt19937& random, int width, int height, int padding) {
  Picture picture(width, height, width * 4 + padding);
  for (std::uint8_t& byte : picture.bytes) byte = static_cast<std::uint8_t>(random());
  return picture;
}

// The scaler's rules, one target pixel at a time, with 16-bit wrapping lanes.
Picture ReferenceScale(const Picture& source, int width, int height, int stride, const Picture& before) {
  Picture target = before;
  if (width == source.width && height == source.height) {
    for (int y = 0; y < height; ++y) std::copy_n(source.At(0, y), width * 4, target.bytes.data() + y * stride);
    return target;
  }
  const int xStep = (source.width << 16) / width + 1;
  const int yStep = (source.height << 16) / height + 1;
  const int x0 = (xStep >> 1) - 32768;
  const int y0 = (yStep >> 1) - 32768;
  const int firstRows = std::min(1 - y0 / yStep, height);
  const int lastRows = std::max(firstRows, (((source.height - 2) << 16) - y0) / yStep + 1);
  const int firstColumns = std::min(1 - x0 / xStep, width);
  const int lastColumns = std::max((((source.width - 2) << 16) - x0) / xStep + 1, firstColumns);
  auto lane = [](std::uint16_t p0, std::uint16_t p1, std::uint16_t f) {
    return static_cast<std::uint16_t>(
        static_cast<std::uint16_t>(p0 * 256 + static_cast<std::uint16_t>((p1 - p0) * f)) >> 8);
  };
  for (int j = 0; j < height; ++j) {
    for (int i = 0; i < width; ++i) {
      const int x = x0 + i * xStep, y = y0 + j * yStep;
      const int xi = x >> 16, yi = y >> 16, fx = (x & 0xFFFF) >> 8, fy = (y & 0xFFFF) >> 8;
      const bool edge = j < firstRows || j >= lastRows || i < firstColumns || i >= lastColumns;
      std::uint8_t p[4][4];
      const int at[4][2] = {{xi, yi}, {xi + 1, yi}, {xi, yi + 1}, {xi + 1, yi + 1}};
      for (int n = 0; n < 4; ++n) {
        int nx = at[n][0], ny = at[n][1];
        if (edge) {
          nx = std::clamp(nx, 0, source.width - 1);
          ny = std::clamp(ny, 0, source.height - 1);
        } else {
          // The inner region must never need clamping.
          EXPECT_TRUE(nx >= 0 && nx < source.width && ny >= 0 && ny < source.height) << i << "," << j;
          nx = std::clamp(nx, 0, source.width - 1);
          ny = std::clamp(ny, 0, source.height - 1);
        }
        std::copy_n(source.At(nx, ny), 4, p[n]);
        if (nx != at[n][0] || ny != at[n][1]) p[n][3] = 0;
      }
      std::uint8_t* out = target.bytes.data() + j * stride + i * 4;
      for (int b = 0; b < 4; ++b) {
        std::uint16_t top = lane(p[0][b], p[1][b], fx);
        std::uint16_t bottom = lane(p[2][b], p[3][b], fx);
        out[b] = static_cast<std::uint8_t>(std::min<int>(lane(top, bottom, fy), 255));
      }
    }
  }
  return target;
}

void ExpectScaledLikeReference(const Picture& source, int width, int height, int padding, std::mt19937& random) {
  Picture target = RandomPicture(random, width, height, padding);
  const Picture expected = ReferenceScale(source, width, height, target.stride, target);
  Picture copy = source;
  ScaleFrame(target.View(), copy.View());
  ASSERT_EQ(copy.bytes, source.bytes) << "the source is read only";
  ASSERT_EQ(target.bytes, expected.bytes)
      << source.width << "x" << source.height << " -> " << width << "x" << height << " padding " << padding;
}

TEST(FrameScaler, EqualSizesCopyRowsBetweenStrides) {
  std::mt19937 random(1);
  const Picture source = RandomPicture(random, 7, 5, 12);
  Picture target = RandomPicture(random, 7, 5, 4);
  const std::vector<std::uint8_t> before = target.bytes;
  Picture copy = source;
  ScaleFrame(target.View(), copy.View());
  for (int y = 0; y < 5; ++y) {
    EXPECT_TRUE(std::equal(source.At(0, y), source.At(0, y) + 28, target.At(0, y))) << y;
    // The padding after each row stays as it was.
    EXPECT_TRUE(
        std::equal(before.begin() + y * 32 + 28, before.begin() + y * 32 + 32, target.bytes.begin() + y * 32 + 28));
  }
}

TEST(FrameScaler, TwoByTwoUpToFourByFourFadesTheOuterRingInAlpha) {
  Picture source(2, 2, 8);
  const std::uint8_t pixels[] = {10, 20, 30, 200, 50, 60, 70, 200, 90, 100, 110, 200, 130, 140, 150, 200};
  std::copy(std::begin(pixels), std::end(pixels), source.bytes.begin());
  Picture target(4, 4, 16);
  ScaleFrame(target.View(), source.View());
  std::mt19937 random(2);
  ExpectScaledLikeReference(source, 4, 4, 0, random);
  // The four centre pixels blend real neighbours only: opaque as the source.
  for (int y = 1; y <= 2; ++y) {
    for (int x = 1; x <= 2; ++x) EXPECT_EQ(target.At(x, y)[3], 200) << x << "," << y;
  }
  // The ring samples a quarter of a pixel outside: a clamped neighbour of
  // weight 1/4 each way, so an edge keeps 3/4 of the alpha and a corner 9/16.
  EXPECT_EQ(target.At(1, 0)[3], 150);
  EXPECT_EQ(target.At(3, 2)[3], 150);
  EXPECT_EQ(target.At(0, 0)[3], 112);
  EXPECT_EQ(target.At(3, 3)[3], 112);
}

TEST(FrameScaler, HalvingSamplesPairsOfColumnsAtTheirMiddle) {
  // 1920 -> 960: step 131073, start 32768: column 0 blends source columns 0 and 1 half and half.
  Picture source(1920, 2, 1920 * 4);
  for (int x = 0; x < 1920; ++x) {
    for (int y = 0; y < 2; ++y) {
      std::uint8_t* p = source.bytes.data() + y * source.stride + x * 4;
      p[0] = p[1] = p[2] = static_cast<std::uint8_t>(x % 2 == 0 ? 0 : 200);
      p[3] = 255;
    }
  }
  Picture target(960, 2, 960 * 4);
  ScaleFrame(target.View(), source.View());
  EXPECT_EQ(target.At(0, 0)[0], (0 * 256 + 200 * 128) >> 8);
  std::mt19937 random(3);
  ExpectScaledLikeReference(source, 960, 2, 0, random);
}

TEST(FrameScaler, FullHdToHalfAndToQuadHdMatchTheReference) {
  std::mt19937 random(4);
  const Picture source = RandomPicture(random, 1920, 1080, 0);
  ExpectScaledLikeReference(source, 960, 540, 0, random);
  ExpectScaledLikeReference(source, 2560, 1440, 0, random);
}

TEST(FrameScaler, RandomSizesWithPaddedStridesMatchTheReference) {
  std::mt19937 random(5);
  std::uniform_int_distribution<int> side(1, 64), padding(0, 3);
  for (int round = 0; round < 400; ++round) {
    const Picture source = RandomPicture(random, side(random), side(random), padding(random) * 4);
    ExpectScaledLikeReference(source, side(random), side(random), padding(random) * 4, random);
    if (HasFatalFailure()) return;
  }
}

TEST(FrameScaler, EmptyOrOversizedPicturesAreLeftAlone) {
  std::mt19937 random(6);
  Picture source = RandomPicture(random, 4, 4, 0);
  Picture target = RandomPicture(random, 4, 4, 0);
  const std::vector<std::uint8_t> before = target.bytes;
  for (FramePicture bad : {FramePicture{target.bytes.data(), 16, 0, 4}, FramePicture{target.bytes.data(), 16, 4, 0}}) {
    ScaleFrame(bad, source.View());
    ScaleFrame(target.View(), FramePicture{source.bytes.data(), 16, bad.width, bad.height});
  }
  ScaleFrame(target.View(), FramePicture{source.bytes.data(), 16, kMaxScaledSide + 1, 1});
  EXPECT_EQ(target.bytes, before);
}

// A preview pane smaller than the frame is handed the frame at the size it
// shows it, the scaler's own output; a pane as large or larger gets the
// frame itself, not a copy.
TEST(FrameScaler, ScaleDownToFitGivesThePictureAtItsShownSizeOnlyWhenThatIsSmaller) {
  std::mt19937 random(7);
  Picture source = RandomPicture(random, 1920, 1080, 16);
  std::vector<std::uint8_t> buffer;
  const FramePicture shown = ScaleDownToFit(source.View(), 680, 420, buffer);
  EXPECT_EQ(shown.width, 680);
  EXPECT_EQ(shown.height, 382) << "the frame's proportions, as the drawing fits it";
  EXPECT_EQ(shown.stride, 680 * 4);
  EXPECT_EQ(shown.bits, buffer.data());
  ASSERT_EQ(buffer.size(), 680u * 382 * 4);
  Picture expected(680, 382, 680 * 4);
  ScaleFrame(expected.View(), source.View());
  EXPECT_EQ(buffer, expected.bytes);

  // Taller than wide: the height decides, and the width is the one the drawing centres.
  Picture portrait = RandomPicture(random, 90, 160, 0);
  const FramePicture narrow = ScaleDownToFit(portrait.View(), 400, 80, buffer);
  EXPECT_EQ(narrow.width, FitRect({0, 0, 400, 80}, 90, 160).Width());
  EXPECT_NEAR(narrow.width, 45, 1);
  EXPECT_EQ(narrow.height, 80);

  const struct {
    int width, height;
  } notSmaller[] = {{1920, 1080}, {2560, 1440}, {1920, 2000}, {4000, 1080}, {0, 420}, {680, -1}};
  for (const auto& pane : notSmaller) {
    const FramePicture same = ScaleDownToFit(source.View(), pane.width, pane.height, buffer);
    EXPECT_EQ(same.bits, source.bytes.data()) << pane.width << "x" << pane.height;
    EXPECT_EQ(same.stride, source.stride);
    EXPECT_EQ(same.width, 1920);
    EXPECT_EQ(same.height, 1080);
  }
  EXPECT_EQ(ScaleDownToFit(FramePicture{}, 680, 420, buffer).bits, nullptr);
}

}  // namespace
