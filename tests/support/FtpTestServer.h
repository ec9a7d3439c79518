// A real FTP server for tests of the client's FTP transfers: Debian's
// pyftpdlib (ftp/vela_ftp_server.py, run by /usr/bin/python3) with the one
// account the controller's FTP service has (KqzUser / lupKan), active mode,
// binary transfers, a root folder of its own that the test reads and fills,
// and a log of every command line as the server received it.
//
//   FtpTestServer ftp;                                      // in the fixture
//   VELA_START_FTP_SERVER_OR_RERUN(ftp, sim.Address());     // in its SetUp
//   ... transfers to sim.Address():21 ...
//   EXPECT_THAT(ftp.Commands(), Contains("STOR ./Modals/Group1/a+b.jpg"));
//   EXPECT_EQ(ftp.ReadFile("Modals/Group1/a+b.jpg"), bytes);
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "TempFolder.h"

namespace vela::test {

class FtpTestServer {
 public:
  enum class StartResult { kStarted, kPortRefused, kFailed };

  FtpTestServer();
  ~FtpTestServer();
  FtpTestServer(const FtpTestServer&) = delete;
  FtpTestServer& operator=(const FtpTestServer&) = delete;

  // Whether the server lists folders; a service that only stores and serves
  // named files knows no listing command.
  enum class Listing { kAllowed, kRefused };
  // Listens on address:port and returns once it accepts connections. With a
  // throttle every data connection moves at most that many bytes a second.
  // kPortRefused: this process may not bind that port here (below 1024 without
  // the right to), see StartFtpServerOrRerun.
  StartResult Start(const std::string& address, int port = 21, int throttleBytesPerSecond = 0,
                    Listing listing = Listing::kAllowed);
  // Ends the server at once, cutting every transfer under way. Files and log stay.
  void Stop();
  bool IsRunning() const { return pid_ > 0; }

  const std::string& Address() const { return address_; }
  // The account's root folder: "./Modals/Group1/x.jpg" on the wire is Root()/Modals/Group1/x.jpg.
  const std::filesystem::path& Root() const { return root_; }
  std::string ReadFile(const std::filesystem::path& relative) const;
  bool HasFile(const std::filesystem::path& relative) const;
  // Creates the folders on the way.
  void PutFile(const std::filesystem::path& relative, std::string_view bytes) const;

  // The server's whole log so far.
  std::string Log() const;
  // The command lines received, in order, as sent ("STOR ./Modals/Group1/a+b.jpg";
  // the password shows as "PASS ******").
  std::vector<std::string> Commands() const;
  // Forgets the log so far, so that Commands() shows only what follows.
  void ClearLog();

 private:
  TempFolder folder_;
  std::filesystem::path root_;
  std::filesystem::path log_;
  std::string address_;
  pid_t pid_ = -1;
  std::size_t logStart_ = 0;
};

// Starts `server` on address:21. Where port 21 is refused to this process,
// the running test case is run again inside a network namespace of its own
// (unshare -rn), where it may bind the port, and the answer is false: the
// rerun's result is the test's. A server that cannot start at all, or a rerun
// that failed, adds a failure.
bool StartFtpServerOrRerun(FtpTestServer& server, const std::string& address);

}  // namespace vela::test

// For a fixture's SetUp: the server runs, or the test body is not run (the
// test fails when the server could not start or its rerun failed, and is
// skipped here when it passed in a namespace of its own).
#define VELA_START_FTP_SERVER_OR_RERUN(server, address)                                     \
  do {                                                                                      \
    if (!::vela::test::StartFtpServerOrRerun(server, address)) {                            \
      if (::testing::Test::HasFailure()) GTEST_FAIL() << "no FTP server for this test";     \
      GTEST_SKIP() << "passed in a network namespace of its own, where it may use port 21"; \
    }                                                                                       \
  } while (false)
