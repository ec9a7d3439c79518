// Whole-process decode times: our loader (bench_image_decode) and the reference
// decoders djpeg, pngtopam, giftopnm and tifftopnm, each started as a process
// on the same file, the references writing their output to /dev/null. Run with repetitions to get
// medians, e.g.
//   bench_image --benchmark_repetitions=7 --benchmark_report_aggregates_only=true
// The inputs (a 6000x4000 picture as JPEG from cjpeg, as PNG from pnmtopng, in
// 216 colours as GIF from pamtogif and as LZW TIFF from pnmtotiff) are made
// once in a temporary folder.
// The JPEG also in-process, where the start-up of a process does not weigh:
// decoding the file into the image object (CRasterImage) next to
// libjpeg-turbo decoding it into a buffer of the same bytes.
// Metafiles beside libwmf's own wmf2gd: a drawing at the largest size we play
// (4096 x 4096), and a 46-byte metafile that declares a 4968 x 5400 picture,
// which we refuse and wmf2gd plays.
// The check of a picture from the controller under the wall's bound of 2^26
// pixels, on the 783 KB PNG of 16384 x 16384 pixels (a seed of the PNG fuzz
// target), refused from its header: beside libpng reading just that header.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <jpeglib.h>  // after <cstdio>: it needs FILE
#include <png.h>

#include "ProcessBench.h"
#include "RasterImage.h"

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

struct Inputs {
  std::string jpeg;
  std::string png;
  std::string gif;
  std::string tiff;
};

const Inputs& MadeInputs() {
  static const Inputs inputs = [] {
    std::filesystem::path folder = bench::ScratchFolder("image");
    std::string ppm = (folder / "picture.ppm").string();
    Inputs made{(folder / "picture.jpg").string(), (folder / "picture.png").string(),
                (folder / "picture.gif").string(), (folder / "picture.tif").string()};
    bench::WriteSyntheticPhoto(ppm, kWidth, kHeight);
    std::string command = "cjpeg -quality 90 '" + ppm + "' > '" + made.jpeg + "' && pnmtopng '" + ppm + "' > '" +
                          made.png + "' 2>/dev/null && pamdepth 5 '" + ppm + "' | pamdepth 255 | pamtogif > '" +
                          made.gif + "' 2>/dev/null && pnmtotiff -lzw '" + ppm + "' > '" + made.tiff + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) std::abort();
    std::filesystem::remove(ppm);
    return made;
  }();
  return inputs;
}

void Jpeg6000x4000_ours(benchmark::State& state) {
  bench::TimeProcess(state, {VELA_IMAGE_DECODE_TOOL, MadeInputs().jpeg, "2"});
}
void Jpeg6000x4000_reference(benchmark::State& state) {
  bench::TimeProcess(state, {"djpeg", "-outfile", "/dev/null", MadeInputs().jpeg});
}
void JpegInProcess6000x4000_ours(benchmark::State& state) {
  const std::string& path = MadeInputs().jpeg;
  for (auto _ : state) {
    CRasterImage image(path.c_str(), RASTER_FORMAT_JPG);
    if (!image.IsValid()) state.SkipWithError(image.GetLastError());
    benchmark::DoNotOptimize(image.GetBits());
  }
}

// A plain libjpeg-turbo program: the file read through stdio, the rows decoded
// one at a time into a zero-filled buffer allocated for the picture, as our
// image object is, bottom row first as it keeps them, in the same byte order.
void JpegInProcess6000x4000_reference(benchmark::State& state) {
  const std::string& path = MadeInputs().jpeg;
  for (auto _ : state) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
      state.SkipWithError("no input");
      return;
    }
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&cinfo);
    const std::size_t rowBytes = (cinfo.output_width * 3 + 3) & ~std::size_t{3};
    auto* pixels = static_cast<JSAMPLE*>(std::calloc(rowBytes, cinfo.output_height));
    while (cinfo.output_scanline < cinfo.output_height) {
      JSAMPROW row = pixels + rowBytes * (cinfo.output_height - 1 - cinfo.output_scanline);
      jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(file);
    benchmark::DoNotOptimize(pixels);
    std::free(pixels);
  }
}

