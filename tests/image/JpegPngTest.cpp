// JPEG and PNG bindings: files from cjpeg, ImageMagick and libpng decode to the
// pixels of djpeg and pngtopam; our own output decodes in those tools; broken
// and cut files fail (or, for JPEG, end early) with the libraries' messages.
#include "ReferencePicture.h"

#include "ChildMemory.h"
#include "MemStream.h"
#include "RasterImage.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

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
  // With -alphapam pngtopam puts colour and transparency into one picture, so a single reference
  // covers both.
  imagetest::ExpectDecodesLike(GetParam(), RASTER_FORMAT_PNG, "pngtopam -alphapam", true);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PngFromOtherEncoders,
                         ::testing::Values(FixtureCase{"libpng-pngtest.png", 24, true},  // interlaced
                                           FixtureCase{"im-png8.png", 8, false},         // palette + tRNS
                                           FixtureCase{"im-png24.png", 24, false},
                                           FixtureCase{"im-png32.png", 24, true},
                                           FixtureCase{"im-png48.png", 24, false},
                                           FixtureCase{"pbm-grey2.png", 4, false},
                                           FixtureCase{"pbm-interlaced24.png", 24, false},
                                           FixtureCase{"pbm-grey2-interlaced.png", 4, false}));

TEST(JpegDecode, DensityInCentimetresBecomesDotsPerInch) {
  CRasterImage image(FixturePath("im-dpcm100.jpg").c_str(), RASTER_FORMAT_JPG);
  // 100 dots per centimetre times 2.54 centimetres per inch gives 254.
  EXPECT_EQ(image.GetXDPI(), 254);
  EXPECT_EQ(image.GetYDPI(), 254);
}

TEST(JpegDecode, EmptyInputFails) {
  // Opened but never written to, so the very first read finds nothing. The message expected below
  // is libjpeg's own text.
  CMemStream empty;
  ASSERT_TRUE(empty.Open());
  CRasterImage image;
  EXPECT_FALSE(image.Decode(&empty, RASTER_FORMAT_JPG));
  EXPECT_STREQ(image.GetLastError(), "Empty input file");
}

TEST(JpegDecode, AFileCutInItsScanDataStillDecodes) {
  std::vector<std::uint8_t> bytes = imagetest::ReadFileBytes(FixturePath("cjpeg-baseline.jpg"));
  // Two thirds of the file keeps the headers whole and ends within the compressed pixels. The
  // decode must succeed and report the full width from the header, however many rows are missing.
  bytes.resize(bytes.size() * 2 / 3);
  CRasterImage image;
  EXPECT_TRUE(image.Decode(bytes.data(), bytes.size(), RASTER_FORMAT_JPG)) << image.GetLastError();
  EXPECT_EQ(image.GetWidth(), 70);
}

TEST(JpegDecode, BrokenHeadersFailWithLibjpegsMessage) {
  std::vector<std::uint8_t> bytes = imagetest::ReadFileBytes(FixturePath("cjpeg-baseline.jpg"));
  std::vector<std::uint8_t> notJpeg = {'B', 'M', 1, 2, 3};
  // Thirty bytes are too few for even one quantization table of 64 entries, so the header ends
  // before a scan can begin. The other file fails at once, as it lacks the start-of-image marker.
  std::vector<std::uint8_t> cutHeader(bytes.begin(), bytes.begin() + 30);
  for (const auto& broken : {notJpeg, cutHeader}) {
    CRasterImage image;
    EXPECT_FALSE(image.Decode(broken.data(), broken.size(), RASTER_FORMAT_JPG));
    EXPECT_STRNE(image.GetLastError(), "");
  }
}

