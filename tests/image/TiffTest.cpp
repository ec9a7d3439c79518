// TIFF: files made with tiffcp (every compression, a palette, 16-bit grey,
// two pages) decode to tiff2rgba's pixels; our own files carry the expected
// tags (tiffdump) and read back exactly in tifftopnm; broken files fail with
// their texts.
#include "ReferencePicture.h"

#include "MemStream.h"
#include "RasterImage.h"
#include "RasterTIF.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using imagetest::ExpectSamePixels;
using imagetest::FixturePath;
using imagetest::Reference;

// tiff2rgba's picture of one page, as netpbm prints it.
imagetest::ReferencePicture Tiff2Rgba(const std::string& path, long page, const imagetest::ScratchDir& dir) {
  // tifftopnm shows the first page of tiff2rgba's output; a later page is cut
  // out first (tiffcp decodes and encodes again: lossless files only).
  std::string single = path;
  // Stays empty for page 0, so the command then starts directly with tiff2rgba on the original
  // file.
  std::string cut;
  if (page > 0) {
    single = (dir / "page.tif").string();
    // The number after the comma picks the page for tiffcp, counted from 0 as SetFrame does.
    cut = "tiffcp '" + path + "'," + std::to_string(page) + " '" + single + "' && ";
  }
  std::string rgba = (dir / "rgba.tif").string();
  // The steps are joined with &&, so a failure in any of them makes the command exit non-zero and
  // RunTool fail the test. The -n option drops the alpha channel, which leaves plain RGB for
  // tifftopnm.
  return Reference(cut + "tiff2rgba -n -c none '" + single + "' '" + rgba + "' && tifftopnm -quiet '" + rgba + "'");
}

// One page of a fixture, counted from 0, and the depth our decoder must give it.
struct TiffCase {
  const char* file;
  long page;
  unsigned bpp;
};

class TiffFromTiffcp : public ::testing::TestWithParam<TiffCase> {};

// The shared helper ExpectDecodesLike has no page number, so this test loads the picture itself.
TEST_P(TiffFromTiffcp, DecodesLikeTiff2rgba) {
  const TiffCase& c = GetParam();
  imagetest::ScratchDir dir;
  std::string path = FixturePath(c.file).string();
  CRasterImage image(RASTER_FORMAT_TIF);
  // The page has to be chosen before Load, which decodes just that one. This is why the image is
  // first made empty instead of being loaded by its constructor.
  image.SetFrame(c.page);
  ASSERT_TRUE(image.Load(path.c_str(), RASTER_FORMAT_TIF)) << image.GetLastError();
  EXPECT_EQ(image.GetBpp(), c.bpp);
  ExpectSamePixels(image, Tiff2Rgba(path, c.page, dir), false);
}

// The two pages of tiffcp-pages.tif expect different depths, 24 and 1, so decoding the wrong page
// fails on the depth before the pixels are compared.
INSTANTIATE_TEST_SUITE_P(Fixtures, TiffFromTiffcp,
                         ::testing::Values(TiffCase{"tiffcp-none.tif", 0, 24}, TiffCase{"tiffcp-packbits.tif", 0, 24},
                                           TiffCase{"tiffcp-lzw.tif", 0, 24}, TiffCase{"tiffcp-zip.tif", 0, 24},
                                           TiffCase{"tiffcp-jpeg.tif", 0, 24}, TiffCase{"tiffcp-g4.tif", 0, 1},
                                           TiffCase{"tiffcp-pal.tif", 0, 4},
                                           // 16 bits a sample: only the RGBA reader unpacks those
                                           TiffCase{"tiffcp-grey16.tif", 0, 24},
                                           TiffCase{"tiffcp-pages.tif", 0, 24}, TiffCase{"tiffcp-pages.tif", 1, 1}));

