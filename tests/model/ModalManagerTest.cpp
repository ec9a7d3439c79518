// The modal manager against the simulated controller (and, in FTP device
// mode, a real FTP server on its address): the modals and modal groups it
// mirrors, the files it fetches and deletes, and the thumbnails of the list.
#include "CModalManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "ControllerCalls.h"
#include "ControllerFiles.h"
#include "FtpTestServer.h"
#include "GlobalHelpers.h"
#include "LibraryRecords.h"
#include "ModalThumbnail.h"
#include "OwnNetworkNamespace.h"
#include "SimModals.h"
#include "WallOnController.h"
#include "platform/FileIo.h"

using namespace vela::test;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

namespace {

// A record as the modal-group dialog makes one.
S_MODAL_GROUP Group(const std::wstring& name, std::initializer_list<const wchar_t*> modals) {
  S_MODAL_GROUP group;
  std::memset(&group, 0, sizeof group);
  SetFieldText(group.GroupName, name);
  for (const wchar_t* modal : modals) SetFieldText(group.ModalList[group.ModalCount++], modal);
  return group;
}

std::vector<std::wstring> ListedIn(const S_MODAL_GROUP& group) {
  std::vector<std::wstring> names;
  for (int i = 0; i < std::min(group.ModalCount, 256); ++i) names.push_back(FieldText(group.ModalList[i]));
  return names;
}

// A snapshot as the controller keeps one: a JPEG, its width told by the text
// so that every snapshot has bytes of its own.
std::string Snapshot(const std::string& of) {
  CRasterImage picture(static_cast<long>(8 + of.size()), 4, 24, RASTER_FORMAT_BMP);
  std::uint8_t* bytes = nullptr;
  long size = 0;
  EXPECT_TRUE(picture.Encode(&bytes, &size, RASTER_FORMAT_JPG));
  std::string jpeg(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
  std::free(bytes);
  return jpeg;
}

std::vector<std::wstring> GroupNames(const CModalManager& modals, int g) {
  std::vector<std::wstring> names;
  for (const S_MODAL_GROUP& group : modals.GetGroups(g)) names.push_back(FieldText(group.GroupName));
  return names;
}

// The name in /dev/shm of the folder in memory that `path` names through the descriptor held.
std::filesystem::path NameInMemory(const std::string& path) {
  char name[4096];
  const ssize_t length = ::readlink(path.c_str(), name, sizeof(name));
  return length > 0 ? std::string(name, static_cast<std::size_t>(length)) : std::string();
}

// The names of the files made or moved into a folder while the object lives.
class FilesMadeIn {
 public:
  explicit FilesMadeIn(const std::filesystem::path& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    EXPECT_GE(::inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_MOVED_TO), 0) << folder;
  }
  ~FilesMadeIn() { ::close(fd_); }
  FilesMadeIn(const FilesMadeIn&) = delete;
  FilesMadeIn& operator=(const FilesMadeIn&) = delete;

  std::vector<std::string> Names() {
    alignas(inotify_event) char events[65536];
    ssize_t got;
    while ((got = ::read(fd_, events, sizeof(events))) > 0) {
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        if (event->len > 0) names_.emplace_back(event->name);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return names_;
  }

 private:
  int fd_;
  std::vector<std::string> names_;
};

class ModalManager : public WallOnController {
 protected:
  void SetUp() override {
    WallOnController::SetUp();
    if (HasFatalFailure()) return;
    modals_ = std::make_unique<CModalManager>(wm());
    EnableScreens(false, false);
  }

  // The client's screen group: the main screen of 4 x 2 displays, as the
  // simulator's group 1 has it, and the side screens as asked.
  void EnableScreens(bool left, bool right) {
    S_SCREEN_PARA para = EmptyPara();
    SetUniformScreen(para, 0, 4, 2);
    if (left) SetUniformScreen(para, 2, 1, 1);
    if (right) SetUniformScreen(para, 3, 1, 1);
    wm().SetScreenGroup(0, para);
  }

  // Windows on the simulated wall of group 1, then saved there as a modal
  // with a snapshot per screen that a client uploaded.
  void SaveOnController(const std::string& name) {
    sim.WithState([](SimState& state) {
      auto& screens = state.Part<SimWindows>().groups[1];
      screens[0] = {SimWindow{.id = 3, .name = "cam 1", .videoId = 0x101, .rect = {0, 0, 1920, 1080}},
                    SimWindow{.id = 5,
                              .name = "A+B 中",
                              .isLocal = false,
                              .videoId = 0x28000002,
                              .url = "rtsp://x/y?z=1",
                              .transferMode = 2,
                              .rect = {1920, 0, 3840, 2160}}};
      screens[2] = {SimWindow{.id = 8, .name = "left one", .videoId = 0x102, .rect = {0, 0, 960, 540}}};
      return 0;
    });
    ASSERT_EQ(Vela_SaveModal(1, name.c_str(), ""), 1);
    for (const char* suffix : {"", "_left", "_right"}) {
      sim.PutFile("\\Modals\\Group1\\" + name + suffix + ".jpg", Snapshot(name + suffix));
    }
    sim.ClearRequests();
  }

  std::filesystem::path LocalFile(const std::string& name) { return DataRoot() / "Modals" / "Group1" / name; }

  std::vector<std::tuple<int, std::wstring, ShapeRect, int, std::wstring>> WindowsOf(int s) {
    std::vector<std::tuple<int, std::wstring, ShapeRect, int, std::wstring>> windows;
    for (const auto& w : *wm().GetScreenWindowShapes(0, s)) {
      windows.emplace_back(w->m_nWindowId, w->m_strName, w->m_rcReal, w->m_nSourceId, w->m_strUrl);
    }
    return windows;
  }

  void PutGroupsOnController(std::vector<SimModalGroup> groups) {
    sim.WithState([&](SimState& state) { return state.Part<SimModals>().byScreenGroup[1].groups = groups, 0; });
  }

  std::unique_ptr<CModalManager> modals_;
};

}  // namespace

TEST_F(ModalManager, LoadModalsFetchesTheFilesOfTheScreensInUse) {
  struct Case {
    bool left, right;
    std::vector<std::string> requests;
  };
  const std::vector<std::string> main = {"GET \\Modals\\Group1\\m%201.jpg", "GET .\\Modals\\Group1\\m%201.ziv"};
  const std::vector<std::string> left = {"GET \\Modals\\Group1\\m%201_left.jpg",
                                         "GET .\\Modals\\Group1\\m%201_left.ziv"};
  const std::vector<std::string> right = {"GET \\Modals\\Group1\\m%201_right.jpg",
                                          "GET .\\Modals\\Group1\\m%201_right.ziv"};
  auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const Case cases[] = {
      {false, false, main},
      {true, false, join(main, left)},
      {false, true, join(main, right)},
      {true, true, join(join(main, left), right)},
  };
  SaveOnController("m 1");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "left " << c.left << " right " << c.right);
    EnableScreens(c.left, c.right);
    sim.ClearRequests();
    modals_->LoadModals(0);
    EXPECT_EQ(FileRequests(), c.requests);
  }
  EXPECT_THAT(modals_->GetModalNames(0), ElementsAre(L"m 1"));
  EXPECT_TRUE(modals_->HasModal(0, L"m 1"));
  EXPECT_FALSE(modals_->HasModal(0, L"m"));
  EXPECT_EQ(TempFolder::Read(LocalFile("m 1.jpg")), Snapshot("m 1"));
  EXPECT_EQ(TempFolder::Read(LocalFile("m 1_right.jpg")), Snapshot("m 1_right"));

  // The controller's layout files rebuild its windows in the drawing.
  ASSERT_TRUE(wm().LoadLayout(0, L"m 1"));
  EXPECT_THAT(WindowsOf(0),
              ElementsAre(std::tuple(3, L"cam 1", ShapeRect{0, 0, 1920, 1080}, 0x101, L""),
                          std::tuple(5, L"A+B 中", ShapeRect{1920, 0, 3840, 2160}, 0x28000002, L"rtsp://x/y?z=1")));
  EXPECT_EQ(wm().GetScreenWindowShapes(0, 0)->at(1)->m_nTransferMode, 2);
  EXPECT_THAT(WindowsOf(2), ElementsAre(std::tuple(8, L"left one", ShapeRect{0, 0, 960, 540}, 0x102, L"")));
  EXPECT_THAT(WindowsOf(3), IsEmpty());
}

