/*
 * Turns wx key codes and modifier states into the grid's own numbers; it keeps no state.
 */
#include "CGridKeysWx.h"

unsigned ModifiersOf(const wxKeyboardState& state) {
  return (state.ShiftDown() ? kModShift : kModNone) | (state.ControlDown() ? kModCtrl : kModNone);
}

int GridKeyOf(int wxKey) {
  switch (wxKey) {
    case WXK_UP:
    case WXK_NUMPAD_UP: return kKeyUp;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN: return kKeyDown;
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT: return kKeyLeft;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT: return kKeyRight;
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP: return kKeyPageUp;
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN: return kKeyPageDown;
    case WXK_HOME:
    case WXK_NUMPAD_HOME: return kKeyHome;
    case WXK_END:
    case WXK_NUMPAD_END: return kKeyEnd;
    case WXK_TAB:
    case WXK_NUMPAD_TAB: return kKeyTab;
    case WXK_DELETE:
    case WXK_NUMPAD_DELETE: return kKeyDelete;
    case WXK_INSERT:
    case WXK_NUMPAD_INSERT: return kKeyInsert;
    case WXK_NUMPAD_ADD: return kKeyNumpadAdd;
    case WXK_F2: return kKeyF2;
    // These letters keep their own code with or without Ctrl, so a caller needs ModifiersOf as
    // well to tell Ctrl+C from a plain C.
    case 'A':
    case 'C':
    case 'V':
    case 'X': return wxKey;
    // Enter and Escape land here too: the in-place editor handles both before it calls this.
    default: return 0;
  }
}
