// Replies to the video tree, active-source, output, input, encoder and decoder
// queries; and the card manager, whose loaders take a reply each (the input
// split at the byte 0x1E) and whose queries then read what they kept.
#include <cstring>
#include <string_view>

#include "AppState.h"
#include "CCardManager.h"
#include "GlobalHelpers.h"
#include "LibraryRecords.h"
#include "ReplyFuzz.h"

using vela::fuzz::CallGuarded;

namespace {

// A name and size the card manager tells must be a real picture's (cameras
// are the camera manager's, which holds none here).
void CheckVideoName(const CCardManager& cards, SOURCE_ID id) {
  std::wstring name;
  int width = 0, height = 0, cardSource = -1;
  if (!cards.GetVideoName(id, name, width, height, cardSource)) return;
  if (width < 1 || height < 1 || cardSource != 1) __builtin_trap();
}

void RunCardManager(const std::string& replies) {
  std::vector<std::string> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = replies.find('\x1E', start);
    parts.push_back(replies.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  std::size_t next = 0;
  vela::transport::SetFakeControllerForTesting(
      [&](const char*, const std::string&, const std::string&, std::string& reply) {
        reply = parts[next++ % parts.size()];
        return true;
      });
  TheAppState().ConnectedFlag = 1;
  CCardManager cards;
  bool inputs, others;
  cards.ReloadVideoTree();
  cards.LoadActiveVideo(inputs, others);
  cards.LoadActiveVideo(inputs, others);
  cards.LoadVoList();
  cards.LoadIpEncoders();
  cards.LoadDecoders();
  cards.LoadCaptionParam();

  for (const S_CV_SETTING& cv : cards.CvSettings()) CheckVideoName(cards, static_cast<SOURCE_ID>(cv.CVId));
  for (const S_ACTIVE_VIDEO& source : cards.ActiveVideos()) CheckVideoName(cards, static_cast<SOURCE_ID>(source.Id));
  for (int card = 0; card < CCardManager::kCards; ++card) {
    for (int sub = 0; sub < CCardManager::kSubCards; ++sub) {
      for (int port : {0, 3, 15}) {
        cards.GetPortName(0, card, sub, port);
        CheckVideoName(cards, PackPortSlot({0, card, sub, port}));
      }
    }
    FormatCardLabel(cards.GetCardType(0, card, 0));
  }
  for (int index = -1; index <= static_cast<int>(cards.IpEncoders().size()); ++index) {
    std::wstring url;
    cards.MakeEncoderRtspUrl(index, url);
    cards.GetEncoderWidth(index);
  }
  for (const S_DECODER_INFO& decoder : cards.Decoders()) {
    cards.IsDecoderIpInUse(decoder.Frame - 1, decoder.Card - 1, decoder.Sub - 1, decoder.ViSub - 1,
                           ParseDottedIp(FieldText(decoder.IP)));
  }
  cards.GetCaptionColor();
  cards.GetCaptionFontName();
  // No page to draw on is installed: the walk over the cards alone.
  cards.RefreshVideoNameImages();
  std::wstring url;
  int tile = 0;
  QueryPreviewUrl(1, url, tile);
  TheAppState().ConnectedFlag = 0;
  // The parts go with this call; a later request fails in the transport.
  vela::transport::SetFakeControllerForTesting(
      [](const char*, const std::string&, const std::string&, std::string&) { return false; });
}

// Every text of a list record must end inside its field.
template <std::size_t N>
void CheckText(const char (&field)[N]) {
  if (strnlen(field, N) >= N) __builtin_trap();
}

const std::vector<std::function<void()>> kCalls = {
    [] {
      S_CV_SETTING* cvs = nullptr;
      int count = 0;
      CallGuarded<S_VIDEO_TREE>([&](S_VIDEO_TREE* tree) { return Vela_GetVideoTreeList(tree, &cvs, &count); });
      if (count < 0 || (count > 0) != (cvs != nullptr)) __builtin_trap();
      for (int i = 0; i < count; ++i) CheckText(cvs[i].Name);
      Vela_FreeVideoTreeList(cvs);
    },
    [] {
      S_ACTIVE_VIDEO* list = nullptr;
      int count = 0;
      if (Vela_GetActiveVideo(&list, &count) && count > 0) {
        for (int i = 0; i < count; ++i) {
          CheckText(list[i].Name);
          CheckText(list[i].Type);
          CheckText(list[i].URL);
        }
        Vela_FreeVideoList(list);
      }
    },
    [] { CallGuarded<S_VO_LIST>([](S_VO_LIST* list) { return Vela_GetVOList(list); }); },
    [] {
      S_DECODER_INFO* list = nullptr;
      int count = 0;
      CallGuarded<S_DECODER_GENERAL>(
          [&](S_DECODER_GENERAL* general) { return Vela_GetAllDecoder(general, &list, &count); });
      for (int i = 0; i < count; ++i) {
        CheckText(list[i].IP);
        CheckText(list[i].Name);
      }
      if (count > 0) Vela_FreeDecoderList(list);
    },
    [] { CallGuarded<S_DECODER_DETAIL>([](S_DECODER_DETAIL* detail) { return Vela_GetDecoderInfo(5, detail); }); },
    [] { CallGuarded<S_VIDEO_PARAM>([](S_VIDEO_PARAM* param) { return Vela_GetVideoParam(1, param); }); },
    [] {
      IP_ENC_PARA* list = nullptr;
      int count = 0;
      if (Vela_GetAllIpEnc(&list, &count) && count > 0) {
        for (int i = 0; i < count; ++i) {
          CheckText(list[i].EncName);
          CheckText(list[i].IpAddr);
          CheckText(list[i].SessionID);
        }
        Vela_FreeIpEncList(list);
      }
    },
    [] {
      struct {
        char url[1024];
        int viPoint;
      } preview;
      CallGuarded<decltype(preview)>([](decltype(preview)* out) {
        return Vela_GetVideoPreviewUrl(3, out->url, &out->viPoint);
      });
    },
    [] {
      int sizes[4];
      Vela_GetViCustomWH(&sizes[0], &sizes[1], &sizes[2], &sizes[3]);
    },
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first byte past the library's calls runs the card manager.
  if (size > 0 && data[0] % (kCalls.size() + 1) == kCalls.size() && vela::fuzz::Connected()) {
    RunCardManager(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    return 0;
  }
  return vela::fuzz::RunWithReply(data, size, kCalls);
}
