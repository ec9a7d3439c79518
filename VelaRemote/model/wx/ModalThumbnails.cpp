/*
 * Fills a list control and its image list in step, so that an item's number is also the number of
 * its image.
 */
#include "ModalThumbnails.h"

#include <wx/wupdlock.h>

#include "RasterImageWx.h"

void LoadThumbnails(const CModalManager& manager, int g, wxListCtrl& list, wxImageList& images) {
  list.DeleteAllItems();
  images.RemoveAll();
  {
    // The inner block ends the lock before the list is refreshed.
    wxWindowUpdateLocker noRedraw(&list);
    for (const std::wstring& name : manager.GetModalNames(g)) LoadModalThumbnail(manager, g, name, list, images);
  }
  list.Refresh(true);
}

void LoadModalThumbnail(const CModalManager& manager, int g, const std::wstring& name, wxListCtrl& list,
                        wxImageList& images) {
  const long item = list.GetItemCount();
  const wxBitmap thumbnail = MakeBitmap(manager.LoadModalThumbnail(g, name), nullptr);
  // With two items and five images, the new item 2 takes over image 2; with only two images, one
  // is added.
  if (images.GetImageCount() > item) {
    images.Replace(static_cast<int>(item), thumbnail);
  } else {
    // Slots before this one that are missing get the same picture, so that the numbers line up.
    while (images.GetImageCount() <= item && images.Add(thumbnail) >= 0) {
    }
  }
  list.InsertItem(item, wxString(name), static_cast<int>(item));
}
