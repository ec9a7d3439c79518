// The keyboard focus as a window manager gives it. Xvfb runs without one, so
// the keyboard follows the pointer (X's PointerRoot focus) and a popup that
// appears under the pointer, such as a title tip, would take the keys away
// from the dialog. A test that needs the keys where a desktop has them calls
// this with the pointer over the dialog.
#pragma once

// Gives the keyboard to the top-level window under the pointer; when that
// window goes, the focus returns to following the pointer.
void FocusTopLevelUnderPointer();
