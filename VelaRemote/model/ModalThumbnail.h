// The thumbnail of a saved layout in the modal viewer's list: its snapshot
// shrunk by area averaging to fit 160 x 90 with its proportions kept, centred
// on white (bars above and below a wide picture, left and right of a tall one).
#pragma once

#include "RasterImage.h"

inline constexpr long kThumbnailWidth = 160;
inline constexpr long kThumbnailHeight = 90;

struct ThumbnailPlacement {
  long x, y, width, height;
};

// Where a snapshot of that size lands in the thumbnail; each value cut to an integer.
ThumbnailPlacement PlaceThumbnail(long snapshotWidth, long snapshotHeight);

// A 24-bit 160 x 90 picture; all white for an empty or unusable snapshot.
CRasterImage MakeThumbnail(const CRasterImage& snapshot);
