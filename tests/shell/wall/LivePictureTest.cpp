// The drawing laid over the live wall picture: black lets the video through,
// every other colour covers it, and the frame is brought to the drawing's size.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "LivePicture.h"

namespace {

using Bgra = std::array<std::uint8_t, 4>;

Bgra PixelAt(const std::vector<std::uint8_t>& out, int width, int x, int y) {
  const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
  return {out[at], out[at + 1], out[at + 2], out[at + 3]};
}

// A frame of one colour (B, G, R, A).
std::vector<std::uint8_t> SolidFrame(int width, int height, Bgra colour) {
  std::vector<std::uint8_t> bits;
  for (int i = 0; i < width * height; ++i) bits.insert(bits.end(), colour.begin(), colour.end());
  return bits;
}

TEST(LivePicture, BlackOfTheDrawingShowsTheVideoAndEverythingElseCoversIt) {
  const Bgra green{0, 200, 0, 0};
  const std::vector<std::uint8_t> frameBits = SolidFrame(8, 6, green);
  const VideoFrame frame{frameBits.data(), frameBits.size(), 8, 6};
  // 3 x 2, R, G, B: black, white, nearly black (one unit of red); black, orange, black.
  const std::vector<std::uint8_t> rgb = {0, 0, 0, 255, 255, 255, 1, 0, 0, 0, 0, 0, 255, 133, 21, 0, 0, 0};
  std::vector<std::uint8_t> out;
  ComposeLivePicture({rgb.data(), 3, 2}, frame, out);
  ASSERT_EQ(out.size(), 3u * 2u * 4u);
  const Bgra video{0, 200, 0, 255};
  EXPECT_EQ(PixelAt(out, 3, 0, 0), video);
  EXPECT_EQ(PixelAt(out, 3, 1, 0), (Bgra{255, 255, 255, 255}));
  EXPECT_EQ(PixelAt(out, 3, 2, 0), (Bgra{0, 0, 1, 255})) << "only black is transparent";
  EXPECT_EQ(PixelAt(out, 3, 0, 1), video);
  EXPECT_EQ(PixelAt(out, 3, 1, 1), (Bgra{21, 133, 255, 255}));
  EXPECT_EQ(PixelAt(out, 3, 2, 1), video);
}

TEST(LivePicture, FrameKeepsItsPlacesAtTheDrawingsSize) {
  // 2 x 2 frame: blue, red / green, white.
  const std::vector<std::uint8_t> frameBits = {255, 0, 0, 255, 0, 0, 255, 255, 0, 255, 0, 255, 255, 255, 255, 255};
  const std::vector<std::uint8_t> black(2 * 2 * 3, 0);
  std::vector<std::uint8_t> out;
  ComposeLivePicture({black.data(), 2, 2}, {frameBits.data(), frameBits.size(), 2, 2}, out);
  EXPECT_EQ(out, frameBits);
}

TEST(LivePicture, WithoutAUsableFrameTheDrawingAloneBlackIncluded) {
  const std::vector<std::uint8_t> rgb = {0, 0, 0, 10, 20, 30};
  const std::vector<std::uint8_t> shortBits(4 * 4 * 4 - 1, 200);
  const VideoFrame frames[] = {
      {},                                          // none yet
      {shortBits.data(), shortBits.size(), 4, 4},  // fewer bytes than its size needs
      {shortBits.data(), shortBits.size(), 0, 4},  // no width
  };
  for (const VideoFrame& frame : frames) {
    std::vector<std::uint8_t> out;
    ComposeLivePicture({rgb.data(), 2, 1}, frame, out);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{0, 0, 0, 255, 30, 20, 10, 255}));
  }
  std::vector<std::uint8_t> out{1, 2, 3};
  ComposeLivePicture({nullptr, 0, 0}, {}, out);
  EXPECT_TRUE(out.empty());
}

}  // namespace