TEST_F(ModalManager, ControllerOnThisPcAndEmptyListsFetchNothing) {
  SaveOnController("m 1");
  SaveOnController("中文");
  TheAppState().g_bHostIsLocal = 1;
  modals_->LoadModals(0);
  EXPECT_THAT(modals_->GetModalNames(0), ElementsAre(L"m 1", L"中文"));
  EXPECT_THAT(FileRequests(), IsEmpty());

  TheAppState().g_bHostIsLocal = 0;
  modals_->LoadModals(0);
  EXPECT_THAT(FileRequests(), Contains("GET \\Modals\\Group1\\%E4%B8%AD%E6%96%87.jpg"));
  EXPECT_EQ(TempFolder::Read(LocalFile("中文.jpg")), Snapshot("中文"));

  sim.WithState([](SimState& state) { return state.Part<SimModals>().byScreenGroup[1].modals.clear(), 0; });
  sim.ClearRequests();
  modals_->LoadModals(0);
  EXPECT_THAT(modals_->GetModalNames(0), IsEmpty());
  EXPECT_THAT(FileRequests(), IsEmpty());

  sim.Script("GetAllModal", ScriptedReply{.status = 500});
  modals_->AddModal(0, L"kept?", L"");
  modals_->LoadModals(0);
  EXPECT_THAT(modals_->GetModalNames(0), IsEmpty()) << "a failed list leaves none";
}

// Files arrive in a folder in memory, which something may remove under the
// program: the next load makes it anew and still asks for each file once.
TEST_F(ModalManager, FilesArriveOnceEachAfterTheFolderInMemoryWasRemoved) {
  const std::string scratch = platform::MemoryScratchFolder();
  if (scratch.empty()) GTEST_SKIP() << "no folder in memory";
  SaveOnController("m 1");
  EnableScreens(false, false);
  std::filesystem::remove_all(NameInMemory(scratch));
  sim.ClearRequests();
  modals_->LoadModals(0);
  EXPECT_THAT(FileRequests(), ElementsAre("GET \\Modals\\Group1\\m%201.jpg", "GET .\\Modals\\Group1\\m%201.ziv"));
  EXPECT_EQ(TempFolder::Read(LocalFile("m 1.jpg")), Snapshot("m 1"));
  EXPECT_THAT(TempFolder::Read(LocalFile("m 1.ziv")), testing::HasSubstr("[BasicSetting]"));
  EXPECT_TRUE(std::filesystem::is_empty(platform::MemoryScratchFolder())) << "nothing left where files arrive";
}

