// What the logic of a drawing view needs of the window that shows it: drawing
// again, the mouse capture, the hint over a window button, the status line,
// the context menus, the picture of a source dragged with the right button,
// and the parent that Escape goes back to. CHDrawView implements it on a wx
// window; tests implement it with a record of the calls.
#pragma once

#include <string>

#include "ShapeGeometry.h"
#include "SourceId.h"

// Which context menu a right click asks for.
enum class DrawViewMenu {
  kWindow,        // "Window popup menu"
  kScreen,        // "Screen popup menu", its quick templates without 48 and 60 screens
  kScreenMatrix,  // "Screen popup menu" without the quick templates (matrix mode)
};

class DrawViewWindow {
 public:
  virtual ~DrawViewWindow() = default;

  // Draws the view again before returning.
  virtual void Redraw() = 0;
  // Draws the view again when the event loop next can.
  virtual void Invalidate() = 0;

  virtual void CaptureMouse() = 0;
  virtual void ReleaseMouse() = 0;
  virtual bool HasCapture() const = 0;

  // The hint names the window button under the mouse; a hint that was hidden
  // is placed by the pointer (client pixels), inside the part of the view in
  // sight (HintPlace).
  virtual void ShowHint(const std::wstring& text, ShapePoint pointer) = 0;
  virtual void HideHint() = 0;
  virtual bool IsHintShown() const = 0;

  // The main window's status line.
  virtual void SetStatusText(const std::wstring& text) = 0;
  // At the pointer; the commands go to the main window.
  virtual void ShowContextMenu(DrawViewMenu menu) = 0;

  // The picture of a window's source that follows the pointer while the right button drags it.
  virtual void BeginSourceDrag(SOURCE_ID source, const std::wstring& name) = 0;
  virtual void MoveSourceDrag() = 0;
  virtual void EndSourceDrag() = 0;
  virtual bool IsSourceDragShown() const = 0;

  // Escape goes on to the window that holds the view.
  virtual void PassEscapeToParent() = 0;
};
