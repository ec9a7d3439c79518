// A controller in use, for the demonstration (`vela-controller-sim --demo`)
// and for the tests that walk through an operator's day: one frame without
// sub-frames, whose screen group 1 is a 2 x 2 wall of 1920 x 1080 displays
// with borders and a left screen; eight inputs on cards of four types (one
// without signal), two combined videos, two IP cameras in two groups (and a
// third on the network that a camera search finds), three modals in two modal
// groups with their snapshots, a caption on the wall, and windows open on
// both screens.
#pragma once

#include <string>
#include <vector>

#include "ControllerSim.h"

namespace vela::test::demo {

// Where tools/run.sh --simulator stands the demonstration's controller (a
// loopback address the program takes for another machine) and what discovery
// calls it.
inline constexpr char kAddress[] = "127.0.0.2";
inline constexpr char kControllerName[] = "Vela demo wall";

// The sources the demonstration offers, by the names the operator sees.
struct DemoInput {
  const char* name;
  int frame, card, sub, port;
  int videoMode;  // 0: no signal
};
// Eight inputs in the order the input tree lists them.
const std::vector<DemoInput>& Inputs();
int InputId(const DemoInput& input);

inline constexpr int kLeftRightBorder = 24;  // wall units on each side of a display
inline constexpr int kTopBottomBorder = 16;
inline constexpr char kCaptionName[] = "Welcome";

// The modals and the group each is kept in.
struct DemoModal {
  const char* name;
  const char* group;  // kDefaultModalGroup or kRoundsGroup
};
inline constexpr char kRoundsGroup[] = "Lobby rounds";
const std::vector<DemoModal>& Modals();

// Brings `sim` (started or not) to the demonstration's state.
void StageDemoWall(ControllerSim& sim);

// A larger controller in use, for measuring the load after a log-in: screen
// group 1 an 8 x 4 wall of 1920 x 1080 displays, 64 inputs with signal on four
// cards, and `modalCount` modals of four windows each, spread over eight modal
// groups, each with its snapshot 384 pixels wide.
void StageLargeWall(ControllerSim& sim, int modalCount);

// A snapshot as clients upload it: a JPEG `width` pixels wide of the main
// screen with these windows drawn in the colours of their sources.
std::string SnapshotJpeg(SimState& state, int group, int width);

}  // namespace vela::test::demo
