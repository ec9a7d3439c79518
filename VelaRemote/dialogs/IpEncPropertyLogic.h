// What the encoder dialog ("Encoder set") does without its window: it lists
// the controller's IP encoders and shows one at a time; "Save" sends the shown
// encoder's settings and keeps the dialog open.
//
// A value that no list offers (a cloud-screen encoder's type, a video mode
// beyond the table) stays as the controller has it. Previews that a change of
// the encoder's use takes away are stopped before it is sent. A refused change
// is shown with the controller's answer, and the card manager's record keeps
// the controller's values.
#pragma once

#include <string>
#include <vector>

#include "IpEncFrameHooks.h"

class IpEncPropertyLogic {
 public:
  // An item of a list: its text and the value it stands for.
  struct Item {
    std::wstring text;
    int data;
  };
  // The encoder's uses (IP_ENC_PARA Type).
  static constexpr int kDisplayBack = 1;
  static constexpr int kCloudScreen = 2;
  static constexpr int kSignalPreview = 3;
  static constexpr int kDisabled = 4;

  struct Fields {
    std::wstring name;
    int type = 0;
    int srcGroup = 0;  // from 1; counts only for kDisplayBack
    int dhcp = 0;
    // The address boxes' texts: empty while blank.
    std::wstring ip, gateway, mask, dns1, dns2;
    int mode = 0;
    int port = 0;
    std::wstring sessionId;
  };

  // `frame` (may be null) is the main frame.
  explicit IpEncPropertyLogic(IpEncFrameHooks* frame);

  // The lists, and the first encoder shown.
  void Init();

  // The encoders' names, in the card manager's order.
  const std::vector<std::wstring>& EncoderNames() const { return names_; }
  // Display back, signal preview, disable: a cloud screen is never offered.
  const std::vector<Item>& DisplayTypes() const { return displayTypes_; }
  // The screen groups the user may send a display back to (data: the group from 0).
  const std::vector<Item>& Groups() const { return groups_; }
  // One item per video mode, "<mode>-<name>".
  const std::vector<Item>& VideoFormats() const { return videoFormats_; }

  // The encoder shown; -1 while none is.
  int Shown() const { return shown_; }
  // Shows encoder `index`; an index outside the list changes nothing.
  void Show(int index);

  // A cloud screen's use is the controller's to change.
  bool TypeEnabled() const { return fields.type != kCloudScreen; }
  bool GroupEnabled() const { return fields.type == kDisplayBack; }
  // Another use chosen: a display back without a group chosen gets the first group.
  void TypeChanged(int type);

  // "Save": true when the controller took the settings.
  bool Save();

  Fields fields;

 private:
  void FillNames();

  IpEncFrameHooks* frame_;
  std::vector<std::wstring> names_;
  std::vector<Item> displayTypes_;
  std::vector<Item> groups_;
  std::vector<Item> videoFormats_;
  int shown_ = -1;
};
