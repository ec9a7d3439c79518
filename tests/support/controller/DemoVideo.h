// The demonstration's live video: a moving test picture (ffmpeg's testsrc2 in
// a 4 x 4 mosaic, VideoClips.h) served over RTSP on 127.0.0.1 as the
// controller's preview mosaic of its inputs, as the picture of the wall that
// screen group 1's IP encoder streams (the back picture), and as each
// camera's stream, so that whatever a newcomer previews plays.
// `vela-controller-sim --demo` starts it after staging the demonstration's
// wall, and so does the test that stages the demonstration as tools/run.sh
// does.
#pragma once

#include <string>

#include "ControllerSim.h"
#include "RtspClipServer.h"

namespace vela::test::demo {

class DemoVideo {
 public:
  // Makes the clip in `clipFolder` (once: programs share it), starts the
  // streams and points the previews, the encoder and the cameras of `sim` at
  // them. False, with `sim` as it was, when ffmpeg or libvlc could not.
  bool Start(ControllerSim& sim, const std::string& clipFolder);

 private:
  vela_test::RtspClipServer previews_;
  vela_test::RtspClipServer wall_;
  vela_test::RtspClipServer cameras_;
};

}  // namespace vela::test::demo
