/*
 * Keeps two lists per screen group, the modal names and the modal group records, and answers the
 * lookups from them without asking the controller. The two loads refill the lists from the
 * library, and the name load then fetches each modal's files through the same helper that serves
 * single downloads. Creating or removing changes the local list first and sends the command
 * afterwards, without looking at its answer. Adding a modal or replacing a group changes the local
 * lists alone and sends nothing. File paths are built only from names that passed the file name
 * check.
 */
#include "CModalManager.h"

#include <algorithm>
#include <cstring>
#include <system_error>

#include "AppState.h"
#include "CFtpTransfer.h"
#include "CWindowManager.h"
#include "ControllerFiles.h"
#include "LibraryRecords.h"
#include "ModalFiles.h"
#include "ModalThumbnail.h"
#include "ShellServices.h"
#include "WallPicture.h"
#include "platform/FileIo.h"

namespace {

// The controller's own name of the group every screen group has.
constexpr wchar_t kDefaultGroupName[] = L"默认分组";
constexpr wchar_t kDefaultGroupEnglish[] = L"Default group";
constexpr int kSideScreens[] = {kLeftScreen, kRightScreen};

// The listed modals of a group: ModalCount as far as the record holds names.
int ListedCount(const S_MODAL_GROUP& group) { return std::clamp(group.ModalCount, 0, CModalManager::kMaxGroupModals); }

bool NameIs(const char* entry, std::size_t size, const std::wstring& name) { return FieldText(entry, size) == name; }

// The place of the name among the group's listed modals, or -1.
int FindListed(const S_MODAL_GROUP& group, const std::wstring& name) {
  // The clamped count bounds the scan: a record claiming 300 modals is read up to entry 255, one
  // claiming -1 not at all.
  for (int i = 0; i < ListedCount(group); ++i) {
    if (NameIs(group.ModalList[i], sizeof group.ModalList[i], name)) return i;
  }
  return -1;
}

void RemoveFile(int g, int screenKind, const DataFileName& name, FileNamePiece extension) {
  std::error_code ignored;
  // The error code overload keeps a missing or locked file from throwing, so the caller goes on
  // with the remaining files.
  std::filesystem::remove(platform::NativePath(LocalModalFile(g, screenKind, name, extension)), ignored);
}

}  // namespace

// Only a reference is kept, so the window manager must outlive this object. Which side screens are
// enabled is asked anew at each use.
CModalManager::CModalManager(const CWindowManager& windows) : windows_(windows) {}

void CModalManager::LoadModals(int g) {
  // The client holds screen group 0 only; the controller is not asked for another.
  if (g != 0 || !RequireConnection()) return;
  char(*list)[512] = nullptr;
  int count = 0;
  // After a failure the count stays 0.
  Vela_GetAllModals(g + 1, &list, &count);
  std::vector<ModalName> names;
  for (int i = 0; list != nullptr && i < count; ++i) {
    ModalName& entry = names.emplace_back();
    std::memcpy(entry.data(), list[i], entry.size());
    // The copy takes all 512 bytes whatever they hold. Ending it here cuts an unterminated name to
    // 511 bytes, so later reads stay inside the entry.
    entry.back() = '\0';
  }
  Vela_FreeModalList(list);
  // The names must be stored before the downloads, because the loop below reads them back through
  // GetModalNames. After a failed query the empty list replaces the old one.
  names_[g] = std::move(names);
  // A controller on this PC shares its files in place.
  if (TheAppState().g_bHostIsLocal) return;
  // The group's folder is made once for all its modals' files.
  MakeModalFolder(g);
  for (const std::wstring& listed : GetModalNames(g)) {
    const std::optional<DataFileName> name = CheckedModalName(listed);
    // A name that fails the check, or a lost connection, skips only the files; the modal stays in
    // the list.
    if (!name || !RequireConnection()) continue;
    DownloadFilesOfModal(g, kMainScreen, *name);
    for (int s : kSideScreens) {
      if (windows_.IsScreenEnabled(g, s)) DownloadFilesOfModal(g, s, *name);
    }
  }
}

void CModalManager::MakeModalFolder(int g) {
  // Only the data folder's first group folder is made at start-up.
  std::error_code ignored;
  // A folder that already exists is no error here, and missing parent folders are made along with
  // it.
  std::filesystem::create_directories(platform::NativePath(LocalModalFolder(g)), ignored);
}

