// How well a text reads on its background, by the contrast ratio of their
// relative luminances (sRGB colours as 0xRRGGBB): 1 for alike colours, 21 for
// black on white; 4.5 reads as body text.
#pragma once

#include <vector>

inline constexpr double kReadableContrast = 4.5;

double ContrastRatio(unsigned a, unsigned b);

// `preferred` when it reads on every one of `backgrounds`, else whichever of
// it, black and white reads best on the worst of them.
unsigned ReadableOn(const std::vector<unsigned>& backgrounds, unsigned preferred);

// Strong enough to read at a glance.
inline constexpr double kStrongContrast = 7.0;

// An enabled label: ReadableOn's choice, deepened toward black on light
// backgrounds (toward white on dark ones) until it reads strongly, so that
// its disabled form (DimmedOn) has room to look paler and still read. Where
// no shade of it reads strongly, the deepest.
unsigned StrongOn(const std::vector<unsigned>& backgrounds, unsigned preferred);

// A disabled label: `text` made grey, as disabled labels are, and moved
// toward the backgrounds' grey as far as it still reads on all of them, a
// little above kReadableContrast. A coloured look's labels differ from their
// disabled ones by more than a shade of their own colour.
unsigned DimmedOn(const std::vector<unsigned>& backgrounds, unsigned text);
