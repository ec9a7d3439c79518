// The HTTP exchange with the controller: what goes on the wire, how replies are
// read, how failures end, and file transfer.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "ControllerFixture.h"
#include "TempFolder.h"
#include "Envelope.h"

using namespace vela;
using namespace vela::test;
using Fault = HttpResponse::Fault;

namespace {

const char kAcceptLine[] =
    "Accept: audio/x-aiff, audio/basic, audio/midi,\t\t\t\t\t\t   "
    "audio/mpeg, audio/wav, image/jpeg, image/gif, image/jpg, image/png,\t\t\t\t\t\t   "
    "image/mng, image/bmp, text/plain, text/html, text/htm\r\n";

std::size_t EntryCount(const TempFolder& folder) {
  return std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator());
}

}  // namespace

class Transport : public ControllerTest {};

TEST_F(Transport, CommandBeforeLogInCarriesAnEmptySessionHeaderAndNothingCurlWouldAdd) {
  transport::SetSessionId("");
  S_USER_ROLE role;
  ASSERT_EQ(Vela_LogIn("admin", "admin", &role), 1);
  RecordedRequest login = OnlyRequestFor("Login");
  EXPECT_EQ(login.method, "POST");
  EXPECT_EQ(login.target, "/index2.html");
  EXPECT_EQ(login.version, "HTTP/1.1");
  EXPECT_NE(login.headerBlock.find("Content-Type: application/x-www-form-urlencoded\r\nsession_id: \r\n"),
            std::string::npos)
      << login.headerBlock;
  EXPECT_EQ(login.Header("User-Agent"), "VelaDll");
  EXPECT_FALSE(login.HasHeader("Accept"));
  EXPECT_FALSE(login.HasHeader("Expect"));
  EXPECT_EQ(login.Header("Content-Length"), std::to_string(login.body.size()));
  EXPECT_EQ(login.body,
            "{\n\t\"Command\" : \"Login\",\n\t\"Password\" : \"21232f297a57a5a743894a0e4a801fc3\",\n"
            "\t\"UserName\" : \"admin\"\n}\n");
}

TEST_F(Transport, QueryCarriesTheAcceptLineAndTheSessionIdOfTheLogIn) {
  LogInAsAdmin();
  ASSERT_EQ(Vela_KeepAlive(), 1);
  RecordedRequest heartBeat = OnlyRequestFor("HeartBeat");
  EXPECT_EQ(heartBeat.method, "GET");
  EXPECT_EQ(heartBeat.target, "/index2.html?Command=HeartBeat");
  EXPECT_NE(heartBeat.headerBlock.find(std::string(kAcceptLine) + "session_id: sid-1\r\n"), std::string::npos)
      << heartBeat.headerBlock;
  EXPECT_TRUE(heartBeat.body.empty());
}

// The id of a log-in reply goes back into a header line of every request: one
// that could end the line would add headers, or a whole request, to each.
TEST_F(Transport, ASessionIdThatWouldBreakTheHeaderFailsTheLogInAndIsNeverSent) {
  LogInAsAdmin();
  sim.SetRequireSession(false);
  struct Case {
    const char* what;
    std::string id;
    bool taken;
  };
  const Case cases[] = {
      {"CR LF and a header", "sid\r\nX-Injected: 1", false},
      {"a smuggled request", "sid\r\n\r\nGET /smuggled HTTP/1.1\r\nHost: x", false},
      {"LF alone", "sid\nX-Injected: 1", false},
      {"a tab", "sid\tx", false},
      {"DEL", "sid\u007F", false},
      {"64 KB", std::string(65536, 's'), false},
      {"257 bytes", std::string(257, 's'), false},
      {"256 bytes", std::string(256, 's'), true},
      {"UTF-8 text", "sid-\u4E2D", true},
  };
  std::string sentId = "sid-1";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Json::Value reply;
    reply["Status"] = "Ok";
    reply["SessionId"] = c.id;
    sim.Script("Login", {.body = ControllerSim::RenderReply(reply)});
    S_USER_ROLE role;
    role.Role = 77;
    EXPECT_EQ(Vela_LogIn("admin", "admin", &role), c.taken ? 1 : 0);
    if (c.taken) {
      sentId = c.id;
    } else {
      EXPECT_EQ(LastError(), "Invalid SessionId in the log-in reply");
      EXPECT_EQ(role.Role, 77) << "a failed log-in leaves the record alone";
    }
    sim.ClearRequests();
    ASSERT_EQ(Vela_KeepAlive(), 1);
    auto requests = sim.Requests();
    ASSERT_EQ(requests.size(), 1u) << "no second request rides along";
    EXPECT_EQ(requests.front().HeaderLine("session_id"), "session_id: " + sentId + "\r\n");
    EXPECT_FALSE(requests.front().HasHeader("X-Injected"));
  }
}

