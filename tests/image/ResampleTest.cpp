// Resample held against ImageMagick and netpbm on photographs made at test
// time, and its own rules: sizes it refuses, indexed pictures, the alpha plane,
// stopping through the escape field.
#include "RasterImage.h"
#include "ReferencePicture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using imagetest::ReferencePicture;

// A photograph as far as scaling cares: smooth colour clouds, noise, and hard
// edges of a few shapes, written as a PPM file beside the CRasterImage of it.
struct Photo {
  std::string ppmPath;
  CRasterImage image;
};

void MakePhoto(const imagetest::ScratchDir& scratch, long width, long height, int seed, Photo* photo) {
  photo->ppmPath = (scratch / ("photo-" + std::to_string(seed) + ".ppm")).string();
  std::string size = std::to_string(width) + "x" + std::to_string(height);
  imagetest::RunTool("/usr/bin/convert -seed " + std::to_string(seed) + " -size " + size +
                     " plasma:fractal -blur 0x1 +noise Gaussian -fill white -draw 'rectangle 5,5 " +
                     std::to_string(width / 3) + "," + std::to_string(height / 4) +
                     "' -fill black -draw 'circle " + std::to_string(width / 2) + "," + std::to_string(height / 2) +
                     " " + std::to_string(width / 2 + width / 8) + "," + std::to_string(height / 2) +
                     "' -depth 8 '" + photo->ppmPath + "'");
  ReferencePicture picture = imagetest::ParseNetpbm(
      [&] { auto bytes = imagetest::ReadFileBytes(photo->ppmPath); return std::string(bytes.begin(), bytes.end()); }());
  ASSERT_EQ(picture.width, width);
  ASSERT_EQ(picture.depth, 3);
  ASSERT_NE(photo->image.Create(width, height, 24, 0), nullptr);
  for (long y = 0; y < height; ++y) {
    for (long x = 0; x < width; ++x) {
      photo->image.SetPixelColor(x, height - 1 - y,
                                 MakeColorRef(static_cast<std::uint8_t>(picture.Sample(x, y, 0)),
                                              static_cast<std::uint8_t>(picture.Sample(x, y, 1)),
                                              static_cast<std::uint8_t>(picture.Sample(x, y, 2))));
    }
  }
}

// The largest difference of one channel between the image and the reference,
// with the place where it first occurs.
struct Difference {
  unsigned largest = 0;
  long x = 0;
  long y = 0;
};

Difference Compare(const CRasterImage& image, const ReferencePicture& reference) {
  Difference difference;
  EXPECT_EQ(image.GetWidth(), reference.width);
  EXPECT_EQ(image.GetHeight(), reference.height);
  if (image.GetWidth() != reference.width || image.GetHeight() != reference.height) {
    difference.largest = 256;
    return difference;
  }
  for (long y = 0; y < reference.height; ++y) {
    for (long x = 0; x < reference.width; ++x) {
      RgbQuad ours = imagetest::ShownColor(image, x, y);
      const unsigned channels[3] = {ours.red, ours.green, ours.blue};
      for (int c = 0; c < 3; ++c) {
        unsigned theirs = reference.Sample(x, y, c);
        unsigned apart = channels[c] > theirs ? channels[c] - theirs : theirs - channels[c];
        if (apart > difference.largest) difference = Difference{apart, x, y};
      }
    }
  }
  return difference;
}

struct ScaleCase {
  long fromWidth, fromHeight, toWidth, toHeight;
};