// Each scan of a progressive file is worked over the whole picture; a file of
// a few kilobytes could ask for thousands of them.
TEST(JpegDecode, AProgressiveFileOfTooManyScansIsRefused) {
  std::vector<std::uint8_t> bytes = imagetest::ReadFileBytes(FixturePath("cjpeg-progressive.jpg"));
  // The last scan: from its start-of-scan marker to the end-of-image marker.
  std::size_t lastScan = 0;
  // Keeps the position of the last FF DA. Compressed data cannot imitate it, because JPEG follows
  // an FF byte there with a zero or a restart marker.
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
    if (bytes[i] == 0xFF && bytes[i + 1] == 0xDA) lastScan = i;
  }
  ASSERT_GT(lastScan, 0u);
  // The last two bytes are the end-of-image marker. They are left out of both the copied scan and
  // the base file, since a decoder would stop at the first one, and are put back once after all
  // the copies.
  const std::vector<std::uint8_t> scan(bytes.begin() + static_cast<long>(lastScan), bytes.end() - 2);
  // The file's own scans come on top of these, so 100 stays below the limit of 500 and 600 is
  // above it.
  for (int scans : {100, 600}) {
    SCOPED_TRACE(scans);
    std::vector<std::uint8_t> repeated(bytes.begin(), bytes.end() - 2);
    for (int i = 0; i < scans; ++i) repeated.insert(repeated.end(), scan.begin(), scan.end());
    repeated.insert(repeated.end(), {0xFF, 0xD9});
    CRasterImage image;
    bool loaded = image.Decode(repeated.data(), repeated.size(), RASTER_FORMAT_JPG);
    EXPECT_EQ(loaded, scans < 500) << image.GetLastError();
    if (!loaded) {
      EXPECT_STREQ(image.GetLastError(), "JPEG has more than 500 scans");
    }
  }
}

