// What the "Net video source" page of the outlook bar does without its
// window: a tree of the controller's IP cameras by camera group and a
// "Remote desktop" branch of the desktop, window, picture and media sources
// the controller reports active; the adding, editing, deleting, finding,
// filtering and regrouping of cameras; previews, drags and double clicks that
// go to the main frame. Camera data lives in the camera manager.
//
// A camera item carries the camera's Id; group nodes and the "Remote
// desktop" node carry 0x04000000; a remote-desktop item carries its source's
// identifier. Questions and messages go through the model's shell services.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "FindIpcSetLogic.h"
#include "IpCamViewerHooks.h"
#include "SourceId.h"
#include "VelaDll.h"
#include "ViewerTree.h"

class ViewerFrameHooks;

class IpCamViewerLogic : public IpCamViewerHooks {
 public:
  static constexpr SOURCE_ID kGroupNode = 0x04000000;
  // Images of the source strip.
  enum Image { kImageDesktop = 4, kImageCamera = 9, kImageGroup = 10, kImageMedia = 13, kImagePicture = 14 };
  // "Move to group" commands: the group at (id - kFirstMoveCommand) of the camera manager's list.
  static constexpr int kFirstMoveCommand = 363;
  static constexpr int kLastMoveCommand = 403;

  // The credentials dialog of the search, run modally on the kept record: its fields after OK, nothing otherwise.
  using FindDialogRunner = std::function<std::optional<FindIpcSetLogic>(const S_FIND_IPCAM&)>;

  struct Menu {
    bool shown = false;
    // Edit, Delete and Preview.
    bool entries = false;
    // The "Move to group" pop-up, one name per command from kFirstMoveCommand.
    std::vector<std::wstring> moveTargets;
  };

  explicit IpCamViewerLogic(ViewerFrameHooks& frame) : frame_(frame) {}

  // Rebuilds the tree from the controller: the groups with their cameras, expanded, then the remote desktops.
  void FillTree() override;
  void FillRemoteDesktop();

  const ViewerTree& Tree() const { return tree_; }
  ViewerTree& Tree() { return tree_; }

  static bool IsGroupNode(const ViewerItem* item) { return item && item->data == kGroupNode; }
  // The current item's number; -1 for none or a group node.
  static int GetSelectedCameraId(const ViewerItem* current);

  // A click on an item's icon or label: true when it is a group node to fold
  // or unfold (the window does that); a source's properties are asked for.
  bool OnClick(const ViewerItem* item);
  void OnDoubleClick(const ViewerItem* current);
  // False when no drag may start; otherwise the frame has been told of the source.
  bool BeginDrag(const ViewerItem* current);
  Menu MenuFor(const ViewerItem* item) const;

  // Command 357 over the selection in its order: asks once, stops at the
  // ungrouped group. Once something went, the tree shows what the controller
  // then lists and the source viewer is told.
  void DeleteSelected(const std::vector<const ViewerItem*>& selection);
  // Command 358: the credentials dialog only in FTP device mode, then the
  // search with the kept record. The tree is filled again with what the
  // controller lists then (`listed` shows it), the source viewer is told,
  // and the operator is told how many cameras were found, or why the search
  // failed.
  void FindCameras(const FindDialogRunner& runDialog, const std::function<void()>& listed = {});
  void Preview(const ViewerItem* current);
  // Commands 363 to 403; the tree and the source viewer follow.
  void MoveToGroup(int commandId, const std::vector<const ViewerItem*>& selection);
  // The filter box: an empty text rebuilds the tree, any other lists the cameras whose name holds it.
  void Filter(const std::wstring& text);

  const S_FIND_IPCAM& FindRecord() const { return findRecord_; }

 private:
  bool Contains(const ViewerItem* item) const;
  // The controller's cameras changed: the tree shows what it lists now, and
  // the source viewer, whose list holds the cameras, is told
  // (MFN_REFRESH_INPUTS2).
  void CamerasChanged();

  ViewerFrameHooks& frame_;
  ViewerTree tree_;
  S_FIND_IPCAM findRecord_{};
};