TEST_F(Transport, OneConnectionServesEveryCommand) {
  LogInAsAdmin();
  for (int i = 0; i < 5; ++i) ASSERT_EQ(Vela_KeepAlive(), 1);
  char (*users)[512] = nullptr;
  int count = 0;
  ASSERT_EQ(Vela_GetAllUsers(&users, &count), 1);
  Vela_FreeUsersList(users);
  EXPECT_EQ(sim.ConnectionCount(), 1);
}

TEST_F(Transport, PortOutsideTheAcceptedOnesMeans80) {
  ControllerSim on8088;
  ASSERT_TRUE(on8088.Start(8088, sim.Address()));
  on8088.SetRequireSession(false);
  sim.SetRequireSession(false);
  struct Case {
    int asked;
    ControllerSim* reached;
  };
  // The fixture's simulator listens on 80 (or 8080 without the right to bind 80).
  std::vector<Case> cases = {{8088, &on8088}};
  if (sim.Port() == 80) cases.insert(cases.end(), {{81, &sim}, {0, &sim}, {-1, &sim}, {80, &sim}});
  for (const Case& c : cases) {
    sim.ClearRequests();
    on8088.ClearRequests();
    ASSERT_EQ(Vela_Connect(sim.Address().c_str(), c.asked), 1);
    EXPECT_EQ(Vela_KeepAlive(), 1) << "port " << c.asked;
    EXPECT_EQ(c.reached->RequestsFor("HeartBeat").size(), 1u) << "port " << c.asked;
  }
}

TEST_F(Transport, BadHostNameIsRefused) {
  for (const char* host : {"", "a b", "host/path", "user@host", "127.0.0.1:80", "\xD6\xD0"}) {
    EXPECT_EQ(Vela_Connect(host, 80), 0) << host;
    EXPECT_EQ(Vela_KeepAlive(), 0) << host;
  }
}

TEST_F(Transport, ReplyBodiesThatCountAsFailure) {
  LogInAsAdmin();
  struct Case {
    std::string body;
    std::size_t length;  // 0: failure
  };
  const std::size_t kLongest = 2097152 - 128;  // the last whole 128-byte step that fits
  const Case cases[] = {
      {"Error", 0}, {"", 0}, {"Error ", 6}, {"error", 5}, {"{}", 2},
      {std::string(3 * 1024 * 1024, 'x'), kLongest}, {std::string(kLongest, 'y'), kLongest},
  };
  for (const Case& c : cases) {
    sim.Script("HeartBeat", {.body = c.body});
    EXPECT_EQ(transport::GetCommand("HeartBeat"), c.length) << c.body.substr(0, 10);
    if (c.length) {
      EXPECT_EQ(std::strlen(transport::ReplyText()), c.length);
    }
  }
}

