// Choosing the codec by format code, and the files, buffers and byte tables
// around it.
#include "ReferencePicture.h"

#include "RasterImage.h"
#include "TestResources.h"

#include <platform/TextCodec.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using imagetest::FixturePath;
using imagetest::ReadFileBytes;

TEST(FormatDispatch, CodesWithoutACodecAreRefused) {
  for (unsigned long type : {10ul, 12ul, 0xFFFFFFFFul}) {
    SCOPED_TRACE(type);
    CRasterImage image(4, 4, 24);
    std::uint8_t* buffer = nullptr;
    long size = 0;
    EXPECT_FALSE(image.Encode(&buffer, &size, type));
    EXPECT_STREQ(image.GetLastError(), "Unsupported operation for this format");
    const std::uint8_t bytes[4] = {1, 2, 3, 4};
    CRasterImage decoded;
    EXPECT_FALSE(decoded.Decode(bytes, sizeof(bytes), type));
    EXPECT_STREQ(decoded.GetLastError(), "Unsupported operation for this format");
  }
  // Only GIF and TIF take several pictures into one file.
  for (unsigned long type : {0ul, 2ul, 3ul, 4ul, 6ul, 7ul, 8ul, 9ul, 12ul}) {
    SCOPED_TRACE(type);
    CRasterImage image(4, 4, 24);
    CRasterImage* pages[1] = {&image};
    EXPECT_FALSE(image.Encode(static_cast<CByteStream*>(nullptr), pages, 1, type));
    EXPECT_STREQ(image.GetLastError(), "Unsupported operation for this format");
  }
}

TEST(FormatDispatch, EveryCodeReachesItsCodec) {
  // Bytes that no codec takes: each answers with its own text, not the dispatch's.
  const std::uint8_t junk[32] = {1, 2, 3, 4, 5, 6, 7, 8};
  for (unsigned long type = 0; type <= 9; ++type) {
    SCOPED_TRACE(type);
    CRasterImage image;
    EXPECT_FALSE(image.Decode(junk, sizeof(junk), type));
    EXPECT_STRNE(image.GetLastError(), "Unsupported operation for this format");
  }
  // Saving as WMF creates the file on Windows; here the picture is encoded
  // first, so no file appears at all.
  imagetest::ScratchDir dir;
  CRasterImage image(4, 4, 24);
  EXPECT_FALSE(image.Save((dir / "x.wmf").c_str(), RASTER_FORMAT_WMF));
  EXPECT_STREQ(image.GetLastError(), "Save WMF not supported");
  EXPECT_FALSE(std::filesystem::exists(dir / "x.wmf"));
}

