// The operator's wall left running. A soak of a few minutes (a round of three
// modals at 5 seconds, an input previewed, the keep-alives) that samples the
// program's memory, descriptors and threads and fails on growth; and the
// faults a week brings: the controller stopped for 30 seconds (the program's
// thread answers within a second throughout, no recall piles up for its
// return), killed and started again (Connect works, the preview plays again,
// the round keeps its checks, the status bar tells the connection as it is),
// and answering the log-in's downloads with garbage (the local files stay).
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "DemoWall.h"
#include "OperatorDay.h"
#include "RtspClipServer.h"
#include "SimVideo.h"
#include "VideoClips.h"

using namespace std::chrono_literals;
using vela_test::Control;
using vela_test::ProgramDriver;

namespace operator_day {
namespace {

constexpr char kStatusBarText[] = "Status bar";
constexpr char kDisconnected[] = "Disconnect from the server, please log in again!";
constexpr char kNotAnswering[] = "The controller is not answering.";
// The end of the line of a command not sent, whether a call still waited or the controller was not answering.
constexpr char kNotSent[] = ": this command was not sent.";
// The ribbon's "Show image" of the screen group: the controller shows the background pictures or not.
constexpr int kShowImage = 32874;

// What the system tells of a running program.
struct ProcessFigures {
  long rssKiB = 0;
  int threads = 0;
  int descriptors = 0;
};

ProcessFigures FiguresOf(int pid) {
  ProcessFigures figures;
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (key == "VmRSS:") words >> figures.rssKiB;
    if (key == "Threads:") words >> figures.threads;
  }
  if (DIR* folder = opendir(("/proc/" + std::to_string(pid) + "/fd").c_str())) {
    while (const dirent* entry = readdir(folder)) figures.descriptors += entry->d_name[0] != '.';
    closedir(folder);
  }
  return figures;
}

bool RoundPressed(const Json::Value& dump) { return ToolState(dump, kRound); }

std::string StatusText(const Json::Value& dump) {
  return ProgramDriver::TopLevel(dump, kMainTitle, true)
      .Find([](const Json::Value& c) { return c["class"].asString() == "wxStatusBar"; })
      .Value();
}

// The wall of the demonstration with an input whose preview stream is a
// moving clip served over RTSP, as the preview segment has it.
class LeftRunning : public OperatorDay {
 protected:
  void SetUp() override {
    OperatorDay::SetUp();
    if (!vela_test::InsideOwnNetworkNamespace() || HasFatalFailure()) return;
    const std::string clip = vela_test::SharedMovingMosaicClip(VELA_TEST_CLIP_DIR, 1280, 720, 4);
    ASSERT_FALSE(clip.empty()) << "ffmpeg made no clip";
    ASSERT_TRUE(stream.Start(clip, "preview"));
    Json::Value ask(Json::objectValue);
    ask["Command"] = "GetVideoPreviewUrl";
    ask["Video"] = vela::test::demo::InputId(Input());
    const int tile = sim.Run(ask)["ViPoint"].asInt();
    sim.WithState([&](vela::test::SimState& state) {
      state.Part<vela::test::SimVideo>().previews[vela::test::demo::InputId(Input())] = {stream.Url(), tile};
      return 0;
    });
  }

  static const vela::test::demo::DemoInput& Input() { return vela::test::demo::Inputs()[0]; }

  // "Image preview" from the input's menu in the source tree; the pane shows
  // a picture that moves.
  void PreviewTheInput(ProgramDriver& program, const std::string& shot) {
    Control frame = program.WaitForWindow(kMainTitle, true);
    program.Click(frame.FindClassLabel("wxButton", "Video input source").Centre());
    ASSERT_TRUE(program.WaitFor([](const Json::Value& dump) {
      return ProgramDriver::TopLevel(dump, kMainTitle, true)
          .FindId(kVideoViewer)
          .FindId(kSourceTree)
          .json["shown"]
          .asBool();
    })) << "the source tree is shown";
    frame = program.WaitForWindow(kMainTitle, true);
    const Json::Value item = frame.FindId(kVideoViewer).FindId(kSourceTree).TreeItem(Input().name);
    ASSERT_FALSE(item.isNull()) << "the source tree lists " << Input().name;
    const Control pane = PreviewFromSourceTree(program, item);
    ASSERT_TRUE(pane.Found()) << "the preview pane is shown";
    ExpectMovingPicture(program, pane.Rect(), shot);
  }

  // Three modals of the demonstration checked in the list of the "Group
  // management" page, 5 seconds typed, Round pressed.
  void RoundOfThree(ProgramDriver& program) {
    const std::optional<RoundControls> controls = CheckThreeModals(program);
    ASSERT_TRUE(controls.has_value());
    PressRound(program, *controls);
    ASSERT_TRUE(program.WaitFor(RoundPressed)) << "Round is pressed";
    const int loads = CountCommands(sim, "LoadModal");
    ASSERT_TRUE(Eventually([&] { return CountCommands(sim, "LoadModal") > loads; })) << "the round recalls";
  }

