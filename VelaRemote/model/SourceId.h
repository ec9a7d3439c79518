// The 32-bit identifier that names every video source a wall window can show.
// Its top six bits give the kind (the value masked with 0xFC000000); the rest
// is the source's identity within the kind. For an input port of a card it
// packs the slot: bits 14-15 frame, 8-13 card, 5-7 sub-card, 0-4 port, each
// counted from 0. The output maps of the screen group use the same packing.
#pragma once

#include <cstdint>

using SOURCE_ID = std::uint32_t;

inline constexpr SOURCE_ID kSourceKindMask = 0xFC000000;

enum SourceKind : SOURCE_ID {
  kSourceInput = 0x00000000,      // an input port of a card
  kSourceGroupNode = 0x04000000,  // a group node of the source trees, never a window's source
  kSourceCv = 0x08000000,         // a combined-video source
  kSourceInput2 = 0x0C000000,     // an input port too
  kSourceActive1 = 0x10000000,    // sources the controller reports as active
  kSourceActive2 = 0x14000000,
  kSourceCamera1 = 0x1C000000,  // an IP camera; the client makes this kind for cameras it adds
  kSourceCamera2 = 0x20000000,
  kSourceActive3 = 0x24000000,
};

constexpr SOURCE_ID SourceKindOf(SOURCE_ID id) { return id & kSourceKindMask; }

constexpr bool IsInputSource(SOURCE_ID id) {
  return SourceKindOf(id) == kSourceInput || SourceKindOf(id) == kSourceInput2;
}

constexpr bool IsCameraSource(SOURCE_ID id) {
  return SourceKindOf(id) == kSourceCamera1 || SourceKindOf(id) == kSourceCamera2;
}

constexpr bool IsActiveSource(SOURCE_ID id) {
  const SOURCE_ID kind = SourceKindOf(id);
  return kind == kSourceActive1 || kind == kSourceActive2 || kind == kSourceActive3;
}

// The slot of a card input (or output) that a code packs, each index from 0.
struct PortSlot {
  int frame = 0;
  int card = 0;
  int sub = 0;
  int port = 0;
  friend bool operator==(const PortSlot&, const PortSlot&) = default;
};

constexpr PortSlot UnpackPortSlot(SOURCE_ID code) {
  return {static_cast<int>((code >> 14) & 0x3), static_cast<int>((code >> 8) & 0x3F),
          static_cast<int>((code >> 5) & 0x7), static_cast<int>(code & 0x1F)};
}

constexpr SOURCE_ID PackPortSlot(const PortSlot& slot) {
  return (static_cast<SOURCE_ID>(slot.frame & 0x3) << 14) | (static_cast<SOURCE_ID>(slot.card & 0x3F) << 8) |
         (static_cast<SOURCE_ID>(slot.sub & 0x7) << 5) | static_cast<SOURCE_ID>(slot.port & 0x1F);
}