// A 64 x 48 picture of soft gradients as libjpeg writes it with these
// sampling factors (luma first, then each chroma component; no more than ten
// blocks in all, which libjpeg ends the process for); CMYK with four.
std::vector<std::uint8_t> EncodedJpeg(std::vector<std::pair<int, int>> sampling, bool progressive, bool cmyk = false) {
  jpeg_compress_struct cinfo{};
  // libjpeg's standard error handler exits the process on an error, so bad arguments here would
  // end the whole test program and not just fail one test.
  jpeg_error_mgr errors{};
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  // With a null pointer and size zero, jpeg_mem_dest allocates the output itself and may replace
  // it as it grows. The final address and size are set when compression finishes, and the buffer
  // is then ours to free.
  unsigned char* bytes = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &bytes, &size);
  cinfo.image_width = 64;
  cinfo.image_height = 48;
  cinfo.input_components = cmyk ? 4 : 3;
  cinfo.in_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  // The defaults depend on the input colour space, so that is set first. They also overwrite the
  // sampling factors, as jpeg_set_colorspace does, so the factors from the caller have to come
  // after both calls.
  jpeg_set_defaults(&cinfo);
  // libjpeg would store CMYK input as it is; YCCK turns three of the four components into luma and
  // chroma.
  if (cmyk) jpeg_set_colorspace(&cinfo, JCS_YCCK);
  // The list must not be longer than the number of components, 3 or 4. A shorter list leaves
  // libjpeg's defaults in the rest.
  for (std::size_t c = 0; c < sampling.size(); ++c) {
    cinfo.comp_info[c].h_samp_factor = sampling[c].first;
    cinfo.comp_info[c].v_samp_factor = sampling[c].second;
  }
  // The scan script is built from the components, so the colour space must be final by now.
  if (progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  // Wide enough for four components; with RGB input libjpeg reads just the first 192 samples.
  std::vector<JSAMPLE> row(64 * 4);
  while (cinfo.next_scanline < cinfo.image_height) {
    for (unsigned x = 0; x < row.size(); ++x) row[x] = static_cast<JSAMPLE>(x * 3 + cinfo.next_scanline * 5);
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  // Finishing flushes the last bytes and sets the pointer and size, so the copy must wait for it.
  // Destroying the compressor does not free the output buffer.
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::vector<std::uint8_t> jpeg(bytes, bytes + size);
  std::free(bytes);
  return jpeg;
}

bool WholeDecodeTakes(const std::vector<std::uint8_t>& bytes) {
  CRasterImage image;
  return image.Decode(bytes.data(), bytes.size(), RASTER_FORMAT_JPG) && image.IsValid();
}

// The check that keeps no picture takes and refuses the very files the whole
// decode does: files of every sampling, progressive or not, grey and CMYK,
// whole and damaged at random (bytes changed, mostly among the headers; cut
// short; a piece repeated).
TEST(JpegDecode, TheCheckWithoutAPictureTakesWhatTheWholeDecodeTakes) {
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;
  for (const char* fixture : {"cjpeg-baseline.jpg", "cjpeg-grey.jpg", "cjpeg-progressive.jpg", "im-dpcm100.jpg"})
    files.emplace_back(fixture, imagetest::ReadFileBytes(FixturePath(fixture)));
  // Luma comes first, then the two chroma components. The products of the factors add up to the
  // blocks in one unit: the finer chroma makes 1 + 4 + 4 = 9, still within libjpeg's ten.
  const std::vector<std::pair<std::string, std::vector<std::pair<int, int>>>> samplings = {
      {"4:4:4", {{1, 1}, {1, 1}, {1, 1}}},
      {"4:2:2", {{2, 1}, {1, 1}, {1, 1}}},
      {"4:2:0", {{2, 2}, {1, 1}, {1, 1}}},
      {"4:4:0", {{1, 2}, {1, 1}, {1, 1}}},
      {"chroma finer than luma", {{1, 1}, {2, 2}, {2, 2}}},
      {"3 x 1", {{3, 1}, {1, 1}, {1, 1}}},
      {"4 x 1", {{4, 1}, {2, 1}, {1, 1}}},
      {"each its own", {{2, 1}, {1, 2}, {1, 1}}}};
  for (const auto& [name, sampling] : samplings) {
    files.emplace_back(name, EncodedJpeg(sampling, false));
    files.emplace_back(name + " progressive", EncodedJpeg(sampling, true));
  }
  // The factors use exactly ten blocks: 4 + 1 + 1 + 4.
  files.emplace_back("CMYK", EncodedJpeg({{2, 2}, {1, 1}, {1, 1}, {2, 2}}, false, true));

  // A fixed seed makes the damage the same in each run, so the round number in a failure message
  // is enough to find the file again.
  std::mt19937 random(4242);
  int taken = 0, refused = 0;
  for (const auto& [name, whole] : files) {
    SCOPED_TRACE(name);
    // The undamaged file must decode first; otherwise two refusals would count as agreement.
    ASSERT_TRUE(WholeDecodeTakes(whole));
    EXPECT_TRUE(CRasterImage::Decodes(whole.data(), whole.size(), RASTER_FORMAT_JPG));
    for (int round = 0; round < 300; ++round) {
      std::vector<std::uint8_t> damaged = whole;
      // Picks an index below both the given bound and the file's size. The file must not be empty,
      // or the subtraction would wrap around; that holds because each round starts from a new copy
      // of the whole file and calls this before shortening it.
      const auto at = [&](std::size_t within) {
        return std::uniform_int_distribution<std::size_t>(0, std::min(within, damaged.size()) - 1)(random);
      };
      switch (round % 3) {
        case 0:
          // Changes one to four bytes, in odd rounds within the first 700, where the headers are:
          // round 3 changes four bytes there, round 6 three bytes anywhere.
          for (int n = 1 + round % 4; n > 0; --n) damaged[at(round % 2 ? 700 : damaged.size())] = random() & 0xFF;
          break;
        // The new length is always smaller than the old one and may be zero, so empty input is
        // covered too.
        case 1: damaged.resize(at(damaged.size())); break;
        default: {
          // The piece is at most 199 bytes long and is clipped at the end of the file. A length of
          // zero leaves the file whole, which is a valid round as well.
          const std::size_t from = at(damaged.size()), length = at(200);
          const std::vector<std::uint8_t> piece(
              damaged.begin() + static_cast<long>(from),
              damaged.begin() + static_cast<long>(std::min(from + length, damaged.size())));
          // The piece was copied out first because a vector must not be given a range of itself to
          // insert.
          damaged.insert(damaged.begin() + static_cast<long>(at(damaged.size())), piece.begin(), piece.end());
        }
      }
      const bool expected = WholeDecodeTakes(damaged);
      // What counts is that the two agree, not which answer they give: damage may well leave a
      // file that still decodes.
      ASSERT_EQ(CRasterImage::Decodes(damaged.data(), damaged.size(), RASTER_FORMAT_JPG), expected)
          << "round " << round;
      ++(expected ? taken : refused);
    }
  }
  // The 21 files make 6300 damaged ones. These two bounds ensure that both answers occur often;
  // with nearly all files refused, a check that refuses everything would almost pass.
  EXPECT_GT(taken, 1000);
  EXPECT_GT(refused, 1000);
}

// Above the caller's pixel limit a JPEG is made at 1/2, 1/4 or 1/8 of its
// size, the largest that fits, while it is decoded: it looks like the whole
// picture made smaller, in every sampling. Beyond an eighth it is refused, by
// the check as by the decode.
TEST(JpegDecode, AboveThePixelLimitThePictureIsMadeSmallerWhileDecoded) {
  struct Sampling {
    const char* what;
    std::vector<std::pair<int, int>> factors;
    bool progressive;
  };
  const Sampling samplings[] = {{"4:2:0", {{2, 2}, {1, 1}, {1, 1}}, false},
                                {"4:4:4 progressive", {{1, 1}, {1, 1}, {1, 1}}, true},
                                {"3 x 1", {{3, 1}, {1, 1}, {1, 1}}, false}};
  // The 64 x 48 picture: whole, then each size whose limit is one pixel short of the size above.
  struct Step {
    std::uint64_t limit;
    long width, height;  // 0: refused
  };
  // The limit counts pixels and is inclusive. 3072 keeps the picture whole and 3071 halves it to
  // 32 x 24 = 768; 767 gives 16 x 12 = 192 and 191 gives 8 x 6 = 48. A limit of 48 still fits that
  // eighth, and 47 leaves no size to try.
  const Step steps[] = {{64 * 48, 64, 48},   {64 * 48 - 1, 32, 24}, {32 * 24 - 1, 16, 12},
                        {16 * 12 - 1, 8, 6}, {8 * 6, 8, 6},         {8 * 6 - 1, 0, 0}};
  for (const Sampling& sampling : samplings) {
    const std::vector<std::uint8_t> file = EncodedJpeg(sampling.factors, sampling.progressive);
    CRasterImage whole;
    ASSERT_TRUE(whole.Decode(file.data(), file.size(), RASTER_FORMAT_JPG));
    for (const Step& step : steps) {
      SCOPED_TRACE(testing::Message() << sampling.what << ", limit " << step.limit);
      CRasterImage picture;
      picture.SetPixelLimit(step.limit);
      const bool decoded = picture.Decode(file.data(), file.size(), RASTER_FORMAT_JPG);
      // The check has no image to keep a limit in, so it takes the limit as an argument; its
      // answer must match the decode's at each step.
      EXPECT_EQ(CRasterImage::Decodes(file.data(), file.size(), RASTER_FORMAT_JPG, step.limit), decoded);
      if (step.width == 0) {
        EXPECT_FALSE(decoded);
        // This flag tells a picture refused for its size from a damaged file, for which decoding
        // also returns false.
        EXPECT_TRUE(picture.RefusedForSize());
        EXPECT_STREQ(picture.GetLastError(), "Picture too large");
        continue;
      }
      ASSERT_TRUE(decoded) << picture.GetLastError();
      EXPECT_FALSE(picture.RefusedForSize());
      ASSERT_EQ(picture.GetWidth(), step.width);
      ASSERT_EQ(picture.GetHeight(), step.height);
      CRasterImage smaller(whole, true, false, false);
      ASSERT_TRUE(smaller.Resample(step.width, step.height, 0));
      // The largest difference in one colour channel over all pixels. The two ways of shrinking
      // round and average differently, so equality cannot be asked for, but a shifted or garbled
      // picture would go well beyond 48 of 255.
      long worst = 0;
      for (long y = 0; y < step.height; ++y) {
        for (long x = 0; x < step.width; ++x) {
          const RgbQuad a = picture.GetPixelColor(x, y), b = smaller.GetPixelColor(x, y);
          worst = std::max({worst, std::labs(long{a.red} - b.red), std::labs(long{a.green} - b.green),
                            std::labs(long{a.blue} - b.blue)});
        }
      }
      EXPECT_LT(worst, 48) << "the picture made smaller";
    }
  }
}

TEST(JpegEncode, OnlyTrueColourAndGreyCanBeSaved) {
  CRasterImage palette(8, 8, 8);
  // A coloured palette is what makes this one fail; the next test saves an 8-bit picture with a
  // grey palette.
  palette.SetStdPalette();
  std::uint8_t* buffer = nullptr;
  long size = 0;
  EXPECT_FALSE(palette.Encode(&buffer, &size, RASTER_FORMAT_JPG));
  EXPECT_STREQ(palette.GetLastError(), "JPEG can save only RGB or GreyScale images");
  CRasterImage four(8, 8, 4);
  EXPECT_FALSE(four.Encode(&buffer, &size, RASTER_FORMAT_JPG));
  // A refused encode must leave the pointer as it was, so the caller has nothing to free.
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
    // Each picture gets its own name, so that the grey file is still there for the density check
    // after the loop.
    std::string path = (dir / (image == &grey ? "grey.jpg" : "colour.jpg")).string();
    ASSERT_TRUE(image->Save(path.c_str(), RASTER_FORMAT_JPG)) << image->GetLastError();
    // djpeg decodes what we wrote exactly as we decode it ourselves.
    CRasterImage back(path.c_str(), RASTER_FORMAT_JPG);
    // JPEG loses detail, so the comparison is with our own decode of the file and not with the
    // picture that was saved.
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
  // The quality belongs to the image and is read at each Encode, so one picture can be written
  // twice with different settings.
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
  // A 2-bit value v stands for the level v * 0x55, so 2 becomes 0xAA and 3 becomes full white.
  const std::uint8_t levels[4] = {0x00, 0x55, 0xAA, 0xFF};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(image.GetPaletteColor(i).red, levels[i]);
}

TEST(PngDecode, CutAndCorruptFilesFail) {
  std::vector<std::uint8_t> bytes = imagetest::ReadFileBytes(FixturePath("im-png24.png"));
  std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2));
  // The image starts with a good picture 13 pixels wide, so the width check below can tell whether
  // the failed decode touched it.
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

