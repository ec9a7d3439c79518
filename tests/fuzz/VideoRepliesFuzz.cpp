// Replies to the video tree, active-source, output, input, encoder and decoder queries.
#include <cstring>

#include "ReplyFuzz.h"

using vela::fuzz::CallGuarded;

namespace {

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
  return vela::fuzz::RunWithReply(data, size, kCalls);
}
