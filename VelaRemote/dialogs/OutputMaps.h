// What the screen settings dialogs share about output maps: the names of the
// four screens of a group, the size a map may have, a map made to another
// size, the output that shares a sub-card with another, the text that names
// an output, and the controller's outputs as the card manager's output list
// gives them.
//
// An output code packs frame, card slot, sub-card and port as a card input's
// source id does (SourceId.h); -1 marks a display without output. The card
// slot is the one FormatPortName names "O<n>" for the n-th output card, and
// the port is the number the controller gives the port, less one, so an
// output reads as the controller's own numbers on the wall read
// ("O1:Port4").
#pragma once

#include <array>
#include <string>
#include <vector>

#include "CScreenGroup.h"

// Screen kinds 0 main, 1 display-back, 2 left and 3 right independent.
inline constexpr int kScreenKinds = 4;

// A map for each screen kind; an empty one is no map.
using OutputMaps = std::array<OutputMap, kScreenKinds>;

// "Main screen", "Display back screen", "Left independent screen", "Right
// independent screen", "" and "Cloud screen" for kinds 0 to 5; empty otherwise.
std::wstring ScreenKindName(int kind);

// Whether a map of that many columns and rows has room in the controller's
// block: at least one display and at most 254.
bool MapSizeFits(int cols, int rows);

// A map of `cols` x `rows` displays holding the cells of `from` whose row and
// column it has, -1 in the others; no map when the size does not fit.
OutputMap ResizedOutputMap(int cols, int rows, const OutputMap& from);

// The codes of a map's displays, row by row; none for an empty map.
std::vector<int> MapCodes(const OutputMap& map);

// The output that shares a sub-card with `code`: ports pair as 0 and 1, 2 and
// 3, and so on, and both of a pair must run in one video mode.
int PairedOutput(int code);

// Whether the output is on a board that drives its ports two by two (a 4K
// board): the card manager knows none, so every output runs on its own.
bool IsDoublePortOutput(int code);

// "<card>:Port<n>" of an output (FormatPortLabel).
std::wstring OutputLabel(int code);

// One output card of a frame with the codes of its numbered ports.
struct OutputCard {
  std::wstring name;  // "O<n>"
  std::vector<int> ports;
};

struct OutputFrame {
  int number = 0;  // from 1
  std::vector<OutputCard> cards;
};

// Every numbered output port of the card manager's output list, frame by
// frame in its order. Ports and cards whose numbers a code cannot carry are left out.
std::vector<OutputFrame> ControllerOutputs();
