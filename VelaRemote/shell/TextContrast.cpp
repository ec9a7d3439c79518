/*
 * Measures contrast and picks text colours by it. ReadableOn and DimmedOn both judge a colour by
 * its lowest ContrastRatio over the backgrounds, so one poor background is enough to reject it.
 */
#include "TextContrast.h"

#include <algorithm>
#include <cmath>

namespace {

double Channel(unsigned value) {
  const double c = value / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(unsigned rgb) {
  return 0.2126 * Channel((rgb >> 16) & 0xFF) + 0.7152 * Channel((rgb >> 8) & 0xFF) + 0.0722 * Channel(rgb & 0xFF);
}

double WorstContrast(const std::vector<unsigned>& backgrounds, unsigned text) {
  // 21 is the highest ratio there is, so an empty list counts as fully readable.
  double worst = 21;
  for (unsigned background : backgrounds) worst = std::min(worst, ContrastRatio(background, text));
  return worst;
}

unsigned Mix(unsigned from, unsigned to, double share) {
  unsigned mixed = 0;
  // Each channel is mixed and rounded by itself: 0x00 toward 0xFF at 0.05 gives 12.75, stored as
  // 13.
  for (int shift : {16, 8, 0}) {
    const double a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
    mixed |= static_cast<unsigned>(std::lround(a + (b - a) * share)) << shift;
  }
  return mixed;
}

// Disabled labels keep this much contrast: what reads, with room for the
// smoothing of the glyphs' edges.
constexpr double kDimmedContrast = kReadableContrast + 0.7;

}  // namespace

double ContrastRatio(unsigned a, unsigned b) {
  const double la = Luminance(a), lb = Luminance(b);
  // The 0.05 keeps the divisor above zero; white on black gives 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

unsigned ReadableOn(const std::vector<unsigned>& backgrounds, unsigned preferred) {
  // The bar here is 5.0. Below it the preferred colour still competes, and keeps its place on a
  // tie.
  if (WorstContrast(backgrounds, preferred) >= kReadableContrast + 0.5) return preferred;
  unsigned best = preferred;
  for (unsigned candidate : {0x000000u, 0xFFFFFFu}) {
    if (WorstContrast(backgrounds, candidate) > WorstContrast(backgrounds, best)) best = candidate;
  }
  return best;
}

unsigned DimmedOn(const std::vector<unsigned>& backgrounds, unsigned text) {
  if (backgrounds.empty() || WorstContrast(backgrounds, text) <= kDimmedContrast) return text;
  // Toward the first background, in steps, while it still reads.
  unsigned dimmed = text;
  for (int step = 1; step <= 20; ++step) {
    const unsigned next = Mix(text, backgrounds.front(), step / 20.0);
    // Each step moves 5% of the way; the last colour that held 5.2 on every background is kept.
    if (WorstContrast(backgrounds, next) < kDimmedContrast) break;
    dimmed = next;
  }
  return dimmed;
}
