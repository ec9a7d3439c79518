// The tools above each viewer's tree or list, and above the properties pane's
// grid, and the pointer's gestures on a viewer's items, as data: each window
// builds its tool bars from these tables and binds its gestures through them,
// and the inventory of the program's entry points reads them, so the two
// cannot part.
#pragma once

#include <resources/StringTable.h>

#include <span>
#include <string>

#include "ViewerTexts.h"

enum class ViewerToolKind {
  kButton,
  kCheck,      // pressed and released in turn
  kRadio,      // one of the bar's radio tools at a time
  kRoundTime,  // the modal viewer's box of the round's seconds with its spin
};

struct ViewerTool {
  int command;  // the command the tool raises; the round time's box has its own number
  ViewerToolKind kind;
  unsigned stringId;  // the label from the string table; 0: from `text`
  ViewerText text = ViewerText::kAdd;
  int row = 0;           // a viewer whose tools do not fit one row has several tool bars
  unsigned tipId = 0;    // the tooltip from the string table; 0: none
  const char* art = "";  // the toolkit's picture for it; empty: a text-only tool
};

// A double click on an item opens a window of it on the wall; an item dragged
// is dropped on the wall.
enum class ItemGesture { kDoubleClick, kDrag };
enum class ItemView { kTree, kList };

struct ViewerGesture {
  ItemGesture gesture;
  ItemView view;
};

std::span<const ViewerGesture> VideoViewerGestures();
std::span<const ViewerGesture> IpCamViewerGestures();

std::wstring ViewerToolLabel(const ViewerTool& tool, resources::Language language);

std::span<const ViewerTool> VideoViewerTools();
std::span<const ViewerTool> ModalViewerTools();
std::span<const ViewerTool> IpCamViewerTools();
std::span<const ViewerTool> PropertiesTools();