// Once the folder in memory was removed or moved, another user may put a
// link or a folder anyone writes into at its name: downloads never go there
// (nothing arrives there, nothing is read from there), and still arrive.
TEST_F(ModalManager, WhatStandsWhereTheFolderInMemoryWasIsNeverUsed) {
  if (platform::MemoryScratchFolder().empty()) GTEST_SKIP() << "no folder in memory";
  SaveOnController("m 1");
  TempFolder taker;
  ::chmod(taker.Path().c_str(), 0777);
  int round = 0;
  for (const bool removed : {true, false})
    for (const bool link : {true, false}) {
      SCOPED_TRACE(testing::Message() << (removed ? "removed" : "moved away") << ", then "
                                      << (link ? "a link" : "an open folder"));
      const std::filesystem::path name = NameInMemory(platform::MemoryScratchFolder());
      const std::filesystem::path movedTo = name.string() + "-moved";
      if (removed) {
        std::filesystem::remove_all(name);
      } else {
        std::filesystem::rename(name, movedTo);
      }
      const std::filesystem::path watched = link ? taker.Path() : name;
      if (link) {
        std::filesystem::create_directory_symlink(taker.Path(), name);
      } else {
        std::filesystem::create_directory(name);
        ::chmod(name.c_str(), 0777);
      }
      FilesMadeIn arrivals(watched);
      const std::string snapshot = Snapshot("m 1, round " + std::to_string(++round));
      sim.PutFile("\\Modals\\Group1\\m 1.jpg", snapshot);
      modals_->LoadModals(0);
      EXPECT_EQ(TempFolder::Read(LocalFile("m 1.jpg")), snapshot);
      EXPECT_THAT(arrivals.Names(), IsEmpty());
      const std::filesystem::path held = NameInMemory(platform::MemoryScratchFolder());
      EXPECT_NE(held, name);
      struct stat info {};
      ASSERT_EQ(::lstat(held.c_str(), &info), 0);
      EXPECT_TRUE(S_ISDIR(info.st_mode));
      EXPECT_EQ(info.st_mode & 07777, 0700u);
      std::filesystem::remove_all(name);
      std::filesystem::remove_all(movedTo);
    }
}

// Memory is shared with every user, who may fill it: the checked downloads
// that cannot be written there land beside their targets, and arrive.
TEST_F(ModalManager, AFullFolderInMemoryLandsDownloadsBesideTheirTargets) {
  if (!vela_test::WithOwnMemoryFileSystem()) {
    vela_test::RerunWithOwnMemoryFileSystem("256k");
    return;
  }
  SaveOnController("m 1");
  {
    std::ofstream filler("/dev/shm/filler", std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), block.size())) {
    }
  }
  ASSERT_FALSE(std::ofstream("/dev/shm/one-more", std::ios::binary).write("x", 1).flush()) << "memory is full";
  FilesMadeIn arrivals(LocalFile("m 1.jpg").parent_path());
  modals_->LoadModals(0);
  EXPECT_EQ(TempFolder::Read(LocalFile("m 1.jpg")), Snapshot("m 1"));
  EXPECT_THAT(TempFolder::Read(LocalFile("m 1.ziv")), testing::HasSubstr("[BasicSetting]"));
  EXPECT_THAT(arrivals.Names(), testing::IsSupersetOf({"m 1.jpg.fetched", "m 1.ziv.fetched"}))
      << "each arrived beside its target";
  for (const auto& entry : std::filesystem::directory_iterator(LocalFile("m 1.jpg").parent_path())) {
    EXPECT_EQ(entry.path().string().find(".fetched"), std::string::npos) << "nothing left beside: " << entry.path();
  }
  if (!platform::MemoryScratchFolder().empty()) {
    EXPECT_TRUE(std::filesystem::is_empty(platform::MemoryScratchFolder())) << "nothing left where files arrive";
  }
}

// A layout file of exactly `size` bytes, each line of it as a layout's.
std::string LayoutOfSize(std::size_t size) {
  std::string layout = "[BasicSetting]\r\nScrGroup=0\r\n";
  while (layout.size() + 3 <= size) {
    const std::size_t line = std::min<std::size_t>(size - layout.size() - 3, 1000);
    layout += ";" + std::string(line, 'x') + "\r\n";
  }
  layout.resize(size, '\n');
  return layout;
}

// A file larger than any of its kind is not taken, by either road: its
// transfer stops, the local copy stays as the last good download left it,
// and a log line names it; a file of the very bound still comes.
TEST_F(ModalManager, FilesLargerThanAnyOfTheirKindAreRefused) {
  SaveOnController("m 1");
  modals_->LoadModals(0);
  const std::string goodLayout = TempFolder::Read(LocalFile("m 1.ziv"));
  ASSERT_THAT(goodLayout, testing::HasSubstr("[BasicSetting]"));
  const std::size_t bound = LargestFileOf(FetchedFile::kLayout);
  const std::string oversized = LayoutOfSize(bound + 1);
  ASSERT_TRUE(ReadsAs(oversized, FetchedFile::kLayout, L"m 1.ziv")) << "refused for its size alone";
  sim.PutFile(".\\Modals\\Group1\\m 1.ziv", oversized);
  // Refused late, on a slow link: the controller answered all the same, so the
  // program does not take it as not answering and the next load goes ahead.
  sim.Script(".\\Modals\\Group1\\m 1.ziv",
             ScriptedReply{.delay = ControllerCalls::kAnswerLate + std::chrono::milliseconds(200)});
  shell_.notices.clear();
  modals_->LoadModals(0);
  EXPECT_EQ(TempFolder::Read(LocalFile("m 1.ziv")), goodLayout);
  ASSERT_EQ(shell_.notices.size(), 1u);
  EXPECT_EQ(shell_.notices[0].code, MFN_LOG_ERROR);
  EXPECT_THAT(std::get<std::wstring>(shell_.notices[0].payload),
              testing::AllOf(testing::HasSubstr(LoadResString(573)), testing::EndsWith(L"Group1/m 1.ziv")));
  EXPECT_TRUE(std::filesystem::is_empty(platform::MemoryScratchFolder())) << "nothing left where files arrive";

  const std::string largest = LayoutOfSize(bound);
  sim.PutFile(".\\Modals\\Group1\\m 1.ziv", largest);
  shell_.notices.clear();
  modals_->LoadModals(0);
  EXPECT_EQ(TempFolder::Read(LocalFile("m 1.ziv")), largest);
  EXPECT_THAT(shell_.notices, IsEmpty());
}

