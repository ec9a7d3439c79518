#include "OutlookPages.h"

#include "FrameCommandIds.h"

namespace {

const OutlookBarPage kPages[] = {
    {frame_ids::kVideoViewerId, 103, VideoViewerTools(), VideoViewerGestures()},
    // A click recalls a modal; nothing more is asked of the pointer.
    {frame_ids::kModalViewerId, 105, ModalViewerTools(), {}},
    {frame_ids::kIpCamViewerId, 287, IpCamViewerTools(), IpCamViewerGestures()},
};

static_assert(std::size(kPages) == kOutlookBarPageCount);

}  // namespace

std::span<const OutlookBarPage> OutlookBarPages() { return kPages; }