  // Where the round-time box and the Round tool are, once three modals of the
  // "Group management" page are checked.
  struct RoundControls {
    wxPoint timeBox;
    wxPoint round;
  };
  // Nothing, and a failure said, when they are not there.
  std::optional<RoundControls> CheckThreeModals(ProgramDriver& program) {
    Control frame = program.WaitForWindow(kMainTitle, true);
    program.Click(frame.FindClassLabel("wxButton", "Group management").Centre());
    const bool listed = program.WaitFor([&](const Json::Value& dump) { return ModalList(dump).Items().size() >= 3; });
    EXPECT_TRUE(listed) << "three modals listed: " << ::testing::PrintToString(ModalList(program.Dump()).Items());
    if (!listed) return std::nullopt;
    const std::vector<std::string> names = ModalList(program.Dump()).Items();
    roundNames.assign(names.begin(), names.begin() + 3);
    std::sort(roundNames.begin(), roundNames.end());
    for (const std::string& name : roundNames) {
      const Control row{ModalList(program.Dump()).TreeItem(name)};
      EXPECT_TRUE(row.Found()) << name;
      if (!row.Found()) return std::nullopt;
      program.Click(wxPoint(row.Rect().x + 14, row.Centre().y));
    }
    const bool checked = program.WaitFor([&](const Json::Value& dump) { return CheckedModals(dump) == roundNames; });
    EXPECT_TRUE(checked) << "three modals checked: " << ::testing::PrintToString(roundNames) << " wanted, "
                         << ::testing::PrintToString(CheckedModals(program.Dump())) << " checked";
    frame = program.WaitForWindow(kMainTitle, true);
    const Control roundTime = frame.Find([](const Json::Value& c) {
      return c["class"].asString() == "wxTextCtrl" && c["shown"].asBool() && c["value"].asString() == "10";
    });
    const wxRect round = ToolButton(frame, kRound);
    EXPECT_TRUE(roundTime.Found()) << "the round-time box";
    EXPECT_FALSE(round.IsEmpty()) << "the Round tool";
    if (!checked || !roundTime.Found() || round.IsEmpty()) return std::nullopt;
    return RoundControls{roundTime.Centre(), round.GetPosition() + round.GetSize() / 2};
  }

  // 5 seconds typed into the round-time box, then Round clicked; the program
  // may take the input when it is free again.
  static void PressRound(ProgramDriver& program, const RoundControls& controls) {
    program.Click(controls.timeBox);
    program.Key('A', wxMOD_CONTROL);
    program.Type("5");
    program.Click(controls.round);
  }

  // Logged in, a round of three modals running and an input previewed.
  void StartTheDay(vela_test::Road& road, ProgramDriver& program, const std::string& shot) {
    road.Step("log in", [&] { LogIn(program); });
    road.Step("a round of three modals at 5 seconds", [&] { RoundOfThree(program); });
    road.Step("an input previewed", [&] { PreviewTheInput(program, shot); });
  }

  // In the order of their names, as `roundNames`.
  static std::vector<std::string> CheckedModals(const Json::Value& dump) {
    std::vector<std::string> checked;
    const vela_test::Control list = ModalList(dump);
    for (const Json::Value& item : list.json["items"]) {
      if (item["checked"].asBool()) checked.push_back(item["text"].asString());
    }
    std::sort(checked.begin(), checked.end());
    return checked;
  }

