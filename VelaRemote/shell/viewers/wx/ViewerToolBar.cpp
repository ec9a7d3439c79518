/*
 * Turns one row of a viewer's tool table into wxToolBar tools, in table order, choosing the wx
 * call by each entry's kind. Command ids are mapped to wx ids on the way, and the bar is realized
 * once at the end.
 */
#include "ViewerToolBar.h"

#include <wx/artprov.h>
#include <wx/toolbar.h>

#include <string>

#include "CommandIds.h"

void AddViewerTools(wxToolBar& bar, std::span<const ViewerTool> tools, int row,
                    const std::function<void(const wxString& label)>& addBox) {
  for (const ViewerTool& tool : tools) {
    if (tool.row != row) continue;
    const wxString label = ViewerToolLabel(tool, resources::InterfaceLanguage());
    const wxString tip = tool.tipId != 0
                             ? wxString(std::wstring(resources::FindString(tool.tipId, resources::InterfaceLanguage())))
                             : wxString();
    // An empty art name means a tool without a picture; the art provider is not asked.
    const wxBitmap picture =
        *tool.art != '\0' ? wxArtProvider::GetBitmap(tool.art, wxART_TOOLBAR, wxSize(16, 16)) : wxNullBitmap;
    const int id = WxIdOfCommand(tool.command);
    switch (tool.kind) {
      case ViewerToolKind::kButton: bar.AddTool(id, label, picture, tip); break;
      case ViewerToolKind::kCheck: bar.AddCheckTool(id, label, picture, wxNullBitmap, tip); break;
      case ViewerToolKind::kRadio: bar.AddRadioTool(id, label, picture, wxNullBitmap, tip); break;
      case ViewerToolKind::kRoundTime:
        // Without a callback the round time entry is left out.
        if (addBox) addBox(label);
        break;
    }
  }
  // wxWidgets needs this after tools are added, or they may not appear.
  bar.Realize();
}