// A controller answering with 200 and a body that is no such file: the local
// copies stay as the last good download left them, and a log line says so.
TEST_F(ModalManager, FetchedFilesThatDoNotReadAsTheirKindLeaveTheLocalOnesAlone) {
  SaveOnController("m 1");
  modals_->LoadModals(0);
  const std::string goodSnapshot = TempFolder::Read(LocalFile("m 1.jpg"));
  const std::string goodLayout = TempFolder::Read(LocalFile("m 1.ziv"));
  ASSERT_EQ(goodSnapshot, Snapshot("m 1"));
  ASSERT_THAT(goodLayout, testing::HasSubstr("[BasicSetting]"));

  struct Case {
    const char* what;
    std::string snapshot, layout;
  };
  const std::string garbage = "\x89\x01garbage\0\xff\xfe" + std::string(3000, '\x7f');
  const Case cases[] = {
      {"binary garbage", garbage, garbage},
      {"text, no file", "<html>Not found</html>", "<html>Not found</html>"},
      {"a cut picture, a layout without sections", Snapshot("m 1").substr(0, 40), "VideoName=x\r\n"},
      {"each the other's kind", goodLayout, goodSnapshot},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sim.PutFile("\\Modals\\Group1\\m 1.jpg", c.snapshot);
    sim.PutFile(".\\Modals\\Group1\\m 1.ziv", c.layout);
    shell_.notices.clear();
    modals_->LoadModals(0);
    EXPECT_EQ(TempFolder::Read(LocalFile("m 1.jpg")), goodSnapshot);
    EXPECT_EQ(TempFolder::Read(LocalFile("m 1.ziv")), goodLayout);
    ASSERT_EQ(shell_.notices.size(), 2u) << "one log line per file kept";
    EXPECT_EQ(shell_.notices[0].code, MFN_LOG_ERROR);
    EXPECT_THAT(std::get<std::wstring>(shell_.notices[1].payload), testing::HasSubstr(L"m 1.ziv"));
    for (const auto& entry : std::filesystem::directory_iterator(LocalFile("m 1.jpg").parent_path())) {
      EXPECT_EQ(entry.path().string().find(".fetched"), std::string::npos) << "nothing left beside: " << entry.path();
    }
    if (!platform::MemoryScratchFolder().empty()) {
      EXPECT_TRUE(std::filesystem::is_empty(platform::MemoryScratchFolder())) << "nothing left where files arrive";
    }
  }
  // The controller's good files replace them again.
  sim.PutFile("\\Modals\\Group1\\m 1.jpg", Snapshot("m 1 again"));
  modals_->LoadModals(0);
  EXPECT_EQ(TempFolder::Read(LocalFile("m 1.jpg")), Snapshot("m 1 again"));
  // Fetched again unchanged, the local copies are left as they are, not written anew.
  const auto longAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
  for (const char* name : {"m 1.jpg", "m 1.ziv"}) std::filesystem::last_write_time(LocalFile(name), longAgo);
  modals_->LoadModals(0);
  for (const char* name : {"m 1.jpg", "m 1.ziv"}) {
    EXPECT_EQ(std::filesystem::last_write_time(LocalFile(name)), longAgo) << name;
  }
  EXPECT_EQ(TempFolder::Read(LocalFile("m 1.jpg")), Snapshot("m 1 again"));
}

// Log-ins one after another, with the snapshot on the controller and the
// local copy changed between them, some within a moment and some after a
// while: whatever was checked before, each outcome is the one of checking the
// fetched copy anew. A local copy changed into the very bytes of a bad reply
// is reported, however often the good copy before it was fetched unchanged.
TEST_F(ModalManager, EveryFetchIsJudgedAsIfCheckedAnew) {
  SaveOnController("m 1");
  modals_->LoadModals(0);
  const std::filesystem::path local = LocalFile("m 1.jpg");
  const std::string good = Snapshot("m 1");
  const std::string otherGood = Snapshot("m 1, another");
  std::string sameSizeGarbage = good;
  for (std::size_t i = 0; i < sameSizeGarbage.size(); i += 7) sameSizeGarbage[i] = 'x';
  const std::string replies[] = {good, otherGood, sameSizeGarbage, good.substr(0, good.size() - 40)};
  ASSERT_FALSE(ReadsAs(sameSizeGarbage, FetchedFile::kPicture, L"m.jpg"));

  enum class LocalChange { kNone, kRewrittenInPlace, kReplacedByAnotherFile };
  std::mt19937 random(42);
  for (int round = 0; round < 48; ++round) {
    const std::string& reply = replies[random() % std::size(replies)];
    const auto change = static_cast<LocalChange>(random() % 3);
    // The local copy's new bytes: most often the reply's very bytes.
    const std::string& written = random() % 4 != 0 ? reply : replies[random() % std::size(replies)];
    const bool waitFirst = random() % 2 == 0;
    SCOPED_TRACE(testing::Message() << "round " << round << ", reply of " << reply.size() << " bytes, change "
                                    << static_cast<int>(change) << ", waited " << waitFirst);
    if (waitFirst) std::this_thread::sleep_for(std::chrono::milliseconds(60));
    if (change == LocalChange::kRewrittenInPlace) {
      std::ofstream(local, std::ios::binary | std::ios::trunc) << written;
    } else if (change == LocalChange::kReplacedByAnotherFile) {
      ASSERT_TRUE(platform::ReplaceFile(local, written));
    }
    const std::string before = TempFolder::Read(local);
    sim.PutFile("\\Modals\\Group1\\m 1.jpg", reply);
    shell_.notices.clear();
    modals_->LoadModals(0);
    const bool reads = ReadsAs(reply, FetchedFile::kPicture, L"m.jpg");
    EXPECT_EQ(TempFolder::Read(local), reads ? reply : before);
    EXPECT_EQ(shell_.notices.size(), reads ? 0u : 1u) << "a log line for a reply kept out";
  }
}

