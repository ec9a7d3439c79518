// JPEG and PNG bindings: files from cjpeg, ImageMagick and libpng decode to the
// pixels of djpeg and pngtopam; our own output decodes in those tools; broken
// and cut files fail (or, for JPEG, end early) with the libraries' messages.
#include "ReferencePicture.h"

#include "MemStream.h"
#include "RasterImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using imagetest::ExpectSamePixels;
using imagetest::FixturePath;
using imagetest::Reference;

using imagetest::FixtureCase;

class JpegFromCjpeg : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(JpegFromCjpeg, DecodesLikeDjpeg) {
  imagetest::ExpectDecodesLike(GetParam(), RASTER_FORMAT_JPG, "djpeg", false);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, JpegFromCjpeg,
                         ::testing::Values(FixtureCase{"cjpeg-baseline.jpg", 24, false},
                                           FixtureCase{"cjpeg-grey.jpg", 8, false},
                                           FixtureCase{"cjpeg-progressive.jpg", 24, false},
                                           FixtureCase{"im-dpcm100.jpg", 24, false}));

class PngFromOtherEncoders : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(PngFromOtherEncoders, DecodesLikePngtopam) {
  imagetest::ExpectDecodesLike(GetParam(), RASTER_FORMAT_PNG, "pngtopam -alphapam", true);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PngFromOtherEncoders,
                         ::testing::Values(FixtureCase{"libpng-pngtest.png", 24, true},  // interlaced
                                           FixtureCase{"im-png8.png", 8, false},        // palette + tRNS
                                           FixtureCase{"im-png24.png", 24, false},
                                           FixtureCase{"im-png32.png", 24, true},
                                           FixtureCase{"im-png48.png", 24, false},
                                           FixtureCase{"pbm-grey2.png", 4, false}));

TEST(JpegDecode, DensityInCentimetresBecomesDotsPerInch) {
  CRasterImage image(FixturePath("im-dpcm100.jpg").c_str(), RASTER_FORMAT_JPG);
  EXPECT_EQ(image.GetXDPI(), 254);
  EXPECT_EQ(image.GetYDPI(), 254);
}

TEST(JpegDecode, EmptyInputFails) {
  CMemStream empty;
  ASSERT_TRUE(empty.Open());
  CRasterImage image;
  EXPECT_FALSE(image.Decode(&empty, RASTER_FORMAT_JPG));
  EXPECT_STREQ(image.GetLastError(), "Empty input file");
}

TEST(JpegDecode, AFileCutInItsScanDataStillDecodes) {
  std::vector<std::uint8_t> bytes = imagetest::ReadFileBytes(FixturePath("cjpeg-baseline.jpg"));
  bytes.resize(bytes.size() * 2 / 3);
  CRasterImage image;
  EXPECT_TRUE(image.Decode(bytes.data(), bytes.size(), RASTER_FORMAT_JPG)) << image.GetLastError();
  EXPECT_EQ(image.GetWidth(), 70);
}

TEST(JpegDecode, BrokenHeadersFailWithLibjpegsMessage) {
  std::vector<std::uint8_t> bytes = imagetest::ReadFileBytes(FixturePath("cjpeg-baseline.jpg"));
  std::vector<std::uint8_t> notJpeg = {'B', 'M', 1, 2, 3};
  std::vector<std::uint8_t> cutHeader(bytes.begin(), bytes.begin() + 30);
  for (const auto& broken : {notJpeg, cutHeader}) {
    CRasterImage image;
    EXPECT_FALSE(image.Decode(broken.data(), broken.size(), RASTER_FORMAT_JPG));
    EXPECT_STRNE(image.GetLastError(), "");
  }
}

TEST(JpegEncode, OnlyTrueColourAndGreyCanBeSaved) {
  CRasterImage palette(8, 8, 8);
  palette.SetStdPalette();
  std::uint8_t* buffer = nullptr;
  long size = 0;
  EXPECT_FALSE(palette.Encode(&buffer, &size, RASTER_FORMAT_JPG));
  EXPECT_STREQ(palette.GetLastError(), "JPEG can save only RGB or GreyScale images");
  CRasterImage four(8, 8, 4);
  EXPECT_FALSE(four.Encode(&buffer, &size, RASTER_FORMAT_JPG));
  EXPECT_EQ(buffer, nullptr);
}

TEST(JpegEncode, OurJpegDecodesInDjpeg) {
  imagetest::ScratchDir dir;
  CRasterImage colour(FixturePath("im-v3-24.bmp").c_str(), RASTER_FORMAT_BMP);
  CRasterImage grey(64, 16, 8);
  grey.SetGrayPalette();
  for (long x = 0; x < 64; ++x)
    for (long y = 0; y < 16; ++y) grey.SetPixelIndex(x, y, static_cast<std::uint8_t>(x * 4));
  grey.SetXDPI(300);
  for (CRasterImage* image : {&colour, &grey}) {
    std::string path = (dir / (image == &grey ? "grey.jpg" : "colour.jpg")).string();
    ASSERT_TRUE(image->Save(path.c_str(), RASTER_FORMAT_JPG)) << image->GetLastError();
    // djpeg decodes what we wrote exactly as we decode it ourselves.
    CRasterImage back(path.c_str(), RASTER_FORMAT_JPG);
    ExpectSamePixels(back, Reference("djpeg '" + path + "'"), false);
    EXPECT_EQ(back.GetBpp(), image->GetBpp());
  }
  CRasterImage greyBack((dir / "grey.jpg").c_str(), RASTER_FORMAT_JPG);
  EXPECT_EQ(greyBack.GetXDPI(), 300);
}

