// The simulated controller's video hardware: the tree of frames, input cards,
// sub-cards and input ports with each port's settings, the combined-video (CV)
// sources, the other active sources, the output cards, the custom sizes and
// EDID the inputs announce, and the IP encoders and decoders. The output maps
// that "SetVOMap" sets are kept with the screen groups' settings.
//
// Ports, sources, encoders and decoders are kept as the JSON objects the
// controller answers with, so that a test can put any member (or a wrong one)
// into them.
#pragma once

#include <json/value.h>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace vela::test {

// The slots of the controller's input tree, each numbered from 1.
inline constexpr int kSimFrames = 4;
inline constexpr int kSimCardsPerFrame = 16;
inline constexpr int kSimSubCardsPerCard = 2;
inline constexpr int kSimPortsPerSubCard = 16;

struct SimVideo {
  // A new controller: frame 1 with an input card of HDMI, VGA, DVI and UHD
  // ports and an IP decoder card, one CV source over two of the ports, a
  // desktop and a media file active, one output frame.
  SimVideo();

  int isChange = 0;  // reported once by "GetViSettings" after a change
  // "CameraSetting" as the controller keeps it. Each port object holds every
  // member of "GetViParam", "VGAZoom" and "Phase" included.
  Json::Value frames{Json::arrayValue};
  Json::Value cvSettings{Json::arrayValue};  // "CVSettings"
  Json::Value activeSources{Json::arrayValue};  // the reply of "GetActiveVideo"

  Json::Value voFrames{Json::arrayValue};  // "FrameVOList"
  Json::Value voDisplay;                   // the members of the last "ShowVODisplay"

  int customWidth = 1920, customHeight = 1080;  // ordinary inputs
  int uhdWidth = 3840, uhdHeight = 2160;
  std::vector<int> edid;    // the "Data" of the last "ImportEdid"
  Json::Value previewList;  // the "VideoList" of the last "PreviewViList"

  // The address of the preview mosaic, where the inputs are tiles in tree
  // order; empty: an address where nothing streams.
  std::string mosaicUrl;
  // What "GetVideoPreviewUrl" gives for these sources (by "Video"), in place
  // of the default: the mosaic and the input's tile.
  struct Preview {
    std::string url;
    int viPoint = 0;  // the tile, counted from 1; 0 for a stream of its own
  };
  std::map<int, Preview> previews;
};

// Adds an input port (with its frame, card and sub-card when they are new) and
// returns its object; `settings` are its members besides "Port".
Json::Value& AddSimPort(SimVideo& video, int frame, int card, int sub, int port, const Json::Value& settings);
// The sub-card at those numbers (its "CardType", "CardType2", ...), or null.
Json::Value* FindSimSubCard(SimVideo& video, int frame, int card, int sub);
// The port at those numbers, or null.
Json::Value* FindSimPort(SimVideo& video, int frame, int card, int sub, int port);
// The port with that "Id", or null.
Json::Value* FindSimPortById(SimVideo& video, int id);
// Fills every slot of the tree: 2048 ports whose names and full names are
// `nameBytes` long.
void FillWholeSimTree(SimVideo& video, std::size_t nameBytes);
// With names of this length the whole tree's reply comes near the 2 MB reply
// buffer of the library (about 2.08 MB) and still fits.
inline constexpr std::size_t kSimNameBytesNearReplyLimit = 395;
// The reply to "GetViSettings".
Json::Value SimTreeReply(SimVideo& video);

// An active source as "GetActiveVideo" lists it.
inline Json::Value ActiveSource(const std::string& type, const std::string& name, int id, int mode) {
  Json::Value source(Json::objectValue);
  source["Type"] = type;
  source["Name"] = name;
  source["Id"] = id;
  source["Mode"] = mode;
  return source;
}

struct SimIpCodecs {
  // A new controller: two encoders (one of type 1 with a source group), two
  // decoders with their shared network settings, and the channels of each.
  SimIpCodecs();

  Json::Value encoders{Json::arrayValue};          // the reply of "GetAllIpEnc"
  Json::Value decoderGeneral{Json::objectValue};   // "DHCP" ... "DNS2"
  Json::Value decoders{Json::arrayValue};          // "DecoderList"
  std::map<int, Json::Value> decoderDetails;       // decoder id -> the reply members of "GetDecoderInfo"
};

}  // namespace vela::test