// PNG files put together chunk by chunk, with a length field that may claim
// more than the chunk holds.
class PngBuilder {
 public:
  PngBuilder() { bytes_ = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}; }

  PngBuilder& Chunk(const char* type, const std::vector<std::uint8_t>& data,
                    std::optional<std::uint32_t> declaredLength = std::nullopt) {
    // A false length goes into the length field alone; the data and its CRC stay true to what is
    // really there. A reader that trusts the field will look for bytes beyond the end of the
    // chunk.
    Put32(declaredLength.value_or(static_cast<std::uint32_t>(data.size())));
    std::vector<std::uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    bytes_.insert(bytes_.end(), typed.begin(), typed.end());
    // A PNG chunk's CRC covers the type and the data but not the length, which is why the two are
    // joined before the sum is taken.
    Put32(static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
    return *this;
  }
  // An 8-bit RGB header.
  PngBuilder& Header(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> data;
    for (std::uint32_t value : {width, height}) {
      // PNG numbers are written high byte first: 65535 becomes 00 00 FF FF.
      for (int shift = 24; shift >= 0; shift -= 8) data.push_back(static_cast<std::uint8_t>(value >> shift));
    }
    // Bit depth 8, colour type 2 (RGB), then compression, filter and interlace methods, all 0.
    data.insert(data.end(), {8, 2, 0, 0, 0});
    return Chunk("IHDR", data);
  }
  // Grey rows (each after its filter byte 0) of an RGB picture of that size, and the end.
  PngBuilder& PixelsAndEnd(std::uint32_t width, std::uint32_t height) {
    // The size is separate from the one given to Header, so a header can claim a huge picture over
    // a few real rows. For 4 x 4 this makes four rows of 1 + 12 bytes.
    std::vector<std::uint8_t> rows;
    for (std::uint32_t y = 0; y < height; ++y) {
      rows.push_back(0);
      rows.insert(rows.end(), width * 3, 0x80);
    }
    return Chunk("IDAT", Deflate(rows)).Chunk("IEND", {});
  }
  static std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& raw) {
    // compressBound gives the worst-case size, so compress2 cannot run out of room. The size
    // variable goes in as the capacity and comes back as the length used, to which the vector is
    // then cut.
    std::vector<std::uint8_t> packed(compressBound(static_cast<uLong>(raw.size())));
    uLongf size = static_cast<uLongf>(packed.size());
    compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9);
    packed.resize(size);
    return packed;
  }
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

 private:
  void Put32(std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes_.push_back(static_cast<std::uint8_t>(value >> shift));
  }
  std::vector<std::uint8_t> bytes_;
};

