// Files moved between the data folder and the controller, one per call, by the
// road the session takes: by FTP (CFtpTransfer) while the controller is in
// FTP device mode, else over HTTP with the protocol library
// (Vela_DownloadFile, Vela_UploadFile). The controller names its files itself
// and each road has its own names, so callers give both.
#pragma once

#include <string>
#include <string_view>

// Over HTTP: the controller's path goes in the ANSI code page, the local path
// as the file system names it. False when either path does not fit the
// library's 1024-byte buffers, or the transfer failed.
bool DownloadOverHttp(std::wstring_view remote, const std::wstring& local);
bool UploadOverHttp(const std::wstring& local, std::wstring_view remote);

// By the road of the session; true when the file arrived whole.
bool DownloadControllerFile(std::wstring_view httpRemote, std::wstring_view ftpRemote, const std::wstring& local);

// What a fetched file must read as to replace the local one.
enum class FetchedFile {
  kLayout,         // INI text with at least one section
  kBackgroundSet,  // INI text (no picture: no section)
  kPicture,        // a picture that decodes, in the format its name's extension says
};
// Whether these bytes read as that kind of file; `name` gives a picture's format.
bool ReadsAs(std::string_view bytes, FetchedFile kind, const std::wstring& name);
// As DownloadControllerFile, but the file arrives beside `local` first and
// replaces it only when it reads as `kind`: a controller that answers with
// something else leaves the local file as it was, and a log line says so.
bool DownloadCheckedFile(std::wstring_view httpRemote, std::wstring_view ftpRemote, const std::wstring& local,
                         FetchedFile kind);
bool UploadControllerFile(const std::wstring& local, std::wstring_view httpRemote, std::wstring_view ftpRemote);
