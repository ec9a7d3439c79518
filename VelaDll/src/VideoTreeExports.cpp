// Every source the controller can put on the wall: the tree of input hardware
// with its combined-video sources, the other active sources, and the preview
// address of one input.
#include <cstring>
#include <iterator>
#include <string>

#include "Envelope.h"
#include "FlatReply.h"
#include "ReplyReaders.h"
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

bool HasNumber(const FlatValue& object, const char* name) {
  const FlatValue* member = object.Find(name);
  return member && IsNumberOrBool(*member);
}

// The slot of `slots` that the number `n` (counted from 1) names, or null when
// it is outside them: an element numbered so is skipped with all that it holds,
// since the tree lives in the caller's memory and no number of the reply may
// lead a write out of it.
template <class Slot, std::size_t N>
Slot* NumberedSlot(Slot (&slots)[N], int n) {
  return n >= 1 && n <= static_cast<int>(N) ? &slots[n - 1] : nullptr;
}

// The elements of `array` that name a slot of `slots` by their member `number`,
// each with its slot.
template <class Array, class Slot, std::size_t N, class Visit>
void ForEachNumberedSlot(const Array& array, const char* number, Slot (&slots)[N], Visit&& visit) {
  for (const auto& element : array) {
    const int n = ReadInt(element, number);
    if (Slot* slot = NumberedSlot(slots, n)) visit(element, n, *slot);
  }
}

template <class Value>
void ReadSubCard(const Value& element, int number, S_SUB_CARD_INFO& sub) {
  sub.Sub = number;
  Utf8ToAnsi(ReadTextView(element, "CardName"), sub.CardName);
  sub.CardType = ReadInt(element, "CardType");
  if (HasNumber(element, "CardType2")) sub.CardType2 = ReadInt(element, "CardType2");
  // A port's number is one of the members found for reading it.
  for (const Value& port : ReadArray(element, "PortsArray")) {
    const PortMembers<Value> members(port);
    S_VIDEO_PARAM* param = NumberedSlot(sub.Ports, members.Number());
    if (!param) continue;
    // A port listed twice is described by its last entry alone.
    std::memset(param, 0, sizeof *param);
    members.ReadInto(*param, false);
  }
}

template <class Value>
void ReadCard(const Value& element, int number, S_CARD_INFO& card) {
  card.Card = number;
  Utf8ToAnsi(ReadTextView(element, "CardName"), card.CardName);
  ForEachNumberedSlot(ReadArray(element, "SubCardArray"), "Sub", card.SubCards, ReadSubCard<Value>);
}

template <class Value>
void ReadFrame(const Value& element, int number, S_FRAME_INFO& frame) {
  frame.Frame = number;
  ForEachNumberedSlot(ReadArray(element, "CardsArray"), "Card", frame.Cards, ReadCard<Value>);
}

template <class Value>
void ReadCvSetting(const Value& element, S_CV_SETTING& cv) {
  cv.CVRows = ReadInt(element, "CVRows");
  cv.CVCols = ReadInt(element, "CVCols");
  cv.CVId = ReadInt(element, "CVId");
  Utf8ToAnsi(ReadTextView(element, "Name"), cv.Name);
  std::size_t i = 0;
  for (const Value& port : ReadArray(element, "Ports")) {
    if (i == std::size(cv.Ports)) break;
    cv.Ports[i++] = ReadInt(port, "Port");
  }
}

template <class Value>
bool ReadVideoTreeFrom(const Value& reply, S_VIDEO_TREE* tree, S_CV_SETTING** cvList, int* cvCount) {
  // Without the change flag the reply is no tree: the caller's stays as it was.
  if (!HasNumber(reply, "IsChange")) return false;
  // "CVCount" counts the records, but never for more than the reply describes.
  const int stated = ReadInt(reply, "CVCount");
  PendingList<S_CV_SETTING> cvs(ReadArray(reply, "CVSettings"), ReadCvSetting<Value>,
                                stated > 0 ? static_cast<unsigned>(stated) : 0u);
  std::memset(tree, 0, sizeof *tree);
  tree->IsChange = ReadInt(reply, "IsChange");
  ForEachNumberedSlot(ReadArray(reply, "CameraSetting"), "Frame", tree->Frames, ReadFrame<Value>);
  cvs.CommitTo(cvList, cvCount);
  return true;
}

template <class Value>
void ReadActiveVideoFrom(const Value& element, S_ACTIVE_VIDEO& video) {
  const std::string_view type = ReadTextView(element, "Type");
  Utf8ToAnsi(type, video.Type);
  Utf8ToAnsi(ReadTextView(element, "Name"), video.Name);
  video.Id = ReadInt(element, "Id");
  video.Mode = ReadInt(element, "Mode");
  // Only a media file has a stream address of its own.
  if (type == "Media") Utf8ToAnsi(ReadTextView(element, "URL"), video.URL);
}

}  // namespace

namespace vela {

bool ReadVideoTree(const Json::Value& reply, S_VIDEO_TREE* tree, S_CV_SETTING** cvList, int* cvCount) {
  return ReadVideoTreeFrom(reply, tree, cvList, cvCount);
}

bool ReadVideoTree(const FlatValue& reply, S_VIDEO_TREE* tree, S_CV_SETTING** cvList, int* cvCount) {
  return ReadVideoTreeFrom(reply, tree, cvList, cvCount);
}

void ReadActiveVideo(const Json::Value& element, S_ACTIVE_VIDEO& video) { ReadActiveVideoFrom(element, video); }
void ReadActiveVideo(const FlatValue& element, S_ACTIVE_VIDEO& video) { ReadActiveVideoFrom(element, video); }

}  // namespace vela

VELA_API int Vela_GetVideoTreeList(S_VIDEO_TREE *tree, S_CV_SETTING **cvList, int *cvCount) {
  return RunCommandWithoutError([&] {
    if (!tree || !cvList || !cvCount) return false;
    std::string_view body;
    if (!GetReply("GetViSettings", body)) return false;
    // The controller writes the tree as plain JSON, read flat; any other text
    // goes through jsoncpp, whose reading of it the flat one never differs from.
    return ReadReply(body, [&](const auto& reply) { return ReadVideoTree(reply, tree, cvList, cvCount); });
  });
}

VELA_API int Vela_GetActiveVideo(S_ACTIVE_VIDEO **list, int *count) {
  // Read flat where it can be: a controller lists a few hundred sources.
  return RunCommandWithoutError([&] {
    return GetBareList("GetActiveVideo", list, count,
                       [](const auto& element, S_ACTIVE_VIDEO& video) { ReadActiveVideo(element, video); });
  });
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
