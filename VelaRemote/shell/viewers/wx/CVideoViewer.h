// The "Video input source" page of the outlook bar: a toolbar (Tree, List), and the source tree and the source list of
// VideoViewerLogic, one of them shown. Clicks, double clicks, drags and menus
// go to the logic; a drag shows the source's list picture on the pointer.
#pragma once

#include <wx/panel.h>

#include <memory>
#include <optional>

#include "CardSignalInfo.h"
#include "TreeMirror.h"
#include "VideoViewerLogic.h"
#include "ViewerTools.h"

class CClassTreeWnd;
class CListCtrlExtra;
class wxImageList;
class wxListEvent;
class wxToolBar;
class wxTreeEvent;

class CVideoViewer : public wxPanel {
 public:
  enum {
    IDC_TREE = 1012,
    IDC_LIST = 1015,
    ID_REFRESH = 32828,
    ID_TREE_MODE = 32831,
    ID_LIST_MODE = 32832,
    ID_ICON_MODE = 32833,
    ID_IMAGE_PREVIEW = 32848,
    ID_IMAGE_ATTRIBUTE = 32856,
    ID_DELETE_COMBINED = 32902,
  };

  CVideoViewer(wxWindow* parent, ViewerFrameHooks& frame, wxWindowID id = wxID_ANY);
  ~CVideoViewer() override;

  void Refill(bool withCombinedVideos, bool withList);
  void FillList();
  // The selected source, -1 when none or when its kind is `excludedKind` (3: kSourceInput2 >> 26).
  int GetSelectedSource(int excludedKind) const;
  // The picture of the list item of that source for a drag; not ok when the list has none.
  wxBitmap CreateDragImage(SOURCE_ID id);

  VideoViewerLogic& Logic() { return logic_; }
  CClassTreeWnd* Tree() const { return tree_; }
  CListCtrlExtra* List() const { return list_; }
  wxToolBar* ToolBar() const { return toolBar_; }
  const TreeMirror& Mirror() const { return mirror_; }

 private:
  void ShowMode();
  void Sync();
  std::optional<SOURCE_ID> TreeCurrent() const;
  std::optional<SOURCE_ID> ListSelected() const;
  long ListSelection() const;
  void OnTreeClick(wxTreeEvent& event);
  void OnTreeRightClick(wxTreeEvent& event);
  // Binds a double click or a drag of the tree's or the list's items.
  void BindGesture(const ViewerGesture& gesture);
  void OnTreeBeginDrag(wxTreeEvent& event);
  void OnListRightClick(wxListEvent& event);
  void OnListBeginDrag(wxListEvent& event);
  void ShowMenu(VideoViewerLogic::Menu menu);
  void OnDeleteCombined();

  CardSignalInfo signals_;
  VideoViewerLogic logic_;
  wxToolBar* toolBar_;
  CClassTreeWnd* tree_;
  CListCtrlExtra* list_;
  std::unique_ptr<wxImageList> treeImages_;
  std::unique_ptr<wxImageList> largeImages_;
  std::unique_ptr<wxImageList> smallImages_;
  TreeMirror mirror_;
};