// Every decoder compares the size in its header with the caller's pixel
// limit before it makes the picture: one pixel over is refused for its size
// (by the check too), the size itself is taken. (JPEG is made smaller
// instead: JpegPngTest.)
TEST(FormatDispatch, EveryDecoderRefusesAPictureAboveThePixelLimit) {
  struct Case {
    const char* fixture;
    unsigned long type;
  };
  const Case cases[] = {
      {"im-v3-24.bmp", RASTER_FORMAT_BMP},        {"im-rle8.bmp", RASTER_FORMAT_BMP},
      {"pbm-87a.gif", RASTER_FORMAT_GIF},         {"pbm-interlaced.gif", RASTER_FORMAT_GIF},
      {"icotool-3.ico", RASTER_FORMAT_ICO},       {"icotool-png256.ico", RASTER_FORMAT_ICO},
      {"im-png24.png", RASTER_FORMAT_PNG},        {"pbm-interlaced24.png", RASTER_FORMAT_PNG},
      {"pbm-24.pcx", RASTER_FORMAT_PCX},          {"pbm-rle24.tga", RASTER_FORMAT_TGA},
      {"pbm-cmap.tga", RASTER_FORMAT_TGA},        {"tiffcp-pal.tif", RASTER_FORMAT_TIF},
      {"tiffcp-lzw.tif", RASTER_FORMAT_TIF},      {"pbm-37x9.wbmp", RASTER_FORMAT_WBMP},
      {"inkscape-shapes.wmf", RASTER_FORMAT_WMF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    const std::vector<std::uint8_t> file = ReadFileBytes(FixturePath(c.fixture));
    CRasterImage whole;
    ASSERT_TRUE(whole.Decode(file.data(), file.size(), c.type)) << whole.GetLastError();
    const std::uint64_t pixels = static_cast<std::uint64_t>(whole.GetWidth()) * whole.GetHeight();

    CRasterImage refused;
    refused.SetPixelLimit(pixels - 1);
    EXPECT_FALSE(refused.Decode(file.data(), file.size(), c.type));
    EXPECT_TRUE(refused.RefusedForSize());
    EXPECT_STREQ(refused.GetLastError(), "Picture too large");
    EXPECT_FALSE(refused.IsValid());
    EXPECT_FALSE(CRasterImage::Decodes(file.data(), file.size(), c.type, pixels - 1));

    CRasterImage taken;
    taken.SetPixelLimit(pixels);
    EXPECT_TRUE(taken.Decode(file.data(), file.size(), c.type));
    EXPECT_FALSE(taken.RefusedForSize());
    EXPECT_EQ(taken.GetWidth(), whole.GetWidth());
    EXPECT_TRUE(CRasterImage::Decodes(file.data(), file.size(), c.type, pixels));
    // A later decode that fails for another reason is not taken for one refused for its size.
    const std::uint8_t junk[16] = {};
    EXPECT_FALSE(refused.Decode(junk, sizeof junk, c.type));
    EXPECT_FALSE(refused.RefusedForSize());
  }
}

TEST(FormatDispatch, TheCodeDecidesNotTheContent) {
  // PNG bytes named as BMP are not a BMP.
  std::vector<std::uint8_t> png = ReadFileBytes(FixturePath("im-png24.png"));
  CRasterImage image;
  EXPECT_FALSE(image.Decode(png.data(), png.size(), RASTER_FORMAT_BMP));
  EXPECT_STREQ(image.GetLastError(), "Not a BMP");
  EXPECT_TRUE(image.Decode(png.data(), png.size(), RASTER_FORMAT_PNG));
  EXPECT_EQ(image.GetType(), RASTER_FORMAT_PNG);
}

TEST(FormatDispatch, AFailedDecodeKeepsThePreviousPicture) {
  CRasterImage image(FixturePath("im-v3-24.bmp").c_str(), RASTER_FORMAT_BMP);
  const std::uint8_t* bits = image.GetBits();
  const std::uint8_t junk[8] = {};
  EXPECT_FALSE(image.Decode(junk, sizeof(junk), RASTER_FORMAT_PNG));
  EXPECT_EQ(image.GetBits(), bits);
  EXPECT_EQ(image.GetWidth(), 70);
}

TEST(FormatDispatch, EncodeIntoMemoryWantsAnEmptyPointer) {
  CRasterImage image(5, 5, 24);
  std::uint8_t dummy = 0;
  std::uint8_t* buffer = &dummy;
  long size = -1;
  EXPECT_FALSE(image.Encode(&buffer, &size, RASTER_FORMAT_BMP));
  EXPECT_EQ(buffer, &dummy);
  buffer = nullptr;
  ASSERT_TRUE(image.Encode(&buffer, &size, RASTER_FORMAT_BMP));
  EXPECT_EQ(size, 14 + 40 + 16 * 5);
  EXPECT_EQ(buffer[0], 'B');
  std::free(buffer);
}

TEST(FormatDispatch, SaveReplacesAFileOnlyWithAWholePicture) {
  imagetest::ScratchDir dir;
  std::string path = (dir / "picture.jpg").string();
  CRasterImage good(FixturePath("im-v3-24.bmp").c_str(), RASTER_FORMAT_BMP);
  ASSERT_TRUE(good.Save(path.c_str(), RASTER_FORMAT_JPG));
  std::vector<std::uint8_t> before = ReadFileBytes(path);

  // A picture JPEG cannot hold: the old file stays as it was, and no new file appears.
  CRasterImage palette(8, 8, 4);
  EXPECT_FALSE(palette.Save(path.c_str(), RASTER_FORMAT_JPG));
  EXPECT_STREQ(palette.GetLastError(), "JPEG can save only RGB or GreyScale images");
  EXPECT_EQ(ReadFileBytes(path), before);
  EXPECT_FALSE(palette.Save((dir / "new.tga").c_str(), RASTER_FORMAT_TGA));
  EXPECT_FALSE(std::filesystem::exists(dir / "new.tga"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

  // A folder that does not exist: false, and no text.
  CRasterImage fresh(2, 2, 24);
  EXPECT_FALSE(fresh.Save((dir / "missing" / "x.bmp").c_str(), RASTER_FORMAT_BMP));
  EXPECT_STREQ(fresh.GetLastError(), "");
}

TEST(FormatDispatch, WideAndCodePagePathsNameTheSameFile) {
  imagetest::ScratchDir dir;
  std::filesystem::path file = dir / "画面 ü.png";
  CRasterImage image(FixturePath("im-png32.png").c_str(), RASTER_FORMAT_PNG);
  ASSERT_TRUE(image.Save(platform::Utf8ToWide(file.string()).c_str(), RASTER_FORMAT_PNG));
  ASSERT_TRUE(std::filesystem::exists(file));
  CRasterImage wide;
  EXPECT_TRUE(wide.Load(platform::Utf8ToWide(file.string()).c_str(), RASTER_FORMAT_PNG));
  // A narrow path is text in the ANSI code page, here GBK.
  ASSERT_TRUE(platform::SetAnsiCodePage("CP936"));
  std::string ansi = platform::Utf8ToAnsi(file.string());
  CRasterImage narrow(ansi.c_str(), RASTER_FORMAT_PNG);
  platform::SetAnsiCodePage("");
  EXPECT_TRUE(narrow.IsValid()) << narrow.GetLastError();
  EXPECT_EQ(narrow.GetWidth(), 70);
  CRasterImage missing((dir / "none.png").c_str(), RASTER_FORMAT_PNG);
  EXPECT_FALSE(missing.IsValid());
}

TEST(FormatDispatch, FilesAndStreamsOfTheCaller) {
  std::FILE* file = std::fopen(FixturePath("pbm-mono.bmp").c_str(), "rb");
  ASSERT_NE(file, nullptr);
  CRasterImage image(file, RASTER_FORMAT_BMP);
  EXPECT_TRUE(image.IsValid());
  EXPECT_EQ(std::fseek(file, 0, SEEK_SET), 0);  // still open: the caller closes it
  std::fclose(file);
}

TEST(FormatDispatch, ByteTablesLoadLikeResources) {
  CRasterImage image(RASTER_FORMAT_PNG);
  ASSERT_TRUE(image.LoadResource(&kImPng32Png, RASTER_FORMAT_PNG)) << image.GetLastError();
  EXPECT_TRUE(image.HasAlpha());
  EXPECT_EQ(image.GetWidth(), 70);
  EXPECT_FALSE(image.LoadResource(nullptr, RASTER_FORMAT_PNG));
  EXPECT_STREQ(image.GetLastError(), "Unable to load resource!");
}

}  // namespace