TEST(Resample, AreaAveragingMatchesImageMagickScaleAndPamscale) {
  imagetest::ScratchDir scratch;
  Photo photo;
  MakePhoto(scratch, 640, 480, 7, &photo);
  // Whole and fractional factors, unequal ones, down to a single pixel.
  const ScaleCase cases[] = {
      {640, 480, 384, 288}, {640, 480, 320, 240}, {640, 480, 101, 67}, {640, 480, 639, 479},
      {640, 480, 17, 400},  {640, 480, 1, 1},
  };
  for (const ScaleCase& scale : cases) {
    SCOPED_TRACE(std::to_string(scale.toWidth) + "x" + std::to_string(scale.toHeight));
    CRasterImage scaled(photo.image);
    ASSERT_TRUE(scaled.Resample(scale.toWidth, scale.toHeight, 0));
    std::string size = std::to_string(scale.toWidth) + "x" + std::to_string(scale.toHeight);
    Difference magick = Compare(scaled, imagetest::Reference("/usr/bin/convert '" + photo.ppmPath + "' -scale " +
                                                             size + "! -depth 8 ppm:-"));
    EXPECT_LE(magick.largest, 1u) << "against convert -scale at (" << magick.x << ", " << magick.y << ")";
    // -linear: pamscale mixes the stored levels, as convert and we do, rather
    // than light intensities.
    Difference netpbm = Compare(scaled, imagetest::Reference("pamscale -linear -width " + std::to_string(scale.toWidth) +
                                                             " -height " + std::to_string(scale.toHeight) + " '" +
                                                             photo.ppmPath + "'"));
    EXPECT_LE(netpbm.largest, 1u) << "against pamscale at (" << netpbm.x << ", " << netpbm.y << ")";
  }
}

TEST(Resample, BilinearEnlargingMatchesImageMagickTriangle) {
  imagetest::ScratchDir scratch;
  Photo photo;
  MakePhoto(scratch, 97, 61, 11, &photo);
  const ScaleCase cases[] = {{97, 61, 194, 122}, {97, 61, 300, 200}, {97, 61, 98, 640}, {97, 61, 1000, 62}};
  for (const ScaleCase& scale : cases) {
    SCOPED_TRACE(std::to_string(scale.toWidth) + "x" + std::to_string(scale.toHeight));
    CRasterImage scaled(photo.image);
    ASSERT_TRUE(scaled.Resample(scale.toWidth, scale.toHeight, 0));
    std::string size = std::to_string(scale.toWidth) + "x" + std::to_string(scale.toHeight);
    Difference magick = Compare(scaled, imagetest::Reference("/usr/bin/convert '" + photo.ppmPath +
                                                             "' -filter Triangle -resize " + size +
                                                             "! -depth 8 ppm:-"));
    EXPECT_LE(magick.largest, 1u) << "at (" << magick.x << ", " << magick.y << ")";
  }
}

TEST(Resample, RefusesSizesItCannotMakeAndKeepsTheSameSize) {
  CRasterImage image(8, 6, 24);
  image.SetPixelColor(3, 2, MakeColorRef(1, 2, 3));
  const struct {
    long width, height;
    int mode;
    bool result;
  } cases[] = {
      {8, 6, 0, true},        // the same size: nothing to do
      {0, 6, 0, false},       {8, 0, 1, false},
      {-4, 6, 0, false},      {8, -3, 1, false},
      {1L << 20, 1L << 20, 1, false},  // more pixels than any picture may have
  };
  for (const auto& size : cases) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    CRasterImage copy(image);
    EXPECT_EQ(copy.Resample(size.width, size.height, size.mode), size.result);
    EXPECT_EQ(copy.GetWidth(), 8);
    EXPECT_EQ(copy.GetHeight(), 6);
    EXPECT_EQ(copy.GetPixelColor(3, 2).blue, 3);
  }
}

// Sums over thousands of source pixels pass 32 bits long before a picture is
// large: 20000 x 2 white pixels make 2^37 in the sum for one output pixel.
TEST(Resample, AreaSumsOfLongRowsDoNotOverflow) {
  CRasterImage image(20000, 2, 24);
  image.Clear(255);
  for (long x = 0; x < 10000; ++x) image.SetPixelColor(x, 0, MakeColorRef(0, 0, 0));
  ASSERT_TRUE(image.Resample(1, 1, 0));
  RgbQuad mean = image.GetPixelColor(0, 0);
  EXPECT_EQ(mean.red, 191);  // three quarters white: 191.25
  EXPECT_EQ(mean.blue, 191);
}

