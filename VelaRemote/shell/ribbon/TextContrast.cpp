/*
 * Picks label colours by measured contrast. Each choice is judged on the worst of its backgrounds,
 * so a gradient's least favourable end decides. StrongOn starts from ReadableOn's answer and
 * deepens it; DimmedOn goes the other way, fading a grey toward the background until just before
 * it drops under its limit.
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
  // 21 is the highest possible ratio (1.05 / 0.05), so an empty list counts as perfectly readable
  // and ReadableOn returns `preferred`.
  double worst = 21;
  for (unsigned background : backgrounds) worst = std::min(worst, ContrastRatio(background, text));
  return worst;
}

unsigned Mix(unsigned from, unsigned to, double share) {
  unsigned mixed = 0;
  for (int shift : {16, 8, 0}) {
    const double a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
    // `share` must stay within 0 to 1, or a channel would spill into its neighbours.
    mixed |= static_cast<unsigned>(std::lround(a + (b - a) * share)) << shift;
  }
  return mixed;
}

// The grey of the same luminance: a label without its colour.
unsigned GreyOf(unsigned rgb) {
  const double luminance = Luminance(rgb);
  unsigned best = 0;
  for (unsigned level = 1; level <= 255; ++level) {
    const unsigned candidate = level * 0x010101u;
    // The strict comparison keeps the darker level on a tie; 0xFF0000 gives 0x7F7F7F.
    if (std::abs(Luminance(candidate) - luminance) < std::abs(Luminance(best * 0x010101u) - luminance)) best = level;
  }
  return best * 0x010101u;
}

// Disabled labels keep this much contrast: what reads, with room for the
// smoothing of the glyphs' edges.
constexpr double kDimmedContrast = kReadableContrast + 0.7;

}  // namespace

double ContrastRatio(unsigned a, unsigned b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

unsigned ReadableOn(const std::vector<unsigned>& backgrounds, unsigned preferred) {
  if (WorstContrast(backgrounds, preferred) >= kReadableContrast + 0.5) return preferred;
  unsigned best = preferred;
  for (unsigned candidate : {0x000000u, 0xFFFFFFu}) {
    // Black or white must beat `preferred` outright: a tie keeps it.
    if (WorstContrast(backgrounds, candidate) > WorstContrast(backgrounds, best)) best = candidate;
  }
  return best;
}

unsigned StrongOn(const std::vector<unsigned>& backgrounds, unsigned preferred) {
  const unsigned readable = ReadableOn(backgrounds, preferred);
  if (backgrounds.empty() || WorstContrast(backgrounds, readable) >= kStrongContrast) return readable;
  const unsigned deepest =
      WorstContrast(backgrounds, 0x000000) >= WorstContrast(backgrounds, 0xFFFFFF) ? 0x000000u : 0xFFFFFFu;
  // Step 20 would be `deepest` itself, returned below even if it misses kStrongContrast.
  for (int step = 1; step < 20; ++step) {
    const unsigned next = Mix(readable, deepest, step / 20.0);
    if (WorstContrast(backgrounds, next) >= kStrongContrast) return next;
  }
  return deepest;
}

unsigned DimmedOn(const std::vector<unsigned>& backgrounds, unsigned text) {
  const unsigned grey = GreyOf(text);
  // The empty test must precede front(). A grey already at or under 5.2 is returned unchanged,
  // never strengthened.
  if (backgrounds.empty() || WorstContrast(backgrounds, grey) <= kDimmedContrast) return grey;
  // Toward the first background's grey, in steps, while it still reads.
  const unsigned toward = GreyOf(backgrounds.front());
  unsigned dimmed = grey;
  for (int step = 1; step <= 20; ++step) {
    const unsigned next = Mix(grey, toward, step / 20.0);
    // Black on white passes at step 8 (0x666666, about 5.7) and fails at step 9 (0x737373, about
    // 4.7), so 0x666666 is returned.
    if (WorstContrast(backgrounds, next) < kDimmedContrast) break;
    dimmed = next;
  }
  return dimmed;
}
