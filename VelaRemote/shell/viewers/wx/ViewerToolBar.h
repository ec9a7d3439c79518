// A viewer's tool bar built from its table (ViewerTools.h).
#pragma once

#include <functional>
#include <span>

#include <wx/string.h>

#include "ViewerTools.h"

class wxToolBar;

// Adds the tools of `row` to `bar` in the interface language and realizes it;
// the round time's box, which its viewer makes, goes in through `addBox`.
void AddViewerTools(wxToolBar& bar, std::span<const ViewerTool> tools, int row = 0,
                    const std::function<void(const wxString& label)>& addBox = {});