bool CModalManager::DownloadModalFiles(int g, int screenKind, const std::wstring& name) {
  if (!RequireConnection()) return false;
  const std::optional<DataFileName> file = CheckedModalName(name);
  if (!file) return false;
  MakeModalFolder(g);
  DownloadFilesOfModal(g, screenKind, *file);
  return true;
}

void CModalManager::DownloadFilesOfModal(int g, int screenKind, const DataFileName& name) {
  // The two files are fetched independently: a snapshot that does not arrive does not stop the
  // layout file from being tried.
  DownloadCheckedFile(HttpModalSnapshot(g, screenKind, name), FtpModalFile(g, screenKind, name, L".jpg"),
                      LocalModalFile(g, screenKind, name, L".jpg"), FetchedFile::kSnapshot);
  DownloadCheckedFile(HttpModalLayout(g, screenKind, name), FtpModalFile(g, screenKind, name, L".ziv"),
                      LocalModalFile(g, screenKind, name, L".ziv"), FetchedFile::kLayout);
}

bool CModalManager::HasModal(int g, const std::wstring& name) const {
  const std::vector<std::wstring> names = GetModalNames(g);
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::vector<std::wstring> CModalManager::GetModalNames(int g) const {
  std::vector<std::wstring> names;
  // Looked up with find, since operator[] would add an empty list for an unknown screen group and
  // cannot be used in a const method.
  if (auto found = names_.find(g); found != names_.end()) {
    for (const ModalName& entry : found->second) names.push_back(FieldText(entry.data(), entry.size()));
  }
  return names;
}

void CModalManager::LoadGroups(int g) {
  if (g != 0 || !RequireConnection()) return;
  std::vector<S_MODAL_GROUP>& groups = Groups(g);
  groups.clear();
  S_MODAL_GROUP* list = nullptr;
  int count = 0;
  if (Vela_GetAllModalGroup(g + 1, &list, &count) == 1 && list != nullptr) {
    const bool english = ProfileLanguage() == 0;
    // Each record holds 256 modal names: copied once, straight from the library's list.
    groups.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
      // The record is copied before it is renamed, so the library's own list stays as delivered
      // until it is freed.
      S_MODAL_GROUP& group = groups.emplace_back(list[i]);
      if (english && FieldText(group.GroupName) == kDefaultGroupName)
        SetFieldText(group.GroupName, kDefaultGroupEnglish);
    }
  }
  Vela_FreeModalGroupList(list);
}

std::wstring CModalManager::ControllerGroupName(const std::wstring& shownName, int language) {
  // Undoes the renaming of LoadGroups, under the same language condition. With language 0 "Default
  // group" becomes "默认分组"; with language 1 it is passed on unchanged.
  return language == 0 && shownName == kDefaultGroupEnglish ? kDefaultGroupName : shownName;
}

const std::vector<S_MODAL_GROUP>& CModalManager::GetGroups(int g) const {
  // Static, so that the returned reference stays valid after the call. A reference to a stored
  // list shows later changes, and its elements may move when a group is added or removed.
  static const std::vector<S_MODAL_GROUP> kNone;
  auto found = groups_.find(g);
  return found == groups_.end() ? kNone : found->second;
}

bool CModalManager::FindGroupOfModal(int g, const std::wstring& name, S_MODAL_GROUP& group) const {
  for (const S_MODAL_GROUP& candidate : GetGroups(g)) {
    if (FindListed(candidate, name) >= 0) {
      group = candidate;
      return true;
    }
  }
  return false;
}