// A local copy known to hold what the controller sent before is not read
// again while it stays that file; what the controller sends next, another
// picture or a bad one, is judged by its own bytes all the same.
TEST_F(ModalManager, ACopyKnownUnchangedStillTakesTheControllersChanges) {
  SaveOnController("m 1");
  modals_->LoadModals(0);
  const std::filesystem::path local = LocalFile("m 1.jpg");
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  modals_->LoadModals(0);  // fetched unchanged once the file clock moved on: known to hold it
  // Garbage of the very size of the copy known, then of another picture's.
  const auto spoilt = [](std::string bytes) {
    for (std::size_t i = 0; i < bytes.size(); i += 5) bytes[i] = 'x';
    return bytes;
  };
  const std::string replies[] = {spoilt(Snapshot("m 1")), Snapshot("m 1, another"), spoilt(Snapshot("m 1, another")),
                                 Snapshot("m 1")};
  for (const std::string& reply : replies) {
    const bool reads = ReadsAs(reply, FetchedFile::kPicture, L"m.jpg");
    const std::string before = TempFolder::Read(local);
    sim.PutFile("\\Modals\\Group1\\m 1.jpg", reply);
    shell_.notices.clear();
    modals_->LoadModals(0);
    EXPECT_EQ(TempFolder::Read(local), reads ? reply : before);
    EXPECT_EQ(shell_.notices.size(), reads ? 0u : 1u);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
  }
}

TEST(FetchedFiles, WhatReadsAsALayoutASetOrAPicture) {
  struct Case {
    std::string bytes;
    FetchedFile kind;
    bool reads;
  };
  const Case cases[] = {
      {"[BasicSetting]\r\nScrGroup=0\r\n[Window0]\r\nVideoName=a b\r\n", FetchedFile::kLayout, true},
      {"; saved\n [Window0] \n WindowIdx = 4\n\n", FetchedFile::kLayout, true},
      {"", FetchedFile::kLayout, false},
      {"VideoName=x\r\n", FetchedFile::kLayout, false},
      {"[BasicSetting\r\nScrGroup=0\r\n", FetchedFile::kLayout, false},
      {"[BasicSetting]\r\nnot a key\r\n", FetchedFile::kLayout, false},
      {std::string("[BasicSetting]\r\nScrGroup=0\0\r\n", 29), FetchedFile::kLayout, false},
      {"", FetchedFile::kBackgroundSet, true},
      {"[BGPic0]\r\nVideoName=red.jpg\r\n", FetchedFile::kBackgroundSet, true},
      {"<html>error</html>", FetchedFile::kBackgroundSet, false},
      {Snapshot("x"), FetchedFile::kPicture, true},
      {Snapshot("x").substr(0, 30), FetchedFile::kPicture, false},
      {"[BasicSetting]\r\n", FetchedFile::kPicture, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadsAs(c.bytes, c.kind, L"m.jpg"), c.reads) << testing::PrintToString(c.bytes.substr(0, 40));
  }
  EXPECT_FALSE(ReadsAs(Snapshot("x"), FetchedFile::kPicture, L"m.tif")) << "a format the shapes do not show";
  // 783 KB that hold 16384 x 16384 pixels: more than the wall shows, refused from the header.
  const std::string huge =
      TempFolder::Read(VELA_TEST_SOURCE_DIR "/../fuzz/corpus/image_png/huge-picture-small-file.png");
  ASSERT_FALSE(huge.empty());
  EXPECT_EQ(ReadingOf(huge, FetchedFile::kPicture, L"m.png"), FileReading::kTooLarge);
  EXPECT_EQ(ReadingOf(huge.substr(0, 100), FetchedFile::kPicture, L"m.png"), FileReading::kTooLarge)
      << "its header alone says so";
  EXPECT_EQ(ReadingOf(Snapshot("x"), FetchedFile::kSnapshot, L"m.jpg"), FileReading::kReads);
  EXPECT_EQ(ReadingOf("<html>", FetchedFile::kSnapshot, L"m.jpg"), FileReading::kUnreadable);
}

TEST_F(ModalManager, RemoveModalTakesItOutOfEveryGroupOnceAndDeletesItsFiles) {
  EnableScreens(true, false);
  SaveOnController("m 1");
  SaveOnController("other");
  PutGroupsOnController({SimModalGroup{.name = "A", .modals = {"m 1", "other", "m 1"}},
                         SimModalGroup{.name = "B", .modals = {"other"}},
                         SimModalGroup{.name = "C", .modals = {"m 1"}}});
  modals_->LoadModals(0);
  modals_->LoadGroups(0);
  // A right-screen file the manager never fetched stays: that screen is not in use.
  folder_.Write("Modals/Group1/m 1_right.ziv", "not ours to delete");
  EXPECT_EQ(modals_->CountGroupsWithModal(0, L"m 1"), 3);
  S_MODAL_GROUP found;
  ASSERT_TRUE(modals_->FindGroupOfModal(0, L"other", found));
  EXPECT_EQ(FieldText(found.GroupName), L"A");
  sim.ClearRequests();

  modals_->RemoveModal(0, L"m 1");
  EXPECT_THAT(modals_->GetModalNames(0), ElementsAre(L"other"));
  EXPECT_THAT(ListedIn(modals_->GetGroups(0)[0]), ElementsAre(L"other", L"m 1"));
  EXPECT_THAT(ListedIn(modals_->GetGroups(0)[1]), ElementsAre(L"other"));
  EXPECT_THAT(ListedIn(modals_->GetGroups(0)[2]), IsEmpty());
  EXPECT_EQ(modals_->CountGroupsWithModal(0, L"m 1"), 1);
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(LocalFile(""))) {
    left.push_back(entry.path().filename().string());
  }
  EXPECT_THAT(left,
              UnorderedElementsAre("other.jpg", "other.ziv", "other_left.jpg", "other_left.ziv", "m 1_right.ziv"));
  ASSERT_EQ(sim.RequestsFor("RemoveModal").size(), 1u);
  EXPECT_EQ(ArgsOf(sim.RequestsFor("RemoveModal")[0])["ModalName"].asString(), "m 1");
  EXPECT_FALSE(sim.File(".\\Modals\\Group1\\m 1.ziv")) << "the controller drops the modal's files";
  EXPECT_FALSE(sim.File("\\Modals\\Group1\\m 1.jpg"));
  EXPECT_TRUE(sim.File("\\Modals\\Group1\\other.jpg"));
}