TEST(TiffDecode, PagesAreCountedAndAMissingPageFails) {
  CRasterImage image(RASTER_FORMAT_TIF);
  ASSERT_TRUE(image.Load(FixturePath("tiffcp-pages.tif").c_str(), RASTER_FORMAT_TIF));
  EXPECT_EQ(image.GetNumFrames(), 2);
  CRasterImage third(RASTER_FORMAT_TIF);
  // Frames count from 0, so 2 asks for a third page in a file of two.
  third.SetFrame(2);
  EXPECT_FALSE(third.Load(FixturePath("tiffcp-pages.tif").c_str(), RASTER_FORMAT_TIF));
  EXPECT_STREQ(third.GetLastError(), "Error: page not present in TIFF file");
  // The page count is filled in even when the load fails, so a caller can find out which pages it
  // may ask for.
  EXPECT_EQ(third.GetNumFrames(), 2);
}

TEST(TiffDecode, BrokenFilesFail) {
  std::vector<std::uint8_t> good = imagetest::ReadFileBytes(FixturePath("tiffcp-lzw.tif"));
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* error;
  };
  std::vector<Case> cases;
  // All four files in this list fail while being opened, before a page is decoded, and so share
  // one text. In the third, the directory offset is 0xFFFF = 65535 in a file of 8 bytes.
  cases.push_back({"not a TIFF", {'B', 'M', 0, 0, 0, 0, 0, 0}, "Error encountered while opening TIFF file"});
  cases.push_back({"empty", {}, "Error encountered while opening TIFF file"});
  // The header points at a directory beyond the end of the file.
  cases.push_back({"directory out of the file", {'I', 'I', 42, 0, 0xFF, 0xFF, 0, 0}, "Error encountered while opening TIFF file"});
  std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  // tiffcp writes the directory after the strips: cut in half, the file has none.
  cases.push_back({"cut in half", cut, "Error encountered while opening TIFF file"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CRasterImage image;
    EXPECT_FALSE(image.Decode(c.bytes.data(), c.bytes.size(), RASTER_FORMAT_TIF));
    EXPECT_STREQ(image.GetLastError(), c.error);
  }
  // Strips that are damaged: the directory is intact, the compressed data not.
  std::vector<std::uint8_t> damaged = good;
  // Starts after the 8-byte header, which holds the offset of the directory, and relies on the
  // strips reaching past byte 2000. A replacement fixture with less strip data would have its
  // directory overwritten and fail with the other text.
  for (std::size_t i = 8; i < 2000; ++i) damaged[i] = static_cast<std::uint8_t>(i * 7);
  CRasterImage image;
  EXPECT_FALSE(image.Decode(damaged.data(), damaged.size(), RASTER_FORMAT_TIF));
  // A different text from the cases above: the file opens, and the failure comes from decoding the
  // strips.
  EXPECT_STREQ(image.GetLastError(), "Corrupted TIFF file!");
}

TEST(TiffDecode, AnRgbaFileLoadsWithItsAlphaPlane) {
  CRasterImage image(FixturePath("im-png32.png").c_str(), RASTER_FORMAT_PNG);
  ASSERT_TRUE(image.HasAlpha());
  std::uint8_t* buffer = nullptr;
  long size = 0;
  // 24-bit pictures are stored with JPEG compression, so the highest quality keeps the alpha close
  // enough for the tolerance below.
  image.SetJpegQuality(100);
  ASSERT_TRUE(image.Encode(&buffer, &size, RASTER_FORMAT_TIF)) << image.GetLastError();
  CRasterImage back(buffer, static_cast<std::size_t>(size), RASTER_FORMAT_TIF);
  std::free(buffer);
  ASSERT_TRUE(back.IsValid()) << back.GetLastError();
  // Alpha lives in a plane of its own, so the depth stays 24 even though the file holds four
  // samples a pixel.
  EXPECT_EQ(back.GetBpp(), 24u);
  ASSERT_TRUE(back.HasAlpha());
  // JPEG keeps the alpha within a few levels.
  for (long y = 0; y < image.GetHeight(); y += 5) {
    for (long x = 0; x < image.GetWidth(); x += 5) {
      EXPECT_NEAR(back.AlphaGet(x, y), image.AlphaGet(x, y), 6) << x << "," << y;
    }
  }
}

// The tags tiffdump prints for a file, as one text.
std::string Tags(const std::string& path) {
  return imagetest::RunTool("tiffdump '" + path + "'");
}