  // The controller stops answering for 30 s while a round and the keep-alives
  // run. Pings go on throughout; once a call has waited long enough for the
  // program to say the controller is not answering, a page switch of the
  // outlook bar is acted on while that call still waits, the pointer over the
  // wall is the busy one, and a ribbon command that needs the controller is
  // refused with a line in the output pane. The controller gets nothing late
  // when it goes on but the one recall already on its way; the refused command
  // never reaches it, and asked for again it arrives once.
  void ControllerStoppedFor30Seconds(ProgramDriver& program) {
    const int recallsBefore = CountCommands(sim, "LoadModal");
    const int screenControlsBefore = CountCommands(sim, "ScreenCtrl");
    const std::size_t requestsBefore = sim.Requests().size();
    sim.Pause();
    const auto stopped = std::chrono::steady_clock::now();
    int unanswered = 0;
    // The commands the controller held unanswered while the program waited
    // for them, and those of them held so all through a ping's answer: the
    // program's thread answered while those calls went on waiting, so it
    // waits for none of them. A thread that made such a call itself could
    // answer only once the call gave up and closed its connection. However
    // slowly a loaded machine answers, the calls wait longer.
    std::set<std::string> held, heldThroughAPing;
    const auto ping = [&] {
      const std::vector<std::size_t> heldBefore = sim.HeldAndAwaited();
      if (program.Ask("ping").isNull()) ++unanswered;
      const std::vector<std::size_t> heldAfter = sim.HeldAndAwaited();
      const std::vector<vela::test::RecordedRequest> requests = sim.Requests();
      for (std::size_t place : heldBefore) {
        if (place >= requests.size()) continue;
        const std::string command = vela::test::CommandOf(requests[place]);
        held.insert(command);
        if (std::find(heldAfter.begin(), heldAfter.end(), place) != heldAfter.end()) heldThroughAPing.insert(command);
      }
      std::this_thread::sleep_for(100ms);
    };
    // The next keep-alive finds the controller stopped.
    bool stalled = false;
    while (!stalled && std::chrono::steady_clock::now() - stopped < vela_test::kAnswerWait) {
      ping();
      const Json::Value dump = program.Dump();
      stalled = StatusText(dump) == kNotAnswering && dump["controller"]["callOut"].asBool();
    }
    ASSERT_TRUE(stalled) << "the status bar says the controller is not answering while a call waits";
    const Control frame = program.WaitForWindow(kMainTitle, true);

    // No controller needed: the page switches while the call it came during still waits (the controller
    // records each request as it comes, and the program sends none while a call is out).
    ASSERT_FALSE(ModalList(program.Dump()).Found()) << "the page of the sources is shown";
    const std::size_t requestsAtClick = sim.Requests().size();
    const auto clicked = std::chrono::steady_clock::now();
    program.Click(frame.FindClassLabel("wxButton", "Group management").Centre());
    Json::Value seen;
    ASSERT_TRUE(program.WaitFor([&](const Json::Value& dump) {
      seen = dump;
      return ModalList(dump).Found();
    })) << "the outlook bar shows the page of the modals";
    const auto tookMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - clicked).count();
    const bool sameCallOut = seen["controller"]["callOut"].asBool() && sim.Requests().size() == requestsAtClick;
    std::printf("[ faults   ] the page switched %lld ms after the click (the call still out: %s)\n",
                static_cast<long long>(tookMs), sameCallOut ? "yes" : "no");
    EXPECT_TRUE(sameCallOut) << "acted on before the call ended (seen after " << tookMs << " ms)";

    program.MoveTo(MainDrawing(frame).Centre());
    EXPECT_TRUE(Eventually([] { return ProgramDriver::PointerIsBusy(); })) << "the busy pointer over the wall";

    // The controller needed: refused at once, and the output pane says so.
    program.Click(RibbonButton(frame, kShowImage).GetPosition() + wxPoint(12, 12));
    EXPECT_TRUE(program.WaitFor([](const Json::Value& dump) { return AnyEndsWith(OutputLines(dump), kNotSent); }))
        << "the output pane says the command was not sent";
    program.Screenshot("road-faults-stopped");

    while (std::chrono::steady_clock::now() - stopped < 30s) ping();
    // What the controller took in while stopped, which it carries out as it goes on.
    const std::vector<std::string> heldForItsReturn = CommandsSince(sim, requestsBefore);
    sim.Resume();
    EXPECT_EQ(unanswered, 0);
    EXPECT_FALSE(held.empty()) << "the program called the stopped controller";
    EXPECT_EQ(heldThroughAPing, held) << "the program's thread answered while each of these calls waited";
    // At most the one recall already on its way when the controller stopped; the round held the others.
    EXPECT_LE(CountCommands(sim, "LoadModal") - recallsBefore, 1);
    for (const std::string& command : heldForItsReturn) EXPECT_EQ(command, "LoadModal") << "sent while stopped";

    ASSERT_TRUE(program.WaitFor([](const Json::Value& dump) { return StatusText(dump) != kNotAnswering; }))
        << "the status bar no longer says the controller is not answering";
    program.MoveTo(MainDrawing(program.WaitForWindow(kMainTitle, true)).Centre() + wxPoint(7, 5));
    EXPECT_TRUE(Eventually([] { return !ProgramDriver::PointerIsBusy(); })) << "the wall's own pointer again";
    EXPECT_EQ(CountCommands(sim, "ScreenCtrl"), screenControlsBefore) << "the refused command never arrives";
    // Asked again, it goes, once.
    const Control again = program.WaitForWindow(kMainTitle, true);
    program.Click(RibbonButton(again, kShowImage).GetPosition() + wxPoint(12, 12));
    ASSERT_TRUE(Eventually([&] { return CountCommands(sim, "ScreenCtrl") > screenControlsBefore; }));
    LetFollowersArrive(program, sim);
    EXPECT_EQ(CountCommands(sim, "ScreenCtrl"), screenControlsBefore + 1);
    // And back as the controller had it.
    program.Click(RibbonButton(again, kShowImage).GetPosition() + wxPoint(12, 12));
    ASSERT_TRUE(Eventually([&] { return CountCommands(sim, "ScreenCtrl") == screenControlsBefore + 2; }));
    ASSERT_TRUE(Eventually([&] { return CountCommands(sim, "HeartBeat") > 0 && RoundPressed(program.Dump()); }));
  }