TEST_F(ModalManager, TheDefaultGroupReadsInTheLanguageOfTheProgram) {
  PutGroupsOnController({SimModalGroup{.name = kDefaultModalGroup},
                         SimModalGroup{.name = std::string(kDefaultModalGroup) + "x"}, SimModalGroup{.name = "A"}});
  modals_->LoadGroups(0);
  EXPECT_THAT(GroupNames(*modals_, 0), ElementsAre(L"Default group", L"默认分组x", L"A"));
  // Each name as read goes back to the controller as the controller lists it.
  std::vector<std::wstring> sentBack;
  for (const std::wstring& name : GroupNames(*modals_, 0))
    sentBack.push_back(CModalManager::ControllerGroupName(name, 0));
  EXPECT_THAT(sentBack, ElementsAre(L"默认分组", L"默认分组x", L"A"));
  shell_.settings[L"Language"] = L"1";
  modals_->LoadGroups(0);
  EXPECT_THAT(GroupNames(*modals_, 0), ElementsAre(L"默认分组", L"默认分组x", L"A"));
  sim.Script("GetAllModalGroup", ScriptedReply{.body = "{\"Status\":\"Error\",\"Message\":\"busy\"}"});
  modals_->LoadGroups(0);
  EXPECT_THAT(GroupNames(*modals_, 0), IsEmpty());
  EXPECT_THAT(GroupNames(*modals_, 1), IsEmpty()) << "a group never loaded has none";
}

TEST(ModalGroupName, TheControllerKnowsTheDefaultGroupByItsOwnName) {
  const struct {
    std::wstring shown;
    int language;
    std::wstring sent;
  } cases[] = {
      {L"Default group", 0, L"默认分组"},
      {L"默认分组", 1, L"默认分组"},
      {L"Default group", 1, L"Default group"},  // a group of that name in the other language is its own
      {L"Lobby", 0, L"Lobby"},
      {L"", 0, L""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CModalManager::ControllerGroupName(c.shown, c.language), c.sent) << c.language;
  }
}

TEST_F(ModalManager, GroupsChangeLocallyAndOnTheController) {
  SaveOnController("m");
  modals_->LoadGroups(0);
  modals_->NewGroup(0, Group(L"A", {L"m"}));
  ASSERT_EQ(sim.RequestsFor("NewModalGroup").size(), 1u);
  EXPECT_EQ(ArgsOf(sim.RequestsFor("NewModalGroup")[0])["GroupName"].asString(), "A");
  EXPECT_THAT(GroupNames(*modals_, 0), ElementsAre(L"Default group", L"A"));

  // A saved modal joins the names and its group, once.
  modals_->AddModal(0, L"new", L"A");
  modals_->AddModal(0, L"new", L"A");
  EXPECT_THAT(modals_->GetModalNames(0), ElementsAre(L"new"));
  EXPECT_THAT(ListedIn(modals_->GetGroups(0)[1]), ElementsAre(L"m", L"new"));
  modals_->AddModal(0, L"other", L"no such group");
  EXPECT_TRUE(modals_->HasModal(0, L"other"));

  S_MODAL_GROUP found;
  int index = -1;
  ASSERT_TRUE(modals_->FindModalGroup(0, L"A", found, index));
  EXPECT_EQ(index, 1);
  EXPECT_FALSE(modals_->FindModalGroup(0, L"a", found, index)) << "names compare exactly";

  // A full group takes no 257th modal; a bad index replaces nothing.
  S_MODAL_GROUP full = Group(L"A", {});
  for (int i = 0; i < CModalManager::kMaxGroupModals; ++i) {
    SetFieldText(full.ModalList[full.ModalCount++], L"m" + std::to_wstring(i));
  }
  modals_->ReplaceGroup(0, -1, Group(L"bad", {}));
  modals_->ReplaceGroup(0, 2, Group(L"bad", {}));
  modals_->ReplaceGroup(0, index, full);
  EXPECT_THAT(GroupNames(*modals_, 0), ElementsAre(L"Default group", L"A"));
  modals_->AddModal(0, L"one too many", L"A");
  EXPECT_EQ(modals_->GetGroups(0)[1].ModalCount, 256);
  EXPECT_EQ(modals_->CountGroupsWithModal(0, L"one too many"), 0);
  EXPECT_TRUE(modals_->HasModal(0, L"one too many"));

  // A count beyond the record reads no further than its 256 names.
  full.ModalCount = 100000;
  modals_->ReplaceGroup(0, index, full);
  EXPECT_EQ(modals_->CountGroupsWithModal(0, L"m255"), 1);
  modals_->RemoveModal(0, L"m0");
  EXPECT_EQ(modals_->GetGroups(0)[1].ModalCount, 255);
  EXPECT_EQ(FieldText(modals_->GetGroups(0)[1].ModalList[254]), L"m255");
  EXPECT_EQ(FieldText(modals_->GetGroups(0)[1].ModalList[255]), L"");

  modals_->RemoveGroup(0, L"A");
  EXPECT_THAT(GroupNames(*modals_, 0), ElementsAre(L"Default group"));
  ASSERT_EQ(sim.RequestsFor("RemoveModalGroup").size(), 1u);
  EXPECT_EQ(ArgsOf(sim.RequestsFor("RemoveModalGroup")[0])["GroupName"].asString(), "A");
}

