/*
 * Scales the video frame into the output first and then writes the drawing's pixels over it in
 * place, so no second buffer is needed.
 */
#include "LivePicture.h"

#include <cstddef>

#include "FrameScaler.h"

void ComposeLivePicture(const DrawingPixels& drawing, const VideoFrame& frame, std::vector<std::uint8_t>& out) {
  const std::size_t pixels = static_cast<std::size_t>(drawing.width) * static_cast<std::size_t>(drawing.height);
  out.assign(pixels * 4, 0);
  if (pixels == 0) return;
  // A frame with fewer than width x height x 4 bytes counts as no frame, and the drawing then
  // stands alone.
  const bool withFrame = frame.bits != nullptr && frame.width > 0 && frame.height > 0 &&
                         frame.bytes >= static_cast<std::size_t>(frame.width) * frame.height * 4;
  if (withFrame) {
    // The scaler only reads the source.
    ScaleFrame({out.data(), drawing.width * 4, drawing.width, drawing.height},
               {const_cast<std::uint8_t*>(frame.bits), frame.width * 4, frame.width, frame.height});
  }
  for (std::size_t i = 0; i < pixels; ++i) {
    const std::uint8_t* rgb = drawing.rgb + i * 3;
    std::uint8_t* bgra = out.data() + i * 4;
    if (withFrame && rgb[0] == 0 && rgb[1] == 0 && rgb[2] == 0) {
      // The scaled video's colour stays as it is; only the alpha is set.
      bgra[3] = 255;
      continue;
    }
    bgra[0] = rgb[2];
    bgra[1] = rgb[1];
    bgra[2] = rgb[0];
    bgra[3] = 255;
  }
}
