// Files to and from the controller's FTP service, against a real FTP server
// (pyftpdlib) on the controller's loopback address, port 21: what goes on the
// wire, the bytes that arrive, and what a failed transfer leaves behind.
#include "CFtpTransfer.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "ControllerSim.h"
#include "FakeShell.h"
#include "FtpTestServer.h"
#include "GlobalHelpers.h"
#include "TempFolder.h"
#include "platform/TextCodec.h"

using namespace vela::test;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Every byte value, and line ends that a text-mode transfer would change.
std::string BinaryBytes(std::size_t size) {
  // The result is four bytes longer than `size` because of the line ends added last.
  std::string bytes(size, '\0');
  // 131 is odd, so each run of 256 bytes holds every value once. Adding i / 256 shifts each run by
  // one: byte 0 is 0 and byte 256 is 1. A block that is lost, doubled or swapped therefore shows
  // up in the comparison.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 256) & 0xFF);
  return bytes + "\r\n\n\r";
}

// Sets up a controller address, an FTP server on that address and a fake shell whose HostIp
// setting leads the transfer there. Failures come back as notices in the shell, which the helpers
// below read.
class FtpTransferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The controller's address is the FTP service's address.
    ASSERT_TRUE(sim.Start(80) || sim.Start(8080)) << "no loopback address to listen on";
    VELA_START_FTP_SERVER_OR_RERUN(ftp, sim.Address());
    shell.settings[L"HostIp"] = platform::Utf8ToWide(sim.Address());
    // The placeholder files make the remote folders exist, so an upload into them can succeed.
    // They also turn up in listings.
    ftp.PutFile("Modals/Group1/.keep", "");
    ftp.PutFile("Caption/.keep", "");
    ftp.PutFile("BGPics/.keep", "");
    ftp.PutFile("DisplayNO/.keep", "");
    ftp.PutFile("VideoName/.keep", "");
  }
  // The code page belongs to the whole process, and some cases change it.
  void TearDown() override { platform::SetAnsiCodePage(""); }

  std::wstring Local(const std::string& name) { return platform::Utf8ToWide((local / name).string()); }

  // Also checks that each notice posted so far is an error log line.
  std::vector<std::wstring> LogLines() const {
    std::vector<std::wstring> lines;
    for (const MainFrameNotice& notice : shell.notices) {
      EXPECT_EQ(notice.code, MFN_LOG_ERROR);
      if (auto* line = std::get_if<std::wstring>(&notice.payload)) lines.push_back(*line);
    }
    return lines;
  }

  // The one log line posted, which must name the local file and then say
  // why: `why` when given, else some reason at all.
  void ExpectOneLogLine(const std::wstring& localPath, const std::wstring& what, const std::wstring& why = {}) {
    // Exactly one line may have been posted since the last call, because a passing check empties
    // the notices at its end. Callers must therefore check after each failed transfer, before
    // starting the next.
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].front(), L'[');
    const std::size_t named = lines[0].find(localPath + what);
    ASSERT_NE(named, std::wstring::npos) << platform::WideToUtf8(lines[0]);
    // Whatever follows the path and the message is the reason; what stands before the path is left
    // open apart from the opening bracket.
    const std::wstring reason = lines[0].substr(named + localPath.size() + what.size());
    EXPECT_FALSE(reason.empty()) << platform::WideToUtf8(lines[0]);
    if (!why.empty()) {
      EXPECT_EQ(reason, why) << platform::WideToUtf8(lines[0]);
    }
    shell.notices.clear();
  }

  // Files in the local folder other than those named: no temporary file stays behind.
  std::vector<std::string> LocalFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(local.Path())) {
      names.push_back(entry.path().filename().string());
    }
    // A directory iterator promises no order, so the names are sorted before anyone compares them.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Members are built in this order and destroyed in reverse, so the transfer is made last and
  // goes first, while the shell and the server still exist.
  FakeShell shell;
  ControllerSim sim;
  FtpTestServer ftp;
  TempFolder local;
  CFtpTransfer transfer;
};

}  // namespace

