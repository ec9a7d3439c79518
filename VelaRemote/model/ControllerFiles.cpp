#include "ControllerFiles.h"

#include "AppState.h"
#include "CFtpTransfer.h"
#include "GlobalHelpers.h"
#include "ShellServices.h"
#include "VelaDll.h"
#include "platform/FileIo.h"

namespace {

constexpr int kPathBytes = 1024;

// Both paths as the library takes them; false when one does not fit.
bool LibraryPaths(std::wstring_view remote, const std::wstring& local, char (&remotePath)[kPathBytes],
                  std::string& localPath) {
  localPath = platform::NativePath(local).string();
  return WideToMultiByte(remote, remotePath, kPathBytes, CP_ACP) && localPath.size() < kPathBytes;
}

bool FtpMode() { return TheAppState().FTP_TRANSFER_FLAG != 0; }

}  // namespace

bool DownloadOverHttp(std::wstring_view remote, const std::wstring& local) {
  char remotePath[kPathBytes];
  std::string localPath;
  // Many files asked for are optional (a controller without background pictures has none): no log line.
  return LibraryPaths(remote, local, remotePath, localPath) && Vela_DownloadFile(remotePath, localPath.c_str()) == 1;
}

bool UploadOverHttp(const std::wstring& local, std::wstring_view remote) {
  char remotePath[kPathBytes];
  std::string localPath;
  const bool moved =
      LibraryPaths(remote, local, remotePath, localPath) && Vela_UploadFile(localPath.c_str(), remotePath) == 1;
  if (!moved) PostTransferFailure(local, Transfer::kUpload);
  return moved;
}

bool DownloadControllerFile(std::wstring_view httpRemote, std::wstring_view ftpRemote, const std::wstring& local) {
  if (FtpMode()) return TheFtpTransfer().DownloadFiles(std::wstring(ftpRemote), local);
  return DownloadOverHttp(httpRemote, local);
}

bool UploadControllerFile(const std::wstring& local, std::wstring_view httpRemote, std::wstring_view ftpRemote) {
  if (FtpMode()) return TheFtpTransfer().UploadFiles(local, std::wstring(ftpRemote));
  return UploadOverHttp(local, httpRemote);
}
