// The main frame as the viewers see it, recording what they ask of it: the
// notices sent to it (handled at once), the windows opened, and whether an
// active drawing view is free to take one.
#pragma once

#include <vector>

#include "LibraryRecords.h"
#include "ViewerFrameHooks.h"

class RecordingFrame : public ViewerFrameHooks {
 public:
  bool CanOpenWindowInActiveView() override { return viewFree; }
  void NewWindowForSource(SOURCE_ID id) override { windowsForSources.push_back(id); }
  void NewWindowForCamera(const IP_CAM_PARA& camera) override { windowsForCameras.push_back(FieldText(camera.Name)); }
  void SendMainFrameNotify(MainFrameNotice notice) override {
    sent.push_back(notice);
    if (onSent) onSent(notice);
  }

  // Codes and integers of the notices sent, in order.
  std::vector<std::pair<int, std::int64_t>> Sent() const {
    std::vector<std::pair<int, std::int64_t>> codes;
    for (const MainFrameNotice& notice : sent) {
      const auto* value = std::get_if<std::int64_t>(&notice.payload);
      codes.emplace_back(notice.code, value ? *value : 0);
    }
    return codes;
  }

  // The modal names recalled (MFN_LOAD_MODAL), in order.
  std::vector<std::wstring> Recalled() const {
    std::vector<std::wstring> names;
    for (const MainFrameNotice& notice : sent) {
      if (const auto* name = std::get_if<std::wstring>(&notice.payload); name && notice.code == MFN_LOAD_MODAL) {
        names.push_back(*name);
      }
    }
    return names;
  }

  bool viewFree = true;
  std::vector<MainFrameNotice> sent;
  std::function<void(const MainFrameNotice&)> onSent;
  std::vector<SOURCE_ID> windowsForSources;
  std::vector<std::wstring> windowsForCameras;
};

// Codes and integers of notices posted through the shell.
inline std::vector<std::pair<int, std::int64_t>> PostedCodes(const std::vector<MainFrameNotice>& notices) {
  std::vector<std::pair<int, std::int64_t>> codes;
  for (const MainFrameNotice& notice : notices) {
    const auto* value = std::get_if<std::int64_t>(&notice.payload);
    codes.emplace_back(notice.code, value ? *value : 0);
  }
  return codes;
}