void Png6000x4000_ours(benchmark::State& state) {
  bench::TimeProcess(state, {VELA_IMAGE_DECODE_TOOL, MadeInputs().png, "3"});
}
void Png6000x4000_reference(benchmark::State& state) {
  bench::TimeProcess(state, {"pngtopam", MadeInputs().png});
}

void Gif6000x4000_ours(benchmark::State& state) {
  bench::TimeProcess(state, {VELA_IMAGE_DECODE_TOOL, MadeInputs().gif, "1"});
}
void Gif6000x4000_reference(benchmark::State& state) {
  bench::TimeProcess(state, {"giftopnm", MadeInputs().gif});
}
void TiffLzw6000x4000_ours(benchmark::State& state) {
  bench::TimeProcess(state, {VELA_IMAGE_DECODE_TOOL, MadeInputs().tiff, "5"});
}
void TiffLzw6000x4000_reference(benchmark::State& state) {
  bench::TimeProcess(state, {"tifftopnm", "-quiet", MadeInputs().tiff});
}

// A placeable metafile of `width` x `height` pixels at 96 units an inch,
// holding `records` (each given as its function and parameters) and the end.
void WriteMetafile(const std::string& path, std::uint16_t width, std::uint16_t height,
                   const std::vector<std::vector<std::uint16_t>>& records) {
  std::vector<std::uint16_t> words = {0xCDD7, 0x9AC6, 0, 0, 0, width, height, 96, 0, 0};
  std::uint16_t sum = 0;
  for (std::uint16_t word : words) sum ^= word;
  words.push_back(sum);
  std::vector<std::uint16_t> body;
  std::uint32_t largest = 3;
  auto put32 = [](std::vector<std::uint16_t>& to, std::uint32_t value) {
    to.push_back(static_cast<std::uint16_t>(value & 0xFFFF));
    to.push_back(static_cast<std::uint16_t>(value >> 16));
  };
  for (const auto& record : records) {
    const auto size = static_cast<std::uint32_t>(record.size() + 2);
    largest = std::max(largest, size);
    put32(body, size);
    body.insert(body.end(), record.begin(), record.end());
  }
  put32(body, 3);
  body.push_back(0);
  // Disk metafile, 9 words of header, version 3, size, objects, largest record, no parameters.
  words.insert(words.end(), {2, 9, 0x300});
  put32(words, static_cast<std::uint32_t>(9 + body.size()));
  words.push_back(4);
  put32(words, largest);
  words.push_back(0);
  words.insert(words.end(), body.begin(), body.end());
  std::ofstream out(path, std::ios::binary);
  for (std::uint16_t word : words) {
    const char bytes[2] = {static_cast<char>(word & 0xFF), static_cast<char>(word >> 8)};
    out.write(bytes, 2);
  }
}

struct Metafiles {
  std::string drawing;
  std::string declaredHuge;
};

const Metafiles& MadeMetafiles() {
  static const Metafiles metafiles = [] {
    std::filesystem::path folder = bench::ScratchFolder("metafile");
    Metafiles made{(folder / "drawing.wmf").string(), (folder / "declared-huge.wmf").string()};
    const std::uint16_t u = 4096;
    // A filled square, a filled circle and a thick polyline across the picture
    // (Rectangle and Ellipse take bottom, right, top, left).
    WriteMetafile(made.drawing, u, u,
                  {{0x02FC, 0, 0x60C0, 0x20, 0},
                   {0x012D, 0},
                   {0x041B, u / 2, u / 2, u / 8, u / 8},
                   {0x02FC, 0, 0x30E0, 0x20, 0},
                   {0x012D, 1},
                   {0x0418, u * 7 / 8, u * 7 / 8, u / 3, u / 3},
                   {0x02FA, 0, u / 64, 0, 0, 0x80},
                   {0x012D, 2},
                   {0x0325, 4, 0, 0, u - 1, u / 2, u / 2, u - 1, 0, u - 1}});
    WriteMetafile(made.declaredHuge, 4968, 5400, {});
    return made;
  }();
  return metafiles;
}