// g++ 12 with ThreadSanitizer believes the optional bodies of this table of cases may be
// destroyed uninitialised; every element is fully built, and the warning is that alone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
TEST_F(Transport, ScriptedFailuresEndInZeroWithThePrescribedLastError) {
  LogInAsAdmin();
  transport::SetTimeoutsForTesting({.commandMs = 2000});
  ASSERT_TRUE(platform::SetAnsiCodePage("CP936"));
  const std::string longMessage(3000, 'm');
  struct Case {
    const char* what;
    ScriptedReply reply;
    std::string lastError;
  };
  const Case cases[] = {
      {"status 500", {.status = 500, .body = R"({"Status":"Error","Message":"busy"})"}, ""},
      {"status 404", {.status = 404}, ""},
      {"Error body", {.body = "Error"}, ""},
      {"empty body", {.body = ""}, ""},
      {"malformed JSON", {.body = R"({"Status":"Ok")"}, ""},
      {"array root", {.body = R"(["Status","Ok"])"}, ""},
      {"string root", {.body = R"("Ok")"}, ""},
      {"wrong member types", {.body = R"({"Status":["Ok"],"Message":{"a":1}})"}, ""},
      {"no Status", {.body = R"({"Message":"no verdict"})"}, "no verdict"},
      {"Status ok in lower case", {.body = R"({"Status":"ok","Message":"lower"})"}, "lower"},
      {"Chinese message",
       {.body = "{\"Status\":\"Error\",\"Message\":\"\xE7\x94\xA8\xE6\x88\xB7\"}"},
       "\xD3\xC3\xBB\xA7"},
      {"over-long message", {.body = R"({"Status":"Error","Message":")" + longMessage + "\"}"}, std::string(1023, 'm')},
      {"3 MB body", {.body = R"({"Status":"Error","Message":")" + std::string(3 << 20, 'z') + "\"}"}, ""},
      {"closed before the reply", {.fault = Fault::kCloseBeforeReply}, ""},
      {"closed during the reply", {.fault = Fault::kCloseDuringReply}, ""},
      {"never answers", {.fault = Fault::kNeverAnswer}, ""},
  };
  for (const Case& c : cases) {
    sim.Script("DeleteUser", c.reply);
    vela::SetLastErrorText("stale");
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Vela_DeleteUser("admin"), 0) << c.what;
    EXPECT_EQ(LastError(), c.lastError) << c.what;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.what;
  }
  // The session survives all of it.
  EXPECT_EQ(Vela_KeepAlive(), 1);
}
#pragma GCC diagnostic pop

TEST_F(Transport, ControllerThatNeverAnswersIsGivenUpAfterTenSeconds) {
  LogInAsAdmin();
  sim.Script("HeartBeat", {.fault = Fault::kNeverAnswer});
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Vela_KeepAlive(), 0);
  auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::seconds(9));
  EXPECT_LT(waited, std::chrono::seconds(15));
  EXPECT_EQ(Vela_KeepAlive(), 1);
}

TEST_F(Transport, DisconnectIsSentOnceAndOnlyWhileConnected) {
  LogInAsAdmin();
  EXPECT_EQ(Vela_DisConnect(), 1);
  EXPECT_EQ(Vela_DisConnect(), 1);
  RecordedRequest disconnect = OnlyRequestFor("Disconnect");
  EXPECT_EQ(disconnect.body, "{\n\t\"Command\" : \"Disconnect\"\n}\n");
  EXPECT_EQ(Vela_KeepAlive(), 0) << "no connection after the disconnect";
  // A new connection may follow at any time, and the session id survives it.
  ASSERT_EQ(Vela_Connect(sim.Address().c_str(), sim.Port()), 1);
  EXPECT_EQ(transport::SessionId(), "sid-1");
}

TEST_F(Transport, CommandsBeforeConnectFail) {
  Vela_DisConnect();
  vela::SetLastErrorText("stale");
  EXPECT_EQ(Vela_LogOut("admin"), 0);
  EXPECT_EQ(LastError(), "");
  EXPECT_EQ(Vela_UploadFile("/etc/hostname", "/x"), 0);
  EXPECT_EQ(Vela_DownloadFile("/x", "/tmp/never-written"), 0);
  EXPECT_FALSE(std::filesystem::exists("/tmp/never-written"));
}

