/*
 * Decodes the five button strips the first time it is called and puts raw pointers to them in the
 * table that the window shapes draw from; later calls change nothing.
 */
#include "TitleBarPictures.h"

#include <array>
#include <memory>

#include "HStrokeWindow.h"
#include "RasterImage.h"
#include "TitleBarStrips.h"

namespace {

constexpr unsigned long kPngType = 3;

}  // namespace

void LoadTitleBarPictures() {
  static const bool loaded = [] {
    // Table order: the strips with button 0 to 3 under the mouse, then the one at rest.
    static const std::array<const platform::ByteTable*, 5> kStrips = {
        &kTitleBar331Png, &kTitleBar332Png, &kTitleBar333Png, &kTitleBar334Png, &kTitleBar330Png};
    // Owns the pictures until the program ends, because the table holds only raw pointers to them.
    static std::array<std::unique_ptr<CRasterImage>, 5> pictures;
    for (std::size_t i = 0; i < kStrips.size(); ++i) {
      auto picture = std::make_unique<CRasterImage>(kPngType);
      if (picture->LoadResource(kStrips[i], kPngType) && picture->IsValid()) {
        pictures[i] = std::move(picture);
        TitleBarImageTable()[i] = pictures[i].get();
      }
    }
    return true;
  }();
  (void)loaded;
}
