// Plays a clip and prints the CPU seconds the process spent (all threads)
// over some seconds of steady playing: the first two seconds (libvlc's and
// OpenGL's start, the shaders compiled) and the teardown are left out. The
// process the preview benchmark times.
//   bench_preview_play input|camera|drop <clip> <seconds> [<tile>]
// "input" shows the clip in the preview pane as a controller source (frame
// gate, the tile of the preview mosaic or, by default, the whole picture,
// OpenGL presenter on the 16 ms timer); "camera" as a camera (every frame
// presented, whole); "drop" has libvlc decode it into callbacks that drop
// each frame. The first two need a display with GLX (run under xvfb-run).
#include <sys/resource.h>
#include <vlc/vlc.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "CPreviewWnd.h"

namespace {

constexpr std::chrono::seconds kSettling{2};

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& time) { return time.tv_sec + time.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// libvlc decoding into callbacks that keep nothing, at the picture's visible
// size in the same 32-bit format the pool gets.
struct Dropper {
  libvlc_media_player_t* player = nullptr;
  std::vector<unsigned char> buffer;
  int frames = 0;
};

int Drop(const std::string& clip, int seconds) {
  libvlc_instance_t* instance = libvlc_new(0, nullptr);
  libvlc_media_t* media = libvlc_media_new_location(instance, ("file://" + clip).c_str());
  libvlc_media_add_option(media, ":network-caching=500");
  Dropper dropper;
  dropper.player = libvlc_media_player_new_from_media(media);
  libvlc_media_release(media);
  libvlc_video_set_format_callbacks(
      dropper.player,
      [](void** opaque, char* chroma, unsigned* width, unsigned* height, unsigned* pitches,
         unsigned* lines) -> unsigned {
        auto* self = static_cast<Dropper*>(*opaque);
        unsigned visibleWidth = 0, visibleHeight = 0;
        if (libvlc_video_get_size(self->player, 0, &visibleWidth, &visibleHeight) == 0 && visibleWidth > 0) {
          *width = visibleWidth;
          *height = visibleHeight;
        }
        std::memcpy(chroma, "RV32", 4);
        pitches[0] = *width * 4;
        lines[0] = *height;
        self->buffer.resize(static_cast<std::size_t>(*width) * *height * 4);
        return 1;
      },
      nullptr);
  libvlc_video_set_callbacks(
      dropper.player,
      [](void* opaque, void** planes) -> void* {
        planes[0] = static_cast<Dropper*>(opaque)->buffer.data();
        return planes[0];
      },
      nullptr, [](void* opaque, void*) { ++static_cast<Dropper*>(opaque)->frames; }, &dropper);
  libvlc_media_player_play(dropper.player);
  std::this_thread::sleep_for(kSettling);
  const double before = CpuSeconds();
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  const double spent = CpuSeconds() - before;
  libvlc_media_player_stop(dropper.player);
  std::fprintf(stderr, "drop: %d frames\n", dropper.frames);
  libvlc_media_player_release(dropper.player);
  libvlc_release(instance);
  std::printf("%.6f\n", spent);
  return dropper.frames > 0 ? 0 : 1;
}

int Show(const std::string& clip, int seconds, PreviewKind kind, int tile, int argc, char** argv) {
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(argc, argv)) return 2;
  wxTheApp->CallOnInit();
  auto* frame = new wxFrame(nullptr, wxID_ANY, "preview", wxDefaultPosition, wxSize(680, 420));
  auto* pane = new CPreviewWnd(frame);
  frame->Show();
  if (!pane->IsRendererReady()) {
    std::fprintf(stderr, "no OpenGL presenter on this display\n");
    return 2;
  }
  double before = 0, spent = 0;
  int presented = 0;
  wxTimer settled, end;
  settled.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    before = CpuSeconds();
    presented = pane->Core().Player().QueuedFrames();
    end.StartOnce(seconds * 1000);
  });
  end.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    spent = CpuSeconds() - before;
    presented = pane->Core().Player().QueuedFrames() - presented;
    wxTheApp->ExitMainLoop();
  });
  wxTheApp->CallAfter([&] {
    pane->Play({kind, 1, "file://" + clip, L"bench", tile});
    settled.StartOnce(static_cast<int>(std::chrono::milliseconds(kSettling).count()));
  });
  wxTheApp->OnRun();
  frame->Destroy();
  wxEntryCleanup();
  std::fprintf(stderr, "%s: %d frames shown\n", kind == kPreviewInput ? "input" : "camera", presented);
  std::printf("%.6f\n", spent);
  return presented > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: %s input|camera|drop <clip> <seconds> [<tile>]\n", argv[0]);
    return 2;
  }
  const std::string mode = argv[1], clip = argv[2];
  const int seconds = std::atoi(argv[3]);
  const int tile = argc == 5 ? std::atoi(argv[4]) : -1;
  if (mode == "drop") return Drop(clip, seconds);
  int wxArgc = 1;
  return Show(clip, seconds, mode == "camera" ? kPreviewCamera : kPreviewInput, tile, wxArgc, argv);
}
