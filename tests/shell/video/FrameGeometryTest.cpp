// Fitting, shrinking, tiling, cropping and turning frames; the preview's frame gate.
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

#include "FrameGate.h"
#include "FrameGeometry.h"

namespace {

TEST(FrameGeometry, FitRectCentresThePictureAcrossTheSideItDoesNotFill) {
  struct Case {
    FrameRect target;
    int width, height;
    FrameRect fit;
  };
  const Case cases[] = {
      {{0, 0, 1000, 500}, 1920, 1080, {56, 0, 944, 500}},     // wider target: margins left and right
      {{0, 0, 500, 1000}, 1920, 1080, {0, 359, 500, 641}},    // taller target: margins above and below
      {{10, 20, 1010, 520}, 1920, 1080, {66, 20, 954, 520}},  // moved with the target's origin
      {{0, 0, 1920, 1080}, 1920, 1080, {0, 0, 1920, 1080}},   // same proportions
      {{0, 0, 101, 50}, 2, 1, {0, 0, 101, 50}},               // margin of half a pixel rounded down
      {{0, 0, 640, 480}, 0, 1080, {0, 0, 640, 480}},          // a frame without area: the target
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitRect(c.target, c.width, c.height), c.fit) << c.width << "x" << c.height;
  }
}

TEST(FrameGeometry, PicturesTooLargeForABufferShrinkWithTheirProportions) {
  const std::size_t preview = 3840 * 2240;
  EXPECT_EQ(FitPixelCount({3840, 2160}, preview), (FrameSize{3840, 2160}));
  EXPECT_EQ(FitPixelCount({3840, 2178}, preview), (FrameSize{3840, 2178})) << "what the 2160p decoder offers fits";
  const FrameSize fitted = FitPixelCount({4096, 2304}, preview);
  EXPECT_LE(static_cast<std::size_t>(fitted.width) * fitted.height, preview);
  EXPECT_NEAR(static_cast<double>(fitted.width) / fitted.height, 16.0 / 9.0, 0.002);
  EXPECT_GT(static_cast<std::size_t>(fitted.width + 1) * (fitted.height + 1), preview) << "the largest that fits";
  const FrameSize tall = FitPixelCount({100, 40000}, 10000);
  EXPECT_LE(tall.width * tall.height, 10000);
  EXPECT_GE(tall.width, 1);
}

TEST(FrameGeometry, PicturesLargerThanTheirBoundsShrinkToTheirFit) {
  struct Case {
    FrameSize picture, bounds, shrunk;
  };
  const Case cases[] = {
      {{1920, 1080}, {680, 420}, {680, 382}},      // wider than the bounds: their width
      {{1920, 1080}, {600, 300}, {534, 300}},      // taller: their height, halves of the margin rounded down
      {{1920, 1080}, {1920, 1080}, {1920, 1080}},  // fits exactly
      {{640, 360}, {1280, 720}, {640, 360}},       // never made larger
      {{1920, 1080}, {0, 500}, {1920, 1080}},      // bounds without area: no bounds
      {{4000, 2}, {100, 100}, {100, 1}},           // never below a pixel
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShrinkToFit(c.picture, c.bounds), c.shrunk) << c.bounds.width << "x" << c.bounds.height;
  }
}

TEST(FrameGeometry, TilesAreQuartersOfTheFrameEachWay) {
  EXPECT_EQ(TileCrop(5, {1920, 1080}), (FrameCrop{480, 270, 480, 270}));
  EXPECT_EQ(TileCrop(0, {1920, 1080}), (FrameCrop{0, 0, 480, 270}));
  EXPECT_EQ(TileCrop(15, {1920, 1080}), (FrameCrop{1440, 810, 480, 270}));
  EXPECT_EQ(TileCrop(6, {3840, 2160}), (FrameCrop{1920, 540, 960, 540})) << "of the frame as it is, not of 1080p";
  for (int whole : {-1, 16, 100}) EXPECT_EQ(TileCrop(whole, {3840, 2160}), (FrameCrop{0, 0, 3840, 2160})) << whole;
}

