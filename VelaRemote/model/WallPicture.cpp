/*
 * Holds loading a picture and merely testing its bytes to the same pixel limit, and tells a
 * picture that is too large from one that cannot be read.
 */
#include "WallPicture.h"

#include "GlobalHelpers.h"
#include "RasterImage.h"
#include "ShellServices.h"

namespace {

constexpr unsigned kTooLargePictureText = 578;

}  // namespace

bool LoadWallPicture(CRasterImage& picture, const std::wstring& path, unsigned long format) {
  // The limit must be in place before Load, which works under it.
  picture.SetPixelLimit(kLargestWallPicture);
  if (picture.Load(path.c_str(), format)) return true;
  // Only a refusal for size is logged here; for other failures the caller just gets false.
  if (picture.RefusedForSize()) PostTooLargePicture(path);
  return false;
}

PictureCheck CheckWallPicture(std::string_view bytes, unsigned long format) {
  bool tooLarge = false;
  if (CRasterImage::Decodes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), format,
                            kLargestWallPicture, &tooLarge)) {
    return PictureCheck::kReads;
  }
  return tooLarge ? PictureCheck::kTooLarge : PictureCheck::kUnreadable;
}

void PostTooLargePicture(const std::wstring& path) { PostErrorLogLine(LoadResString(kTooLargePictureText) + path); }
