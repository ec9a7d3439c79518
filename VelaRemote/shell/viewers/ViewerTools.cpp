#include "ViewerTools.h"

namespace {

using Kind = ViewerToolKind;

// "Add comb" and "Add matrix" have nothing to do here: they are not offered.
constexpr ViewerTool kVideoViewerTools[] = {
    {32831, Kind::kRadio, 0, ViewerText::kTree},
    {32832, Kind::kRadio, 0, ViewerText::kList},
};

// Three rows, so that every tool fits the outlook bar's width: in one row the
// round's box and button fell behind the bar's overflow arrow, and the arrow's
// menu has no box to type in.
constexpr ViewerTool kModalViewerTools[] = {
    {32835, Kind::kCheck, 32835},
    {32836, Kind::kButton, 32836},
    {32837, Kind::kRoundTime, 32837, ViewerText::kAdd, 1},
    {32838, Kind::kCheck, 32838, ViewerText::kAdd, 1},
    {238, Kind::kRadio, 238, ViewerText::kAdd, 2},
    {239, Kind::kRadio, 239, ViewerText::kAdd, 2},
};

constexpr ViewerTool kIpCamViewerTools[] = {
    {356, Kind::kButton, 0, ViewerText::kAdd},
    {357, Kind::kButton, 0, ViewerText::kDelete},
    {358, Kind::kButton, 0, ViewerText::kFind},
};

constexpr ViewerTool kPropertiesTools[] = {
    {156, Kind::kButton, 0, ViewerText::kExpand, 0, 156, "wxART_PLUS"},
    {152, Kind::kCheck, 0, ViewerText::kSort, 0, 152, "wxART_GO_DOWN"},
    {154, Kind::kButton, 311, ViewerText::kAdd, 0, 154, "wxART_UNDO"},
    {155, Kind::kButton, 515, ViewerText::kAdd, 0, 155, "wxART_FILE_SAVE"},
};

constexpr ViewerGesture kVideoViewerGestures[] = {
    {ItemGesture::kDoubleClick, ItemView::kTree},
    {ItemGesture::kDoubleClick, ItemView::kList},
    {ItemGesture::kDrag, ItemView::kTree},
    {ItemGesture::kDrag, ItemView::kList},
};

constexpr ViewerGesture kIpCamViewerGestures[] = {
    {ItemGesture::kDoubleClick, ItemView::kTree},
    {ItemGesture::kDrag, ItemView::kTree},
};

}  // namespace

std::wstring ViewerToolLabel(const ViewerTool& tool, resources::Language language) {
  return std::wstring(tool.stringId != 0 ? resources::FindString(tool.stringId, language)
                                         : ViewerTextIn(tool.text, language));
}

std::span<const ViewerTool> VideoViewerTools() { return kVideoViewerTools; }
std::span<const ViewerTool> ModalViewerTools() { return kModalViewerTools; }
std::span<const ViewerTool> IpCamViewerTools() { return kIpCamViewerTools; }
std::span<const ViewerTool> PropertiesTools() { return kPropertiesTools; }
std::span<const ViewerGesture> VideoViewerGestures() { return kVideoViewerGestures; }
std::span<const ViewerGesture> IpCamViewerGestures() { return kIpCamViewerGestures; }
