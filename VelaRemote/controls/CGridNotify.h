// What the grid tells its owner: the notification codes (those of a list
// control, so an owner handles the grid as it would a list), the display-info
// record of virtual mode and the seam to an in-place edit window.
#pragma once

#include <cstdint>
#include <string>

#include "CGridTypes.h"

enum GridNotifyCode : int {
  // The control's plain command after a click, posted rather than sent.
  GVN_COMMAND = 0,
  NM_CLICK = -2,
  NM_DBLCLK = -3,
  NM_RCLICK = -5,
  LVN_ITEMCHANGING = -100,
  LVN_ITEMCHANGED = -101,
  LVN_BEGINDRAG = -109,
  LVN_ODCACHEHINT = -113,
  LVN_BEGINLABELEDIT = -175,
  LVN_ENDLABELEDIT = -176,
  LVN_GETDISPINFO = -177,
};

// One cell's contents as the owner fills them in virtual mode.
struct GV_ITEM {
  int row = 0;
  int col = 0;
  std::uint32_t mask = 0;
  std::uint32_t state = 0;
  std::uint32_t format = 0;
  int image = -1;
  GridColour backColour = kClrDefault;
  GridColour textColour = kClrDefault;
  std::uint32_t data = 0;
  GridFont font;
  unsigned margin = 0;
  std::wstring text;
};

struct GV_DISPINFO {
  int code = LVN_GETDISPINFO;
  GV_ITEM item;
};

// The owner's filler of virtual cells, with the word it was installed with.
using GridCallbackFunction = bool (*)(GV_DISPINFO* info, std::intptr_t userWord);

// An in-place editor open over a cell; the window itself belongs to the
// toolkit layer.
class CGridEditWindow {
 public:
  virtual ~CGridEditWindow() = default;
  // A further typed character while the editor is open.
  virtual void SendChar(unsigned character) = 0;
  // Commits or cancels as the editor's keys decided and closes it.
  virtual void EndEdit() = 0;
  // Pastes the clipboard's text into the editor at its caret.
  virtual void Paste() = 0;
};
