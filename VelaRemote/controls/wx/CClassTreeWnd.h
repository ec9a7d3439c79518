// The tree of video sources in the source and camera viewers: a
// multi-selection tree whose tip names the video mode of the input port under
// the pointer. Every item carries its source identifier as its number
// (SetItemValue). A viewer starts a drag of a source from it with
// SourceDragImage; the drag then runs on its own until the button is let go.
#pragma once

#include "CMultiTree.h"
#include "InputSignalInfo.h"
#include "SourceTreeTip.h"
#include "WxTreeStructure.h"

class CClassTreeWnd : public CMultiTree {
 public:
  // `signals` (the card manager) answers the tip's questions and must outlive the tree.
  CClassTreeWnd(wxWindow* parent, wxWindowID id, const InputSignalInfo& signals,
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT);

  // While switched off the tip is not worked out.
  void SetTipSwitchedOff(bool off) { tip_.SetSwitchedOff(off); }

 protected:
  void OnPointerOver(const wxPoint& point) override;
  void OnItemDeleting(const wxTreeItemId& item) override { tip_.OnItemDeleted(ToTreeItemHandle(item)); }

 private:
  const InputSignalInfo& signals_;
  SourceTreeTip tip_;
};
