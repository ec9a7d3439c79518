/*
 * Builds shell commands that have ffmpeg draw and encode 4 × 4 test clips, and checks pixels
 * against the tile colours. Both clip makers write sixteen labelled lavfi sources into one filter
 * graph, which a common step stacks and encodes. The shared variants first look in a folder for a
 * clip named after its kind and parameters, and run the maker only when it is absent.
 */
#include "VideoClips.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <system_error>

namespace vela_test {

// The index is the tile's place in row order: entry 5, cyan, is the second tile of the second row.
// Reordering entries moves the colours in the picture.
const std::array<MosaicColour, 16> kMosaicColours = {{
    {0xFF, 0x00, 0x00},
    {0x00, 0xFF, 0x00},
    {0x00, 0x00, 0xFF},
    {0xFF, 0xFF, 0x00},
    {0xFF, 0x00, 0xFF},
    {0x00, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF},
    {0x80, 0x80, 0x80},
    {0xFF, 0x80, 0x00},
    {0x80, 0x00, 0xFF},
    {0x00, 0x80, 0x00},
    {0x00, 0x00, 0x80},
    {0x80, 0x00, 0x00},
    {0x00, 0x80, 0x80},
    {0x80, 0x80, 0x00},
    {0xC0, 0xC0, 0xC0},
}};

namespace {

// Stacks the 16 tiles [t0] to [t15] that `tiles` defines into one clip of
// that many frames a second.
bool EncodeMosaic(const std::string& path, const std::string& tiles, int framesPerSecond) {
  // Each source in `tiles` must end in ";", because the list of input labels follows it directly.
  std::ostringstream graph;
  graph << tiles;
  for (int tile = 0; tile < 16; ++tile) graph << "[t" << tile << "]";
  graph << "xstack=inputs=16:grid=4x4,format=yuv420p";
  // Key frames every second, so that a player joining late starts soon.
  const std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -y -filter_complex '" + graph.str() +
                              "' -c:v libx264 -preset veryfast -crf 18 -g " + std::to_string(framesPerSecond) + " '" +
                              path + "'";
  return std::system(command.c_str()) == 0;
}

// The clip `name` in `folder`, made there by `make` for the first program that asks.
std::string SharedClip(const std::string& folder, const std::string& name,
                       const std::function<bool(const std::string& path)>& make) {
  std::filesystem::create_directories(folder);
  const std::filesystem::path clip = std::filesystem::path(folder) / name;
  if (std::filesystem::exists(clip)) return clip.string();
  // The process ID goes in front, so the name still ends in the extension from which ffmpeg picks
  // the container. Staying in the same folder keeps the rename within one file system.
  const std::filesystem::path mine = std::filesystem::path(folder) / (std::to_string(::getpid()) + "-" + name);
  std::error_code ignored;
  if (!make(mine.string())) {
    std::filesystem::remove(mine, ignored);
    return {};
  }
  // The clip gets its final name only once it is fully encoded, so the existence check above
  // doesn't find a half-written one.
  std::filesystem::rename(mine, clip, ignored);
  return clip.string();
}

std::string ClipName(const std::string& kind, int width, int height, int seconds, int framesPerSecond = 25) {
  // Appended piece by piece: g++ 12 at -O3 warns of "-" + string as a copy that may overlap.
  std::string name =
      kind + "-" + std::to_string(width) + "x" + std::to_string(height) + "-" + std::to_string(seconds) + "s";
  // 640, 360, 10 gives "mosaic-640x360-10s.mp4" at 25 frames a second, and
  // "mosaic-640x360-10s-5fps.mp4" at 5.
  if (framesPerSecond != 25) {
    name += '-';
    name += std::to_string(framesPerSecond);
    name += "fps";
  }
  return name + ".mp4";
}

}  // namespace

bool MakeMosaicClip(const std::string& path, int width, int height, int seconds, int framesPerSecond) {
  std::ostringstream tiles;
  for (int tile = 0; tile < 16; ++tile) {
    const MosaicColour& c = kMosaicColours[tile];
    char colour[8];
    std::snprintf(colour, sizeof colour, "%02X%02X%02X", c.red, c.green, c.blue);
    // Integer division: a width of 642 gives tiles of 160 and a clip 640 wide.
    tiles << "color=c=0x" << colour << ":s=" << width / 4 << "x" << height / 4 << ":r=" << framesPerSecond
          << ":d=" << seconds << "[t" << tile << "];";
  }
  return EncodeMosaic(path, tiles.str(), framesPerSecond);
}

std::string SharedMosaicClip(const std::string& folder, int width, int height, int seconds, int framesPerSecond) {
  return SharedClip(folder, ClipName("mosaic", width, height, seconds, framesPerSecond), [&](const std::string& path) {
    return MakeMosaicClip(path, width, height, seconds, framesPerSecond);
  });
}

bool MakeMovingMosaicClip(const std::string& path, int width, int height, int seconds) {
  std::ostringstream tiles;
  for (int tile = 0; tile < 16; ++tile) {
    tiles << "testsrc2=s=" << width / 4 << "x" << height / 4 << ":r=25:d=" << seconds << "[t" << tile << "];";
  }
  return EncodeMosaic(path, tiles.str(), 25);
}

std::string SharedMovingMosaicClip(const std::string& folder, int width, int height, int seconds) {
  return SharedClip(folder, ClipName("moving", width, height, seconds),
                    [&](const std::string& path) { return MakeMovingMosaicClip(path, width, height, seconds); });
}

// The bytes are promoted to int, so differences may be negative before `abs`. The limit is
// inclusive and alpha is ignored: for red 255 and tolerance 24, 231 passes and 230 fails.
bool LooksLike(const std::uint8_t* bgra, MosaicColour colour, int tolerance) {
  return std::abs(bgra[0] - colour.blue) <= tolerance && std::abs(bgra[1] - colour.green) <= tolerance &&
         std::abs(bgra[2] - colour.red) <= tolerance;
}

}  // namespace vela_test