// Checks the tags that the writer picks for each kind of picture, then the pixels as libtiff's own
// tools and netpbm see them. The tags are matched as pieces of tiffdump's text, spacing included.
TEST(TiffEncode, OurTiffCarriesItsTagsAndReadsBackInTifftopnm) {
  imagetest::ScratchDir dir;
  struct Case {
    const char* what;
    CRasterImage image;
    std::vector<std::string> tags;
    bool exact;  // JPEG is not: there our own decode is held against tifftopnm's
  };
  CRasterImage grey(64, 16, 8);
  grey.SetGrayPalette();
  // A ramp with many different levels. The cast wraps the largest sums: x = 63, y = 15 gives 267,
  // stored as 11.
  for (long x = 0; x < 64; ++x)
    for (long y = 0; y < 16; ++y) grey.SetPixelIndex(x, y, static_cast<std::uint8_t>(x * 4 + y));
  CRasterImage colour(FixturePath("im-v3-24.bmp").c_str(), RASTER_FORMAT_BMP);
  colour.SetJpegQuality(60);
  // Shows up in the file as the XResolution tag of 300 that the 24-bit case looks for.
  colour.SetXDPI(300);
  std::vector<Case> cases;
  // Compression 4 is CCITT Group 4, made for bilevel pictures. A file with a single picture has
  // SubFileType 0, unlike the pages of the multipage test.
  cases.push_back({"1 bit", CRasterImage(FixturePath("pbm-mono.bmp").c_str(), RASTER_FORMAT_BMP),
                   {"Compression (259) SHORT (3) 1<4>", "BitsPerSample (258) SHORT (3) 1<1>", "SubFileType (254) LONG (4) 1<0>"},
                   true});
  // A 4-bit colour map has 16 entries for each of three colours, 48 numbers. The expected text
  // stops at the bracket, which leaves the colours themselves open.
  cases.push_back({"4 bits", CRasterImage(FixturePath("im-v5-pal4.bmp").c_str(), RASTER_FORMAT_BMP),
                   {"Compression (259) SHORT (3) 1<1>", "Photometric (262) SHORT (3) 1<3>", "Colormap (320) SHORT (3) 48<"},
                   true});
  cases.push_back({"8-bit palette", CRasterImage(FixturePath("im-pal8.bmp").c_str(), RASTER_FORMAT_BMP),
                   {"Compression (259) SHORT (3) 1<32773>", "Photometric (262) SHORT (3) 1<3>"}, true});
  // A grey palette is stored as Photometric 1, where 0 is black, while other palettes use 3 with a
  // colour map. 32773 is PackBits, which is lossless, so the pixels can be compared exactly.
  cases.push_back({"8-bit grey", grey, {"Compression (259) SHORT (3) 1<32773>", "Photometric (262) SHORT (3) 1<1>"}, true});
  // Compression 7 is JPEG. It codes blocks of 8 x 8 pixels, and strips of 8 rows hold whole
  // blocks.
  cases.push_back({"24 bits", colour,
                   {"Compression (259) SHORT (3) 1<7>", "RowsPerStrip (278) SHORT (3) 1<8>", "PlanarConfig (284) SHORT (3) 1<1>",
                    "XResolution (282) RATIONAL (5) 1<300>", "ResolutionUnit (296) SHORT (3) 1<2>", "Orientation (274) SHORT (3) 1<1>"},
                   false});
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = (dir / "out.tif").string();
    ASSERT_TRUE(c.image.Save(path.c_str(), RASTER_FORMAT_TIF)) << c.image.GetLastError();
    std::string tags = Tags(path);
    for (const std::string& tag : c.tags) EXPECT_NE(tags.find(tag), std::string::npos) << tag << "\n" << tags;
    CRasterImage back(path.c_str(), RASTER_FORMAT_TIF);
    ASSERT_TRUE(back.IsValid()) << back.GetLastError();
    imagetest::ReferencePicture netpbm = Reference("tifftopnm -quiet '" + path + "'");
    // For lossless cases the source itself must match the tool's reading. After JPEG the source no
    // longer can, so our decoder and tifftopnm are compared on the same file.
    ExpectSamePixels(c.exact ? c.image : back, netpbm, false);
    if (c.exact) {
      EXPECT_EQ(back.GetBpp(), c.image.GetBpp());
    }
  }
}