class FileTransfer : public ControllerTest {
 protected:
  void SetUp() override {
    ControllerTest::SetUp();
    LogInAsAdmin();
    transport::SetTimeoutsForTesting({.transferWindowMs = 2000});
  }
  TempFolder folder;
};

TEST_F(FileTransfer, UploadSendsTheRawFileWithItsHeaders) {
  struct Case {
    const char* what;
    std::string content;
    ScriptedReply reply;
    int result;
  };
  const Case cases[] = {
      {"small file", "layout bytes\x00\x01\xFF", {}, 1},
      {"empty file", "", {}, 1},
      {"3 MB file", std::string(3 << 20, '\x5A'), {}, 1},
      {"refused with 404", "abc", {.status = 404}, 0},
      {"refused with 500", "abc", {.status = 500}, 0},
      {"closed mid-reply", "abc", {.fault = Fault::kCloseBeforeReply}, 0},
  };
  for (const Case& c : cases) {
    folder.Write("upload.bin", c.content);
    sim.ClearRequests();
    sim.Script("/Modals/Group1/a.ziv", c.reply);
    EXPECT_EQ(Vela_UploadFile((folder / "upload.bin").c_str(), "/Modals/Group1/a.ziv"), c.result) << c.what;
    auto requests = sim.Requests();
    ASSERT_EQ(requests.size(), 1u) << c.what;
    const RecordedRequest& upload = requests.front();
    EXPECT_EQ(upload.method, "POST");
    EXPECT_EQ(upload.target, "/Modals/Group1/a.ziv");
    EXPECT_EQ(upload.body, c.content) << c.what << ": no multipart framing around the file";
    EXPECT_NE(upload.headerBlock.find("Content-Type: multipart/form-data; "
                                      "boundary=-----------Vela_Upload_File_Boundary\r\nsession_id: sid-1\r\n"),
              std::string::npos)
        << upload.headerBlock;
    EXPECT_FALSE(upload.HasHeader("Expect"));
  }
  EXPECT_EQ(Vela_UploadFile((folder / "missing.bin").c_str(), "/x"), 0);
  EXPECT_EQ(Vela_UploadFile(folder.Path().c_str(), "/x"), 0) << "a folder is not a file";
}

TEST_F(FileTransfer, DownloadReplacesTheLocalFileOnlyWhenTheWholeFileArrived) {
  struct Case {
    const char* what;
    std::optional<std::string> remote;  // absent: the controller has no such file
    ScriptedReply reply;
    int result;
  };
  const std::string big(3 << 20, '\x33');
  const Case cases[] = {
      {"small file", std::string("new content"), {}, 1},
      {"empty body", std::string(), {}, 1},
      {"3 MB file", big, {}, 1},
      {"404", std::nullopt, {}, 0},
      {"500", std::string("server says no"), {.status = 500}, 0},
      {"cut in the middle", big, {.fault = Fault::kCloseDuringReply}, 0},
      {"closed before the reply", std::string("x"), {.fault = Fault::kCloseBeforeReply}, 0},
      {"stalls", std::string("x"), {.fault = Fault::kNeverAnswer}, 0},
  };
  int index = 0;
  for (const Case& c : cases) {
    const std::filesystem::path local = folder / "local.ziv";
    const std::string remotePath = "/Caption/case" + std::to_string(++index) + ".cap";
    folder.Write("local.ziv", "old content");
    if (c.remote) sim.PutFile(remotePath, *c.remote);
    sim.Script(remotePath, c.reply);
    sim.ClearRequests();
    EXPECT_EQ(Vela_DownloadFile(remotePath.c_str(), local.c_str()), c.result) << c.what;
    EXPECT_EQ(TempFolder::Read(local), c.result ? *c.remote : "old content") << c.what;
    EXPECT_EQ(EntryCount(folder), 1u) << c.what << ": no temporary file is left behind";
    auto requests = sim.Requests();
    ASSERT_EQ(requests.size(), 1u) << c.what;
    EXPECT_EQ(requests.front().method, "GET");
    EXPECT_EQ(requests.front().headerBlock.find("session_id"), std::string::npos);
    EXPECT_EQ(requests.front().HeaderLine("Content-Type"), "Content-Type: application/x-www-form-urlencoded\r\n");
    EXPECT_FALSE(requests.front().HasHeader("Accept"));
  }
  // A 404 creates no file where there was none.
  EXPECT_EQ(Vela_DownloadFile("/nothing/here", (folder / "fresh.bin").c_str()), 0);
  EXPECT_FALSE(std::filesystem::exists(folder / "fresh.bin"));
}