TEST(JpegEncode, QualityFollowsTheImage) {
  CRasterImage image(FixturePath("im-v3-24.bmp").c_str(), RASTER_FORMAT_BMP);
  std::uint8_t* low = nullptr;
  std::uint8_t* high = nullptr;
  long lowSize = 0, highSize = 0;
  image.SetJpegQuality(20);
  ASSERT_TRUE(image.Encode(&low, &lowSize, RASTER_FORMAT_JPG));
  image.SetJpegQuality(98);
  ASSERT_TRUE(image.Encode(&high, &highSize, RASTER_FORMAT_JPG));
  EXPECT_LT(lowSize, highSize);
  std::free(low);
  std::free(high);
}

TEST(PngDecode, TwoBitGreyBecomesFourBitsWithFourLevels) {
  CRasterImage image(FixturePath("pbm-grey2.png").c_str(), RASTER_FORMAT_PNG);
  ASSERT_EQ(image.GetBpp(), 4u);
  const std::uint8_t levels[4] = {0x00, 0x55, 0xAA, 0xFF};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(image.GetPaletteColor(i).red, levels[i]);
}

TEST(PngDecode, CutAndCorruptFilesFail) {
  std::vector<std::uint8_t> bytes = imagetest::ReadFileBytes(FixturePath("im-png24.png"));
  std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2));
  CRasterImage image(FixturePath("pbm-grey2.png").c_str(), RASTER_FORMAT_PNG);
  EXPECT_FALSE(image.Decode(cut.data(), cut.size(), RASTER_FORMAT_PNG));
  EXPECT_STREQ(image.GetLastError(), "Read Error");
  // A failed decode leaves the picture that was there.
  EXPECT_EQ(image.GetWidth(), 13);

  std::vector<std::uint8_t> corrupt = bytes;
  corrupt[40] ^= 0xFF;  // inside the first data chunk: its CRC no longer matches
  EXPECT_FALSE(image.Decode(corrupt.data(), corrupt.size(), RASTER_FORMAT_PNG));
  EXPECT_STRNE(image.GetLastError(), "");
}

// A stream that takes a few bytes and then refuses.
class FailingStream : public CMemStream {
 public:
  FailingStream() { Open(); }
  std::size_t Write(const void* buffer, std::size_t size, std::size_t count) override {
    if (Size() > 100) return 0;
    return CMemStream::Write(buffer, size, count);
  }
};

TEST(PngEncode, AStreamThatRefusesWritesFails) {
  CRasterImage image(FixturePath("im-v3-24.bmp").c_str(), RASTER_FORMAT_BMP);
  FailingStream stream;
  EXPECT_FALSE(image.Encode(&stream, RASTER_FORMAT_PNG));
  EXPECT_STREQ(image.GetLastError(), "Write Error");
}

TEST(PngEncode, OurPngReadsBackInPngtopam) {
  imagetest::ScratchDir dir;
  struct Case {
    const char* what;
    CRasterImage image;
  };
  std::vector<Case> cases;
  cases.push_back({"rgba", CRasterImage(FixturePath("im-png32.png").c_str(), RASTER_FORMAT_PNG)});
  cases.push_back({"palette with alpha", CRasterImage(FixturePath("im-png8.png").c_str(), RASTER_FORMAT_PNG)});
  cases.push_back({"rgb", CRasterImage(FixturePath("im-v3-24.bmp").c_str(), RASTER_FORMAT_BMP)});
  cases.push_back({"4-bit grey", CRasterImage(FixturePath("pbm-grey2.png").c_str(), RASTER_FORMAT_PNG)});
  cases.push_back({"1-bit", CRasterImage(FixturePath("pbm-mono.bmp").c_str(), RASTER_FORMAT_BMP)});
  cases.push_back({"interlaced rgba", CRasterImage(FixturePath("libpng-pngtest.png").c_str(), RASTER_FORMAT_PNG)});
  CRasterImage greyAlpha(FixturePath("pbm-grey2.png").c_str(), RASTER_FORMAT_PNG);
  greyAlpha.AlphaCreate();
  greyAlpha.AlphaSet(200);
  cases.push_back({"indexed with an alpha plane", greyAlpha});
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = (dir / "out.png").string();
    ASSERT_TRUE(c.image.Save(path.c_str(), RASTER_FORMAT_PNG)) << c.image.GetLastError();
    ExpectSamePixels(c.image, Reference("pngtopam -alphapam '" + path + "'"), true);
  }
}

TEST(PngEncode, TransparentColourIsWrittenAsAlphaWithoutChangingTheImage) {
  CRasterImage image(3, 1, 24);
  image.SetPixelColor(0, 0, MakeColorRef(10, 20, 30));
  image.SetPixelColor(1, 0, MakeColorRef(1, 2, 3));
  image.SetPixelColor(2, 0, MakeColorRef(10, 20, 30));
  image.SetTransIndex(0);
  image.SetTransColor(CRasterImage::RGBtoRGBQUAD(MakeColorRef(10, 20, 30)));
  std::uint8_t* buffer = nullptr;
  long size = 0;
  ASSERT_TRUE(image.Encode(&buffer, &size, RASTER_FORMAT_PNG));
  EXPECT_FALSE(image.HasAlpha());
  CRasterImage back(buffer, static_cast<std::size_t>(size), RASTER_FORMAT_PNG);
  std::free(buffer);
  ASSERT_TRUE(back.HasAlpha());
  EXPECT_EQ(back.AlphaGet(0, 0), 0);
  EXPECT_EQ(back.AlphaGet(1, 0), 255);
  EXPECT_EQ(back.AlphaGet(2, 0), 0);
}

}  // namespace
