// The client's mirror of the saved layouts ("modals") and modal groups that
// the controller keeps for each screen group, and the keeper of their local
// copies: it lists both from the controller, downloads each modal's layout
// files and snapshots into the data folder (ModalFiles.h), adds, replaces and
// removes modal groups, and removes modals with their local files. The
// thumbnails of the modal viewer's list are made from the local snapshots
// (MakeThumbnail; the list itself is filled in model/wx).
//
// Screen groups are 0-based here; the controller numbers them from 1. Names
// are compared exactly, as the manager's ANSI entries read back. Operations
// that call the controller first test the connected flag and otherwise ask
// the user to log in again and change nothing. Modal names that cannot be
// file names (DataFileName.h) never become local paths: such a modal's files
// are neither fetched nor deleted, and a log line says so once.
//
// One process-wide object; user-interface thread only.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "DataFileName.h"
#include "RasterImage.h"
#include "VelaDll.h"

class CWindowManager;

// A modal to load, as the modal viewer hands it to the main frame.
struct S_MODAL_INFO {
  std::wstring name;
  std::wstring text;  // left empty by every sender
  int screenGroup = 0;
};

class CModalManager {
 public:
  // How many modals one modal group lists at most.
  static constexpr int kMaxGroupModals = 256;

  // The side screens' files are handled while `windows` has those screens enabled.
  explicit CModalManager(const CWindowManager& windows);
  CModalManager(const CModalManager&) = delete;
  CModalManager& operator=(const CModalManager&) = delete;

  // The modal names from the controller (an empty list after a failure), and,
  // unless the controller is this PC, each modal's files: the main screen's,
  // and those of the side screens that are enabled. Nothing for any screen
  // group but 0.
  void LoadModals(int g);
  // The snapshot and the layout file of one screen of a modal (0 main, 2 left,
  // 3 right). False when not connected or the name cannot be a file name; a
  // file that does not arrive is simply absent.
  bool DownloadModalFiles(int g, int screenKind, const std::wstring& name);
  bool HasModal(int g, const std::wstring& name) const;
  // The modal names of g, in the controller's order.
  std::vector<std::wstring> GetModalNames(int g) const;

  // The modal groups from the controller (none after a failure); with the
  // setting "Language" 0 the controller's default group "默认分组" reads
  // "Default group". Nothing for any screen group but 0.
  void LoadGroups(int g);
  // The name the controller knows a group by, for a name as the groups read
  // here: the default group read as "Default group" under `language` 0 is
  // "默认分组" on the controller; any other name is its own.
  static std::wstring ControllerGroupName(const std::wstring& shownName, int language);
  // The modal groups of g in stored order; empty when none.
  const std::vector<S_MODAL_GROUP>& GetGroups(int g) const;
  // The first group listing the modal.
  bool FindGroupOfModal(int g, const std::wstring& name, S_MODAL_GROUP& group) const;
  // The first group of that name and its place among g's groups.
  bool FindModalGroup(int g, const std::wstring& groupName, S_MODAL_GROUP& group, int& index) const;
  // How often the groups of g list the modal (twice in one group counts twice).
  int CountGroupsWithModal(int g, const std::wstring& name) const;

  // Appends the group and creates it on the controller.
  void NewGroup(int g, const S_MODAL_GROUP& group);
  // Deletes the modal's local files, takes it out of the names and out of every
  // group (once each), and removes it on the controller.
  void RemoveModal(int g, const std::wstring& name);
  // Drops the first group of that name here and on the controller.
  void RemoveGroup(int g, const std::wstring& groupName);
  // After a modal was saved: the name joins the names and the group's list when
  // missing there; a group that already lists 256 modals is left as it is.
  void AddModal(int g, const std::wstring& name, const std::wstring& groupName);
  // Overwrites the group at the index FindModalGroup gave; any other index changes nothing.
  void ReplaceGroup(int g, int index, const S_MODAL_GROUP& group);

  // The main snapshot "<name>.jpg" of the modal as its thumbnail (MakeThumbnail);
  // plain white when it is missing, unreadable or the name cannot be a file name.
  CRasterImage LoadModalThumbnail(int g, const std::wstring& name) const;

 private:
  using ModalName = std::array<char, 512>;  // as the library lists names: ANSI, NUL-terminated

  static void MakeModalFolder(int g);
  // DownloadModalFiles once the folder is made and the name checked.
  static void DownloadFilesOfModal(int g, int screenKind, const DataFileName& name);
  std::vector<S_MODAL_GROUP>& Groups(int g) { return groups_[g]; }

  const CWindowManager& windows_;
  std::map<int, std::vector<S_MODAL_GROUP>> groups_;
  std::map<int, std::vector<ModalName>> names_;
};

// The one modal manager of the process, on the one window manager.
CModalManager& TheModalManager();
