// What the viewers and the properties pane ask of the main frame: whether a
// drawing view is active and free to take a new window (no caption or
// background editing on it), the frame's new-window commands, and notices
// that the frame must have handled before the sender goes on (a preview, a
// recall of a layout, the properties of a source). Notices that may wait go
// through ShellServices' post. The frame implements it; tests give their own.
#pragma once

#include "MainFrameNotify.h"
#include "SourceId.h"
#include "VelaDll.h"

class ViewerFrameHooks {
 public:
  virtual ~ViewerFrameHooks() = default;
  // An active drawing view exists and neither edits captions nor backgrounds.
  virtual bool CanOpenWindowInActiveView() = 0;
  virtual void NewWindowForSource(SOURCE_ID id) = 0;
  virtual void NewWindowForCamera(const IP_CAM_PARA& camera) = 0;
  // Handles the notice at once and returns only when the frame is done with it.
  virtual void SendMainFrameNotify(MainFrameNotice notice) = 0;
};
