// Constant tables that give names and sizes to the codes the controller and
// the client exchange: device model names, card-type names, the program name
// and the video modes. Every accessor checks its index, since indexes arrive
// from the controller.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The controller's model index 0-13.
inline constexpr int kModelNameCount = 14;
extern const std::array<std::wstring_view, kModelNameCount> MODEL_NAME_TABLE;
// Empty for an index outside the table (the About box then shows no model name).
std::wstring_view GetModelName(int modelIndex);

// The card (board) type the controller reports for a card slot.
inline constexpr int kCardTypeCount = 30;
extern const std::array<std::wstring_view, kCardTypeCount> CARD_TYPE_NAME_TABLE;
// Empty for a code outside the table.
std::wstring_view GetCardTypeName(int cardType);

// The program's name in its title, About box and messages.
inline constexpr std::wstring_view PROGRAM_NAME = L"VLRemote";

// Video modes: 0-41 the standard modes, 42 the custom mode (column widths and
// row heights of their own), 43 a placeholder, 44 "no mode".
inline constexpr int kVideoModeCount = 45;
inline constexpr int kVideoModeCustom = 42;
inline constexpr int kVideoModeNone = 44;
// Choice lists offer the modes below this one.
inline constexpr int kVideoModeChoices = 42;

// One row: its own index, refresh rate (field rate for interlaced modes),
// active size (lines per field for interlaced, PAL and NTSC), the timing
// values handed on as they are, and the total pixels per line.
struct VideoModeRow {
  std::int32_t index;
  std::wstring_view name;
  std::int32_t refresh;
  std::int32_t width;
  std::int32_t height;
  std::int32_t timing1[5];  // columns 5-9
  std::int32_t horizontalTotal;
  std::int32_t timing2[4];  // columns 11-14
};

extern const std::array<VideoModeRow, kVideoModeCount> VideoModeTable;

// The row of a mode, or null for a code outside 0-44.
const VideoModeRow* FindVideoMode(int mode);
// Columns of a mode's row; outside the table an empty name and zeros.
// (GetVideoModeWidth of the global helpers also answers 0 for the mode 44.)
std::wstring_view VideoModeName(int mode);
int VideoModeWidth(int mode);
int VideoModeHeight(int mode);
int VideoModeRefresh(int mode);
int VideoModeHorizontalTotal(int mode);
