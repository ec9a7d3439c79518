// Video clips for the live-video tests and benchmarks, made by ffmpeg from its
// own test sources (lavfi): a 4 × 4 mosaic, as the controller's preview mosaic
// shows sixteen inputs, H.264 at 25 frames a second. The tiles are solid
// colours, or moving pictures where a test must see the video play.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vela_test {

struct MosaicColour {
  std::uint8_t red, green, blue;
};

// Tile t (0 to 15, along the rows) of every mosaic clip: far apart from each
// other and from black, so that a tile is told by its colour after H.264.
extern const std::array<MosaicColour, 16> kMosaicColours;

// Writes the clip (an .mp4 or a .ts file); false when ffmpeg failed. Each tile
// is width / 4 × height / 4. Fewer frames a second than 25 make the same
// picture for a machine too slow to play the clip at its pace.
bool MakeMosaicClip(const std::string& path, int width, int height, int seconds, int framesPerSecond = 25);

// The path of such a clip (an .mp4) in `folder`, made there by the first
// program that asks for it: test programs running at once share it, each
// writing under a name of its own and renaming. Empty when ffmpeg failed.
std::string SharedMosaicClip(const std::string& folder, int width, int height, int seconds, int framesPerSecond = 25);

// A mosaic whose every tile is ffmpeg's moving test picture (testsrc2: colour
// bars, a moving square and a frame counter), so that any tile, wherever a
// player cuts it, changes from frame to frame and is never black.
bool MakeMovingMosaicClip(const std::string& path, int width, int height, int seconds);
std::string SharedMovingMosaicClip(const std::string& folder, int width, int height, int seconds);

// Whether a B, G, R, A pixel shows the colour, within what H.264 and the
// colour conversions leave of it.
bool LooksLike(const std::uint8_t* bgra, MosaicColour colour, int tolerance = 24);

}  // namespace vela_test