TEST_F(FtpTransferTest, UploadSendsThePathAsFormedWithNamesBelowCaptionAndModalsEncoded) {
  struct Case {
    const char* page;  // the ANSI code page
    std::wstring remote;
    std::string sent;  // the path of STOR
  };
  const std::string zhongWen = "%E4%B8%AD%E6%96%87";  // 中文: three groups a character
  // Only names below Modals and Caption are encoded, and .ini files there are left alone. A space
  // becomes "+", "%" becomes "%25" and "_" becomes "%5F", while the folder part stays as it is.
  // Chinese characters are sent as UTF-8 groups under either code page. In the other folders even
  // a space or a percent sign goes out unchanged.
  const Case cases[] = {
      {"", L"./Modals/Group1/a b.jpg", "./Modals/Group1/a+b.jpg"},
      {"", L"./Modals/Group1/中文_left.jpg", "./Modals/Group1/" + zhongWen + "%5Fleft.jpg"},
      {"CP936", L"./Modals/Group1/中文.jpg", "./Modals/Group1/" + zhongWen + ".jpg"},
      {"CP936", L"./Caption/中文.dat", "./Caption/" + zhongWen + ".dat"},
      {"", L"./Caption/100%.dat", "./Caption/100%25.dat"},
      {"", L"./Modals/Group1/a b.ini", "./Modals/Group1/a b.ini"},
      {"", L"./Caption/x y.ini", "./Caption/x y.ini"},
      {"", L"./BGPics/BG_1.jpg", "./BGPics/BG_1.jpg"},
      {"", L"./BGPics/50% off.jpg", "./BGPics/50% off.jpg"},
      {"", L"./DisplayNO/DisplayNO_F1_O2_P2.jpg", "./DisplayNO/DisplayNO_F1_O2_P2.jpg"},
      {"", L"./VideoName/VideoName_F2_C3_S1_P4.bmp", "./VideoName/VideoName_F2_C3_S1_P4.bmp"},
  };
  const std::string bytes = BinaryBytes(70000);
  local.Write("upload.bin", bytes);
  for (const Case& c : cases) {
    ASSERT_TRUE(platform::SetAnsiCodePage(c.page));
    // Cleared before each call so that the commands checked below, and the count of log-ins,
    // belong to this upload alone.
    ftp.ClearLog();
    EXPECT_TRUE(transfer.UploadFiles(Local("upload.bin"), c.remote)) << c.sent;
    const auto commands = ftp.Commands();
    EXPECT_THAT(commands, Contains("STOR " + c.sent));
    // Binary type keeps the line ends intact. The server must be asked to connect back with PORT,
    // and the path must go out whole in STOR, without changing folder first.
    EXPECT_THAT(commands, Contains("TYPE I"));
    EXPECT_THAT(commands, Contains(HasSubstr("PORT ")));
    for (const char* never : {"PASV", "EPSV", "EPRT", "CWD"}) EXPECT_THAT(commands, Not(Contains(HasSubstr(never))));
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "USER KqzUser"), 1) << "one connection a call";
    // substr(2) drops the leading "./" to get the path below the server's root. EXPECT_TRUE with
    // == avoids printing 70,000 bytes when they differ.
    EXPECT_TRUE(ftp.ReadFile(c.sent.substr(2)) == bytes) << c.sent << ": the bytes differ";
  }
  EXPECT_TRUE(shell.notices.empty());
}

