// A repaint of a 4 x 4 wall at zoom 0.2 with 256 windows (16 in every
// display) next to the same repaint with 16 (one in every display): grid,
// bezels, labels and windows drawn into a memory bitmap through the shape
// canvas, as the drawing view does before copying it to the screen. The
// windows' share should grow no faster than their number, so the ratio stays
// at most 16. Needs a display (xvfb-run).
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/init.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "CCardManager.h"
#include "CWindowManager.h"
#include "DrawViewCore.h"
#include "DrawViewWindow.h"
#include "ProcessBench.h"
#include "WxShapeCanvas.h"

namespace {

constexpr int kDisplays = 4;
constexpr int kDisplayW = 1920;
constexpr int kDisplayH = 1080;
constexpr float kZoom = 0.2f;
constexpr int kClientW = 1600;
constexpr int kClientH = 900;

class NoWindow : public DrawViewWindow {
 public:
  void Redraw() override {}
  void Invalidate() override {}
  void CaptureMouse() override {}
  void ReleaseMouse() override {}
  bool HasCapture() const override { return false; }
  void ShowHint(const std::wstring&, ShapePoint) override {}
  void HideHint() override {}
  bool IsHintShown() const override { return false; }
  void SetStatusText(const std::wstring&) override {}
  void ShowContextMenu(DrawViewMenu) override {}
  void BeginSourceDrag(SOURCE_ID, const std::wstring&) override {}
  void MoveSourceDrag() override {}
  void EndSourceDrag() override {}
  bool IsSourceDragShown() const override { return false; }
  void PassEscapeToParent() override {}
};

bool StartWx() {
  static const bool started = [] {
    static int argc = 1;
    static char name[] = "bench_wall_paint";
    static char* argv[] = {name, nullptr};
    ::setenv("VELA_DATA_DIR", bench::ScratchFolder("wall-paint").c_str(), 1);
    wxApp::SetInstance(new wxApp);
    return wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
  }();
  return started;
}

// A 4 x 4 wall of 1080p displays, each split 2 x 2, every display mapped to a
// port, with `perDisplay` windows in a square grid inside every display.
std::unique_ptr<CWindowManager> WallWith(int perDisplay) {
  auto manager = std::make_unique<CWindowManager>();
  S_SCREEN_PARA para;
  std::memset(&para, 0, sizeof para);
  for (int& mode : para.DisplayMode) mode = 44;
  para.Enable[0] = 1;
  para.PhyCols[0] = kDisplays;
  para.PhyRows[0] = kDisplays;
  para.DisplayMode[0] = 22;
  para.LRBorders[0] = 20;
  para.TBBorders[0] = 10;
  para.LogCols = 2;
  para.LogRows = 2;
  para.PortMap[0][0] = kDisplays;
  para.PortMap[0][1] = kDisplays;
  for (int i = 0; i < kDisplays * kDisplays; ++i) para.PortMap[0][2 + i] = ((i / 8) << 8) | (i % 8);
  if (!manager->SetScreenGroup(0, para)) return nullptr;
  int side = 1;
  while (side * side < perDisplay) ++side;
  const int w = kDisplayW / side;
  const int h = kDisplayH / side;
  int id = 1;
  for (int display = 0; display < kDisplays * kDisplays; ++display) {
    for (int i = 0; i < perDisplay; ++i) {
      WindowDescription d;
      d.name = L"Window " + std::to_wstring(id);
      d.left = (display % kDisplays) * (kDisplayW + 40) + (i % side) * w + 30;
      d.top = (display / kDisplays) * (kDisplayH + 20) + (i / side) * h + 20;
      d.width = w - 40;
      d.height = h - 30;
      if (!manager->AddWindow(0, 0, 0, id++, d)) return nullptr;
    }
  }
  for (auto& shape : *manager->GetScreenWindowShapes(0, 0)) shape->m_bSelected = 0;
  return manager;
}

void Repaint(benchmark::State& state, int perDisplay) {
  if (!StartWx()) {
    state.SkipWithError("no display for wx");
    return;
  }
  const std::unique_ptr<CWindowManager> windows = WallWith(perDisplay);
  if (!windows) {
    state.SkipWithError("the wall refused a window");
    return;
  }
  CCardManager cards;
  NoWindow window;
  DrawViewCore view(0, 0, kZoom, window, *windows, cards);
  view.SetWindowShapes(windows->GetScreenWindowShapes(0, 0));
  wxBitmap bitmap(kClientW, kClientH, 24);
  for (auto _ : state) {
    wxMemoryDC dc(bitmap);
    WxShapeCanvas canvas(dc);
    view.Paint(canvas, kClientW, kClientH, {});
  }
}

void Wall256_ours(benchmark::State& state) { Repaint(state, 16); }
void Wall16_reference(benchmark::State& state) { Repaint(state, 1); }

}  // namespace

BENCHMARK(Wall256_ours)->Name("Repaint4x4Wall/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(Wall16_reference)->Name("Repaint4x4Wall/reference")->Unit(benchmark::kMillisecond);