  // The close box of the windows whose title holds `titled` (all by
  // default), then the program's end; nothing when it goes on sending
  // keep-alives instead (a close request acted on stops them at once), or
  // works on past the usual bound.
  std::optional<int> CloseOrSeeItGoOn(ProgramDriver& program, const std::string& titled = {}) {
    const int keepAlives = CountCommands(sim, "HeartBeat");
    program.AskToClose(titled);
    const auto asked = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - asked < 4 * vela_test::kAnswerWait) {
      if (const std::optional<int> status = program.Process()->WaitForExit(std::chrono::milliseconds(100))) {
        return status;
      }
      if (CountCommands(sim, "HeartBeat") >= keepAlives + 3) return std::nullopt;
    }
    return std::nullopt;
  }

  vela_test::RtspClipServer stream;
  std::vector<std::string> roundNames;
};

// --- the soak ---------------------------------------------------------------------------

// Long enough to see a leak of a few descriptors, threads or megabytes a
// minute, short enough to sit beside the other segments.
constexpr auto kSoakTime = 150s;
constexpr auto kSoakSample = 10s;
// A soak run by hand lasts hours: VELA_SOAK_MINUTES sets its length (a sample
// a minute then), VELA_SOAK_LOG names a file each sample is appended to as it
// is taken, so that a run still going can be read.
struct SoakPlan {
  std::chrono::seconds length = kSoakTime;
  std::chrono::seconds sample = kSoakSample;
  std::string log;
};

SoakPlan SoakPlanFromEnvironment() {
  SoakPlan plan;
  if (const char* minutes = std::getenv("VELA_SOAK_MINUTES"); minutes && std::atoi(minutes) > 0) {
    plan.length = std::chrono::minutes(std::atoi(minutes));
    plan.sample = 60s;
  }
  if (const char* log = std::getenv("VELA_SOAK_LOG")) plan.log = log;
  return plan;
}

// Growth allowed from the first sample after the warm-up to the last: the
// decoder's and the sanitizer's pools settle within it.
constexpr long kRssGrowthKiB = 48 * 1024;
constexpr int kThreadGrowth = 2;
constexpr int kDescriptorGrowth = 2;

TEST_F(LeftRunning, SoakOfARoundAPreviewAndTheKeepAlives) {
  VELA_OPERATOR_DAY_IN_OWN_NAMESPACE();
  // The address sanitizer keeps freed memory aside, up to 256 MiB by default:
  // a small store lets the memory the program holds show.
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  const std::unique_ptr<ProgramDriver> driver =
      StartProgram({"ASAN_OPTIONS=" + std::string(sanitizer ? sanitizer : "") + ":quarantine_size_mb=4"});
  ProgramDriver& program = *driver;
  vela_test::Road road(program);
  StartTheDay(road, program, "road-soak-preview");
  road.Step("left running: memory, threads and descriptors stay level", [&] {
    const int pid = program.Dump()["pid"].asInt();
    ASSERT_GT(pid, 0);
    // The round's three layouts drawn once, the decoder's pools filled: on a
    // quiet machine 20 s, on a loaded one the three recalls may come later.
    const int recallsAtStart = CountCommands(sim, "LoadModal");
    std::this_thread::sleep_for(20s);
    ASSERT_TRUE(Eventually([&] { return CountCommands(sim, "LoadModal") >= recallsAtStart + 3; }))
        << "the round recalls each of its three modals";
    const SoakPlan plan = SoakPlanFromEnvironment();
    const ProcessFigures first = FiguresOf(pid);
    const int keepAlives = CountCommands(sim, "HeartBeat");
    const int recalls = CountCommands(sim, "LoadModal");
    ProcessFigures last = first;
    std::string samples;
    std::ofstream log;
    if (!plan.log.empty()) log.open(plan.log, std::ios::app);
    const auto started = std::chrono::steady_clock::now();
    for (auto waited = 0s; waited < plan.length; waited += plan.sample) {
      std::this_thread::sleep_for(started + waited + plan.sample - std::chrono::steady_clock::now());
      last = FiguresOf(pid);
      const std::string sample = std::to_string(last.rssKiB) + " KiB " + std::to_string(last.threads) + " threads " +
                                 std::to_string(last.descriptors) + " fds";
      samples += sample + "\n";
      if (log.is_open()) {
        log << std::chrono::duration_cast<std::chrono::minutes>(waited + plan.sample).count() << " min " << sample
            << " " << CountCommands(sim, "HeartBeat") - keepAlives << " keep-alives "
            << CountCommands(sim, "LoadModal") - recalls << " recalls" << std::endl;
      }
    }
    program.Screenshot("road-soak-end");
    EXPECT_LE(last.rssKiB - first.rssKiB, kRssGrowthKiB) << samples;
    EXPECT_LE(last.threads - first.threads, kThreadGrowth) << samples;
    EXPECT_LE(last.descriptors - first.descriptors, kDescriptorGrowth) << samples;
    const double seconds = std::chrono::duration<double>(plan.length).count();
    // The timers keep their periods: a keep-alive every 3 s, a recall every 5 s
    // (over hours, within a thousandth).
    EXPECT_NEAR(CountCommands(sim, "HeartBeat") - keepAlives, seconds / 3, std::max(3.0, seconds / 3000));
    EXPECT_NEAR(CountCommands(sim, "LoadModal") - recalls, seconds / 5, std::max(2.0, seconds / 5000));
    EXPECT_TRUE(RoundPressed(program.Dump()));
  });
  road.Step("close the program", [&] { CloseCleanly(program); });
}

