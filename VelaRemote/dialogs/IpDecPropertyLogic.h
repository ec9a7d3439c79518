// What the decoder dialog ("Decoder set") does without its window: it shows
// the network settings the decoder cards share and the address of each
// decoder channel. A channel's address is sent as soon as it is changed in the
// grid; the shared settings are sent at OK, and only when they changed.
//
// The card manager's records keep the controller's values: a refused change
// is shown with the controller's answer and undone in the dialog.
#pragma once

#include <string>
#include <vector>

class IpDecPropertyLogic {
 public:
  // One decoder channel in the grid.
  struct Channel {
    std::wstring name;
    std::wstring ip;  // "%d.%d.%d.%d"
    // Where the channel sits: slot * 256 + (channel - 1) * 2 (frame 1, sub-card 1).
    int data;
  };
  // The channels of one card slot, under the slot's short name.
  struct Slot {
    std::wstring name;
    std::vector<Channel> channels;
  };
  // The grid's items that are groups carry this data.
  static constexpr int kGroupData = -1;

  // Loads the decoders from the controller and shows them.
  void Init();

  // "Frame1": the grid's one top group, shown only when a slot has channels.
  static std::wstring FrameGroupName();
  const std::vector<Slot>& Slots() const { return slots_; }

  // The address boxes and the grid are disabled while DHCP is on.
  bool AddressesEnabled() const { return dhcp == 0; }

  // A channel's address changed in the grid to `typed`: sent when it is a
  // legal address no other channel has; otherwise the user is told why.
  // Answers what the grid shows afterwards: `typed`, or the address it had.
  std::wstring ChangeChannelIp(int data, const std::wstring& typed);

  // OK: true when the dialog may end.
  bool Apply();

  // Shown only: the dialog cannot change them.
  int dhcp = 0;
  int useInternalPort = 0;
  // The address boxes' texts: empty while blank.
  std::wstring gateway;
  std::wstring mask;
  std::wstring dns1;
  std::wstring dns2;

 private:
  std::vector<Slot> slots_;
};