// Rows count from the bottom; mode 1 takes source pixel (x * 3 / 6, y * 2 / 4).
TEST(Resample, NearestRepeatsPixelsAndCarriesIndexesAndAlpha) {
  CRasterImage image(3, 2, 8);
  image.SetGrayPalette();
  image.AlphaCreate();
  for (long y = 0; y < 2; ++y) {
    for (long x = 0; x < 3; ++x) {
      image.SetPixelIndex(x, y, static_cast<std::uint8_t>(10 * y + x));
      image.AlphaSet(x, y, static_cast<std::uint8_t>(100 + 10 * y + x));
    }
  }
  image.SetXDPI(300);
  ASSERT_TRUE(image.Resample(6, 4, 1));
  ASSERT_EQ(image.GetBpp(), 8u);
  EXPECT_EQ(image.GetXDPI(), 300);
  EXPECT_TRUE(image.IsGrayScale());
  const std::uint8_t expected[4][6] = {
      {0, 0, 1, 1, 2, 2}, {0, 0, 1, 1, 2, 2}, {10, 10, 11, 11, 12, 12}, {10, 10, 11, 11, 12, 12}};
  for (long y = 0; y < 4; ++y) {
    for (long x = 0; x < 6; ++x) {
      EXPECT_EQ(image.GetPixelIndex(x, y), expected[y][x]) << x << "," << y;
      EXPECT_EQ(image.AlphaGet(x, y), 100 + expected[y][x]) << x << "," << y;
    }
  }
}

TEST(Resample, BilinearOnAnIndexedPictureTakesTheNearestEntry) {
  CRasterImage image(2, 1, 1);
  image.SetPaletteIndex(0, RgbQuad{0, 0, 0, 0});
  image.SetPaletteIndex(1, RgbQuad{255, 255, 255, 0});
  image.SetPixelIndex(1, 0, 1);
  ASSERT_TRUE(image.Resample(8, 1, 0));
  ASSERT_EQ(image.GetBpp(), 1u);
  // Centres line up: the left quarter is black, the right quarter white, the
  // middle goes to the nearer of the two.
  const std::uint8_t expected[8] = {0, 0, 0, 0, 1, 1, 1, 1};
  for (long x = 0; x < 8; ++x) EXPECT_EQ(image.GetPixelIndex(x, 0), expected[x]) << x;
}

// A caller on another thread stops a transform through the escape field: the
// transform answers false and the picture stays as it was.
TEST(Resample, EscapeStopsWithTheImageUnchanged) {
  const struct {
    const char* name;
    long width, height;
    int mode;
  } cases[] = {{"area", 30, 20, 0}, {"bilinear", 130, 90, 0}, {"nearest", 130, 90, 1}};
  for (const auto& scale : cases) {
    SCOPED_TRACE(scale.name);
    CRasterImage image(64, 48, 24);
    image.SetPixelColor(5, 5, MakeColorRef(9, 8, 7));
    image.SetEscape(1);
    EXPECT_FALSE(image.Resample(scale.width, scale.height, scale.mode));
    EXPECT_EQ(image.GetWidth(), 64);
    EXPECT_EQ(image.GetPixelColor(5, 5).red, 9);
    EXPECT_EQ(image.GetEscape(), 1);
  }
}

TEST(Resample, EscapeFromAnotherThreadWhileRunning) {
  CRasterImage image(1000, 1000, 24);
  image.SetPixelColor(0, 0, MakeColorRef(40, 50, 60));
  std::atomic<bool> result{true}, finished{false};
  std::thread worker([&] {
    result = image.Resample(1500, 1500, 0);
    finished = true;
  });
  // The progress shows the transform is under way; it is nowhere near done.
  while (image.GetProgress() < 1 && !finished) std::this_thread::yield();
  image.SetEscape(1);
  worker.join();
  EXPECT_FALSE(result);
  EXPECT_EQ(image.GetWidth(), 1000);
  EXPECT_EQ(image.GetPixelColor(0, 0).red, 40);
  EXPECT_EQ(image.GetEscape(), 1);
}

}  // namespace