// --- the faults ---------------------------------------------------------------------------

TEST_F(LeftRunning, ControllerStoppedKilledAndAnsweringGarbage) {
  VELA_OPERATOR_DAY_IN_OWN_NAMESPACE();
  const std::unique_ptr<ProgramDriver> driver = StartProgram();
  ProgramDriver& program = *driver;
  vela_test::Road road(program);
  StartTheDay(road, program, "road-faults-preview");

  road.Step(
      "the controller stops for 30 s: the program answers throughout and acts on input at once, a command "
      "that needs the controller is refused, nothing waits for its return",
      [&] { ControllerStoppedFor30Seconds(program); });

  std::map<std::filesystem::path, std::string> localFiles;
  road.Step("the controller is killed: the session ends, the round stops and the status bar says why", [&] {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(DataFolder() / "Modals")) {
      if (entry.is_regular_file()) localFiles[entry.path()] = ReadFile(entry.path());
    }
    ASSERT_FALSE(localFiles.empty()) << "the log-in fetched the modals' files";
    sim.Stop();
    sim.WithState([](vela::test::SimState& state) {
      state.users.sessions.clear();
      state.users.sessionUser.clear();
      return 0;
    });
    ASSERT_TRUE(program.WaitFor([](const Json::Value& dump) { return StatusText(dump) == kDisconnected; },
                                2 * vela_test::kAnswerWait))
        << "three keep-alives fail";
    EXPECT_FALSE(RoundPressed(program.Dump())) << "the round stopped with the session";
    program.Screenshot("road-faults-killed");
  });

  road.Step("started again answering downloads with garbage: Connect works, the local files stay", [&] {
    ASSERT_TRUE(sim.Start(80, kAddress));
    const std::string garbage = std::string("\x89garbage\0\xff", 10) + std::string(4000, '\x7f');
    for (const auto& [path, bytes] : localFiles) {
      std::string name;
      for (char c : path.filename().string()) name += c == ' ' ? std::string("%20") : std::string(1, c);
      const bool layout = name.ends_with(".ziv");
      // As the program asks for them (the answers' scripts go by the path on the wire).
      sim.Script((layout ? ".\\Modals\\Group1\\" : "\\Modals\\Group1\\") + name,
                 vela::test::ScriptedReply{.body = garbage}, -1);
    }
    const Control frame = program.WaitForWindow(kMainTitle, true);
    const int logins = CountCommands(sim, "Login");
    program.Click(RibbonButton(frame, kConnect).GetPosition() + wxPoint(20, 20));
    ASSERT_TRUE(Eventually([&] { return CountCommands(sim, "Login") > logins; }));
    ASSERT_TRUE(program.WaitFor([](const Json::Value& dump) { return StatusText(dump) == kStatusBarText; }))
        << "connected again, the status bar no longer says the session ended";
    program.Click(program.WaitForWindow(kMainTitle, true).FindClassLabel("wxButton", "Group management").Centre());
    ASSERT_TRUE(program.WaitFor([&](const Json::Value& dump) { return CheckedModals(dump) == roundNames; }))
        << "the round's three checks are kept";
    EXPECT_FALSE(RoundPressed(program.Dump()));
    for (const auto& [path, bytes] : localFiles) EXPECT_EQ(ReadFile(path), bytes) << path;
    sim.ClearScripts();
    program.Screenshot("road-faults-connected");
  });
  road.Step("the preview plays again", [&] { PreviewTheInput(program, "road-faults-preview-again"); });
  road.Step("close the program", [&] { CloseCleanly(program); });
}

// --- the close button ---------------------------------------------------------------------------

// The close button pressed at random moments, five times in each of two
// segments that run side by side, the program started again after each,
// while the keep-alives, a round of three modals and a recall run. In the
// second the controller stops answering first, and the request lands while a
// call waits for it (the frame then puts the close off until that call has
// ended); every other time the controller goes on a moment after the request.
// Each time the program ends with status 0; a request that found the
// controller not answering, and it stayed so, sends it no log-out, which
// would hold the end for a second time-out.
class CloseButton : public LeftRunning {
 protected:
  void CloseAtRandomMoments(bool whileACallWaits) {
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::printf("[ close    ] seed %u\n", seed);
    for (int run = 1; run <= 5 && !HasFailure(); ++run) {
      SCOPED_TRACE("run " + std::to_string(run) + " of seed " + std::to_string(seed));
      const std::unique_ptr<ProgramDriver> driver = StartProgram();
      ProgramDriver& program = *driver;
      vela_test::Road road(program);
      if (run == 1) {
        road.Step("log in, remembered, by itself from then on", [&] { LogIn(program, true); });
      } else {
        road.Step("logged in by itself", [&] { program.WaitForWindow(kMainTitle, true, kProgramStartWait); });
      }
      road.Step("a round of three modals at 5 seconds and a recall", [&] { RoundAndRecall(program, random); });
      road.Step("the close button at a random moment",
                [&] { CloseOnce(program, random, run, whileACallWaits, whileACallWaits && run % 2 == 0); });
    }
  }

