#include "FrameScaler.h"

#include <algorithm>
#include <cstring>

#include "FrameGeometry.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

struct Bgra {
  int lane[4];
};

Bgra Pixel(const std::uint8_t* row, int x) {
  const std::uint8_t* p = row + x * 4;
  return {{p[0], p[1], p[2], p[3]}};
}

// p0 × (256 − f) + p1 × f in 8.8, back to 8 bits. The exact value lies in
// 0..65280, so the 16-bit lanes of the vector path give the same integers.
int Lerp(int p0, int p1, int f) { return (p0 * 256 + (p1 - p0) * f) >> 8; }

void StorePixel(std::uint8_t* out, const Bgra& p00, const Bgra& p10, const Bgra& p01, const Bgra& p11, int fx, int fy) {
  for (int lane = 0; lane < 4; ++lane) {
    int top = Lerp(p00.lane[lane], p10.lane[lane], fx);
    int bottom = Lerp(p01.lane[lane], p11.lane[lane], fx);
    out[lane] = static_cast<std::uint8_t>(Lerp(top, bottom, fy));
  }
}

// The sample of a position whose neighbours may lie outside the source: each
// is taken from the nearest pixel inside, with alpha 0 when it had to move.
void CarefulSample(std::uint8_t* out, const FramePicture& source, int x, int y) {
  int xi = x >> 16, yi = y >> 16;
  int fx = (x & 0xFFFF) >> 8, fy = (y & 0xFFFF) >> 8;
  auto neighbour = [&](int nx, int ny) {
    int cx = std::clamp(nx, 0, source.width - 1);
    int cy = std::clamp(ny, 0, source.height - 1);
    Bgra p = Pixel(source.bits + static_cast<std::ptrdiff_t>(cy) * source.stride, cx);
    if (cx != nx || cy != ny) p.lane[3] = 0;
    return p;
  };
  StorePixel(out, neighbour(xi, yi), neighbour(xi + 1, yi), neighbour(xi, yi + 1), neighbour(xi + 1, yi + 1), fx, fy);
}

// Columns [first, end) of a row whose two source rows both exist, with every
// neighbour inside the source.
void InnerSpan(std::uint8_t* out, const std::uint8_t* row0, const std::uint8_t* row1, int first, int end, int x0,
               int xStep, int fy) {
  int i = first;
#if defined(__SSE2__)
  // Two target pixels at a time: eight 16-bit lanes, the four bytes of each.
  const __m128i zero = _mm_setzero_si128();
  const __m128i fyLanes = _mm_set1_epi16(static_cast<short>(fy));
  auto lerp = [](__m128i p0, __m128i p1, __m128i f) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_slli_epi16(p0, 8), _mm_mullo_epi16(_mm_sub_epi16(p1, p0), f)), 8);
  };
  for (; i + 1 < end; i += 2) {
    int xa = x0 + i * xStep, xb = xa + xStep;
    int offsetA = (xa >> 16) * 4, offsetB = (xb >> 16) * 4;
    short fa = static_cast<short>((xa & 0xFFFF) >> 8), fb = static_cast<short>((xb & 0xFFFF) >> 8);
    __m128i fxLanes = _mm_set_epi16(fb, fb, fb, fb, fa, fa, fa, fa);
    // Each load holds a pixel and its right neighbour; the interleave puts the
    // left pixels of A and B in the low half and the right ones in the high half.
    __m128i top = _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row0 + offsetA)),
                                     _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row0 + offsetB)));
    __m128i bottom = _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row1 + offsetA)),
                                        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row1 + offsetB)));
    __m128i topBlend = lerp(_mm_unpacklo_epi8(top, zero), _mm_unpackhi_epi8(top, zero), fxLanes);
    __m128i bottomBlend = lerp(_mm_unpacklo_epi8(bottom, zero), _mm_unpackhi_epi8(bottom, zero), fxLanes);
    __m128i result = lerp(topBlend, bottomBlend, fyLanes);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i * 4), _mm_packus_epi16(result, result));
  }
#endif
  for (; i < end; ++i) {
    int x = x0 + i * xStep;
    int xi = x >> 16, fx = (x & 0xFFFF) >> 8;
    StorePixel(out + i * 4, Pixel(row0, xi), Pixel(row0, xi + 1), Pixel(row1, xi), Pixel(row1, xi + 1), fx, fy);
  }
}

// The first and the end of the positions [0, count) whose two neighbours at
// start + i × step lie inside [0, sourceSize).
struct InnerRange {
  int first;
  int end;
};

InnerRange InnerPositions(int sourceSize, int count, int start, int step) {
  int first = std::min(1 - start / step, count);
  int end = std::max(first, (((sourceSize - 2) << 16) - start) / step + 1);
  return {first, std::min(end, count)};
}

}  // namespace

void ScaleFrame(const FramePicture& target, const FramePicture& source) {
  const int sizes[] = {target.width, target.height, source.width, source.height};
  for (int size : sizes) {
    if (size <= 0 || size > kMaxScaledSide) return;
  }
  if (target.width == source.width && target.height == source.height) {
    for (int y = 0; y < target.height; ++y) {
      std::memcpy(target.bits + static_cast<std::ptrdiff_t>(y) * target.stride,
                  source.bits + static_cast<std::ptrdiff_t>(y) * source.stride,
                  static_cast<std::size_t>(target.width) * 4);
    }
    return;
  }

  // Steps one unit larger than the exact ratio, and starts that put the
  // centres of the target pixels on the centres of the source pixels.
  const int xStep = (source.width << 16) / target.width + 1;
  const int yStep = (source.height << 16) / target.height + 1;
  const int x0 = (xStep >> 1) - 32768;
  const int y0 = (yStep >> 1) - 32768;
  const InnerRange rows = InnerPositions(source.height, target.height, y0, yStep);
  const InnerRange columns = InnerPositions(source.width, target.width, x0, xStep);

  for (int j = 0; j < target.height; ++j) {
    std::uint8_t* out = target.bits + static_cast<std::ptrdiff_t>(j) * target.stride;
    const int y = y0 + j * yStep;
    if (j < rows.first || j >= rows.end) {
      for (int i = 0; i < target.width; ++i) CarefulSample(out + i * 4, source, x0 + i * xStep, y);
      continue;
    }
    for (int i = 0; i < columns.first; ++i) CarefulSample(out + i * 4, source, x0 + i * xStep, y);
    const std::uint8_t* row0 = source.bits + static_cast<std::ptrdiff_t>(y >> 16) * source.stride;
    InnerSpan(out, row0, row0 + source.stride, columns.first, columns.end, x0, xStep, (y & 0xFFFF) >> 8);
    for (int i = columns.end; i < target.width; ++i) CarefulSample(out + i * 4, source, x0 + i * xStep, y);
  }
}

FramePicture ScaleDownToFit(const FramePicture& source, int width, int height, std::vector<std::uint8_t>& buffer) {
  if (source.bits == nullptr || source.width <= 0 || source.height <= 0 || width <= 0 || height <= 0) return source;
  const FrameRect shown = FitRect({0, 0, width, height}, source.width, source.height);
  if (shown.Width() >= source.width || shown.Height() >= source.height || shown.Width() <= 0 || shown.Height() <= 0)
    return source;
  buffer.resize(static_cast<std::size_t>(shown.Width()) * shown.Height() * 4);
  const FramePicture scaled{buffer.data(), shown.Width() * 4, shown.Width(), shown.Height()};
  ScaleFrame(scaled, source);
  return scaled;
}
