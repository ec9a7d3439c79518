#include "ModalFiles.h"

#include "DataFolder.h"

namespace {

std::wstring GroupFolder(int g) { return L"Group" + std::to_wstring(g + 1); }

std::wstring FileName(int screenKind, std::wstring_view name, std::wstring_view extension) {
  std::wstring file(name);
  file += ModalFileSuffix(screenKind);
  file += extension;
  return file;
}

}  // namespace

std::wstring_view ModalFileSuffix(int screenKind) {
  if (screenKind == 2) return L"_left";
  if (screenKind == 3) return L"_right";
  return L"";
}

std::wstring LocalModalFolder(int g) { return GetDataPath(L"\\Aviary-Series\\Modals\\" + GroupFolder(g) + L"\\"); }

std::wstring LocalModalFile(int g, int screenKind, std::wstring_view name, std::wstring_view extension) {
  return GetDataPath(L"\\Aviary-Series\\Modals\\" + GroupFolder(g) + L"\\" + FileName(screenKind, name, extension));
}

std::wstring HttpModalSnapshot(int g, int screenKind, std::wstring_view name) {
  return L"\\Modals\\" + GroupFolder(g) + L"\\" + FileName(screenKind, name, L".jpg");
}

std::wstring HttpModalLayout(int g, int screenKind, std::wstring_view name) {
  return L".\\Modals\\" + GroupFolder(g) + L"\\" + FileName(screenKind, name, L".ziv");
}

std::wstring FtpModalFile(int g, int screenKind, std::wstring_view name, std::wstring_view extension) {
  return L"./Modals/" + GroupFolder(g) + L"/" + FileName(screenKind, name, extension);
}