TEST_F(FtpTransferTest, DownloadNamesTheRemoteFileAsUploadDoesAndKeepsEveryByte) {
  struct Case {
    std::wstring remote;
    std::string asked;  // the path of RETR
    std::string localName;
  };
  const Case cases[] = {
      {L"./Modals/Group1/a b.ziv", "./Modals/Group1/a+b.ziv", "a b.ziv"},
      {L"./Caption/中文.txt", "./Caption/%E4%B8%AD%E6%96%87.txt", "中文.txt"},
      {L"./Modals/Group1/a b.ini", "./Modals/Group1/a b.ini", "a b.ini"},
      // The local folder's name does not decide: a data folder may hold "Caption" anywhere.
      {L"./BGPics/BG_1.jpg", "./BGPics/BG_1.jpg", "Caption BG_1.jpg"},
  };
  const std::string bytes = BinaryBytes(300000);
  for (const Case& c : cases) {
    // The server holds the file under its encoded name, so a request for the plain name would not
    // find it.
    ftp.PutFile(c.asked.substr(2), bytes);
    // An older file is already in place, so the download has to replace it rather than merely
    // create it.
    local.Write(c.localName, "old");
    ftp.ClearLog();
    EXPECT_TRUE(transfer.DownloadFiles(c.remote, Local(c.localName))) << c.asked;
    EXPECT_THAT(ftp.Commands(), Contains("RETR " + c.asked));
    EXPECT_THAT(ftp.Commands(), Not(Contains(HasSubstr("PASV"))));
    EXPECT_TRUE(TempFolder::Read(local / c.localName) == bytes) << c.asked << ": the bytes differ";
  }
  EXPECT_TRUE(shell.notices.empty());
  // Each case has its own local name, so one file per case is the exact number expected.
  EXPECT_EQ(LocalFiles().size(), std::size(cases)) << "no temporary file stays behind";
}

TEST_F(FtpTransferTest, FailedDownloadKeepsTheOldFileAndLogsTheLocalPath) {
  const std::wstring target = Local("kept.ziv");
  local.Write("kept.ziv", "old layout");

  // This one fails before any content arrives; the transfer further down fails in the middle of
  // the file. The old file must survive both.
  EXPECT_FALSE(transfer.DownloadFiles(L"./Modals/Group1/missing.ziv", target));
  ExpectOneLogLine(target, L"下载失败！", L"Remote file not found");
  EXPECT_EQ(TempFolder::Read(local / "kept.ziv"), "old layout");

  // A slow download cut off by the server's end.
  ftp.Stop();
  ASSERT_EQ(ftp.Start(sim.Address(), 21, 64 * 1024), FtpTestServer::StartResult::kStarted);
  ftp.PutFile("Modals/Group1/big.ziv", BinaryBytes(2 << 20));
  // Waits until the server has logged the RETR, then a little longer so that the transfer is under
  // way, and stops the server. The wait ends after 2000 turns of 5 ms, about ten seconds, so the
  // join below cannot hang if the command never comes.
  std::thread stopper([&] {
    for (int i = 0; i < 2000 && ftp.Log().find("<- RETR") == std::string::npos; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ftp.Stop();
  });
  EXPECT_FALSE(transfer.DownloadFiles(L"./Modals/Group1/big.ziv", target));
  stopper.join();
  // No reason is given because the wording depends on how the connection broke; the helper then
  // only asks that there is one.
  ExpectOneLogLine(target, L"下载失败！");
  EXPECT_EQ(TempFolder::Read(local / "kept.ziv"), "old layout");
  EXPECT_EQ(LocalFiles(), std::vector<std::string>{"kept.ziv"});
}

TEST_F(FtpTransferTest, AListingNamesTheFilesAndOneWithoutEndIsRefused) {
  ftp.PutFile("BGPics/BG_1.jpg", "a");
  ftp.PutFile("BGPics/BG_1_0.jpg", "b");
  std::vector<std::wstring> names;
  ASSERT_TRUE(transfer.ListFolder(L"./BGPics", names));
  // The server's order is not relied on. After sorting, "BG_1.jpg" comes before "BG_1_0.jpg"
  // because "." is less than "_".
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::wstring>{L".keep", L"BG_1.jpg", L"BG_1_0.jpg"}));

  // More than a megabyte of names: the server is not listened to to the end.
  for (int i = 0; i < 4500; ++i) {
    // Each name is padded to 240 characters plus ".jpg", so 4500 of them make 1,098,000 bytes
    // before any line ends. The number in front keeps them distinct.
    std::string name = std::to_string(i);
    ftp.PutFile("BGPics/" + name + std::string(240 - name.size(), 'x') + ".jpg", "");
  }
  EXPECT_FALSE(transfer.ListFolder(L"./BGPics/", names));
  // The vector still held the three names of the first listing; a refused listing must empty it
  // and not leave old or partial names. Unlike a failed transfer, it posts no log line.
  EXPECT_TRUE(names.empty());
  EXPECT_TRUE(shell.notices.empty());
}

