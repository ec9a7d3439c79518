/*
 * Turns a drawn page into an image file and, while the FTP flag is set, hands that file to the
 * transfer; a failed step returns at once, so nothing is uploaded without a saved file.
 */
#include "LabelPicture.h"

#include "AppState.h"
#include "CFtpTransfer.h"
#include "RasterImage.h"

bool StoreLabelPicture(TextCanvas& page, LabelPictureFormat format, const std::wstring& localPath,
                       const std::wstring& remotePath) {
  const RasterBitmapPixels pixels = page.Pixels();
  if (pixels.rgb == nullptr) return false;
  CRasterImage image;
  image.CreateFromHBITMAP(&pixels);
  if (!image.IsValid()) return false;
  bool saved;
  if (format == LabelPictureFormat::kOneBitBmp) {
    saved = image.DecreaseBpp(1, false) && image.Save(localPath.c_str(), RASTER_FORMAT_BMP);
  } else {
    image.SetJpegQuality(98);
    saved = image.Save(localPath.c_str(), RASTER_FORMAT_JPG);
  }
  if (!saved) return false;
  // The upload's outcome does not change the result: true means the local file was written.
  if (TheAppState().FTP_TRANSFER_FLAG) TheFtpTransfer().UploadFiles(localPath, remotePath);
  return true;
}
