// Every source the controller can put on the wall: the tree of input hardware
// with its combined-video sources, the other active sources, and the preview
// address of one input.
#include <cstring>
#include <iterator>
#include <string>

#include "Envelope.h"
#include "VelaDll.h"
#include "VideoParamReader.h"

using namespace vela;

namespace {

// A member of another type than a number counts as absent.
bool HasNumber(const Json::Value& object, const char* name) {
  if (!HasMember(object, name)) return false;
  const Json::Value& member = object[name];
  return member.isNumeric() || member.isBool();
}

// The elements of `array` that name a slot of `slots` by their member `number`
// (counted from 1), each with its slot. An element whose number is outside the
// slots is skipped with all that it holds: the tree lives in the caller's
// memory and no number of the reply may lead a write out of it.
template <class Slot, std::size_t N, class Visit>
void ForEachNumberedSlot(const Json::Value& array, const char* number, Slot (&slots)[N], Visit&& visit) {
  for (const Json::Value& element : array) {
    const int n = ReadInt(element, number);
    if (n >= 1 && n <= static_cast<int>(N)) visit(element, n, slots[n - 1]);
  }
}

void ReadSubCard(const Json::Value& element, int number, S_SUB_CARD_INFO& sub) {
  sub.Sub = number;
  Utf8ToAnsi(ReadTextView(element, "CardName"), sub.CardName);
  sub.CardType = ReadInt(element, "CardType");
  if (HasNumber(element, "CardType2")) sub.CardType2 = ReadInt(element, "CardType2");
  ForEachNumberedSlot(ReadArray(element, "PortsArray"), "Port", sub.Ports,
                      [](const Json::Value& port, int, S_VIDEO_PARAM& param) {
                        // A port listed twice is described by its last entry alone.
                        std::memset(&param, 0, sizeof param);
                        ReadVideoParam(port, param, false);
                      });
}

void ReadCard(const Json::Value& element, int number, S_CARD_INFO& card) {
  card.Card = number;
  Utf8ToAnsi(ReadTextView(element, "CardName"), card.CardName);
  ForEachNumberedSlot(ReadArray(element, "SubCardArray"), "Sub", card.SubCards, ReadSubCard);
}

void ReadFrame(const Json::Value& element, int number, S_FRAME_INFO& frame) {
  frame.Frame = number;
  ForEachNumberedSlot(ReadArray(element, "CardsArray"), "Card", frame.Cards, ReadCard);
}

void ReadCvSetting(const Json::Value& element, S_CV_SETTING& cv) {
  cv.CVRows = ReadInt(element, "CVRows");
  cv.CVCols = ReadInt(element, "CVCols");
  cv.CVId = ReadInt(element, "CVId");
  Utf8ToAnsi(ReadTextView(element, "Name"), cv.Name);
  const Json::Value& ports = ReadArray(element, "Ports");
  for (unsigned i = 0; i < ports.size() && i < std::size(cv.Ports); ++i) cv.Ports[i] = ReadInt(ports[i], "Port");
}

void ReadActiveVideo(const Json::Value& element, S_ACTIVE_VIDEO& video) {
  const std::string_view type = ReadTextView(element, "Type");
  Utf8ToAnsi(type, video.Type);
  Utf8ToAnsi(ReadTextView(element, "Name"), video.Name);
  video.Id = ReadInt(element, "Id");
  video.Mode = ReadInt(element, "Mode");
  // Only a media file has a stream address of its own.
  if (type == "Media") Utf8ToAnsi(ReadTextView(element, "URL"), video.URL);
}

}  // namespace

VELA_API int Vela_GetVideoTreeList(S_VIDEO_TREE *tree, S_CV_SETTING **cvList, int *cvCount) {
  return RunCommandWithoutError([&] {
    if (!tree || !cvList || !cvCount) return false;
    Json::Value reply;
    if (!GetAndParse("GetViSettings", reply)) return false;
    // Without the change flag the reply is no tree: the caller's stays as it was.
    if (!HasNumber(reply, "IsChange")) return false;
    // "CVCount" counts the records, but never for more than the reply describes.
    const int stated = ReadInt(reply, "CVCount");
    PendingList<S_CV_SETTING> cvs(ReadArray(reply, "CVSettings"), ReadCvSetting,
                                  stated > 0 ? static_cast<unsigned>(stated) : 0u);
    std::memset(tree, 0, sizeof *tree);
    tree->IsChange = ReadInt(reply, "IsChange");
    ForEachNumberedSlot(ReadArray(reply, "CameraSetting"), "Frame", tree->Frames, ReadFrame);
    cvs.CommitTo(cvList, cvCount);
    return true;
  });
}

VELA_API int Vela_GetActiveVideo(S_ACTIVE_VIDEO **list, int *count) {
  return RunCommandWithoutError([&] { return GetBareList("GetActiveVideo", list, count, ReadActiveVideo); });
}

VELA_API int Vela_GetVideoPreviewUrl(int video, char *url, int *viPoint) {
  return RunCommand([&](std::string& error) {
    if (!url || !viPoint) return false;
    Json::Value reply;
    if (!GetAndParse("GetVideoPreviewUrl&Video=" + std::to_string(video), reply) ||
        !CheckStatusKeepMessage(reply, error)) {
      return false;
    }
    constexpr std::size_t kUrlSize = 1024;
    std::memset(url, 0, kUrlSize);
    Utf8ToAnsi(ReadTextView(reply, "URL"), url, kUrlSize);
    *viPoint = ReadInt(reply, "ViPoint");
    return true;
  });
}
