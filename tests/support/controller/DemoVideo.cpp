#include "DemoVideo.h"

#include "SimCameras.h"
#include "SimVideo.h"
#include "VideoClips.h"

namespace vela::test::demo {

namespace {

// Four seconds played in a loop: the size the preview tests use, so that the
// clip made for one serves the other.
constexpr int kClipWidth = 1280, kClipHeight = 720, kClipSeconds = 4;

}  // namespace

bool DemoVideo::Start(ControllerSim& sim, const std::string& clipFolder) {
  const std::string clip = vela_test::SharedMovingMosaicClip(clipFolder, kClipWidth, kClipHeight, kClipSeconds);
  if (clip.empty() || !previews_.Start(clip, "preview") || !wall_.Start(clip, "wall") ||
      !cameras_.Start(clip, "camera")) {
    previews_.Stop();
    wall_.Stop();
    cameras_.Stop();
    return false;
  }
  sim.WithState([&](SimState& state) {
    state.Part<SimVideo>().mosaicUrl = previews_.Url();
    // The encoder that streams screen group 1's wall.
    for (Json::Value& encoder : state.Part<SimIpCodecs>().encoders) {
      if (encoder["Type"].asInt() != 1 || encoder["SrcGroup"].asInt() != 1) continue;
      // Where the server streams: rtsp://127.0.0.1:<port>/wall.
      encoder["IpAddr"] = "127.0.0.1";
      encoder["Port"] = wall_.Port();
      encoder["SessionID"] = "wall";
      break;
    }
    SimCameras& cameras = state.Part<SimCameras>();
    for (std::vector<Json::Value>* list : {&cameras.cameras, &cameras.onNetwork}) {
      for (Json::Value& camera : *list) {
        camera["Url"] = cameras_.Url();
        camera["AuxUrl"] = cameras_.Url();
      }
    }
    return 0;
  });
  return true;
}

}  // namespace vela::test::demo
