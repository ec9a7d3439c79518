// Small decisions of the main frame's session, free of widgets: the count of
// failed keep-alives and what each result asks of the input poll and the
// connection, the quick-window edits' ranges, the title of a screen group's
// view, and the routing of notices.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SourceId.h"

// The keep-alive's failures in a row. Three end the session.
class KeepAliveCounter {
 public:
  static constexpr int kFailuresToDisconnect = 3;

  struct Outcome {
    bool stopInputPoll = false;
    bool resumeInputPoll = false;
    bool disconnect = false;
    friend bool operator==(const Outcome&, const Outcome&) = default;
  };

  Outcome OnResult(bool success);
  // At every log-in: a new session starts with no failures counted.
  void Reset() { failures_ = 0; }
  int Failures() const { return failures_; }
  // Set while keep-alives fail: the input poll waits for the next success.
  bool InputPollSuspended() const { return suspended_; }
  void ClearSuspended() { suspended_ = false; }

 private:
  int failures_ = 0;
  bool suspended_ = false;
};

// A quick-window edit's number (its leading sign and digits) kept within 1 and
// `maximum`; text without a number counts as 1.
int ClampQuickCount(const std::wstring& text, int maximum);

// The parts of a packed pane notice: screen group (a signed byte), screen, and
// a window identifier or screen index.
struct PaneTarget {
  int group = 0;
  int screen = 0;
  int item = 0;
  friend bool operator==(const PaneTarget&, const PaneTarget&) = default;
};
PaneTarget UnpackPaneTarget(std::int64_t packed);
std::int64_t PackPaneTarget(int group, int screen, int item);

// The screens whose selection goes when one on `screen` is selected: the
// other two of main (0), left (2) and right (3); none for another screen.
std::vector<int> OtherSelectableScreens(int screen);

// How a source is previewed: IP cameras (kinds 7, 8, 9) as a stream, card
// inputs and the controller's own sources (0, 3, 4, 5) through the frame
// pool; any other kind stops the preview.
enum class PreviewRoute { kStream, kInput, kStop };
PreviewRoute PreviewRouteOf(SOURCE_ID id);
