// The pictures of the video sources in the source selection dialog, drawn
// here: a coloured tile with the initial of what the source is (HDMI, BNC,
// VGA, desktop, combined video, SDI, IP camera, media, picture), in the
// index order SelVideoInputLogic::Image names. Indexes without a source kind
// of their own are plain grey tiles.
#pragma once

#include <memory>

class wxImageList;

// The images at `size` pixels square (16 for small images, 32 for large ones).
std::unique_ptr<wxImageList> MakeSourceImages(int size);
