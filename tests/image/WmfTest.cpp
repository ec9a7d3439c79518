// Windows metafiles: a file that Inkscape exported plays to libwmf's own
// rendering (wmf2gd) within a small tolerance; headers that make no picture
// are refused.
#include "ReferencePicture.h"

#include "RasterImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using imagetest::FixturePath;
using imagetest::Reference;

TEST(WmfDecode, InkscapeDrawingPlaysLikeWmf2gd) {
  imagetest::ScratchDir dir;
  std::string path = FixturePath("inkscape-shapes.wmf").string();
  CRasterImage image(path.c_str(), RASTER_FORMAT_WMF);
  ASSERT_TRUE(image.IsValid()) << image.GetLastError();
  // 2000 x 1250 units at 1200 a inch, played at 96 dots an inch.
  EXPECT_EQ(image.GetWidth(), 160);
  EXPECT_EQ(image.GetHeight(), 100);
  EXPECT_EQ(image.GetBpp(), 24u);

  std::string png = (dir / "gd.png").string();
  imagetest::ReferencePicture gd =
      Reference("wmf2gd --maxwidth=160 --maxheight=100 --maxsize -o '" + png + "' '" + path +
                "' >/dev/null 2>&1 && pngtopam -mix -background=white '" + png + "'");
  ASSERT_EQ(gd.width, 160);
  ASSERT_EQ(gd.height, 100);
  // Edges may fall a pixel apart (the two scale the drawing differently), so
  // a pixel counts as the same when it matches one in its 3 x 3 neighbourhood.
  long far = 0;
  double total = 0;
  for (long y = 0; y < gd.height; ++y) {
    for (long x = 0; x < gd.width; ++x) {
      RgbQuad ours = imagetest::ShownColor(image, x, y);
      int best = 1 << 30;
      for (long dy = -1; dy <= 1; ++dy) {
        for (long dx = -1; dx <= 1; ++dx) {
          long rx = x + dx, ry = y + dy;
          if (rx < 0 || ry < 0 || rx >= gd.width || ry >= gd.height) continue;
          int d = std::abs(static_cast<int>(gd.Sample(rx, ry, 0)) - ours.red) +
                  std::abs(static_cast<int>(gd.Sample(rx, ry, 1)) - ours.green) +
                  std::abs(static_cast<int>(gd.Sample(rx, ry, 2)) - ours.blue);
          best = std::min(best, d);
        }
      }
      total += best;
      if (best > 60) ++far;
    }
  }
  EXPECT_LT(far, gd.width * gd.height / 100) << "pixels far from libwmf's rendering";
  EXPECT_LT(total / (gd.width * gd.height), 4.0) << "mean difference";
  // The drawing's own colours where it has them: inside the blue rectangle, the red ellipse.
  EXPECT_EQ(CRasterImage::RGBQUADtoRGB(imagetest::ShownColor(image, 40, 30)), MakeColorRef(0x20, 0x60, 0xC0));
  EXPECT_EQ(CRasterImage::RGBQUADtoRGB(imagetest::ShownColor(image, 110, 30)), MakeColorRef(0xE0, 0x30, 0x20));
  EXPECT_EQ(CRasterImage::RGBQUADtoRGB(imagetest::ShownColor(image, 155, 5)), MakeColorRef(255, 255, 255));
}

