// The pictures of the viewers' trees, drawn here: the source tree's strip
// (frame, card, module, empty module, BNC input group, combined video, and an
// input with a signal, without one, or in a video format set by hand) at 16 x
// 15 pixels, in the index order VideoViewerLogic::TreeImage names; and the
// camera tree's, the source images with a folder for a camera group.
#pragma once

#include <memory>

class wxImageList;

std::unique_ptr<wxImageList> MakeSourceTreeImages();
std::unique_ptr<wxImageList> MakeCameraTreeImages();
