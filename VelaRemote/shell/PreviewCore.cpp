/*
 * Turns a source identifier into a plan of kind, address, name and tile, and plays it on a single
 * player. Requests do nothing while the player has no instance, so Create comes first. The kind
 * kept from the last plan played decides later whether Stop and Show act at all.
 */
#include "PreviewCore.h"

#include <strings.h>

#include "CIpCamManager.h"
#include "LibraryRecords.h"
#include "platform/TextCodec.h"

namespace {

constexpr unsigned kSourceKindMask = 0xFC000000u;
constexpr unsigned kCameraKind = 0x1C000000u;
constexpr unsigned kCameraKind2 = 0x20000000u;
constexpr unsigned kActiveStreamKind = 0x24000000u;

// Half a second of network buffering: enough for a LAN camera, short enough
// to follow the operator's choice at once.
const char* const kNetworkCaching = ":network-caching=500";

// The kind is the identifier's top six bits: 0x1C000005 gives 0x1C000000, which is 7 shifted left
// by 26.
unsigned KindOf(int sourceId) { return static_cast<unsigned>(sourceId) & kSourceKindMask; }

}  // namespace

std::string CameraPreviewAddress(const IP_CAM_PARA& camera) {
  // AuxUrl wins; Url serves only when AuxUrl is empty.
  std::wstring address = FieldText(camera.AuxUrl);
  if (address.empty()) address = FieldText(camera.Url);
  // The controller may keep the scheme or not; the address is always RTSP.
  if (address.size() >= 7 && wcsncasecmp(address.c_str(), L"rtsp://", 7) == 0) address.erase(0, 7);
  if (camera.AuthMode == 2) {
    address = FieldText(camera.AuthName) + L":" + FieldText(camera.AuthPwd) + L"@" + address;
  }
  return platform::WideToUtf8(L"rtsp://" + address);
}

std::optional<PreviewPlan> PlanStreamPreview(int sourceId) {
  const unsigned kind = KindOf(sourceId);
  if (kind == kCameraKind || kind == kCameraKind2) {
    IP_CAM_PARA camera{};
    if (!TheIpCamManager().FindCamera(sourceId, camera)) return std::nullopt;
    return PreviewPlan{kPreviewCamera, sourceId, CameraPreviewAddress(camera), FieldText(camera.Name), -1};
  }
  if (kind == kActiveStreamKind) {
    return std::nullopt;  // the card manager's active sources: with the card manager
  }
  return std::nullopt;
}

std::optional<PreviewPlan> PlanInputPreview(int sourceId) { return std::nullopt; }

PreviewCore::PreviewCore(FrameGate::Clock clock) : player_(3, kBufferBytes), gate_(kFrameInterval, std::move(clock)) {}

bool PreviewCore::Create() { return player_.CreateInstance(); }

void PreviewCore::ReleaseAll() { player_.ReleaseInstance(); }

void PreviewCore::PreviewInput(int sourceId) {
  if (!player_.HasInstance()) return;
  std::optional<PreviewPlan> plan = PlanInputPreview(sourceId);
  if (!plan) {
    // What played before does not go on under the pane's old title.
    player_.Stop();
    return;
  }
  Play(*plan);
}

void PreviewCore::PreviewStream(int sourceId) {
  if (!player_.HasInstance()) return;
  // Stopped before planning, so a source without a plan leaves nothing playing.
  player_.Stop();
  if (std::optional<PreviewPlan> plan = PlanStreamPreview(sourceId)) Play(*plan);
}

void PreviewCore::Play(const PreviewPlan& plan) {
  if (!player_.HasInstance()) return;
  player_.Stop();
  kind_ = plan.kind;
  sourceId_ = plan.sourceId;
  name_ = plan.name;
  const bool controllerSource = plan.kind == kPreviewInput;
  // Gate and tile belong to kPreviewInput alone; the other kinds reset them, or a camera would
  // inherit those of an earlier input.
  player_.SetFrameGate(controllerSource ? &gate_ : nullptr);
  player_.SetTile(controllerSource ? plan.tile : -1);
  gate_.Restart();
  player_.Play(plan.address, {kNetworkCaching});
}

void PreviewCore::Stop() {
  // A camera stream plays on through this call; only kPreviewInput ends here.
  if (kind_ == kPreviewInput) player_.Stop();
}

void PreviewCore::Show(bool shown) {
  // A hidden camera stream is paused, not stopped, so that showing it again needs no new plan.
  if ((kind_ != kPreviewCamera && kind_ != kPreviewActiveStream) || !player_.HasPlayer()) return;
  if (shown) {
    player_.Resume();
  } else {
    player_.Pause();
  }
}
