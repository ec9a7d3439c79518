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

// A disabled label: `text` moved toward the backgrounds as far as it still
// reads on all of them, a little above kReadableContrast.
unsigned DimmedOn(const std::vector<unsigned>& backgrounds, unsigned text);
