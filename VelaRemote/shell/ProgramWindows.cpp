#include "ProgramWindows.h"

#include <wx/sizer.h>

#include "CMainFrame.h"

void AttachProgramWindows(CMainFrame& frame) {
  auto* preview = new FramePreviewPane(frame.PreviewSlot());
  frame.PreviewSlot()->GetSizer()->Add(preview, 1, wxEXPAND);
  frame.PreviewSlot()->Layout();
  frame.AttachPreviewPane(preview);
}