void WmfDrawing4096_ours(benchmark::State& state) {
  bench::TimeProcess(state, {VELA_IMAGE_DECODE_TOOL, MadeMetafiles().drawing, "9"});
}
void WmfDrawing4096_reference(benchmark::State& state) {
  bench::TimeProcess(state, {"wmf2gd", "--maxwidth=4096", "--maxheight=4096", "--maxsize", "-o", "/dev/null",
                             MadeMetafiles().drawing});
}
void WmfDeclared4968x5400_ours(benchmark::State& state) {
  bench::TimeProcess(state, {VELA_IMAGE_DECODE_TOOL, MadeMetafiles().declaredHuge, "9", "--refused"});
}
void WmfDeclared4968x5400_reference(benchmark::State& state) {
  bench::TimeProcess(state, {"wmf2gd", "--maxwidth=4968", "--maxheight=5400", "--maxsize", "-o", "/dev/null",
                             MadeMetafiles().declaredHuge});
}

const std::vector<std::uint8_t>& HugePng() {
  static const std::vector<std::uint8_t> bytes = [] {
    std::ifstream in(VELA_SOURCE_DIR "/tests/fuzz/corpus/image_png/huge-picture-small-file.png", std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }();
  return bytes;
}

void PngCheckHuge_ours(benchmark::State& state) {
  const std::vector<std::uint8_t>& bytes = HugePng();
  for (auto _ : state) {
    bool refusedForSize = false;
    if (CRasterImage::Decodes(bytes.data(), bytes.size(), RASTER_FORMAT_PNG, std::uint64_t{1} << 26, &refusedForSize) ||
        !refusedForSize) {
      state.SkipWithError("not refused for its size");
    }
  }
}

void PngCheckHuge_reference(benchmark::State& state) {
  const std::vector<std::uint8_t>& bytes = HugePng();
  for (auto _ : state) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) state.SkipWithError("unread");
    benchmark::DoNotOptimize(image.width * image.height);
    png_image_free(&image);
  }
}

}  // namespace

BENCHMARK(Jpeg6000x4000_ours)->Name("Jpeg6000x4000/ours")->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Jpeg6000x4000_reference)->Name("Jpeg6000x4000/reference")->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(JpegInProcess6000x4000_ours)
    ->Name("JpegInProcess6000x4000/ours")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(JpegInProcess6000x4000_reference)
    ->Name("JpegInProcess6000x4000/reference")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(Png6000x4000_ours)->Name("Png6000x4000/ours")->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Png6000x4000_reference)->Name("Png6000x4000/reference")->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Gif6000x4000_ours)->Name("Gif6000x4000/ours")->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Gif6000x4000_reference)->Name("Gif6000x4000/reference")->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(TiffLzw6000x4000_ours)->Name("TiffLzw6000x4000/ours")->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(TiffLzw6000x4000_reference)->Name("TiffLzw6000x4000/reference")->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(WmfDrawing4096_ours)
    ->Name("WmfDrawing4096/ours")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(WmfDrawing4096_reference)
    ->Name("WmfDrawing4096/reference")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(WmfDeclared4968x5400_ours)
    ->Name("WmfDeclared4968x5400/ours")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(WmfDeclared4968x5400_reference)
    ->Name("WmfDeclared4968x5400/reference")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(PngCheckHuge_ours)->Name("PngCheck16384x16384/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(PngCheckHuge_reference)->Name("PngCheck16384x16384/reference")->Unit(benchmark::kMicrosecond);
