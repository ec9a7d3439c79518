/*
 * Fills the decoder dialog from the card manager's records and sends its changes. Init loads the
 * records and gives each grid channel a number that encodes its place; ChangeChannelIp decodes
 * that number to find the channel again and sends the one address at once. Apply compares the
 * shared settings with the stored record and sends a changed copy. On both paths the card manager
 * is updated only after the controller accepted the change, so the old value is still there to
 * show after a refusal.
 */
#include "IpDecPropertyLogic.h"

#include <optional>

#include "CCardManager.h"
#include "DialogFields.h"
#include "DialogTexts.h"
#include "GlobalHelpers.h"
#include "LibraryRecords.h"
#include "ShellServices.h"
#include "VelaDll.h"

namespace {

constexpr unsigned kFrameText = 109;
constexpr unsigned kIllegalAddressText = 231;
constexpr unsigned kDuplicateAddressText = 509;

constexpr int kSlots = 16;

// Where a grid item's decoder sits, each counted from 0.
struct ChannelPlace {
  int frame, card, sub, channel;
};
// The low five bits hold twice the channel, the next three the sub-card, then six bits of card and
// two of frame. Slot 2 (from 0) with channel 2 is 2 * 256 + 2 = 514, which decodes to frame 0,
// card 2, sub 0, channel 1.
ChannelPlace DecodeData(int data) { return {(data >> 14) & 3, (data >> 8) & 63, (data >> 5) & 7, (data & 31) / 2}; }

// The channel's address as the card manager has it, as the grid shows it.
std::wstring StoredIp(const ChannelPlace& place) {
  S_DECODER_INFO decoder{};
  // FindDecoder counts from 1, the decoded place from 0.
  if (!TheCardManager().FindDecoder(place.frame + 1, place.card + 1, place.sub + 1, place.channel + 1, decoder)) {
    return L"0.0.0.0";
  }
  // The same conversion as in Init, so a restored address looks as it did before the edit.
  return FormatDottedIp(ParseDottedIp(FieldText(decoder.IP)));
}

}  // namespace

std::wstring IpDecPropertyLogic::FrameGroupName() { return LoadResString(kFrameText) + L"1"; }

void IpDecPropertyLogic::Init() {
  CCardManager& cards = TheCardManager();
  cards.LoadDecoders();
  const S_DECODER_GENERAL& general = cards.DecoderGeneral();
  dhcp = general.DHCP;
  useInternalPort = general.UseInternalPort;
  gateway = AddressForBox(FieldText(general.Gateway));
  mask = AddressForBox(FieldText(general.Mask));
  dns1 = AddressForBox(FieldText(general.DNS1));
  dns2 = AddressForBox(FieldText(general.DNS2));

  slots_.clear();
  for (int slot = 0; slot < kSlots; ++slot) {
    Slot shown{FormatPortName(0, slot), {}};
    // Channel 1 above channel 2, as the operator counts them.
    for (int channel : {1, 2}) {
      S_DECODER_INFO decoder{};
      // A channel without a record is left out, and a slot without channels gets no entry in the
      // grid.
      if (!cards.FindDecoder(1, slot + 1, 1, channel, decoder)) continue;
      shown.channels.push_back({FieldText(decoder.Name), FormatDottedIp(ParseDottedIp(FieldText(decoder.IP))),
                                slot * 256 + (channel - 1) * 2});
    }
    if (!shown.channels.empty()) slots_.push_back(std::move(shown));
  }
}

std::wstring IpDecPropertyLogic::ChangeChannelIp(int data, const std::wstring& typed) {
  // Must come before the decoding: -1 would decode to frame 3, card 63, sub 7, channel 15.
  if (data == kGroupData) return typed;
  const ChannelPlace place = DecodeData(data);
  if (!IsValidIpAddress(typed)) {
    Shell().ShowMessageBox(LoadResString(kIllegalAddressText), MessageIcon::Error);
    return StoredIp(place);
  }
  if (!RequireConnection()) return StoredIp(place);
  CCardManager& cards = TheCardManager();
  // This call gets the place counted from 0, while the record sent below counts from 1.
  if (cards.IsDecoderIpInUse(place.frame, place.card, place.sub, place.channel, ParseDottedIp(typed))) {
    Shell().ShowMessageBox(LoadResString(kDuplicateAddressText), MessageIcon::Error);
    return StoredIp(place);
  }
  S_DECODER_INFO decoder{};
  decoder.Frame = place.frame + 1;
  decoder.Card = place.card + 1;
  decoder.Sub = place.sub + 1;
  decoder.ViSub = place.channel + 1;
  SetFieldText(decoder.IP, typed);
  if (!Vela_SetSubDecoderList(decoder)) {
    Shell().ShowMessageBox(RefusalText(kSettingsRefusedText), MessageIcon::Error);
    return StoredIp(place);
  }
  cards.UpdateDecoderIp(decoder);
  return typed;
}

bool IpDecPropertyLogic::Apply() {
  if (!RequireConnection()) return false;
  // All four boxes are checked before anything is compared or sent; the first one with a gap ends
  // the attempt, so the user sees one message.
  const std::optional<std::wstring> gatewayText = CheckAddressBox(gateway);
  if (!gatewayText) return false;
  const std::optional<std::wstring> maskText = CheckAddressBox(mask);
  if (!maskText) return false;
  const std::optional<std::wstring> dns1Text = CheckAddressBox(dns1);
  if (!dns1Text) return false;
  const std::optional<std::wstring> dns2Text = CheckAddressBox(dns2);
  if (!dns2Text) return false;

  // A reference into the card manager: assigning to it at the end is what updates the shared
  // record.
  S_DECODER_GENERAL& stored = TheCardManager().DecoderGeneral();
  // Addresses count as equal by value: a record's empty text is the blank box, 0.0.0.0.
  const auto same = [](const char(&field)[16], const std::wstring& text) {
    return ParseDottedIp(FieldText(field)) == ParseDottedIp(text);
  };
  if (stored.DHCP == dhcp && stored.UseInternalPort == useInternalPort && same(stored.Gateway, *gatewayText) &&
      same(stored.Mask, *maskText) && same(stored.DNS1, *dns1Text) && same(stored.DNS2, *dns2Text)) {
    return true;
  }
  // Working on a copy keeps the record's other values and leaves the stored one untouched if the
  // controller refuses.
  S_DECODER_GENERAL changed = stored;
  changed.DHCP = dhcp;
  changed.UseInternalPort = useInternalPort;
  SetFieldText(changed.Gateway, *gatewayText);
  SetFieldText(changed.Mask, *maskText);
  SetFieldText(changed.DNS1, *dns1Text);
  SetFieldText(changed.DNS2, *dns2Text);
  if (!Vela_SetDecoderGeneral(changed)) {
    Shell().ShowMessageBox(RefusalText(kSettingsRefusedText), MessageIcon::Error);
    return false;
  }
  stored = changed;
  return true;
}