// Whatever a chunk's length or the header claims, reading a PNG takes no more
// memory than the picture it holds: chunks never read pass by, a picture above
// the image's cap is refused before any row is allocated.
TEST(PngDecode, LengthsAndSizesFromTheFileNeverTakeMoreMemoryThanThePicture) {
  std::vector<std::uint8_t> scale = {1};
  scale.resize(9000, '1');
  std::vector<std::uint8_t> bigText(6 << 20, 'x');
  // Eight characters take in the closing zero, which separates the keyword from the text in this
  // chunk.
  std::copy_n("Comment", 8, bigText.begin());
  // The keyword, its closing zero, and a second zero for the compression method; the packed text
  // follows.
  std::vector<std::uint8_t> bomb = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};
  std::vector<std::uint8_t> packed = PngBuilder::Deflate(std::vector<std::uint8_t>(256 << 20, 'z'));
  bomb.insert(bomb.end(), packed.begin(), packed.end());
  struct Case {
    const char* what;
    std::vector<std::uint8_t> file;
    const char* error;  // null: the picture loads
  };
  // The claimed 1.9 GB is below PNG's chunk limit of 2^31 - 1, so the number alone is no reason to
  // reject it. The two oversized headers fail differently: 1000001 is just over libpng's default
  // limit of a million per side, while 65535 passes that and fails on the total of over four
  // billion pixels.
  const Case cases[] = {
      {"a 9 KB file whose scale chunk claims 1.9 GB",
       PngBuilder().Header(4, 4).Chunk("sCAL", scale, 1900000000).Bytes(), "Read Error"},
      {"a 9 KB file whose private chunk claims 1.9 GB",
       PngBuilder().Header(4, 4).Chunk("vpAg", scale, 1900000000).Bytes(), "Read Error"},
      {"a comment of 6 MB", PngBuilder().Header(4, 4).Chunk("tEXt", bigText).PixelsAndEnd(4, 4).Bytes(), nullptr},
      {"a compressed comment that grows to 256 MB",
       PngBuilder().Header(4, 4).Chunk("zTXt", bomb).PixelsAndEnd(4, 4).Bytes(), nullptr},
      {"a picture of 65535 x 65535", PngBuilder().Header(65535, 65535).PixelsAndEnd(4, 4).Bytes(), "Picture too large"},
      {"a picture of 1000001 x 1", PngBuilder().Header(1000001, 1).PixelsAndEnd(4, 4).Bytes(), "Invalid IHDR data"},
      {"a short comment", PngBuilder().Header(4, 4).Chunk("tEXt", {'a', 0, 'b'}).PixelsAndEnd(4, 4).Bytes(), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The decode runs in a child, so its memory growth is measured apart from this process, which
    // has already built the large test files.
    vela::test::ChildOutcome outcome = vela::test::RunInChild([&] {
      CRasterImage image;
      bool loaded = image.Decode(c.file.data(), c.file.size(), RASTER_FORMAT_PNG);
      // Seen by the parent only through a failed comparison, written before the child ends.
      if (!loaded && (c.error == nullptr || std::string(image.GetLastError()) != c.error)) {
        std::fprintf(stderr, "last error: %s\n", image.GetLastError());
      }
      // True when the outcome is the expected one: a loaded picture where no error is named, or a
      // failure with exactly the named message.
      return loaded ? c.error == nullptr : c.error != nullptr && std::string(image.GetLastError()) == c.error;
    });
    ASSERT_TRUE(outcome.ended);
    EXPECT_TRUE(outcome.result) << "expected " << (c.error ? c.error : "a picture");
    // The unit is kilobytes, so the limit is 32 MB: far below the 256 MB of the unpacked comment
    // and the 1.9 GB claimed by the chunks.
    EXPECT_LT(outcome.residentGrowthKb, 32 * 1024);
  }
}

