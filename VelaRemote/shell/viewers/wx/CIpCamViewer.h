// The "Net video source" page of the outlook bar: a toolbar (Add, Delete,
// Find), a filter box with its "Del" button, and the camera tree of
// IpCamViewerLogic. Add and Edit open the camera dialog, Find the search's
// credentials dialog in FTP device mode; labels cannot be renamed in place.
#pragma once

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/panel.h>

#include <functional>
#include <memory>
#include <vector>

#include "CardSignalInfo.h"
#include "IpCamViewerLogic.h"
#include "TreeMirror.h"

class CClassTreeWnd;
class wxButton;
class wxImageList;
class wxTextCtrl;
class wxToolBar;
class wxTreeEvent;

class CIpCamViewer : public wxPanel {
 public:
  enum {
    IDC_TREE = 359,
    ID_ADD = 356,
    ID_DELETE = 357,
    ID_FIND = 358,
    ID_EDIT = 361,
    IDC_FILTER = 404,
    IDC_CLEAR_FILTER = 405,
    ID_PREVIEW = 32926,
  };

  // Runs a dialog modally; tests replace it to work the dialog themselves.
  using DialogRunner = std::function<int(wxDialog&)>;
  // The picture of a dragged source: the main frame's, which the source viewer's list makes.
  using DragPictureSource = std::function<wxBitmap(SOURCE_ID)>;

  CIpCamViewer(wxWindow* parent, ViewerFrameHooks& frame, wxWindowID id = wxID_ANY);
  ~CIpCamViewer() override;

  void FillTree();
  void FillRemoteDesktop();
  int GetSelectedCameraId() const;
  void SetDialogRunner(DialogRunner runner) { runDialog_ = std::move(runner); }
  void SetDragPictureSource(DragPictureSource source) { dragPicture_ = std::move(source); }

  IpCamViewerLogic& Logic() { return logic_; }
  CClassTreeWnd* Tree() const { return tree_; }
  wxTextCtrl* FilterBox() const { return filter_; }
  wxToolBar* ToolBar() const { return toolBar_; }

  // The logic's items of the tree's selection, in its order.
  std::vector<const ViewerItem*> SelectedItems() const;

 private:
  // The viewer's hooks for the camera dialog: its changes show in the tree.
  class DialogHooks;

  void Sync();
  const ViewerItem* Current() const;
  void OnClick(wxTreeEvent& event);
  void OnRightClick(wxTreeEvent& event);
  void OnBeginDrag(wxTreeEvent& event);
  void OpenCameraDialog(int cameraId);
  void OnFind();

  CardSignalInfo signals_;
  IpCamViewerLogic logic_;
  std::unique_ptr<DialogHooks> hooks_;
  wxToolBar* toolBar_;
  wxTextCtrl* filter_;
  wxButton* clear_;
  CClassTreeWnd* tree_;
  std::unique_ptr<wxImageList> images_;
  TreeMirror mirror_;
  DialogRunner runDialog_;
  DragPictureSource dragPicture_;
};