TEST_F(ModalManager, NotConnectedAsksToLogInAndChangesNothing) {
  SaveOnController("m");
  modals_->LoadModals(0);
  modals_->LoadGroups(0);
  TheAppState().ConnectedFlag = 0;
  sim.ClearRequests();
  modals_->LoadModals(0);
  EXPECT_FALSE(modals_->DownloadModalFiles(0, 0, L"m"));
  modals_->LoadGroups(0);
  modals_->NewGroup(0, Group(L"A", {}));
  modals_->RemoveModal(0, L"m");
  modals_->RemoveGroup(0, L"Default group");
  EXPECT_EQ(shell_.messages, std::vector<std::wstring>(6, LoadResString(503)));
  EXPECT_TRUE(sim.Requests().empty());
  EXPECT_THAT(modals_->GetModalNames(0), ElementsAre(L"m"));
  EXPECT_THAT(GroupNames(*modals_, 0), ElementsAre(L"Default group"));
  EXPECT_TRUE(std::filesystem::exists(LocalFile("m.ziv")));
}

TEST_F(ModalManager, OtherScreenGroupsAreNeverAskedFor) {
  // The controller knows a second screen group; the client holds only the first.
  sim.WithState([](SimState& state) { return state.Part<SimModals>().byScreenGroup[2].modals["elsewhere"], 0; });
  sim.ClearRequests();
  for (int g : {1, 2, -1}) {
    modals_->LoadModals(g);
    modals_->LoadGroups(g);
    EXPECT_THAT(modals_->GetModalNames(g), IsEmpty()) << g;
    EXPECT_THAT(modals_->GetGroups(g), IsEmpty()) << g;
  }
  TheAppState().ConnectedFlag = 0;
  modals_->LoadModals(1);
  modals_->LoadGroups(1);
  EXPECT_TRUE(sim.Requests().empty());
  EXPECT_THAT(shell_.messages, IsEmpty()) << "nothing to ask the user about either";
}

TEST_F(ModalManager, NamesThatCannotBeFileNamesAreListedButNeverBecomePaths) {
  SaveOnController("../escaped");
  SaveOnController("fine");
  folder_.Write("Modals/escaped.ziv", "outside the group folder");
  modals_->LoadModals(0);
  EXPECT_THAT(modals_->GetModalNames(0), ElementsAre(L"../escaped", L"fine"));
  EXPECT_THAT(FileRequests(), ElementsAre("GET \\Modals\\Group1\\fine.jpg", "GET .\\Modals\\Group1\\fine.ziv"));
  ASSERT_EQ(LogLines().size(), 1u);
  EXPECT_THAT(LogLines()[0], testing::HasSubstr(LoadResString(570) + L"../escaped"));

  modals_->RemoveModal(0, L"../escaped");
  EXPECT_TRUE(std::filesystem::exists(DataRoot() / "Modals" / "escaped.ziv"));
  EXPECT_THAT(modals_->GetModalNames(0), ElementsAre(L"fine"));
  EXPECT_EQ(sim.RequestsFor("RemoveModal").size(), 1u) << "the controller still removes it";
}

class ModalManagerOverFtp : public ModalManager {
 protected:
  void SetUp() override {
    deviceMode_ = 2;
    ModalManager::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(TheAppState().FTP_TRANSFER_FLAG, 1);
    VELA_START_FTP_SERVER_OR_RERUN(ftp, sim.Address());
  }
  FtpTestServer ftp;
};

TEST_F(ModalManagerOverFtp, FilesComeFromTheFtpServiceUnderEncodedNames) {
  EnableScreens(true, false);
  SaveOnController("m 1");
  ftp.PutFile("Modals/Group1/m+1.jpg", Snapshot("ftp"));
  ftp.PutFile("Modals/Group1/m+1.ziv",
              "[BasicSetting]\r\nScrGroup=0\r\n[Window0]\r\nWindowIdx=4\r\nVideoName=by+ftp\r\n");
  // The whole stem travels encoded, the side's suffix too.
  ftp.PutFile("Modals/Group1/m+1%5Fleft.jpg", Snapshot("ftp left"));
  ftp.PutFile("Modals/Group1/m+1%5Fleft.ziv", "[Window0]\r\nVideoName=left%2Bftp\r\n");
  ftp.ClearLog();
  modals_->LoadModals(0);
  std::vector<std::string> retrieved;
  for (const std::string& line : ftp.Commands()) {
    if (line.starts_with("RETR")) retrieved.push_back(line);
  }
  EXPECT_THAT(retrieved, ElementsAre("RETR ./Modals/Group1/m+1.jpg", "RETR ./Modals/Group1/m+1.ziv",
                                     "RETR ./Modals/Group1/m+1%5Fleft.jpg", "RETR ./Modals/Group1/m+1%5Fleft.ziv"));
  EXPECT_THAT(FileRequests(), IsEmpty());
  EXPECT_EQ(TempFolder::Read(LocalFile("m 1.jpg")), Snapshot("ftp"));
  ASSERT_TRUE(wm().LoadLayout(0, L"m 1"));
  EXPECT_EQ(wm().GetScreenWindowShapes(0, 0)->at(0)->m_strName, L"by ftp");
  EXPECT_EQ(wm().GetScreenWindowShapes(0, 2)->at(0)->m_strName, L"left+ftp");

  modals_->RemoveModal(0, L"m 1");
  EXPECT_FALSE(std::filesystem::exists(LocalFile("m 1.jpg")));
  EXPECT_FALSE(std::filesystem::exists(LocalFile("m 1_left.ziv")));
}

