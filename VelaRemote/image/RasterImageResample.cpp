// Resample: scaling a picture to a new size by area averaging, bilinear
// interpolation or the nearest pixel.
#include "RasterImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Area averaging measures coverage in 1/4096 of a source pixel, exact to 1/8192
// of a pixel at each edge of a cell. The sum of a cell is at most 255 x width x
// height x 4096^2, below 2^61 for any picture that Create accepts (2^28 pixels),
// so 64 bits hold it.
constexpr int kAreaShift = 12;

// Edges of the output cells along one axis, in coverage units of the source:
// cell i covers [edge[i], edge[i + 1]).
std::vector<std::uint64_t> CellEdges(long sourceLength, long cells) {
  std::vector<std::uint64_t> edges(static_cast<std::size_t>(cells) + 1);
  const unsigned __int128 total = static_cast<unsigned __int128>(sourceLength) << kAreaShift;
  for (long i = 0; i <= cells; ++i) {
    edges[i] = static_cast<std::uint64_t>((total * static_cast<std::uint64_t>(i) + cells / 2) / cells);
  }
  return edges;
}

// Sums one 24-bit source row over the output columns, each source pixel
// weighted by the part of it that the column covers.
void SumRowByColumns(const std::uint8_t* row, const std::vector<std::uint64_t>& edges, std::uint64_t* sums) {
  const std::size_t columns = edges.size() - 1;
  for (std::size_t i = 0; i < columns; ++i, sums += 3) {
    const std::uint64_t begin = edges[i], end = edges[i + 1];
    const std::uint64_t first = begin >> kAreaShift, last = (end - 1) >> kAreaShift;
    const std::uint8_t* pixel = row + first * 3;
    if (first == last) {
      const std::uint64_t weight = end - begin;
      sums[0] = weight * pixel[0];
      sums[1] = weight * pixel[1];
      sums[2] = weight * pixel[2];
      continue;
    }
    // Partly covered pixels at both ends, wholly covered ones between.
    const std::uint64_t firstWeight = ((first + 1) << kAreaShift) - begin;
    const std::uint64_t lastWeight = end - (last << kAreaShift);
    std::uint64_t whole[3] = {0, 0, 0};
    for (const std::uint8_t* inner = pixel + 3; inner < row + last * 3; inner += 3) {
      whole[0] += inner[0];
      whole[1] += inner[1];
      whole[2] += inner[2];
    }
    const std::uint8_t* lastPixel = row + last * 3;
    for (int c = 0; c < 3; ++c) {
      sums[c] = firstWeight * pixel[c] + (whole[c] << kAreaShift) +
                lastWeight * lastPixel[c];
    }
  }
}

// Where an output pixel of a bilinear scale falls between source pixels: the
// two neighbours and the weight of the second in 1/2048.
struct BilinearTap {
  long first;
  long second;
  int weight;
};

constexpr int kBilinearShift = 11;
constexpr int kBilinearOne = 1 << kBilinearShift;

// Pixel centres line up: output pixel i looks at source point
// (i + 0.5) x source / output - 0.5, held inside the picture.
std::vector<BilinearTap> BilinearTaps(long sourceLength, long outputLength) {
  std::vector<BilinearTap> taps(static_cast<std::size_t>(outputLength));
  const double scale = static_cast<double>(sourceLength) / static_cast<double>(outputLength);
  for (long i = 0; i < outputLength; ++i) {
    double point = std::clamp((i + 0.5) * scale - 0.5, 0.0, static_cast<double>(sourceLength - 1));
    long first = static_cast<long>(point);
    int weight = static_cast<int>(std::lround((point - first) * kBilinearOne));
    if (weight == kBilinearOne) {
      ++first;
      weight = 0;
    }
    taps[i] = BilinearTap{first, std::min(first + 1, sourceLength - 1), weight};
  }
  return taps;
}

std::uint8_t BilinearMix(int bottomLeft, int bottomRight, int topLeft, int topRight, int wx, int wy) {
  const int bottom = bottomLeft * (kBilinearOne - wx) + bottomRight * wx;
  const int top = topLeft * (kBilinearOne - wx) + topRight * wx;
  const std::int64_t mixed = static_cast<std::int64_t>(bottom) * (kBilinearOne - wy) + static_cast<std::int64_t>(top) * wy;
  return static_cast<std::uint8_t>((mixed + (std::int64_t{1} << (2 * kBilinearShift - 1))) >> (2 * kBilinearShift));
}

// The source index that nearest-pixel scaling takes for output index i.
long NearestSource(long i, long sourceLength, long outputLength) {
  return static_cast<long>(static_cast<std::uint64_t>(i) * static_cast<std::uint64_t>(sourceLength) /
                           static_cast<std::uint64_t>(outputLength));
}

}  // namespace

bool CRasterImage::Resample(long newWidth, long newHeight, int mode) {
  if (dib_ == nullptr || newWidth <= 0 || newHeight <= 0) return false;
  if (newWidth == head_.width && newHeight == head_.height) return true;
  CRasterImage result;
  if (!NewResult(result, newWidth, newHeight, head_.bitCount)) return false;

  bool done;
  if (mode == 0 && head_.bitCount == 24 && newWidth < head_.width && newHeight < head_.height) {
    done = ResampleByArea(result);
  } else if (mode == 0) {
    done = ResampleBilinear(result);
  } else {
    done = ResampleNearest(result);
  }
  if (!done) return false;

  if (alpha_ != nullptr) {
    if ((result.alpha_ = result.NewPlane()) == nullptr) return false;
    std::uint8_t* target = result.alpha_;
    for (long y = 0; y < newHeight; ++y) {
      const long sy = NearestSource(y, head_.height, newHeight);
      for (long x = 0; x < newWidth; ++x) *target++ = *AlphaGetPointer(NearestSource(x, head_.width, newWidth), sy);
    }
  }
  TakeResult(result);
  return true;
}

