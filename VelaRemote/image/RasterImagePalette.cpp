// Palette and pixel access of CRasterImage: every codec and transform reads and
// writes pixels through these.
#include "RasterImage.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Reads and writes pixels by colour or by palette index, and fills, blends and searches the
// palette that shares a memory block with the bitmap. A clrUsed of zero means no palette and three
// bytes a pixel. Otherwise SetPixelColor turns a colour into an index through GetNearestIndex, and
// GetPixelColor turns the index back through GetPaletteColor. Methods that touch palette entries
// first ask GetPalette, and a null from it makes setters do nothing and getters return zero or
// false. Stored colours run blue, green, red, while the tables here start with red, so copying
// reorders them.
struct Rgb {
  std::uint8_t red, green, blue;
};

// The sixteen colours of the 4-bit standard palette.
constexpr std::array<Rgb, 16> kStd16 = {{
    {0, 0, 0}, {128, 0, 0}, {0, 128, 0}, {128, 128, 0},
    {0, 0, 128}, {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
    {128, 128, 128}, {255, 0, 0}, {0, 255, 0}, {255, 255, 0},
    {0, 0, 255}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
}};

// The 256-colour standard palette: the twenty static colours of the system
// palette at 0-9 and 246-255, and between them a 6x6x6 colour cube followed by
// twenty greys.
const std::array<Rgb, 256>& Std256() {
  static const std::array<Rgb, 256> table = [] {
    std::array<Rgb, 256> t{};
    for (int i = 0; i < 8; ++i) t[i] = kStd16[i];
    t[8] = {192, 220, 192};
    t[9] = {166, 202, 240};
    // Cube entry (r, g, b) lands at 10 + 36r + 6g + b, so the cube fills 10 to 225 and the greys
    // 226 to 245. Pure red is therefore at 190 as well as at 249, and a search from the bottom
    // finds 190.
    int i = 10;
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b)
          t[i++] = {static_cast<std::uint8_t>(r * 51), static_cast<std::uint8_t>(g * 51),
                    static_cast<std::uint8_t>(b * 51)};
    for (int k = 1; k <= 20; ++k) {
      auto level = static_cast<std::uint8_t>(k * 12);
      t[i++] = {level, level, level};
    }
    t[246] = {255, 251, 240};
    t[247] = {160, 160, 164};
    for (int k = 0; k < 8; ++k) t[248 + k] = kStd16[8 + k];
    return t;
  }();
  return table;
}

}  // namespace

unsigned long CRasterImage::GetPaletteSize() const {
  return head_.clrUsed * sizeof(RgbQuad);
}

// The entries start right after the header, whose length is head_.size. The pointer leads into the
// image's own block, so writing through it changes the picture and it must not be freed.
RgbQuad* CRasterImage::GetPalette() const {
  if (dib_ == nullptr || head_.clrUsed == 0) return nullptr;
  return reinterpret_cast<RgbQuad*>(static_cast<std::uint8_t*>(dib_) + head_.size);
}

RgbQuad CRasterImage::GetPaletteColor(long index) const {
  RgbQuad* palette = GetPalette();
  if (palette == nullptr || index < 0 || static_cast<unsigned long>(index) >= head_.clrUsed) {
    return RgbQuad{0, 0, 0, 0};
  }
  return palette[index];
}

// True means that a palette exists, not that the index is in range: an index past the end yields
// 0, 0, 0. A null output pointer skips that component.
bool CRasterImage::GetRGB(long index, std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue) const {
  if (GetPalette() == nullptr) return false;
  RgbQuad color = GetPaletteColor(index);
  if (red != nullptr) *red = color.red;
  if (green != nullptr) *green = color.green;
  if (blue != nullptr) *blue = color.blue;
  return true;
}

void CRasterImage::SetPaletteIndex(long index, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                   std::uint8_t alpha) {
  SetPaletteIndex(index, RgbQuad{blue, green, red, alpha});
}

void CRasterImage::SetPaletteIndex(long index, RgbQuad color) {
  RgbQuad* palette = GetPalette();
  if (palette == nullptr || index < 0 || static_cast<unsigned long>(index) >= head_.clrUsed) return;
  palette[index] = color;
}

void CRasterImage::SetPaletteIndex(long index, ColorRef color) {
  SetPaletteIndex(index, RGBtoRGBQUAD(color));
}

// Copies the fourth bytes too, unlike the overloads below, which set them to 0. A count above
// clrUsed is cut, and with a smaller one the remaining entries keep their colours.
void CRasterImage::SetPalette(const RgbQuad* palette, unsigned long count) {
  RgbQuad* own = GetPalette();
  if (own == nullptr || palette == nullptr) return;
  std::memcpy(own, palette, std::min<unsigned long>(count, head_.clrUsed) * sizeof(RgbQuad));
}