// A download bounded in size takes a file up to its bound; a larger body is
// not taken (the transfer stops there) and the local file stays as it was;
// the caller learns which of refusal, size or a local file that could not be
// written kept the file out.
TEST_F(FileTransfer, ABoundedDownloadTakesNoFileLargerThanItsBound) {
  constexpr std::uint64_t kBound = 64 << 10;
  struct Case {
    const char* what;
    std::optional<std::string> remote;  // absent: the controller has no such file
    ScriptedReply reply;
    int result;
    int failure;
  };
  const Case cases[] = {
      {"one byte below", std::string(kBound - 1, 'a'), {}, 1, -1},
      {"the bound itself", std::string(kBound, 'b'), {}, 1, -1},
      {"empty", std::string(), {}, 1, -1},
      {"one byte over", std::string(kBound + 1, 'c'), {}, 0, DOWNLOAD_TOO_LARGE},
      {"many times over", std::string(64 * kBound, 'd'), {}, 0, DOWNLOAD_TOO_LARGE},
      {"over, then cut", std::string(4 * kBound, 'e'), {.fault = Fault::kCloseDuringReply}, 0, DOWNLOAD_TOO_LARGE},
      {"under, then cut", std::string(kBound, 'f'), {.fault = Fault::kCloseDuringReply}, 0, DOWNLOAD_REFUSED},
      {"404", std::nullopt, {}, 0, DOWNLOAD_REFUSED},
      {"a refusal's large body", std::string(4 * kBound, 'g'), {.status = 500}, 0, DOWNLOAD_REFUSED},
  };
  const std::filesystem::path local = folder / "local.ziv";
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string remotePath = "/Modals/Group1/bounded" + std::to_string(++index) + ".ziv";
    folder.Write("local.ziv", "old content");
    if (c.remote) sim.PutFile(remotePath, *c.remote);
    sim.Script(remotePath, c.reply);
    int failure = -1;
    EXPECT_EQ(Vela_DownloadFileWithin(remotePath.c_str(), local.c_str(), kBound, &failure), c.result);
    EXPECT_EQ(failure, c.failure);
    EXPECT_EQ(TempFolder::Read(local), c.result ? *c.remote : "old content");
    EXPECT_EQ(EntryCount(folder), 1u) << "no temporary file is left behind";
  }
  // A local file that cannot be made: the controller is not asked.
  sim.ClearRequests();
  int failure = -1;
  EXPECT_EQ(
      Vela_DownloadFileWithin("/Modals/Group1/bounded1.ziv", (folder / "no/such/folder").c_str(), kBound, &failure), 0);
  EXPECT_EQ(failure, DOWNLOAD_NOT_WRITTEN);
  EXPECT_TRUE(sim.Requests().empty());
  EXPECT_EQ(Vela_DownloadFileWithin("/Modals/Group1/bounded4.ziv", local.c_str(), kBound, nullptr), 0)
      << "the reason need not be asked for";
}

