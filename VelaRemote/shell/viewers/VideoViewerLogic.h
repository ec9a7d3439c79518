// What the "Video input source" page of the outlook bar does without its
// window. It shows every source a wall window can take in two presentations
// of which one is visible: a tree (the frame, its cards, their modules, the
// BNC input groups and the ports, then the combined videos) and a list (the
// ports with a signal, the combined videos, the IP cameras and the desktop,
// window, picture and media sources the controller reports active). It
// decides what a click, a double click, a drag, a menu and a command on a
// source do: notices to the main frame, new windows through the frame, and
// the removal of a combined video from the page.
//
// Items carry a SOURCE_ID; the tree marks nodes that only group others with
// kind 1 (0x04000000) and the frame node with 0x04000003.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "SourceId.h"
#include "ViewerTree.h"

class ViewerFrameHooks;

class VideoViewerLogic {
 public:
  static constexpr SOURCE_ID kGroupNode = 0x04000000;
  static constexpr SOURCE_ID kFrameNode = 0x04000003;

  // Images of the tree's strip.
  enum TreeImage {
    kTreeModule = 0,
    kTreeNoCard = 1,
    kTreeInputGroup = 2,
    kTreeCard = 7,
    kTreeFrame = 13,
    kTreeCombined = 17,
    kTreeNoSignal = 21,
    kTreeSignal = 22,
    kTreeManualFormat = 23,
  };

  enum ViewMode { kTree = 0, kList = 1, kIcons = 2 };

  // The menu a right click shows.
  enum class Menu { None, CombinedVideo, Source, PreviewOnly };

  // Reads the view mode from the client settings file.
  explicit VideoViewerLogic(ViewerFrameHooks& frame);

  int GetViewMode() const { return viewMode_; }
  bool IsListMode() const { return viewMode_ != kTree; }
  // Commands 32831 to 32833: the mode, kept in the settings file.
  void SetViewMode(int mode);

  // Rebuilds the tree, with the combined videos, then the list when asked.
  void Refill(bool withCombinedVideos, bool withList);
  // Rebuilds the list; the camera manager reloads its cameras from the controller first.
  void FillList();

  const ViewerTree& Tree() const { return tree_; }
  ViewerTree& Tree() { return tree_; }
  const std::vector<ViewerListItem>& List() const { return list_; }

  // The source of the current item: in list mode `listData` (the first
  // selected list item), in tree mode `treeData` (the current tree item) unless
  // it is the frame node, a group node, a source of kind 5, or of kind 3 when
  // excluded; -1 when there is none.
  int GetSelectedSource(std::optional<SOURCE_ID> treeData, std::optional<SOURCE_ID> listData, bool excludeKind3) const;
  static bool IsGroupNode(SOURCE_ID data) { return SourceKindOf(data) == kGroupNode; }

  // A click on a tree item's icon or label: true when it is a node to fold or
  // unfold (the window does that), else the source's properties are asked for.
  bool OnTreeClick(SOURCE_ID data);
  void OnListClick(SOURCE_ID data);
  // A double click opens a window with the source in the active drawing view.
  void OnDoubleClick(bool inList, SOURCE_ID data);
  // A drag from the tree: false when it must not start (nothing chosen, a
  // decoder card's input); otherwise the frame has been told.
  bool BeginTreeDrag(SOURCE_ID data);
  void BeginListDrag(SOURCE_ID data);

  // Commands on the selected source (see GetSelectedSource).
  void ShowImageAttribute(std::optional<SOURCE_ID> treeData, std::optional<SOURCE_ID> listData);
  void PreviewImage(std::optional<SOURCE_ID> treeData, std::optional<SOURCE_ID> listData);
  Menu MenuFor(bool inList, SOURCE_ID data) const;
  // Delete of a combined video.
  static bool HasVideoInputRight();

  // Asks, then takes the combined video off the page: in list mode the list
  // entry at `listIndex` and the tree's roots with its identifier, in tree
  // mode `treeItem` and the list entries with its identifier. Nothing is sent.
  // False when nothing was removed.
  bool DeleteCombinedVideo(const ViewerItem* treeItem, std::optional<std::size_t> listIndex);

 private:
  void SendNotice(int code, int source);

  ViewerFrameHooks& frame_;
  int viewMode_ = kTree;
  ViewerTree tree_;
  std::vector<ViewerListItem> list_;
};
