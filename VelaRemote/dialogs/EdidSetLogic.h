// What the EDID dialog does without its window: the input resolution the
// controller announces for each of its two kinds of input card, kept for the
// life of the program, and sent when the user saves it. A size is clamped to
// what the card type takes; one the controller refuses leaves the kept size
// as it was and the user is told why.
#pragma once

#include <string>

struct EdidSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const EdidSize&, const EdidSize&) = default;
};

class EdidSetLogic {
 public:
  // The card types, as the controller numbers them: 0 "4K" (UHD inputs), 1 "2K".
  static constexpr int kCardTypes = 2;

  static std::wstring CardTypeName(int type);
  // The kept size of a type (its largest size until one was saved).
  static EdidSize StoredSize(int type);
  static EdidSize MaxSize(int type);
  static EdidSize MinSize(int type);

  // "Save": clamps the size to the type's range and sends it. The answer is
  // the clamped size, kept when the controller took it.
  static EdidSize Save(int type, EdidSize typed);
};