 private:
  void RoundAndRecall(ProgramDriver& program, std::mt19937& random) {
    RoundOfThree(program);
    if (HasFatalFailure()) return;
    // A click on a modal's name recalls it.
    const std::string& name = roundNames[std::uniform_int_distribution<std::size_t>(0, 2)(random)];
    const int recalls = CountCommands(sim, "LoadModal");
    program.Click(Control{ModalList(program.Dump()).TreeItem(name)}.Centre());
    ASSERT_TRUE(Eventually([&] { return CountCommands(sim, "LoadModal") > recalls; })) << "recalled " << name;
  }

  void CloseOnce(ProgramDriver& program, std::mt19937& random, int run, bool whileACallWaits, bool goesOn) {
    const auto moment =
        std::chrono::milliseconds(std::uniform_int_distribution<int>(0, whileACallWaits ? 3000 : 5000)(random));
    const auto resumeAfter = std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 3000)(random));
    if (whileACallWaits) {
      sim.Pause();
      ASSERT_TRUE(program.WaitFor([](const Json::Value& dump) { return dump["controller"]["notAnswering"].asBool(); }))
          << "a call waits for the controller";
    }
    std::this_thread::sleep_for(moment);
    const Json::Value dump = program.Dump();
    const bool notAnswering = dump["controller"]["notAnswering"].asBool();
    const int logOuts = CountCommands(sim, "Logout");
    std::thread resume;
    if (goesOn) {
      resume = std::thread([&] {
        std::this_thread::sleep_for(resumeAfter);
        sim.Resume();
      });
    }
    const auto asked = std::chrono::steady_clock::now();
    // A call waits at most its 10 s time-out, and the program ends once it has.
    const std::optional<int> status = program.Close();
    const auto took = std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
    const int logOutsAfter = CountCommands(sim, "Logout");
    if (resume.joinable()) resume.join();
    sim.Resume();
    const std::string when =
        std::string(whileACallWaits ? "controller stopped, " : "") + "closed " + std::to_string(moment.count()) +
        " ms later" + (dump["controller"]["callOut"].asBool() ? ", a call out" : "") +
        (notAnswering ? ", not answering" : "") +
        (goesOn ? ", the controller going on " + std::to_string(resumeAfter.count()) + " ms after" : "") + ": ended " +
        std::to_string(took) + " s later";
    std::printf("[ close    ] run %d: %s\n", run, when.c_str());
    ASSERT_TRUE(status.has_value()) << when << ": the program did not end; its last lines:\n" << program.LogTail(15);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << when << "; the program's last lines:\n"
                                                                 << program.LogTail(15);
    EXPECT_TRUE(program.SanitizerReports().empty()) << ::testing::PrintToString(program.SanitizerReports());
    if (notAnswering && !goesOn) {
      EXPECT_EQ(logOutsAfter, logOuts) << when << ": a log-out sent to a controller not answering";
    }
  }
};

TEST_F(CloseButton, EndsTheProgramAtRandomMoments) {
  VELA_OPERATOR_DAY_IN_OWN_NAMESPACE();
  CloseAtRandomMoments(false);
}

TEST_F(CloseButton, EndsTheProgramWhileACallWaits) {
  VELA_OPERATOR_DAY_IN_OWN_NAMESPACE();
  CloseAtRandomMoments(true);
}