TEST_F(FileTransfer, FileRequestsCarryTheControllersOwnPathAsTheirTarget) {
  struct Case {
    const char* remote;
    const char* target;  // as it arrives, bytes a request line cannot carry escaped
  };
  const Case cases[] = {
      {"\\Caption\\news.txt", "\\Caption\\news.txt"},
      {".\\Modals\\Group1\\a b.ziv", ".\\Modals\\Group1\\a%20b.ziv"},
      {"\\Modals\\Group1\\\xE4\xB8\xAD.jpg", "\\Modals\\Group1\\%E4%B8%AD.jpg"},
      {"DownloadBGC:\\pictures\\sea.jpg", "DownloadBGC:\\pictures\\sea.jpg"},
      {"/BGPics/x.jpg", "/BGPics/x.jpg"},
  };
  for (const Case& c : cases) {
    folder.Write("up.bin", "bytes of " + std::string(c.remote));
    sim.ClearRequests();
    EXPECT_EQ(Vela_UploadFile((folder / "up.bin").c_str(), c.remote), 1) << c.remote;
    EXPECT_EQ(Vela_DownloadFile(c.remote, (folder / "down.bin").c_str()), 1) << c.remote;
    EXPECT_EQ(TempFolder::Read(folder / "down.bin"), "bytes of " + std::string(c.remote));
    const auto requests = sim.Requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const RecordedRequest& request : requests) EXPECT_EQ(request.target, c.target);
  }
}

// A controller that answers a few bytes a second, or takes an upload that
// slowly, would hold the calling thread (the program's UI thread) for as long
// as it liked. A transfer fails when it keeps under 1 KiB/s over its window,
// and in any case at its limit; the local file stays as it was.
TEST_F(FileTransfer, ATricklingControllerEndsTheTransferWithinTheDeadline) {
  struct Case {
    const char* what;
    bool upload;
    ScriptedReply reply;
    std::size_t bodyReadRate;  // how fast the controller takes an upload
    transport::Timeouts timeouts;
  };
  // Windows of 1 s; a limit far off where the pace alone must end the transfer.
  const transport::Timeouts paceOnly{.transferWindowMs = 1000, .transferLimitMs = 60000};
  const transport::Timeouts limited{.transferWindowMs = 1000, .transferLimitMs = 3000};
  const Case cases[] = {
      {"download at 2 bytes a second", false, {.trickleBytesPerSecond = 2}, 0, paceOnly},
      {"download at 8 KiB a second for half an hour", false, {.trickleBytesPerSecond = 8192}, 0, limited},
      {"upload taken at 2 bytes a second", true, {}, 2, paceOnly},
      {"upload answered at 2 bytes a second", true, {.trickleBytesPerSecond = 2}, 0, paceOnly},
  };
  const std::string big(16 << 20, '\x42');
  const std::filesystem::path local = folder / "local.ziv";
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string remotePath = "/Modals/Group1/slow" + std::to_string(++index) + ".ziv";
    transport::SetTimeoutsForTesting(c.timeouts);
    sim.SetBodyReadRate(c.bodyReadRate);
    sim.PutFile(remotePath, big);
    sim.Script(remotePath, c.reply);
    folder.Write("local.ziv", c.upload ? big : "old content");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(c.upload ? Vela_UploadFile(local.c_str(), remotePath.c_str())
                       : Vela_DownloadFile(remotePath.c_str(), local.c_str()),
              0);
    const auto took = std::chrono::steady_clock::now() - start;
    // Two windows at most (the first may hold a burst), or the limit; curl looks about once a second.
    // The slack covers a loaded machine under a sanitizer and stays far below what the transfer would
    // take without the rule under test: the pace-only cases' 60 s limit, the limited case's half hour.
    const long deadlineMs = std::min(c.timeouts.transferLimitMs, 2 * c.timeouts.transferWindowMs) + 6000;
    EXPECT_LT(took, std::chrono::milliseconds(deadlineMs));
    EXPECT_EQ(TempFolder::Read(local), c.upload ? big : "old content");
    EXPECT_EQ(EntryCount(folder), 1u) << "no temporary file is left behind";
  }
  sim.SetBodyReadRate(0);
  EXPECT_EQ(Vela_KeepAlive(), 1) << "the session survives";
}

