// The grid's key and modifier numbers for wx's keys, shared by the grid
// window and its in-place editor.
#pragma once

#include <wx/event.h>

#include "CGridTypes.h"

// Shift and Ctrl as the grid's modifiers.
unsigned ModifiersOf(const wxKeyboardState& state);
// The grid's key numbers for the keys it acts on; 0 for the others.
int GridKeyOf(int wxKey);