// Each output pixel is the mean of the source area it covers, partly covered
// source pixels counting by the part covered. Rows are summed across first,
// then the summed rows down; a source row shared by two output rows is summed
// once.
bool CRasterImage::ResampleByArea(CRasterImage& result) {
  const long newWidth = result.head_.width, newHeight = result.head_.height;
  const std::vector<std::uint64_t> columnEdges = CellEdges(head_.width, newWidth);
  const std::vector<std::uint64_t> rowEdges = CellEdges(head_.height, newHeight);
  std::vector<std::uint64_t> rowSums(static_cast<std::size_t>(newWidth) * 3);
  std::vector<std::uint64_t> cellSums(rowSums.size());
  std::vector<double> columnScale(static_cast<std::size_t>(newWidth));
  long summedRow = -1;
  for (long y = 0; y < newHeight; ++y) {
    if (Stopped(y, newHeight)) return false;
    std::fill(cellSums.begin(), cellSums.end(), 0);
    const std::uint64_t begin = rowEdges[y], end = rowEdges[y + 1];
    for (std::uint64_t row = begin >> kAreaShift; (row << kAreaShift) < end; ++row) {
      const std::uint64_t weight = std::min(end, (row + 1) << kAreaShift) - std::max(begin, row << kAreaShift);
      if (static_cast<long>(row) != summedRow) {
        SumRowByColumns(RowPointer(static_cast<long>(row)), columnEdges, rowSums.data());
        summedRow = static_cast<long>(row);
      }
      for (std::size_t i = 0; i < rowSums.size(); ++i) cellSums[i] += weight * rowSums[i];
    }
    // Divided by the area of the cell, rounded to the nearest level.
    const double rowArea = static_cast<double>(end - begin);
    for (long x = 0; x < newWidth; ++x) {
      columnScale[x] = 1.0 / (rowArea * static_cast<double>(columnEdges[x + 1] - columnEdges[x]));
    }
    std::uint8_t* target = result.RowPointer(y);
    for (long x = 0; x < newWidth; ++x) {
      for (int c = 0; c < 3; ++c) {
        double level = static_cast<double>(cellSums[x * 3 + c]) * columnScale[x] + 0.5;
        target[x * 3 + c] = static_cast<std::uint8_t>(std::min(level, 255.0));
      }
    }
  }
  return true;
}

bool CRasterImage::ResampleBilinear(CRasterImage& result) {
  const long newWidth = result.head_.width, newHeight = result.head_.height;
  const std::vector<BilinearTap> columns = BilinearTaps(head_.width, newWidth);
  const std::vector<BilinearTap> rows = BilinearTaps(head_.height, newHeight);
  const bool trueColour = head_.bitCount == 24;
  for (long y = 0; y < newHeight; ++y) {
    if (Stopped(y, newHeight)) return false;
    const BilinearTap& row = rows[y];
    for (long x = 0; x < newWidth; ++x) {
      const BilinearTap& column = columns[x];
      if (trueColour) {
        const std::uint8_t* bottomLeft = RowPointer(row.first) + column.first * 3;
        const std::uint8_t* bottomRight = RowPointer(row.first) + column.second * 3;
        const std::uint8_t* topLeft = RowPointer(row.second) + column.first * 3;
        const std::uint8_t* topRight = RowPointer(row.second) + column.second * 3;
        std::uint8_t* target = result.RowPointer(y) + x * 3;
        for (int c = 0; c < 3; ++c) {
          target[c] = BilinearMix(bottomLeft[c], bottomRight[c], topLeft[c], topRight[c], column.weight, row.weight);
        }
        continue;
      }
      // Indexed pictures mix the palette colours and take the nearest entry.
      const RgbQuad a = GetPixelColor(column.first, row.first), b = GetPixelColor(column.second, row.first);
      const RgbQuad c = GetPixelColor(column.first, row.second), d = GetPixelColor(column.second, row.second);
      RgbQuad mixed{BilinearMix(a.blue, b.blue, c.blue, d.blue, column.weight, row.weight),
                    BilinearMix(a.green, b.green, c.green, d.green, column.weight, row.weight),
                    BilinearMix(a.red, b.red, c.red, d.red, column.weight, row.weight), 0};
      result.SetPixelColor(x, y, mixed);
    }
  }
  return true;
}

bool CRasterImage::ResampleNearest(CRasterImage& result) {
  const long newWidth = result.head_.width, newHeight = result.head_.height;
  std::vector<long> columns(static_cast<std::size_t>(newWidth));
  for (long x = 0; x < newWidth; ++x) columns[x] = NearestSource(x, head_.width, newWidth);
  for (long y = 0; y < newHeight; ++y) {
    if (Stopped(y, newHeight)) return false;
    const long sy = NearestSource(y, head_.height, newHeight);
    if (head_.bitCount == 24) {
      const std::uint8_t* source = RowPointer(sy);
      std::uint8_t* target = result.RowPointer(y);
      for (long x = 0; x < newWidth; ++x) std::memcpy(target + x * 3, source + columns[x] * 3, 3);
    } else {
      // The palette is the same, so the index carries over as it is.
      for (long x = 0; x < newWidth; ++x) result.SetPixelIndex(x, y, GetPixelIndex(columns[x], sy));
    }
  }
  return true;
}
