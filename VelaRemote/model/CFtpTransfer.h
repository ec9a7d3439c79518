// File transfer with the FTP service of controllers in device modes 2 and 4:
// snapshots, layout files, captions, backgrounds and label pictures move one
// file per call between the data folder and the service's login folder, on
// port 21 of the controller the user logged in to (the setting "HostIp"),
// with the service's one account, in active mode (PORT, never PASV or EPRT)
// and binary. Every call opens its own connection and closes it again.
//
// Remote paths are the callers' own, relative to the login folder with
// forward slashes ("./Modals/Group1/x.jpg"), and go on the wire byte for byte
// in the ANSI code page, except that below "Caption" and "Modals" (".ini"
// files apart) the file name travels percent-encoded as UTF-8, as the
// controller stores names there: "a b" as "a+b", each byte of a Chinese
// character as "%XX". A failure of either direction posts one log line for
// the main frame naming the local file. A download lands in a temporary file
// that replaces the local file only once the whole file arrived.
//
// User-interface thread only; each call blocks until its transfer ends or a
// time-out gives up on it.
#pragma once

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

class CFtpTransfer {
 public:
  static constexpr int kPort = 21;

  // How long a silent or crawling server is waited for.
  struct Timeouts {
    // The connection, and each answer of the server on it (counted in whole
    // seconds), and the server's connection back in active mode.
    std::chrono::milliseconds answer{10000};
    // A transfer that moves less than `stallBytesPerSecond` over `stallTime` is dropped.
    long stallBytesPerSecond = 1024;
    std::chrono::seconds stallTime{10};
    // Nothing runs longer than this, whatever it moves.
    std::chrono::milliseconds total{120000};
  };

  CFtpTransfer();
  ~CFtpTransfer();
  CFtpTransfer(const CFtpTransfer&) = delete;
  CFtpTransfer& operator=(const CFtpTransfer&) = delete;

  // Closes the session of an earlier call, then connects to "HostIp" port 21
  // and logs in. True when logged in; the connection then serves the next transfer.
  bool Connect();
  // True when the file arrived whole. Empty paths do nothing (false, no log line).
  // A download stops once the file passes `maxBytes`, and the local file stays as it was.
  bool UploadFiles(std::wstring local, std::wstring remote);
  bool DownloadFiles(std::wstring remote, std::wstring local,
                     std::uint64_t maxBytes = std::numeric_limits<std::uint64_t>::max());
  // The names of the files in a remote folder ("./BGPics/"), as the server
  // lists them (NLST), without their folder. False, and no log line, when the
  // folder cannot be listed or its listing runs past 1 MiB: a caller that only
  // asks what is there says nothing.
  bool ListFolder(std::wstring remoteFolder, std::vector<std::wstring>& names);

  void SetTimeouts(const Timeouts& timeouts) { timeouts_ = timeouts; }
  const Timeouts& GetTimeouts() const { return timeouts_; }

 private:
  void CloseSession();
  // Sets what every request of the session shares: host, account, mode, time-outs.
  bool PrepareSession(const std::string& path);

  // Runs the transfer set up on the session; on failure keeps why.
  bool Perform();

  void* session_ = nullptr;  // the curl handle of the current or last transfer
  std::string host_;
  // Why the last transfer failed, as its log line tells.
  std::wstring failure_;
  Timeouts timeouts_;
};

// The remote path as it goes on the wire: ANSI bytes, with the file name
// encoded below "Caption" and "Modals" unless the path names an ".ini" file.
std::string FtpWirePath(std::wstring_view remote);

// The one FTP transfer object of the process.
CFtpTransfer& TheFtpTransfer();
