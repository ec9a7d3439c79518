/*
 * Builds the local, HTTP and FTP paths of a saved layout's files. The last part of each comes from
 * the same FileName helper, so the local and remote names carry the same screen suffix. A raw name
 * has to pass CheckedModalName first, because the file path builders accept it only as a
 * DataFileName.
 */
#include "ModalFiles.h"

#include "DataFolder.h"
#include "RefusedNames.h"

namespace {

// Groups count from 0 in the code but from 1 in the remote folder names: g = 0 gives Group1.
std::wstring GroupFolder(int g) { return L"Group" + std::to_wstring(g + 1); }

// The modal's file of one screen: "_left" for the left independent screen (2),
// "_right" for the right one (3), nothing for the others.
DataFileName FileName(int screenKind, const DataFileName& name, FileNamePiece extension) {
  // For a modal named Show with .ziv, kind 2 gives Show_left.ziv and kind 0 gives Show.ziv.
  if (screenKind == 2) return name + L"_left" + extension;
  if (screenKind == 3) return name + L"_right" + extension;
  return name + extension;
}

}  // namespace

std::optional<DataFileName> CheckedModalName(std::wstring_view name) {
  constexpr unsigned kUnsafeModalNameText = 570;
  return CheckedFileName(name, kUnsafeModalNameText);
}

std::wstring LocalModalFolder(int g) { return DataSubfolder::ModalGroup(g).LocalPath(); }

std::wstring LocalModalFile(int g, int screenKind, const DataFileName& name, FileNamePiece extension) {
  return DataFilePath(DataSubfolder::ModalGroup(g), FileName(screenKind, name, extension));
}

std::wstring HttpModalSnapshot(int g, int screenKind, const DataFileName& name) {
  return L"\\Modals\\" + GroupFolder(g) + L"\\" + FileName(screenKind, name, L".jpg").Text();
}

std::wstring HttpModalLayout(int g, int screenKind, const DataFileName& name) {
  return L".\\Modals\\" + GroupFolder(g) + L"\\" + FileName(screenKind, name, L".ziv").Text();
}

std::wstring FtpModalFile(int g, int screenKind, const DataFileName& name, FileNamePiece extension) {
  return L"./Modals/" + GroupFolder(g) + L"/" + FileName(screenKind, name, extension).Text();
}