// A frame whose pixels are numbered, so that every moved pixel can be checked.
std::vector<std::uint8_t> NumberedFrame(int width, int height) {
  std::vector<std::uint8_t> frame(width * height * 4);
  for (int i = 0; i < width * height; ++i) {
    frame[i * 4] = static_cast<std::uint8_t>(i % 256);
    frame[i * 4 + 1] = static_cast<std::uint8_t>(i / 256);
  }
  return frame;
}

int PixelNumber(const std::vector<std::uint8_t>& frame, int index) {
  return frame[index * 4] + frame[index * 4 + 1] * 256;
}

TEST(FrameGeometry, CropMovesTheTileRowsToTheStartInPlace) {
  struct Case {
    FrameCrop crop;
    FrameSize shown;
  };
  const Case cases[] = {
      {{3, 2, 4, 3}, {4, 3}},    // inside
      {{1, 0, 8, 2}, {8, 2}},    // first rows overlapping their destination
      {{6, 5, 9, 9}, {4, 1}},    // limited to the frame
      {{0, 0, 10, 4}, {10, 4}},  // the top of the frame: already in place
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> frame = NumberedFrame(10, 6);
    const FrameSize shown = CropFrameInPlace(frame.data(), {10, 6}, c.crop);
    ASSERT_EQ(shown, c.shown);
    for (int y = 0; y < shown.height; ++y) {
      for (int x = 0; x < shown.width; ++x) {
        EXPECT_EQ(PixelNumber(frame, y * shown.width + x), (c.crop.y + y) * 10 + c.crop.x + x)
            << c.crop.x << "," << c.crop.y << " at " << x << "," << y;
      }
    }
  }
}

TEST(FrameGeometry, TurnedCornersFollowTheQuarterTurns) {
  // A 2 x 1 frame A B turned once clockwise stands A over B: the top left of the
  // picture is the frame's bottom left, its bottom left the frame's bottom right.
  using Corners = std::array<FramePoint, 4>;
  EXPECT_EQ(RotatedCorners(0), (Corners{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}));
  EXPECT_EQ(RotatedCorners(1), (Corners{{{0, 1}, {0, 0}, {1, 0}, {1, 1}}}));
  EXPECT_EQ(RotatedCorners(2), (Corners{{{1, 1}, {0, 1}, {0, 0}, {1, 0}}}));
  EXPECT_EQ(RotatedCorners(3), (Corners{{{1, 0}, {1, 1}, {0, 1}, {0, 0}}}));
  EXPECT_EQ(RotatedCorners(4), RotatedCorners(0));
  EXPECT_EQ(RotatedCorners(-1), RotatedCorners(0));
  EXPECT_EQ(RotatedSize({2, 1}, 1), (FrameSize{1, 2}));
  EXPECT_EQ(RotatedSize({2, 1}, 2), (FrameSize{2, 1}));
}

TEST(FrameGate, TwentyFiveFramesASecondShowEveryThird) {
  std::int64_t now = 1000;
  FrameGate gate(std::chrono::milliseconds(100), [&] { return now; });
  gate.Restart();
  std::vector<int> shown;
  for (int frame = 1; frame <= 12; ++frame) {
    now = 1000 + frame * 40;
    if (gate.Open()) shown.push_back(frame);
  }
  EXPECT_EQ(shown, (std::vector<int>{3, 6, 9, 12}))
      << "120 ms, 240 ms...: a frame within 100 ms of the last is dropped";
}

TEST(FrameGate, RestartDropsWhatComesWithinTheInterval) {
  std::int64_t now = 0;
  FrameGate gate(std::chrono::milliseconds(100), [&] { return now; });
  now = 500;
  EXPECT_TRUE(gate.Open());
  now = 550;
  gate.Restart();
  now = 649;
  EXPECT_FALSE(gate.Open());
  now = 650;
  EXPECT_TRUE(gate.Open());
}

}  // namespace
