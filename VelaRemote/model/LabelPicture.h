// The small pictures of one line of text that the client draws for the
// controller to show on the wall: the names of the input ports and the
// numbers of the output ports. A page drawn on a TextCanvas is stored in the
// data folder and, for controllers in FTP device mode, sent to the
// controller's FTP service; in HTTP mode the picture stays local.
#pragma once

#include <string>

#include "TextCanvas.h"

enum class LabelPictureFormat {
  kOneBitBmp,  // black and white, each pixel the nearer of the two
  kJpeg98,     // JPEG of quality 98
};

// Stores the page at `localPath` and, in FTP device mode, uploads it to
// `remotePath`. False when the picture could not be made or written; nothing
// is sent then. A failed upload leaves the FTP transfer's own log line.
bool StoreLabelPicture(TextCanvas& page, LabelPictureFormat format, const std::wstring& localPath,
                       const std::wstring& remotePath);