void CRasterImage::SetPalette(unsigned long count, const std::uint8_t* red, const std::uint8_t* green,
                              const std::uint8_t* blue) {
  RgbQuad* own = GetPalette();
  if (own == nullptr || red == nullptr || green == nullptr || blue == nullptr) return;
  count = std::min<unsigned long>(count, head_.clrUsed);
  for (unsigned long i = 0; i < count; ++i) own[i] = RgbQuad{blue[i], green[i], red[i], 0};
}

// Takes packed triples with red first, so rgb must hold three bytes for each entry copied.
void CRasterImage::SetPalette(const std::uint8_t* rgb, unsigned long count) {
  RgbQuad* own = GetPalette();
  if (own == nullptr || rgb == nullptr) return;
  count = std::min<unsigned long>(count, head_.clrUsed);
  for (unsigned long i = 0; i < count; ++i) own[i] = RgbQuad{rgb[3 * i + 2], rgb[3 * i + 1], rgb[3 * i], 0};
}

void CRasterImage::SetGrayPalette() {
  RgbQuad* palette = GetPalette();
  // Fewer than two entries would make the division below divide by zero.
  if (palette == nullptr || head_.clrUsed < 2) return;
  // Whole steps from black: 256 entries give 1, 16 give 17 and 2 give 255, and each of these ramps
  // ends exactly at 255.
  unsigned step = 255 / (head_.clrUsed - 1);
  for (unsigned long i = 0; i < head_.clrUsed; ++i) {
    auto level = static_cast<std::uint8_t>(step * i);
    palette[i] = RgbQuad{level, level, level, 0};
  }
}

// Other depths keep their palette, so code that makes a 1-bit picture sets its two entries itself.
void CRasterImage::SetStdPalette() {
  RgbQuad* palette = GetPalette();
  if (palette == nullptr) return;
  if (head_.bitCount == 4) {
    for (int i = 0; i < 16; ++i) palette[i] = RgbQuad{kStd16[i].blue, kStd16[i].green, kStd16[i].red, 0};
  } else if (head_.bitCount == 8) {
    const auto& table = Std256();
    for (int i = 0; i < 256; ++i) palette[i] = RgbQuad{table[i].blue, table[i].green, table[i].red, 0};
  }
}

void CRasterImage::BlendPalette(ColorRef color, long percent) {
  RgbQuad* palette = GetPalette();
  if (palette == nullptr) return;
  percent = std::clamp(percent, 0L, 100L);
  RgbQuad target = RGBtoRGBQUAD(color);
  auto blend = [percent](std::uint8_t own, std::uint8_t other) {
    // At 0 percent the entry stays and at 100 it becomes the target; 200 blended with 100 at 25
    // percent gives (15000 + 2500) / 100 = 175. The fourth byte is not blended.
    return static_cast<std::uint8_t>((own * (100 - percent) + other * percent) / 100);
  };
  for (unsigned long i = 0; i < head_.clrUsed; ++i) {
    palette[i].blue = blend(palette[i].blue, target.blue);
    palette[i].green = blend(palette[i].green, target.green);
    palette[i].red = blend(palette[i].red, target.red);
  }
}

// Demands that every entry equal its own index, so that an index can be used as a grey level. A
// 16-entry ramp in steps of 17 does not qualify.
bool CRasterImage::IsGrayScale() const {
  RgbQuad* palette = GetPalette();
  if (palette == nullptr) return false;
  for (unsigned long i = 0; i < head_.clrUsed; ++i) {
    if (palette[i].blue != i || palette[i].green != i || palette[i].red != i) return false;
  }
  return true;
}

// Exchanges two palette entries and then the pixels that use them, so each pixel keeps its colour.
// Both halves are needed: either one alone would recolour the picture.
void CRasterImage::SwapIndex(std::uint8_t first, std::uint8_t second) {
  RgbQuad* palette = GetPalette();
  if (palette == nullptr || first >= head_.clrUsed || second >= head_.clrUsed || first == second) return;
  std::swap(palette[first], palette[second]);
  for (long y = 0; y < head_.height; ++y) {
    for (long x = 0; x < head_.width; ++x) {
      std::uint8_t index = GetPixelIndex(x, y);
      if (index == first) {
        SetPixelIndex(x, y, second);
      } else if (index == second) {
        SetPixelIndex(x, y, first);
      }
    }
  }
}

std::uint8_t CRasterImage::GetPixelIndex(long x, long y) const {
  if (dib_ == nullptr || head_.clrUsed == 0) return 0;
  // Outside the picture the transparent index is returned if there is one, else 0, so a caller
  // that must tell the edge from a real pixel has to test IsInside itself.
  if (!IsInside(x, y)) return info_.transIndex >= 0 ? static_cast<std::uint8_t>(info_.transIndex) : 0;
  const std::uint8_t* row = RowPointer(y);
  switch (head_.bitCount) {
    case 8: return row[x];
    case 4: {
      // Two pixels share a byte, the left one in the high half: x = 5 reads the low half of byte
      // 2.
      std::uint8_t byte = row[x >> 1];
      return (x & 1) == 0 ? byte >> 4 : byte & 0x0F;
    }
    // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    default: return 0;
  }
}

