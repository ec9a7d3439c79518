/*
 * Copies one of the card manager's IP encoders at a time into editable fields and sends it back on
 * Save. Init fills the lists and shows the first encoder; Show remembers the index, and Save uses
 * it to pick the record to change. Save edits a copy, finishes all field checks, stops the
 * previews concerned, sends, and replaces the card manager's record only on success.
 */
#include "IpEncPropertyLogic.h"

#include <optional>

#include "AppState.h"
#include "CCardManager.h"
#include "CWindowManager.h"
#include "DialogFields.h"
#include "DialogTexts.h"
#include "GlobalHelpers.h"
#include "LibraryRecords.h"
#include "NameTables.h"
#include "ShellServices.h"
#include "VelaDll.h"

namespace {

constexpr unsigned kDisplayBackText = 510;
constexpr unsigned kSignalPreviewText = 512;
constexpr unsigned kDisableText = 513;

// The main frame's busy flag for the life of the object.
class BusyFrame {
 public:
  explicit BusyFrame(IpEncFrameHooks* frame) : frame_(frame) {
    if (frame_) frame_->SetBusyFlag();
  }
  ~BusyFrame() {
    if (frame_) frame_->ClearBusyFlag();
  }
  // A copy would clear the busy flag a second time, possibly too early.
  BusyFrame(const BusyFrame&) = delete;
  BusyFrame& operator=(const BusyFrame&) = delete;

 private:
  IpEncFrameHooks* frame_;
};

}  // namespace

IpEncPropertyLogic::IpEncPropertyLogic(IpEncFrameHooks* frame) : frame_(frame) {}

void IpEncPropertyLogic::Init() {
  FillNames();
  displayTypes_ = {{LoadResString(kDisplayBackText), kDisplayBack},
                   {LoadResString(kSignalPreviewText), kSignalPreview},
                   {LoadResString(kDisableText), kDisabled}};
  groups_.clear();
  const CWindowManager& windows = TheWindowManager();
  // Only group 0 can be offered, and only when its screen is enabled and the user's role includes
  // it; otherwise the list stays empty.
  if (windows.IsScreenEnabled(0, 0) && TheAppState().userRole.ScreenGroup[0] != 0) {
    groups_.push_back({windows.GetGroupName(0), 0});
  }
  videoFormats_.clear();
  for (const VideoModeRow& row : VideoModeTable) {
    videoFormats_.push_back({std::to_wstring(row.index) + L"-" + std::wstring(row.name), row.index});
  }
  // Without encoders a new object keeps shown_ at -1, and Save then refuses.
  if (!names_.empty()) Show(0);
}

void IpEncPropertyLogic::FillNames() {
  names_.clear();
  for (const IP_ENC_PARA& encoder : TheCardManager().IpEncoders()) names_.push_back(FieldText(encoder.EncName));
}

void IpEncPropertyLogic::Show(int index) {
  IP_ENC_PARA encoder{};
  // Leaving before shown_ is set keeps the index and the fields on the same encoder.
  if (!TheCardManager().GetEncoder(encoder, index)) return;
  shown_ = index;
  fields.name = FieldText(encoder.EncName);
  fields.type = encoder.Type;
  fields.srcGroup = encoder.SrcGroup;
  fields.dhcp = encoder.DHCP;
  fields.ip = AddressForBox(FieldText(encoder.IpAddr));
  fields.gateway = AddressForBox(FieldText(encoder.Gateway));
  fields.mask = AddressForBox(FieldText(encoder.Mask));
  fields.dns1 = AddressForBox(FieldText(encoder.DNS1));
  fields.dns2 = AddressForBox(FieldText(encoder.DNS2));
  fields.mode = encoder.Mode;
  fields.port = encoder.Port;
  fields.sessionId = FieldText(encoder.SessionID);
}

void IpEncPropertyLogic::TypeChanged(int type) {
  fields.type = type;
  if (type != kDisplayBack || groups_.empty()) return;
  // Only a group beyond the first one stays chosen; anything else becomes the first.
  for (std::size_t i = 1; i < groups_.size(); ++i) {
    if (groups_[i].data == fields.srcGroup - 1) return;
  }
  // Items count groups from 0, srcGroup from 1. With the single group that Init can offer, the
  // loop above has nothing to visit and srcGroup becomes 0 + 1 = 1.
  fields.srcGroup = groups_[0].data + 1;
}

bool IpEncPropertyLogic::Save() {
  if (shown_ < 0 || !RequireConnection()) return false;
  std::vector<IP_ENC_PARA>& encoders = TheCardManager().IpEncoders();
  // The list belongs to the card manager, so the index is tested against its present size and not
  // the size at Show.
  if (shown_ >= static_cast<int>(encoders.size())) return false;
  // A copy, so that a failed check further down leaves the stored record as it was and values the
  // dialog does not show are sent unchanged.
  IP_ENC_PARA changed = encoders[shown_];
  if (!FillField(changed.EncName, fields.name, L"Name") ||
      !FillField(changed.SessionID, fields.sessionId, L"Session id")) {
    return false;
  }
  // Ties each box to the field of `changed` it fills; the reference makes the loop write into the
  // copy directly.
  struct Address {
    char (&field)[16];
    const std::wstring& boxText;
  };
  for (const Address& address :
       {Address{changed.IpAddr, fields.ip}, Address{changed.Gateway, fields.gateway},
        Address{changed.Mask, fields.mask}, Address{changed.DNS1, fields.dns1}, Address{changed.DNS2, fields.dns2}}) {
    const std::optional<std::wstring> text = CheckAddressBox(address.boxText);
    if (!text) return false;
    SetFieldText(address.field, *text);
  }
  changed.Type = fields.type;
  // For any other use the record keeps the group it had, whatever the fields hold.
  if (changed.Type == kDisplayBack) changed.SrcGroup = fields.srcGroup;
  changed.DHCP = fields.dhcp;
  changed.Mode = fields.mode;
  changed.Port = fields.port;

  // Taken only after the checks, so returning early never touches the flag. The destructor clears
  // it when Save returns, which means it is still set while a refusal is shown.
  BusyFrame busy(frame_);
  // Read before the record is overwritten below; afterwards this reference would show the new
  // values.
  const IP_ENC_PARA& old = encoders[shown_];
  // The controller ends these streams when the encoder changes its use.
  if (frame_ && old.Type == kSignalPreview && changed.Type != kSignalPreview) frame_->StopPreview();
  // A display back that stays one but moves from group 1 to group 2 also loses its preview: group
  // 0 is stopped, as the hook counts from 0.
  if (frame_ && old.Type == kDisplayBack && (changed.Type != kDisplayBack || changed.SrcGroup != old.SrcGroup)) {
    frame_->StopGroupPreview(old.SrcGroup - 1);
  }
  const bool taken = Vela_SetEncoderPara(changed) != 0;
  if (taken) {
    encoders[shown_] = changed;
  } else {
    Shell().ShowMessageBox(RefusalText(kSettingsRefusedText), MessageIcon::Error);
  }
  // Rebuilt after a refusal too: the list then shows the stored name, while the fields keep what
  // was typed.
  FillNames();
  return taken;
}
