// Replies to the window, quick-layout, screen-group, screen-control and caption commands.
#include <cstring>

#include "ReplyFuzz.h"

using vela::fuzz::CallGuarded;

namespace {

// The length comes from the array type, so each field is measured against its own declared size: N
// - 1 characters pass, N without a zero trap.
template <std::size_t N>
void CheckTerminated(const char (&field)[N]) {
  if (strnlen(field, N) >= N) __builtin_trap();
}

// Checks the list and then releases it, so the caller must not use the pointer again. With a count
// of zero the pointer is neither read nor released.
void CheckWindows(S_WINDOW_INFO* list, int count) {
  for (int i = 0; i < count; ++i) {
    CheckTerminated(list[i].WindowName);
    CheckTerminated(list[i].Url);
  }
  if (count > 0) Vela_FreeWindowList(list);
}

void CheckCaptions(S_OSD_TEXT* list, int count) {
  for (int i = 0; i < count; ++i) {
    CheckTerminated(list[i].Name);
    CheckTerminated(list[i].Text);
    CheckTerminated(list[i].TextColor);
    CheckTerminated(list[i].BgColor);
    CheckTerminated(list[i].FontName);
  }
  if (count > 0) Vela_FreeOsdTextList(list);
}

// Callers read one rectangle per window they sent.
void CheckRects(S_WINDOW_RECT* rects, int windowsSent) {
  // volatile keeps the compiler from dropping reads whose sum nobody uses. The reads are the test:
  // an array shorter than the windows sent is then read past its end.
  volatile int sum = 0;
  for (int i = 0; i < windowsSent; ++i) sum = sum + rects[i].left + rects[i].bottom;
  Vela_FreeWindowRectList(rects);
}

// Sixty entries, for the largest request below, the 10 by 6 layout. As a global it starts zeroed,
// and the smaller requests use its first entries.
S_WINDOW_PARA g_windows[60];

const std::vector<std::function<void()>> kCalls = {
    [] {
      S_WINDOW_INFO *main = nullptr, *left = nullptr, *right = nullptr;
      int mainCount = 0, leftCount = 0, rightCount = 0;
      if (Vela_GetWindowList(1, &main, &mainCount, &left, &leftCount, &right, &rightCount)) {
        // Each of the three lists has its own count and is released on its own, so one may be
        // empty while the others are not.
        CheckWindows(main, mainCount);
        CheckWindows(left, leftCount);
        CheckWindows(right, rightCount);
      }
    },
    [] {
      CallGuarded<S_WINDOW_RECT>([](S_WINDOW_RECT* rect) { return Vela_RestoreWindow(1, 0, 1, rect, 0); });
      CallGuarded<S_WINDOW_RECT>(
          [](S_WINDOW_RECT* rect) { return Vela_MoveVelaWindow(1, 0, 1, S_WINDOW_RECT{0, 0, 9, 9}, rect, 1, 1, 0); });
    },
    [] {
      S_WINDOW_RECT* rects = nullptr;
      // 10 x 6 windows are sent, so 60 rectangles must come back.
      if (Vela_OneScreenQuickWindow(1, 0, 1, 1, QUICK_WINDOW_10X6, g_windows, &rects)) CheckRects(rects, 60);
      // 3 x 2 makes 6 rectangles. rects can be reused because CheckRects has released the first
      // array.
      if (Vela_FullScreenQuickWindow(1, 0, 3, 2, g_windows, &rects, 0)) CheckRects(rects, 6);
    },
    [] {
      Vela_NewVelaWindow(1, 0, g_windows[0], 0);
      Vela_NewWindowList(1, 0, g_windows, 3);
      Vela_CloseVelaWindow(1, -1, -1, 0);
    },
    [] { CallGuarded<S_SCREEN_PARA>([](S_SCREEN_PARA* para) { return Vela_GetScreenPara(1, para); }); },
    [] {
      CallGuarded<S_GROUPS_SETTINGS>([](S_GROUPS_SETTINGS* settings) {
        int result = Vela_GetGroupsSettings(settings);
        if (result) {
          // Covers all the name slots of the record, not just those a reply filled.
          for (const auto& name : settings->GroupName) CheckTerminated(name);
        }
        return result;
      });
    },
    [] {
      CallGuarded<S_SCR_CONTROL>([](S_SCR_CONTROL* state) { return Vela_GetScrControl(1, state); });
      // Gives the call a record with room for exactly three values, as it takes a bare int array.
      struct Rgb {
        int values[3];
      };
      CallGuarded<Rgb>([](Rgb* rgb) { return Vela_GetScrBrightness(1, 0, 0, rgb->values); });
    },
    [] {
      CallGuarded<S_CAPTION_PARA>([](S_CAPTION_PARA* para) {
        int result = Vela_GetCaptionParam(para);
        if (result) {
          CheckTerminated(para->Color);
          CheckTerminated(para->FontName);
        }
        return result;
      });
    },
    [] {
      S_OSD_TEXT* list = nullptr;
      int count = 0;
      if (Vela_GetOsdTextList(&list, &count)) CheckCaptions(list, count);
    },
    [] {
      S_OSD_TEXT* list = nullptr;
      int count = 0;
      if (Vela_GetCurrentOSD(1, &list, &count)) CheckCaptions(list, count);
    },
    [] {
      // Both queries share one signature, so one loop serves them. list and count are declared
      // inside it, so the second query never sees the released pointer of the first.
      for (auto get : {Vela_GetScrollDirection, Vela_GetScrollSpeed}) {
        S_OSD_SCROLL_PARA* list = nullptr;
        int count = 0;
        if (get(&list, &count) && count > 0) {
          for (int i = 0; i < count; ++i) CheckTerminated(list[i].Name);
          Vela_FreeOsdTextScrollParaList(list);
        }
      }
    },
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return vela::fuzz::RunWithReply(data, size, kCalls);
}