// A placeable header with its checksum, and a metafile header of nine words.
std::vector<std::uint8_t> Placeable(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom,
                                    std::uint16_t unitsPerInch, const std::vector<std::uint16_t>& records = {}) {
  std::vector<std::uint16_t> words = {0xCDD7, 0x9AC6, 0,
                                      static_cast<std::uint16_t>(left), static_cast<std::uint16_t>(top),
                                      static_cast<std::uint16_t>(right), static_cast<std::uint16_t>(bottom),
                                      unitsPerInch, 0, 0};
  std::uint16_t sum = 0;
  for (std::uint16_t w : words) sum ^= w;
  words.push_back(sum);
  // Metafile header: disk file, 9 words, version 3, size, two objects; the
  // records, then the end record.
  for (std::uint16_t w : {2, 9, 0x300, 12, 0, 2, 3, 0, 0}) words.push_back(w);
  words.insert(words.end(), records.begin(), records.end());
  for (std::uint16_t w : {3, 0, 0}) words.push_back(w);
  std::vector<std::uint8_t> bytes;
  for (std::uint16_t w : words) {
    bytes.push_back(static_cast<std::uint8_t>(w & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(w >> 8));
  }
  return bytes;
}

TEST(WmfDecode, HeadersThatMakeNoPicture) {
  std::vector<std::uint8_t> inkscape = imagetest::ReadFileBytes(FixturePath("inkscape-shapes.wmf"));
  std::vector<std::uint8_t> badChecksum = inkscape;
  badChecksum[20] ^= 1;
  // An enhanced metafile header: record type 1, then " EMF" at offset 40.
  std::vector<std::uint8_t> emf(108, 0);
  emf[0] = 1;
  emf[4] = 108;
  emf[40] = ' ';
  emf[41] = 'E';
  emf[42] = 'M';
  emf[43] = 'F';
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* error;
  };
  const Case cases[] = {
      {"units of 0", Placeable(0, 0, 1000, 1000, 0), "corrupted WMF"},
      {"box turned inside out", Placeable(1000, 0, 0, 1000, 1440), "corrupted WMF"},
      {"box of 65534 pixels", Placeable(-32767, 0, 32767, 100, 96), "WMF too large"},
      {"box without width", Placeable(100, 0, 100, 1000, 1440), "empty WMF"},
      {"checksum wrong", badChecksum, "corrupted WMF"},
      {"enhanced metafile", emf, "corrupted WMF"},
      {"nothing", {}, "corrupted WMF"},
      // A brush is created (entry 0) and deleted, a pen takes its entry, and a
      // rectangle is drawn: libwmf would read the pen as the brush it still draws with.
      // clang-format off
      {"brush replaced by a pen",
       Placeable(0, 0, 1440, 1440, 1440,
                 {7, 0, 0x02FC, 0, 0x00FF, 0, 0,        // CreateBrushIndirect: solid red
                  4, 0, 0x01F0, 0,                      // DeleteObject 0
                  8, 0, 0x02FA, 0, 5, 0, 0, 0,          // CreatePenIndirect
                  7, 0, 0x041B, 100, 100, 10, 10}),     // Rectangle
       "corrupted WMF"},
      // clang-format on
      {"record past the end", std::vector<std::uint8_t>(inkscape.begin(), inkscape.end() - 10), "corrupted WMF"},
      {"cut after the header", std::vector<std::uint8_t>(inkscape.begin(), inkscape.begin() + 40), "corrupted WMF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CRasterImage image;
    EXPECT_FALSE(image.Decode(c.bytes.data(), c.bytes.size(), RASTER_FORMAT_WMF));
    EXPECT_STREQ(image.GetLastError(), c.error);
  }
}

TEST(WmfDecode, AnEmptyButWellFormedMetafileIsWhite) {
  std::vector<std::uint8_t> bytes = Placeable(0, 0, 1440, 720, 1440);
  // A header whose largest record claims 3.5 GB: libwmf would allocate it;
  // the records say 3 words.
  std::vector<std::uint8_t> claims = bytes;
  claims[22 + 12] = 0;
  claims[22 + 13] = 0;
  claims[22 + 14] = 0;
  claims[22 + 15] = 0xE0;
  for (const auto& file : {bytes, claims}) {
    CRasterImage image(file.data(), file.size(), RASTER_FORMAT_WMF);
    ASSERT_TRUE(image.IsValid()) << image.GetLastError();
    EXPECT_EQ(image.GetWidth(), 96);
    EXPECT_EQ(image.GetHeight(), 48);
    EXPECT_EQ(CRasterImage::RGBQUADtoRGB(image.GetPixelColor(10, 10)), MakeColorRef(255, 255, 255));
  }
}

// Metafiles of a few bytes that ask for seconds of work: a picture beyond the
// area that plays in a fraction of a second, or drawing that covers the
// picture again and again. A mixed drawing at the largest size still plays.
TEST(WmfDecode, MetafilesThatAskForTooMuchWorkAreRefused) {
  const std::vector<std::uint16_t> solidBrush = {7, 0, 0x02FC, 0, 0x00FF, 0, 0, 4, 0, 0x012D, 0};
  auto repeated = [](std::vector<std::uint16_t> head, const std::vector<std::uint16_t>& record, int times) {
    for (int i = 0; i < times; ++i) head.insert(head.end(), record.begin(), record.end());
    return head;
  };
  // Rectangle and Ellipse take bottom, right, top, left.
  const std::vector<std::uint16_t> fullRectangle = {7, 0, 0x041B, 4096, 4096, 0, 0};
  const std::vector<std::uint16_t> thickPen = {8, 0, 0x02FA, 0, 400, 0, 0, 0};
  const std::vector<std::uint16_t> line = {5, 0, 0x0214, 0, 0, 5, 0, 0x0213, 4095, 4095};  // MoveTo, LineTo
  std::vector<std::uint16_t> mixed = solidBrush;
  // clang-format off
  mixed.insert(mixed.end(), {7, 0, 0x041B, 2048, 2048, 512, 512,                         // Rectangle
                             7, 0, 0x0418, 3584, 3584, 1365, 1365,                       // Ellipse
                             8, 0, 0x02FA, 0, 64, 0, 0, 0x80,                            // a 64-pixel pen
                             12, 0, 0x0325, 4, 0, 0, 4095, 2048, 2048, 4095, 0, 4095});  // Polyline
  // clang-format on
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* error;  // null: it plays
  };
  const Case cases[] = {
      {"4968 x 5400 from 46 bytes", Placeable(0, 0, 4968, 5400, 96), "WMF too large"},
      {"8192 x 2049", Placeable(0, 0, 8192, 2049, 96), "WMF too large"},
      {"4096 x 4096 filled 40 times", Placeable(0, 0, 4096, 4096, 96, repeated(solidBrush, fullRectangle, 40)),
       "WMF too complex"},
      {"a 400-pixel pen across 4096 x 4096, 20 times", Placeable(0, 0, 4096, 4096, 96, repeated(thickPen, line, 20)),
       "WMF too complex"},
      {"a mixed drawing at 4096 x 4096", Placeable(0, 0, 4096, 4096, 96, mixed), nullptr},
      {"8192 x 2048, empty", Placeable(0, 0, 8192, 2048, 96), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CRasterImage image;
    bool played = image.Decode(c.bytes.data(), c.bytes.size(), RASTER_FORMAT_WMF);
    if (c.error == nullptr) {
      EXPECT_TRUE(played) << image.GetLastError();
    } else {
      EXPECT_FALSE(played);
      EXPECT_STREQ(image.GetLastError(), c.error);
    }
  }
}

TEST(WmfDecode, TheEscapeStopsPlaying) {
  std::vector<std::uint8_t> bytes =
      Placeable(0, 0, 1440, 1440, 1440, {7, 0, 0x041B, 1000, 1000, 100, 100});  // Rectangle
  CRasterImage image;
  image.SetEscape(1);
  EXPECT_FALSE(image.Decode(bytes.data(), bytes.size(), RASTER_FORMAT_WMF));
  EXPECT_STREQ(image.GetLastError(), "Cancelled");
}

TEST(WmfDecode, ABrushSelectedByItsEntryFills) {
  std::vector<std::uint8_t> bytes = Placeable(0, 0, 1440, 1440, 1440,
                                              {7, 0, 0x02FC, 0, 0x00FF, 0, 0,  // CreateBrushIndirect: solid red
                                               4, 0, 0x012D, 0,                // SelectObject 0
                                               7, 0, 0x041B, 1000, 1000, 100, 100});  // Rectangle
  CRasterImage image(bytes.data(), bytes.size(), RASTER_FORMAT_WMF);
  ASSERT_TRUE(image.IsValid()) << image.GetLastError();
  EXPECT_EQ(CRasterImage::RGBQUADtoRGB(imagetest::ShownColor(image, 48, 48)), MakeColorRef(255, 0, 0));
}

}  // namespace