// The close box of the main window while a menu, a dialog or a message box
// of the program holds the input: GTK keeps such a request from the window,
// wx ignores it while its dialog runs. Each time what holds the input ends as
// by Escape or its own close box, nothing it would have done is done, and
// the program ends with status 0.
TEST_F(CloseButton, EndsTheProgramOverAMenuADialogOrAMessageBox) {
  VELA_OPERATOR_DAY_IN_OWN_NAMESPACE();
  constexpr int kDeleteModals = 32836;
  struct Life {
    const char* holder;
    std::function<void(ProgramDriver&)> open;
    std::function<bool(const Json::Value&)> shown;
  };
  const Life lives[] = {
      {"the Theme menu", [](ProgramDriver& program) { program.Click(ThemeButton(Frame(program)).Centre()); },
       [](const Json::Value& dump) { return !dump["menus"].empty(); }},
      {"the About box",
       [](ProgramDriver& program) {
         const wxRect about = AboutButton(Frame(program));
         program.Click(about.GetPosition() + about.GetSize() / 2);
       },
       [](const Json::Value& dump) { return !dump["modals"].empty(); }},
      {"the question before modals are deleted",
       [this](ProgramDriver& program) {
         ShowModalList(program);
         const Control row{ModalList(program.Dump()).TreeItem(vela::test::demo::Modals()[0].name)};
         program.Click(wxPoint(row.Rect().x + 14, row.Centre().y));
         program.WaitFor([&](const Json::Value& dump) { return !CheckedModals(dump).empty(); });
         const wxRect remove = ToolButton(Frame(program), kDeleteModals);
         program.Click(remove.GetPosition() + remove.GetSize() / 2);
       },
       [](const Json::Value& dump) {
         return !dump["modals"].empty() && dump["modals"][0]["message"].asString().starts_with("Sure delete");
       }},
  };
  bool first = true;
  for (const Life& life : lives) {
    SCOPED_TRACE(life.holder);
    const std::unique_ptr<ProgramDriver> driver = StartProgram();
    ProgramDriver& program = *driver;
    vela_test::Road road(program);
    if (first) {
      road.Step("log in, remembered, by itself from then on", [&] { LogIn(program, true); });
    } else {
      road.Step("logged in by itself", [&] { program.WaitForWindow(kMainTitle, true, kProgramStartWait); });
    }
    first = false;
    road.Step(std::string(life.holder) + " open", [&] {
      life.open(program);
      ASSERT_TRUE(program.WaitFor(life.shown)) << life.holder << " shows";
    });
    road.Step("the main window's close box", [&] {
      const std::optional<int> status = CloseOrSeeItGoOn(program, kMainTitle);
      ASSERT_TRUE(status.has_value()) << "the close request was not acted on; the program's last lines:\n"
                                      << program.LogTail(15);
      EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << program.LogTail(15);
      EXPECT_TRUE(program.SanitizerReports().empty()) << ::testing::PrintToString(program.SanitizerReports());
      EXPECT_TRUE(program.WxAssertions().empty()) << ::testing::PrintToString(program.WxAssertions());
    });
  }
  EXPECT_EQ(CountCommands(sim, "RemoveModal"), 0) << "the question was not answered Yes";
}

// --- a close during a round --------------------------------------------------------------------

// Lives of the program as the operator ends them during a round: logged in by
// itself, three modals checked, Round pressed at 5 seconds, the page of the
// video sources clicked, and the close button 3 to 8 seconds after Round.
// Each life ends with status 0. A close request that is acted on stops the
// keep-alive at once: three keep-alives after the request say it was not.
// Forty lives, in four segments that run side by side.
class CloseDuringARound : public LeftRunning {
 protected:
  void Lives(int first, int last) {
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::printf("[ round    ] seed %u\n", seed);
    int ended = 0;
    for (int life = first; life <= last && !HasFailure(); ++life) {
      SCOPED_TRACE("life " + std::to_string(life) + " of seed " + std::to_string(seed));
      const std::unique_ptr<ProgramDriver> driver = StartProgram();
      ProgramDriver& program = *driver;
      vela_test::Road road(program);
      if (life == first) {
        road.Step("log in, remembered, by itself from then on", [&] { LogIn(program, true); });
      } else {
        road.Step("logged in by itself", [&] { program.WaitForWindow(kMainTitle, true, kProgramStartWait); });
      }
      road.Step("a round of three modals at 5 seconds, then the page of the video sources", [&] {
        const std::optional<RoundControls> controls = CheckThreeModals(program);
        ASSERT_TRUE(controls.has_value());
        PressRound(program, *controls);
        ASSERT_TRUE(program.WaitFor(RoundPressed)) << "Round is pressed";
        program.Click(
            program.WaitForWindow(kMainTitle, true).FindClassLabel("wxButton", "Video input source").Centre());
      });
      road.Step("the close button 3 to 8 seconds after Round", [&] {
        const auto moment = std::chrono::milliseconds(std::uniform_int_distribution<int>(3000, 8000)(random));
        std::this_thread::sleep_for(moment);
        const int recalls = CountCommands(sim, "LoadModal");
        const std::optional<int> status = CloseOrSeeItGoOn(program);
        std::printf("[ round    ] life %d: closed %lld ms after Round, %d recalls: %s\n", life,
                    static_cast<long long>(moment.count()), recalls,
                    status ? ("ended with status " + std::to_string(WEXITSTATUS(*status))).c_str() : "not ended");
        ASSERT_TRUE(status.has_value()) << "the close request was not acted on; the program's last lines:\n"
                                        << program.LogTail(15);
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << program.LogTail(15);
        EXPECT_TRUE(program.SanitizerReports().empty()) << ::testing::PrintToString(program.SanitizerReports());
        ended += WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
      });
    }
    std::printf("[ round    ] %d of %d lives ended with status 0\n", ended, last - first + 1);
  }
};

TEST_F(CloseDuringARound, Lives01To10) {
  VELA_OPERATOR_DAY_IN_OWN_NAMESPACE();
  Lives(1, 10);
}

TEST_F(CloseDuringARound, Lives11To20) {
  VELA_OPERATOR_DAY_IN_OWN_NAMESPACE();
  Lives(11, 20);
}

TEST_F(CloseDuringARound, Lives21To30) {
  VELA_OPERATOR_DAY_IN_OWN_NAMESPACE();
  Lives(21, 30);
}

