// Files moved between the data folder and the controller, one per call, by the
// road the session takes: by FTP (CFtpTransfer) while the controller is in
// FTP device mode, else over HTTP with the protocol library
// (Vela_DownloadFileWithin, Vela_UploadFile). The controller names its files itself
// and each road has its own names, so callers give both.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "WallPicture.h"

// Over HTTP: the controller's path goes in the ANSI code page, the local path
// as the file system names it. False when either path does not fit the
// library's 1024-byte buffers, or the transfer failed.
bool UploadOverHttp(const std::wstring& local, std::wstring_view remote);

// The kinds of file fetched from the controller.
enum class FetchedFile {
  kLayout,         // INI text with at least one section
  kBackgroundSet,  // INI text (no picture: no section)
  kSnapshot,       // a layout's picture, which decodes in the format its name's extension says
  kPicture,        // a background picture, likewise
  kCaption,        // a caption's text, settings or rendered bits, taken as they come
};
// A size that no real file of the kind reaches: a download stops once the
// file passes it, a log line says so, and the local file stays as it was.
std::uint64_t LargestFileOf(FetchedFile kind);
// Whether these bytes read as that kind of file; `name` gives a picture's
// format. A picture larger than the wall shows (WallPicture.h) does not.
bool ReadsAs(std::string_view bytes, FetchedFile kind, const std::wstring& name);
// How the bytes read: a picture's outcomes, which a file of another kind shares.
using FileReading = PictureCheck;
FileReading ReadingOf(std::string_view bytes, FetchedFile kind, const std::wstring& name);

// By the road of the session, straight into `local`; true when the file arrived whole.
bool DownloadControllerFile(std::wstring_view httpRemote, std::wstring_view ftpRemote, const std::wstring& local,
                            FetchedFile kind);
// As DownloadControllerFile, but the file arrives elsewhere first (in memory
// where the system has a folder for it and writing there succeeds, else
// beside `local`) and replaces `local` only when it reads as `kind`: a
// controller that answers with something else leaves the local file as it
// was, and a log line says so.
bool DownloadCheckedFile(std::wstring_view httpRemote, std::wstring_view ftpRemote, const std::wstring& local,
                         FetchedFile kind);
bool UploadControllerFile(const std::wstring& local, std::wstring_view httpRemote, std::wstring_view ftpRemote);

// Removes from the data folder the half-done files of transfers and saves
// that processes ended by a crash or a power cut left behind; at start.
void RemoveLeftoverTransferFiles();
