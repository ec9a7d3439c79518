// The pictures by which the operator tells the physical screens apart: one
// per numbered output port, naming its output card and port.
#include <algorithm>

#include "CCardManager.h"
#include "CWindowManager.h"
#include "DataFolder.h"
#include "GlobalHelpers.h"
#include "LabelPicture.h"

int g_nVoMinWidth = 1920;
int g_nVoMinHeight = 1080;

namespace {

constexpr int kMaxWidth = 640;
constexpr int kMaxHeight = 120;
constexpr unsigned kPortText = 107;
constexpr int kFontTenths = 600;
constexpr std::uint32_t kGrey = 0x808080;
constexpr std::uint32_t kWhite = 0xFFFFFF;

DataFileName PictureName(int frame, int card, int port) {
  return DataFileName(L"DisplayNO_F") + frame + L"_O" + card + L"_P" + port + L".jpg";
}

}  // namespace

void CWindowManager::MakeDisplayNumberImages() {
  const int width = std::min(g_nVoMinWidth, kMaxWidth);
  const int height = std::min(g_nVoMinHeight, kMaxHeight);
  const CCardManager& cards = TheCardManager();
  const int frames = cards.HasFrames() ? 1 : 0;
  std::unique_ptr<TextCanvas> page = frames > 0 ? MakeTextCanvas(width, height) : nullptr;
  if (!page) return;
  page->SelectFont({L"黑体", kFontTenths});
  page->SetTextColour(kGrey);
  // The text keeps the page's default opaque white box behind it.
  page->SetTextBackground(kWhite);
  const std::wstring port = LoadResString(kPortText);
  for (int f = 0; f < frames; ++f) {
    for (const S_VO_CARD& slot : cards.VoList().FrameVOList[f].CardVOList) {
      const int c = slot.CardNO;
      if (c < 1) continue;
      for (const int p : slot.PortVOList) {
        if (p < 1) continue;
        page->Fill(0);
        page->DrawLine(L"O" + std::to_wstring(c - 1) + L":" + port + std::to_wstring(p - 1), {0, 0, width, height},
                       true);
        // The controller's copy names the card from 0, the local one from 1.
        StoreLabelPicture(*page, LabelPictureFormat::kJpeg98,
                          DataFilePath(DataSubfolder::DisplayNumbers(), PictureName(f + 1, c, p)),
                          L"./DisplayNO/" + PictureName(f + 1, c - 1, p).Text());
      }
    }
  }
}