TEST_F(ModalManagerOverFtp, FilesLargerThanAnyOfTheirKindAreRefused) {
  SaveOnController("m 1");
  const std::string goodLayout = "[BasicSetting]\r\nScrGroup=0\r\n[Window0]\r\nVideoName=by+ftp\r\n";
  ftp.PutFile("Modals/Group1/m+1.jpg", Snapshot("ftp"));
  ftp.PutFile("Modals/Group1/m+1.ziv", goodLayout);
  modals_->LoadModals(0);
  ASSERT_EQ(TempFolder::Read(LocalFile("m 1.ziv")), goodLayout);
  ftp.PutFile("Modals/Group1/m+1.ziv", LayoutOfSize(LargestFileOf(FetchedFile::kLayout) + 1));
  shell_.notices.clear();
  modals_->LoadModals(0);
  EXPECT_EQ(TempFolder::Read(LocalFile("m 1.ziv")), goodLayout);
  ASSERT_EQ(shell_.notices.size(), 1u);
  EXPECT_THAT(std::get<std::wstring>(shell_.notices[0].payload),
              testing::AllOf(testing::HasSubstr(LoadResString(573)), testing::HasSubstr(L"Group1/m 1.ziv")));
  for (const auto& entry : std::filesystem::directory_iterator(LocalFile("m 1.ziv").parent_path())) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp."), std::string::npos) << "nothing left: " << entry.path();
    EXPECT_EQ(entry.path().string().find(".fetched"), std::string::npos) << "nothing left: " << entry.path();
  }
}

// --- thumbnails -------------------------------------------------------------------

namespace {

// A picture of one colour, or of black and white columns one pixel wide.
CRasterImage Picture(long width, long height, RgbQuad colour, bool stripes = false) {
  CRasterImage picture(width, height, 24, RASTER_FORMAT_BMP);
  for (long y = 0; y < height; ++y) {
    for (long x = 0; x < width; ++x) {
      const std::uint8_t level = x % 2 ? 255 : 0;
      picture.SetPixelColor(x, y, stripes ? RgbQuad{level, level, level, 0} : colour);
    }
  }
  return picture;
}

// The thumbnail's colour at (x, y) counted from the top.
RgbQuad At(const CRasterImage& thumbnail, long x, long y) {
  return thumbnail.GetPixelColor(x, thumbnail.GetHeight() - 1 - y);
}

bool IsWhite(RgbQuad c) { return c.red == 255 && c.green == 255 && c.blue == 255; }

constexpr RgbQuad kRed{0, 0, 255, 0};

}  // namespace

TEST(ModalThumbnail, SnapshotsAreLetterboxedOnWhite) {
  struct Case {
    long width, height;
    ThumbnailPlacement place;
  };
  const Case cases[] = {
      {400, 100, {0, 25, 160, 40}},   // wide: bars above and below
      {100, 400, {68, 0, 22, 90}},    // tall: bars left and right
      {1920, 1080, {0, 0, 160, 90}},  // the wall's own proportions fill it
      {16, 9, {0, 0, 160, 90}},       // a small one is enlarged
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    const ThumbnailPlacement place = PlaceThumbnail(c.width, c.height);
    EXPECT_EQ(std::tie(place.x, place.y, place.width, place.height),
              std::tie(c.place.x, c.place.y, c.place.width, c.place.height));
    const CRasterImage thumbnail = MakeThumbnail(Picture(c.width, c.height, kRed));
    ASSERT_EQ(thumbnail.GetWidth(), 160);
    ASSERT_EQ(thumbnail.GetHeight(), 90);
    for (long y = 0; y < 90; ++y) {
      for (long x = 0; x < 160; ++x) {
        const bool inside =
            x >= c.place.x && x < c.place.x + c.place.width && y >= c.place.y && y < c.place.y + c.place.height;
        const RgbQuad shown = At(thumbnail, x, y);
        ASSERT_EQ(IsWhite(shown), !inside) << x << ", " << y;
        if (inside) {
          ASSERT_EQ(shown.red, 255) << x << ", " << y;
        }
      }
    }
  }
}

TEST(ModalThumbnail, ShrinkingAveragesAndMissingSnapshotsAreWhite) {
  // Columns of black and white average to grey; taking the nearest pixel would keep one of them.
  const CRasterImage thumbnail = MakeThumbnail(Picture(400, 100, {}, true));
  const RgbQuad middle = At(thumbnail, 80, 45);
  EXPECT_GT(middle.green, 90);
  EXPECT_LT(middle.green, 170);

  const CRasterImage empty = MakeThumbnail(CRasterImage());
  EXPECT_EQ(empty.GetWidth(), 160);
  EXPECT_TRUE(IsWhite(At(empty, 0, 0)));
  EXPECT_TRUE(IsWhite(At(empty, 159, 89)));
  EXPECT_TRUE(IsWhite(At(MakeThumbnail(Picture(1, 20000, kRed)), 80, 45))) << "too thin to show";
}

TEST_F(ModalManager, ThumbnailsComeFromTheLocalSnapshots) {
  CRasterImage snapshot = Picture(400, 100, kRed);
  ASSERT_TRUE(snapshot.Save(LocalFile("m.jpg").c_str(), RASTER_FORMAT_JPG));
  folder_.Write("Modals/Group1/broken.jpg", "not a picture");
  const CRasterImage shown = modals_->LoadModalThumbnail(0, L"m");
  EXPECT_TRUE(IsWhite(At(shown, 80, 10)));
  EXPECT_GT(At(shown, 80, 45).red, 240);
  EXPECT_LT(At(shown, 80, 45).green, 16);
  for (const wchar_t* name : {L"missing", L"broken", L"../Group1/m"}) {
    EXPECT_TRUE(IsWhite(At(modals_->LoadModalThumbnail(0, name), 80, 45))) << platform::WideToUtf8(name);
  }
}
