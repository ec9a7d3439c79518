/*
 * Keeps a pump installed on the controller calls for the whole test run, so that the model is read
 * while a call is still under way. Each pump run sums fields of the global window and card
 * managers and of the readers that tests have registered. A global test environment installs the
 * pump before the first test, and at the end removes it and then stops the worker.
 */
#include "ModelTestPump.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "AppState.h"
#include "CCardManager.h"
#include "CWindowManager.h"
#include "ControllerCalls.h"
#include "HStrokeWindow.h"

namespace {

// The readers of the tests' own managers, on the one thread that makes the calls.
std::vector<const std::function<long()>*>& ExtraReaders() {
  // Created on first use. It holds addresses, not copies, so a registered function must stay where
  // it is until it is removed.
  static std::vector<const std::function<long()>*> readers;
  return readers;
}

long ReadWhatTheWindowsDraw() {
  const AppState& app = TheAppState();
  long seen = app.viCustomWidth + app.viCustomHeight + app.viUhdCustomWidth + app.viUhdCustomHeight;
  seen += ReadAsDrawn(TheWindowManager()) + ReadAsDrawn(TheCardManager());
  for (const std::function<long()>* read : ExtraReaders()) seen += (*read)();
  return seen;
}

struct ThroughTheWorker : ::testing::Environment {
  void SetUp() override { InstallModelTestPump(); }
  void TearDown() override {
    ControllerCalls::Instance().SetPump(nullptr);
    ControllerCalls::Instance().StopWorker();
  }
};

// Registered during static initialisation, before the tests run; googletest takes ownership and
// deletes the object.
[[maybe_unused]] const ::testing::Environment* const kThroughTheWorker =
    ::testing::AddGlobalTestEnvironment(new ThroughTheWorker);

}  // namespace

void InstallModelTestPump() {
  ControllerCalls& calls = ControllerCalls::Instance();
  calls.SetPumpPeriod(std::chrono::microseconds(200));
  calls.SetPump([](bool) {
    // The volatile target keeps the compiler from dropping the sum, and with it the reads that are
    // the point of the pump.
    volatile long seen = ReadWhatTheWindowsDraw();
    (void)seen;
  });
}

ReadWhileCallsWait::ReadWhileCallsWait(std::function<long()> read) : read_(std::move(read)) {
  ExtraReaders().push_back(&read_);
}

// Removes by address, so other readers stay registered; it must happen before read_ is destroyed,
// or the pump would call a dead function.
ReadWhileCallsWait::~ReadWhileCallsWait() { std::erase(ExtraReaders(), &read_); }

long ReadAsDrawn(const CWindowManager& windows) {
  const CScreenGroup& group = windows.Group();
  long seen =
      group.splitRows + group.splitCols + group.matrixMode + group.showBackground + group.stopOsd + group.showDate;
  // One index runs through the shapes and the per-screen arrays, which therefore must be at least
  // as long as windowShapes.
  for (std::size_t s = 0; s < group.windowShapes.size(); ++s) {
    seen += group.phyRows[s] + group.phyCols[s] + group.enable[s] + group.displayMode[s];
    for (const auto& shape : group.windowShapes[s]) seen += shape->m_rcReal.left + shape->m_nSourceId;
  }
  for (const auto& shape : group.captionShapes) seen += shape->m_rcReal.top;
  return seen;
}

long ReadAsDrawn(const CCardManager& cards) {
  // A few fields of each record: the library fills each whole, so any of them meets its write.
  const S_VIDEO_TREE& tree = cards.VideoTree();
  long seen = tree.IsChange + tree.Frames[0].Frame + tree.Frames[0].Cards[0].Card + tree.Frames[3].Cards[15].Card;
  seen += cards.VoList().FrameVOList[0].MatrixMode[0] + cards.VoList().FrameVOList[3].MatrixMode[1];
  seen += cards.CaptionParam().Show + cards.CaptionParam().Color[15] + cards.CaptionParam().FontSize;
  return seen;
}