TEST_F(FtpTransferTest, NoServerMeansALogLineAndNoTransfer) {
  local.Write("up.jpg", "picture");
  local.Write("kept.ziv", "old layout");
  // Short limits, so the server that never answers is given up on within seconds.
  transfer.SetTimeouts({std::chrono::milliseconds(1000), 1024, std::chrono::seconds(2), std::chrono::seconds(5)});
  ftp.Stop();

  // A host that takes the connection and never says a word.
  const int silent = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(silent, 0);
  // The server that just stopped may leave old connections on port 21, which would otherwise make
  // the bind fail.
  const int on = 1;
  ::setsockopt(silent, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(21);
  ::inet_pton(AF_INET, sim.Address().c_str(), &address.sin_addr);

  struct Case {
    const char* what;
    std::wstring host;
    bool listenSilently;
    std::wstring why;
  };
  // The order matters: once the last case starts listening, the port stays taken until the end of
  // the test.
  const Case cases[] = {
      {"nothing listens", platform::Utf8ToWide(sim.Address()), false, L"Couldn't connect to server"},
      {"no host logged in to", L"", false, LoadResString(503)},
      {"a host text that is no host", L"ftp://x/ y", false, LoadResString(503)},
      {"a server that never answers", platform::Utf8ToWide(sim.Address()), true, L"Timeout was reached"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shell.settings[L"HostIp"] = c.host;
    if (c.listenSilently) {
      ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
      // Nothing ever accepts, but the system completes the handshake for queued connections, so
      // connecting works and no greeting follows. The queue of 4 has room for the three calls
      // below.
      ASSERT_EQ(::listen(silent, 4), 0);
    }
    // Connect must fail without a log line of its own, or the check after the upload would find
    // two.
    EXPECT_FALSE(transfer.Connect());
    EXPECT_FALSE(transfer.UploadFiles(Local("up.jpg"), L"./Modals/Group1/up.jpg"));
    ExpectOneLogLine(Local("up.jpg"), L"上传失败！", c.why);
    EXPECT_FALSE(transfer.DownloadFiles(L"./Modals/Group1/kept.ziv", Local("kept.ziv")));
    ExpectOneLogLine(Local("kept.ziv"), L"下载失败！", c.why);
    EXPECT_EQ(TempFolder::Read(local / "kept.ziv"), "old layout");
  }
  ::close(silent);
  EXPECT_EQ(LocalFiles(), (std::vector<std::string>{"kept.ziv", "up.jpg"}));
}

TEST_F(FtpTransferTest, UploadOfWhatCannotGoLogsTheLocalPath) {
  struct Case {
    const char* what;
    std::string localName;
    std::wstring remote;
    std::wstring why;  // empty: the server's refusal, as curl words it
  };
  local.Write("here.jpg", "x");
  // An empty name joined to the folder gives the folder itself. It gets the same message as an
  // absent file, while the third case fails on the server's side.
  const Case cases[] = {
      {"no such local file", "absent.jpg", L"./Modals/Group1/absent.jpg", LoadResString(626)},
      {"a folder is no file", "", L"./Modals/Group1/folder.jpg", LoadResString(626)},
      {"no such remote folder", "here.jpg", L"./Nowhere/here.jpg", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(transfer.UploadFiles(Local(c.localName), c.remote));
    ExpectOneLogLine(Local(c.localName), L"上传失败！", c.why);
  }
  // Empty paths do nothing at all.
  EXPECT_FALSE(transfer.UploadFiles(L"", L"./BGPics/x.jpg"));
  EXPECT_FALSE(transfer.DownloadFiles(L"./BGPics/x.jpg", L""));
  EXPECT_TRUE(shell.notices.empty());
  // Shows that the failures above came from the paths and not from a server that had gone away.
  EXPECT_TRUE(transfer.Connect()) << "the server itself is fine";
}