// A refusal's body is not kept, so it is not read beyond a bound either: a
// controller that answers 404 and sends on without end (or answers an upload
// so) gets the connection closed after a few dozen KiB, not read at the
// link's speed until the time-out. What the server managed to send counts the
// client's receive buffer too, hence the margin of 1 MiB.
TEST_F(FileTransfer, AnEndlessBodyThatIsNotKeptEndsTheTransferSoon) {
  enum Kind { kCommand, kDownload, kUpload };
  struct Case {
    const char* what;
    Kind kind;
    int status;
  };
  const Case cases[] = {
      {"a command refused with 404", kCommand, 404},        {"a download refused with 404", kDownload, 404},
      {"a download refused with 500", kDownload, 500},      {"an upload refused with 404", kUpload, 404},
      {"an upload answered 200 without end", kUpload, 200},
  };
  constexpr std::uint64_t kMiB = 1 << 20;
  const std::filesystem::path local = folder / "local.cap";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string remotePath = "/Caption/endless.cap";
    folder.Write("local.cap", "old content");
    sim.PutFile(remotePath, "the controller's file");
    sim.Script(c.kind == kCommand ? "DeleteUser" : remotePath,
               {.status = c.status, .body = "Not Found ", .fault = Fault::kEndlessBody});
    const int ended = sim.EndlessBodiesEnded();
    const std::uint64_t sentBefore = sim.EndlessBodyBytesSent();
    switch (c.kind) {
      case kCommand: EXPECT_EQ(Vela_DeleteUser("admin"), 0); break;
      case kDownload: EXPECT_EQ(Vela_DownloadFile(remotePath.c_str(), local.c_str()), 0); break;
      case kUpload: EXPECT_EQ(Vela_UploadFile(local.c_str(), remotePath.c_str()), 0); break;
    }
    // The server goes on until it sees the connection closed.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (sim.EndlessBodiesEnded() == ended && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_GT(sim.EndlessBodiesEnded(), ended) << "the client never closed the connection";
    EXPECT_LT(sim.EndlessBodyBytesSent() - sentBefore, kMiB);
    EXPECT_EQ(TempFolder::Read(local), "old content");
    EXPECT_EQ(EntryCount(folder), 1u) << "no temporary file is left behind";
  }
  EXPECT_EQ(Vela_KeepAlive(), 1) << "the session survives";
}