bool CModalManager::FindModalGroup(int g, const std::wstring& groupName, S_MODAL_GROUP& group, int& index) const {
  const std::vector<S_MODAL_GROUP>& groups = GetGroups(g);
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (FieldText(groups[i].GroupName) == groupName) {
      group = groups[i];
      index = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

int CModalManager::CountGroupsWithModal(int g, const std::wstring& name) const {
  int count = 0;
  for (const S_MODAL_GROUP& group : GetGroups(g)) {
    // Counts entry by entry because FindListed stops at the first match and would miss a second
    // one in the same group.
    for (int i = 0; i < ListedCount(group); ++i) {
      if (NameIs(group.ModalList[i], sizeof group.ModalList[i], name)) ++count;
    }
  }
  return count;
}

void CModalManager::NewGroup(int g, const S_MODAL_GROUP& group) {
  if (!RequireConnection()) return;
  Groups(g).push_back(group);
  // The local change stands whatever the controller answers.
  Vela_NewModalGroup(g + 1, group);
}

void CModalManager::RemoveModal(int g, const std::wstring& name) {
  if (!RequireConnection()) return;
  // The check guards the file deletion alone. A modal whose name cannot be a file name is still
  // taken out of the lists and removed on the controller.
  if (const std::optional<DataFileName> file = CheckedModalName(name)) {
    for (FileNamePiece extension : {FileNamePiece(L".ziv"), FileNamePiece(L".jpg")}) {
      RemoveFile(g, kMainScreen, *file, extension);
      for (int s : kSideScreens) {
        if (windows_.IsScreenEnabled(g, s)) RemoveFile(g, s, *file, extension);
      }
    }
  }
  std::vector<ModalName>& names = names_[g];
  auto entry = std::find_if(names.begin(), names.end(),
                            [&](const ModalName& stored) { return NameIs(stored.data(), stored.size(), name); });
  if (entry != names.end()) names.erase(entry);
  for (S_MODAL_GROUP& group : Groups(g)) {
    const int at = FindListed(group, name);
    if (at < 0) continue;
    const int count = ListedCount(group);
    // Closes the gap so the listed names stay contiguous. With count 5 and at 1, three entries (5
    // - 1 - 1) move from places 2 to 4 down to 1 to 3, place 4 is zeroed and the count becomes 4.
    // For the last entry nothing moves. The ranges overlap, hence memmove.
    std::memmove(group.ModalList[at], group.ModalList[at + 1], sizeof group.ModalList[0] * (count - at - 1));
    std::memset(group.ModalList[count - 1], 0, sizeof group.ModalList[0]);
    group.ModalCount = count - 1;
  }
  AnsiName modal(name);
  if (modal.fits) Vela_RemoveModal(g + 1, modal.bytes);
}

void CModalManager::RemoveGroup(int g, const std::wstring& groupName) {
  if (!RequireConnection()) return;
  std::vector<S_MODAL_GROUP>& groups = Groups(g);
  auto found = std::find_if(groups.begin(), groups.end(),
                            [&](const S_MODAL_GROUP& group) { return FieldText(group.GroupName) == groupName; });
  // Only the group record goes; its modals keep their names in the list and their local files.
  if (found != groups.end()) groups.erase(found);
  AnsiName group(groupName);
  if (group.fits) Vela_RemoveModalGroup(g + 1, group.bytes);
}

void CModalManager::AddModal(int g, const std::wstring& name, const std::wstring& groupName) {
  AnsiName entry(name);
  // Tested before either list is touched, so a name too long for an entry is not stored in
  // shortened form.
  if (!entry.fits) return;
  if (!HasModal(g, name)) {
    ModalName& stored = names_[g].emplace_back();
    std::memcpy(stored.data(), entry.bytes, stored.size());
  }
  S_MODAL_GROUP found;
  int index = -1;
  if (!FindModalGroup(g, groupName, found, index)) return;
  // FindModalGroup hands out a copy, so the stored record is fetched again by its index; a change
  // to the copy would be lost.
  S_MODAL_GROUP& group = Groups(g)[index];
  const int count = ListedCount(group);
  if (FindListed(group, name) >= 0 || count >= kMaxGroupModals) return;
  std::memcpy(group.ModalList[count], entry.bytes, sizeof group.ModalList[count]);
  group.ModalCount = count + 1;
}

void CModalManager::ReplaceGroup(int g, int index, const S_MODAL_GROUP& group) {
  std::vector<S_MODAL_GROUP>& groups = Groups(g);
  // An index is good only until the groups are reloaded or one is removed, as later groups then
  // move up. The range test catches an index past the end, not one that now means another group.
  if (index < 0 || index >= static_cast<int>(groups.size())) return;
  groups[index] = group;
}

CRasterImage CModalManager::LoadModalThumbnail(int g, const std::wstring& name) const {
  CRasterImage snapshot;
  // When the name fails the check, the raster stays as constructed and goes to MakeThumbnail like
  // that.
  if (const std::optional<DataFileName> file = CheckedModalName(name)) {
    LoadWallPicture(snapshot, LocalModalFile(g, kMainScreen, *file, L".jpg"), RASTER_FORMAT_JPG);
  }
  return MakeThumbnail(snapshot);
}

CModalManager& TheModalManager() {
  // Built at the first call, which obtains the window manager before the constructor runs.
  static CModalManager manager(TheWindowManager());
  return manager;
}
