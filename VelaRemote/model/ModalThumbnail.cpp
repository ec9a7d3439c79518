/*
 * Fits a snapshot into a fixed white canvas. PlaceThumbnail works out the scaled size and offset,
 * and MakeThumbnail resamples to that size and copies the pixels in. Any step that fails returns
 * the canvas still white, so the caller gets a picture of the full size either way.
 */
#include "ModalThumbnail.h"

#include <algorithm>

// Both sizes must be above zero, since they are divisors; MakeThumbnail checks this before
// calling.
ThumbnailPlacement PlaceThumbnail(long snapshotWidth, long snapshotHeight) {
  const double w = static_cast<double>(snapshotWidth);
  const double h = static_cast<double>(snapshotHeight);
  const double sx = static_cast<double>(kThumbnailWidth) / w;
  const double sy = static_cast<double>(kThumbnailHeight) / h;
  // The smaller scale wins, so neither side overflows. A 320 x 90 snapshot has scales 0.5 and 1,
  // giving 160 x 45 at y = 22 (22.5 cut).
  if (sx <= sy) {
    return {0, static_cast<long>((kThumbnailHeight - sx * h) / 2), static_cast<long>(w * sx),
            static_cast<long>(h * sx)};
  }
  return {static_cast<long>((kThumbnailWidth - sy * w) / 2), 0, static_cast<long>(w * sy), static_cast<long>(h * sy)};
}

CRasterImage MakeThumbnail(const CRasterImage& snapshot) {
  CRasterImage thumbnail(kThumbnailWidth, kThumbnailHeight, 24, RASTER_FORMAT_BMP);
  thumbnail.Clear(0xFF);
  if (!snapshot.IsValid() || snapshot.GetWidth() <= 0 || snapshot.GetHeight() <= 0) return thumbnail;
  thumbnail.SetXDPI(snapshot.GetXDPI());
  thumbnail.SetYDPI(snapshot.GetYDPI());
  const ThumbnailPlacement place = PlaceThumbnail(snapshot.GetWidth(), snapshot.GetHeight());
  // A very flat or narrow snapshot can shrink to nothing: 3200 x 10 scales by 0.05, and its height
  // of 0.5 is cut to 0.
  if (place.width <= 0 || place.height <= 0) return thumbnail;

  // The pixels alone, as 24-bit colours, so that shrinking averages areas.
  CRasterImage scaled(snapshot, true, false, false);
  if (scaled.GetBpp() < 24 && !scaled.IncreaseBpp(24)) return thumbnail;
  if (!scaled.Resample(place.width, place.height, 0)) return thumbnail;
  // Rows of both pictures count from the bottom.
  const long width = std::min(place.width, kThumbnailWidth - place.x);
  const long height = std::min(place.height, kThumbnailHeight - place.y);
  for (long row = 0; row < height; ++row) {
    for (long x = 0; x < width; ++x) {
      // Here row counts from the top, so both indexes are flipped: with y = 22 and height 45, row
      // 0 goes from source row 44 to thumbnail row 67.
      thumbnail.SetPixelColor(place.x + x, kThumbnailHeight - 1 - (place.y + row),
                              scaled.GetPixelColor(x, place.height - 1 - row));
    }
  }
  return thumbnail;
}
