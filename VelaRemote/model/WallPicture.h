// The one way the pictures shown on the wall are decoded: the background
// pictures an operator chose or a set or layout names, the tiles and the
// overview made of them, and the modals' snapshots. A picture can be far
// larger than its file (a PNG of 783 KB holds 16384 x 16384 pixels, a whole
// gigabyte as a background), so one larger than the wall can show is refused
// from the size in its header before any of its pixels is decoded, and the
// Error tab says so.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class CRasterImage;

// The most pixels of a picture on the wall: 8192 x 8192, or one picture pixel
// for each of eight 4K displays (15360 x 4320) or thirty-two full-HD ones.
// The wall shows a background only through its displays (at most 3840 x 2160
// each, the largest video mode) and a 1920 x 1080 overview, so more pixels
// than the displays it covers add nothing; pictures for larger walls are
// stretched, as the image core's cap of 2^28 pixels makes them be beyond 32
// 4K displays anyway. Held with its alpha plane such a picture takes 256 MB.
// A larger JPEG is decoded at 1/2, 1/4 or 1/8 of its size instead of refused.
inline constexpr std::uint64_t kLargestWallPicture = std::uint64_t{1} << 26;

// Loads the picture at `path` (a format code of RasterTypes.h) within the
// bound; false when it did not load.
bool LoadWallPicture(CRasterImage& picture, const std::wstring& path, unsigned long format);

// Whether the bytes decode as a picture in that format within the bound,
// learnt without keeping the picture.
enum class PictureCheck { kReads, kUnreadable, kTooLarge };
PictureCheck CheckWallPicture(std::string_view bytes, unsigned long format);

// The Error tab's line for a picture refused for its size.
void PostTooLargePicture(const std::wstring& path);
