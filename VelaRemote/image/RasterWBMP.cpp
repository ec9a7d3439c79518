#include "RasterWBMP.h"

#include <vector>

namespace {

// Width and height are the format's multi-byte integers: seven bits a byte,
// most significant first, the top bit set on every byte but the last. Values
// up to 127 are single bytes.
constexpr long kMaxWbmpSide = 255;

bool ReadMultiByte(CByteStream* stream, long* value) {
  *value = 0;
  for (int i = 0; i < 4; ++i) {
    long byte = stream->GetC();
    if (byte < 0) return false;
    *value = (*value << 7) | (byte & 0x7F);
    if ((byte & 0x80) == 0) return true;
  }
  return false;
}

void WriteMultiByte(long value, std::vector<std::uint8_t>* out) {
  if (value >= 128) out->push_back(static_cast<std::uint8_t>(0x80 | (value >> 7)));
  out->push_back(static_cast<std::uint8_t>(value & 0x7F));
}

}  // namespace

bool CRasterWBMP::Decode(CByteStream* stream) {
  if (stream == nullptr) return false;
  long type = stream->GetC();
  long fixedHeader = stream->GetC();
  long width = 0, height = 0;
  if (type < 0 || fixedHeader < 0 || !ReadMultiByte(stream, &width) || !ReadMultiByte(stream, &height)) {
    SetLastError("Not a WBMP");
    return false;
  }
  if (type != 0) {
    SetLastError("Unsupported WBMP type");
    return false;
  }
  if (width == 0 || height == 0 || width > kMaxWbmpSide || height > kMaxWbmpSide) {
    SetLastError("Corrupted WBMP");
    return false;
  }
  if (!AdmitsSize(width, height)) return false;
  if (Create(width, height, 1, RASTER_FORMAT_WBMP) == nullptr) {
    SetLastError("WBMP Create failed");
    return false;
  }
  SetGrayPalette();  // 0 black, 1 white
  std::size_t rowBytes = static_cast<std::size_t>((width + 7) / 8);
  // Rows missing at the end stay black.
  for (long row = 0; row < height; ++row) {
    if (stream->Read(RowPointer(height - 1 - row), rowBytes, 1) != 1) break;
  }
  return true;
}

bool CRasterWBMP::Encode(CByteStream* stream) {
  if (stream == nullptr || dib_ == nullptr || head_.bitCount != 1 || head_.width > kMaxWbmpSide ||
      head_.height > kMaxWbmpSide) {
    SetLastError("Can't save this image as WBMP");
    return false;
  }
  std::vector<std::uint8_t> out = {0, 0};
  WriteMultiByte(head_.width, &out);
  WriteMultiByte(head_.height, &out);
  // A set bit is white: a picture whose index 0 is the brighter colour is
  // written inverted, so that it shows as it does here.
  const RgbQuad* palette = GetPalette();
  const std::uint8_t flip = CompareColors(palette[0], palette[1]) > 0 ? 0xFF : 0x00;
  std::size_t rowBytes = static_cast<std::size_t>((head_.width + 7) / 8);
  for (long row = 0; row < head_.height; ++row) {
    const std::uint8_t* bits = RowPointer(head_.height - 1 - row);
    for (std::size_t i = 0; i < rowBytes; ++i) out.push_back(bits[i] ^ flip);
  }
  if (stream->Write(out.data(), out.size(), 1) != 1) {
    SetLastError("Can't save this image as WBMP");
    return false;
  }
  return true;
}
