// The tip of the video-source tree: while the pointer rests on an input port
// of a card, it names the video mode the port receives now ("1920*1080_60"),
// or the custom input size for a port in the custom mode. Cameras, combined
// videos, group nodes and ports without signal show no tip.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "InputSignalInfo.h"
#include "TreeStructure.h"

// The tip for the source an item carries, or nothing when it shows none.
std::optional<std::wstring> SourceTipText(std::uint32_t sourceId, const InputSignalInfo& signals);

class SourceTreeTip {
 public:
  struct Decision {
    // Take the tip away first (the pointer left the item it described, or there is nothing to say).
    bool hide = false;
    // The text to show now, if any.
    std::optional<std::wstring> show;
  };

  // While switched off no text is worked out and the tip is left as it is.
  void SetSwitchedOff(bool off) { off_ = off; }
  bool IsSwitchedOff() const { return off_; }

  // The pointer moved; `item` is the item whose icon or label is under it (null for none).
  Decision OnHover(TreeItemHandle item, std::uint32_t sourceId, const InputSignalInfo& signals);
  // The item is being deleted.
  void OnItemDeleted(TreeItemHandle item) {
    if (item == described_) described_ = nullptr;
  }
  // The tip was taken away (a menu opens over the tree): the next hover starts it afresh.
  void Forget() { described_ = nullptr; }

 private:
  bool off_ = false;
  TreeItemHandle described_ = nullptr;
};
