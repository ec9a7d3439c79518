/*
 * Builds the preview pane and the group pages; the frame's preview slot must already have a sizer
 * when the pane is attached.
 */
#include "ProgramWindows.h"

#include <wx/sizer.h>

#include "FrameGroupPage.h"

void AttachProgramWindows(CMainFrame& frame) {
  auto* preview = new FramePreviewPane(frame.PreviewSlot());
  frame.PreviewSlot()->GetSizer()->Add(preview, 1, wxEXPAND);
  frame.PreviewSlot()->Layout();
  frame.AttachPreviewPane(preview);
}

GroupViewPage MakeGroupPage(wxWindow* notebook, int) {
  auto* page = new FrameGroupPage(notebook);
  return {page, page};
}
