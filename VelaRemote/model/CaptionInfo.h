// The client's record of one caption: its look, its place on the wall and,
// for a holder that renders captions, the render buffer.
#pragma once

#include <cstdint>
#include <string>

struct S_CAPTION_INFO {
  std::uint32_t TextColor = 0xFFFFFF;  // 0x00BBGGRR
  std::uint32_t BGColor = 0;
  std::wstring FontName = L"宋体";
  std::wstring Name;
  int TextMode = 3;       // 1, or 3 for "Roll up"
  int LeftScrollPos = 2;  // 0 on top, 2 on bottom
  int TopPostion = 0;     // spelled so in caption files
  int FontSize = 64;      // points
  int BGAlpha = 0;
  int ScrollSpeed = 0;    // 0-4
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  std::uint8_t* Bits = nullptr;  // owned by the record's holder, or null
  int TextLines = 0;
  int RowHeight = 0;
  int BitsLength = 0;
};