// Encodes one picture at two qualities. A writer that ignored the setting would give equal sizes,
// which the strict comparison rejects.
TEST(TiffEncode, JpegQualityFollowsTheImage) {
  CRasterImage image(FixturePath("im-v3-24.bmp").c_str(), RASTER_FORMAT_BMP);
  std::uint8_t* low = nullptr;
  std::uint8_t* high = nullptr;
  long lowSize = 0, highSize = 0;
  image.SetJpegQuality(20);
  ASSERT_TRUE(image.Encode(&low, &lowSize, RASTER_FORMAT_TIF));
  image.SetJpegQuality(95);
  ASSERT_TRUE(image.Encode(&high, &highSize, RASTER_FORMAT_TIF));
  EXPECT_LT(lowSize, highSize);
  std::free(low);
  std::free(high);
}

TEST(TiffEncode, MultipageFileOfThreePages) {
  imagetest::ScratchDir dir;
  CRasterImage mono(FixturePath("pbm-mono.bmp").c_str(), RASTER_FORMAT_BMP);
  CRasterImage pal(FixturePath("im-pal8.bmp").c_str(), RASTER_FORMAT_BMP);
  CRasterImage pal4(FixturePath("im-v5-pal4.bmp").c_str(), RASTER_FORMAT_BMP);
  // The list points at images that the test keeps owning. The image that Encode is called on is
  // also the first page, and it is the one that carries the error text.
  CRasterImage* pages[3] = {&mono, &pal, &pal4};
  std::string path = (dir / "pages.tif").string();
  // A file opened for writing only: libtiff's read-back of the directory
  // before the next must not reach it.
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(mono.Encode(file, pages, 3, RASTER_FORMAT_TIF)) << mono.GetLastError();
  // Encode leaves the stream open for its caller. Closing it here writes out buffered data before
  // other programs read the file.
  std::fclose(file);

  std::string tags = Tags(path);
  // PageNumber counts from 0 and is followed by the total, while PageName counts from 1: the first
  // page is "0 3" and "Page 1". The length 7 is six characters and the closing zero.
  for (const char* tag : {"SubFileType (254) LONG (4) 1<2>", "PageNumber (297) SHORT (3) 2<0 3>",
                          "PageNumber (297) SHORT (3) 2<2 3>", "PageName (285) ASCII (2) 7<Page 1\\0>",
                          "PageName (285) ASCII (2) 7<Page 3\\0>"}) {
    EXPECT_NE(tags.find(tag), std::string::npos) << tag << "\n" << tags;
  }
  for (long page = 0; page < 3; ++page) {
    SCOPED_TRACE(page);
    CRasterImage back(RASTER_FORMAT_TIF);
    back.SetFrame(page);
    ASSERT_TRUE(back.Load(path.c_str(), RASTER_FORMAT_TIF)) << back.GetLastError();
    EXPECT_EQ(back.GetNumFrames(), 3);
    EXPECT_EQ(back.GetBpp(), pages[page]->GetBpp());
    // tiffcp copies one page into one.tif, replaced on each turn, since tifftopnm shows the first
    // page of a file. These pages are stored without loss, so the source images can be compared
    // directly.
    ExpectSamePixels(*pages[page], imagetest::ParseNetpbm(imagetest::RunTool(
                                       "tiffcp '" + path + "'," + std::to_string(page) + " '" + (dir / "one.tif").string() +
                                       "' && tifftopnm -quiet '" + (dir / "one.tif").string() + "'")),
                     false);
  }

  CRasterImage image;
  CMemStream stream;
  ASSERT_TRUE(stream.Open());
  EXPECT_FALSE(image.Encode(&stream, static_cast<CRasterImage**>(nullptr), 0, RASTER_FORMAT_TIF));
  EXPECT_STREQ(image.GetLastError(), "multipage TIFF, no images!");
  // A valid first page does not make up for a null one after it; the call fails as a whole, with a
  // text that differs from the one for an empty list.
  CRasterImage* gap[2] = {&mono, nullptr};
  EXPECT_FALSE(image.Encode(&stream, gap, 2, RASTER_FORMAT_TIF));
  EXPECT_STREQ(image.GetLastError(), "Bad image pointer");
}

}  // namespace
