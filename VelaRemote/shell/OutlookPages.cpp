/*
 * Holds the outlook bar's three pages in one static table, so the span handed out stays valid
 * after the call.
 */
#include "OutlookPages.h"

#include "FrameCommandIds.h"

namespace {

const OutlookBarPage kPages[] = {
    {frame_ids::kVideoViewerId, 103, VideoViewerTools()},
    {frame_ids::kModalViewerId, 105, ModalViewerTools()},
    {frame_ids::kIpCamViewerId, 287, IpCamViewerTools()},
};

static_assert(std::size(kPages) == kOutlookBarPageCount);

}  // namespace

std::span<const OutlookBarPage> OutlookBarPages() { return kPages; }