void CRasterImage::SetPixelIndex(long x, long y, std::uint8_t index) {
  if (dib_ == nullptr || head_.clrUsed == 0 || !IsInside(x, y)) return;
  std::uint8_t* row = RowPointer(y);
  switch (head_.bitCount) {
    case 8: row[x] = index; break;
    case 4: {
      std::uint8_t& byte = row[x >> 1];
      // Only one half of the byte changes, because the other belongs to the neighbouring pixel:
      // writing 3 at an even x turns 0xAB into 0x3B. Index bits above the low four are dropped.
      byte = (x & 1) == 0 ? static_cast<std::uint8_t>((byte & 0x0F) | (index << 4))
                          : static_cast<std::uint8_t>((byte & 0xF0) | (index & 0x0F));
      break;
    }
    case 1: {
      std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
      if (index & 1) {
        row[x >> 3] |= bit;
      } else {
        row[x >> 3] &= static_cast<std::uint8_t>(~bit);
      }
      break;
    }
    default: break;
  }
}

RgbQuad CRasterImage::GetPixelColor(long x, long y) const {
  if (dib_ == nullptr) return RgbQuad{0, 0, 0, 0};
  if (!IsInside(x, y)) return GetTransColor();
  if (head_.clrUsed != 0) return GetPaletteColor(GetPixelIndex(x, y));
  const std::uint8_t* pixel = RowPointer(y) + x * 3;
  return RgbQuad{pixel[0], pixel[1], pixel[2], 0};
}

// With a palette the colour stored is the nearest entry, so reading the pixel back may give
// another colour. Each such call searches the palette, which makes it much dearer than
// SetPixelIndex.
void CRasterImage::SetPixelColor(long x, long y, RgbQuad color) {
  if (dib_ == nullptr || !IsInside(x, y)) return;
  if (head_.clrUsed != 0) {
    SetPixelIndex(x, y, GetNearestIndex(color));
    return;
  }
  std::uint8_t* pixel = RowPointer(y) + x * 3;
  pixel[0] = color.blue;
  pixel[1] = color.green;
  pixel[2] = color.red;
}

void CRasterImage::SetPixelColor(long x, long y, ColorRef color) {
  SetPixelColor(x, y, RGBtoRGBQUAD(color));
}

std::uint8_t CRasterImage::GetNearestIndex(RgbQuad color) const {
  RgbQuad* palette = GetPalette();
  if (palette == nullptr) return 0;
  // Above the largest possible distance, 3 x 255 x 255 = 195075, so the first entry is always
  // accepted. Between equal distances the lower index wins, as only a smaller one replaces it.
  long best = 200000;
  std::uint8_t bestIndex = 0;
  for (unsigned long i = 0; i < head_.clrUsed; ++i) {
    long blue = palette[i].blue - color.blue;
    long green = palette[i].green - color.green;
    long red = palette[i].red - color.red;
    long distance = blue * blue + green * green + red * red;
    if (distance == 0) return static_cast<std::uint8_t>(i);
    if (distance < best) {
      best = distance;
      bestIndex = static_cast<std::uint8_t>(i);
    }
  }
  return bestIndex;
}

// Below 24 bits a transparent index takes precedence over transColor; at 24 bits the index is
// ignored even if it is set.
RgbQuad CRasterImage::GetTransColor() const {
  if (head_.bitCount < 24 && info_.transIndex >= 0) return GetPaletteColor(info_.transIndex);
  return info_.transColor;
}

// The length counts bytes, and one or two left over at the end stay as they are. The swap is its
// own inverse, so it converts in both directions; for a picture with a palette the buffer is left
// alone.
void CRasterImage::RGBtoBGR(std::uint8_t* buffer, long length) const {
  if (buffer == nullptr || head_.clrUsed != 0) return;
  for (long i = 0; i + 2 < length; i += 3) std::swap(buffer[i], buffer[i + 2]);
}

// A ColorRef keeps red in its lowest byte: 0x00FF8000 becomes blue 255, green 128, red 0.
RgbQuad CRasterImage::RGBtoRGBQUAD(ColorRef color) {
  return RgbQuad{static_cast<std::uint8_t>(color >> 16), static_cast<std::uint8_t>(color >> 8),
                 static_cast<std::uint8_t>(color), 0};
}

ColorRef CRasterImage::RGBQUADtoRGB(RgbQuad color) {
  return MakeColorRef(color.red, color.green, color.blue);
}

// Orders colours by weighted brightness, so 0 does not mean the same colour: red 10 and blue 28
// both come to 3 after the division.
int CRasterImage::CompareColors(const RgbQuad& first, const RgbQuad& second) {
  long a = (first.red * 30 + first.green * 59 + first.blue * 11) / 100;
  long b = (second.red * 30 + second.green * 59 + second.blue * 11) / 100;
  return a < b ? -1 : a > b ? 1 : 0;
}