// The one handle serves commands, queries, downloads and uploads in any order,
// and a request that failed, timed out, was cut short or lost its connection
// may leave anything behind in it: every request of each kind must still go
// out byte for byte as this table has it, with the reply read where it belongs.
TEST_F(FileTransfer, EachKindOfRequestGoesOutTheSameWhateverCameBefore) {
  enum Kind { kQuery, kCommand, kDownload, kUpload };
  const std::string port = sim.Port() == 80 ? "" : ":" + std::to_string(sim.Port());
  const std::string host = "Host: " + sim.Address() + port + "\r\n";
  const std::string command = RenderCommand(NewCommand("GetAllUsers"));
  const std::string uploaded("caption bytes\x00\xFF", 15), downloaded = "the controller's caption";
  sim.PutFile("/Caption/wire.cap", downloaded);
  folder.Write("up.cap", uploaded);
  const std::string local = (folder / "down.cap").string();
  // What each kind puts on the wire: request line, header lines, blank line, body.
  const std::string expected[] = {
      "GET /index2.html?Command=HeartBeat HTTP/1.1\r\n" + host + "User-Agent: VelaDll\r\n" + kAcceptLine +
          "session_id: sid-1\r\n\r\n",
      "POST /index2.html HTTP/1.1\r\n" + host +
          "User-Agent: VelaDll\r\nContent-Type: application/x-www-form-urlencoded\r\nsession_id: sid-1\r\n"
          "Content-Length: " +
          std::to_string(command.size()) + "\r\n\r\n" + command,
      "GET /Caption/wire.cap HTTP/1.1\r\n" + host +
          "User-Agent: VelaDll\r\nContent-Type: application/x-www-form-urlencoded\r\n\r\n",
      "POST /Caption/up.cap HTTP/1.1\r\n" + host +
          "User-Agent: VelaDll\r\nContent-Type: multipart/form-data; "
          "boundary=-----------Vela_Upload_File_Boundary\r\nsession_id: sid-1\r\nContent-Length: " +
          std::to_string(uploaded.size()) + "\r\n\r\n" + uploaded,
  };
  const char* scriptKey[] = {"HeartBeat", "GetAllUsers", "/Caption/wire.cap", "/Caption/up.cap"};
  // Sends one request of the kind; whether it succeeded with the right reply or file.
  auto send = [&](Kind kind) {
    folder.Write("down.cap", "old");
    switch (kind) {
      case kQuery:
        return transport::GetCommand("HeartBeat") > 0 &&
               std::string(transport::ReplyText()).find("Ok") != std::string::npos;
      case kCommand:
        return transport::PostCommand(command) > 0 &&
               std::string(transport::ReplyText()).find("Ok") != std::string::npos;
      case kDownload:
        return transport::DownloadFile("/Caption/wire.cap", local.c_str()) == 1 &&
               TempFolder::Read(local) == downloaded;
      case kUpload: return transport::UploadFile((folder / "up.cap").c_str(), "/Caption/up.cap") == 1;
    }
    return false;
  };
  auto wire = [](const RecordedRequest& request) {
    return request.method + " " + request.target + " " + request.version + "\r\n" + request.headerBlock + "\r\n" +
           request.body;
  };
  struct Step {
    const char* what;
    Kind kind;
    ScriptedReply reply;
    bool succeeds;
    // Curl sends a request with a body it holds once more when a kept connection closes before any reply.
    int times = 1;
  };
  const Step steps[] = {
      {"a query", kQuery, {}, true},
      {"a command", kCommand, {}, true},
      {"a download", kDownload, {}, true},
      {"an upload", kUpload, {}, true},
      {"a query timed out", kQuery, {.fault = Fault::kNeverAnswer}, false},
      {"a query whose 3 MB reply was cut short", kQuery, {.body = "Ok" + std::string(3 << 20, ' ')}, true},
      {"a command refused with 500", kCommand, {.status = 500}, false},
      {"a command closed before its reply", kCommand, {.fault = Fault::kCloseBeforeReply}, false, 2},
      {"a download refused with 404", kDownload, {.status = 404}, false},
      {"a download closed in the middle", kDownload, {.fault = Fault::kCloseDuringReply}, false},
      {"a download stalled", kDownload, {.trickleBytesPerSecond = 2}, false},
      {"an upload refused with 500", kUpload, {.status = 500}, false},
      {"an upload closed before its reply", kUpload, {.fault = Fault::kCloseBeforeReply}, false},
  };
  transport::SetTimeoutsForTesting({.commandMs = 1000, .transferWindowMs = 500, .transferLimitMs = 5000});
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    sim.ClearRequests();
    sim.Script(scriptKey[step.kind], step.reply, step.times);
    EXPECT_EQ(send(step.kind), step.succeeds);
    // Then one of each kind, answered normally, on one connection.
    for (Kind kind : {kQuery, kCommand, kDownload, kUpload}) EXPECT_TRUE(send(kind)) << "kind " << kind;
    const auto requests = sim.Requests();
    ASSERT_EQ(requests.size(), 4u + step.times);
    for (int sent = 0; sent < step.times; ++sent) EXPECT_EQ(wire(requests[sent]), expected[step.kind]);
    const RecordedRequest* following = &requests[step.times];
    for (int kind = kQuery; kind <= kUpload; ++kind) {
      EXPECT_EQ(wire(following[kind]), expected[kind]) << "kind " << kind;
      EXPECT_EQ(following[kind].connection, following[0].connection) << "kind " << kind;
    }
  }
}
