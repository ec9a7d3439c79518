// The modal viewer's list of saved layouts: one item per modal of a screen
// group, its text the modal's name and its image the modal's 160 x 90
// thumbnail (CModalManager::LoadModalThumbnail), in the modal manager's order.
#pragma once

#include <wx/imaglist.h>
#include <wx/listctrl.h>

#include <string>

#include "CModalManager.h"

// Empties the list and its image list, then adds every modal of g, with the
// list's redrawing held off during the fill. The image list should hold
// 160 x 90 images.
void LoadThumbnails(const CModalManager& manager, int g, wxListCtrl& list, wxImageList& images);

// Adds one item at the end of the list, its image in the slot of the same
// number of the image list (replaced when the slot is there).
void LoadModalThumbnail(const CModalManager& manager, int g, const std::wstring& name, wxListCtrl& list,
                        wxImageList& images);
