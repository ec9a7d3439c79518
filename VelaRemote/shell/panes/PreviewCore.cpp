#include "PreviewCore.h"

#include <strings.h>

#include <algorithm>

#include "CCardManager.h"
#include "CIpCamManager.h"
#include "LibraryRecords.h"
#include "platform/TextCodec.h"

namespace {

// Half a second of network buffering: enough for a LAN camera, short enough
// to follow the operator's choice at once.
const char* const kNetworkCaching = ":network-caching=500";

// The name of the input port that the identifier's slot fields point at; empty outside the tree.
std::wstring PortName(SOURCE_ID id) {
  const PortSlot slot = UnpackPortSlot(id);
  if (slot.sub >= CCardManager::kSubCards || slot.port >= CCardManager::kPorts) return {};
  const S_VIDEO_TREE& tree = TheCardManager().VideoTree();
  return FieldText(tree.Frames[slot.frame].Cards[slot.card].SubCards[slot.sub].Ports[slot.port].Name);
}

}  // namespace

std::string CameraPreviewAddress(const IP_CAM_PARA& camera) {
  std::wstring address = FieldText(camera.AuxUrl);
  if (address.empty()) address = FieldText(camera.Url);
  // The controller may keep the scheme or not; the address is always RTSP.
  if (address.size() >= 7 && wcsncasecmp(address.c_str(), L"rtsp://", 7) == 0) address.erase(0, 7);
  if (camera.AuthMode == 2) {
    address = FieldText(camera.AuthName) + L":" + FieldText(camera.AuthPwd) + L"@" + address;
  }
  return platform::WideToUtf8(L"rtsp://" + address);
}

std::wstring InputPreviewName(int sourceId) {
  const SOURCE_ID id = static_cast<SOURCE_ID>(sourceId);
  S_ACTIVE_VIDEO active{};
  if (IsActiveSource(id) && TheCardManager().FindActiveVideo(id, active)) {
    return FieldText(active.Name);
  }
  // A camera picked up in its viewer is asked for by this road too: a failure
  // must still say which camera it was.
  if (IsCameraSource(id)) {
    IP_CAM_PARA camera{};
    return TheIpCamManager().FindCamera(sourceId, camera) ? FieldText(camera.Name) : std::wstring();
  }
  return PortName(id);
}

PreviewRoute PreviewRouteOf(SOURCE_ID id) {
  switch (id >> 26) {
    case 7:
    case 8:
    case 9: return PreviewRoute::kStream;
    case 0:
    case 3:
    case 4:
    case 5: return PreviewRoute::kInput;
    default: return PreviewRoute::kStop;
  }
}

std::optional<PreviewPlan> PlanStreamPreview(int sourceId) {
  const SOURCE_ID id = static_cast<SOURCE_ID>(sourceId);
  if (IsCameraSource(id)) {
    IP_CAM_PARA camera{};
    if (!TheIpCamManager().FindCamera(sourceId, camera)) return std::nullopt;
    return PreviewPlan{kPreviewCamera, sourceId, CameraPreviewAddress(camera), FieldText(camera.Name), -1};
  }
  if (SourceKindOf(id) == kSourceActive3) {
    S_ACTIVE_VIDEO active{};
    if (!TheCardManager().FindActiveVideo(id, active)) return std::nullopt;
    return PreviewPlan{kPreviewActiveStream, sourceId, platform::WideToUtf8(FieldText(active.URL)),
                       FieldText(active.Name), -1};
  }
  return std::nullopt;
}

std::optional<PreviewPlan> PlanInputPreview(int sourceId) {
  const SOURCE_ID id = static_cast<SOURCE_ID>(sourceId);
  std::wstring address;
  int tile = 0;  // a reply without a tile shows the whole picture
  if (!QueryPreviewUrl(id, address, tile)) return std::nullopt;
  return PreviewPlan{kPreviewInput, sourceId, platform::WideToUtf8(address), InputPreviewName(sourceId), tile};
}

FrameSize PreviewDecodeBounds(FrameSize pane, int tile) {
  if (pane.width <= 0 || pane.height <= 0) return {};
  constexpr FrameSize kSmallest{480, 270};
  const int mosaic = tile >= 0 && tile <= 15 ? 4 : 1;
  return {std::max(pane.width, kSmallest.width) * mosaic, std::max(pane.height, kSmallest.height) * mosaic};
}

PreviewCore::PreviewCore(FrameGate::Clock clock) : player_(3, kBufferBytes), gate_(kFrameInterval, std::move(clock)) {}

bool PreviewCore::Create() {
  // libvlc's converter shrinks the frames to the pane (PreviewDecodeBounds)
  // by two-tap bilinear sampling, as the pane itself scaled them before: its
  // default, bicubic, cost more on every frame of a camera than the scaling
  // and upload it spares.
  return player_.CreateInstance({"--swscale-mode=0"});
}

void PreviewCore::ReleaseAll() { player_.ReleaseInstance(); }

void PreviewCore::ReleasePlayer() {
  player_.Stop();
  kind_ = kPreviewNothing;
}

void PreviewCore::PreviewInput(int sourceId) {
  if (!player_.HasInstance()) return;
  if (std::optional<PreviewPlan> plan = PlanInputPreview(sourceId)) {
    Play(*plan);
  } else {
    Fail(sourceId, InputPreviewName(sourceId));
  }
}

void PreviewCore::PreviewStream(int sourceId) {
  if (!player_.HasInstance()) return;
  if (std::optional<PreviewPlan> plan = PlanStreamPreview(sourceId)) {
    Play(*plan);
  } else {
    // A camera or source the lists do not hold has no name to show.
    Fail(sourceId, {});
  }
}

void PreviewCore::Fail(int sourceId, std::wstring name) {
  player_.Stop();
  kind_ = kPreviewNothing;
  sourceId_ = sourceId;
  name_ = std::move(name);
  refused_ = true;
  failureTold_ = false;
}

bool PreviewCore::Failed() const { return refused_ || player_.HasFailed(); }

VideoFailure PreviewCore::Failure() const { return refused_ ? VideoFailure{} : player_.Failure(); }

bool PreviewCore::Connecting() const {
  return player_.HasPlayer() && !Failed() && player_.CurrentFrame().bits == nullptr;
}

bool PreviewCore::TakeNewFailure() {
  if (failureTold_ || !Failed()) return false;
  failureTold_ = true;
  return true;
}

void PreviewCore::Play(const PreviewPlan& plan) {
  if (!player_.HasInstance()) return;
  player_.Stop();
  kind_ = plan.kind;
  sourceId_ = plan.sourceId;
  name_ = plan.name;
  const bool controllerSource = plan.kind == kPreviewInput;
  player_.SetFrameGate(controllerSource ? &gate_ : nullptr);
  player_.SetTile(controllerSource ? plan.tile : -1);
  player_.SetDecodeBounds(PreviewDecodeBounds(paneSize_, controllerSource ? plan.tile : -1));
  gate_.Restart();
  failureTold_ = false;
  refused_ = !player_.Play(plan.address, {kNetworkCaching});
}

void PreviewCore::Stop() {
  if (kind_ == kPreviewInput) player_.Stop();
}

void PreviewCore::Show(bool shown) {
  if ((kind_ != kPreviewCamera && kind_ != kPreviewActiveStream) || !player_.HasPlayer()) return;
  if (shown) {
    player_.Resume();
  } else {
    player_.Pause();
  }
}
