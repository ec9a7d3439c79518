#include "ProgramWindows.h"

#include <wx/sizer.h>

#include "FrameGroupPage.h"

namespace {

// Fills a slot or page of the frame with its window.
template <class Window>
Window* PutInto(wxWindow* slot, Window* window) {
  slot->GetSizer()->Add(window, 1, wxEXPAND);
  slot->Layout();
  return window;
}

}  // namespace

void AttachProgramWindows(CMainFrame& frame) {
  frame.AttachPreviewPane(PutInto(frame.PreviewSlot(), new FramePreviewPane(frame.PreviewSlot())));
  frame.AttachPropertiesPane(PutInto(frame.PropertiesSlot(), new FramePropertiesPane(frame.PropertiesSlot())));
  frame.AttachSourceViewer(PutInto(frame.OutlookPage(1), new FrameSourceViewer(frame.OutlookPage(1), frame)));
  frame.AttachModalViewer(PutInto(frame.OutlookPage(2), new FrameModalViewer(frame.OutlookPage(2), frame)));
  auto* cameras = PutInto(frame.OutlookPage(3), new FrameCameraViewer(frame.OutlookPage(3), frame));
  // A camera dragged from its viewer shows the picture the source viewer's list has for it.
  cameras->SetDragPictureSource([&frame](SOURCE_ID id) { return frame.CreateSourceDragImage(id); });
  frame.AttachCameraViewer(cameras);
}

GroupViewPage MakeGroupPage(wxWindow* notebook, int) {
  auto* page = new FrameGroupPage(notebook);
  return {page, page};
}