// A stream that takes a few bytes and then refuses.
class FailingStream : public CMemStream {
 public:
  FailingStream() { Open(); }
  std::size_t Write(const void* buffer, std::size_t size, std::size_t count) override {
    // The size is tested before writing, so the write that crosses 100 bytes still goes through
    // whole and the next one returns 0, the short count that tells a caller of a failed write.
    if (Size() > 100) return 0;
    return CMemStream::Write(buffer, size, count);
  }
};

// A file of 783 KB that holds a picture of 16384 x 16384 (768 MB as made) is
// refused from its header under a lower limit: neither its rows nor the
// picture are ever made, by the decode or the check.
TEST(PngDecode, AHugePictureInASmallFileIsRefusedFromItsHeader) {
  const std::vector<std::uint8_t> file =
      imagetest::ReadFileBytes(VELA_TEST_SOURCE_DIR "/../fuzz/corpus/image_png/huge-picture-small-file.png");
  ASSERT_LT(file.size(), 1u << 20);
  // 2^26 pixels is a quarter of the 2^28 in 16384 x 16384.
  constexpr std::uint64_t kLimit = std::uint64_t{1} << 26;
  vela::test::ChildOutcome outcome = vela::test::RunInChild([&] {
    CRasterImage image;
    image.SetPixelLimit(kLimit);
    const bool refused = !image.Decode(file.data(), file.size(), RASTER_FORMAT_PNG) && image.RefusedForSize();
    // The check runs in the same child, so the memory bound below covers both ways of reading the
    // file.
    return refused && !CRasterImage::Decodes(file.data(), file.size(), RASTER_FORMAT_PNG, kLimit);
  });
  ASSERT_TRUE(outcome.ended);
  EXPECT_TRUE(outcome.result);
  EXPECT_LT(outcome.residentGrowthKb, 16 * 1024);
}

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
  // PNG has no colour type that joins palette indexes with a separate alpha channel, so this
  // picture cannot be written in the form it has in memory. The test asks just for equal colours
  // and alpha, not for a certain layout in the file.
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
  // The alpha is made for the file alone: the encoded image must not gain a plane as a side
  // effect.
  EXPECT_FALSE(image.HasAlpha());
  CRasterImage back(buffer, static_cast<std::size_t>(size), RASTER_FORMAT_PNG);
  std::free(buffer);
  ASSERT_TRUE(back.HasAlpha());
  // Pixels 0 and 2 have the transparent colour and become fully transparent, while pixel 1 stays
  // opaque.
  EXPECT_EQ(back.AlphaGet(0, 0), 0);
  EXPECT_EQ(back.AlphaGet(1, 0), 255);
  EXPECT_EQ(back.AlphaGet(2, 0), 0);
}

}  // namespace