TEST_F(CloseDuringARound, Lives31To40) {
  VELA_OPERATOR_DAY_IN_OWN_NAMESPACE();
  Lives(31, 40);
}

// --- the round's beat ---------------------------------------------------------------------------

// How long the controller takes to answer the input poll while the round's
// beat is counted: longer than the program waits before it takes the
// controller as not answering, but answered, so no turn is skipped for it. A
// timer's next tick comes its period after its turn has ended, so the poll
// comes every 7 s, its calls two of them: two turns of the round (5 s) in
// seven meet one.
constexpr auto kSlowPoll = 2000ms;
constexpr auto kDwell = 5s;

// The program's clock, as the probe reads it.
std::chrono::milliseconds ProgramClock(const Json::Value& dump) {
  return std::chrono::milliseconds(dump["clockMs"].asInt64());
}

// The round and the input poll started together (Round pressed as the poll
// asks the controller) while the poll's calls take two seconds: many turns of
// the round come while a call waits, and must be taken once it has ended.
// Counted against the program's own clock over a minute: one recall per
// dwell time, none lost. Then a recall the controller never answers: its line
// in the Error tab says why.
class RoundBeat : public LeftRunning {};

TEST_F(RoundBeat, OneRecallPerDwellWhileTurnsMeetThePollsCalls) {
  VELA_OPERATOR_DAY_IN_OWN_NAMESPACE();
  const std::unique_ptr<ProgramDriver> driver = StartProgram();
  ProgramDriver& program = *driver;
  vela_test::Road road(program);
  road.Step("log in", [&] { LogIn(program); });
  std::optional<RoundControls> controls;
  road.Step("three modals checked, 5 seconds typed", [&] {
    controls = CheckThreeModals(program);
    ASSERT_TRUE(controls.has_value());
    program.Click(controls->timeBox);
    program.Key('A', wxMOD_CONTROL);
    program.Type("5");
  });

  std::size_t roundPressed = 0;
  std::chrono::milliseconds pressedAt{};
  road.Step("Round pressed as the input poll asks the controller, which answers the poll late from then on", [&] {
    const std::size_t polls = sim.RequestsFor("GetActiveVideo").size();
    ASSERT_TRUE(Eventually([&] { return sim.RequestsFor("GetActiveVideo").size() > polls; }));
    program.ClickUnawaited(controls->round);
    sim.Script("GetActiveVideo", vela::test::ScriptedReply{.delay = kSlowPoll}, -1);
    roundPressed = sim.Requests().size();
    Json::Value seen;
    ASSERT_TRUE(program.WaitFor([&](const Json::Value& dump) {
      seen = dump;
      return RoundPressed(dump);
    })) << "Round is pressed";
    pressedAt = ProgramClock(seen);
  });

  road.Step("a minute by the program's clock: one recall per dwell time, none lost", [&] {
    constexpr int kTurns = 12;
    // Each turn taken, one held for a poll's call too, and the next not yet come.
    const std::chrono::milliseconds end = pressedAt + kTurns * kDwell + kSlowPoll + 1s;
    ASSERT_TRUE(
        program.WaitFor([&](const Json::Value& dump) { return ProgramClock(dump) >= end; }, 2 * vela_test::kAnswerWait))
        << "the program's clock goes on";
    const std::vector<vela::test::RecordedRequest> requests = sim.Requests();
    std::size_t recalls = 0, polls = 0;
    for (std::size_t i = roundPressed; i < requests.size(); ++i) {
      recalls += vela::test::CommandOf(requests[i]) == "LoadModal";
      polls += vela::test::CommandOf(requests[i]) == "GetActiveVideo";
    }
    std::printf("[ beat     ] %zu recalls in %d dwell times, %zu polls meanwhile\n", recalls, kTurns, polls);
    // A turn late by a moment of a loaded machine may fall on either side of the end.
    EXPECT_NEAR(static_cast<double>(recalls), kTurns, 1.0) << "one recall per dwell time of the round";
    EXPECT_TRUE(RoundPressed(program.Dump()));
  });

  road.Step("a recall the controller never answers: the Error tab says why", [&] {
    sim.ClearScripts();
    sim.Script("LoadModal", vela::test::ScriptedReply{.fault = vela::test::HttpResponse::Fault::kNeverAnswer});
    const std::string why = ": The controller did not answer in time.";
    ASSERT_TRUE(program.WaitFor([&](const Json::Value& dump) { return AnyEndsWith(OutputLines(dump), why); },
                                2 * vela_test::kAnswerWait))
        << ::testing::PrintToString(OutputLines(program.Dump()));
    bool named = false;
    for (const std::string& line : OutputLines(program.Dump())) {
      for (const std::string& name : roundNames) named = named || line.ends_with("] " + name + why);
    }
    EXPECT_TRUE(named) << "the line names the modal: " << ::testing::PrintToString(OutputLines(program.Dump()));
    program.Screenshot("road-beat-recall-not-answered");
  });
  road.Step("close the program", [&] { CloseCleanly(program); });
}

}  // namespace
}  // namespace operator_day
